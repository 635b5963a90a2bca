// KtechFootLayer (class 13007): a footprint layer of the technology: a layer on which footprints place
// their shapes, mapped onto board layers by the layer map (ktech_layer_map.h). Stored after the KtechLayer
// part (big-endian):
//
//   name (KlayString: u16 length + 1, 0 for none, bytes and zero); i16 number; u8 byte 1; u8 byte 2; i32 word
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_string.h"
#include "model/layout/ktech_layer.h"

class KtechFootLayer : public KtechLayer {
    PK_PERSISTENT_CLASS(KtechFootLayer, KtechClassFootLayer)

public:
    KtechFootLayer(const char* name, std::int16_t number);
    explicit KtechFootLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    const char* GetName() const override { return m_name.Text(); }
    std::int16_t GetNumber() const override { return m_number; }
    int GetLayerType() const override { return KtechFootLayerType; }
    int IsFootLayer() const override { return 1; }

    // Kept and written back; not read by this system.
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::int32_t word = 0;

private:
    KlayString m_name;
    std::int16_t m_number = 0;
};
