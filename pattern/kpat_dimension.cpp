// Dimension figures: see kpat_dimension.h.
#include "pattern/kpat_dimension.h"

#include "geometry/kgeo_affine.h"
#include "pattern/kpat_dim_leader_text.h"

#include <new>
#include <utility>

// Transforms, copies and releases the parts of the dimension figures: their arrows and the text
// block. A two-arrow dimension passes an operation to both arrows, then to the text, whose answer
// is returned, with 1 standing in when there is no text. Arrow operations that build an affine go
// through the virtual Map, so an assist arrow's foot follows its tip without further overrides.
// The text pointer is owned: SetText and AdoptText fill it, ReleaseText empties it through
// FreeText. The Assign methods chain up the class levels, each adding its own fields.
int KpatDimArrow::Rotate(double angle, const KgeoPoint& centre)
{
    KgeoAffine t;
    t.RotateAbout(centre, angle);
    Map(t);
    return 1;
}

void KpatDimArrow::Transform(const KgeoAffine& t)
{
    Map(t);
    length = t.ScaleLength(length);
}

int KpatDimArrow::Move(const KgeoPoint& offset)
{
    tip += offset;
    return 1;
}

int KpatDimArrow::MirrorPoint(const KgeoPoint& c)
{
    // Both axis mirrors go into one affine, so Map runs once and takes each point through c.
    KgeoAffine t;
    t.MirrorX(c.x);
    t.MirrorY(c.y);
    Map(t);
    return 1;
}

int KpatDimArrow::MirrorX(const KgeoPoint& c)
{
    KgeoAffine t;
    t.MirrorX(c.x);
    Map(t);
    return 1;
}

int KpatDimArrow::MirrorY(const KgeoPoint& c)
{
    KgeoAffine t;
    t.MirrorY(c.y);
    Map(t);
    return 1;
}

int KpatDimArrow::Scale(double factor, const KgeoPoint& centre)
{
    KgeoScalePoints(&tip, 1, factor, centre);
    return 1;
}

void KpatDimArrow::Map(const KgeoAffine& t)
{
    tip = t.Apply(tip);
}

void KpatDimAstArrow::Transform(const KgeoAffine& t)
{
    Map(t);
}

// The base version changes the tip directly and not through Map, so the foot needs this override,
// as it does in Scale; Rotate and the mirrors need none.
int KpatDimAstArrow::Move(const KgeoPoint& offset)
{
    tip += offset;
    foot += offset;
    return 1;
}

int KpatDimAstArrow::Scale(double factor, const KgeoPoint& centre)
{
    KgeoPoint points[2] = {tip, foot};
    KgeoScalePoints(points, 2, factor, centre);
    tip = points[0];
    foot = points[1];
    return 1;
}

void KpatDimAstArrow::Map(const KgeoAffine& t)
{
    tip = t.Apply(tip);
    foot = t.Apply(foot);
}

KpatDimension::KpatDimension(int withText)
{
    // A virtual call in a constructor stays at this class, so this runs KpatDimension::SetText
    // whatever class is being built.
    if (withText)
        SetText(KpatDimText());
}

KpatDimension::KpatDimension(const KpatDimension& other) : KgeoFigure(other)
{
    // m_text starts null, so the release inside Assign frees nothing here. Assign leaves the
    // KgeoFigure part alone; the base copy constructor has dealt with it.
    Assign(other);
}

KpatDimension::~KpatDimension()
{
    // The derived destructors have already run, so FreeText resolves to this class's version and
    // not to an override.
    ReleaseText();
}

template <class Op>
int KpatDimension::OnText(Op op)
{
    return m_text ? op(*m_text) : 1;
}

int KpatDimension::Rotate(double angle, const KgeoPoint& centre)
{
    return OnText([&](KpatDimText& text) { return text.Rotate(angle, centre); });
}

void KpatDimension::Transform(const KgeoAffine& t)
{
    if (m_text)
        m_text->Transform(t);
}

int KpatDimension::Move(const KgeoPoint& offset)
{
    return OnText([&](KpatDimText& text) { return text.Move(offset); });
}

int KpatDimension::MirrorPoint(const KgeoPoint& c)
{
    return OnText([&](KpatDimText& text) { return text.MirrorPoint(c); });
}

int KpatDimension::MirrorX(const KgeoPoint& c)
{
    return OnText([&](KpatDimText& text) { return text.MirrorX(c); });
}

int KpatDimension::MirrorY(const KgeoPoint& c)
{
    return OnText([&](KpatDimText& text) { return text.MirrorY(c); });
}

int KpatDimension::Scale(double factor, const KgeoPoint& centre)
{
    return OnText([&](KpatDimText& text) { return text.Scale(factor, centre); });
}

KgeoPoint* KpatDimension::ReferencePoint(KgeoPoint* out) const
{
    // BoundingBox is virtual, so a class that overrides it, such as KpatArrowPair, gets the centre
    // of its own wider box.
    KgeoBoxRep box;
    *out = BoundingBox(&box)->Centre();
    return out;
}

KgeoBoxRep* KpatDimension::BoundingBox(KgeoBoxRep* out) const
{
    if (m_text)
        return m_text->BoundingBox(out);
    *out = KgeoBoxRep();
    return out;
}

