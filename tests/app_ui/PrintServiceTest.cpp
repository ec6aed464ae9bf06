// Printing comes from a module loaded at the first print command: it loads
// from the folder it is asked for, its preview paints through the caller,
// and a missing module is named with the loader's reason.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPagedPaintDevice>
#include <QWidget>

#include "QtTestSupport.h"
#include "app/ui/PrintService.h"

namespace {

TEST(PrintService, LoadsFromItsFolderAndPreviewsThroughTheCaller) {
    std::string error;
    const std::unique_ptr<PrintService> printing = LoadPrintService(TARVIK_PRINT_MODULE_DIR, error);
    ASSERT_NE(printing, nullptr) << error;
    QWidget parent;
    int painted = 0;
    bool pageSized = false;
    WithModal([&] {
                  printing->Preview(&parent, [&](QPagedPaintDevice& pages) {
                      ++painted;
                      pageSized = pages.pageLayout().isValid();
                  });
              },
              [](QDialog& dialog) { dialog.reject(); });
    EXPECT_GE(painted, 1);
    EXPECT_TRUE(pageSized);
}

TEST(PrintService, AMissingModuleIsNamedWithTheReason) {
    std::string error;
    EXPECT_EQ(LoadPrintService("/nonexistent", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/tarvik-print.so: "), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
