// The device's world-to-device transform stack and its view: the world box is fitted into the window box
// with one scale for both axes (its centre on the window's centre), the y axis of windows mirrored so that
// world y grows upwards, and the two view flips composed on top as at most one extra entry. Then the
// mappings of points and lengths on that view: the general path here, the scaled one in line in the header.
//
// Refusals: a world or window box without width or height, a scale that the transform's ratio cannot
// hold within 100 of the exact quotient, or a window whose centre leaves no room for the view's offsets
// in 32 bits even after the world box is moved towards the origin, computes no view; SetWorldBox then
// keeps the old world box and view and answers kViewRefused.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/kgeo_round.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_unrepeated_points.h"

namespace {

constexpr int kDeviceLimit = 20000;   // device coordinates handed to drawing stay within +-20000
constexpr int kViewRefused = -3;      // SetWorldBox: no view can be computed; nothing changed

KgeoPoint Clamp(const KgeoPoint& p)
{
    return {std::clamp(p.x, -kDeviceLimit, kDeviceLimit), std::clamp(p.y, -kDeviceLimit, kDeviceLimit)};
}

std::int64_t Width(const KgeoBox& b)
{
    return std::int64_t{b.x2} - b.x1;
}

std::int64_t Height(const KgeoBox& b)
{
    return std::int64_t{b.y2} - b.y1;
}

// The ratio window / world, or false when it cannot be held within 100 of the exact quotient.
bool FitRatio(std::int64_t window, std::int64_t world, KgeoRatio* out)
{
    if (world <= 0 || window <= 0 || window > INT32_MAX || world > INT32_MAX)
        return false;
    *out = KgeoRatio(static_cast<std::int32_t>(window), static_cast<std::int32_t>(world));
    const double exact = static_cast<double>(window) / static_cast<double>(world);
    return out->den != 0 && std::fabs(exact - out->Value()) <= 100.0;
}

// The view's offsets as its transform's steps compute them (the mirror of a window about the world's centre
// line, the move by minus the centre, the scale, the move by the window's centre) in 64 bits, where the
// transform's own 32-bit steps would saturate.
struct ViewOffsets {
    std::int64_t x = 0, y = 0;
};

ViewOffsets ExactOffsets(const KgeoBox& world, const KgeoRatio& r, const KgeoPoint& windowCentre, bool mirrored)
{
    KgeoPoint c;
    world.ReferencePoint(&c);
    const std::int64_t x = KgeoClamp32(-std::int64_t{c.x});
    const std::int64_t y = (mirrored ? std::int64_t{world.y1} + world.y2 : 0) + KgeoClamp32(-std::int64_t{c.y});
    return {r.num * x / r.den + windowCentre.x, y * r.num / r.den + windowCentre.y};
}

// The shift of a view's centre coordinate that brings its offset within the limit (0 when it is there
// already). The offset moves by the scale, against the centre (with it on a mirrored axis, whose offset
// holds twice the centre); one unit beyond the quotient covers the scale's truncation.
std::int64_t CentreShift(std::int64_t offset, bool mirrored, const KgeoRatio& r, std::int64_t limit)
{
    if (std::llabs(offset) <= limit || r.num <= 0)
        return 0;
    const std::int64_t excess = std::llabs(offset) - limit;
    const std::int64_t units = (excess * r.den + r.num - 1) / r.num + 1;
    return (offset > 0) != mirrored ? units : -units;
}

}  // namespace

int KgrDevice::SetWorldBox(const KgeoBox& box)
{
    int result = 0;
    if (context_ != nullptr && Width(context_->GetViewBox()) != 0) {
        const KgeoBox& view = context_->GetViewBox();
        const KgeoPoint minimum = MinimumWorldSize();
        if (Width(box) < minimum.x || Height(box) < minimum.y)
            result = -1;
        if (Width(box) > Width(view) || Height(box) > Height(view))
            result = -2;
    }
    KgeoBox shown = box;
    if (ComputeView(&shown, windowBox_) != 1)
        return kViewRefused;
    worldBox_ = shown;
    ApplyFlips();
    UpdateView();
    return result;
}

int KgrDevice::SetWindowBox(const KgeoBox& box)
{
    WindowBoxChanging();
    windowBox_ = box;
    if (ComputeView(&worldBox_, windowBox_) != 1) {
        UpdateView();
        return 0;
    }
    ApplyFlips();
    UpdateView();
    return 1;
}

