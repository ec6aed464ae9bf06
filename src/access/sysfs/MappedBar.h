#pragma once
// One memory window of a device, mapped from its sysfs resourceN file. Every
// access is checked against the mapped size and done as one volatile load or
// store of the requested width, so the device sees exactly that bus cycle.
// The mapping lives as long as the last holder: the open device and, while
// it is mapped there, the host window map.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "access/HostWindowMap.h"

class MappedBar final : public HostWindowTarget {
public:
    // Maps the first `size` bytes of `file` (less when the file is shorter).
    // nullptr with `error` set when the file cannot be opened or mapped.
    static std::shared_ptr<MappedBar> Map(const std::filesystem::path& file, uint64_t size, std::string& error);

    ~MappedBar() override;
    MappedBar(const MappedBar&) = delete;
    MappedBar& operator=(const MappedBar&) = delete;

    // width is 1, 2 or 4; the offset must be a multiple of the width and the
    // whole unit inside the mapping.
    bool Load(uint32_t offset, int width, uint32_t& value) override;
    bool Store(uint32_t offset, int width, uint32_t value) override;

    uint32_t Size() const { return m_size; }

private:
    MappedBar(void* base, uint32_t size) : m_base(static_cast<volatile uint8_t*>(base)), m_size(size) {}
    bool Fits(uint32_t offset, int width) const;

    volatile uint8_t* m_base;
    uint32_t m_size;
};
