// KpatDsmBase: the drawing mode, a strategy object that turns one board figure at a time (surface,
// polygon, wide polyline, square hole, thermal land, rectangle, oblong, oval, text, dimension) into the
// primitive records of the shared buffer (drawmodes/kpat_primitive_buffer.h): open polylines, closed
// polygons, circles and boxes. Six modes derive from it: photo aperture, photo laser, simple, wide, draw,
// tone. The base owns the buffer's reference count, the record emitters every mode uses, the batch
// protocol, the base behaviour of every figure operation and the replay of the stream into figures.
//
// Entry protocol. Every figure operation (the Draw* entries, the texts and dimensions) begins with Enter:
// without an open batch the stream is emptied; the vertex scratch is emptied in every case. So after an
// entry outside a batch the stream holds exactly the records of that figure. Operations that draw a
// composite figure through other entries (texts, dimensions, the simple mode) empty the stream once, set
// the batch flag, call the inner entries (which append) and clear the flag (to 0, not to its old value).
// The emitters (Add*) only append. A record the stream has no room for cuts the figure: the stream is
// emptied and refuses the rest of it, with the out-of-memory error posted (kpat_primitive_buffer.h).
//
// States of a mode: live (counted by the buffer) from construction to destruction; batch open while the
// batch flag is 1. Not re-entrant: the modes of a thread share its buffer (one per thread), so one figure
// is written whole before the next begins, except through a batch.
#pragma once

#include <cstdint>

#include "drawmodes/kpat_primitive_buffer.h"
#include "foundation/k_arrays.h"

class KgeoBox;
class KgeoCircle;
class KgeoFigure;
class KgeoFont;
class KgeoOblong;
class KgeoOval;
class KgeoRectangle;
class KgeoVectorText;
class KpatDimension;
class KpatDimText;
class KpatPolygon;
class KpatPolyline;
class KpatSquareHole;
class KpatSurface;
class KpatThermalLand;

class KpatDsmBase {
public:
    KpatDsmBase();
    virtual ~KpatDsmBase();
    KpatDsmBase(const KpatDsmBase&) = delete;
    KpatDsmBase& operator=(const KpatDsmBase&) = delete;

    // 1 photo aperture, 2 photo laser, 3 wide, 4 tone, 5 draw, 6 simple (not the device's selectors).
    virtual int ModeNumber() const { return 0; }

