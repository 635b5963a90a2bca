// KgrDevice: the abstract drawing device. Every figure, display record, marker and grid reaches an output
// through its virtual operations, listed below in the order of the system's device interface. The base
// device draws nothing: its primitive operations are empty, and its figure operations decompose figures
// into primitives. The window device (KgrXWindow) implements the primitives with our raster engine; the
// recording device (KgrRecordingDevice) writes them down as text for the tests of the layers above.
//
// The device owns the drawing attributes and their stacks, the world-to-device transform stack and the
// view (world box, window box, visible box, flips), the drawing-mode strategy object and the current font
// link. It reaches colours, fonts, images and grid sets through its graphics context (KgrContext).
//
// Coordinates: device operations (primitives, slots 12-48 and 97-99 of the interface) take device pixels,
// y growing downwards, except the record operations, which map world records themselves; the world
// operations take database units. Device points from the mappings are clamped to +-20000.
//
// Attribute stacks. Colour, fill pattern, text angle, dash pitch and dash-pitch mode each have a stack, a
// recording flag and a lock (the colour-stack lock, or the attribute-stack lock for the other four):
//   Set v     with recording on and the stack unlocked, the stack is emptied through Pop and v pushed, so
//             a direct set leaves exactly v on it; then the attribute is set.
//   Push v    refused while locked; v appended, the Set operation (virtual) called with it.
//             PushFillPattern alone first pushes the current pattern onto an empty stack.
//   Pop       refused while locked; the top dropped, Set called with the new top, or with the first
//             element when the stack has become empty; a stack that never held a value changes nothing.
// Override flags (SetAttributeOverrides): bit 0 forces line width and style 0, bit 1 fill pattern 0 with
// the outline flag 1, bit 2 circle precision 0; while a bit is set its setters change only saved values.
//
// Invariants: the three boxes always exist; the drawing-mode object exists exactly when the drawing-mode
// type is 1..5 (a mode that cannot be created leaves the type as it was, see SetDrawingMode).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/kgeo_same_point.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_transform_stack.h"
#include "graphics/kgr_arc_points.h"
#include "graphics/kgr_drawing_modes.h"
#include "graphics/kgr_handles.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_scale_divider.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class KgeoArc;
class KgeoCircle;
class KgeoFigure;
class KgeoLine;
class KgeoSurface;
class KgrContext;
class KgrCursor;
class KgrFont;
class KgrVectorFont;
class KgrMeshPlane;
class KgrText;
class KgeoText;
class KpatSquareHole;
class KpatSurface;
class KpatThermalLand;
class KgrXWindow;
class KpatDsmBase;
class KpatPolygon;
class KpatPolyline;

class KgrDevice {
public:
    KgrDevice();
    virtual ~KgrDevice();
    KgrDevice(const KgrDevice&) = delete;
    KgrDevice& operator=(const KgrDevice&) = delete;

