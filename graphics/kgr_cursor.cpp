// The figure cursor: its lists, drawing in exclusive-or mode, redrawing and cloning.
#include "graphics/kgr_cursor.h"

#include <algorithm>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_point_helpers.h"

namespace {

// Each coordinate is summed in 64 bits before KgeoClamp32 brings it back to 32, because two large
// coordinates would overflow an int: 2,000,000,000 + 500,000,000 does not fit one.
KgeoPoint Plus(const KgeoPoint& a, const KgeoPoint& b)
{
    return {KgeoClamp32(std::int64_t{a.x} + b.x), KgeoClamp32(std::int64_t{a.y} + b.y)};
}

// The difference is formed in 64 bits as in Plus. DrawFixed also negates a shift with it, as
// Minus({0, 0}, t), and there the lowest 32-bit value has no 32-bit negative.
KgeoPoint Minus(const KgeoPoint& a, const KgeoPoint& b)
{
    return {KgeoClamp32(std::int64_t{a.x} - b.x), KgeoClamp32(std::int64_t{a.y} - b.y)};
}

// Pushes the top transform with a translation by t applied first.
void PushTranslation(KgrDevice* device, const KgeoPoint& t)
{
    // The translation is composed with the present top instead of replacing it, so the view's own
    // mapping still applies. Each call needs one PopTranslation, or whatever is drawn next on the
    // device is shifted too.
    KgeoAffine move, top, composed;
    move.Move(t);
    device->TopTransform(&top);
    KgeoComposeAffine(&composed, top, move);
    device->PushTransform(composed);
}

void PopTranslation(KgrDevice* device)
{
    // PopTransform hands back what it removes; the drawing needs only the removal, so the value is
    // dropped.
    KgeoAffine popped;
    device->PopTransform(&popped);
}

}  // namespace

KgrCursor::KgrCursor(const KgeoPoint* anchor)
{
    // Without an anchor the base keeps (0, 0). KgrFigCursor is constructed that way, and its fixed
    // figures then move by the whole mouse point.
    if (anchor != nullptr)
        anchor_ = *anchor;
}

KgrFigCursor::KgrFigCursor() = default;

KgrFigCursor::~KgrFigCursor() = default;

// Finds the group and then the kind by a linear search, appending either when absent, which gives
// the lists their first-added order. Callers fill the returned entry at once: a later entry in the
// same list can move the storage and leave the reference dangling.
KgrFigCursor::Entry& KgrFigCursor::NewEntry(int group, int kind)
{
    auto g = std::find_if(groups_.begin(), groups_.end(), [&](const GroupList& l) { return l.group == group; });
    if (g == groups_.end())
        g = groups_.insert(groups_.end(), GroupList{group, {}});
    auto k = std::find_if(g->kinds.begin(), g->kinds.end(), [&](const KindList& l) { return l.kind == kind; });
    if (k == g->kinds.end())
        k = g->kinds.insert(g->kinds.end(), KindList{kind, {}});
    return k->entries.emplace_back();
}

// Null stands for both a missing group and a missing kind, so callers test the pointer before they
// loop. The pointer holds only until the lists change.
const std::vector<KgrFigCursor::Entry>* KgrFigCursor::Entries(int group, int kind) const
{
    for (const GroupList& g : groups_)
        if (g.group == group)
            for (const KindList& k : g.kinds)
                if (k.kind == kind)
                    return &k.entries;
    return nullptr;
}

// The colour reaches the device at the next DrawAt. Change it while the cursor is erased: a Redraw
// in another colour would not cancel what is on the screen.
int KgrFigCursor::SetColor(int colour)
{
    colour_ = colour;
    return 1;
}

// Only the key and its reference point are kept; the records are looked up by the device at each
// drawing.
void KgrFigCursor::AddDisplayKey(int key, const KgeoPoint& reference)
{
    Entry& e = NewEntry(kFixed, kDisplayKey);
    e.key = key;
    e.p0 = reference;
}

void KgrFigCursor::AddText(const KgeoText& text)
{
    NewEntry(kFixed, kText).figure = std::make_unique<KgeoVectorText>(text);
}

// The entry owns a clone, so the caller's circle may change or go away afterwards. The arcs and
// boxes below are kept in the same way.
void KgrFigCursor::AddCircle(const KgeoCircle& circle)
{
    NewEntry(kFixed, kCircle).figure.reset(circle.Clone());
}

void KgrFigCursor::AddArc(const KgeoArc& arc)
{
    NewEntry(kFixed, kArc).figure.reset(arc.Clone());
}

void KgrFigCursor::AddBox(const KgeoBox& box)
{
    NewEntry(kFixed, kBox).figure.reset(box.Clone());
}

// Only the first two points count: a polyline of five points gives one segment. A figure with
// fewer than two points, or with no point array, adds nothing.
void KgrFigCursor::AddLine(const KgeoFigure& figure)
{
    if (figure.PointCount() < 2 || figure.Points() == nullptr)
        return;
    NewEntry(kFixed, kLine).figure = std::make_unique<KgeoLine>(figure.Points()[0], figure.Points()[1]);
}

