// Test support of the grid: a drawing-widget peer that draws into a surface of our raster engine (its
// "window" exists from the first Show) on top of the toolkit's recording canvas peer, keeps a clipboard and
// queues posted calls until the test runs them; and a fixture that makes grids on it.
#pragma once

#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/grid/ktk_ext_peer.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/tests/ktk_fake_platform.h"

#include <memory>
#include <string>
#include <vector>

class SurfacePeer : public KtkExtPeerOn<FakeGraphicsPeer> {
public:
    SurfacePeer(KtkWidgetExt* widget, FakeLog& log) : KtkExtPeerOn(widget, log, "graphics"), widget_(widget) {}

    void Show() override
    {
        if (!pixels) {
            KgeoPoint size;
            widget_->GetSize(size);
            pixels = GdiSurface::Create(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, 32);
            pixels->Fill(0x00FF00FF);   // a colour nothing draws, so that untouched pixels show
        }
        FakeGraphicsPeer::Show();
    }
    GdiSurface* WindowPixels() override { return window_ ? pixels.get() : nullptr; }
    bool IsFullyVisible() override { return !covered; }
    bool CopyText(const char* text) override
    {
        clipboard = text ? text : "";
        hasClipboard = true;
        return true;
    }
    const char* PasteText() override { return hasClipboard ? clipboard.c_str() : nullptr; }
    void PostCall(KtkPostedCall function, void* data) override
    {
        if (window_)
            posted.push_back({function, data});
    }
    void SetFocus() override { ++focusCount; }
    void DrawText(const KgeoPoint& p, const char* text, int bold) override
    {
        texts.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + ":" + (text ? text : ""));
        KtkExtPeerOn::DrawText(p, text, bold);
    }
    // Runs the calls posted so far, as the message loop would.
    void RunPosted()
    {
        std::vector<Posted> calls;
        calls.swap(posted);
        for (const Posted& call : calls) {
            if (call.function)
                call.function(call.data);
        }
    }

    struct Posted {
        KtkPostedCall function;
        void* data;
    };
    std::unique_ptr<GdiSurface> pixels;
    bool covered = false;
    std::string clipboard;
    bool hasClipboard = false;
    std::vector<Posted> posted;
    int focusCount = 0;
    std::vector<std::string> texts;   // "x,y:text" of every DrawText

private:
    KtkWidgetExt* widget_;
};

class GridTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        env.Set("LANG", "C");
        currentLog() = &platform.log;
        previousMaker_ = KtkSetWidgetExtPeerMaker(&GridTest::makePeer);
    }
    void TearDown() override
    {
        for (KtkWidgetBase* widget : owned_) {
            // Callbacks of a test may point at its locals, gone by now.
            if (auto* base = dynamic_cast<KtkGridBase*>(widget))
                base->Grid()->SetNotifyCallback(nullptr, nullptr);
            widget->DeleteSelf();
        }
        owned_.clear();
        KtkSetWidgetExtPeerMaker(previousMaker_);
        ToolkitTest::TearDown();
    }

    // A grid whose widget the fixture deletes at the end of the test.
    KtkGrid* MakeGrid(int columns, int rows, int headerColumns, int headerRows, int linked = 0, int width = 400,
                      int height = 300)
    {
        KtkGrid* grid = KtkCreateGrid(width, height, columns, rows, headerColumns, headerRows, linked);
        owned_.push_back(grid->Widget());
        return grid;
    }
    // The grid shown (its window made) and painted whole.
    KtkGrid* ShownGrid(int columns, int rows, int headerColumns, int headerRows, int width = 400, int height = 300)
    {
        KtkGrid* grid = MakeGrid(columns, rows, headerColumns, headerRows, 0, width, height);
        grid->Widget()->Show();
        grid->Redraw();
        return grid;
    }
    static SurfacePeer* Peer(KtkGrid* grid) { return dynamic_cast<SurfacePeer*>(grid->Widget()->GetPeer()); }
    static GdiSurface& Pixels(KtkGrid* grid) { return *Peer(grid)->pixels; }
    void Own(KtkWidgetBase* widget) { owned_.push_back(widget); }

    // Sends a toolkit event to the grid's widget as its window would.
    void Send(KtkGrid* grid, int kind, KgeoPoint position = {0, 0}, int button = 0, int modifiers = 0)
    {
        KtkEvent event(kind);
        event.target = grid->Widget();
        event.position = position;
        event.button = button;
        event.modifiers = modifiers;
        session->GetDispatcher()->Dispatch(&event);
    }
    void Key(KtkGrid* grid, KtkKey key, int modifiers = 0)
    {
        KtkEvent event(KtkEv::KeyPress);
        event.target = grid->Widget();
        event.key = key;
        event.modifiers = modifiers;
        session->GetDispatcher()->Dispatch(&event);
    }
    void Click(KtkGrid* grid, KgeoPoint p, int modifiers = 0)
    {
        Send(grid, KtkEv::Motion, p);
        Send(grid, KtkEv::ButtonPress, p, 1, modifiers);
        Send(grid, KtkEv::ButtonRelease, p, 1, modifiers);
    }

private:
    static FakeLog*& currentLog()
    {
        static FakeLog* log = nullptr;
        return log;
    }
    static KtkWidgetExtPeer* makePeer(KtkWidgetExt* widget) { return new SurfacePeer(widget, *currentLog()); }

    KtkWidgetExtPeerMaker previousMaker_ = nullptr;
    std::vector<KtkWidgetBase*> owned_;
};

// The colours all grids share, set to the system's usual ones (the test platform resolves few names).
inline void UseTestColors()
{
    const KtkGridColors& c = KtkGridSharedColors();
    auto set = [](KtkColor* color, int r, int g, int b) { color->SetRGB(r * 257, g * 257, b * 257); };
    set(c.gridLine, 204, 204, 204);
    set(c.foreground, 0, 0, 0);
    set(c.cellBackground, 255, 255, 255);
    set(c.headerBackground, 212, 208, 200);
    set(c.topShadow, 255, 255, 255);
    set(c.bottomShadow, 128, 128, 128);
    set(c.focus, 0, 0, 128);
    set(c.emptyCell, 229, 229, 229);
    set(c.highlight, 173, 216, 230);
}

// The grid's selection as "column,row" positions in list order.
inline std::vector<std::string> SelectionOf(KtkGrid* grid)
{
    const KgeoPoint* list = nullptr;
    const int count = grid->GetSelection(&list);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::to_string(list[i].x) + "," + std::to_string(list[i].y));
    return out;
}
