// vars, ver, help and quit.

#include <cstdio>

#include "access/HexFormat.h"
#include "access/Version.h"
#include "console/CommandContext.h"
#include "console/CommandTable.h"
#include "console/MonitorCommands.h"

namespace {

// One row of the variables listing: name padded to 14, address, physical
// address column, description.
std::string VariableRow(std::string_view name, uint32_t address, std::string_view description) {
    // resize pads a short name with spaces and cuts a name longer than 14, so the address column
    // stays aligned.
    std::string row(name);
    row.resize(14, ' ');
    // These rows show a fixed dash in the physical column; only the HBuf row below prints a
    // physical address.
    return row + Hex(address, 8) + "      ---        " + std::string(description) + "\r";
}

}  // namespace

void ListVariables(CommandContext& ctx, Tokens, int) {
    // The table is reloaded before listing, so the addresses are current. The refresh runs before
    // the serial-mode check, so a failing refresh reports its own error even in serial mode.
    if (!ctx.memory.RefreshVariables()) return ctx.Write("ERROR: Unable to get variables information\r");
    if (ctx.SerialMode()) return ctx.Write("ERROR: The VARS command is not available in Serial mode\r");
    const VariableTable v = ctx.variables.Table();
    std::string text =
        "              Virtual     Physical\rVariable      Address     Address      Description\r" +
        std::string(88, '=') + "\r" + VariableRow("Qiv", v.qiv, "Qiv register address");
    // Only the four chips named get an s0 row; any other chip lists no s0.
    switch (ctx.device.CurrentChip()) {
    case Chip6271:
    case Chip6273:
    case Chip6275:
        text += VariableRow("s0", v.s[0], "Space0 address");
        break;
    case ChipQ620:
        text += VariableRow("s0", v.s[0], "Space0 address (Note: First 0x400 bytes = Qiv reg)");
        break;
    default:
        break;
    }
    text += VariableRow("s1", v.s[1], "Space1 address") + VariableRow("s2", v.s[2], "Space2 address") +
            VariableRow("s3", v.s[3], "Space3 address");
    char buffer[96];
    // hbufSize >> 10 gives kilobytes, so 0x10000 bytes shows as 64 Kb.
    std::snprintf(buffer, sizeof buffer, "HBuf          %08lX   %08lX      DMA scratch buffer  (%d Kb)\r",
                  static_cast<unsigned long>(v.hbuf), static_cast<unsigned long>(v.hbufPhysical),
                  static_cast<int>(v.hbufSize >> 10));
    ctx.Write(text + buffer);
}

void ReportVersion(CommandContext& ctx, Tokens, int) {
    if (ctx.SerialMode()) return ctx.Write("Version not available from serial mode.");
    uint8_t major = 0, minor = 0, revision = 0;
    if (ctx.device.Api().QivSdkVersion(major, minor, revision) != kQivSuccess) return ctx.Write("An error has occured!");
    char buffer[64];
    // Each part prints in hex without padding, so major 1, minor 2 and revision 10 read as "1.2a".
    std::snprintf(buffer, sizeof buffer, "QIV PCI SDK Version %x.%x%x\r\n", unsigned{major}, unsigned{minor},
                  unsigned{revision});
    ctx.Write(std::string(buffer) + kBuildDate);
}

void ShowHelp(CommandContext& ctx, Tokens t, int) {
    // With no word, help prints the command list; otherwise the word's help text is looked up.
    if (t.size() < 2) {
        return ctx.Write(
            "Help is available for the following commands:\r"
            "\tdl\tdw\tdb\tel\tew\teb\tquit\r\n\t?\thelp\tr\til\tiw\tib\tvars\r\n\tol\tow\tob\tver\treg\tpci\r"
            "For more information, type HELP command.");
    }
    if (const CommandSpec* spec = FindHelp(t[1])) return ctx.Write(spec->help);
    ctx.Write("There is no HELP for " + t[1]);
}

// Runs on the command worker and only calls the close callback held by the context.
void QuitConsole(CommandContext& ctx, Tokens, int) { ctx.requestClose(); }
