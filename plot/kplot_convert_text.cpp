// KplotConversion, texts and dimensions: in-place mirroring so that texts stay readable on a mirrored page,
// the drawing modes that thin and thick strokes need, the outlines of outline-font characters in the hatch
// modes and the wide outline pass of mode 1006 (see kplot_conversion.h).
//
// Style bits of a text (its first byte after the origin): bit 0 the text is drawn from an outline font,
// bit 1 the text is drawn with a tone.
#include "plot/kplot_conversion.h"

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_dsm_photo.h"
#include "drawmodes/kpat_dsm_tone.h"
#include "drawmodes/kpat_dsm_wide.h"
#include "foundation/kgeo_angle.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dim_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_outline_maker.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "plot/kplot_core.h"

#include <memory>

namespace {

// Turns texts and dimensions into primitives for the post. Each conversion works on a copy of its
// source, mirrors that copy when the mirror mode is 3 to 6, chooses a drawing mode from
// c.m_drawingMode, draws into it and emits the result. Drawing mode 1006 adds a second pass with a
// wide mode, sent between line modes 2 and 1 when c.m_fillSent is 1. DrawTextForOutline shares the
// mirroring and drawing but emits nothing: its result stays in the mode handed in.
constexpr double kPi = 3.141592653589793;

// What the outline maker asks of a drawing mode, answered by one of the drawing modes.
class ModeStroker : public KpatOutlineStroker {
public:
    explicit ModeStroker(KpatDsmBase& mode) : m_mode(mode) {}
    void StrokeText(const KgeoText& text, KgeoFont* font, KObjArray<KgeoFigure>& primitives) override
    {
        KgeoVectorText vector(text);
        {
            // The inner braces end the batch before CollectPrimitives runs; without them it would
            // still be open at that point.
            KpatDsmBatch batch(m_mode);
            // A null font from the outline maker falls back to the mode's default font; the wide
            // font comes from the mode in either case.
            m_mode.DrawVectorText(vector, font != nullptr ? font : m_mode.DefaultFont(), m_mode.DefaultWideFont(), 0);
        }
        m_mode.CollectPrimitives(primitives);
    }
    void StrokeDimension(const KpatDimension& dimension, KgeoFont*, KObjArray<KgeoFigure>& primitives) override
    {
        DrawDimension(m_mode, dimension);
        m_mode.CollectPrimitives(primitives);
    }
    void StrokePolyline(const KpatPolyline& polyline, KObjArray<KgeoFigure>& primitives) override
    {
        m_mode.DrawPolyline(polyline);
        m_mode.CollectPrimitives(primitives);
    }

    // Static, so that the dimension conversions can use it without a stroker. A type code outside
    // these four draws nothing.
    static void DrawDimension(KpatDsmBase& mode, const KpatDimension& dimension)
    {
        switch (dimension.TypeCode()) {
        case KgeoTypePatLinearDimension: mode.DrawLinearDimension(dimension); break;
        case KgeoTypePatAngleDimension: mode.DrawAngleDimension(dimension); break;
        case KgeoTypePatDiameterDimension: mode.DrawDiameterDimension(dimension); break;
        case KgeoTypePatRadiusDimension: mode.DrawRadiusDimension(dimension); break;
        default: break;
        }
    }

private:
    KpatDsmBase& m_mode;
};

// A text drawn by a mode with the mode's fonts, in a batch of its own.
void DrawText(KpatDsmBase& mode, const KgeoVectorText& text)
{
    // The batch ends on return, so a caller can emit the primitives right after the call.
    KpatDsmBatch batch(mode);
    mode.DrawVectorText(text, mode.DefaultFont(), mode.DefaultWideFont(), 0);
}

// The layer's drawing-mode object replaced by another for a scope.
class ModeSwap {
public:
    ModeSwap(std::unique_ptr<KpatDsmBase>& slot, std::unique_ptr<KpatDsmBase> temporary) : m_slot(slot)
    {
        // The old object must be moved out first: assigning the temporary to a full slot would
        // destroy it.
        m_saved = std::move(m_slot);
        m_slot = std::move(temporary);
    }
    // Moving the saved object back also destroys the temporary, so no pointer to the temporary may
    // be kept beyond the scope.
    ~ModeSwap() { m_slot = std::move(m_saved); }
    ModeSwap(const ModeSwap&) = delete;
    ModeSwap& operator=(const ModeSwap&) = delete;

private:
    std::unique_ptr<KpatDsmBase>& m_slot;
    std::unique_ptr<KpatDsmBase> m_saved;
};

KgeoPoint ReferenceOf(const KgeoFigure& figure)
{
    KgeoPoint p;
    figure.ReferencePoint(&p);
    return p;
}

// Accepts 90 and 270 degrees in either sign, 4.71238898038469 being three quarters of a full turn
// in radians. Angles such as 0 or 180 degrees give false.
bool IsQuarterTurn(double angle)
{
    const KgeoAngle a(angle);
    return a.IsEqual(kPi / 2) || a.IsEqual(4.71238898038469) || a.IsEqual(-kPi / 2) || a.IsEqual(-4.71238898038469);
}

double AngleOf(const KgeoFigure& text)
{
    if (text.TypeCode() == KgeoTypeText)
        return static_cast<const KgeoText&>(text).angle;
    // The cast is unchecked: a figure that is not a KgeoTypeText must be a KpatDimText or derived
    // from it.
    return static_cast<const KpatDimText&>(text).main.angle;
}

} // namespace

