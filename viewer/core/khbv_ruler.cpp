// KhbvRulerEH: placing the points, snapping them to objects, building, drawing, retaining and reporting
// the measurement.
#include "viewer/core/khbv_ruler.h"

#include "foundation/k_string.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_cursor.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_font.h"
#include "pattern/kpat_outline_maker.h"
#include "pattern/kpat_polyline.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_messages.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_popup_menus.h"
#include "viewer/core/khbv_report_output.h"
#include "viewer/core/khbv_request_text.h"
#include "viewer/core/khbv_ruler_geometry.h"
#include "viewer/core/khbv_ruler_param.h"
#include "viewer/core/khbv_units.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint16_t kBackspace = 8;
constexpr double kQuarterTurn = 1.5707963267948966;
// Ticks of one scale at most: a pitch far below the length would otherwise make millions of figures.
constexpr std::int64_t kMaxTicks = 100000;
// Message numbers of the report's heading and row labels, turned into text by khbv_request::Label.
enum : int { kMeasurementResult = 30, kDistance = 31, kXDistance = 32, kYDistance = 33 };
// Noun kinds measured along their centre line.
constexpr int kLineKind = 3;
constexpr int kWireKind = 16;

// A board polyline's centre line: the records without their auxiliary ones, every width 0.
class HbvCentreLine : public KpatPolyline {
public:
    explicit HbvCentreLine(const KpatPolyline& polyline) : KpatPolyline(polyline)
    {
        Compact(0);
        SetWidth(0, -1);
    }
};

// Returns a string of its own, so that two lengths can stand in one expression, as in Distances,
// although the unit formatters share one buffer.
std::string Length(double value) { return KhbvFormatLength(value); }

std::string Distances(const KgeoPoint& p1, const KgeoPoint& p2)
{
    // One operand is widened to double before the subtraction: coordinates of -2000000000 and
    // 2000000000 lie further apart than 32 bits can hold.
    return "(" + Length(std::abs(double(p1.x) - p2.x)) + ", " + Length(std::abs(double(p1.y) - p2.y)) + ")";
}

// The distance between the dot and g with their measured pair a and true pair b (second points on g).
std::int64_t RulerDistance(const KgeoFigure& g, const KgeoDot& dot, KhbvPointPair* a, KhbvPointPair* b, int lock)
{
    switch (lock) {
    // Without a lock, b has the pair's first point at both ends, so the foot that NearestOnFigures
    // takes from it is no separate point on the object. SetFirstPoint and SetSecondPoint use the
    // foot only under a lock.
    case KhbvRulerParam::kNoLock: {
        KgeoBoxRep pair{};
        const int d = KpatOutlineNearestPoints(dot, g, &pair);
        *a = {pair.x1, pair.y1, pair.x2, pair.y2};
        *b = {pair.x1, pair.y1, pair.x1, pair.y1};
        return d;
    }
    // Under a lock the distance counts along the one axis, from the measured pair a; a figure that
    // yields no pair gives KhbvNoDistance and so cannot win the search.
    case KhbvRulerParam::kHorizontal:
        return KhbvRulerPairX(dot, g, a, b) != 0 ? std::abs(std::int64_t(a->x2) - a->x1) : KhbvNoDistance;
    case KhbvRulerParam::kVertical:
        return KhbvRulerPairY(dot, g, a, b) != 0 ? std::abs(std::int64_t(a->y2) - a->y1) : KhbvNoDistance;
    default:
        return KhbvNoDistance;
    }
}

}  // namespace

std::string KhbvRulerLengthText(const KgeoPoint& p1, const KgeoPoint& p2)
{
    return Length(KgeoLine(p1, p2).Length());
}

void KhbvRulerCursorCallback(void* handler, const KgeoPoint& point, KgrDevice*)
{
    // The cast back from void* relies on EnsureCursor registering `this` as a KhbvRulerEH. Without
    // a first point nothing is drawn, so whoever takes the preview off must do it before resetting
    // first_.
    auto* ruler = static_cast<KhbvRulerEH*>(handler);
    if (ruler != nullptr && ruler->FirstPoint() != nullptr)
        ruler->DrawPreview(point, 0);
}

