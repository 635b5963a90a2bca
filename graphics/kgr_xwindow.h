// KgrXWindow: the window device. It draws with our raster engine (platform/gdi) into off-screen buffers of
// its window's size and composites them into the window (KgrCanvas):
//   - ordinary colours go into the composite bitmap, plane colours (the last PlaneCount entries of the
//     colour table) into 1-bit plane bitmaps of their own (0 bits show the plane's colour), and every
//     drawing call widens a dirty box: accumulator A for plane 1, B for everything else;
//   - at the end of a call, or of the outermost batch, the dirty area is composited into the window: the
//     composite bitmap, then plane 2 and then plane 1 painted in their colours on top (two raster
//     operations each, on that area only). A and B are composited as their union when they overlap, else
//     one after the other;
//   - without plane colours, in exclusive-or mode, or while backing store is disallowed (printing), drawing
//     goes straight to the window.
// Batches nest; the outermost keeps the window's DC and defers the copy to its end. With KSYNC_COUNT above
// 0, an open batch shows its progress every KSYNC_COUNT drawing calls.
//
// In the system's first form the window device was a UI canvas and a device in one object; here it is a
// device drawing into a KgrCanvas, and the canvas-side operations (Resize, DeviceToWorld, GetDevice,
// SetMonochrome, Pan and the world-box getters) are members that the UI canvas calls.
//
// Routines chosen by an attribute: wide lines, arcs, dash pieces, dots and wide
// polylines by end style (flat, round, square); joins by join style (bevel, round, miter); polygon fills by
// fill pattern (outline, solid, hatch, cross-hatch; user patterns fill solid with the pattern brush); dash
// sequences by line style.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_round_arc_cache.h"
#include "graphics/kgr_xwindow_shared.h"
#include "platform/gdi/gdi_dc.h"

class GdiFont;
class KgrCanvas;
class KgrImage;
struct KgrPenBrush;

class KgrXWindow final : public KgrDevice {
public:
    explicit KgrXWindow(KgrCanvas* canvas);
    ~KgrXWindow() override;

    // ---- Canvas-side operations ----
    int Resize(int top, int left, int bottom, int right);
    void DeviceToWorld(KgeoPoint* point) const { InverseTransformPoint(point, *point); }
    KgrDevice* GetDevice() { return this; }
    void SetMonochrome(int flag, int value);
    int Pan(int dx, int dy);
    int GetWorldLeft() const { return WorldBox().x1; }
    int GetWorldRight() const { return WorldBox().x2; }
    int GetWorldTop() const { return WorldBox().y2; }
    int GetWorldBottom() const { return WorldBox().y1; }
    KgrCanvas* Canvas() const { return canvas_; }

    // ---- Banded drawing (kgr_banded_redraw.h) ----
    // Whether bands can draw the window's picture with nothing that threads would share for writing: not in
    // exclusive-or mode, no drawing mode, no transform pushed on the view, and with plane colours only while
    // the window draws through its buffers.
    bool CanDrawInBands() const;
    // Which colours the window draws; the rest of its drawing is skipped. A band of a window with plane
    // colours draws the base colours only, straight into the window's composite bitmap, and notes what it
    // was asked to do in the planes; the window then draws the planes alone on its own thread.
    enum class DrawnColours { All, Base, Planes };
    void SetDrawnColours(DrawnColours which) { drawn_ = which; }
    // The bitmap that bands draw the base colours into: the composite bitmap (made if need be) while the
    // window draws through its buffers; null when it draws straight into its frame.
    GdiSurface* BandTarget();
    // Makes `band` a band of this window: drawing all colours into the frame, or, into the buffers, the
    // base colours only with its planes' work noted; what it noted before is forgotten.
    void ReadyBand(KgrXWindow& band) const;
    // After the bands drew the base colours into the buffers: their drawn areas join what the window
    // composites at the end of its batch, and, unless one of them skipped drawing in a plane, their clears
    // of planes are done on the window. Whether one skipped drawing in a plane: then the planes must be
    // drawn on the window (SetDrawnColours(DrawnColours::Planes)), their clears in order with them.
    bool TakeBands(const std::vector<KgrXWindow*>& bands);
    // Takes over another window's view, attributes and colour mode (see KgrDevice::FollowDrawingState).
    void FollowWindow(const KgrXWindow& window);
    // Makes the context's pen and brush of every colour of the table, so that drawing only looks them up.
    void MakeEveryPen();

