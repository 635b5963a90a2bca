// Printing a canvas: printers, the page rectangle, the job's pages as rasters handed to QPrinter, and
// the preview.
#include "toolkit/qt/ktk_map_print.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Runs a canvas's print job and its preview through one shared mechanism: a white 32-bit raster of
// the printable area that the canvas draws into through GetDC. StartPrinting makes the raster,
// announces the page by a resize event and opens the painter. PrintPageRange then sends print-page
// events, NextPage hands the raster to the printer between pages, and EndPrinting hands over the
// last one and puts the canvas's boxes back. The preview builds a raster per page and sends its
// events the same way, with previewDC_ marking that a preview page is being drawn.
constexpr int kMaxDocumentName = 31;

void dispatchEvent(KtkEvent& event)
{
    // Without a session the event is dropped, so the canvas is neither resized nor asked to draw.
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(&event);
}

// The page raster as an image the print engine takes: converted (a copy) to 32-bit RGB, as the engine
// may keep it until the page is written while the raster is drawn again for the next page.
QImage pageImage(const GdiSurface& page)
{
    // This QImage constructor wraps the raster's memory without copying, so the rows must lie one
    // after another from row 0 at four bytes per pixel. The conversion is what gives the image
    // pixels of its own.
    return QImage(reinterpret_cast<const uchar*>(page.Row32(0)), page.Width(), page.Height(), page.Width() * 4,
                  QImage::Format_RGBX8888)
        .convertToFormat(QImage::Format_RGB32);
}

// The product is taken in 64 bits so it cannot overflow, and half the divisor is added to round a
// positive result to nearest: 700 * 300 / 2540 is 82.7 and gives 83.
int mulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + (c / 2)) / c); }

}  // namespace

bool KtkMapComputePageRect(const KtkMapPageGeometry& page, KgeoBox& rect)
{
    // Hundredths of a millimetre in one inch, millimetre and centimetre, indexed by page.unit; the
    // range check below must stay ahead of the lookup.
    static constexpr int kHundredthsPerUnit[] = {2540, 100, 1000};
    if (page.unit < 0 || page.unit > 2)
        return false;
    const int factor = kHundredthsPerUnit[page.unit];
    // What remains of the sheet after the left border and the printable width: 2480 - 2400 - 40
    // leaves a right border of 40.
    const int rightBorder = page.physicalWidth - page.printableWidth - page.offsetLeft;
    const int bottomBorder = page.physicalHeight - page.printableHeight - page.offsetTop;
    // A margin counts from the sheet's edge while the result counts from the printable area, hence
    // the subtraction. For example 10 mm is 1000 hundredths, 118 pixels at 300 dpi, and 78 after a
    // border of 40; a border wider than the margin gives 0.
    auto pixels = [factor](float margin, int dpi, int border) {
        const int value = mulDiv(static_cast<int>(margin * static_cast<float>(factor)), dpi, 2540) - border;
        return value < 0 ? 0 : value;
    };
    const int left = pixels(page.marginLeft, page.dpiX, page.offsetLeft);
    const int top = pixels(page.marginTop, page.dpiY, page.offsetTop);
    const int right = pixels(page.marginRight, page.dpiX, rightBorder);
    const int bottom = pixels(page.marginBottom, page.dpiY, bottomBorder);
    // Right and bottom lie one past the last pixel: with no margins or borders they equal the
    // printable width and height.
    rect = KgeoBox(left, top, page.printableWidth - right, page.printableHeight - bottom);
    return true;
}

std::vector<std::string> KtkMapPrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

KtkMapPrintDialog::KtkMapPrintDialog(KtkGraphics* canvas) : canvas_(canvas)
{
    printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
}

KtkMapPrintDialog::~KtkMapPrintDialog()
{
    // Qt needs a painter ended before its device goes away. A job still open is only closed here:
    // the raster is not sent and the canvas's boxes are not put back, which is EndPrinting's work.
    if (painter_ && painter_->isActive())
        painter_->end();
}

void KtkMapPrintDialog::SetCanvas(int pageCount)
{
    // The canvas itself stays the one given at construction; only its peer is looked up again. The
    // peer is null when it is not a KtkMapGraphics, so every later use tests it. Call this before
    // StartPrinting, which saves the canvas's boxes only when the peer is known.
    canvasPeer_ = dynamic_cast<KtkMapGraphics*>(canvas_->GetPeer());
    pageCount_ = pageCount;
}

void KtkMapPrintDialog::SetOutputFile(const std::string& path)
{
    if (path.empty()) {
        // A fresh printer drops the PDF format, resolution, margins and file name all at once.
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return;
    }
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(kPdfResolution);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0));     // a file has no unprintable border
    printer_->setOutputFileName(QString::fromLocal8Bit(path.c_str()));
}

bool KtkMapPrintDialog::CheckPrinter()
{
    // PDF output needs no installed printer, so only another format without a printer name fails.
    if (printer_->outputFormat() == QPrinter::PdfFormat || !printer_->printerName().isEmpty())
        return true;
    KtkMessageStream << "Cannot print.  No Printers Available." << std::endl;
    return false;
}

