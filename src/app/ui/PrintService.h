#pragma once
// Printing lives in a module of its own, tarvik-print.so beside the user
// interface module, loaded at the first print command: the program starts
// without mapping the toolkit's print support. The module hands out a
// PrintService; the frame owns it and deletes it while the application runs.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QPagedPaintDevice;
class QWidget;

// Paints the pages of a print-out on the device, page after page.
using PaintPages = std::function<void(QPagedPaintDevice&)>;

class PrintService {
public:
    virtual ~PrintService() = default;
    // The print dialog; prints with `paint` when the user accepts it.
    virtual void Print(QWidget* parent, const PaintPages& paint) = 0;
    // The preview window, painted with `paint`.
    virtual void Preview(QWidget* parent, const PaintPages& paint) = 0;
    // The page setup dialog; its choices hold for later print-outs.
    virtual void PageSetup(QWidget* parent) = 0;
};

inline constexpr char kPrintModuleFile[] = "tarvik-print.so";
// The one symbol the module exports: a PrintEntry, which makes a new service.
inline constexpr char kPrintEntrySymbol[] = "TarvikNewPrintService";
using PrintEntry = PrintService* (*)();

// The folder of the module this code runs in (the user interface module, or
// the program that links it): where the print module is looked for.
std::filesystem::path UserInterfaceFolder();

// A service from the print module in `folder`; nothing when the module is
// missing or unusable, with the file and the loader's reason in `error`.
std::unique_ptr<PrintService> LoadPrintService(const std::filesystem::path& folder, std::string& error);