    // ---- Virtual operations, in interface order (the destructor above is the first). ----
    virtual int IsWindow() const { return 0; }
    virtual int IsDisplay() const { return 0; }
    virtual KgrXWindow* AsWindow() { return nullptr; }
    virtual KgrXWindow* AsCanvas() { return nullptr; }
    virtual int SetDrawingMode(int type);
    virtual int GetDrawingModeType() const { return drawingModeType_; }
    virtual KpatDsmBase* GetDrawingMode() const { return drawingMode_; }
    virtual int SetColor(int colour);
    virtual int PushColor(int colour);
    virtual int PopColor();
    virtual int SetRawColor(int) { return 0; }
    // Device primitives (pixels).
    virtual void FillPolygons(const KgrPolygonSet&) {}
    virtual void DrawPolyline(const KgeoPoint*, int) {}
    virtual void DrawLine(const KgeoPoint&, const KgeoPoint&) {}
    virtual void DrawWideDot(const KgeoPoint&) {}
    virtual void DrawCircle(const KgeoCircle&) {}
    virtual void DrawArc(const KgeoArc&) {}
    virtual void DrawRectangle(const KgeoBoxRep&) {}
    virtual void DrawLineFigure(const KgeoLine&) {}
    virtual void DrawThinPolyline(const KgeoPoint*, int) {}
    virtual void DrawArc3Points(const KgeoPoint&, const KgeoPoint&, const KgeoPoint&) {}
    virtual void DrawThinLine(const KgeoPoint&, const KgeoPoint&) {}
    virtual void DrawPoint(const KgeoPoint&) {}
    virtual void DrawShortPoints(const KgeoPoint*, int) {}
    virtual void DrawClosedPolyline(const KgeoPoint*, int) {}
    virtual void FillPolygonPattern(const KgeoPoint*, int) {}
    virtual void FillRectangle(const KgeoBoxRep&) {}
    virtual void FillCircle(const KgeoCircle&) {}
    virtual void FillArc(const KgeoArc&) {}
    virtual void DrawBoxCross(const KgeoBoxRep&) {}
    virtual void CopyArea(const KgeoBoxRep&, const KgeoPoint&) {}
    virtual void DrawPolygon(const KgeoPoint*, int) {}
    virtual void DrawPoints(const KgeoPoint*, int) {}
    virtual int ClearBox(const KgeoBoxRep&) { return 0; }
    virtual void ClearPlaneBox(const KgeoBoxRep&, int) {}
    virtual void EraseBox(const KgeoBoxRep&) {}
    virtual int RefreshBox(const KgeoBoxRep&) { return 0; }
    // Display records (world units, mapped by the device).
    virtual void DrawMeshPlaneRecord(const KgrMeshPlane&) {}
    virtual void DrawOvalRecord(const KgrOval&) {}
    virtual void DrawRectangleRecord(const KgrRectangle&) {}
    virtual void DrawOblongRecord(const KgrOblong&) {}
    virtual void DrawDonutRecord(const KgrDonut&) {}
    virtual void DrawArcRecord(const KgrArc&) {}
    virtual void DrawCircleRecord(const KgrCircle&) {}
    virtual void DrawLineRecord(const KgrLine&) {}
    virtual void DrawBoxRecord(const KgrBox&) {}
    virtual void DrawDotRecord(const KgrDot&) {}
    virtual void DrawAreaRecord(const KgeoSurface&) {}
    // Figures and world shapes.
    virtual void DrawFigurePoints(const KgeoFigure& figure);
    // Board figures (kgr_device_pattern.cpp): through the drawing mode when one is set, else decomposed.
    virtual void DrawSquareHole(const KpatSquareHole& hole);
    virtual void DrawThermalLand(const KpatThermalLand& land);
    virtual void DrawSurface(const KpatSurface& surface);
    virtual void DrawPatternPolyline(const KgeoFigure& polyline);
    virtual void DrawPatternPolygon(const KpatPolygon& polygon);
    virtual void DrawFigurePolyline(const KgeoFigure& figure);
    virtual void DrawFigurePolygon(const KgeoFigure& figure);
    virtual void DrawWorldPolyline(const KgeoPoint* points, int count);
    virtual void DrawWorldBox(const KgeoBox& box);
    virtual void DrawWorldLineFigure(const KgeoLine& line);
    virtual void DrawWorldLine(const KgeoPoint& a, const KgeoPoint& b);
    virtual void DrawWorldDot(const KgeoPoint& p);
    virtual void DrawMarker(const KgeoPoint&) {}
    // View.
    virtual int SetWorldBox(const KgeoBox& box);
    virtual int UpdatePenAndBrush(int) { return 0; }
    virtual KgeoFigure* GetClipFigure() const { return nullptr; }
    virtual void ClearWorldBox(const KgeoBox&) {}
    virtual void ClearAll() {}
    virtual void ClearWorldPlaneBox(int, const KgeoBox&) {}
    virtual void DeletePlane(int) {}
    virtual void EraseWorldBox(const KgeoBox&) {}
    virtual void EraseAll() {}
    virtual void RefreshWorldBox(const KgeoBox&) {}
    virtual void RefreshAll() {}
    virtual void Sync() {}
    virtual int GetXorMode() const { return 0; }
    virtual int SetXorMode(int) { return 0; }
    // Attributes.
    virtual void SetLineWidth(int width);
    virtual void SetDashTable(const KgrDashTable& table) { dashTable_.Assign(table); }
    virtual int SetLineStyle(int style);
    virtual int SetFillPattern(int pattern);
    virtual int PushFillPattern(int pattern);
    virtual int PopFillPattern();
    virtual void SetTextAngle(int degrees);
    virtual int PushTextAngle(int degrees);
    virtual int PopTextAngle();
    virtual void SetCharAngle(int degrees) { charAngle_ = degrees; }
    virtual void SetDashPitch(int pitch);
    virtual int PushDashPitch(int pitch);
    virtual int PopDashPitch();
    // Cursors and fonts.
    virtual int AddCursor(KgrCursor*) { return 0; }
    virtual int SelectCursor(int) { return 0; }
    virtual int RemoveCursor(int) { return 0; }
    virtual int CurrentCursor() const { return 0; }
    virtual KgrCursor* GetCursor(int) const { return nullptr; }
    virtual int SelectFont(int index);
    // A compact point list (runs and arcs, kgr_dsm_data.h) as device points in `out`: the number of points.
    // Polygons far outside the window give 0 and very large ones are clipped to it; `holeEntry` says the
    // list is a hole of an area, whose sliver of a pixel a solid fill drops (kgr_compact_points.cpp).
    virtual int CompactToDevicePoints(std::vector<KgeoPoint>& out, const std::int32_t* words, int count, int holeEntry);
    // Point records (world units).
    virtual void DrawPolyPointsRecord(const KgeoPoint*, int) {}
    virtual void DrawPolylineRecord(const KgeoPoint*, int) {}
    virtual void DrawPolygonRecord(const KgeoPoint*, int) {}
    // Batches and paints.
    virtual void BeginBatch() {}
    virtual int EndBatch() { return 0; }
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    virtual void SetHold(int hold) { hold_ = hold; }

