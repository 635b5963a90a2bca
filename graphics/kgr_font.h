// Fonts of the drawing device. The device never draws characters itself: it hands every text to a font.
//   KgrVectorFont draws in world coordinates from the stroke and outline font files of the geometry
//     library, so a text scales and mirrors with the board; every device owns one as its default font.
//   KgrRastFont draws GDI text of a fixed pixel size (labels, print headers) through the raster engine.
// Fonts live in the context's font table: registering one realizes it (opens its files or creates its GDI
// font) and a font that does not realize is refused. The device selects a registered font by handle,
// which attaches it (a raster font measures itself on the window).
//
// Names: a name given as null becomes "$KLOCALROOT/font/eng/kafont.vec" (first name) or
// "$KLOCALROOT/font/jpn/kkfont.vec" (second name).
//
// A vector font gathers a glyph's strokes in a buffer of its own call and reads glyphs into its thread's
// glyph buffer (kgeo_font.h), switching the encoding of a wide character of an outline font only under the
// font data's reading lock: a font used by one thread alone draws beside the fonts of other threads, even
// where their handles share the font's data.
#pragma once

#include <memory>
#include <string>

#include "foundation/k_string.h"

class GdiFont;
class KgeoFont;
class KgeoText;
class KgrDevice;
class KgrText;

class KgrFont {
public:
    KgrFont(const char* primaryName, const char* secondaryName);
    virtual ~KgrFont();
    KgrFont(const KgrFont&) = delete;
    KgrFont& operator=(const KgrFont&) = delete;

    virtual int Realize() { return 1; }
    virtual int IsRaster() const { return 0; }
    // Metrics in pixels; a vector font has none (0).
    virtual void GetTextExtent(const char*, int*, int*) const {}
    virtual int GetTextWidth(const char*) const { return 0; }
    virtual int GetTextHeight(const char*) const { return 0; }
    virtual int GetAverageCharWidth() const { return 0; }
    virtual int GetLineHeight() const { return 0; }
    virtual int GetCharWidth(int) const { return 0; }
    virtual int GetInnerHeight() const { return 0; }
    virtual int GetKind() const { return 0; }
    virtual void AttachToDevice(KgrDevice*) {}
    virtual void DrawTextRecord(KgrDevice*, const KgrText&) {}
    virtual void DrawText(KgrDevice*, const KgeoText&) {}

    void SetOwner(const void* owner) { owner_ = owner; }
    const void* Owner() const { return owner_; }
    const std::string& PrimaryName() const { return primary_; }
    const std::string& SecondaryName() const { return secondary_; }

private:
    const void* owner_ = nullptr;
    std::string primary_;
    std::string secondary_;
};

class KgrVectorFont : public KgrFont {
public:
    static constexpr int kMinimumTextPitch = 3;   // device units of a line below which texts are boxes
    static constexpr int kStrokePoints = 128;     // points of one stroke gathered before it is drawn
    static constexpr int kContours = 100;         // contours of one outline glyph

    // Either name may be null: the defaults of the font directory.
    KgrVectorFont(const char* singleByteName, const char* twoByteName);
    ~KgrVectorFont() override;

    // Opens the single-byte font and then the two-byte font (under KFONT_PATH when set, else under
    // "$KLOCALROOT/ksys/font//eng/" and ".../jpn/"); 0 with a system error report when one cannot be opened.
    int Realize() override;
    // A text laid out glyph by glyph from its record.
    void DrawTextRecord(KgrDevice* device, const KgrText& record) override;
    // A text through a drawing mode (the device's, else one made for the call): the device hands this font
    // its framed texts alone, every other text goes to DrawTextRecord.
    void DrawText(KgrDevice* device, const KgeoText& text) override;

    // The box fallback: one hollow box per line of the string from (x, y), lines P apart downwards.
    static void DrawTextBoxes(KgrDevice* device, int x, int y, int w, int pitch, int spacing, const char* string);

private:
    struct Layout;
    void DrawLines(KgrDevice* device, const Layout& layout);
    void DrawGlyph(KgrDevice* device, const KgeoFont& font, int count, int x0, int y0, int cellWidth,
                   int cellHeight, int strokeWidth);

    std::unique_ptr<KgeoFont> singleByte_;
    std::unique_ptr<KgeoFont> twoByte_;
    KString singleByteName_;
    KString twoByteName_;
};

class KgrRastFont : public KgrFont {
public:
    // "Face name/size/style", e.g. "Lucida Console/14/Normal"; the style word is not used.
    explicit KgrRastFont(const char* faceSpec);
    ~KgrRastFont() override;

    int Realize() override;
    int IsRaster() const override { return 1; }
    void GetTextExtent(const char* text, int* width, int* height) const override;
    int GetTextWidth(const char* text) const override;
    int GetTextHeight(const char*) const override { return height_; }
    int GetAverageCharWidth() const override { return averageWidth_; }
    int GetLineHeight() const override { return height_; }
    int GetCharWidth(int) const override { return averageWidth_; }
    int GetInnerHeight() const override { return height_ - 2; }
    int GetKind() const override { return 2; }
    void AttachToDevice(KgrDevice* device) override;
    void DrawTextRecord(KgrDevice* device, const KgrText& record) override;
    void DrawText(KgrDevice* device, const KgeoText& text) override;

    const GdiFont* Font() const { return font_.get(); }
    const std::string& FaceName() const { return face_; }

private:
    void DrawLinesAt(KgrDevice* device, int x, int y, const char* string) const;

    std::unique_ptr<GdiFont> font_;
    std::string face_;
    int averageWidth_ = 0;
    int height_ = 0;
};
