// The dimension text block: its three texts in the block's heap, copying and release.
#include "pattern/kpat_dim_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_dim_settings.h"

// Keeps the three texts of a dimension as one block that is copied, transformed, measured and
// compared together. The texts take their string memory through the block's own hooks, so a
// block's strings belong to that block. Transforms go through OnEachText, which stops at the first
// text that fails. Origin, StartCorner and FramePolygon share one scheme: UnrotatedBlock turns
// copies of the texts upright about a pivot, a point or box is chosen there, and the result is
// turned back about the same pivot. The frame margin comes from the process-wide settings at each
// call, so boxes follow changes to them.
KpatDimText::_VectorText& KpatDimText::_VectorText::operator=(const _VectorText& other)
{
    // owner_ is not assigned: the text goes on using the heap of the block it sits in, not that of
    // the block it was copied from.
    KgeoVectorText::operator=(other);
    return *this;
}

KpatDimText::_VectorText::~_VectorText()
{
    FreeString();   // through the owner's Free, while this class's hooks are in effect
}

void* KpatDimText::_VectorText::Alloc(std::size_t size) const
{
    // The call is virtual on the owner, so a class derived from the block can supply its own heap
    // for all three strings.
    return owner_->Alloc(size);
}

void* KpatDimText::_VectorText::Realloc(void* block, std::size_t size) const
{
    return owner_->Realloc(block, size);
}

void KpatDimText::_VectorText::Free(void* block) const
{
    owner_->Free(block);
}

// The texts are first built empty with this block as owner, since _VectorText has no copy
// constructor; the assignment then fills them.
KpatDimText::KpatDimText(const KpatDimText& other) : KgeoFigure(other)
{
    *this = other;
}

KpatDimText& KpatDimText::operator=(const KpatDimText& other)
{
    if (this == &other)
        return *this;
    word = other.word;
    main = other.main;
    tailer = other.tailer;
    tolerance = other.tolerance;
    flags = other.flags;
    extraAttribute = other.extraAttribute;
    headerLength = other.headerLength;
    originMode = other.originMode;
    for (int i = 0; i < 3; ++i)
        furtherBytes[i] = other.furtherBytes[i];
    return *this;
}

KpatDimText::~KpatDimText()
{
    // While this destructor runs, Free resolves to this class's version, which is why a derived
    // class with its own heap has to free the texts earlier. Each text's destructor calls
    // FreeString once more afterwards.
    FreeTexts();
}

void KpatDimText::FreeTexts()
{
    main.FreeString();
    tailer.FreeString();
    tolerance.FreeString();
}

KgeoPoint* KpatDimText::ReferencePoint(KgeoPoint* out) const
{
    KgeoBoxRep box;
    *out = BoundingBox(&box)->Centre();
    return out;
}

KgeoFigure* KpatDimText::Clone() const
{
    return new KpatDimText(*this);
}

int KpatDimText::TypeCode() const
{
    return KgeoTypePatDimText;
}

KgeoBoxRep* KpatDimText::BoundingBox(KgeoBoxRep* out) const
{
    KgeoBoxRep box;
    main.BoundingBox(&box);
    for (const KgeoVectorText* text : {static_cast<const KgeoVectorText*>(&tolerance), static_cast<const KgeoVectorText*>(&tailer)}) {
        KgeoBoxRep b;
        box.Include(*text->BoundingBox(&b));
    }
    const KpatDimSettings& settings = KpatProcessDimSettings();
    if (settings.textFrame == 0) {
        *out = box;
        return out;
    }
    // The frame adds the margin on both sides and the pen; turned with the text, a g x g square grows to
    // the width of its turned box.
    std::int64_t g = std::int64_t{settings.lineWidth} + 2 * std::int64_t{settings.textFrameMargin};
    // With the default settings g is 20000. For a text turned by an eighth of a turn, the square's
    // turned box is about 28284 wide, and that becomes the growth in both directions.
    if (main.angle != 0.0) {
        KgeoBoxRep square;
        square.SetByCentre({0, 0}, KgeoClamp32(g), KgeoClamp32(g));
        KgeoPoint corners[4];
        square.Corners(corners);
        KgeoRotatePoints(corners, 4, main.angle, {0, 0});
        // Starts the box again from one turned corner; including the corners in the old box would
        // keep the unturned square in it.
        square.SetCorners(corners[0], corners[0]);
        for (const KgeoPoint& p : corners)
            square.IncludePoint(p);
        g = std::int64_t{square.x2} - square.x1;
    }
    out->SetByCentre(box.Centre(), KgeoClamp32(std::int64_t{box.x2} - box.x1 + g),
                     KgeoClamp32(std::int64_t{box.y2} - box.y1 + g));
    return out;
}