    // ---- Non-virtual operations. ----
    void SetContext(KgrContext* context)
    {
        context_ = context;
        ++contextLinks_;
    }
    KgrContext* Context() const { return context_; }
    // Counts the links to a context: what a device keeps from its context (pens, brushes) holds while this
    // count stays, even where a later context takes the address of a destroyed one.
    std::uint32_t ContextLinks() const { return contextLinks_; }

    int SetWindowBox(const KgeoBox& box);
    const KgeoBox& GetVisibleBox() const { return visibleBox_; }
    // The world box asked for and the device's own extent in pixels. (The visible box, the world region
    // the window really shows, is GetVisibleBox.)
    const KgeoBox& WorldBox() const { return worldBox_; }
    const KgeoBox& WindowBox() const { return windowBox_; }
    int GetLineWidth() const { return lineWidthMode_ == 1 ? deviceLineWidth_ : lineWidth_; }
    int LineWidthAttribute() const { return lineWidth_; }
    int GetDashPitch() const;
    int SetWideLineMode(int mode);
    int SetAuxLineMode(int mode);
    int WideLineMode() const { return wideLineMode_; }
    int AuxLineMode() const { return auxLineMode_; }
    int SetDashPitchMode(int mode);
    int PushDashPitchMode(int mode);
    int PopDashPitchMode();
    int DashPitchMode() const { return dashPitchMode_; }
    void SetLineWidthMode(int mode) { lineWidthMode_ = mode; }
    int SetAttributeOverrides(int flags);
    int AttributeOverrides() const { return overrides_; }
    void SetColorStackLock(int flag) { colourStackLock_ = flag; }
    int GetColorStackLock() const { return colourStackLock_; }
    int GetAttributeStackLock() const { return attributeStackLock_; }
    int IsFlippedX() const { return flipX_ == 1 ? 1 : 0; }
    int IsFlippedY() const { return flipY_ == 1 ? 1 : 0; }
    int ShowGridSet(int key);
    int HideGridSet(int key);
    const KgrKeyList& ShownGridSets() const { return shownGridSets_; }
    void DrawGridSet(int key);
    int DrawMarkerAt(const KgeoPoint& world);
    int DrawMarkersAt(const KgeoPoint* world, int count);
    int DrawWorldArc(const KgeoArc& arc);
    int DrawWorldCircle(const KgeoCircle& circle);

