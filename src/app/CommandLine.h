#pragma once
// The program's command line. Every option is a Linux addition; without
// options the program starts its main window on the sysfs backend.

#include <optional>
#include <string>
#include <vector>

#include "access/ChipTypes.h"

// --download and its companions: one download without windows.
struct DownloadRequestOptions {
    std::string file;
    bool toFlash = false;
    ImageFormat type = ImageNone;
    std::optional<std::string> address;  // as typed; the workflow checks it
    std::optional<std::string> entry;
    bool resetIop = true;   // the view's "Reset I&OP after download" for PCI FLASH programming, checked as it opens
    bool verify = true;     // read programmed FLASH back and compare
};

// --read-flash: the FLASH from an offset into a file, without windows.
struct ReadFlashOptions {
    std::string file;
    std::string offset = "0";  // as typed; the workflow checks it
};

struct CommandLine {
    bool simulate = false;
    std::vector<ChipType> simulatedChips;  // in bus order; all four by default
    bool list = false;                     // print the scanned devices and exit
    bool console = false;                  // headless console on standard input/output
    bool registers = false;                // print the chip's register views and exit
    int registersView = 0;                 // only this view number; 0 for all of them
    bool registerBits = false;             // with the registers, the named fields of their detail dialogs
    bool answerYes = false;                // answer for questions in the headless console
    std::string serialDevice;              // overrides the chosen COM port's device
    std::optional<DownloadRequestOptions> download;
    std::optional<ReadFlashOptions> readFlash;
    std::optional<unsigned> simIopDelayMs;  // the simulated monitor's start-up time for a PCI download
    std::string simStateDir;               // --simulate keeps board memories here between runs
    std::string eepromReadFile;            // read the device's EEPROM into this file and exit
    std::string eepromWriteFile;           // write this file to the device's EEPROM, verify and exit
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // nothing: a usage error
    std::string error;                   // what was wrong
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& program);