    // ---- Device operations ----
    int IsWindow() const override { return 1; }
    int IsDisplay() const override { return 1; }
    KgrXWindow* AsWindow() override { return this; }
    KgrXWindow* AsCanvas() override { return this; }
    int SetColor(int colour) override;
    int PushColor(int colour) override;
    int PopColor() override;
    int SetRawColor(int plane) override;
    void FillPolygons(const KgrPolygonSet& set) override;
    void DrawPolyline(const KgeoPoint* points, int count) override;
    void DrawLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void DrawWideDot(const KgeoPoint& p) override;
    void DrawCircle(const KgeoCircle& circle) override;
    void DrawArc(const KgeoArc& arc) override;
    void DrawRectangle(const KgeoBoxRep& box) override;
    void DrawLineFigure(const KgeoLine& line) override;
    void DrawThinPolyline(const KgeoPoint* points, int count) override;
    void DrawArc3Points(const KgeoPoint& start, const KgeoPoint& pass, const KgeoPoint& end) override;
    void DrawThinLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void DrawPoint(const KgeoPoint& p) override;
    void DrawShortPoints(const KgeoPoint* points, int count) override;
    void DrawClosedPolyline(const KgeoPoint* points, int count) override;
    void FillPolygonPattern(const KgeoPoint* points, int count) override;
    void FillRectangle(const KgeoBoxRep& box) override;
    void FillCircle(const KgeoCircle& circle) override;
    void FillArc(const KgeoArc& arc) override;
    void DrawBoxCross(const KgeoBoxRep& box) override;
    void CopyArea(const KgeoBoxRep& box, const KgeoPoint& to) override;
    void DrawPolygon(const KgeoPoint* points, int count) override;
    void DrawPoints(const KgeoPoint* points, int count) override;
    int ClearBox(const KgeoBoxRep& box) override;
    void ClearPlaneBox(const KgeoBoxRep& box, int plane) override;
    void EraseBox(const KgeoBoxRep& box) override;
    int RefreshBox(const KgeoBoxRep& box) override;
    void DrawMeshPlaneRecord(const KgrMeshPlane& mesh) override;
    void DrawOvalRecord(const KgrOval& oval) override;
    void DrawRectangleRecord(const KgrRectangle& rectangle) override;
    void DrawOblongRecord(const KgrOblong& oblong) override;
    void DrawDonutRecord(const KgrDonut& donut) override;
    void DrawArcRecord(const KgrArc& arc) override;
    void DrawCircleRecord(const KgrCircle& circle) override;
    void DrawLineRecord(const KgrLine& line) override;
    void DrawBoxRecord(const KgrBox& box) override;
    void DrawDotRecord(const KgrDot& dot) override;
    void DrawAreaRecord(const KgeoSurface& surface) override;
    void DrawFigurePoints(const KgeoFigure& figure) override;
    void DrawMarker(const KgeoPoint& p) override;
    int UpdatePenAndBrush(int) override;
    void ClearWorldBox(const KgeoBox& box) override;
    void ClearAll() override;
    void ClearWorldPlaneBox(int plane, const KgeoBox& box) override;
    void DeletePlane(int plane) override;
    void EraseWorldBox(const KgeoBox& box) override;
    void EraseAll() override;
    void RefreshWorldBox(const KgeoBox& box) override;
    void RefreshAll() override;
    int GetXorMode() const override { return xorMode_; }
    int SetXorMode(int mode) override;
    int SetFillPattern(int pattern) override;
    int AddCursor(KgrCursor* cursor) override;
    int SelectCursor(int index) override;
    int RemoveCursor(int index) override;
    int CurrentCursor() const override { return currentCursor_; }
    KgrCursor* GetCursor(int index) const override;
    void DrawPolyPointsRecord(const KgeoPoint* points, int count) override;
    void DrawPolylineRecord(const KgeoPoint* points, int count) override;
    void DrawPolygonRecord(const KgeoPoint* points, int count) override;
    // In line: every drawing call opens and ends a batch inside the outermost one, which changes only the
    // depth while no progress is to be shown.
    void BeginBatch() override
    {
        if (batchDC_ != nullptr)
            ++batchDepth_;
        else
            BeginOuterBatch();
    }
    int EndBatch() override
    {
        if (batchDepth_ > 1 && KgrXWindowShared::Get().SyncCount() <= 0)
            return --batchDepth_;
        return EndBatchShowing();
    }
    void BeginPaint() override;
    void EndPaint() override;