    int Color() const { return colour_; }
    int LineStyle() const { return lineStyle_; }
    int FillPattern() const { return fillPattern_; }
    int SavedFillPattern() const { return savedFillPattern_; }
    int PatternOutline() const { return patternOutline_; }
    int SavedPatternOutline() const { return savedPatternOutline_; }
    void SetPatternOutline(int flag);
    int TextAngle() const { return textAngle_; }
    int CharAngle() const { return charAngle_; }
    int DashPitchAttribute() const { return dashPitch_; }
    const KgrDashTable& DashTable() const { return dashTable_; }
    int CirclePrecision() const { return circlePrecision_; }
    void SetCirclePrecision(int precision);
    int RadiusInWorld() const { return radiusInWorld_; }
    void SetRadiusInWorld(int flag) { radiusInWorld_ = flag; }
    KgrMarkerSize& MarkerSize() { return markerSize_; }
    KgrMarkerType& MarkerType() { return markerType_; }
    KgrFont* CurrentFont() const { return currentFont_; }
    // The device's own vector font, realized on its first use (its files are opened only when a text is
    // drawn); the font of texts when none is selected.
    KgrFont* DefaultFont();
    std::uint16_t CurrentFontIndex() const { return currentFontIndex_; }
    int Hold() const { return hold_; }

    // ---- Drawing beside other devices (kgr_banded_redraw.cpp). ----
    // Takes over another device's view (window box, world box, flips, coordinate shift) and attributes
    // (colour and its stack, widths, styles, patterns, angles, font, precision), so that this device draws
    // what that one would. The transforms are made again from the view: the view's transform and, when
    // the view is flipped, its mirror over it (TransformDepth() 1, or 2 with a mirror); a transform a caller
    // pushed on the other device is not taken over.
    void FollowDrawingState(const KgrDevice& from);
    // While set, the device draws on a thread beside other devices: its texts take turns with theirs
    // (fonts deliver glyphs into buffers shared by the process).
    void SetDrawsBesideOthers(bool beside) { besideOthers_ = beside; }
    bool DrawsBesideOthers() const { return besideOthers_; }
    // The world box the DrawDisplayKey calls test records against: the visible box, or while one is set
    // (a band of a window drawn on its own thread) that box instead. Null: the visible box again.
    void SetReplayBox(const KgeoBox* box);
    const KgeoBox& ReplayBox() const { return hasReplayBox_ ? replayBox_ : visibleBox_; }
    // The world box of the rows a band draws into, grown only by the rounding of points to pixels, or null
    // (not a band). The replay skips a drawing-mode record drawn as its figure list in the solid line style
    // (every figure painted with a one-pixel pen) when the record's figures lie clear of it.
    void SetPaintedRowsBox(const KgeoBox* box) { paintedRows_ = box; }
    const KgeoBox* PaintedRowsBox() const { return paintedRows_; }

    // ---- Primitive streams and compact figure lists (kgr_device_pattern.cpp). ----
    // Draws the primitive stream of a drawing mode: plain records as pattern figures, or, with a fill
    // pattern and holes in the stream, every solid with the holes after it as one surface.
    void PlayPrimitiveBuffer(const std::int32_t* words, int count);
    // Draws the items of a drawing-mode record (signed word count; bit 1 of flags: a layered area).
    void DrawCompactFigureList(const std::int32_t* words, int count, int flags);
    void DrawCompactPolyline(const std::int32_t* words, int count);
    void DrawCompactPolygon(const std::int32_t* words, int count, int holeEntry = 0);

    // ---- Texts and display keys (kgr_device_text.cpp). ----
    void DrawText(const KgeoText& text);
    void DrawTextRecord(const KgrText& record);
    // The context's display list below the key(s), inside the visible box (or the given box).
    int DrawDisplayKey(int key);
    int DrawDisplayKey2(int key1, int key2);
    void DrawDisplayKey2InBox(int key1, int key2, const KgeoBox& box);
    int DrawDisplayKey3(int key1, int key2, int key3);

