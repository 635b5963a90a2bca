// The box of a reversed (knocked-out) text: the text's outline box, filled by the mode as a surface whose
// pen and painting width are the text's box line width. Thin strokes were drawn before it and stay; the
// strokes of a text with a stroke width are cut out of the box instead: their records (the stream from
// where the text began) are taken back, outlined as filled copper by a draw mode, and the box less those
// outlines is drawn. Only the text's own records are taken: whatever the batch held before the text (the
// leader and frame of a dimension) stays as it was.
#include <memory>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/kpat_dsm_draw.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"

namespace {

// The stroke records of the stream from `from` on, as polylines; the stream is cut back to `from`.
std::vector<KpatPolyline> TakeStrokes(KpatPrimitiveBuffer& b, int from)
{
    std::vector<KpatPolyline> strokes;
    for (int pos = from; pos < b.Cursor();) {
        const int length = KpatPrimitiveRecordLength(b.Words(), pos, b.Cursor());
        if (length == 0)
            break;
        if (b.Words()[pos] == KpatPrimPolyline)
            strokes.emplace_back(reinterpret_cast<const KpatVertex*>(b.Words() + pos + 4), (length - 4) / 4);
        pos += length;
    }
    b.TakeBackTo(from);
    return strokes;
}

}  // namespace

void KpatDsmBase::DrawReversedBox(const KgeoVectorText& text, int textStart)
{
    if (Buffer().FigureCut())
        return;   // the text is dropped whole: nothing is cut out of what is not there
    KgeoPolygon outline;
    if (text.OutlinePolygon(&outline) == 0 || outline.PointCount() < 3)
        return;
    KpatSurface box(outline.Points(), outline.PointCount());
    box.penWidth = text.margin2;
    box.paintWidth = text.margin2;
    box.SetPaintAngle(text.angle);
    if (text.penWidth == 0) {
        DrawSurface(box);
        return;
    }
    KpatPrimitiveBuffer& b = Buffer();
    const std::vector<KpatPolyline> strokes = TakeStrokes(b, textStart);
    KObjArray<KgeoFigure> outlines;
    {
        KpatDsmDraw draw;
        draw.SetBatchFlag(1);
        for (const KpatPolyline& stroke : strokes)
            draw.DrawPolyline(stroke);
        KObjArray<KgeoFigure> all;
        draw.CollectPrimitives(all, textStart);
        for (int i = 0; i < all.Count(); ++i) {
            // Thin strokes stay lines in the draw mode: they cut nothing out.
            if (all.Items()[i] != nullptr && all.Items()[i]->TypeCode() == KgeoTypePatPolygon)
                outlines.Add(all.Items()[i]);
            else
                delete all.Items()[i];
        }
        b.TakeBackTo(textStart);
        draw.SetBatchFlag(0);
    }
    KObjArray<KgeoFigure> pieces;
    box.Subtract(outlines, pieces);
    outlines.DeleteAll();
    const int saved = BatchFlag();
    Buffer().SetVerticesUsed(0);
    SetBatchFlag(1);
    for (int i = 0; i < pieces.Count(); ++i) {
        auto* piece = static_cast<KpatSurface*>(pieces.Items()[i]);
        if (piece == nullptr)
            continue;
        piece->penWidth = text.margin2;
        piece->paintWidth = text.margin2;
        piece->SetPaintAngle(text.angle);
        for (KpatWindow* w = piece->FirstWindow(); w != nullptr; w = piece->NextWindow(w))
            w->penWidth = text.margin2;
        DrawSurface(*piece);
    }
    SetBatchFlag(saved);
    pieces.DeleteAll();
}