// The view's offsets are kept where a flip about the window's centre still holds them in 32 bits. A world
// box whose centre would need more (far from the origin at a large scale) is moved towards the origin until
// its offsets fit, and the box moved is the one shown and kept: the view never maps by saturated offsets.
int KgrDevice::ComputeView(KgeoBox* world, const KgeoBox& window)
{
    KgeoRatio rx, ry;
    if (!FitRatio(Width(window), Width(*world), &rx) || !FitRatio(Height(window), Height(*world), &ry))
        return 0;
    // The smaller of the two, compared exactly as fractions (denominators are positive after FitRatio).
    const bool xSmaller = static_cast<__int128>(rx.num) * ry.den <= static_cast<__int128>(ry.num) * rx.den;
    const KgeoRatio& scale = xSmaller ? rx : ry;
    KgeoPoint windowCentre;
    window.ReferencePoint(&windowCentre);
    const std::int64_t limit = INT32_MAX - 2 * std::max(std::llabs(windowCentre.x), std::llabs(windowCentre.y)) - 2;
    const ViewOffsets wanted = ExactOffsets(*world, scale, windowCentre, IsWindow());
    const std::int64_t dx = CentreShift(wanted.x, false, scale, limit), dy = CentreShift(wanted.y, IsWindow(), scale, limit);
    const KgeoBox moved(KgeoClamp32(world->x1 + dx), KgeoClamp32(world->y1 + dy), KgeoClamp32(world->x2 + dx),
                        KgeoClamp32(world->y2 + dy));
    const ViewOffsets offsets = ExactOffsets(moved, scale, windowCentre, IsWindow());
    if (std::llabs(offsets.x) > limit || std::llabs(offsets.y) > limit)
        return 0;
    KgeoPoint c;
    moved.ReferencePoint(&c);
    KgeoAffine t;
    if (IsWindow())
        t.MirrorYReal((static_cast<double>(moved.y1) + moved.y2) * 0.5);
    t.Move({KgeoClamp32(-std::int64_t{c.x}), KgeoClamp32(-std::int64_t{c.y})});
    t.Scale(scale);
    t.Move(windowCentre);
    t.xoff = static_cast<std::int32_t>(offsets.x);   // what the steps give wherever they do not saturate
    t.yoff = static_cast<std::int32_t>(offsets.y);
    *world = moved;
    KgeoAffine popped;
    while (transforms_.Depth() > 0) {
        inverses_.Pop(&popped);
        transforms_.Pop(&popped);
        UpdateView();
    }
    PushTransform(t);
    return 1;
}

namespace {

bool SameBox(const std::int32_t (&kept)[4], const KgeoBox& b)
{
    return kept[0] == b.x1 && kept[1] == b.y1 && kept[2] == b.x2 && kept[3] == b.y2;
}

void KeepBox(std::int32_t (&kept)[4], const KgeoBox& b)
{
    kept[0] = b.x1;
    kept[1] = b.y1;
    kept[2] = b.x2;
    kept[3] = b.y2;
}

bool SameAffine(const KgeoAffine& a, const KgeoAffine& b)
{
    return a.xsign == b.xsign && a.xoff == b.xoff && a.ysign == b.ysign && a.yoff == b.yoff && a.angle == b.angle &&
           a.ratio.num == b.ratio.num && a.ratio.den == b.ratio.den;
}

}  // namespace

// Every display-list node's replay starts here, so the derivation below is skipped when nothing it reads
// has changed since the last one (the shift compared as it was left, which the derivation keeps).
void KgrDevice::UpdateView()
{
    ViewInputs& last = viewInputs_;
    KgeoAffine top, inverse;
    transforms_.Top(&top);
    inverses_.Top(&inverse);
    if (transforms_.Depth() == last.depth && context_ == last.context && coordinateShift_ == last.shift &&
        lineWidth_ == last.lineWidth && (context_ == nullptr || SameBox(last.view, context_->GetViewBox())) &&
        SameBox(last.world, worldBox_) && SameBox(last.window, windowBox_) && SameAffine(top, last.top) &&
        SameAffine(inverse, last.inverse))
        return;
    DeriveView();
    last.context = context_;
    if (context_ != nullptr)
        KeepBox(last.view, context_->GetViewBox());
    KeepBox(last.world, worldBox_);
    KeepBox(last.window, windowBox_);
    last.shift = coordinateShift_;
    last.lineWidth = lineWidth_;
    last.depth = transforms_.Depth();
    last.top = top;
    last.inverse = inverse;
}