// The && chain leaves the later texts untouched once one answers 0, but those already changed stay
// changed.
template <typename Op>
int KpatDimText::OnEachText(Op op)
{
    return op(static_cast<KgeoVectorText&>(main)) && op(static_cast<KgeoVectorText&>(tolerance)) &&
                   op(static_cast<KgeoVectorText&>(tailer))
               ? 1
               : 0;
}

int KpatDimText::Rotate(double angle, const KgeoPoint& c)
{
    return OnEachText([&](KgeoVectorText& t) { return t.Rotate(angle, c); });
}

void KpatDimText::Transform(const KgeoAffine& t)
{
    // The lambda answers 1 whatever happens, so the chain reaches all three texts.
    OnEachText([&](KgeoVectorText& text) {
        text.Transform(t);
        return 1;
    });
}

int KpatDimText::Move(const KgeoPoint& offset)
{
    return OnEachText([&](KgeoVectorText& t) { return t.Move(offset); });
}

int KpatDimText::MirrorPoint(const KgeoPoint& c)
{
    return OnEachText([&](KgeoVectorText& t) { return t.MirrorPoint(c); });
}

int KpatDimText::MirrorX(const KgeoPoint& c)
{
    return OnEachText([&](KgeoVectorText& t) { return t.MirrorX(c); });
}

int KpatDimText::MirrorY(const KgeoPoint& c)
{
    return OnEachText([&](KgeoVectorText& t) { return t.MirrorY(c); });
}

int KpatDimText::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    return OnEachText([&](KgeoVectorText& t) { return t.MirrorLine(a, b); });
}

int KpatDimText::Scale(double factor, const KgeoPoint& c)
{
    return OnEachText([&](KgeoVectorText& t) { return t.Scale(factor, c); });
}

namespace {

// Cuts the bytes from "from" up to "to", where a negative "to" means the end of the string. A null
// string, or a start that is negative or past the end, gives an empty result. From "R12.5", 1 and
// -1 give "12.5".
KString Part(const char* s, std::int32_t from, std::int32_t to)
{
    if (s == nullptr)
        return KString();
    const auto length = static_cast<std::int64_t>(std::strlen(s));
    if (length < from || from < 0)
        return KString();
    const std::int64_t end = to < 0 ? length : std::min<std::int64_t>(to, length);
    return KString(s + from, static_cast<int>(end - from));
}

}  // namespace

KString KpatDimText::Header() const
{
    const char* s = main.String();
    // A header length greater than the string gives an empty header; Part alone would cut it down
    // and return the whole string.
    if (s == nullptr || static_cast<std::int64_t>(std::strlen(s)) < headerLength)
        return KString();
    return Part(s, 0, headerLength);
}

KString KpatDimText::String() const
{
    return Part(main.String(), headerLength, -1);
}

KString KpatDimText::Tailer() const
{
    return KString(tailer.String());
}

KString KpatDimText::ToleranceText() const
{
    return KString(tolerance.String());
}

void KpatDimText::TextsSjisToEuc()
{
    main.ToEuc();
    tailer.ToEuc();
    tolerance.ToEuc();
}

void KpatDimText::TextsEucToSjis()
{
    main.ToSjis();
    tailer.ToSjis();
    tolerance.ToSjis();
}

KgeoBoxRep KpatDimText::UnrotatedBlock(const KgeoPoint& about) const
{
    KgeoBoxRep block;
    bool seeded = false;
    for (const KgeoVectorText* text : {static_cast<const KgeoVectorText*>(&main), static_cast<const KgeoVectorText*>(&tolerance),
                                       static_cast<const KgeoVectorText*>(&tailer)}) {
        // The copy is a plain KgeoVectorText, so it does not use the block's hooks, and the
        // block's own texts stay unturned.
        KgeoVectorText copy(*text);
        // All three turn by the main text's angle about one point, which keeps their places
        // relative to each other.
        copy.Rotate(-main.angle, about);
        KgeoBoxRep box;
        copy.BoundingBox(&box);
        // The first box is taken as it is, so that the default box does not enter the union.
        if (seeded)
            block.Include(box);
        else
            block = box;
        seeded = true;
    }
    return block;
}

KgeoPoint KpatDimText::Origin() const
{
    const KgeoBoxRep u = UnrotatedBlock(main.origin);
    std::int64_t xa = u.x1, xb = u.x2, ya = u.y1, yb = u.y2;
    const bool mirroredX = (main.mirrorFlags & 1) != 0, mirroredY = (main.mirrorFlags & 2) != 0;
    // After the swaps xb and yb are the left and lower sides as the text reads, xa and ya the
    // right and upper ones. Unmirrored, xb is x1 and yb is y1; mirror bit 1 exchanges left and
    // right, bit 2 lower and upper, and with both set nothing needs swapping.
    if (mirroredX && !mirroredY)
        std::swap(ya, yb);
    else if (mirroredY && !mirroredX)
        std::swap(xa, xb);
    else if (!mirroredX && !mirroredY) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    // The upper and right bits win over the centre bits. For an unmirrored block of x 100 to 300
    // and y 0 to 50, mode 6 (right, centre) gives (300, 25).
    const std::int64_t y = (originMode & OriginUpper) ? ya : (originMode & OriginCentreY) ? (ya + yb + 1) / 2 : yb;
    const std::int64_t x = (originMode & OriginRight) ? xa : (originMode & OriginCentreX) ? (xa + xb + 1) / 2 : xb;
    KgeoPoint origin{KgeoClamp32(x), KgeoClamp32(y)};
    // The pivot has to be the one given to UnrotatedBlock above, or the point would not land back
    // on the turned block.
    origin.RotateAbout(main.angle, main.origin);
    return origin;
}

