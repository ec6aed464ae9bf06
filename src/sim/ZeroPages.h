#pragma once
// A block of memory that starts as zeros without being filled: the kernel
// hands out untouched pages that read as zero and costs a page only when it
// is first written, so a board's megabyte of RAM is free until it is used.

#include <cstddef>
#include <cstdint>

class ZeroPages {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit ZeroPages(size_t size);
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    size_t Size() const { return m_size; }
    uint8_t& operator[](size_t offset) { return m_bytes[offset]; }
    uint8_t operator[](size_t offset) const { return m_bytes[offset]; }
    const uint8_t* Data() const { return m_bytes; }

private:
    size_t m_size;
    uint8_t* m_bytes;
};