void KgrFigCursor::AddPoint(const KgeoPoint& point)
{
    NewEntry(kFixed, kPoint).figure = std::make_unique<KgeoDot>(point);
}

// One end stays at p0, the other follows the mouse at the offset: with offset (10, -5) and the
// mouse at (100, 50) the line ends at (110, 45).
void KgrFigCursor::AddRubberLine(const KgeoPoint& p0, const KgeoPoint& offset)
{
    Entry& e = NewEntry(kRubber, kLine);
    e.p0 = p0;
    e.offset = offset;
}

// The entry's offset stays (0, 0), so the moving corner is the mouse point itself. DrawRubber
// relies on this when the crosshair is on.
void KgrFigCursor::AddRubberBox(const KgeoPoint& p0)
{
    NewEntry(kRubber, kBox).p0 = p0;
}

void KgrFigCursor::AddRubberCircle(const KgeoPoint& centre, const KgeoPoint& offset)
{
    Entry& e = NewEntry(kRubber, kCircle);
    e.p0 = centre;
    e.offset = offset;
}

// Two points of the circle are fixed, and the third is the mouse point plus the offset.
void KgrFigCursor::AddRubberCircle3(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& offset)
{
    Entry& e = NewEntry(kRubber, kCircle3);
    e.p0 = p0;
    e.p1 = p1;
    e.offset = offset;
}

void KgrFigCursor::AddRubberArc(const KgeoPoint& p0, const KgeoPoint& p1, const KgeoPoint& offset)
{
    Entry& e = NewEntry(kRubber, kArc);
    e.p0 = p0;
    e.p1 = p1;
    e.offset = offset;
}

// DrawAt calls the function after the cursor's own figures, still in exclusive-or mode and the
// cursor's colour. It must draw the same thing for the same point, or Redraw leaves traces.
void KgrFigCursor::SetDrawCallback(void* userData, DrawCallback callback)
{
    userData_ = userData;
    callback_ = callback;
}

int KgrFigCursor::SetOverrides(int flags)
{
    if (flags < 0 || flags > 31)
        return 0;
    overrides_ = flags;
    // The separate flag tells an explicit 0 from overrides never set: with 0 set, DrawAt lifts the
    // device's overrides while it draws; when unset, it leaves them alone.
    overridesSet_ = 1;
    return 1;
}

// The last point is kept, so a Redraw after this draws only the crosshair and the callback. Erase
// the cursor before freeing its figures.
void KgrFigCursor::FreeFigures()
{
    groups_.clear();
}

void KgrFigCursor::DrawRubber(const KgeoPoint& point, KgrDevice* device) const
{
    for (const GroupList& g : groups_) {
        if (g.group != kRubber)
            continue;
        for (const KindList& k : g.kinds) {
            for (const Entry& e : k.entries) {
                const KgeoPoint q = Plus(point, e.offset);
                switch (k.kind) {
                case kLine: device->DrawWorldLine(e.p0, q); break;
                case kBox:
                    // With the crosshair on, only the two sides that meet at p0 are drawn. The
                    // other two lie on the crosshair lines through the mouse point, and drawing
                    // them again in exclusive-or mode would erase those stretches.
                    if (crosshair_) {
                        device->DrawWorldLine(e.p0, {e.p0.x, q.y});
                        device->DrawWorldLine(e.p0, {q.x, e.p0.y});
                    } else {
                        device->DrawWorldBox(KgeoBox(e.p0, q));
                    }
                    break;
                case kCircle:
                    // The radius is the rounded distance from the centre to the moving point:
                    // centre (0, 0) and q (30, 40) give 50.
                    device->DrawWorldCircle(KgeoCircle(e.p0, KgeoRound(KgrDistance(q, e.p0))));
                    break;
                case kCircle3:
                    // A third point equal to one of the fixed points leaves no definite circle, so
                    // nothing is drawn until the mouse moves away.
                    if (!(q == e.p0) && !(q == e.p1))
                        device->DrawWorldCircle(KgeoCircle(e.p0, e.p1, q));
                    break;
                case kArc: {
                    KgeoPoint a, b, c;
                    // DrawArc3Points takes device pixels, unlike the world operations used for the
                    // other kinds, so the three points are mapped first.
                    device->TransformPoint(&a, e.p0);
                    device->TransformPoint(&b, e.p1);
                    device->TransformPoint(&c, q);
                    device->DrawArc3Points(a, b, c);
                    break;
                }
                default: break;
                }
            }
        }
    }
}