bool KtkMapPrintDialog::Run()
{
    // The dialog works on printer_ itself, so accepted choices already apply to the page geometry
    // computed afterwards.
    QPrintDialog dialog(printer_.get(), KtkMapObjectBase::WindowOf(canvas_->GetTopWindow()));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

const char* KtkMapPrintDialog::GetPrinterDescription()
{
    const QString where = printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString("CUPS");
    const QString name = printer_->outputFormat() == QPrinter::PdfFormat ? QString("PDF") : printer_->printerName();
    // The text is kept in a member because the caller gets a pointer into it, good until the next
    // call or the end of this object.
    description_ = (name + " on " + where).toStdString();
    return description_.c_str();
}

KtkMapPageGeometry KtkMapPrintDialog::pageGeometry() const
{
    KtkMapPageGeometry page;
    // The margins are filled in the order top, bottom, left, right, and the return value is their
    // unit.
    page.unit = canvas_->GetPrintMargins(page.marginTop, page.marginBottom, page.marginLeft, page.marginRight);
    const int dpi = printer_->resolution();
    page.dpiX = page.dpiY = dpi;
    // The paint rectangle is the sheet less the printer's own page margins. SetOutputFile sets
    // those to zero, so for a PDF file both offsets come out as 0.
    const QRect paper = printer_->pageLayout().fullRectPixels(dpi);
    const QRect paint = printer_->pageLayout().paintRectPixels(dpi);
    page.offsetLeft = paint.left() - paper.left();
    page.offsetTop = paint.top() - paper.top();
    page.physicalWidth = paper.width();
    page.physicalHeight = paper.height();
    page.printableWidth = paint.width();
    page.printableHeight = paint.height();
    return page;
}

// The printable box, (0, 0, 0, 0) when the page rectangle cannot be computed (an unknown margin unit):
// the answer false then says so.
bool KtkMapPrintDialog::GetPrintableBox(KgeoBox& box)
{
    box = KgeoBox();
    KgeoBox rect;
    if (!KtkMapComputePageRect(pageGeometry(), rect))
        return false;
    // The toolkit box includes its last pixel, so an edge at 2322 becomes 2321.
    box = KgeoBox(rect.x1, rect.y1, rect.x2 - 1, rect.y2 - 1);
    return true;
}

bool KtkMapPrintDialog::makePage()
{
    const KtkMapPageGeometry page = pageGeometry();
    // The raster covers the whole printable area, not just the box inside the margins, so its
    // pixel (0, 0) is the printable corner and the margins stay white.
    page_ = GdiSurface::Create(page.printableWidth, page.printableHeight, 32);
    if (!page_)
        return false;
    page_->Fill(kGdiWhite);
    // The context draws on the surface through a bare pointer, so it has to be released before
    // page_.
    pageDC_ = std::make_unique<GdiDC>(page_.get());
    return true;
}

GdiDC* KtkMapPrintDialog::GetDC()
{
    // While a preview page is drawn its context takes precedence. Otherwise the raster is made on
    // first use, and null means it could not be created.
    if (previewDC_)
        return previewDC_;
    if (!pageDC_ && !makePage())
        return nullptr;
    return pageDC_.get();
}

void KtkMapPrintDialog::GetPixelsPerInch(int& vertical, int& horizontal)
{
    vertical = horizontal = printer_->resolution();
}

bool KtkMapPrintDialog::StartPrinting(const char* documentName)
{
    if (!GetDC())
        return false;
    KgeoBox page;
    GetPrintableBox(page);
    // The canvas learns the page size before any print-page event, so it can lay itself out for
    // the page first.
    KtkEvent resize(KtkEv::Resize);
    resize.target = canvas_;
    resize.area = resize.targetBox = page;
    dispatchEvent(resize);
    // A null name gives an empty title, and a longer one is cut to 31 bytes.
    const std::string name = documentName ? std::string(documentName).substr(0, kMaxDocumentName) : std::string();
    printer_->setDocName(QString::fromLocal8Bit(name.c_str()));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // With painter_ null again, NextPage does nothing and EndPrinting only cleans up.
        painter_.reset();
        return false;
    }
    // The window's boxes are kept while the page box takes their place for the job. This comes
    // after the painter has opened, so a failed start leaves them unchanged.
    if (canvasPeer_) {
        boxesSaved_ = true;
        savedArea_ = *canvas_->GetGeometryBox();
        savedVisible_ = canvasPeer_->GetVisibleBox();
        canvasPeer_->SetAreaBox(page);
        canvasPeer_->SetVisibleBox(page);
    }
    return true;
}

void KtkMapPrintDialog::PrintPageRange(int firstPage, int lastPage)
{
    // Zero stands for the document's first or last page: 0, 0 with five pages prints 1 to 5. A
    // range reaching past the end, such as 2 to 9 of five, prints nothing rather than being cut
    // short.
    const int first = firstPage == 0 ? 1 : firstPage;
    const int last = lastPage == 0 ? pageCount_ : lastPage;
    if (last < first || last > pageCount_ || !GetDC())
        return;
    KgeoBox page;
    GetPrintableBox(page);
    for (int number = first; number <= last; ++number) {
        KtkEvent event(KtkEv::PrintPage);
        event.target = canvas_;
        event.area = event.targetBox = page;
        event.value = number;
        dispatchEvent(event);
        // The last page stays in the raster for EndPrinting to send; going on here would add an
        // empty sheet.
        if (number != last)
            NextPage();
    }
}