    // ---- Transform and view (kgr_device_view.cpp). ----
    int ComputeView(KgeoBox* world, const KgeoBox& window);   // may move *world to where the view can show it
    void UpdateView();
    void PushTransform(const KgeoAffine& t);
    KgeoAffine* PopTransform(KgeoAffine* out);
    KgeoAffine* TopTransform(KgeoAffine* out) const;
    int TransformDepth() const { return transforms_.Depth(); }
    KgeoPoint* TransformPoint(KgeoPoint* out, const KgeoPoint& world) const;
    KgeoPoint* InverseTransformPoint(KgeoPoint* out, const KgeoPoint& device) const;
    KgeoBox* TransformBox(KgeoBox* out, const KgeoBox& world) const;
    KgeoBox* InverseTransformBox(KgeoBox* out, const KgeoBox& device) const;
    int TransformLength(int length) const;
    int InverseTransformLength(int length) const;
    void ToggleFlipX();
    void ToggleFlipY();
    void ApplyFlipX();
    void ApplyFlipY();
    void ApplyFlips();
    // {view box width / 1000, height / 1000} of the context; {0, 0} without one or with a zero width.
    KgeoPoint MinimumWorldSize() const;
    std::int32_t CoordinateShift() const { return coordinateShift_; }
    void RaiseCoordinateShift(std::int32_t shift);
    // World lengths of 2, 10, 50 and 360 device units (-9999 before the first view).
    int WorldLength(int which) const { return worldLengths_[which]; }
    int HatchScanLow() const { return hatchScanLow_; }
    int HatchScanHigh() const { return hatchScanHigh_; }

    // Mappings on the view transform for the window primitives, answering values.
    // MapPoint clamps to -20000..20000; in line, since a redraw maps every record's points here. In an
    // unturned view whose offsets lie within +-2^30 and whose factors are small (mapsByScale_), both
    // coordinates are scaled, clamped and moved together, each in one lane of a pair of doubles (ScaleLanes):
    // the scaled coordinate is the truncated quotient of an exact double product over the denominator
    // (mapFactors_ says why it equals the integer division), clamped before it is moved so that it lands
    // where MapPointUnclamped and then the limit put it. Other views take those two steps themselves.
    KgeoPoint MapPoint(const KgeoPoint& p) const;
    KgeoPoint MapPointUnclamped(const KgeoPoint& p) const;
    int MapLength(int length) const;                         // truncated, non-negative
    void MapPoints(KgeoPoint* out, const KgeoPoint* points, int count) const;
    int MapPointsDedup(KgeoPoint* out, const KgeoPoint* points, int count) const;
    KgeoPoint MapRecordOrigin(const KgrBox& box) const;
    int MapCircleRecord(KgrCircle* out, const KgrCircle& circle) const;
    void MapBoxRecordOutline(KgeoPoint out[5], const KgrBox& box) const;
    int MapBoxRecordCorners(KgeoPoint out[4], const KgrBox& box) const;
    const KgeoAffine& ViewTransform() const { return derived_; }

