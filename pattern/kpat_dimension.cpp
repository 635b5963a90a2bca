// The dimension bases and arrows (kpat_dimension.h).
#include "pattern/kpat_dimension.h"

#include <initializer_list>
#include <new>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "pattern/kpat_dim_figures.h"
#include "pattern/kpat_dim_settings.h"

namespace {

KgeoPoint ScaledAbout(const KgeoPoint& p, double factor, const KgeoPoint& c)
{
    return {KgeoRound(c.x + factor * (static_cast<double>(p.x) - c.x)),
            KgeoRound(c.y + factor * (static_cast<double>(p.y) - c.y))};
}

KgeoAffine RotationAbout(const KgeoPoint& centre, double angle)
{
    KgeoAffine t;
    t.RotateAbout(centre, angle);
    return t;
}

KgeoAffine MirrorAbout(const KgeoPoint& c, bool x, bool y)
{
    KgeoAffine t;
    if (x)
        t.MirrorX(c.x);
    if (y)
        t.MirrorY(c.y);
    return t;
}

}  // namespace

// ---- arrows

void KpatDimArrow::MapPoints(const KgeoAffine& t) { tip = t.Apply(tip); }

int KpatDimArrow::Rotate(double angle, const KgeoPoint& centre)
{
    MapPoints(RotationAbout(centre, angle));
    return 1;
}

void KpatDimArrow::Transform(const KgeoAffine& t)
{
    tip = t.Apply(tip);
    length = t.ScaleLength(length);
}

int KpatDimArrow::Move(const KgeoPoint& v)
{
    tip = tip + v;
    return 1;
}

int KpatDimArrow::MirrorPoint(const KgeoPoint& c)
{
    MapPoints(MirrorAbout(c, true, true));
    return 1;
}

int KpatDimArrow::MirrorX(const KgeoPoint& c)
{
    MapPoints(MirrorAbout(c, true, false));
    return 1;
}

int KpatDimArrow::MirrorY(const KgeoPoint& c)
{
    MapPoints(MirrorAbout(c, false, true));
    return 1;
}

int KpatDimArrow::Scale(double factor, const KgeoPoint& centre)
{
    tip = ScaledAbout(tip, factor, centre);
    return 1;
}

KgeoPoint KpatDimArrow::BeyondTip(const KgeoPoint& towards) const
{
    if (length < 1)
        return tip;
    KgeoPoint out;
    KgeoLine(tip, towards).PointBeforeStart(&out, length);
    return out;
}

void KpatDimAstArrow::MapPoints(const KgeoAffine& t)
{
    tip = t.Apply(tip);
    foot = t.Apply(foot);
}

void KpatDimAstArrow::Transform(const KgeoAffine& t) { MapPoints(t); }

int KpatDimAstArrow::Move(const KgeoPoint& v)
{
    tip = tip + v;
    foot = foot + v;
    return 1;
}

int KpatDimAstArrow::Scale(double factor, const KgeoPoint& centre)
{
    tip = ScaledAbout(tip, factor, centre);
    foot = ScaledAbout(foot, factor, centre);
    return 1;
}

// ---- boxes

void KpatBoxAccumulator::Include(const KgeoBoxRep& box)
{
    if (empty_) {
        box_ = box;
        empty_ = false;
    } else {
        box_.Include(box);
    }
}

void KpatBoxAccumulator::Include(const KgeoFigure& figure)
{
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    Include(box);
}

void KpatBoxAccumulator::IncludeSpan(const KgeoPoint& a, const KgeoPoint& b)
{
    KgeoBoxRep box;
    box.SetCorners(a, b);
    Include(box);
}

KgeoBoxRep* KpatBoxAccumulator::Write(KgeoBoxRep* out) const
{
    *out = empty_ ? KgeoBoxRep{} : box_;
    return out;
}

// ---- the dimension base

KpatDimension::KpatDimension(int withText)
{
    if (withText != 0)
        SetText(KpatDimText());
}

KpatDimension::KpatDimension(const KpatDimension& other) : KgeoFigure(other) { Assign(other); }

KpatDimension::~KpatDimension() { FreeText(text); }

KpatDimension& KpatDimension::Assign(const KpatDimension& other)
{
    if (this == &other)
        return *this;
    arrowPlacement = other.arrowPlacement;
    lineFlags = other.lineFlags;
    ReleaseText();
    if (other.text != nullptr)
        SetText(*other.text);
    return *this;
}

void KpatDimension::ReleaseText()
{
    FreeText(text);
    text = nullptr;
}

int KpatDimension::MeasuredLength() const { return 0; }
double KpatDimension::MeasuredAngle() const { return 0.0; }

void KpatDimension::SetText(const KgeoFigure& newText)
{
    KpatDimText* copy = nullptr;
    if (newText.TypeCode() == KgeoTypePatDimLeaderText) {
        if (void* block = Alloc(sizeof(KpatDimLeaderText)))
            copy = new (block) KpatDimLeaderText(static_cast<const KpatDimLeaderText&>(newText));
    } else if (newText.TypeCode() == KgeoTypePatDimText) {
        if (void* block = Alloc(sizeof(KpatDimText)))
            copy = new (block) KpatDimText(static_cast<const KpatDimText&>(newText));
    }
    ReleaseText();
    text = copy;
}

