// KpatDimText (type code 41): the text block of a dimension: a main text whose string is a header
// followed by the dimension value, a tailer text, and a tolerance text of up to two lines. The three texts
// move together as one figure; where each stands is decided by whatever builds the dimension (the
// dimension figures), and this class keeps, transforms and measures them as one block. A text-origin mode
// chooses which point of the block is its origin; the block may be framed (KpatDimSettings). The layout
// model stores dimension texts through it; the drawing modes draw it.
//
// Origin mode bits: horizontal 0 left, 1 centre, 2 right; vertical 0 lower, 4 centre, 8 upper.
// Storage: the strings of the three texts come from this figure's Alloc and go back through its Free; a
// class that overrides them must call FreeTexts in its own destructor.
#pragma once

#include <cstdint>

#include "foundation/k_string.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_text.h"

class KpatDimText : public KgeoFigure {
public:
    // A text of the block: a vector text whose string lives in the owning block's heap.
    class _VectorText : public KgeoVectorText {
    public:
        explicit _VectorText(const KpatDimText* owner) : owner_(owner) {}
        _VectorText(const _VectorText&) = delete;
        _VectorText& operator=(const _VectorText& other);
        ~_VectorText() override;

        void* Alloc(std::size_t size) const override;
        void* Realloc(void* block, std::size_t size) const override;
        void Free(void* block) const override;

    private:
        const KpatDimText* owner_;
    };

    enum : std::int32_t { ShowsTolerance = 4 };
    enum : std::int32_t {
        OriginLeft = 0, OriginCentreX = 1, OriginRight = 2,
        OriginLower = 0, OriginCentreY = 4, OriginUpper = 8,
    };

    std::int32_t word = 0;              // carried and copied, not interpreted here
    _VectorText main{this};             // header and value: the first headerLength bytes are the header
    _VectorText tailer{this};           // text after the value
    _VectorText tolerance{this};        // tolerance text; '\n' separates its two lines
    std::int32_t flags = 0;             // ShowsTolerance
    std::int32_t extraAttribute = 1;    // copied; read by the plot output
    std::int32_t headerLength = 0;
    std::int32_t originMode = 0;
    std::uint8_t furtherBytes[3] = {};  // kept with the origin mode's byte in the stored record; copied

    KpatDimText() = default;
    KpatDimText(const KpatDimText& other);
    KpatDimText& operator=(const KpatDimText& other);
    ~KpatDimText() override;

    // Figure operations: the transforms act on main, tolerance and tailer in turn (1 only when all three
    // succeed, stopping at the first failure). The box is the three texts' union, grown by the frame of
    // the process dimension settings when texts are framed.
    int Rotate(double angle, const KgeoPoint& c) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    int Scale(double factor, const KgeoPoint& c) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    // Same type code, origin and header, value, tailer and tolerance strings.
    int IsEqual(const KgeoFigure& other) const override;
    int TypeCode() const override;

    // Texts.
    KString Header() const;         // the first headerLength bytes of the main string
    KString String() const;         // the main string behind the header
    KString Tailer() const;
    KString ToleranceText() const;
    std::int32_t ToleranceTextWidth() const { return tolerance.characterWidth; }
    std::int32_t ToleranceTextSpacing() const { return tolerance.spacing; }
    int HasTolerance() const { return (flags & ShowsTolerance) != 0 ? 1 : 0; }
    int ExtraAttribute() const { return extraAttribute; }
    // Frees the strings of the three texts.
    void FreeTexts();
    void TextsSjisToEuc();
    void TextsEucToSjis();

    // The block's origin for its origin mode, and moving the block by it.
    KgeoPoint Origin() const;
    int MoveOriginTo(const KgeoPoint& p);
    // A new origin mode with the origin point kept where it is (the texts move).
    int SetOriginMode(std::int32_t mode);
    // The start corner of the block (by the main text's mirroring), for the plot output.
    KgeoPoint StartCorner() const;
    // The block's frame: its box grown by the text margin, turned with the main text.
    void FramePolygon(KgeoPolygon& out) const;

private:
    // The union of the three texts' boxes after turning copies of them by minus the main text's angle
    // about the centre.
    KgeoBoxRep UnrotatedBlock(const KgeoPoint& about) const;
    template <typename Op>
    int OnEachText(Op op);
};

// The label of a text-origin mode in the viewer's property list and its message number ("LEFT_LOWER"
// for any mode that is not one of the nine).
const char* KpatOriginModeLabel(std::int32_t mode, std::int32_t* message);

// The plot output's text direction code of an angle in degrees: the eighth of a turn it lies in (degrees
// / 45 truncated, taken modulo 8; negative angles give 0).
void KpatSetTextDirection(std::int16_t* direction, double degrees);
