// KtechSubLayer (class 13010): a fixed-purpose layer of the board (board outline, holes, layout area,
// assembly, ...), kept in the technology's fourth list at the index of its purpose (ktech_tech.h). Stored
// after the KtechBoardLayer part (big-endian):
//
//   i16 number; u8 byte 1; u8 byte 2; reference (object id, -1 for none)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/ktech_layer.h"

class KtechSubLayer : public KtechBoardLayer {
    PK_PERSISTENT_CLASS(KtechSubLayer, KtechClassSubLayer)

public:
    explicit KtechSubLayer(std::int16_t number) : m_number(number) {}
    explicit KtechSubLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;

    std::int16_t GetNumber() const override { return m_number; }
    int GetLayerType() const override { return KtechSubLayerType; }
    int IsSubLayer() const override { return 1; }

    // Kept and written back; not read by this system.
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    KlayRef link;

private:
    std::int16_t m_number = 0;
};
