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

    KpatDimText() = default;
    KpatDimText(const KpatDimText& other);
    KpatDimText& operator=(const KpatDimText& other);
    ~KpatDimText() override;

    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;   // centre of the bounding box
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KgeoFigure* Clone() const override;
    int TypeCode() const override;

    // Frees the strings of the three texts.
    void FreeTexts();
};