    // ---- Circle and arc approximation (kgr_arc_points.cpp). ----
    // The step count of a full turn for a radius at the circle precision (a world radius at precision 5
    // when the radius-in-world flag is set), with its rotation.
    int StepRule(int radius, KgrCosSin* rotation) const;
    // Closed point list of a circle from index 0: n + 1 points, the last equal to the first.
    int CircleToPoints(const KgeoCircle& circle, std::vector<KgeoPoint>& out) const;
    int CircleRecordToPoints(const KgrCircle& circle, std::vector<KgeoPoint>& out) const;
    // Points along an arc figure, appended to out (a clockwise arc is listed from its end).
    int ArcToPoints(const KgeoArc& arc, std::vector<KgeoPoint>& out) const;
    // Points along an arc record from index 0, counter-clockwise from its start to its end; the unique form
    // drops repeated points. Like every device point these stay within +-20000, except in a walk in world
    // units (worldUnits).
    int ArcRecordToPoints(const KgrArc& arc, std::vector<KgeoPoint>& out) const;
    int ArcRecordToPointsUnique(const KgrArc& arc, std::vector<KgeoPoint>& out, bool worldUnits = false) const;
    // ArcRecordToPointsUnique in device units, answering the walk's least margin: the nearest any value it
    // rounds came to a tie (in pixels), and any cross product whose sign it tests came to zero (over the
    // radius squared); 0 for a walk that could meet the device limits. A walk of the same radius and step
    // count from directions of at most unit length, each within d of this one's, gives the same points while
    // its values stay nearer to this walk's than the margin: with R the radius and k the steps taken, a
    // rounded value moves by at most e = sqrt(2) R d plus the arithmetic's drift (under k R 2^-50), a tested
    // product over R^2 by at most 5 d + 2 e / R.
    double ArcRecordToPointsWithMargin(const KgrArc& arc, std::vector<KgeoPoint>& out) const;
    // Board polylines and polygons with arcs as plain point lists (kgr_flatten.cpp): drawn at once (draw 1:
    // a polyline, or a polygon with the fill pattern; the answer is null) or returned in world units.
    std::unique_ptr<KgeoPolyline> FlattenPatternPolyline(const KgeoFigure& polyline, int draw);
    std::unique_ptr<KgeoPolygon> FlattenPatternPolygon(const KpatPolygon& polygon, int draw);

protected:
    template <typename Reversed>
    void AppendArcElement(const KgeoArc& arc, bool visible, Reversed reversed, std::vector<KgeoPoint>& points);
    void ApplyFlip(bool acrossX);
    // With a drawing mode set: the mode's entry on the figure and the play-back of its stream; true.
    // Without one: false (the caller decomposes the figure).
    bool PlayThroughMode(KgrModeEntry entry, const KgeoFigure& figure);
    // Maps a figure's (or a list's) points into figurePoints_, consecutive duplicates dropped: the count.
    int MapIntoFigurePoints(const KgeoPoint* points, int count);
    // The box (right and bottom inclusive) of `points` when they are the polygon DrawCompactPolygon is
    // drawing: points that hold none equal to the one before it, boxed as they were mapped. Null for any
    // other points, so a back end handed these may skip its own pass for repeats and box.
    const KgeoBoxRep* KnownRepeatFreeBox(const KgeoPoint* points, int count) const
    {
        return points == knownPoints_ && count == knownCount_ ? &compactBox_ : nullptr;
    }
    // Called by SetWindowBox before the window box changes: the window device releases its buffers.
    virtual void WindowBoxChanging() {}
    int& PaintingFlag() { return painting_; }
    // Sets the effective fill pattern for the moment, without the stack rules or checks; the old one.
    int ExchangeFillPattern(int pattern) { return std::exchange(fillPattern_, pattern); }
    // Scratch for the figure operations' mapped points; it only grows.
    std::vector<KgeoPoint> figurePoints_;
    // Device points of compact lists: grown as the lists need; grown past 65,536 points, it goes back at the
    // list's end.
    std::vector<KgeoPoint> compactPoints_;
    std::vector<KgeoPoint> compactScratch_;   // one arc's points, the clipper's output, world points
    int compactPolyline_ = 0;                 // a compact polyline is converted: no polygon clipping
    // Set by CompactToDevicePoints: the box of the polygon it answered, known when the polygon was not
    // clipped (the clipper's points are not boxed on the way).
    KgeoBoxRep compactBox_;
    bool compactBoxKnown_ = false;
    // The polygon DrawCompactPolygon hands on, while it is drawn, when its box is known (null otherwise).
    const KgeoPoint* knownPoints_ = nullptr;
    int knownCount_ = 0;

private:
    struct Stack {
        std::vector<int> items;   // storage; items[0] stays readable after the last pop
        int count = 0;
        int recording = 1;
    };