// Mirror modes 3 to 6 keep texts readable: the text is turned back to angle 0 about C, mirrored about P
// and turned again. With fixedCentre C is P throughout; otherwise C is the text's own reference point,
// taken again before each turn. The quarter-turn fix turns a text standing at a quarter turn by a half
// turn about the centre of its box.
void KplotConversion::MirrorTextInPlace(KgeoFigure& text, const KgeoPoint& mirrorPoint, bool fixedCentre, bool quarterFix)
{
    const int mirror = c.m_mirrorMode;
    if (mirror < 3 || mirror > 6)
        return;
    // Read before the first turn, because the later steps need the original angle. A text at 30
    // degrees is turned by -30, mirrored while level, then turned by +30.
    const double angle = AngleOf(text);
    text.Rotate(-angle, fixedCentre ? mirrorPoint : ReferenceOf(text));
    if (mirror == 3 || mirror == 5)
        text.MirrorX(mirrorPoint);
    else
        text.MirrorY(mirrorPoint);
    // Without fixedCentre the reference point is asked for again, since the mirroring may have
    // moved it; the point from the first turn would put the text elsewhere.
    text.Rotate(angle, fixedCentre ? mirrorPoint : ReferenceOf(text));
    if (quarterFix && c.m_quarterTurnFix == 1 && IsQuarterTurn(angle))
        text.Rotate(kPi, ReferenceOf(text));
}

