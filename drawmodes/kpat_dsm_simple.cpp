// The simple mode: every figure handed to its inner draw or photo-aperture mode.
#include "drawmodes/kpat_dsm_simple.h"

#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_settings.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"

// The BatchFlag test keeps a batch that is already running: it is opened only on an inner mode
// whose flag is 0, so a repeated call starts nothing anew.
void KpatDsmSimple::OpenInnerBatches()
{
    if (aperture_.BatchFlag() == 0)
        aperture_.OpenBatch();
    if (draw_.BatchFlag() == 0)
        draw_.OpenBatch();
}

// Closes both batches without a test or a nesting count. A scope inside another must therefore not
// come here, which is why the text methods pass `open` as false while a composite is being drawn.
void KpatDsmSimple::CloseInnerBatches()
{
    aperture_.CloseBatch();
    draw_.CloseBatch();
}

// The inner modes' batches held open for a scope when `open`, with the composite state `state`; closed
// and the state back to 0 at its end, also when an exception leaves the scope.
class KpatDsmSimple::InnerBatches {
public:
    // With `open` false the object does nothing at either end, and both the batches and the state
    // stay with the enclosing scope.
    InnerBatches(KpatDsmSimple& mode, bool open, int state) : mode_(mode), open_(open)
    {
        if (!open_)
            return;
        mode_.OpenInnerBatches();
        mode_.composite_ = state;
    }
    ~InnerBatches()
    {
        if (!open_)
            return;
        mode_.CloseInnerBatches();
        mode_.composite_ = 0;
    }
    InnerBatches(const InnerBatches&) = delete;
    InnerBatches& operator=(const InnerBatches&) = delete;

private:
    KpatDsmSimple& mode_;
    // Remembered so that the destructor undoes only what this object itself began.
    const bool open_;
};

namespace {

// The dimension line width of the settings, 0 for the life of the object.
class ThinDimensionLines {
public:
    // The old width is read in the initializer, before the body overwrites it. Nested objects
    // unwind correctly: with a width of 5 the outer one saves 5, the inner one saves and restores
    // 0, and the outer one puts 5 back.
    ThinDimensionLines() : saved_(KpatProcessDimSettings().lineWidth) { KpatProcessDimSettings().lineWidth = 0; }
    ~ThinDimensionLines() { KpatProcessDimSettings().lineWidth = saved_; }
    ThinDimensionLines(const ThinDimensionLines&) = delete;
    ThinDimensionLines& operator=(const ThinDimensionLines&) = delete;

private:
    std::int32_t saved_;
};

}  // namespace

template <typename Body>
void KpatDsmSimple::Dimension(Body body)
{
    // State 1 is set before the body runs, so text drawn from inside it finds a state other than 0
    // and opens no scope of its own. Destruction runs in reverse: the line width returns first,
    // then the batches close.
    const InnerBatches batches(*this, true, 1);
    const ThinDimensionLines thin;
    body();
}

void KpatDsmSimple::RadiusDimension(const KpatDimension& d, KgeoFont* font, KgeoFont* wideFont)
{
    // The qualified call reaches the base drawing directly; an unqualified one would come back to
    // this override and recurse without end.
    Dimension([&] { KpatDsmBase::RadiusDimension(d, font, wideFont); });
}

void KpatDsmSimple::DiameterDimension(const KpatDimension& d, KgeoFont* font, KgeoFont* wideFont)
{
    Dimension([&] { KpatDsmBase::DiameterDimension(d, font, wideFont); });
}

void KpatDsmSimple::LinearDimension(const KpatDimension& d, KgeoFont* font, KgeoFont* wideFont)
{
    Dimension([&] { KpatDsmBase::LinearDimension(d, font, wideFont); });
}

void KpatDsmSimple::AngleDimension(const KpatDimension& d, KgeoFont* font, KgeoFont* wideFont)
{
    Dimension([&] { KpatDsmBase::AngleDimension(d, font, wideFont); });
}

int KpatDsmSimple::DrawSurface(const KpatSurface& surface)
{
    // The argument is const and belongs to the caller, so the painting width is cleared on a copy.
    KpatSurface copy(surface);
    copy.paintWidth = 0;
    return draw_.DrawSurface(copy);
}

int KpatDsmSimple::DrawPolygon(const KpatPolygon& polygon)
{
    return draw_.DrawPolygon(polygon);
}

int KpatDsmSimple::DrawPolyline(const KgeoFigure& polyline)
{
    return aperture_.DrawPolyline(polyline);
}

int KpatDsmSimple::DrawSquareHole(const KpatSquareHole& hole)
{
    return draw_.DrawSquareHole(hole);
}

int KpatDsmSimple::DrawThermalLand(const KpatThermalLand& land)
{
    return draw_.DrawThermalLand(land);
}

int KpatDsmSimple::DrawRectangle(const KgeoRectangle& rectangle)
{
    KpatRectangle copy(rectangle);
    // The conversion above sees only a KgeoRectangle. When the type code says it is a
    // KpatRectangle, the full object is assigned, so its further fields reach the draw mode too.
    if (rectangle.TypeCode() == KgeoTypePatRectangle)
        copy = static_cast<const KpatRectangle&>(rectangle);
    copy.paintWidth = 0;
    return draw_.DrawRectangle(copy);
}

int KpatDsmSimple::DrawOblong(const KgeoOblong& oblong)
{
    // The oblong becomes a two-point track from start to end that keeps its width, and so takes
    // the same way as DrawPolyline.
    KpatPolyline centreLine(2);
    centreLine.AppendPoint(oblong.start);
    centreLine.AppendPoint(oblong.end);
    centreLine.SetWidth(oblong.width, -1);
    return aperture_.DrawPolyline(centreLine);
}

int KpatDsmSimple::DrawOval(const KgeoOval& oval)
{
    return draw_.DrawOval(oval);
}

void KpatDsmSimple::DrawVectorText(const KgeoVectorText& text, KgeoFont* font, KgeoFont* wideFont, int collect)
{
    // State 0 is passed on purpose: a text on its own holds the batches open but does not count as
    // a composite.
    const InnerBatches batches(*this, composite_ == 0, 0);
    if ((text.frameFlags & 1) != 0) {
        KgeoVectorText thin(text);
        // A pen width of 0 also steers the base method: the strokes of a reversed text then go
        // through DrawPolyline instead of straight into the stream, unless they are collected.
        thin.penWidth = 0;
        KpatDsmBase::DrawVectorText(thin, font, wideFont, collect);
    } else {
        KpatDsmBase::DrawVectorText(text, font, wideFont, collect);
    }
}

void KpatDsmSimple::DrawDimensionText(const KpatDimText& text, int a, int b, KgeoFont* font, KgeoFont* wideFont)
{
    // On its own the text sets state 2; within a dimension the state stays 1.
    const InnerBatches batches(*this, composite_ == 0, 2);
    const ThinDimensionLines thin;
    KpatDsmBase::DrawDimensionText(text, a, b, font, wideFont);
}