    bool StackLocked(int which) const;
    void StackResetTo(int which, int value);
    void StackPopAllAndHold(int which, int value);
    // Whether popping the colour stack `s` would only set the present colour again: it holds that colour
    // alone and no colour resource maps it on the way (every device's SetColor of its own colour, unmapped,
    // leaves the device as it was and records nothing).
    bool ColourPopChangesNothing(const Stack& s) const;
    // Whether popping the fill stack `s` would only set the present fill again: it holds that fill alone and
    // the saved fill is the same (a device's SetFillPattern of its own fill only saves it, and a window's
    // selects no pattern for it).
    bool FillPopChangesNothing(const Stack& s) const;
    int StackPush(int which, int value);
    int StackPop(int which);
    void CallSet(int which, int value);

    // Attributes, with their initial values.
    KgrMarkerSize markerSize_{2};
    KgrMarkerType markerType_{0};
    int savedLineWidth_ = 0;
    int savedLineStyle_ = 0;
    int savedFillPattern_ = 0;
    int savedPatternOutline_ = 1;
    int savedCirclePrecision_ = 5;
    int overrides_ = 0;
    int circlePrecision_ = 5;
    int lineWidth_ = 0;
    int deviceLineWidth_ = 0;
    KgrDashTable dashTable_;
    int lineStyle_ = 0;
    int wideLineMode_ = 0;
    int auxLineMode_ = 2;
    int fillPattern_ = 0;
    int textAngle_ = 0;
    int charAngle_ = 90;
    int dashPitch_ = 3;
    int patternOutline_ = 1;
    std::uint16_t currentFontIndex_ = 0;
    KgrFont* currentFont_ = nullptr;
    std::unique_ptr<KgrVectorFont> defaultFont_;
    int defaultFontRealized_ = 0;
    KgeoBox worldBox_{0, 0, 500, 500};
    KgeoBox windowBox_{0, 0, 500, 500};
    KgeoBox visibleBox_{0, 0, 500, 500};
    KgrKeyList shownGridSets_;
    int lineWidthMode_ = 1;
    int dashPitchMode_ = 1;
    KpatDsmBase* drawingMode_ = nullptr;
    int drawingModeType_ = 0;
    int flipY_ = 0;
    int flipX_ = 0;
    int colourStackLock_ = 0;
    int attributeStackLock_ = 0;
    int colour_ = 1;
    Stack stacks_[5];   // colour, fill pattern, text angle, dash pitch, dash-pitch mode
    KgeoTransformStack transforms_;
    KgeoTransformStack inverses_;
    KgeoAffine derived_;
    // What UpdateView last derived the view from; it derives again only when one of these has changed.
    struct ViewInputs {
        const KgrContext* context = nullptr;
        std::int32_t view[4] = {}, world[4] = {}, window[4] = {};   // the boxes' x1, y1, x2, y2
        std::int32_t shift = 0;
        int lineWidth = 0;
        int depth = -1;   // -1: nothing derived yet
        KgeoAffine top, inverse;
    };
    ViewInputs viewInputs_;
    void DeriveView();   // the transform, its divider, the device line width, the world lengths, the visible box
    KgeoPoint MapPointClamped(const KgeoPoint& p) const;   // MapPoint of any view
    KgrScaleDivider scale_;   // divides by derived_'s denominator
    // Set with derived_: whether MapPoint's plain path holds (no rotation, offsets well inside 32 bits, a
    // positive denominator and factors below 2^21), and what it takes. Per axis (x, y): the factor (the
    // axis's sign times the ratio's numerator, which multiplies a coordinate), the denominator, the bounds of
    // the scaled coordinate beyond which the moved one lies past the device limit (-limit - offset and
    // limit - offset, whole numbers), and the offset. Clamped to these bounds before it is truncated, the
    // quotient truncates into them, and moved by the offset lands within the limit where clamping the moved
    // coordinate would have put it: no clamp afterwards.
    // n / den for n below 2^52 in magnitude (a coordinate times a factor) is exact as a double product and
    // quotient: a quotient that is not whole lies at least 1/den from every integer, while the division,
    // rounded to nearest, errs by at most |n / den| 2^-52 < 1/den; a whole one is exact. So truncating the
    // rounded quotient gives the integer division's quotient.
    bool mapsByScale_ = false;
    alignas(16) double mapFactors_[2] = {0, 0};
    alignas(16) double mapDenominators_[2] = {1, 1};
    alignas(16) double mapLow_[2] = {0, 0};
    alignas(16) double mapHigh_[2] = {0, 0};
    alignas(8) std::int32_t mapOffsets_[2] = {0, 0};
    // The plain path's constants as the scaling takes them, and the scaling of one point (x and y as the 64
    // bits of a KgeoPoint): the one body of that path, reached through WithPointMap.
    struct ScaleLanes {
#if defined(__SSE2__)
        __m128d factors, denominators, low, high;
        __m128i offsets;
#else
        const double *factors, *denominators, *low, *high;
        const std::int32_t* offsets;
#endif
        KgeoPoint Map(std::uint64_t xy) const
        {
#if defined(__SSE2__)
            const __m128d q = _mm_div_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_cvtsi64_si128(static_cast<long long>(xy))), factors), denominators);
            const __m128i moved = _mm_add_epi32(_mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(q, low), high)), offsets);
            const std::uint64_t both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(moved));
            KgeoPoint out;
            std::memcpy(&out, &both, sizeof out);   // a bit_cast here splits the word and joins it again
            return out;
