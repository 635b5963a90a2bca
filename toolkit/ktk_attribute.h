// Attribute values of the style database: a name, the value text as written in the style file and a
// colour modifier. A colour value makes its KtkColor (named, then shaded by the modifier) on first use and
// keeps it; a font value likewise makes its KtkFont.
#pragma once

#include "foundation/k_string.h"

#include <memory>

class KtkColor;
class KtkFont;

class KtkAttribute {
public:
    KtkAttribute(const char* name, const char* value, float modifier);
    virtual ~KtkAttribute();
    KtkAttribute(const KtkAttribute&) = delete;
    KtkAttribute& operator=(const KtkAttribute&) = delete;

    virtual const char* GetName() const { return name_.Text(); }
    virtual const char* GetValue() const { return value_.Text(); }
    virtual float GetModifier() const { return modifier_; }
    virtual int IsColor() const { return 0; }
    virtual int IsFont() const { return 0; }
    virtual int IsString() const { return 0; }

private:
    KString name_;
    KString value_;
    float modifier_;
};

class KtkAttribStr : public KtkAttribute {
public:
    KtkAttribStr(const char* name, const char* value) : KtkAttribute(name, value, 0) {}
    int IsString() const override { return 1; }
};

class KtkAttribColor : public KtkAttribute {
public:
    KtkAttribColor(const char* name, const char* value, float modifier);
    ~KtkAttribColor() override;
    int IsColor() const override { return 1; }
    KtkColor* GetColor();

private:
    std::unique_ptr<KtkColor> color_;
};

class KtkAttribFont : public KtkAttribute {
public:
    KtkAttribFont(const char* name, const char* value);
    ~KtkAttribFont() override;
    int IsFont() const override { return 1; }
    KtkFont* GetFont();

private:
    std::unique_ptr<KtkFont> font_;
};
