/*
 * Maps a device window from its sysfs file into memory and turns each checked offset and width
 * into a single volatile access. Map sizes the mapping from the smaller of the requested window
 * and the file's length. The descriptor closes when Map returns, while the shared mapping stays
 * valid until the destructor unmaps it.
 */
#include "access/sysfs/MappedBar.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>

#include "access/sysfs/PosixFile.h"

// Device registers are little-endian; loads and stores below are native.
static_assert(std::endian::native == std::endian::little, "the sysfs backend assumes a little-endian host");

std::shared_ptr<MappedBar> MappedBar::Map(const std::filesystem::path& file, uint64_t size, std::string& error) {
    const PosixFile fd(file, O_RDWR | O_SYNC);
    struct stat info {};
    if (!fd.IsOpen() || fstat(fd.Get(), &info) != 0) {
        error = OpenFailureText(file);
        return nullptr;
    }
    // A regular file shorter than the window would fault beyond its end.
    const uint64_t length = std::min<uint64_t>(size, static_cast<uint64_t>(info.st_size));
    // A zero length would make mmap fail, and the size is kept in 32 bits, so anything above 4 GiB
    // is refused.
    if (length == 0 || length > 0xFFFFFFFFu) {
        error = file.string() + " cannot be mapped: window size " + std::to_string(length);
        return nullptr;
    }
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
    if (base == MAP_FAILED) {
        error = "Unable to map " + file.string() + ": " + ErrnoText();
        return nullptr;
    }
    return std::shared_ptr<MappedBar>(new MappedBar(base, static_cast<uint32_t>(length)));
}

// const_cast drops the volatile qualifier, which munmap's void* parameter does not accept.
MappedBar::~MappedBar() { munmap(const_cast<uint8_t*>(m_base), m_size); }

bool MappedBar::Fits(uint32_t offset, int width) const {
    if (width != 1 && width != 2 && width != 4) return false;
    const auto unit = static_cast<uint32_t>(width);
    // The sum is taken in 64 bits so that an offset near FFFFFFFFh cannot wrap. With a size of
    // 100h, offset FCh at width 4 fits, while FEh fails the alignment test.
    return offset % unit == 0 && uint64_t{offset} + unit <= m_size;
}

bool MappedBar::Load(uint32_t offset, int width, uint32_t& value) {
    if (!Fits(offset, width)) return false;
    volatile uint8_t* unit = m_base + offset;
    switch (width) {
        case 1: value = *unit; break;
        case 2: value = *reinterpret_cast<volatile uint16_t*>(unit); break;
        // Fits has already limited width to 1, 2 or 4, so this case is the dword.
        default: value = *reinterpret_cast<volatile uint32_t*>(unit); break;
    }
    return true;
}

bool MappedBar::Store(uint32_t offset, int width, uint32_t value) {
    if (!Fits(offset, width)) return false;
    volatile uint8_t* unit = m_base + offset;
    switch (width) {
        case 1: *unit = static_cast<uint8_t>(value); break;
        case 2: *reinterpret_cast<volatile uint16_t*>(unit) = static_cast<uint16_t>(value); break;
        default: *reinterpret_cast<volatile uint32_t*>(unit) = value; break;
    }
    return true;
}
