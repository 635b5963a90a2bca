// KtechCondLayer (class 13008): a conductive (wiring) layer of the board, in stack order in the technology's
// second list; the viewer names the n-th one "WIR<n>". It lists the non-conductive layers that belong to it,
// each with the kind of the association (1 -S, 2 -R, 3 -M, 5 -C, 6 -A, 7 -r, 8 -p, 12 -U as the viewer
// shows them). Stored after the KtechBoardLayer part (big-endian):
//
//   u32 association count n; n records of 12 bytes:
//     0  4  the associated layer (object id, -1 for none)     4  4  i32 kind
//     8  2  i16 number                                         10 1  u8 byte 1     11 1  u8 byte 2
//   text (KlayString: u16 length + 1, 0 for none, bytes and zero); i32 word; i16 number; i16 second number
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"
#include "model/layout/ktech_layer.h"

struct KtechLayerAssoc {
    KlayRef layer;
    std::int32_t kind = 0;
    std::int16_t number = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
};

class KtechCondLayer : public KtechBoardLayer {
    PK_PERSISTENT_CLASS(KtechCondLayer, KtechClassCondLayer)

public:
    static constexpr std::size_t kAssocRecordSize = 12;

    explicit KtechCondLayer(std::int16_t number) : m_number(number) {}
    explicit KtechCondLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::int16_t GetNumber() const override { return m_number; }
    int GetLayerType() const override { return KtechCondLayerType; }
    int IsCondLayer() const override { return 1; }

    // Appends an association (marks modified); false when the heap has no room.
    bool AddAssoc(const KtechLayer* layer, std::int32_t kind);
    std::int32_t AssocCount() const { return m_assocs.Count(); }
    const KtechLayerAssoc& AssocAt(std::int32_t i) const { return m_assocs[i]; }

    // Kept and written back; not read by this system (GetName does not answer the text).
    KlayString text;
    std::int32_t word = 0;
    std::int16_t secondNumber = 0;

private:
    KlayHeapArray<KtechLayerAssoc> m_assocs;
    std::int16_t m_number = 0;
};
