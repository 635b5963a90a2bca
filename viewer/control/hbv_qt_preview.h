// Printing one page of the canvas on Qt PrintSupport, and the control's print preview frame.
//
// A page is drawn by the core through a platform/gdi drawing context whose drawing goes to the printer as
// vectors (HbvQtPageSink): lines and shapes as paths, text as text, what exists only as pixels as images.
// The context's page has the printer's resolution, kept between kHbvPrintMinResolution and
// kHbvPrintMaxResolution (a coarser printer or a PDF file still gets pixel pieces and raster font
// metrics fine enough to read; a finer one would only make those pieces huge), scaled onto the device. The
// job is called "HB-Viewer"; the orientation is set on the printer after its dialog, so the page prints as
// the control's setting says whatever the dialog showed.
//
// HbvPreviewFrame is a window of its own titled "MT-6400 HB-Viewer Print Preview": the preview of the one
// page above the preview bar of dialog template 215 (print, next and previous page, zoom in and out,
// close). Next and previous page stay disabled: the preview has exactly one page. Print runs the
// control's PrintOut (its print dialog) and leaves the preview open. The page is drawn again whenever the
// preview comes to the front and whenever the control asks (its view, data or print setting changed), so
// that it shows the data and view the control would print now.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class GdiDC;
class HbvTemplateDialog;
class QPrintPreviewWidget;
class QPrinter;

// Bounds of the resolution of the page the core draws on, in dots per inch.
constexpr int kHbvPrintMinResolution = 300;
constexpr int kHbvPrintMaxResolution = 600;

// Draws one page through draw into the printer (which must be set up: orientation, output); false when
// the page could not be made or painted.
bool HbvPrintPage(QPrinter& printer, const std::function<void(GdiDC*)>& draw);

class HbvPreviewFrame final : public QWidget {
public:
    HbvPreviewFrame(std::function<bool()> landscape, std::function<void(GdiDC*)> draw,
                    std::function<void()> printFromPreview);
    ~HbvPreviewFrame() override;

    // Draws the page again (after the orientation changed).
    void Refresh();
    // Draws the page again once Qt's events run; requests until then draw it once.
    void RefreshLater();
    HbvTemplateDialog* Bar() const { return bar_; }

protected:
    bool event(QEvent* event) override;

private:
    void paintPage(QPrinter* printer);

    std::function<bool()> landscape_;
    std::function<void(GdiDC*)> draw_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    HbvTemplateDialog* bar_ = nullptr;
    bool refreshPending_ = false;
};
