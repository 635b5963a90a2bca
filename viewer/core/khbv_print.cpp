// Printing one page of a viewer context: see khbv_print.h.
#include "viewer/core/khbv_print.h"

#include "foundation/k_clock.h"
#include "foundation/k_mb_code_set.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw_sink.h"
#include "platform/gdi/gdi_font.h"
#include "ui/kapp_app.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_paper_colours.h"
#include "viewer/core/khbv_path_text.h"
#include "viewer/core/khbv_view_boxes.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr int kBandDivisor = 50;    // header and footer band: H / 50
constexpr int kFontDivisor = 70;    // print fonts: H / 70
constexpr int kTitleDivisor = 100;  // header and footer text: page height / 100
constexpr int kJapaneseCodeSet = 512;
constexpr const char* kJapaneseFace = "ＭＳ ゴシック";
constexpr double kDataMargin = 1.1;  // the whole data: its extent enlarged about its centre

// The page as the window device's window: every drawing goes into the page's drawing context.
class KhbvPageCanvas : public KgrCanvas {
public:
    KhbvPageCanvas(GdiDC& dc, int width, int height) : dc_(dc), size_{width, height} {}
    GdiDC* WindowDC() override { return &dc_; }
    void EndDrawing() override {}
    KgeoPoint ScreenSize() const override { return size_; }

private:
    GdiDC& dc_;
    KgeoPoint size_;
};

// The context's raster and Japanese fonts at the page's size for the time of the page: registered in the
// graphics context, their handles in place of the context's, and removed again with the old handles back.
// A font that cannot be made leaves handle 0 (the device's default font) for the page.
class KhbvPrintFonts {
public:
    KhbvPrintFonts(KhbvContext& context, KgrContext& graphics, int size)
        : context_(context), graphics_(graphics), oldRaster_(context.rasterFont), oldJapanese_(context.japaneseFont)
    {
        raster_ = Add("Lucida Console", size);
        japanese_ = Add(kJapaneseFace, size);
        context_.rasterFont = raster_;
        context_.japaneseFont = japanese_;
    }
    ~KhbvPrintFonts()
    {
        for (const std::uint16_t handle : {raster_, japanese_}) {
            if (handle != 0)
                graphics_.RemoveFont(handle);
        }
        context_.rasterFont = oldRaster_;
        context_.japaneseFont = oldJapanese_;
    }
    KhbvPrintFonts(const KhbvPrintFonts&) = delete;
    KhbvPrintFonts& operator=(const KhbvPrintFonts&) = delete;

private:
    std::uint16_t Add(const char* face, int size)
    {
        const std::string spec = std::string(face) + "/" + std::to_string(size) + "/Normal";
        const std::uint16_t handle = graphics_.AddFont(std::make_unique<KgrRastFont>(spec.c_str()));
        return handle == 0xFFFF ? 0 : handle;
    }

    KhbvContext& context_;
    KgrContext& graphics_;
    std::uint16_t oldRaster_;
    std::uint16_t oldJapanese_;
    std::uint16_t raster_ = 0;
    std::uint16_t japanese_ = 0;
};

// The main canvas draws on the page's window device for the time of the page, with the context's printing
// flag set (no canvas-updated callback; comments and the ruler in the plane colour 0xffff).
class KhbvPageDevice {
public:
    KhbvPageDevice(KhbvContext& context, KAppCanvas& canvas, KgrXWindow& page)
        : context_(context), canvas_(canvas), screen_(canvas.device)
    {
        canvas_.device = &page;
    }
    ~KhbvPageDevice()
    {
        canvas_.device = screen_;
        context_.printing = 0;
    }
    KhbvPageDevice(const KhbvPageDevice&) = delete;
    KhbvPageDevice& operator=(const KhbvPageDevice&) = delete;

    void Redraw()
    {
        context_.printing = 1;
        if (KhbvBaseEH* top = context_.TopViewerHandler())
            top->Redraw();
        context_.printing = 0;
    }

private:
    KhbvContext& context_;
    KAppCanvas& canvas_;
    KgrDevice* screen_;
};

void DrawLine(GdiDC& dc, int x1, int x2, int y)
{
    dc.MoveTo(x1, y);
    dc.LineTo(x2, y);
}

// The whole data on the page: the home view of the data (KhbvFitViewToData), and for data with an extent
// that extent enlarged by 1.1, also when the data is too small to set the home view (a footprint or pad of
// a few units across keeps the sheet-sized home view, on which it would be a dot).
void FitPageToData(KhbvContext& context, KgrXWindow& page)
{
    KhbvFitViewToData(&context);
    const KgeoBox& extent = context.dataExtent;
    if (extent.x2 > extent.x1 && extent.y2 > extent.y1)
        page.SetWorldBox(KhbvScaledBox(extent, kDataMargin));
}

std::string CurrentTimeText()
{
    return KTimeStamp(std::time(nullptr)).Format("%Y/%m/%d %H:%M").Text();
}

}  // namespace

