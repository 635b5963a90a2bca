// Style attributes: the values that a style of the style database gives to an attribute path ("background",
// "pushbutton.background"). Each keeps the lower-cased path and the value text as written; the colour form
// also holds the colour made from the value (shaded by its modifier), the font form a font made from the
// value text. A style owns its attributes; their colour and font live as long as they do.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_color.h"

#include <memory>

class KuiAttrib {
public:
    KuiAttrib(const KString& name, const KString& value) : name_(name), value_(value) {}
    KuiAttrib(const KString& name, const char* value) : name_(name), value_(value) {}
    virtual ~KuiAttrib() = default;
    KuiAttrib(const KuiAttrib&) = delete;
    KuiAttrib& operator=(const KuiAttrib&) = delete;

    virtual const KString& Name() const { return name_; }
    virtual const KString& Value() const { return value_; }
    virtual int IsColor() const { return 0; }
    virtual KuiColor* GetColor() { return nullptr; }
    virtual int IsFont() const { return 0; }
    virtual KuiFont* GetFont() { return nullptr; }

private:
    KString name_;
    KString value_;
};

class KuiAttribStr : public KuiAttrib {
public:
    using KuiAttrib::KuiAttrib;
};

class KuiAttribColor : public KuiAttrib {
public:
    KuiAttribColor(const KString& name, const KString& value, const KuiColor& color)
        : KuiAttrib(name, value), color_(color) {}
    int IsColor() const override { return 1; }
    KuiColor* GetColor() override { return &color_; }

private:
    KuiColor color_;
};

class KuiAttribFont : public KuiAttrib {
public:
    KuiAttribFont(const KString& name, const char* value) : KuiAttrib(name, value), font_(new KuiFont(value)) {}
    int IsFont() const override { return 1; }
    KuiFont* GetFont() override { return font_.get(); }

private:
    std::unique_ptr<KuiFont> font_;
};