KhbvRulerEH::KhbvRulerEH(KhbvContext* context, KAppCanvas* canvas)
    : KhbvBaseEH(context, canvas),
      parameters_(&context->RulerParameters()),
      device_(canvas != nullptr ? canvas->device : nullptr)
{
    // The switch is remembered only when it was on; OnPop turns it on again, and leaves it alone
    // when it was off from the start.
    if (context->objectInfoShown != 0) {
        savedInformation_ = 1;
        context->objectInfoShown = 0;   // no information box at the ruler's picks
    }
}

KhbvRulerEH::~KhbvRulerEH()
{
    KhbvSetCanvasMenu(Context(), nullptr);
    figures_.DeleteAll();
}

bool KhbvRulerEH::DataReady() const
{
    const KhbvContext& context = *Context();
    if (!context.IsDataOpen())
        return false;
    // Footprint data counts as ready once a footprint is named; other open data is ready at once.
    return (context.OpenMode() & KhbvContext::kFootprintData) == 0 || context.FootprintName().Length() > 0;
}

KgeoPoint KhbvRulerEH::Locked(const KgeoPoint& p, const KgeoPoint& to) const
{
    // A horizontal lock keeps x and takes the other point's y: p (50,70) locked to (10,20) becomes
    // (50,20). A vertical lock gives (10,70).
    KgeoPoint q = p;
    if (Parameters().lock == KhbvRulerParam::kHorizontal)
        q.y = to.y;
    else if (Parameters().lock == KhbvRulerParam::kVertical)
        q.x = to.x;
    return q;
}

void KhbvRulerEH::InstallMenu()
{
    KhbvContext* context = Context();
    KhbvSetCanvasMenu(context, context->popupMenuShown != 0 ? new HbvRulerMenu(context, KhbvMenusInJapanese()) : nullptr);
}

void KhbvRulerEH::EnsureCursor()
{
    if (cursor_ != nullptr)
        return;
    // A new cursor has nothing on the canvas yet; with the flag at 0 the first mouse move draws
    // without a Redraw before it.
    cursor_ = std::make_unique<KgrFigCursor>();
    cursor_->SetDrawCallback(this, KhbvRulerCursorCallback);
    cursorDrawn_ = 0;
}

void KhbvRulerEH::HideRubberBand()
{
    // Takes the preview off but keeps the cursor, so the next mouse move can draw it again;
    // DropCursor also destroys it. The flag is cleared in either case, or the next move would call
    // Redraw for a preview that is gone.
    if (cursor_ != nullptr && cursorDrawn_ != 0 && device_ != nullptr)
        cursor_->Redraw(device_);
    cursorDrawn_ = 0;
    KhbvBaseEH::HideRubberBand();
}

void KhbvRulerEH::DropCursor()
{
    if (cursor_ != nullptr && cursorDrawn_ != 0 && device_ != nullptr)
        cursor_->Redraw(device_);
    cursorDrawn_ = 0;
    cursor_.reset();
}

void KhbvRulerEH::ResetPick()
{
    // Called for each new click, so that PickAndSnap cannot take a selection left by an earlier
    // one. Next does not call it and picks on from the present indices.
    ResetPickIndices();
    KhbvContext* context = Context();
    context->SetSelection1(nullptr);
    context->SetSelection2(nullptr);
    context->SetSelection3(nullptr);
}

// ---- Points ----

int KhbvRulerEH::PickAndSnap(const KgeoPoint& c, KgeoPoint* s, KgeoPoint* f)
{
    KhbvContext* context = Context();
    PickAt(c, 0);
    InstallMenu();   // the pick put up the object menu
    // On 0 the callers ignore s and f and keep the point they already have.
    if (context->Selection(1).noun == nullptr || context->Selection(1).prim == nullptr)
        return 0;
    return Snap(c, s, f);
}

void KhbvRulerEH::SetFirstPoint(const KgeoPoint& c)
{
    // The clicked point stands as it is when the search is off, nothing is picked or the snap
    // finds nothing.
    first_ = std::make_unique<KgeoPoint>(c);
    if (Parameters().search == 0) {
        // An unset pick point leaves Next with nothing to work on.
        SetPickPoint({kUnset, kUnset});
    } else {
        kept_.reset();
        KgeoPoint s{0, 0};
        KgeoPoint f{0, 0};
        if (PickAndSnap(c, &s, &f) != 0) {
            // A copy of the picked object, since picking the second point replaces the selection;
            // CancelByButton highlights it again when it steps back to the first point.
            kept_ = std::make_unique<KhbvDBPrim>();
            kept_->CopyFrom(*Context()->Selection(1).prim);
            // The first point itself is not constrained: it takes the true point on the object.
            if (Parameters().lock == KhbvRulerParam::kHorizontal)
                s.y = f.y;
            else if (Parameters().lock == KhbvRulerParam::kVertical)
                s.x = f.x;
            *first_ = s;
        }
    }
    EnsureCursor();
}

