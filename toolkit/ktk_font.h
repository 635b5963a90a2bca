// KtkFont: a font described by its "family/size/style" text (for example "Lucida Console/12/Normal"). The
// metrics come from the platform's font for that text, which the platform caches by the text.
#pragma once

#include "foundation/kgeo_point.h"

class GdiFont;

class KtkFont {
public:
    // Copies spec, dropping every blank that follows a tab or another dropped blank.
    explicit KtkFont(const char* spec);
    virtual ~KtkFont();
    KtkFont(const KtkFont&) = delete;
    KtkFont& operator=(const KtkFont&) = delete;

    virtual const char* GetSpec() const { return spec_; }
    // Average character width and character height.
    virtual void GetCharSize(KgeoPoint& size) const;
    virtual void GetTextSize(const char* text, KgeoPoint& size) const;
    virtual int GetAscent() const;       // -1 when unknown
    const GdiFont* GetFontHandle() const;   // the platform's raster font, null without one

private:
    char* spec_;
};
