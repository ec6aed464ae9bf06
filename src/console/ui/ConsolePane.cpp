#include "console/ui/ConsolePane.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>

#include "console/PrintLayout.h"

namespace {

// The printed page is laid out in units of a 300 dpi letter page.
constexpr double kPageUnits = 3300.0;

}  // namespace

ConsolePane::ConsolePane(DeviceContext& ctx, QWidget* parent) : GridPaneWidget(parent) {
    m_session = std::make_unique<ConsoleSession>(ctx, m_pacing, [this] {
        QMetaObject::invokeMethod(
            this, [this] { if (!window()->close()) m_session->Engine().CloseRefused(); }, Qt::QueuedConnection);
    });
    AttachGrid(m_session->Grid());
    // A message box the worker raises is shown by this thread; keep serving
    // it while Enter waits for a busy worker to take the next line.
    m_session->Engine().SetHandOverPump([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

ConsolePane::~ConsolePane() {
    m_session->Close();
    DetachGrid();
}

void ConsolePane::Clear() {
    m_session->Clear();
    ResetView();
}

void ConsolePane::PrintTo(QPagedPaintDevice& pages) {
    const PrintLayout layout(QFontInfo(font()).pixelSize(), Grid().Cursor().row);
    QPainter painter(&pages);
    const double scale = pages.pageLayout().paintRectPixels(pages.logicalDpiY()).height() / kPageUnits;
    painter.scale(scale, scale);
    QFont printing = font();
    printing.setPixelSize(layout.PrintFontHeight());
    painter.setFont(printing);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF metrics(printing);
    const double lineHeight = metrics.height() + metrics.leading();
    for (int page = 1; page <= layout.PageCount(); ++page) {
        if (page > 1) pages.newPage();
        const int first = layout.FirstRow(page);
        const auto rows = Grid().Rows(first, layout.LastRow(page) - first + 1);
        double y = PrintLayout::kMargin + metrics.ascent();
        for (const std::string& row : rows) {
            painter.drawText(QPointF(PrintLayout::kMargin, y), QString::fromLatin1(row.data(), static_cast<int>(row.size())));
            y += lineHeight;
        }
    }
}