void KhbvRulerEH::SetSecondPoint(const KgeoPoint& c)
{
    // Needs a first point. With a horizontal lock, a click at (100,400) after a first point
    // (100,50) locks to (100,50) itself; the click is then ignored and the measurement stays
    // started.
    const KgeoPoint p1 = *first_;
    const KgeoPoint q = Locked(c, p1);
    if (q == p1)
        return;
    // Set before the pick, because SnapToReference applies the lock only when both points exist.
    second_ = std::make_unique<KgeoPoint>(q);
    if (Parameters().search != 0) {
        KgeoPoint s = q;
        KgeoPoint f{0, 0};
        if (PickAndSnap(q, &s, &f) != 0) {
            *second_ = s;
            // The snap has landed on the first point. A measurement of no length is not kept: the
            // second point goes, and the next click tries again.
            if (s == p1) {
                second_.reset();
                foot_.reset();
                return;
            }
            if (Parameters().lock != KhbvRulerParam::kNoLock)
                SetFootPoint(s, f);
        }
    } else {
        SetPickPoint({kUnset, kUnset});
    }
    BuildFigures();
    SendReport();
}

// The foot point is kept wherever it lies off the snapped point, the origin included: only the "none"
// coordinates mean that there is no point on the object.
void KhbvRulerEH::SetFootPoint(const KgeoPoint& s, const KgeoPoint& f)
{
    // A foot equal to the snapped point needs no line between the two.
    if (f == s || f.x == kUnset || f.y == kUnset)
        return;
    foot_ = std::make_unique<KgeoPoint>(f);
}

// ---- Snapping ----

int KhbvRulerEH::Snap(const KgeoPoint& c, KgeoPoint* s, KgeoPoint* f)
{
    // PickAndSnap has checked that the selection has both its noun and its primitive; neither is
    // tested again here.
    const KhbvSelection& selection = Context()->Selection(1);
    if (Parameters().edge != 0)
        return SnapToEdge(c, *selection.prim, s, f);
    // A reference point is its own foot, so SetFootPoint keeps none for it.
    const int found = SnapToReference(c, selection.noun->Kind(), *selection.prim, s);
    *f = *s;
    return found;
}

int KhbvRulerEH::SnapToReference(const KgeoPoint& c, int kind, const KhbvDBPrim& prim, KgeoPoint* s)
{
    if (prim.FigureCount() == 0)
        return 0;
    if (kind == kLineKind || kind == kWireKind) {
        const KgeoFigure* figure = prim.FigureAt(0);
        // Only the first figure of a line or wire is measured, and only when it is a polyline;
        // otherwise the snap fails and the clicked point is used.
        if (figure->TypeCode() != KgeoTypePatPolyline)
            return 0;
        KObjArray<KgeoFigure> list;
        // With every width at 0 the nearest point falls on the centre line, not on the drawn edge.
        // The list holds the copy until DeleteAll, which must run before either return.
        list.Add(new HbvCentreLine(static_cast<const KpatPolyline&>(*figure)));
        KgeoPoint scratch{0, 0};
        const int found = NearestOnFigures(c, list, s, &scratch, true);
        list.DeleteAll();
        if (found == 0)
            return 0;
    } else {
        // The union of the figures' boxes; a box at the origin is a box like any other.
        KgeoBoxRep all{};
        // The reference point is the middle of this box, summed in 64 bits and rounded down: boxes
        // from x 10 to 30 and 20 to 61 join to 10 to 61, and 71 >> 1 gives 35.
        for (int i = 0; i < prim.FigureCount(); ++i) {
            KgeoBoxRep box{};
            prim.FigureAt(i)->BoundingBox(&box);
            all = i == 0 ? box
                         : KgeoBoxRep{std::min(all.x1, box.x1), std::min(all.y1, box.y1), std::max(all.x2, box.x2),
                                      std::max(all.y2, box.y2)};
        }
        *s = {static_cast<std::int32_t>((std::int64_t(all.x1) + all.x2) >> 1),
              static_cast<std::int32_t>((std::int64_t(all.y1) + all.y2) >> 1)};
    }
    // Puts the second point back on the axis through the first, since the middle of an object
    // seldom lies on it. While the first point is being placed second_ is null, and the middle is
    // taken unlocked.
    if (first_ != nullptr && second_ != nullptr)
        *s = Locked(*s, *first_);
    return 1;
}

