// KparaBitmap (class 17001): a bit set over layer numbers, derived from PkObject directly; a layer reference
// set (kpara_layer_refs.h) owns six of them. Stored (big-endian, no version branch):
//
//   u32 count n; n × u32 words      (bit b of word w stands for layer 32 w + b)
//   u16 value
//
// The value is stored in 16 bits: the image of a bitmap ends two bytes after its last word. A new bitmap
// has no words and the value 0.
#pragma once

#include "model/layout/klay_word_array.h"
#include "model/params/kpara_class_ids.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class KparaBitmap final : public PkObject {
    PK_PERSISTENT_CLASS(KparaBitmap, KparaClassBitmap)

public:
    KparaBitmap() = default;
    explicit KparaBitmap(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override { m_words.Free(); }

    // Marks this bitmap modified, then (for another bitmap) takes a copy of its words, all of them, and its
    // value. Returns this bitmap.
    KparaBitmap& Assign(const KparaBitmap& other);

    KlayWordArray& Words() { return m_words; }
    const KlayWordArray& Words() const { return m_words; }
    std::int16_t Value() const { return m_value; }
    void SetValue(std::int16_t value);

private:
    KlayWordArray m_words;
    std::int16_t m_value = 0;
};
