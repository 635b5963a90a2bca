// One page to a printer as vectors, the print and preview operations of the Qt platform, and the preview frame.
#include "viewer/control/hbv_qt_preview.h"

#include "platform/gdi/gdi_dc.h"
#include "viewer/control/hbv_qt_page_sink.h"
#include "viewer/control/hbv_qt_platform.h"
#include "viewer/control/hbv_qt_template_dialog.h"
#include "viewer/control/hbv_resources.h"
#include "viewer/core/khbv_error_box.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kDocumentName = "HB-Viewer";
constexpr const char* kPreviewTitle = "MT-6400 HB-Viewer Print Preview";
// "The page could not be printed.": told when the printer (or the PDF file the dialog chose) refuses the page.
constexpr std::uint32_t kPrintFailedMessage = 201;

void orient(QPrinter& printer, bool landscape)
{
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

bool HbvPrintPage(QPrinter& printer, const std::function<void(GdiDC*)>& draw)
{
    printer.setDocName(kDocumentName);
    QPainter painter;
    // When the printer refuses to start, draw is never called. Since draw returns nothing, failure
    // is known from begin and end alone.
    if (!painter.begin(&printer))
        return false;
    // At least 1, so that the scale below cannot become zero and be divided by.
    const int deviceResolution = std::max(1, printer.resolution());
    const int resolution = std::clamp(deviceResolution, kHbvPrintMinResolution, kHbvPrintMaxResolution);
    const QRect device = printer.pageLayout().paintRectPixels(deviceResolution);
    // A 1200 dpi printer is held to 600, giving scale 2: a printable area of 4800 by 6000 pixels
    // becomes a page of 2400 by 3000. At 150 dpi the page uses 300 and scale 0.5, so 1200 pixels
    // become 2400.
    const double scale = double(deviceResolution) / resolution;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::LosslessImageRendering);   // images are pixels of the page: no JPEG
    HbvQtPageSink sink(painter, static_cast<int>(device.width() / scale), static_cast<int>(device.height() / scale));
    // The context is declared after the sink and so is destroyed before it; it holds a pointer to
    // the sink while drawing.
    GdiDC dc;
    dc.SetSink(&sink);
    draw(&dc);
    return painter.end();
}

void HbvQtPlatform::PrintWithDialog(bool landscape, const std::function<void(GdiDC*)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    // There is one page and no selection, so neither choice is offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    orient(printer, landscape);
    if (!HbvPrintPage(printer, print))
        KhbvShowErrorBox(HbvResourceString(kPrintFailedMessage).c_str());
}

void HbvQtPlatform::OpenPreview(const std::function<bool()>& landscape, const std::function<void(GdiDC*)>& draw,
                                const std::function<void()>& printFromPreview)
{
    // An open frame is brought to the front and keeps the callbacks it was first given; the new
    // arguments are not used.
    if (preview_) {
        preview_->Refresh();
        preview_->raise();
        preview_->activateWindow();
        preview_->setFocus();
        return;
    }
    preview_ = new HbvPreviewFrame(landscape, draw, printFromPreview);
    preview_->show();
}

bool HbvQtPlatform::IsPreviewOpen()
{
    // A closed frame is hidden at once but lives until Qt's deferred deletion, so the pointer
    // alone would still report it as open.
    return preview_ && preview_->isVisible();
}

void HbvQtPlatform::RefreshPreview()
{
    if (preview_)
        preview_->Refresh();
}

void HbvQtPlatform::RefreshPreviewLater()
{
    if (preview_)
        preview_->RefreshLater();
}

void HbvQtPlatform::ClosePreview()
{
    delete preview_.data();
}

HbvPreviewFrame::HbvPreviewFrame(std::function<bool()> landscape, std::function<void(GdiDC*)> draw,
                                 std::function<void()> printFromPreview)
    : landscape_(std::move(landscape)), draw_(std::move(draw)), printer_(std::make_unique<QPrinter>())
{
    // Closing the frame deletes it, and the platform's QPointer then becomes null, so the next
    // OpenPreview makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kPreviewTitle);
    auto* layout = new QVBoxLayout(this);
    bar_ = new HbvTemplateDialog(215, this);
    // The bar is a QDialog, which would be a window of its own. The plain widget flag lets it sit
    // in the layout.
    bar_->setWindowFlags(Qt::Widget);
    layout->addWidget(bar_);
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    layout->addWidget(preview_, 1);
    // The preview widget asks for its pages through this signal, each time updatePreview runs, so
    // Refresh ends up in paintPage.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { paintPage(printer); });
    for (const int pageButton : {58114, 58115}) {
        // The template may be missing, and then the bar has no controls.
        if (QWidget* button = bar_->Control(pageButton))
            button->setEnabled(false);
    }
    // Ids 1 and 2 would not arrive here, because HbvTemplateDialog::Press accepts or rejects on
    // them itself.
    bar_->SetButtonHandler([this, printFromPreview = std::move(printFromPreview)](int id) {
        switch (id) {
        case 58116: printFromPreview(); break;
        case 58117: preview_->zoomIn(); break;
        case 58118: preview_->zoomOut(); break;
        case 58112: close(); break;
        default: break;
        }
    });
    resize(640, 720);
}

// Defined here because destroying the unique_ptr needs the full QPrinter type, which the header
// just declares.
HbvPreviewFrame::~HbvPreviewFrame() = default;

void HbvPreviewFrame::Refresh()
{
    preview_->updatePreview();
    update();
}

void HbvPreviewFrame::RefreshLater()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    // The frame is the timer's context, so a pending refresh is dropped if the frame is deleted
    // first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a change reported while the page is drawn schedules
        // another refresh.
        refreshPending_ = false;
        Refresh();
    });
}

bool HbvPreviewFrame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Refresh();
    return QWidget::event(event);
}

void HbvPreviewFrame::paintPage(QPrinter* printer)
{
    // The orientation is asked for at every paint, so a changed setting shows on the next refresh.
    // The drawing then takes the same path as a real print.
    orient(*printer, landscape_());
    HbvPrintPage(*printer, draw_);
}
