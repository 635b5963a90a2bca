// The dimension text block: its three texts in the block's heap, copying and release.
#include "pattern/kpat_dim_text.h"

#include <initializer_list>

#include "foundation/kgeo_round.h"
#include "pattern/kpat_dim_settings.h"

KpatDimText::_VectorText& KpatDimText::_VectorText::operator=(const _VectorText& other)
{
    KgeoVectorText::operator=(other);
    return *this;
}

KpatDimText::_VectorText::~_VectorText()
{
    FreeString();   // through the owner's Free, while this class's hooks are in effect
}

void* KpatDimText::_VectorText::Alloc(std::size_t size) const
{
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
    return *this;
}

KpatDimText::~KpatDimText()
{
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
    if (main.angle != 0.0) {
        KgeoBoxRep square;
        square.SetByCentre({0, 0}, KgeoClamp32(g), KgeoClamp32(g));
        KgeoPoint corners[4];
        square.Corners(corners);
        KgeoRotatePoints(corners, 4, main.angle, {0, 0});
        square.SetCorners(corners[0], corners[0]);
        for (const KgeoPoint& p : corners)
            square.IncludePoint(p);
        g = std::int64_t{square.x2} - square.x1;
    }
    out->SetByCentre(box.Centre(), KgeoClamp32(std::int64_t{box.x2} - box.x1 + g),
                     KgeoClamp32(std::int64_t{box.y2} - box.y1 + g));
    return out;
}
