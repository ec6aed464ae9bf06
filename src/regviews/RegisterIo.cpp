#include "regviews/RegisterIo.h"

#include <array>
#include <vector>

namespace {

constexpr uint32_t kDwordBytes = 4;

}  // namespace

CChipAccess& RegisterIo::Access() {
    static CChipAccess none;  // fails every operation
    CChipAccess* access = m_ctx.m_pAccess;
    return access ? *access : none;
}

bool RegisterIo::Load(std::span<const LoadStep> plan, RegisterCopy& copy) {
    // A failed step leaves the copy as it was.
    RegisterCopy loaded;
    for (const LoadStep& step : plan)
        if (!LoadStepInto(step, loaded)) return false;
    copy = loaded;
    return true;
}

// Each register keeps the value of the first step that reads it. Over the
// serial link a block runs on consecutively from its first register's local
// address, so a later block that runs over a register read before by its own
// address (the bridges' mailboxes 0 and 1, which the local side sees apart
// from the rest) holds there whatever follows on the local bus.
void RegisterIo::FileFirst(RegisterCopy& copy, RegisterSpace space, uint32_t offset, uint32_t value) {
    if (!copy.Has(space, offset)) copy.Set(space, offset, value);
}

bool RegisterIo::LoadStepInto(const LoadStep& step, RegisterCopy& copy) {
    CChipAccess& access = Access();
    const DeviceRecord& device = m_ctx.m_device;
    switch (step.call) {
        case LoadCall::RegisterReadAll: {
            std::vector<uint32_t> buffer(step.count / kDwordBytes);
            if (access.RegisterReadAll(m_ctx.m_hDevice, step.offset, step.count, buffer.data()) != kAccessSuccess) return false;
            for (size_t i = 0; i < buffer.size(); ++i)
                FileFirst(copy, RegisterSpace::Local, step.offset + static_cast<uint32_t>(i) * kDwordBytes, buffer[i]);
            return true;
        }
        case LoadCall::PciConfigReadAll: {
            std::array<uint32_t, kPciConfigDwords> image{};
            if (access.PciConfigReadAll(device.busNumber, device.slotNumber, image.data()) != kAccessSuccess) return false;
            for (size_t i = 0; i < image.size(); ++i)
                FileFirst(copy, RegisterSpace::PciConfig, static_cast<uint32_t>(i) * kDwordBytes, image[i]);
            return true;
        }
        case LoadCall::PciConfigRead: {
            uint32_t value = 0;
            if (access.PciConfigRead(device.busNumber, device.slotNumber, step.offset, value) != kAccessSuccess) return false;
            FileFirst(copy, RegisterSpace::PciConfig, step.offset, value);
            return true;
        }
        case LoadCall::CpuRegisterRead:
            for (uint32_t index = step.offset; index < step.offset + step.count; ++index) {
                uint32_t value = 0;
                if (access.CpuRegisterRead(static_cast<uint8_t>(index), value) != kAccessSuccess) return false;
                FileFirst(copy, RegisterSpace::Cpu, index, value);
            }
            return true;
    }
    return false;
}

bool RegisterIo::Write(RegisterSpace space, uint32_t offset, uint32_t value) {
    CChipAccess& access = Access();
    const DeviceRecord& device = m_ctx.m_device;
    switch (space) {
        case RegisterSpace::Local: return access.RegisterWrite(m_ctx.m_hDevice, offset, value) == kAccessSuccess;
        case RegisterSpace::PciConfig: return access.PciConfigWrite(device.busNumber, device.slotNumber, offset, &value) == kAccessSuccess;
        case RegisterSpace::Cpu: return access.CpuRegisterWrite(static_cast<uint8_t>(offset), value) == kAccessSuccess;
    }
    return false;
}

bool RegisterIo::Read(RegisterSpace space, uint32_t offset, uint32_t& value) {
    CChipAccess& access = Access();
    const DeviceRecord& device = m_ctx.m_device;
    switch (space) {
        case RegisterSpace::Local: return access.RegisterRead(m_ctx.m_hDevice, offset, value) == kAccessSuccess;
        case RegisterSpace::PciConfig: return access.PciConfigRead(device.busNumber, device.slotNumber, offset, value) == kAccessSuccess;
        case RegisterSpace::Cpu: return access.CpuRegisterRead(static_cast<uint8_t>(offset), value) == kAccessSuccess;
    }
    return false;
}