int KhbvRulerEH::SnapToEdge(const KgeoPoint& c, const KhbvDBPrim& prim, KgeoPoint* s, KgeoPoint* f)
{
    if (prim.FigureCount() == 0)
        return 0;
    KpatOutlineMaker maker(0, nullptr, nullptr, Parameters().text != 0 ? KpatOutlineMaker::TextStrokes : KpatOutlineMaker::TextBoxes);
    maker.withPenWidth = 1;
    KObjArray<KgeoFigure> outlines;
    bool any = false;
    for (int i = 0; i < prim.FigureCount(); ++i) {
        const KgeoFigure& figure = *prim.FigureAt(i);
        // A figure that yields no outline joins the list as a clone, but the list is searched only
        // if at least one other figure gave an outline. Otherwise the snap fails with the foot
        // unset.
        if (maker.MakeOutline(figure, outlines, 0, 1, 0, 0) > 0)
            any = true;
        else
            outlines.Add(figure.Clone());
    }
    int found = 0;
    if (any) {
        found = NearestOnFigures(c, outlines, s, f, true);
    } else {
        *f = {kUnset, kUnset};
    }
    outlines.DeleteAll();
    return found;
}

int KhbvRulerEH::NearestOnFigures(const KgeoPoint& c, const KObjArray<KgeoFigure>& list, KgeoPoint* s, KgeoPoint* f,
                                  bool containment) const
{
    const KgeoDot dot(c);
    // The comparison below is strict: of two figures equally near the first in the list wins, and
    // one at KhbvNoDistance is never taken.
    std::int64_t best = KhbvNoDistance;
    for (int i = 0; i < list.Count(); ++i) {
        const KgeoFigure* g = list[i];
        if (g == nullptr)
            continue;
        // The first pass leaves out figures with an area that do not contain the point, so the
        // outline around the cursor wins over a nearer neighbour. Figures of area below 1, such as
        // open lines, stay in, as a point can hardly lie inside them.
        if (containment && g->ContainsPoint(c) == 0 && std::abs(g->Area()) >= 1.0)
            continue;
        KhbvPointPair a;
        KhbvPointPair b;
        const std::int64_t d = RulerDistance(*g, dot, &a, &b, Parameters().lock);
        if (d < best) {
            *s = a.Second();
            *f = b.Second();
            best = d;
        }
    }
    if (best != KhbvNoDistance)
        return 1;
    // If the first pass finds nothing, a second one takes all figures. It runs with containment
    // off, so the recursion ends there; s and f stay untouched when it fails too.
    return containment ? NearestOnFigures(c, list, s, f, false) : 0;
}

// ---- Figures ----

void KhbvRulerEH::AddScale(const KgeoPoint& p1, const KgeoPoint& p2, KObjArray<KgeoFigure>& list) const
{
    const KgeoLine line(p1, p2);
    list.Add(new KgeoLine(line));
    const std::int64_t length = line.Length();
    const std::int32_t pitch = Parameters().pitch;
    const std::int32_t height = Parameters().height;
    // Without a usable pitch or height the scale is the bare line.
    if (pitch < 1 || height < 1)
        return;
    const double a = (p2 - p1).Angle();
    const double across = a + kQuarterTurn;
    // Ticks stand at both ends when the pitch divides the length: 1000 at a pitch of 100 gives 11,
    // from n = 0 to 10. Past kMaxTicks the line goes on without ticks.
    for (std::int64_t n = 0; n * pitch <= length && n < kMaxTicks; ++n) {
        const std::int64_t offset = n * pitch;
        // The foot is laid out along x from p1 and then turned about p1 onto the line. The sum is
        // made in 64 bits and clamped, as it may pass the 32-bit range before the turn.
        KgeoPoint foot{static_cast<std::int32_t>(std::min<std::int64_t>(p1.x + offset, INT32_MAX)), p1.y};
        foot.RotateAbout(a, p1);
        // Every tenth tick is double height and every fifth between them one and a half, rounded
        // down: a height of 5 gives 10, 7 and 5.
        const std::int64_t tall = n % 10 == 0 ? 2 * std::int64_t(height) : n % 5 == 0 ? std::int64_t(height * 1.5) : height;
        KgeoPoint end{static_cast<std::int32_t>(std::min<std::int64_t>(foot.x + tall, INT32_MAX)), foot.y};
        // The tip is turned a quarter turn further than the line. For a line from (0,0) to
        // (0,1000) with pitch 100 and height 5, tick 3 has its foot at (0,300) and its tip at
        // (-5,300).
        end.RotateAbout(across, foot);
        list.Add(new KgeoLine(foot, end));
    }
}