void KpatDimension::SetText(const KgeoFigure& text)
{
    // The old text goes first and leaves m_text null; if Alloc then answers null, the dimension is
    // left without a text.
    ReleaseText();
    const auto& source = static_cast<const KpatDimText&>(text);
    if (text.TypeCode() == KgeoTypePatDimLeaderText) {
        if (void* block = Alloc(sizeof(KpatDimLeaderText)))
            m_text = ::new (block) KpatDimLeaderText(source);
    } else if (void* block = Alloc(sizeof(KpatDimText))) {
        m_text = ::new (block) KpatDimText(source);
    }
}

void KpatDimension::FreeText(KpatDimText* text)
{
    if (!text)
        return;
    // Undoes the placement new of SetText: the destructor is called by hand because a delete
    // expression would not return the block through this figure's Free.
    text->~KpatDimText();
    Free(text);
}

void KpatDimension::Assign(const KpatDimension& other)
{
    // Without this test, ReleaseText would destroy the very text that SetText is about to copy.
    if (this == &other)
        return;
    arrowPlacement = other.arrowPlacement;
    lineFlags = other.lineFlags;
    ReleaseText();
    if (other.m_text)
        SetText(*other.m_text);
}

void KpatDimension::AdoptText(KpatDimText* text)
{
    ReleaseText();
    m_text = text;
}

void KpatDimension::ReleaseText()
{
    // The member is cleared before the text is destroyed, so m_text does not point at a dying
    // text, and a second release passes null, which FreeText ignores.
    KpatDimText* text = std::exchange(m_text, nullptr);
    FreeText(text);
}

template <class Arrow>
void KpatArrowPair<Arrow>::Assign(const KpatArrowPair& other)
{
    KpatDimension::Assign(other);
    first = other.first;
    second = other.second;
}

template <class Arrow>
int KpatArrowPair<Arrow>::Rotate(double angle, const KgeoPoint& centre)
{
    first.Rotate(angle, centre);
    second.Rotate(angle, centre);
    return KpatDimension::Rotate(angle, centre);
}

template <class Arrow>
void KpatArrowPair<Arrow>::Transform(const KgeoAffine& t)
{
    // The arrow class decides about the length: a plain arrow scales it, an assist arrow keeps it.
    first.Transform(t);
    second.Transform(t);
    KpatDimension::Transform(t);
}

template <class Arrow>
int KpatArrowPair<Arrow>::Move(const KgeoPoint& offset)
{
    first.Move(offset);
    second.Move(offset);
    return KpatDimension::Move(offset);
}

template <class Arrow>
int KpatArrowPair<Arrow>::MirrorPoint(const KgeoPoint& c)
{
    first.MirrorPoint(c);
    second.MirrorPoint(c);
    return KpatDimension::MirrorPoint(c);
}

template <class Arrow>
int KpatArrowPair<Arrow>::MirrorX(const KgeoPoint& c)
{
    first.MirrorX(c);
    second.MirrorX(c);
    return KpatDimension::MirrorX(c);
}

template <class Arrow>
int KpatArrowPair<Arrow>::MirrorY(const KgeoPoint& c)
{
    first.MirrorY(c);
    second.MirrorY(c);
    return KpatDimension::MirrorY(c);
}

template <class Arrow>
int KpatArrowPair<Arrow>::Scale(double factor, const KgeoPoint& centre)
{
    first.Scale(factor, centre);
    second.Scale(factor, centre);
    return KpatDimension::Scale(factor, centre);
}

// The member templates are defined in this source file, so both arrow kinds are instantiated here
// for the other sources that include the header.
template class KpatArrowPair<KpatDimAstArrow>;
template class KpatArrowPair<KpatDimArrow>;

KpatLinearDimension::KpatLinearDimension(const KpatLinearDimension& other)
    : KpatDimAssist(other), linearOption(other.linearOption), measureDirection(other.measureDirection) {}

void KpatLinearDimension::Assign(const KpatLinearDimension& other)
{
    KpatDimAssist::Assign(other);
    linearOption = other.linearOption;
    measureDirection = other.measureDirection;
}

KpatAngleDimension::KpatAngleDimension(const KpatAngleDimension& other) : KpatDimAssist(other), angleMode(other.angleMode) {}

void KpatAngleDimension::Assign(const KpatAngleDimension& other)
{
    KpatDimAssist::Assign(other);
    angleMode = other.angleMode;
}

void KpatAngleDimension::SwapArrows()
{
    std::swap(first, second);
}

void KpatAngleDimension::Transform(const KgeoAffine& t)
{
    KpatDimAssist::Transform(t);
    // One mirrored axis reverses the sense of turning, two restore it. With assist line directions
    // of 90 and 0 degrees the angle is 90; mirrored to 90 and 180 it would read 270, and with the
    // arrows swapped it is 180 less 90, again 90.
    const int mirrored = t.MirrorFlags(0);
    if (mirrored == 1 || mirrored == 2)
        SwapArrows();
}

int KpatAngleDimension::MirrorX(const KgeoPoint& c)
{
    // The mirror calls do not pass through Transform, so they swap for themselves. MirrorPoint has
    // no override because it mirrors in both axes.
    SwapArrows();
    return KpatDimAssist::MirrorX(c);
}

int KpatAngleDimension::MirrorY(const KgeoPoint& c)
{
    SwapArrows();
    return KpatDimAssist::MirrorY(c);
}
