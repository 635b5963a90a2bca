// KtkMapPrintDialog: the print dialog of a canvas on Qt PrintSupport. It chooses the printer (the system's
// default printer, or a PDF file), computes the printable page rectangle from the canvas's margins, and
// runs the job: the canvas draws each page through the printer's drawing context (a raster page of the
// printer's resolution) while its printing flag is set, and each finished page goes to the printer as an
// image. The canvas learns the page from a resize event with the page rectangle, then one print-page event
// per page. The preview is Qt's print preview dialog: each page it shows is drawn the same way, and a
// document without page numbers is one page drawn by the canvas's own expose handling.
#pragma once

#include "geometry/kgeo_box.h"
#include "toolkit/ktk_peer.h"

#include <memory>
#include <string>
#include <vector>

class GdiDC;
class GdiSurface;
class KtkGraphics;
class KtkMapGraphics;
class QPainter;
class QPrinter;
class QPrintPreviewDialog;

// What the page rectangle is computed from (pixels of the printer, margins in the canvas's unit).
struct KtkMapPageGeometry {
    float marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    int unit = 1;                     // 0 inch, 1 millimetre, 2 centimetre
    int dpiX = 0, dpiY = 0;           // pixels per inch
    int offsetLeft = 0, offsetTop = 0;        // the unprintable border at the left and top
    int physicalWidth = 0, physicalHeight = 0;   // the whole sheet in pixels
    int printableWidth = 0, printableHeight = 0;  // the printable area in pixels
};

// The page rectangle (left, top, right, bottom) in printable-area pixels: each margin, converted to
// hundredths of a millimetre and then to pixels, less the unprintable border on its side (never below 0).
// False (rectangle untouched) for an unknown unit.
bool KtkMapComputePageRect(const KtkMapPageGeometry& page, KgeoBox& rect);

// The printers the system offers (their names), empty when there are none.
std::vector<std::string> KtkMapPrinterNames();

class KtkMapPrintDialog : public KtkPrintPeer {
public:
    // Resolution of a printed page when the printer does not say (PDF files).
    static constexpr int kPdfResolution = 300;

    explicit KtkMapPrintDialog(KtkGraphics* canvas);
    ~KtkMapPrintDialog() override;

    void Destroy() override { delete this; }
    void SetCanvas(int pageCount) override;
    bool CheckPrinter() override;
    bool StartPrinting(const char* documentName) override;
    void PrintPageRange(int firstPage, int lastPage) override;
    void NextPage() override;
    bool GetPrintableBox(KgeoBox& box) override;
    void EndPrinting() override;
    bool Run() override;
    const char* GetPrinterDescription() override;
    GdiDC* GetDC() override;
    void GetPixelsPerInch(int& vertical, int& horizontal) override;
    bool OpenPreviewWindow() override;

    // Prints into a PDF file instead of a printer (empty: back to the system's default printer).
    void SetOutputFile(const std::string& path);
    // Draws one page of the preview (page numbers from 1).
    void DrawPreviewPage(QPainter& painter, int page);
    QPrintPreviewDialog* GetPreview() const { return preview_.get(); }
    QPrinter* GetPrinter() const { return printer_.get(); }
    int GetPageCount() const { return pageCount_; }

private:
    KtkMapPageGeometry pageGeometry() const;
    bool makePage();
    void flushPage();
    void restoreCanvasBoxes();

    KtkGraphics* canvas_;
    KtkMapGraphics* canvasPeer_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<GdiSurface> page_;
    std::unique_ptr<GdiDC> pageDC_;
    GdiDC* previewDC_ = nullptr;
    std::string description_;
    bool boxesSaved_ = false;
    KgeoBox savedArea_;
    KgeoBox savedVisible_;
    int pageCount_ = 0;
    std::unique_ptr<QPrintPreviewDialog> preview_;
};
