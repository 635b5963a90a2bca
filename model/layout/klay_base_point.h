// KlayBasePoint (class 12053, primitive kind 23): a named point with a few attributes. Stored after the
// primitive base part (no linked object):
//
//   dot record (x, y); u16 value 1; u8 byte 1; u8 byte 2; name (KlayString: u16 length + 1, 0 for none,
//   bytes and zero); u16 value 2; u16 value 3
#pragma once

#include "geometry/kgeo_dot.h"
#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_string.h"

class KlayBasePoint : public KlayFigurePrim<KlayBasePoint, KgeoDot, KlayPrimBasePoint, false> {
    PK_PERSISTENT_CLASS(KlayBasePoint, KlayClassBasePoint)

public:
    explicit KlayBasePoint(const KgeoDot& dot) : KlayFigurePrim(dot) {}
    explicit KlayBasePoint(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    // A copy keeps value 1, the name, value 2 and value 3; its two bytes stay 0.
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;

    // Marks modified; stores the text, converted to Shift-JIS when convert is set and the process code set
    // is double-byte but not Shift-JIS; false (nothing stored) when the heap has no room.
    bool SetText(const char* text, bool convert);
    const char* Name() const { return m_name.Text(); }
    void SetValues(std::uint16_t v1, std::uint16_t v2, std::uint16_t v3);

    std::uint16_t value1 = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::uint16_t value2 = 0;
    std::uint16_t value3 = 0;

private:
    KlayString m_name;
};