void KgrDevice::DeriveView()
{
    if (context_ != nullptr) {
        const KgeoBox& view = context_->GetViewBox();
        std::int64_t b = std::max(std::llabs(Width(view)), std::llabs(Height(view)));
        if (b == 0)
            b = 2 * Width(worldBox_);
        int k = 0;
        while (b > 32767) {
            b >>= 1;
            ++k;
        }
        RaiseCoordinateShift(k);
    }
    TopTransform(&derived_);
    scale_.Set(derived_.ratio.den);
    constexpr std::int64_t kSmallOffset = std::int64_t{1} << 30;
    constexpr std::int64_t kExactFactor = std::int64_t{1} << 21;   // times a 32-bit coordinate: below 2^52
    const std::int64_t factorX = std::int64_t{derived_.xsign} * derived_.ratio.num;
    const std::int64_t factorY = std::int64_t{derived_.ysign} * derived_.ratio.num;
    mapsByScale_ = derived_.angle == 0.0 && std::llabs(derived_.xoff) <= kSmallOffset && std::llabs(derived_.yoff) <= kSmallOffset &&
                   derived_.ratio.den >= 1 && std::llabs(factorX) < kExactFactor && std::llabs(factorY) < kExactFactor;
    if (mapsByScale_) {
        const std::int64_t offsets[2] = {derived_.xoff, derived_.yoff};
        const std::int64_t factors[2] = {factorX, factorY};
        for (int axis = 0; axis < 2; ++axis) {
            mapFactors_[axis] = static_cast<double>(factors[axis]);
            mapDenominators_[axis] = static_cast<double>(derived_.ratio.den);
            mapLow_[axis] = static_cast<double>(-KgrDeviceLimit() - offsets[axis]);
            mapHigh_[axis] = static_cast<double>(KgrDeviceLimit() - offsets[axis]);
            mapOffsets_[axis] = static_cast<std::int32_t>(offsets[axis]);
        }
    }
    deviceLineWidth_ = derived_.ScaleLength(lineWidth_);
    const int lengths[4] = {2, 10, 50, 360};
    for (int i = 0; i < 4; ++i)
        worldLengths_[i] = InverseTransformLength(lengths[i]);
    InverseTransformBox(&visibleBox_, windowBox_);
    const std::int64_t w = std::llabs(Width(windowBox_)), h = std::llabs(Height(windowBox_));
    const auto d = static_cast<std::int64_t>(KgeoRoundReal(std::sqrt(static_cast<double>(w * w + h * h))));
    hatchScanLow_ = KgeoClamp32(-d);
    hatchScanHigh_ = KgeoClamp32(std::max(w, h) + d);
}

void KgrDevice::RaiseCoordinateShift(std::int32_t shift)
{
    coordinateShift_ = std::max(coordinateShift_, shift);
}

void KgrDevice::PushTransform(const KgeoAffine& t)
{
    KgeoAffine inverse;
    t.Invert(&inverse);
    transforms_.Push(t);
    inverses_.Push(inverse);
    UpdateView();
}

KgeoAffine* KgrDevice::PopTransform(KgeoAffine* out)
{
    KgeoAffine discarded;
    inverses_.Pop(&discarded);
    transforms_.Pop(out);
    UpdateView();
    return out;
}

KgeoAffine* KgrDevice::TopTransform(KgeoAffine* out) const
{
    transforms_.Top(out);
    return out;
}

KgeoPoint* KgrDevice::TransformPoint(KgeoPoint* out, const KgeoPoint& world) const
{
    *out = TransformDepth() > 0 ? MapPoint(world) : world;
    return out;
}

KgeoPoint* KgrDevice::InverseTransformPoint(KgeoPoint* out, const KgeoPoint& device) const
{
    if (TransformDepth() == 0) {
        *out = device;
        return out;
    }
    KgeoAffine inverse;
    inverses_.Top(&inverse);
    *out = inverse.Apply(device);
    return out;
}

KgeoBox* KgrDevice::TransformBox(KgeoBox* out, const KgeoBox& world) const
{
    if (TransformDepth() == 0) {
        *out = world;
        return out;
    }
    *out = KgeoBox(MapPoint(world.corner[0]), MapPoint(world.corner[1]));
    return out;
}

KgeoBox* KgrDevice::InverseTransformBox(KgeoBox* out, const KgeoBox& device) const
{
    if (TransformDepth() == 0) {
        *out = device;
        return out;
    }
    KgeoPoint a, b;
    InverseTransformPoint(&a, device.corner[0]);
    InverseTransformPoint(&b, device.corner[1]);
    *out = KgeoBox(a, b);
    return out;
}

int KgrDevice::TransformLength(int length) const
{
    if (TransformDepth() == 0)
        return length;
    return MapLength(length);
}

int KgrDevice::InverseTransformLength(int length) const
{
    if (TransformDepth() == 0)
        return length;
    KgeoAffine top;
    TopTransform(&top);
    double ratio = top.Ratio().Value();
    if (ratio == 0.0)
        ratio = 0.00000001;
    const std::int32_t v = KgeoTruncate(length / ratio);
    return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v;
}

