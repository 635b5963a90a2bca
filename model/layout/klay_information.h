// KlayInformation (class 12054, primitive kind 18): a box that marks a result in a layout and owns a ring of
// messages (klay_message.h; the circular list of klay_list_links.h). Stored after the primitive base part
// (big-endian):
//
//   box record x1, y1, x2, y2; reference to the last message (-1 for an empty ring); i32 message count;
//   pinned link (object id, -1 for none: an object kept in memory while the information is loaded);
//   u8 first byte; u8 second byte; u16 value
//
// Deleting an information deletes its messages.
#pragma once

#include "geometry/kgeo_box.h"
#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geo_records.h"

template <>
struct KlayShapeRecord<KgeoBox> {
    static void Write(PkArchive& a, const KgeoBox& f) { KlayWriteBox(a, f); }
    static void Read(PkArchive& a, KgeoBox& f, int) { KlayReadBox(a, f); }
    static void Release(KgeoBox&) {}
};

class KlayMessage;

class KlayInformation : public KlayFigurePrim<KlayInformation, KgeoBox, KlayPrimInformation, false> {
    PK_PERSISTENT_CLASS(KlayInformation, KlayClassInformation)

public:
    explicit KlayInformation(const KgeoBox& box) : KlayFigurePrim(box) {}
    explicit KlayInformation(PkArchive& archive);
    ~KlayInformation() override;

    void Write(PkArchive& archive) override;
    // Marks modified; base attributes, the two bytes and the value; 1.
    int CopyAttributes(KlayLayoutPrim* source) override;
    int Detach() override;
    KlayLayoutPrim* CreateNounReferIn(KlayLayout*) override;

    // The first message of the ring (the anchor's next), loaded on demand; null for an empty ring.
    KlayMessage* FirstMessage() const;
    // Appends a message to the ring; false when the ring refuses it.
    bool AppendMessage(KlayMessage* message);
    std::int32_t MessageCount() const { return m_messages.count; }
    KlayListHead& Head() { return m_messages; }
    KlayRef& PinnedLink() { return m_pinned; }

    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::uint16_t value = 0;

private:
    KlayListHead m_messages;
    KlayRef m_pinned;
};

// Iteration over the messages of an information, from the first to the anchor; the current message may be
// taken out of the ring after Next has moved past it.
class KlayMessageIter : public KlayListIter {
public:
    explicit KlayMessageIter(KlayInformation* information);
    KlayMessage* First();
    KlayMessage* Next();
};