    // Dimensions (kpat_dsm_dimensions.cpp): each opens a batch of its own; the fonts go to the text and may
    // be null.
    virtual void RadiusDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont);
    virtual void DiameterDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont);
    virtual void LinearDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont);
    virtual void AngleDimension(const KpatDimension& dimension, KgeoFont* font, KgeoFont* wideFont);

    // Figure entries. The base writes a square hole's and an oblong's outline (value 1) and nothing for
    // the others; the modes override them. They answer 1, or 0 when nothing was written.
    virtual int DrawSurface(const KpatSurface& surface);
    virtual int DrawPolygon(const KpatPolygon& polygon);
    // A board polyline (type code 25) or a wide line (22).
    virtual int DrawPolyline(const KgeoFigure& polyline);
    virtual int DrawSquareHole(const KpatSquareHole& hole);
    virtual int DrawThermalLand(const KpatThermalLand& land);
    // A board rectangle (29) or a plain one (13, no pen and no painting).
    virtual int DrawRectangle(const KgeoRectangle& rectangle);
    virtual int DrawOblong(const KgeoOblong& oblong);
    virtual int DrawOval(const KgeoOval& oval);

    // Emitters: append one record each.
    virtual void AddPolyline(const KgeoPoint* points, int count, int value);
    virtual void AddTriangle(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, int value);
    // Pairs the first `count` points of the point scratch into segments turned by `angle` about the
    // origin, in alternating directions (see kpat_dsm_base.cpp); direction is in and out.
    virtual void AddScanSegments(int count, double angle, int& direction);
    virtual void AddPolygon(const KpatPolygon& polygon, int value);
    virtual void AddPatternPolyline(const KpatPolyline& polyline, int value);
    virtual void AddCircle(const KgeoCircle& circle, int value);
    virtual void AddBox(const KgeoBox& box, int value);
    virtual void AddPolyline3(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, int value);
    virtual void AddSegment(const KgeoPoint& a, const KgeoPoint& b, int value);

    // Vector text: appends to the current batch (kpat_dsm_text.cpp). Null fonts are looked up by the
    // text's font numbers; collect writes the strokes straight into the stream.
    virtual void DrawVectorText(const KgeoVectorText& text, KgeoFont* font, KgeoFont* wideFont, int collect);
    // The entry form: a batch of its own around DrawVectorText with no fonts.
    void DrawText(const KgeoVectorText& text);
    // A dimension text (or a leader text with its leader): appends to the current batch. The two integers
    // have no effect.
    virtual void DrawDimensionText(const KpatDimText& text, int, int, KgeoFont* font, KgeoFont* wideFont);

    // The entry wrappers of the dimensions: no fonts, or one font (a two-byte font by its kind).
    void DrawRadiusDimension(const KpatDimension& dimension);
    void DrawDiameterDimension(const KpatDimension& dimension);
    void DrawLinearDimension(const KpatDimension& dimension);
    void DrawAngleDimension(const KpatDimension& dimension);
    void DrawRadiusDimensionWithFont(const KpatDimension& dimension, KgeoFont* font);
    void DrawDiameterDimensionWithFont(const KpatDimension& dimension, KgeoFont* font);
    void DrawLinearDimensionWithFont(const KpatDimension& dimension, KgeoFont* font);
    void DrawDimText(const KpatDimText& text);
    // Arrow heads at a tip, their body lying in the direction (dx, dy) from it.
    void DrawDotArrow(const KgeoPoint& tip, std::int32_t dx, std::int32_t dy);
    void DrawFilledArrow(const KgeoPoint& tip, std::int32_t dx, std::int32_t dy);
    void DrawOpenArrow(const KgeoPoint& tip, std::int32_t dx, std::int32_t dy);
    // A dimension line: whole, or the pieces of it outside the text's frame when it is broken at the text.
    void EmitDimensionLine(const KpatPolyline& line, const KpatPolygon& frame, const KpatDimText* text);

    // The outline a round tool of the polygon's pen width exposes inside the clockwise polygon, left in
    // the vertex scratch (kpat_tool_outline.cpp). The polygon is changed (callers pass a copy); the stream
    // is not touched. Answers the records written.
    virtual int DrawPolygonWithArcs(KpatPolygon& polygon, int option);

    // Non-virtual emitters of vertex lists and their helpers.
    void AddVertexPolyline(const KpatVertex* records, int count, int value);
    void AddVertexPolygon(const KpatVertex* records, int count, int value);
    // A polygon record written in place: room in the stream for up to `most` records, which the caller
    // fills; FinishVertexPolygon then ends the record with the `count` records written, as AddVertexPolygon
    // would have written them from elsewhere. Null when the figure is cut (the stream found no room for
    // them now or for a record before, or `most` is negative: see kpat_primitive_buffer.h); nothing of the
    // figure is written then.
    KpatVertex* PolygonRoom(int most);
    void FinishVertexPolygon(KpatVertex* records, int count, int value);
    // Applies the minimum arc length to a record list in place; count in and out.
    void StraightenShortArcs(KpatVertex* records, int& count) const;
    // Appends one new figure per record of the stream (polyline, polygon oriented by its value, circle,
    // box) from the record at word `from` on; the stream is left as it is. The caller owns the figures.
    void CollectPrimitives(KObjArray<KgeoFigure>& list, int from = 0) const;

    // Scan fills and the inset ring (kpat_hatch_fill.cpp, kpat_inset_ring.cpp).
    void HatchFill(const KpatSurface& figure, int overlap);
    void HatchFillWithArcs(const KpatSurface& figure, double angle, std::int32_t pitch, int overlap,
                           std::int32_t lowerY, std::int32_t upperY);
    void InsetRing(const KpatPolygon& polygon);

    // The buffer and the members.
    static KpatPrimitiveBuffer& Buffer() { return KpatPrimitiveBuffer::Shared(); }
    int BatchFlag() const { return batch_; }
    void SetBatchFlag(int flag) { batch_ = flag; }
    std::int32_t MinimumArcLength() const { return minimumArcLength_; }
    void SetMinimumArcLength(std::int32_t length) { minimumArcLength_ = length; }
    KgeoFont* DefaultFont() const { return defaultFont_; }
    KgeoFont* DefaultWideFont() const { return defaultWideFont_; }
    void SetDefaultFonts(KgeoFont* font, KgeoFont* wideFont);

    // The entry protocol: stream emptied unless a batch is open, vertex scratch emptied always.
    virtual void Enter();
    // Opens a batch after one Enter; Close clears the flag.
    void OpenBatch();
    void CloseBatch() { batch_ = 0; }

    static constexpr std::int32_t kNoBound = static_cast<std::int32_t>(0x80000000u);

protected:
    // The filled box of a reversed text with its strokes cut out; the strokes of a text with a stroke width
    // are the stream's records from textStart on (kpat_dsm_knockout.cpp).
    void DrawReversedBox(const KgeoVectorText& text, int textStart);
    // The header and the records of a vertex list; kind 0 or 1. Nothing is written when the figure is cut
    // (no room for the record now or for one before: Buffer().FigureCut()).
    void AddVertexRecord(std::int32_t kind, const KpatVertex* records, int count, int value);
    // The same record with the first of the records written again behind them, closing the ring.
    void AddClosedVertexRecord(std::int32_t kind, const KpatVertex* records, int count, int value);

private:
    void WriteVertexRecord(std::int32_t kind, const KpatVertex* records, int count, bool closed, int value);

    std::int32_t minimumArcLength_ = 0;
    int batch_ = 0;
    KgeoFont* defaultFont_ = nullptr;
    KgeoFont* defaultWideFont_ = nullptr;
};

// Half a pen or track width rounded up, (w + 1) / 2, without overflow for any stored width.
inline std::int32_t KpatHalfWidth(std::int32_t w)
{
    return static_cast<std::int32_t>((std::int64_t{w} + 1) / 2);
}

// A mode's batch held open for a scope: Enter once, the flag set, cleared at the end.
class KpatDsmBatch {
public:
    explicit KpatDsmBatch(KpatDsmBase& mode) : mode_(mode) { mode_.OpenBatch(); }
    ~KpatDsmBatch() { mode_.CloseBatch(); }
    KpatDsmBatch(const KpatDsmBatch&) = delete;
    KpatDsmBatch& operator=(const KpatDsmBatch&) = delete;

private:
    KpatDsmBase& mode_;
};