// The page drawn so far goes to the printer as an image of the printable area.
void KtkMapPrintDialog::flushPage()
{
    if (!painter_ || !page_)
        return;
    painter_->drawImage(0, 0, pageImage(*page_));
}

void KtkMapPrintDialog::NextPage()
{
    if (!painter_)
        return;
    // The raster must be sent before the printer moves on, and cleared only afterwards, or the
    // next page would begin with this page's drawing.
    flushPage();
    printer_->newPage();
    if (page_)
        page_->Fill(kGdiWhite);
}

void KtkMapPrintDialog::restoreCanvasBoxes()
{
    if (!canvasPeer_)
        return;
    // The relayout runs even when no boxes were saved. The saved boxes are set after it so that
    // they are the final values, and the flag is cleared so a second call cannot bring back old
    // ones.
    canvasPeer_->Relayout();
    if (boxesSaved_) {
        boxesSaved_ = false;
        canvasPeer_->SetAreaBox(savedArea_);
        canvasPeer_->SetVisibleBox(savedVisible_);
    }
}

void KtkMapPrintDialog::EndPrinting()
{
    if (painter_) {
        // The last page needs both the painter and the raster, so it is sent before either is
        // released.
        flushPage();
        painter_->end();
        painter_.reset();
    }
    pageDC_.reset();
    page_.reset();
    restoreCanvasBoxes();
}

bool KtkMapPrintDialog::OpenPreviewWindow()
{
    QWidget* canvasWindow = canvasPeer_ ? canvasPeer_->GetWindow() : nullptr;
    if (!canvasWindow)
        return false;
    // An existing preview is shown again instead of rebuilt, which also keeps paintRequested
    // connected just once.
    if (preview_) {
        preview_->show();
        return true;
    }
    // The window is at least 580 wide and centred on the pointer, but never starts left of or
    // above 0: with width 580, a pointer at x 1000 gives left 710 and one at x 200 gives 0.
    const int width = canvasWindow->width() < 581 ? 580 : canvasWindow->width();
    const int height = canvasWindow->height();
    const QPoint pointer = QCursor::pos();
    const int left = pointer.x() - width / 2 < 1 ? 0 : pointer.x() - width / 2;
    const int top = pointer.y() - height / 2 < 1 ? 0 : pointer.y() - height / 2;
    preview_ = std::make_unique<QPrintPreviewDialog>(printer_.get(), canvasWindow->window());
    preview_->setWindowTitle("Preview");
    preview_->setGeometry(left, top, width, height);
    // The page count is read at each repaint, not when the window opens. A count of 0 still makes
    // one pass, which DrawPreviewPage fills by an expose event.
    QObject::connect(preview_.get(), &QPrintPreviewDialog::paintRequested, [this](QPrinter* printer) {
        QPainter painter(printer);
        const int pages = pageCount_ > 0 ? pageCount_ : 1;
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                printer->newPage();
            DrawPreviewPage(painter, page);
        }
    });
    preview_->setWindowIcon(canvasWindow->window()->windowIcon());
    preview_->show();
    return true;
}

void KtkMapPrintDialog::DrawPreviewPage(QPainter& painter, int page)
{
    if (!makePage())
        return;
    previewDC_ = pageDC_.get();
    // The former printing flag is remembered and put back below, so a preview does not change the
    // canvas's printing state.
    const int wasPrinting = canvasPeer_ ? canvasPeer_->SwapPrinting(1) : canvas_->IsPrinting();
    if (!canvasPeer_)
        canvas_->SetPrinting(1);
    KgeoBox box;
    GetPrintableBox(box);
    KtkEvent resize(KtkEv::Resize);
    resize.target = canvas_;
    resize.area = resize.targetBox = box;
    dispatchEvent(resize);
    if (pageCount_ > 0) {
        KtkEvent event(KtkEv::PrintPage);
        event.target = canvas_;
        event.area = event.targetBox = box;
        event.value = page;
        dispatchEvent(event);
    } else {
        // The page is what the canvas shows: its expose handling draws it into the preview context.
        KtkEvent expose(KtkEv::Expose);
        expose.target = canvas_;
        expose.area = expose.targetBox = box;
        dispatchEvent(expose);
    }
    painter.drawImage(0, 0, pageImage(*page_));
    canvas_->SetPrinting(wasPrinting);
    // previewDC_ only borrows pageDC_, so it is cleared first; GetDC would otherwise answer a
    // released context.
    previewDC_ = nullptr;
    pageDC_.reset();
    page_.reset();
    // The resize event told the canvas the page's size, so it is laid out again for its window.
    if (canvasPeer_)
        canvasPeer_->Relayout();
}
