// The UI layer's colour and font values. A KuiColor holds three 16-bit components (0 to 65535, kept in
// 32-bit integers) and the name it was given; the toolkit resolves the name (a "#rrggbb" text, a system
// colour name or a name of the colour-name table) into the components. A KuiFont is a font specification
// text of the form family/size/style ("Lucida Console/12/Normal") as the toolkit expects it.
// Colours and fonts handed out by the style stack and the session stay owned by them; callers do not free
// them.
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_font.h"

#include <cstdint>

class KuiColor {
public:
    KuiColor() = default;                     // black, no name
    KuiColor(int red, int green, int blue);   // no name
    KuiColor(const KuiColor& other) = default;
    explicit KuiColor(const char* name) { SetName(name); }
    explicit KuiColor(const KString& name) { SetName(name.Text()); }
    KuiColor& operator=(const KuiColor& other) = default;
    virtual ~KuiColor() = default;

    // Keeps the name as written and takes the components that the toolkit resolves for it.
    void SetName(const char* name);
    // New components; SetRGB forgets the name, SetComponents keeps it.
    void SetRGB(int red, int green, int blue);
    void SetComponents(int red, int green, int blue);
    void Assign(const KuiColor& other) { *this = other; }
    void GetRGB(int& red, int& green, int& blue) const;
    const KString& Name() const { return name_; }
    // factor in -1..1: towards black below 0, towards white above; each component rounded half away
    // from zero. The name stays.
    void Shade(float factor);
    // 0 for every colour: a colour attribute always has a defined colour.
    int IsUndefined() const { return 0; }

private:
    std::int32_t red_ = 0;
    std::int32_t green_ = 0;
    std::int32_t blue_ = 0;
    KString name_;
};

class KuiFont {
public:
    // Copies spec, dropping every blank that follows a tab directly or after other such blanks (the
    // toolkit font's rule: the toolkit measures the same text).
    explicit KuiFont(const char* spec) : font_(spec) {}
    virtual ~KuiFont() = default;
    KuiFont(const KuiFont&) = delete;
    KuiFont& operator=(const KuiFont&) = delete;

    const char* Spec() const { return font_.GetSpec(); }

private:
    KtkFont font_;
};