int KpatDimText::MoveOriginTo(const KgeoPoint& p)
{
    const KgeoPoint from = Origin();
    if (from == p)
        return 1;
    // Move is virtual, so a leader text brings its arrow and points along.
    return Move(p - from);
}

int KpatDimText::SetOriginMode(std::int32_t mode)
{
    // The origin must be read before the mode changes. For an upright, unmirrored block from x 0
    // to 100, going from left to right moves the origin to 100, and the move back by 100 leaves
    // the block at -100 to 0.
    const KgeoPoint kept = Origin();
    originMode = mode;
    return MoveOriginTo(kept);
}

KgeoPoint KpatDimText::StartCorner() const
{
    const KgeoPoint about = Origin();
    const KgeoBoxRep u = UnrotatedBlock(about);
    const bool mirroredX = (main.mirrorFlags & 1) != 0, mirroredY = (main.mirrorFlags & 2) != 0;
    // This is the corner that origin mode 0 would choose, whatever the current mode is.
    KgeoPoint corner{mirroredX ? u.x2 : u.x1, mirroredY ? u.y2 : u.y1};
    if (!KgeoIsRealZero(main.angle))
        corner.RotateAbout(main.angle, about);
    return corner;
}

void KpatDimText::FramePolygon(KgeoPolygon& out) const
{
    const KgeoPoint about = Origin();
    KgeoBoxRep u = UnrotatedBlock(about);
    // The margin is added while the block is upright, so it stays even along the text's sides
    // after the turn. The line width is not added here, and the textFrame setting is not
    // consulted.
    u.Expand(KpatProcessDimSettings().textFrameMargin);
    KgeoPoint corners[4];
    u.Corners(corners);
    out = KgeoPolygon(corners, 4);
    if (!KgeoIsRealZero(main.angle))
        out.Rotate(main.angle, about);
}

int KpatDimText::IsEqual(const KgeoFigure& other) const
{
    if (other.TypeCode() != TypeCode())
        return 0;
    // The cast relies on the type code check above.
    const auto& o = static_cast<const KpatDimText&>(other);
    // Origins are compared as points, so equal strings at different places are not equal.
    if (Origin() != o.Origin())
        return 0;
    return KgeoStrCompare(main.String(), o.main.String()) == 0 && headerLength == o.headerLength &&
                   KgeoStrCompare(tailer.String(), o.tailer.String()) == 0 &&
                   KgeoStrCompare(tolerance.String(), o.tolerance.String()) == 0
               ? 1
               : 0;
}

const char* KpatOriginModeLabel(std::int32_t mode, std::int32_t* message)
{
    struct Label {
        std::int32_t mode;
        const char* text;
        std::int32_t message;
    };
    static constexpr Label kLabels[] = {
        {0, "LEFT_LOWER", 57845},   {1, "CENTER_LOWER", 57848}, {2, "RIGHT_LOWER", 57851},
        {4, "LEFT_CENTER", 57846},  {5, "JUST_CENTER", 57849},  {6, "RIGHT_CENTER", 57852},
        {8, "LEFT_UPPER", 57847},   {9, "CENTER_UPPER", 57850}, {10, "RIGHT_UPPER", 57853},
    };
    // A mode without an entry, such as 3, keeps this first label. The message number is optional
    // and is written only for a non-null pointer.
    const Label* found = &kLabels[0];
    for (const Label& l : kLabels) {
        if (l.mode == mode)
            found = &l;
    }
    if (message != nullptr)
        *message = found->message;
    return found->text;
}

void KpatSetTextDirection(std::int16_t* direction, double degrees)
{
    // Infinite and NaN angles count as 0, and the rest are limited to 1e15 either way, because
    // converting a double outside the integer's range is undefined.
    long long q = static_cast<long long>(std::trunc(std::isfinite(degrees) ? std::fmax(std::fmin(degrees, 1e15), -1e15) / 45.0 : 0.0));
    if (q >= 8)
        q %= 8;
    // 450 degrees gives 10 and, modulo 8, 2; -90 gives -2 and ends as 0 here.
    if (q < 0)
        q = 0;
    *direction = static_cast<std::int16_t>(q);
}
