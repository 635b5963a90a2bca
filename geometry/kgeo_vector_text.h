// KgeoVectorText: the text figure with its string and the numbers of the two fonts that draw it (single-
// byte characters and two-byte characters; 0 is the drawing device's default). Every board text is one.
// The string is a NUL-terminated byte string in the process code set, owned through the figure's
// allocation hooks and null when empty; '\n' separates lines; a byte with bit 7 set starts a two-byte
// character, laid out twice as wide. The text box width follows the glyph advances of the single-byte
// font when that font has packed advances; otherwise every character is one cell wide.
// A class that places the string in another heap (overriding Alloc, Realloc, Free) must call FreeString
// in its own destructor: C++ runs this class's destructor with this class's hooks. A copy made in a figure
// store (CopyInto) keeps its string there.
#pragma once

#include "geometry/kgeo_text.h"

class KgeoPolygon;

class KgeoVectorText : public KgeoText {
public:
    // A string converter of the foundation's form: bytes stored with the NUL, or -1.
    using Converter = int (*)(const char* src, char* dst, int dstSize);

    std::uint16_t fontNumber = 0;
    std::uint16_t wideFontNumber = 0;

    KgeoVectorText() = default;
    KgeoVectorText(const KgeoPoint& origin, const char* string, std::int32_t characterWidth,
                   std::int32_t characterHeight, std::int32_t spacing, std::int32_t penWidth,
                   std::uint8_t alignment, std::uint8_t reverse, std::int32_t lineGap, std::uint8_t frameFlags,
                   std::int32_t margin1, std::int32_t margin2, std::uint16_t fontNumber, std::uint16_t wideFontNumber);
    // Copies the text fields and, from a vector text, a fresh copy of the string and both font numbers.
    explicit KgeoVectorText(const KgeoText& other);
    KgeoVectorText(const KgeoVectorText& other);
    KgeoVectorText& operator=(const KgeoVectorText& other);
    ~KgeoVectorText() override;

    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;   // of the outline polygon
    KgeoFigure* Clone() const override { return new KgeoVectorText(*this); }
    // The copy with its string in the store: a string that is never freed or resized there (a new string
    // set on the copy is the copy's own again).
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    std::int32_t Width() const override;
    KgeoPoint* BoxOrigin(KgeoPoint* out) const override;
    int MaxLineChars() const override;

    // The string.
    const char* String() const { return m_string; }
    int SetString(const char* text);   // answers 1
    void FreeString();
    // Resizes the old block (or takes a new one) and copies a non-empty source into it; for an empty
    // source frees the old block and answers null.
    char* DupString(const char* source, char* oldBlock) const;
    // Converts the string (only for a Japanese or default wide font); answers the resulting length.
    int ConvertString(Converter converter);
    int ToEuc();
    int ToSjis();

    std::uint16_t FontNumber() const { return fontNumber; }
    std::uint16_t WideFontNumber() const { return wideFontNumber; }
    int StringLength() const;
    int LineCount() const;                   // 1 + number of '\n'; 0 without a string
    std::int32_t Height() const;             // lines * (height + gap) - gap
    // Lines and the longest line in bytes; answers 1, or 0 (both 0) without a string.
    int LineStats(int* lines, int* longest) const;

    // The text box in coordinate units: answers 1, or 0 without a string (width -spacing, height -gap).
    int Extent(std::int32_t* width, std::int32_t* height) const;
    // BoundingBox and Extent (answered as Extent answers) with the string read once for both: a text's
    // record takes its box and its size.
    int BoxAndExtent(KgeoBoxRep* box, std::int32_t* width, std::int32_t* height) const;
    // The lower-left corner of the first line after alignment, mirroring and rotation: where the glyphs
    // of the first line start.
    KgeoPoint AlignmentOffset() const;
    // The four corners of the mirrored and turned text box, inflated by the frame or the pen; answers 0
    // (polygon untouched) without a string.
    int OutlinePolygon(KgeoPolygon* polygon) const;

private:
    KgeoVectorText(const KgeoVectorText& other, KgeoFigureStore& store);
    // Height for a count of lines.
    std::int32_t HeightOfLines(int lines) const;
    // The string becomes a copy of the source, or null for an empty one (the old string stays when the
    // memory runs out).
    void ReplaceString(const char* source);

    char* m_string = nullptr;
    bool m_stringInStore = false;   // m_string lies in a figure store: the text neither frees nor resizes it
};

// Forgets the cached value of KSYS_TEXT_REF_BASE, so that tests can change it.
void KgeoResetTextRefBaseCache();