void KhbvRulerEH::AddText(const KgeoPoint& p1, const KgeoPoint& p2, KObjArray<KgeoFigure>& list) const
{
    // These sizes stand when there is no graphics context or font, or when the font reports a size
    // of 0 or less.
    std::int32_t width = 8;
    std::int32_t height = 16;
    const KhbvContext* context = Context();
    if (const KgrContext* graphics = context->GraphicsContext()) {
        if (const KgrFont* font = graphics->FontAt(context->japaneseFont)) {
            width = font->GetAverageCharWidth() > 0 ? font->GetAverageCharWidth() : width;
            height = font->GetLineHeight() > 0 ? font->GetLineHeight() : height;
        }
    }
    if (device_ != nullptr) {
        // The font sizes are device lengths, turned here into world lengths, so the text keeps its
        // size on the canvas at any zoom.
        width = device_->InverseTransformLength(width);
        height = device_->InverseTransformLength(height);
    }
    std::string text = KhbvRulerLengthText(p1, p2);
    if (Parameters().xydist != 0)
        text += "\n" + Distances(p1, p2);
    list.Add(new KgeoVectorText(p2, text.c_str(), width, height, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

void KhbvRulerEH::BuildFigures()
{
    // Adds to figures_ without emptying it. RetainMeasurement and Next clear the list before a new
    // second point is set, or the old scale would be drawn along with the new one.
    if (first_ == nullptr || second_ == nullptr || *first_ == *second_)
        return;
    AddScale(*first_, *second_, figures_);
    AddText(*first_, *second_, figures_);
    if (foot_ != nullptr && !(*foot_ == *second_))
        figures_.Add(new KgeoLine(*second_, *foot_));
    DrawFigures();
}

namespace {

// Lines and texts have separate switches so that DrawPreview can draw the scale first and select
// the font just for the text.
void DrawList(KgrDevice& device, const KObjArray<KgeoFigure>& list, int lines, int texts)
{
    for (int i = 0; i < list.Count(); ++i) {
        const KgeoFigure* figure = list[i];
        if (figure == nullptr)
            continue;
        if (lines != 0 && figure->TypeCode() == KgeoTypeLine)
            device.DrawWorldLineFigure(static_cast<const KgeoLine&>(*figure));
        else if (texts != 0 && figure->TypeCode() == KgeoTypeText)
            device.DrawText(static_cast<const KgeoText&>(*figure));
    }
}

}  // namespace

void KhbvRulerEH::DrawFigures()
{
    if (device_ == nullptr)
        return;
    device_->BeginBatch();
    device_->SetColor(Context()->printing != 0 ? 0xffff : 1);
    device_->SetFillPattern(0);
    device_->SelectFont(Context()->japaneseFont);
    DrawList(*device_, figures_, 1, 1);
    device_->SelectFont(0);
    device_->EndBatch();
}

void KhbvRulerEH::DrawPreview(const KgeoPoint& p, int erase)
{
    if (first_ == nullptr || device_ == nullptr)
        return;
    // The preview is computed afresh from the first point and p, not taken from figures_. An
    // erasing call must therefore get the same p and find the same lock and parameters, or it
    // would cover other figures than those drawn.
    const KgeoPoint q = Locked(p, *first_);
    if (q == *first_)
        return;
    KObjArray<KgeoFigure> work;
    device_->BeginBatch();
    device_->SetColor(erase != 0 ? 0 : 1);
    device_->SetFillPattern(0);
    AddScale(*first_, q, work);
    DrawList(*device_, work, 1, 0);
    work.DeleteAll();
    AddText(*first_, q, work);
    device_->SelectFont(Context()->japaneseFont);
    DrawList(*device_, work, 0, 1);
    device_->SelectFont(0);
    work.DeleteAll();
    // Drawn here so that an erasing call covers the foot line too; CancelByButton and Cancel reset
    // second_ and foot_ after that call for this reason.
    if (second_ != nullptr && foot_ != nullptr)
        device_->DrawWorldLineFigure(KgeoLine(*second_, *foot_));
    device_->EndBatch();
}

void KhbvRulerEH::SendReport() const
{
    using khbv_request::Label;
    using khbv_request::Line;
    std::string text = "\n" + Label(kMeasurementResult) + "\n";
    // Both points must be set. From (100,200) to (400,600) the rows hold 500, 300 and 400 database
    // units, each formatted in the display unit.
    text += Line(kDistance, KhbvRulerLengthText(*first_, *second_));
    if (Parameters().xydist != 0) {
        text += Line(kXDistance, Length(std::abs(double(first_->x) - second_->x)));
        text += Line(kYDistance, Length(std::abs(double(first_->y) - second_->y)));
    }
    text += std::string(64, '-') + "\n";
    KhbvSendReportText(*Context(), text);
}

// ---- Keeping and forgetting measurements ----

void KhbvRulerEH::RetainFigures()
{
    KhbvContext* context = Context();
    KgrDisplayList* list = context->GraphicsContext() != nullptr ? context->GraphicsContext()->DisplayList() : nullptr;
    if (list != nullptr) {
        // The vector borrows the pointers of figures_, so DeleteAll has to wait until the call
        // below is done. Without a display list the figures are simply dropped.
        std::vector<KgeoFigure*> figures;
        for (int i = 0; i < figures_.Count(); ++i)
            figures.push_back(figures_[i]);
        KhbvAddFiguresToDisplayList(*list, 2, 9, figures, false);
    }
    figures_.DeleteAll();
    context->DrawRuler(device_);
}

int KhbvRulerEH::RetainMeasurement()
{
    // Does nothing unless both points are placed. kept_ is not touched; OnButtonDown and OnPop
    // reset it themselves.
    if (Current() != kComplete)
        return 0;
    ClearHighlights();
    InstallMenu();
    RetainFigures();
    first_.reset();
    second_.reset();
    foot_.reset();
    return 1;
}

void KhbvRulerEH::ForgetMeasurement()
{
    // Unlike RetainMeasurement, passes nothing to the display list.
    figures_.DeleteAll();
    kept_.reset();
    first_.reset();
    second_.reset();
    foot_.reset();
}

// ---- Events ----

int KhbvRulerEH::OnHandlerMessage(KMessage* message, std::uint32_t* status)
{
    auto* named = dynamic_cast<KBaseMessage*>(message);
    // A message of another type or without a name becomes "", matches no branch and goes to the
    // base handler.
    const char* name = named != nullptr && named->name.Text() != nullptr ? named->name.Text() : "";
    if (std::strcmp(name, "DELETE_RULER") == 0) {
        if (Current() == kComplete) {
            ClearHighlights();
            InstallMenu();
            ForgetMeasurement();
        }
    } else if (std::strcmp(name, "DRAW_RULER") == 0) {
        DrawFigures();
    } else if (std::strcmp(name, "CHANGED_NORMAL") == 0) {
        EnsureCursor();
        InstallMenu();
    } else if (std::strcmp(name, "CLOSED") == 0) {
        // The cursor goes first: its callback draws nothing once first_ is null, so the preview
        // could not be taken off afterwards.
        DropCursor();
        first_.reset();
        second_.reset();
        foot_.reset();
        kept_.reset();
    } else {
        return KhbvBaseEH::OnHandlerMessage(message, status);
    }
    return 0;
}

int KhbvRulerEH::OnPush(std::uint32_t* status)
{
    InstallMenu();
    return KhbvBaseEH::OnPush(status);
}

int KhbvRulerEH::OnPop(std::uint32_t* status)
{
    KhbvContext* context = Context();
    if (savedInformation_ != 0)
        context->objectInfoShown = 1;
    // The preview comes off while the first point still exists; then a complete measurement is
    // kept and an unfinished one is lost with the resets.
    DropCursor();
    RetainMeasurement();
    first_.reset();
    second_.reset();
    foot_.reset();
    kept_.reset();
    const int result = KhbvBaseEH::OnPop(status);
    // Comes last because RetainMeasurement may have installed the ruler menu again.
    KhbvSetCanvasMenu(context, nullptr);
    return result;
}

int KhbvRulerEH::OnButtonDown(KEvent* event, std::uint32_t* status)
{
    if (event->Button() != 1 || !DataReady() || Mode() != kNormal)
        return KhbvBaseEH::OnButtonDown(event, status);
    const KgeoPoint at{event->x, event->y};
    RetainMeasurement();   // a complete measurement stays drawn; Idle again
    DropCursor();
    ResetPick();
    // The first click places the start and the second the end; a third finds the finished
    // measurement retained and starts a new one. The old second point must be gone before
    // SetFirstPoint, or the snap would be locked to it.
    if (Current() == kIdle) {
        second_.reset();
        foot_.reset();
        kept_.reset();
        SetFirstPoint(at);
    } else {
        SetSecondPoint(at);
    }
    return 0;
}

int KhbvRulerEH::OnButtonUp(KEvent* event, std::uint32_t* status)
{
    const int result = KhbvBaseEH::OnButtonUp(event, status);
    // Brings back the cursor dropped at the button press, so the preview follows the next moves.
    if (DataReady() && StrokeFlag() == 0)
        EnsureCursor();
    return result;
}

int KhbvRulerEH::OnMouseMove(KEvent* event, std::uint32_t* status)
{
    if (StrokeFlag() != 0 || Mode() != kNormal || Current() == kIdle)
        return KhbvBaseEH::OnMouseMove(event, status);
    if (Current() == kStarted && cursor_ != nullptr && device_ != nullptr) {
        // The old preview has to come off before the cursor moves, while it still has the former
        // position.
        if (cursorDrawn_ != 0)
            cursor_->Redraw(device_);
        cursor_->DrawAt({event->x, event->y}, device_);
        cursorDrawn_ = 1;
    }
    return 0;
}

int KhbvRulerEH::OnKeyInput(KEvent* event, std::uint32_t* status)
{
    // Backspace takes back one point. It is used up here in other modes too, without effect.
    if (event->KeyCode() == kBackspace) {
        if (Mode() == kNormal)
            CancelByButton();
        return 0;
    }
    HideRubberBand();   // a view change redraws the canvas under the preview
    return KhbvBaseEH::OnKeyInput(event, status);
}

void KhbvRulerEH::CancelByButton()
{
    // One step back: a complete measurement returns to its first point, a started one to none.
    if (Current() == kComplete) {
        ClearHighlights();
        InstallMenu();
        figures_.DeleteAll();
        const KgeoPoint second = *second_;
        DrawPreview(second, 1);
        second_.reset();
        foot_.reset();
        EnsureCursor();
        if (kept_ != nullptr)
            HighlightPick(*kept_);
        // The pick point returns to the first point, so that Next now looks for another object
        // there.
        SetPickPoint(*first_);
        Context()->RaiseCanvasUpdated();
    } else if (Current() == kStarted) {
        ClearHighlights();
        InstallMenu();
        DropCursor();
        first_.reset();
        Context()->RaiseCanvasUpdated();
    }
}

void KhbvRulerEH::Cancel()
{
    // Drops both points at once, where CancelByButton would keep the first.
    if (Current() == kComplete) {
        ClearHighlights();
        InstallMenu();
        DropCursor();
        figures_.DeleteAll();
        DrawPreview(*second_, 1);
        second_.reset();
        foot_.reset();
        first_.reset();
        SetPickPoint({kUnset, kUnset});
        Context()->RaiseCanvasUpdated();
    } else if (Current() == kStarted) {
        CancelByButton();
    }
}

void KhbvRulerEH::Next()
{
    if (Parameters().search == 0 || PickPoint().x == kUnset || first_ == nullptr)
        return;
    // Copied because placing a point can change the pick point. The pick is repeated at the same
    // place, and the point that was placed last is snapped anew.
    const KgeoPoint at = PickPoint();
    if (Current() == kComplete) {
        foot_.reset();
        DrawPreview(*second_, 1);
        figures_.DeleteAll();
        SetSecondPoint(at);
    } else {
        SetFirstPoint(at);
    }
}