// Outline-font texts in modes 1004 and 1005 become outlines that pass through ConvertFigure; other
// texts are drawn directly by a drawing mode. Mode 1006 then continues with the wide pass over the
// same mirrored copy.
void KplotConversion::ConvertText(const KgeoVectorText& source)
{
    KgeoVectorText copy(source);
    KgeoPoint origin;
    source.BoxOrigin(&origin);
    // Origin and alignment change together: the box origin is worked out from the source with its
    // own alignment, and the copy then starts from that point with alignment 0.
    copy.SetOrigin(origin);
    copy.alignment = 0;
    MirrorTextInPlace(copy, ReferenceOf(source), false, false);

    const int mode = c.m_drawingMode;
    const bool hatch = mode == 1004 || mode == 1005;
    const bool outlineFont = (copy.directionCode & 1) != 0;
    if (hatch && outlineFont) {
        KpatDsmDraw draw;
        Prepare(draw, true);
        ModeStroker stroker(draw);
        KpatOutlineMaker maker(0, &stroker, c.m_font.get(), KpatOutlineMaker::TextStrokes);
        KObjArray<KgeoFigure> outlines;
        maker.MakeOutline(copy, outlines, 0, 1, 0, 0);
        for (int i = 0; i < outlines.Count(); ++i)
            ConvertFigure(*outlines.Items()[i]);
        outlines.DeleteAll();
        // Thin texts also get their strokes drawn. Clearing bits 0 and 1 makes this second copy
        // neither outline font nor toned: a directionCode of 7 becomes 4.
        if (copy.penWidth < 1) {
            KpatDsmPhotoAperture aperture;
            Prepare(aperture, true);
            KgeoVectorText strokes(copy);
            strokes.directionCode &= ~3;
            DrawText(aperture, strokes);
            EmitPrimitives();
        }
    } else {
        std::unique_ptr<KpatDsmBase> temporary;
        if (hatch)
            temporary = std::make_unique<KpatDsmDraw>();
        else if (!outlineFont && (mode == 4 || mode == 5 || mode == 1002 || mode == 1003 || mode == 1006)) {
            // In these modes a stroked text takes the tone mode if it has a pen width or bit 1
            // set, otherwise the aperture mode. In mode 4 with pen width 0, directionCode 2 gives
            // tone and 0 gives aperture, while 1 never gets here and uses the layer's own mode.
            if (copy.penWidth != 0 || (copy.directionCode & 2) != 0)
                temporary = std::make_unique<KpatDsmTone>();
            else
                temporary = std::make_unique<KpatDsmPhotoAperture>();
        }
        // Just the temporary is prepared here; the layer's own mode is used as it stands.
        if (temporary)
            Prepare(*temporary, true);
        DrawText(temporary ? *temporary : *c.m_mode, copy);
        if (outlineFont)
            EmitPrimitives();
        else
            EmitPrimitivesAsSurfaces();
    }
    if (mode != 1006)
        return;
    if (c.m_fillSent == 1)
        Post().SetLineMode(2);
    // Declared outside the block so that the outlines outlive the mode and stroker that made them.
    KObjArray<KgeoFigure> outlines;
    {
        KpatDsmDraw draw;
        Prepare(draw, true);
        ModeStroker stroker(draw);
        KpatOutlineMaker maker(0, &stroker, c.m_font.get(), KpatOutlineMaker::TextStrokes);
        maker.MakeOutline(copy, outlines, 0, 1, 0, 0);
    }
    if (outlines.Count() > 0) {
        auto wide = std::make_unique<KpatDsmWide>();
        wide->SetMinimumArcLength(100);
        wide->SetDefaultFonts(c.m_font.get(), c.m_wideFont.get());
        ModeSwap swap(c.m_mode, std::move(wide));
        // ConvertFigure must see drawing mode 3 together with the wide mode object. The number is
        // put back by hand below, the object by the guard at the end of the block.
        c.m_drawingMode = 3;
        for (int i = 0; i < outlines.Count(); ++i) {
            KgeoFigure& outline = *outlines.Items()[i];
            // The type code is checked before the cast; the change touches the generated outline,
            // not the source text.
            if (outline.TypeCode() == KgeoTypePatSurface)
                static_cast<KpatSurface&>(outline).paintWidth = 0;
            ConvertFigure(outline);
        }
        c.m_drawingMode = 1006;
    }
    outlines.DeleteAll();
    // Sent even when there were no outlines, because line mode 2 went out before they were
    // counted.
    if (c.m_fillSent == 1)
        Post().SetLineMode(1);
}

void KplotConversion::ConvertDimension(const KpatDimension& source)
{
    std::unique_ptr<KgeoFigure> clone(source.Clone());
    auto& dimension = static_cast<KpatDimension&>(*clone);
    // The pointer leads into the clone, so mirroring leaves the source alone. A dimension without
    // a text skips the mirroring.
    if (KpatDimText* text = dimension.Text()) {
        KgeoPolygon frame;
        text->FramePolygon(frame);
        MirrorTextInPlace(*text, ReferenceOf(frame), true, true);
    }
    const int mode = c.m_drawingMode;
    {
        // Stays null outside modes 1004 and 1005, and then the layer's own mode draws.
        std::unique_ptr<KpatDsmBase> draw;
        if (mode == 1004 || mode == 1005) {
            draw = std::make_unique<KpatDsmDraw>();
            Prepare(*draw, true);
        }
        ModeStroker::DrawDimension(draw ? *draw : *c.m_mode, dimension);
        EmitDimensionPrimitives();
    }
    if (mode != 1006)
        return;
    if (c.m_fillSent == 1)
        Post().SetLineMode(2);
    // No ModeSwap is needed here, as the wide mode is passed straight to the drawing call.
    KpatDsmWide wide;
    Prepare(wide, true);
    ModeStroker::DrawDimension(wide, dimension);
    EmitPrimitives();
    if (c.m_fillSent == 1)
        Post().SetLineMode(1);
}

