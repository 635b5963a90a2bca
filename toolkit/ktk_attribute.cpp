// Attribute values and their cached colour or font.
#include "toolkit/ktk_attribute.h"

#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"

// Builds the colour or font object when GetColor or GetFont is first called and hands out a
// pointer that the attribute keeps owning.
KtkAttribute::KtkAttribute(const char* name, const char* value, float modifier)
    : name_(name), value_(value), modifier_(modifier)
{
}

KtkAttribute::~KtkAttribute() = default;

KtkAttribColor::KtkAttribColor(const char* name, const char* value, float modifier)
    : KtkAttribute(name, value, modifier)
{
}

// Defined here because the header only declares KtkColor, and unique_ptr needs the complete type
// to delete it.
KtkAttribColor::~KtkAttribColor() = default;

KtkColor* KtkAttribColor::GetColor()
{
    if (!color_) {
        color_ = std::make_unique<KtkColor>(GetValue());
        if (GetModifier() != 0)
            color_->Shade(GetModifier());
    }
    return color_.get();
}

KtkAttribFont::KtkAttribFont(const char* name, const char* value) : KtkAttribute(name, value, 0) {}

KtkAttribFont::~KtkAttribFont() = default;

KtkFont* KtkAttribFont::GetFont()
{
    if (!font_)
        font_ = std::make_unique<KtkFont>(GetValue());
    return font_.get();
}