    // ---- Buffers, compositing and clipping ----
    void SetBackingStore(int flag);
    void DisallowBackingStore(int flag) { backingAllowed_ = flag ? 0 : 1; }
    int BackingStore() const { return backingStore_; }
    // Repaints the world box (null: the whole window) from the buffers; 0 without backing store.
    int RestoreArea(const KgeoBox* worldBox);
    void ReleaseBuffers();
    void SetClipBox(int x, int y, int width, int height);
    int SmallClip() const { return smallClip_; }
    int BatchDepth() const { return batchDepth_; }
    int PlaneSelector() const { return planeSelector_; }
    const GdiSurface* PlaneBitmap(int plane) const { return planes_[static_cast<std::size_t>(plane)].get(); }
    const GdiSurface* CompositeBitmap() const { return composite_.get(); }
    // Makes a mono surface the pattern of user fill patterns (called by images selecting themselves).
    void SetPatternBitmap(const GdiSurface* pattern);
    // The last composited rectangle (x, y, width, height), for tests of the dirty tracking.
    const std::array<int, 4>& LastComposite() const { return lastComposite_; }
    int CompositeCount() const { return compositeCount_; }
    // The bytes of room the polygon-set scratch holds (setRings_ and PolygonSetSolid's), for tests of its
    // bound.
    std::size_t SetScratchBytes() const;
    // Above this the polygon-set scratch is given back once its set is drawn: an eighth of a window bitmap
    // of 1920 x 1080, and above what the sets of ordinary boards (pours with their holes, some thousands of
    // points) need, so that those reuse their room from set to set without allocating.
    static constexpr std::size_t kSetScratchBound = std::size_t{1} << 20;

    // ---- Drawing back end: one raster call each, inside the DC bracket, marking what it touches ----
    void BackLine(int x1, int y1, int x2, int y2);
    void BackPolyline(const KgeoPoint* points, int count);
    void BackPixel(int x, int y);
    void BackBoxOutline(int x, int y, int width, int height);
    void BackFilledBox(int left, int top, int width, int height);
    void BackPolygon(const KgeoPoint* points, int count);
    // BackPolygon of the `count` points already in gdiPoints_, of the given box (right and bottom inclusive).
    void BackGdiPolygon(const GdiRect& box, int count);
    void BackEllipseOutline(int x, int y, int width, int height);
    void BackEllipseFill(int left, int top, int width, int height);
    void BackCopyArea(int sx, int sy, int width, int height, int dx, int dy);
    void BackText(const GdiFont* font, int x, int y, const char* text, int length);
    void BackBitmap(const GdiSurface& bitmap, int x, int y, int width, int height);
    // A styled pen of the window for the duration of one call (style-2 dots, style-4 geometric pen).
    void BackPatBltDotted(int x, int y, int width, int height, bool vertical, bool gap3, int originX, int originY);
    void BackLineWithPen(const GdiPen& pen, const KgeoPoint* points, int count);

    // ---- Line styles and fills ----
    void DrawStyledPolyline(const KgeoPoint* points, int count, int halfWidth);
    // The PolygonFillRoutines entry. `repeatFreeBox`, when given, is the box of points that hold none equal
    // to the one before it after the second (the points a solid fill's conversion would drop).
    void PolygonFill(int pattern, const KgeoPoint* points, int count, const KgeoBoxRep* repeatFreeBox = nullptr);
    void PolygonSetFill(int pattern, const std::vector<std::vector<KgeoPoint>>& rings);
    void PolygonOutline(const KgeoPoint* points, int count);
    void PolygonSolid(const KgeoPoint* points, int count, const KgeoBoxRep* repeatFreeBox = nullptr);
    void PolygonHatch(const KgeoPoint* points, int count);
    void PolygonCrossHatch(const KgeoPoint* points, int count);
    void PolygonSetOutlines(const std::vector<std::vector<KgeoPoint>>& rings);
    void PolygonSetSolid(const std::vector<std::vector<KgeoPoint>>& rings);
    void PolygonSetHatch(const std::vector<std::vector<KgeoPoint>>& rings, bool cross);
    int DashSequence(double* sequence) const;

