// KlayText (class 12062, primitive kind 1) and KlaySymbol (class 12061, kind 5): vector texts placed on a
// layer, with the same fields and stored form. Stored after the primitive base part:
//
//   the vector text record (klay_geo_records.h: 52 bytes of attributes, two font numbers, the string),
//   the linked object, u16 value 1, u16 value 2, u16 value 3, u8 byte 1, u8 byte 2
//
// The five fields are copied and written back unchanged. A symbol is never referred by a noun reference.
#pragma once

#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_figure_prim.h"

template <class Derived, int Kind>
class KlayTextPrim : public KlayFigurePrim<Derived, KgeoVectorText, Kind> {
    using Base = KlayFigurePrim<Derived, KgeoVectorText, Kind>;

public:
    explicit KlayTextPrim(const KgeoVectorText& text) : Base(text) {}
    explicit KlayTextPrim(PkArchive& archive);

    void Write(PkArchive& archive) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    KgeoFigure* CreateFigureCopy() override;

    std::uint16_t values[3] = {0, 0, 0};
    std::uint8_t bytes[2] = {0, 0};
};

class KlayText : public KlayTextPrim<KlayText, KlayPrimText> {
    PK_PERSISTENT_CLASS(KlayText, KlayClassText)

public:
    explicit KlayText(const KgeoVectorText& text) : KlayTextPrim(text) {}
    explicit KlayText(PkArchive& archive) : KlayTextPrim(archive) {}
};

class KlaySymbol : public KlayTextPrim<KlaySymbol, KlayPrimSymbol> {
    PK_PERSISTENT_CLASS(KlaySymbol, KlayClassSymbol)

public:
    explicit KlaySymbol(const KgeoVectorText& text) : KlayTextPrim(text) {}
    explicit KlaySymbol(PkArchive& archive) : KlayTextPrim(archive) {}
};
