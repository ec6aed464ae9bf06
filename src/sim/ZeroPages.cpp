#include "sim/ZeroPages.h"

#include <sys/mman.h>

#include <new>

ZeroPages::ZeroPages(size_t size) : m_size(size), m_bytes(nullptr) {
    // mmap refuses an empty mapping; a single page stands in for it.
    void* block = ::mmap(nullptr, size ? size : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    m_bytes = static_cast<uint8_t*>(block);
}

ZeroPages::~ZeroPages() { ::munmap(m_bytes, m_size ? m_size : 1); }