void KgrFigCursor::DrawFixed(const KgeoPoint& point, KgrDevice* device) const
{
    // The shift that carries the anchor to the mouse point; every fixed figure gets this one.
    const KgeoPoint t = Minus(point, anchor_);
    bool translated = translate_ != 0;
    if (translated)
        PushTranslation(device, t);
    // Draws one figure where it is (under the pushed translation) or moved there and back.
    auto place = [&](KgeoFigure& figure, auto&& draw) {
        // Without the pushed transform the stored figure itself is moved, then moved back after
        // drawing. Skipping the return would add each shift to the next.
        if (!translated)
            figure.Move(t);
        draw(figure);
        if (!translated)
            figure.Move(Minus({0, 0}, t));
    };
    // Kinds are drawn in this order whatever the order they were added in. Circles through three
    // points are missing because they exist only as rubber figures.
    for (int kind : {kPoint, kLine, kBox, kCircle, kArc, kText}) {
        const std::vector<Entry>* entries = Entries(kFixed, kind);
        for (std::size_t i = 0; entries != nullptr && i < entries->size(); ++i) {
            KgeoFigure& f = *(*entries)[i].figure;
            place(f, [&](KgeoFigure& g) {
                // The casts rest on the Add methods, which store one figure class under each kind.
                // A new kind needs its Add method, this switch and the list above to agree.
                switch (kind) {
                case kPoint: device->DrawWorldDot(static_cast<KgeoDot&>(g).position); break;
                case kLine: device->DrawWorldLineFigure(static_cast<KgeoLine&>(g)); break;
                case kBox: device->DrawWorldBox(static_cast<KgeoBox&>(g)); break;
                case kCircle: device->DrawWorldCircle(static_cast<KgeoCircle&>(g)); break;
                case kArc: device->DrawWorldArc(static_cast<KgeoArc&>(g)); break;
                default: device->DrawText(static_cast<KgeoText&>(g)); break;
                }
            });
        }
    }
    if (const std::vector<Entry>* keys = Entries(kFixed, kDisplayKey)) {
        // Display keys carry their own reference points, so the shared translation comes off
        // first; left on, it would shift them twice. Clearing the flag keeps the pop at the end
        // from running again.
        if (translated)
            PopTranslation(device);
        translated = false;
        for (const Entry& e : *keys) {
            // Shifts the key so that its reference point lands on the moved anchor: with t (100,
            // 100) and reference (30, 20) the shift is (70, 80). This goes through the transform
            // even when translation by transform is off, as there is no stored figure to move.
            PushTranslation(device, Minus(t, e.p0));
            device->DrawDisplayKey(e.key);
            PopTranslation(device);
        }
    }
    if (translated)
        PopTranslation(device);
}

void KgrFigCursor::DrawAt(const KgeoPoint& point, KgrDevice* device)
{
    // The device's overrides, exclusive-or mode and colour are saved here and put back at the end,
    // so drawing the cursor leaves these settings for the other drawing on the device.
    const int savedOverrides = device->AttributeOverrides();
    const bool overriding = overridesSet_ == 1 && savedOverrides != overrides_;
    if (overriding)
        device->SetAttributeOverrides(overrides_);
    const int savedXor = device->GetXorMode();
    device->SetXorMode(1);
    const int savedColour = device->Color();
    device->SetColor(colour_);
    if (crosshair_) {
        KgeoPoint p;
        // The window box and DrawThinLine are in pixels, so the mouse point is mapped before the
        // lines are run across the whole window.
        device->TransformPoint(&p, point);
        const KgeoBox& w = device->WindowBox();
        device->DrawThinLine({p.x, w.y1}, {p.x, w.y2});
        device->DrawThinLine({w.x1, p.y}, {w.x2, p.y});
    }
    DrawRubber(point, device);
    if (!lastPoint_)
        lastPoint_ = point;
    DrawFixed(point, device);
    if (callback_ != nullptr)
        callback_(userData_, point, device);
    device->SetColor(savedColour);
    device->SetXorMode(savedXor);
    device->Sync();
    // Redraw erases at this point, so it must be the one just drawn.
    lastPoint_ = point;
    if (overriding)
        device->SetAttributeOverrides(savedOverrides);
}

// Does nothing before the first DrawAt. To move the cursor, call Redraw and then DrawAt with the
// new point; a second Redraw in a row brings the cursor back.
void KgrFigCursor::Redraw(KgrDevice* device)
{
    if (lastPoint_)
        DrawAt(*lastPoint_, device);
}

// Entries are appended to those already held, so the receiver should be empty, as it is in Clone.
// The callback, the translation flag and the overrides stay the receiver's own.
void KgrFigCursor::CopyFrom(const KgrFigCursor& other)
{
    anchor_ = other.anchor_;
    ownerWindow_ = other.ownerWindow_;
    colour_ = other.colour_;
    crosshair_ = other.crosshair_;
    lastPoint_ = other.lastPoint_;
    for (const GroupList& g : other.groups_) {
        for (const KindList& k : g.kinds) {
            for (const Entry& e : k.entries) {
                Entry& copy = NewEntry(g.group, k.kind);
                // Rubber entries and display keys have no figure; the others are cloned, so the
                // two cursors share none and can be destroyed in either order.
                if (e.figure != nullptr)
                    copy.figure.reset(e.figure->Clone());
                copy.p0 = e.p0;
                copy.p1 = e.p1;
                copy.offset = e.offset;
                copy.key = e.key;
            }
        }
    }
}

std::unique_ptr<KgrCursor> KgrFigCursor::Clone() const
{
    auto clone = std::make_unique<KgrFigCursor>();
    clone->CopyFrom(*this);
    return clone;
}
