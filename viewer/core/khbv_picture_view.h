// KhbvPictureView: the viewer core without a viewer context: a design opened into a display database and
// drawn as the viewer draws it, in the board colour table, onto a headless window of a given size (written
// as a PNG) or onto any canvas of the caller's (a toolkit window's). The picture program, the demo window
// and the benchmarks use it; it opens and draws through the same functions as a viewer context (the
// open-data reading part, the display lists, the layer drawing).
//
// The resource directory (colour tables and fonts) is KLOCALROOT, or, when that is not set, the "hbvrsc"
// directory beside the program, which KLOCALROOT then names for the rest of the process.
#pragma once

#include "geometry/kgeo_box.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_open_data.h"

#include <functional>
#include <memory>
#include <string>

class KgrCanvas;
class KgrColorResource;
class KgrContext;
class KgrHeadlessCanvas;
class KgrXWindow;

class KhbvPictureView : public KhbvOpenHost {
public:
    KhbvPictureView(int width, int height);
    ~KhbvPictureView() override;
    KhbvPictureView(const KhbvPictureView&) = delete;
    KhbvPictureView& operator=(const KhbvPictureView&) = delete;

    // Opens and reads a design: 1, or 0 with the reason in ErrorText (the texts of the messages).
    int Open(const char* path);
    const std::string& ErrorText() const { return error_; }
    // Fits the view to the whole design as the fit command does (the data's extent with a margin: texts
    // and dimensions outside the board outline included) and draws every visible display layer; 0 when
    // there is nothing to show.
    int Draw();
    // The same onto a window of width x height pixels over the caller's canvas, made for the call.
    int DrawOn(KgrCanvas& canvas, int width, int height);
    // Empty when the last drawing holds every figure of the layers shown; else the words that say it does
    // not (a figure could not be prepared for want of memory; the next drawing prepares them again).
    const std::string& IncompleteText() const { return incomplete_; }
    // The picture of a screen's size is written fast rather than smallest.
    bool WritePng(const std::string& path) const;
    // Builds the display lists and draws on up to `threads` threads (KhbvLayerPainter; 1: on the calling
    // thread alone).
    void SetDrawingThreads(int threads);
    // The bands of the last drawing (1: on the calling thread).
    int LastDrawingBands() const { return painter_->LastBands(); }
    // Called with each progress line of a read.
    std::function<void(const char*)> progress;

    KgrXWindow& Window() { return *window_; }
    KgrHeadlessCanvas& Canvas() { return *canvas_; }
    KgrContext& GraphicsContext() { return *context_; }
    const KgeoBox& ViewBox() const { return viewBox_; }

    // KhbvOpenHost
    KhbvDisplayDB& DisplayDatabase() override { return *database_; }
    std::int32_t OpenMode() const override { return openMode_; }
    void SetGrid(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) override {}
    void SetGridShown(int) override {}
    void SetViewFlags(int flipX, int flipY, int reverse) override { view_ = {flipX, flipY, reverse}; }
    void ShowProgress(const char* line) override;
    void SetOpenMode(std::int32_t mode) override { openMode_ = mode; }
    std::int32_t ExecutionMode() const override { return 0; }
    void SetOpenFlag(int open) override { openMode_ = (openMode_ & ~1) | (open != 0 ? 1 : 0); }
    void SetDataPath(const KString& path) override { path_ = path.Text() != nullptr ? path.Text() : ""; }
    void SetDataExtentBox(const KgeoBox& box) override { extent_ = box; }

private:
    int DrawInto(KgrXWindow& window);

    std::unique_ptr<KgrContext> context_;
    std::unique_ptr<KgrColorResource> colours_;
    std::unique_ptr<KgrHeadlessCanvas> canvas_;
    std::unique_ptr<KgrXWindow> window_;
    std::unique_ptr<KhbvDisplayDB> database_;
    std::int32_t openMode_ = 0;
    KhbvViewSettings view_;
    std::string path_;
    std::string error_;
    std::string incomplete_;
    KgeoBox extent_{0, 0, 0, 0};
    KgeoBox viewBox_;
    std::unique_ptr<KhbvLayerPainter> painter_;   // its bands go before the window and the context
};

// Makes KLOCALROOT name the viewer's resource directory when it is not set; 1 when it did.
int KhbvUseResourceDirectory();