KgeoBox KhbvPrintViewBox(const KgeoBox& window, int pageWidth, int pageHeight)
{
    const std::int64_t w = std::int64_t{window.x2} - window.x1;
    const std::int64_t h = std::int64_t{window.y2} - window.y1;
    const int e = pageHeight / kBandDivisor;
    if (w <= 0 || h <= 0 || pageWidth <= 0 || pageHeight <= 2 * e)
        return KgeoBox(KgeoBoxRep{0, 0, 0, 0});
    // The page is relatively wider than the window when H / h < W / w, compared exactly as H * w < W * h:
    // then the height between the bands sets the scale, else the page width does.
    if (std::int64_t{pageHeight} * w < std::int64_t{pageWidth} * h) {
        const double scale = double(pageHeight - 2 * e) / double(h);
        return KgeoBox(KgeoBoxRep{0, e, static_cast<std::int32_t>(double(w) * scale), pageHeight - e});
    }
    const double scale = double(pageWidth) / double(w);
    return KgeoBox(KgeoBoxRep{0, e, pageWidth, e + static_cast<std::int32_t>(double(h) * scale)});
}

void KhbvDrawPrintHeader(GdiDC& dc, const GdiRect& page, const char* title)
{
    if (title == nullptr)
        return;
    GdiFontSpec spec;
    const bool japanese = KGetMbCodeSet() == kJapaneseCodeSet;
    spec.family = japanese ? kJapaneseFace : "Times New Roman";
    spec.charset = japanese ? GdiCharset::ShiftJis : GdiCharset::SingleByte;
    spec.pixelHeight = std::max(1, (page.bottom - page.top) / kTitleDivisor);
    const std::unique_ptr<GdiFont> font = GdiFont::Create(spec);
    if (font == nullptr)
        return;
    const GdiFont* oldFont = dc.SelectFont(font.get());
    const GdiPen pen = GdiPen::Solid(kGdiBlack);
    const GdiPen* oldPen = dc.SelectPen(&pen);
    const GdiRop2 oldRop = dc.SetRop2(GdiRop2::CopyPen);
    const GdiColor oldColour = dc.SetTextColor(kGdiBlack);
    const GdiBkMode oldMode = dc.SetBkMode(GdiBkMode::Transparent);

    const int length = static_cast<int>(std::strlen(title));
    const GdiSize titleSize = dc.TextExtent(title, length);
    const int t = titleSize.cy;
    // The title centred on one line, its bottom on the box's bottom edge (0, 0)-(R.right, 2t).
    dc.TextOut((page.right - titleSize.cx) / 2, 2 * t - font->Descent(), title, length);
    DrawLine(dc, 0, page.right, 2 * t);
    const std::string time = CurrentTimeText();
    const GdiSize timeSize = dc.TextExtent(time.c_str(), static_cast<int>(time.size()));
    // The time right-aligned, bottom on the page's bottom, in the box (0, R.bottom - 2t)-(R.right, R.bottom).
    dc.TextOut(page.right - timeSize.cx, page.bottom - font->Descent(), time.c_str(), static_cast<int>(time.size()));
    DrawLine(dc, 0, page.right, page.bottom - 2 * t);

    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SetRop2(oldRop);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

std::string KhbvPrintTitle(const KhbvContext& context)
{
    std::string title = KhbvPathText(context.DataPath().Text());
    if ((context.OpenMode() & KhbvContext::kFootprintData) != 0) {
        title += " : ";
        title += context.FootprintName().Text() != nullptr ? context.FootprintName().Text() : "";
    }
    return title;
}

int KhbvPrintContextPage(KhbvContext& context, GdiDC& dc)
{
    KAppCanvas* canvas = context.MainCanvas();
    KgrContext* graphics = context.GraphicsContext();
    const GdiSurface* surface = dc.Surface();
    const GdiDrawSink* sink = dc.Sink();
    if (canvas == nullptr || canvas->device == nullptr || canvas->device->AsWindow() == nullptr ||
        graphics == nullptr || (surface == nullptr && sink == nullptr))
        return 0;
    // A printer takes the page's drawing through the DC's sink; a page surface holds its pixels.
    const int pageWidth = sink != nullptr ? sink->Width() : surface->Width();
    const int pageHeight = sink != nullptr ? sink->Height() : surface->Height();
    const int e = pageHeight / kBandDivisor;
    const GdiRect page{0, 0, pageWidth, pageHeight};
    const KgeoBox screenWindow = canvas->device->WindowBox();
    const std::string title = KhbvPrintTitle(context);

    KhbvPageCanvas pageCanvas(dc, pageWidth, pageHeight);
    KgrXWindow window(&pageCanvas);
    graphics->AddDevice(&window);
    window.FollowWindow(*canvas->device->AsWindow());
    window.DisallowBackingStore(1);
    {
        KhbvPrintFonts fonts(context, *graphics, pageHeight / kFontDivisor);
        KhbvPaperColours paper(*graphics);
        KhbvPageDevice pageDevice(context, *canvas, window);
        if (context.printWholeData != 0) {
            window.SetWindowBox(KgeoBox(KgeoBoxRep{0, e, pageWidth, pageHeight - e}));
            window.SetClipBox(0, 0, pageWidth, pageHeight);
            FitPageToData(context, window);
            pageDevice.Redraw();
            // The redraw leaves the DC clipped to the window; the bands lie outside it.
            dc.SetClipRect(nullptr);
            KhbvDrawPrintHeader(dc, page, title.c_str());
        } else {
            KhbvDrawPrintHeader(dc, page, title.c_str());
            const KgeoBox box = KhbvPrintViewBox(screenWindow, pageWidth, pageHeight);
            window.SetWindowBox(box);
            window.SetClipBox(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
            pageDevice.Redraw();
        }
    }
    dc.SetClipRect(nullptr);
    graphics->RemoveDevice(&window);
    return 1;
}
