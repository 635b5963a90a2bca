// KlayLine (class 12063, primitive kind 3): a polyline with widths and arcs drawn on a layer; KlaySLine
// (class 12073, kind 3) is a line that also carries a text. Stored after the primitive base part:
//
//   KlayLine   the polyline record (klay_poly_records.h; plain records below version 704), the linked object
//   KlaySLine  the KlayLine fields, then the text (KlayString: u16 length + 1, 0 for none, bytes and zero)
//
// Writing always uses the packed polyline form, so a line loaded from an old image is saved in the new one.
#pragma once

#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_string.h"
#include "pattern/kpat_polyline.h"

class KlayLine : public KlayFigurePrim<KlayLine, KpatPolyline, KlayPrimLine> {
    PK_PERSISTENT_CLASS(KlayLine, KlayClassLine)

public:
    explicit KlayLine(const KpatPolyline& polyline) : KlayFigurePrim(polyline) {}
    explicit KlayLine(PkArchive& archive) : KlayFigurePrim(archive) {}

    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
};

class KlaySLine : public KlayLine {
    PK_PERSISTENT_CLASS(KlaySLine, KlayClassSLine)

public:
    // A null text leaves the line without one.
    KlaySLine(const KpatPolyline& polyline, const char* text);
    explicit KlaySLine(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    int TestFlagBit4() const override { return 1; }
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;

    const char* Text() const { return m_text.Text(); }

private:
    KlayString m_text;
};
