// reg and pci read or write one register; ob/ow/ol write one I/O port.

#include "access/HexFormat.h"
#include "console/AccessErrors.h"
#include "console/CommandContext.h"
#include "console/MonitorCommands.h"

namespace {

// The current access object; without one every operation fails.
CChipAccess& Access(const CommandContext& ctx) {
    // A single default object, shared by every call, is returned whenever the device has no access
    // object, so callers need no null check.
    static CChipAccess none;
    CChipAccess* access = ctx.device.m_pAccess;
    return access ? *access : none;
}

// Pairs a register space's serial-mode hint with its read and write, so AccessRegister handles reg
// and pci alike.
struct RegisterSpace {
    std::string_view askForOffset;  // serial mode has no current address to fall back on
    int (*read)(const CommandContext& ctx, uint32_t offset, uint32_t& value);
    int (*write)(const CommandContext& ctx, uint32_t offset, uint32_t value);
};

const RegisterSpace kLocalRegisters{
    "Please enter PCI offset from Local base address,\re.g. reg 0",
    [](const CommandContext& ctx, uint32_t offset, uint32_t& value) {
        return Access(ctx).RegisterRead(ctx.device.m_hDevice, offset, value);
    },
    [](const CommandContext& ctx, uint32_t offset, uint32_t value) {
        return Access(ctx).RegisterWrite(ctx.device.m_hDevice, offset, value);
    },
};

const RegisterSpace kPciConfiguration{
    "Please enter PCI offset,\re.g. pci 0",
    [](const CommandContext& ctx, uint32_t offset, uint32_t& value) {
        return Access(ctx).PciConfigRead(ctx.device.m_device.busNumber, ctx.device.m_device.slotNumber, offset, value);
    },
    [](const CommandContext& ctx, uint32_t offset, uint32_t value) {
        return Access(ctx).PciConfigWrite(ctx.device.m_device.busNumber, ctx.device.m_device.slotNumber, offset,
                                          &value);
    },
};

void AccessRegister(CommandContext& ctx, Tokens t, const RegisterSpace& space) {
    uint32_t offset = 0;
    uint32_t value = 0;
    if (t.size() == 1) {
        // A bare command reads at the memory commands' current address, except in serial mode,
        // where the hint is shown instead.
        if (ctx.SerialMode()) return ctx.Write(space.askForOffset);
        offset = ctx.memory.CurrentAddress();
    } else if (!ctx.Evaluate(t[1], offset) || (t.size() >= 3 && !ctx.Evaluate(t[2], value))) {
        // Reached when the offset, or a value that was given, fails to evaluate; nothing is
        // accessed.
        return ctx.Write("Parameter Error!");
    }
    // A third token makes it a write; tokens past it are ignored, and only a return of 1 counts as
    // success.
    if (t.size() >= 3) {
        if (space.write(ctx, offset, value) != 1) ctx.Write(kWriteError);
        return;
    }
    if (space.read(ctx, offset, value) == 1) return ctx.Write(Hex(offset, 8) + ": " + Hex(value, 8));
    // The PCI-mode access has shown its own message; the serial link shows none.
    if (ctx.SerialMode()) ctx.Write(kReadError);
}

}  // namespace

void LocalRegister(CommandContext& ctx, Tokens tokens, int) { AccessRegister(ctx, tokens, kLocalRegisters); }

void PciRegister(CommandContext& ctx, Tokens tokens, int) { AccessRegister(ctx, tokens, kPciConfiguration); }

void OutputPort(CommandContext& ctx, Tokens t, int width) {
    // Serial mode is tested before the argument count, so it wins over any parameter error.
    if (ctx.SerialMode()) return ctx.Write("IO Write is not supported in serial mode!");
    if (t.size() < 3) return ctx.Write("Parameter error!");
    // More than two arguments end the command without a message.
    if (t.size() > 3) return;
    uint32_t port = 0;
    uint32_t value = 0;
    if (!ctx.Evaluate(t[1], port) || !ctx.Evaluate(t[2], value)) return ctx.Write("Parameter error!");
    // Bits outside the unit width are masked off before the port write.
    value &= UnitMask(width);
    // Unlike the register accesses, success here is kQivSuccess rather than 1.
    if (ctx.device.Api().QivIoPortWrite(ctx.device.m_hDevice, port, PortWidthCode(width), &value) != kQivSuccess)
        ctx.Write(kWriteError);
}