    // ---- Wide lines, ends and joins (half width h in pixels) ----
    void Dot(const KgeoPoint& p, int h);                       // DotRoutines[end style]
    void WideLine(const KgeoPoint& a, const KgeoPoint& b, int h);
    void WideLineFlat(const KgeoPoint& a, const KgeoPoint& b, int h);
    void WideLineRound(const KgeoPoint& a, const KgeoPoint& b, int h);
    void WideLineSquare(const KgeoPoint& a, const KgeoPoint& b, int h);
    void WideArc(const KgeoPoint& c, int r, double sx, double sy, double ex, double ey, int h);
    void DashPiece(const KgeoPoint& s, const KgeoPoint& t, const KgeoPoint& from, const KgeoPoint& to,
                   double length, int h);
    void WidePolyline(const KgeoPoint* points, int count, int h);

    // A user-pattern fill is in progress (the back end paints through the pattern brush).
    void SetPatternFill(int flag) { patternFill_ = flag; }
    void SetPaintRegion(int flag) { paintRegion_ = flag; }

protected:
    void WindowBoxChanging() override;

private:
    struct DirtyBox {
        int x2, y2, x1, y1;   // maximum corner first; empty: (0, 0) and the screen size
        int used = 0;
    };

    void BeginOuterBatch();   // BeginBatch without a batch open
    int EndBatchShowing();    // EndBatch of the outermost batch, or showing progress
    // DC bracket of the back end.
    GdiDC* BeginDraw();
    void EndDraw();
    GdiDC* PrepareDC(GdiDC* window);
    GdiDC* PreparedMemoryDC(GdiDC* window, bool tableRead);
    bool MemoryDCTargetHolds() const;
    bool MemoryDCColoursHold(bool tableRead);
    GdiDC* PreparedWindowDC(GdiDC* window);
    void SelectDrawingColours(GdiDC* dc);
    // Widens the dirty box of the plane drawn into (in line: every raster call widens it twice).
    void AddDirtyPoint(int x, int y)
    {
        if (!dirtyTracking_)
            return;
        DirtyBox& box = std::abs(planeSelector_) == 1 ? accumulatorA_ : accumulatorB_;
        box.x1 = std::min(box.x1, x);
        box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, x);
        box.y2 = std::max(box.y2, y);
        box.used = 1;
    }
    int FinishDraw(GdiDC* window);
    void Composite(GdiDC* window);
    void ResetBox(DirtyBox& box) const;
    bool HasPlaneColours() const;
    const KgrXWinColor* Colours() const { return Context() != nullptr ? Context()->ColorTable() : nullptr; }
    GdiColor RgbOf(int colour) const;
    // HasPlaneColours and RgbOf(Color()) as last read, read again when the table, its entries or the
    // colour have changed since: every drawing call asks for them.
    bool TableHolds(const KgrXWinColor* table) const
    {
        return table == tableRead_.table && (table == nullptr || table->Stamp() == tableRead_.stamp);
    }
    bool PlaneColoursRead()
    {
        const KgrXWinColor* table = Colours();
        if (!TableHolds(table))
            ReadTable(table);
        return tableRead_.planes;
    }
    // CurrentRgbRead once PlaneColoursRead has read the table as it stands: only the colour can have changed.
    GdiColor CurrentRgbOfTableRead()
    {
        if (Color() != tableRead_.colour)
            ReadColour();
        return tableRead_.rgb;
    }
    GdiColor CurrentRgbRead()
    {
        const KgrXWinColor* table = Colours();
        if (!TableHolds(table))
            ReadTable(table);
        else if (Color() != tableRead_.colour)
            ReadColour();   // a change of colour alone: the planes read stand
        return tableRead_.rgb;
    }
    struct KeptColour {
        int colour = -1;   // none kept
        int selector = 0;
        GdiColor rgb = 0;
        const GdiPen* pen = nullptr;
        const GdiBrush* brush = nullptr;
    };
    struct ColourMemo {
        std::uint32_t contextLinks = 0;   // the device's ContextLinks when the choices were made
        const KgrXWinColor* table = nullptr;
        std::uint64_t stamp = 0;
        int mono = -1;
        std::array<KeptColour, 32> kept{};
    };
    const KeptColour& KeptColourOf(int c, const KgrXWinColor& table);
    const KgrPenBrush& PenBrushOf(std::uint16_t key);
    void ReadTable(const KgrXWinColor* table);
    void ReadColour();   // the colour and its RGB of what ReadTable reads
    // Drawing goes to the buffers (not in exclusive-or mode, plane colours, backing store allowed); the
    // plane colours as BeginDraw or BeginPaint read them.
    bool IsBuffered() const { return xorMode_ != 1 && drawHasPlanes_ && backingAllowed_; }
    std::unique_ptr<GdiSurface> NewPlane();
    void DropPlane(int index);
    void PaintPatternRegion(GdiDC* dc, const GdiPoint* points, int count, const GdiRect& box, bool ellipse);
    void PaintRegionOrBox(GdiDC* dc, const GdiPoint* points, int count);
    GdiRect ToGdiPoints(const KgeoPoint* points, int count);
    // ToGdiPoints less the points DropRepeatedPoints drops: gdiPoints_ holds those kept. Points the device
    // knows to hold no repeats, with their box (KnownRepeatFreeBox, or `repeatFreeBox` from the caller), are
    // copied as they are.
    GdiRect ToGdiPointsDroppingRepeats(const KgeoPoint* points, int count, const KgeoBoxRep* repeatFreeBox = nullptr);
    void CopyToGdiPoints(const KgeoPoint* points, int count);

    // Polygon sets and helpers of the primitives.
    void ArcPoints(const KgrArc& arc, std::vector<KgeoPoint>& out, bool unique) const;
    void ClosedThinPolyline(const KgeoPoint* points, int count);
    void DrawPolylineRuns(const KgeoPoint* points, int count, bool positive);
    int ClipWidePolyline(std::vector<KgeoPoint>& points);
    void HatchScan(const std::vector<std::vector<KgeoPoint>>& rings, double c, double s);
    inline void Join(const KgeoPoint& a, const KgeoPoint& p, const KgeoPoint& b, const KgeoPoint& inNormal,
                     const KgeoPoint& outNormal, int h, int steps);   // in line in WidePolyline, its caller
    void FillOutline(std::vector<KgeoPoint>& outline);
    bool FillsPlainPolygon() const;
    void FillOutlineNoting(std::vector<KgeoPoint>& outline, KgrKeptFillNote* note);
    void FillArcOutline(const KgeoPoint& centre, std::vector<KgeoPoint>& outline, KgrKeptFillNote* note);
    bool FillKeptOutline(const KgeoPoint& base, const KgeoPoint* offsets, int count, KgrKeptFillNote& note);
    void FillKept(const KgeoPoint& base, const KgeoPoint* offsets, int count, KgrKeptFillNote& note,
                  std::vector<KgeoPoint>& outline);
    static int DropRepeatedPoints(const KgeoPoint* points, int count, std::vector<KgeoPoint>& out);
    // `steps` is StepRule(r): the caller works it out once for the arcs of one width. In line: defined with
    // the wide lines, its only callers (an arc's look-up is most of what a thin track's joins cost).
    inline void RoundArc(const KgeoPoint& centre, int r, int steps, const KgeoPoint& from, const KgeoPoint& to,
                         std::vector<KgeoPoint>& out, bool reversed = false) const;
    void RoundArcWalked(const KgeoPoint& centre, int r, int steps, const KgeoPoint& from, const KgeoPoint& to,
                        std::vector<KgeoPoint>& out, bool reversed) const;
    // The visible box, and that box widened on every side by its width over a divisor: what line, polyline
    // and box records are cut against before mapping.
    struct CutBoxMemo {
        bool made = false;
        KgeoBoxRep visible{};
        KgeoBoxRep cut{};
    };
    const KgeoBoxRep& CutBox(CutBoxMemo& memo, int divisor) const;
    void MarkerLine(int x1, int y1, int x2, int y2);
    void FillInColourZero(const KgeoBoxRep& box);
    void BoundSetScratch();

    KgrCanvas* canvas_;
    int penBrushReady_ = 0;
    std::uint16_t currentCursor_ = 0;
    std::vector<std::unique_ptr<KgrCursor>> cursors_;
    const GdiPen* currentPen_ = nullptr;
    const GdiBrush* currentBrush_ = nullptr;
    GdiPen ownPen_ = GdiPen::Solid(0);        // UpdatePenAndBrush's pen and brush
    GdiBrush ownBrush_ = GdiBrush::Solid(0);
    const GdiPen whitePen_ = GdiPen::Solid(kGdiWhite);
    const GdiPen blackPen_ = GdiPen::Solid(kGdiBlack);
    const GdiBrush whiteBrush_ = GdiBrush::Solid(kGdiWhite);
    const GdiBrush blackBrush_ = GdiBrush::Solid(kGdiBlack);
    int hasClip_ = 0;
    GdiRect clip_;
    int smallClip_ = 0;
    std::array<std::unique_ptr<GdiSurface>, 8> planes_;
    std::unique_ptr<GdiSurface> composite_;
    std::unique_ptr<GdiSurface> second_;
    std::unique_ptr<GdiSurface> mask_;
    std::unique_ptr<GdiSurface> sparePlane_;   // a dropped plane bitmap, kept for the next plane made
    int batchDepth_ = 0;
    int planeSelector_ = 0;
    GdiDC* batchDC_ = nullptr;
    GdiDC memoryDC_;           // draws into the composite bitmap or a plane
    GdiDC* currentDC_ = nullptr;
    GdiDC* windowDC_ = nullptr;   // the window DC of the drawing in progress
    int dcFresh_ = 1;
    int monochrome_ = 0;
    int monochromeValue_ = 0;
    KgeoPoint screen_{0, 0};
    DirtyBox compositeBox_{}, accumulatorA_{}, accumulatorB_{};
    int compositeDirty_ = 0;
    int backingStore_ = 0;
    int backingAllowed_ = 1;
    int xorMode_ = 0;
    std::unique_ptr<GdiBrush> patternBrush_;
    int patternFill_ = 0;
    int paintRegion_ = 0;
    std::array<int, 4> lastComposite_{};
    int compositeCount_ = 0;

    // Scratch point lists of the routines (grown as needed; the polygon-set ones given back above
    // kSetScratchBound).
    std::vector<GdiPoint> gdiPoints_;
    std::vector<KgeoPoint> mapped_, outline_, arcPoints_, rightStack_, work_, work2_;
    std::vector<KgeoPoint> wide_;      // the outline a wide routine fills
    std::vector<KgeoPoint> inner_;     // a wide arc's inner side
    mutable std::vector<KgeoPoint> walk_;   // one arc walk of RoundArc
    mutable KgrRoundArcCache roundArcs_;     // RoundArc's walks by radius and end offsets
    mutable KgrSmallArcTable smallArcs_;     // RoundArc's walks of radius 1 and 2, by end offsets
    KgrRoundLineCache roundLines_;           // WideLineRound's outlines by half width and the line's vector
    KgrWideArcCache wideArcs_;               // WideArc's outlines by radius, width, directions and caps
    KgrArcOutlineCache arcOutlines_;         // WideArc's outlines by their points
    KgrKeptFillNote* notedFill_ = nullptr;  // the note of the kept outline being filled (BackPolygon fills it)
    std::vector<KgeoPoint> joinArc_;   // a cap or join arc before it is placed
    std::vector<std::vector<KgeoPoint>> setRings_;    // FillPolygons' rings of a polygon set
    std::vector<std::vector<KgeoPoint>> joinRings_;   // PolygonSetSolid's rings, turned and started at bridges
    std::vector<int> bridges_;                        // PolygonSetSolid's vertex of each hole nearest the next
    std::vector<KgeoPoint> joined_;                   // PolygonSetSolid's outline and holes as one ring
    std::vector<KgeoPoint> recordPoints_;   // the world points of a polyline record being cut to the view
    mutable CutBoxMemo lineCut_;   // lines and polylines: widened by the visible width
    mutable CutBoxMemo boxCut_;    // boxes: widened by a twentieth of it
    struct TableRead {
        const KgrXWinColor* table = nullptr;
        std::uint64_t stamp = 0;
        int colour = -1;
        GdiColor rgb = 0;
        bool planes = false;
    } tableRead_;
    ColourMemo colourMemo_;   // SetColor's choices by colour
    bool dirtyTracking_ = false;       // this raster call widens the dirty boxes (set by BeginDraw)
    bool drawHasPlanes_ = false;       // the colour table has plane colours (read once by BeginDraw)
    DrawnColours drawn_ = DrawnColours::All;
    bool skipDraw_ = false;            // this raster call is skipped (its colour is not drawn)
    bool planeDrawSkipped_ = false;    // a base-colour band skipped drawing in a plane
    std::vector<std::pair<int, KgeoBoxRep>> planeClears_;   // (plane, device box) a base-colour band skipped
};