void KpatDimension::FreeText(KpatDimText* old)
{
    if (old == nullptr)
        return;
    old->~KpatDimText();
    Free(old);
}

KpatDimArrow KpatDimension::FirstArrow() const { return {}; }
KpatDimArrow KpatDimension::SecondArrow() const { return {}; }

int KpatDimension::Rotate(double angle, const KgeoPoint& centre) { return text ? text->Rotate(angle, centre) : 1; }

void KpatDimension::Transform(const KgeoAffine& t)
{
    if (text)
        text->Transform(t);
}

int KpatDimension::Move(const KgeoPoint& v) { return text ? text->Move(v) : 1; }
int KpatDimension::MirrorPoint(const KgeoPoint& c) { return text ? text->MirrorPoint(c) : 1; }
int KpatDimension::MirrorX(const KgeoPoint& c) { return text ? text->MirrorX(c) : 1; }
int KpatDimension::MirrorY(const KgeoPoint& c) { return text ? text->MirrorY(c) : 1; }
int KpatDimension::Scale(double factor, const KgeoPoint& centre) { return text ? text->Scale(factor, centre) : 1; }

KgeoPoint* KpatDimension::ReferencePoint(KgeoPoint* out) const
{
    KgeoBoxRep box;
    BoundingBox(&box);
    *out = box.Centre();
    return out;
}

KgeoBoxRep* KpatDimension::BoundingBox(KgeoBoxRep* out) const
{
    KpatBoxAccumulator box;
    IncludeText(box);
    return box.Write(out);
}

void KpatDimension::IncludeText(KpatBoxAccumulator& box) const
{
    if (text != nullptr)
        box.Include(*text);
}

// ---- dimensions with assist lines

KpatDimAssist::KpatDimAssist(const KpatDimension& other) : KpatDimension(other)
{
    if (const auto* assist = dynamic_cast<const KpatDimAssist*>(&other)) {
        assist->GetFirstArrow(first);
        assist->GetSecondArrow(second);
    }
}

KpatDimAssist& KpatDimAssist::Assign(const KpatDimension& other)
{
    KpatDimension::Assign(other);
    if (const auto* assist = dynamic_cast<const KpatDimAssist*>(&other)) {
        first.Assign(assist->first);
        second.Assign(assist->second);
    }
    return *this;
}

void KpatDimAssist::DimensionLine(KgeoLine& out) const { out = KgeoLine(first.tip, second.tip); }

void KpatDimAssist::AssistLine(const KpatDimAstArrow& arrow, KgeoLine& out)
{
    const KpatDimSettings& settings = KpatProcessDimSettings();
    const KgeoLine tipToFoot(arrow.tip, arrow.foot);
    KgeoPoint from;
    KgeoPoint to;
    tipToFoot.PointBeforeStart(&from, settings.extensionOffset1);
    tipToFoot.PointAfterEnd(&to, -static_cast<double>(settings.extensionOffset2));
    out = KgeoLine(from, to);
}

int KpatDimAssist::Rotate(double angle, const KgeoPoint& centre)
{
    first.Rotate(angle, centre);
    second.Rotate(angle, centre);
    return KpatDimension::Rotate(angle, centre);
}

void KpatDimAssist::Transform(const KgeoAffine& t)
{
    first.Transform(t);
    second.Transform(t);
    KpatDimension::Transform(t);
}

int KpatDimAssist::Move(const KgeoPoint& v)
{
    first.Move(v);
    second.Move(v);
    return KpatDimension::Move(v);
}

int KpatDimAssist::MirrorPoint(const KgeoPoint& c)
{
    first.MirrorPoint(c);
    second.MirrorPoint(c);
    return KpatDimension::MirrorPoint(c);
}

int KpatDimAssist::MirrorX(const KgeoPoint& c)
{
    first.MirrorX(c);
    second.MirrorX(c);
    return KpatDimension::MirrorX(c);
}

int KpatDimAssist::MirrorY(const KgeoPoint& c)
{
    first.MirrorY(c);
    second.MirrorY(c);
    return KpatDimension::MirrorY(c);
}

int KpatDimAssist::Scale(double factor, const KgeoPoint& centre)
{
    first.Scale(factor, centre);
    second.Scale(factor, centre);
    return KpatDimension::Scale(factor, centre);
}

KgeoBoxRep* KpatDimAssist::BoundingBox(KgeoBoxRep* out) const
{
    const std::int32_t overshoot = KpatProcessDimSettings().extensionOffset1;
    KpatBoxAccumulator box;
    IncludeText(box);
    for (const KpatDimAstArrow* arrow : {&first, &second}) {
        if ((arrow->flags & KpatDimAstArrow::NoAssistLine) != 0) {
            box.Include(arrow->tip);
        } else {
            KgeoPoint beyond;
            KgeoLine(arrow->foot, arrow->tip).PointAfterEnd(&beyond, overshoot);
            box.IncludeSpan(arrow->foot, beyond);
        }
    }
    if (arrowPlacement == 1) {
        box.IncludeSpan(first.tip, first.BeyondTip(second.tip));
        box.IncludeSpan(second.tip, second.BeyondTip(first.tip));
    }
    return box.Write(out);
}