void KgrDevice::ToggleFlipX()
{
    flipX_ = flipX_ ? 0 : 1;
    SetWorldBox(worldBox_);
}

void KgrDevice::ToggleFlipY()
{
    flipY_ = flipY_ ? 0 : 1;
    SetWorldBox(worldBox_);
}

void KgrDevice::ApplyFlips()
{
    if (flipY_ == 1)
        ApplyFlipY();
    if (flipX_ == 1)
        ApplyFlipX();
}

// A mirror in device space about the window's centre line, composed after the top transform; a flip entry
// already on top of the view transform is replaced rather than stacked.
void KgrDevice::ApplyFlip(bool acrossX)
{
    KgeoPoint centre;
    windowBox_.ReferencePoint(&centre);
    KgeoAffine m;
    if (acrossX)
        m.MirrorX(centre.x);
    else
        m.MirrorY(centre.y);
    KgeoAffine top, n;
    TopTransform(&top);
    KgeoComposeAffine(&n, m, top);
    if (TransformDepth() > 1)
        PopTransform(&top);
    PushTransform(n);
}

void KgrDevice::ApplyFlipX()
{
    ApplyFlip(true);
}

void KgrDevice::ApplyFlipY()
{
    ApplyFlip(false);
}

KgeoPoint KgrDevice::MinimumWorldSize() const
{
    if (context_ == nullptr || Width(context_->GetViewBox()) == 0)
        return {0, 0};
    const KgeoBox& view = context_->GetViewBox();
    return {static_cast<std::int32_t>(Width(view) / 1000), static_cast<std::int32_t>(Height(view) / 1000)};
}

// ---- Mappings on the view transform ----

// A turned transform (one a caller pushed) maps through its affine record. In an unturned one, as the view
// of a window always is, each coordinate is scaled by the ratio with its sign, truncated, then moved, as the
// affine record's path for angle 0 does, except that the scaled coordinate is moved in 64 bits and clamped
// only then: clamped first, as that path does, a point beyond 2^31 after scaling would land short of its
// place under an offset near -2^31.
KgeoPoint KgrDevice::MapPointUnclamped(const KgeoPoint& p) const
{
    if (derived_.angle != 0.0)
        return derived_.Apply(p);
    const KgeoRatio& r = derived_.ratio;
    const std::int64_t x = scale_.Divide(std::int64_t{p.x} * derived_.xsign * r.num);
    const std::int64_t y = scale_.Divide(std::int64_t{p.y} * derived_.ysign * r.num);
    return {KgeoClamp32(x + derived_.xoff), KgeoClamp32(y + derived_.yoff)};
}

KgeoPoint KgrDevice::MapPointClamped(const KgeoPoint& p) const
{
    return Clamp(MapPointUnclamped(p));
}

int KgrDevice::MapLength(int length) const
{
    const KgeoRatio r = derived_.Ratio();
    if (r.den == 0)
        return 0;
    const std::int64_t v = std::int64_t{length} * r.num / r.den;
    return KgeoClamp32(v < 0 ? -v : v);
}

void KgrDevice::MapPoints(KgeoPoint* out, const KgeoPoint* points, int count) const
{
    WithPointMap([&](const auto& map) {
        for (int i = 0; i < count; ++i)
            out[i] = map(points[i]);
    });
}

int KgrDevice::MapPointsDedup(KgeoPoint* out, const KgeoPoint* points, int count) const
{
    return WithPointMap([&](const auto& map) {
        return KgrWriteUnrepeated(out, 0, count, [&](std::ptrdiff_t i) { return map(points[i]); });
    });
}

KgeoPoint KgrDevice::MapRecordOrigin(const KgrBox& box) const
{
    return MapPoint({box.x, box.y});
}

int KgrDevice::MapCircleRecord(KgrCircle* out, const KgrCircle& circle) const
{
    const KgeoPoint c = MapPoint({circle.cx, circle.cy});
    out->cx = c.x;
    out->cy = c.y;
    out->radius = MapLength(circle.radius);
    return out->radius;
}

void KgrDevice::MapBoxRecordOutline(KgeoPoint out[5], const KgrBox& box) const
{
    MapBoxRecordCorners(out, box);
    out[4] = out[0];
}

int KgrDevice::MapBoxRecordCorners(KgeoPoint out[4], const KgrBox& box) const
{
    const KgeoPoint a = MapPoint({box.x, box.y});
    const KgeoPoint b = MapPoint({KgeoClamp32(std::int64_t{box.x} + box.width), KgeoClamp32(std::int64_t{box.y} + box.height)});
    out[0] = a;
    out[1] = {b.x, a.y};
    out[2] = b;
    out[3] = {a.x, b.y};
    return 4;
}
