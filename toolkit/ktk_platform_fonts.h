// KtkPlatformFonts: the platform's fonts, each named by its "family/size/style" text (for example
// "Lucida Console/12/Normal") and shared by that text, with their metrics. The neutral fonts measure
// nothing.
#pragma once

#include "foundation/kgeo_point.h"

class GdiFont;

class KtkPlatformFonts {
public:
    virtual ~KtkPlatformFonts() = default;
    // The text of the session's default font.
    virtual const char* GetDefaultFontSpec() = 0;
    // Average character width and character height; (0, 0) when the font cannot be had.
    virtual void GetCharSize(const char* spec, KgeoPoint& size) = 0;
    virtual void GetTextSize(const char* spec, const char* text, KgeoPoint& size) = 0;
    // -1 when the font cannot be had.
    virtual int GetAscent(const char* spec) = 0;
    // The raster font drawn with, null when it cannot be had.
    virtual const GdiFont* GetFont(const char* spec) = 0;
};

class KtkNeutralFonts : public KtkPlatformFonts {
public:
    const char* GetDefaultFontSpec() override { return ""; }
    void GetCharSize(const char*, KgeoPoint& size) override { size = {0, 0}; }
    void GetTextSize(const char*, const char*, KgeoPoint& size) override { size = {0, 0}; }
    int GetAscent(const char*) override { return -1; }
    const GdiFont* GetFont(const char*) override { return nullptr; }
};
