// KtechNonCondLayer (class 13009): a non-conductive layer of the board (silk, resist, rule areas, ...),
// named; bit 0 of its flags is the layer's one switch (GetFlag, SetFlag). Stored after the KtechBoardLayer
// part (big-endian):
//
//   name (KlayString: u16 length + 1, 0 for none, bytes and zero); i16 number; u8 flags; u8 further byte
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_string.h"
#include "model/layout/ktech_layer.h"

class KtechNonCondLayer : public KtechBoardLayer {
    PK_PERSISTENT_CLASS(KtechNonCondLayer, KtechClassNonCondLayer)

public:
    KtechNonCondLayer(const char* name, std::int16_t number);
    explicit KtechNonCondLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    const char* GetName() const override { return m_name.Text(); }
    std::int16_t GetNumber() const override { return m_number; }
    int GetLayerType() const override { return KtechNonCondLayerType; }
    int IsNonCondLayer() const override { return 1; }
    int GetFlag() const override { return m_flags & 1; }

    // The operations it adds: 1 when the name is exactly "RulesByArea"; marks modified and sets bit 0 of
    // the flags for 1, clears it for any other value (the other bits stay), 1.
    virtual int IsRulesByArea() const;
    virtual int SetFlag(int value);

    std::uint8_t Flags() const { return m_flags; }
    std::uint8_t furtherByte = 0;

private:
    KlayString m_name;
    std::int16_t m_number = 0;
    std::uint8_t m_flags = 0;
};