#else
            const KgeoPoint p = std::bit_cast<KgeoPoint>(xy);
            const double qx = std::clamp(p.x * factors[0] / denominators[0], low[0], high[0]);
            const double qy = std::clamp(p.y * factors[1] / denominators[1], low[1], high[1]);
            return {static_cast<std::int32_t>(qx) + offsets[0], static_cast<std::int32_t>(qy) + offsets[1]};
#endif
        }
    };
    ScaleLanes LoadScaleLanes() const
    {
#if defined(__SSE2__)
        return {_mm_load_pd(mapFactors_), _mm_load_pd(mapDenominators_), _mm_load_pd(mapLow_), _mm_load_pd(mapHigh_),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mapOffsets_))};
#else
        return {mapFactors_, mapDenominators_, mapLow_, mapHigh_, mapOffsets_};
#endif
    }
    // Calls f with the mapping MapPoint takes in this view, a callable from a world point to its device
    // point, and answers what f answers. The view is tested once, and the scaling's constants are loaded
    // once, for all the points f maps: a list's loop over them tests and loads nothing per point.
    template <class F>
    decltype(auto) WithPointMap(F&& f) const
    {
        if (!mapsByScale_)
            return f([this](const KgeoPoint& p) { return MapPointClamped(p); });
        const ScaleLanes lanes = LoadScaleLanes();
        return f([&lanes](const KgeoPoint& p) { return lanes.Map(KgeoPointBits(p)); });
    }
    KgrContext* context_ = nullptr;
    std::uint32_t contextLinks_ = 0;
    std::int32_t coordinateShift_ = 0;
    int worldLengths_[4] = {-9999, -9999, -9999, -9999};
    int radiusInWorld_ = 0;
    // StepRule's last answer: the precision and radius it was for, the steps and rotation.
    struct StepAnswer {
        bool kept = false;
        int precision = 0, radius = 0, steps = 0;
        KgrCosSin rotation;
    };
    mutable StepAnswer lastSteps_;
    int hatchScanLow_ = 0;
    int hatchScanHigh_ = 0;
    int painting_ = 0;
    int hold_ = 0;
    bool besideOthers_ = false;
    bool hasReplayBox_ = false;
    KgeoBox replayBox_;
    const KgeoBox* paintedRows_ = nullptr;   // the caller's, while set (a band's box, kept by its redraw)
};

// The mapped point comes back through the mapper as its 64 bits: handed back as a point, GCC 12 splits it into
// its coordinates and joins them again at every caller.
inline KgeoPoint KgrDevice::MapPoint(const KgeoPoint& p) const
{
    const std::uint64_t bits = WithPointMap([&p](const auto& map) { return KgeoPointBits(map(p)); });
    KgeoPoint mapped;
    std::memcpy(&mapped, &bits, sizeof mapped);
    return mapped;
}