// Follows the same two passes as ConvertDimension, but here the text is the whole figure, so there
// is no null case and the mirroring uses the centre of its own frame.
void KplotConversion::ConvertLeaderText(const KpatDimLeaderText& source)
{
    KpatDimLeaderText text(source);
    KgeoPolygon frame;
    text.FramePolygon(frame);
    MirrorTextInPlace(text, ReferenceOf(frame), true, true);
    const int mode = c.m_drawingMode;
    {
        std::unique_ptr<KpatDsmBase> draw;
        if (mode == 1004 || mode == 1005) {
            draw = std::make_unique<KpatDsmDraw>();
            Prepare(*draw, true);
        }
        (draw ? *draw : *c.m_mode).DrawDimText(text);
        EmitDimensionPrimitives();
    }
    if (mode != 1006)
        return;
    if (c.m_fillSent == 1)
        Post().SetLineMode(2);
    KpatDsmWide wide;
    Prepare(wide, true);
    wide.DrawDimText(text);
    EmitPrimitives();
    if (c.m_fillSent == 1)
        Post().SetLineMode(1);
}

void KplotConversion::ConvertDimensionText(const KpatDimText& source)
{
    KpatDimText copy(source);
    const KgeoPoint r = ReferenceOf(source);
    const int mirror = c.m_mirrorMode;
    if (mirror >= 3 && mirror <= 6) {
        if (mirror == 4 || mirror == 6)
            copy.MirrorY(r);
        else
            copy.MirrorX(r);
        // The angle is read after the mirroring. If that left it at -30 degrees, the turn is +60
        // and the text stands at 30 again.
        copy.Rotate(-2 * copy.main.angle, r);
        if (c.m_rotation == 1 || c.m_rotation == 3)
            copy.Rotate(kPi, r);
    }
    const int mode = c.m_drawingMode;
    std::unique_ptr<KpatDsmBase> temporary;
    // The choice is narrower than in ConvertText: modes 1003 and 1006 keep the layer's own mode
    // for this pass, whatever the pen width.
    if (mode == 1004 || mode == 1005)
        temporary = std::make_unique<KpatDsmDraw>();
    else if (mode == 4 || mode == 5 || mode == 1002)
        temporary = std::make_unique<KpatDsmTone>();
    if (temporary)
        Prepare(*temporary, true);
    (temporary ? *temporary : *c.m_mode).DrawDimText(copy);
    EmitPrimitivesAsSurfaces();
    if (mode != 1006)
        return;
    auto wide = std::make_unique<KpatDsmWide>();
    Prepare(*wide, true);
    // Lasts until the method returns, so c.m_mode below is the wide mode, already prepared.
    ModeSwap swap(c.m_mode, std::move(wide));
    if (c.m_fillSent == 1)
        Post().SetLineMode(2);
    // Must hold until the primitives are emitted, not just drawn; 1006 is restored afterwards for
    // the figures that follow.
    c.m_drawingMode = 3;
    c.m_mode->DrawDimText(copy);
    EmitPrimitivesAsSurfaces();
    c.m_drawingMode = 1006;
    if (c.m_fillSent == 1)
        Post().SetLineMode(1);
}

void KplotConversion::DrawTextForOutline(KpatDsmBase& mode, const KgeoFigure& figure, const KplotLayerEntry& layer)
{
    const int code = figure.TypeCode();
    if (code == KgeoTypeText) {
        KgeoVectorText text(static_cast<const KgeoText&>(figure));
        MirrorTextInPlace(text, ReferenceOf(text), false, false);
        if (text.directionCode & 1)
            text.margin2 = 0;
        KgeoFont font(layer.FontPath(), 0, 0);
        KgeoFont wideFont(layer.WideFontPath(), 0, 0);
        mode.SetDefaultFonts(&font, &wideFont);
        DrawText(mode, text);
        // The fonts are locals of this block and the mode was given their addresses, so they must
        // be taken out before the fonts are destroyed.
        mode.SetDefaultFonts(nullptr, nullptr);
        return;
    }
    std::unique_ptr<KgeoFigure> clone(figure.Clone());
    // Relies on the four dimension type codes lying in one unbroken range. Any other code that
    // reaches the else branch is cast to KpatDimText unchecked, so the caller must pass no other
    // kind of figure.
    if (code >= KgeoTypePatLinearDimension && code <= KgeoTypePatRadiusDimension) {
        auto& dimension = static_cast<KpatDimension&>(*clone);
        if (KpatDimText* text = dimension.Text()) {
            KgeoPolygon frame;
            text->FramePolygon(frame);
            MirrorTextInPlace(*text, ReferenceOf(frame), true, true);
        }
        ModeStroker::DrawDimension(mode, dimension);
    } else {
        auto& text = static_cast<KpatDimText&>(*clone);
        KgeoPolygon frame;
        text.FramePolygon(frame);
        MirrorTextInPlace(text, ReferenceOf(frame), true, true);
        mode.DrawDimText(text);
    }
}
