// KlayMessage (class 12052, primitive kind 19): a dot that belongs to the ring of one information
// (klay_information.h) and may carry a detail record: a shape, texts, numbers and lists. Stored after the
// primitive base part (big-endian):
//
//   dot record x, y; information, previous, next (object ids, -1 for none; the ring links); pinned link
//   (object id, -1 for none); u8 first byte; u8 flags (bit 0: a detail follows); u8 third byte; u8 fourth
//   byte; i32 values 1 to 3; the detail, when flags bit 0 is set:
//
//   detail  i32 values 1 to 5; shape (u32 class id, 12010 for none, then the shape; klay_geometry.h, read in
//           the message's format version); i16 first short; text (KlayString: u16 length + 1, 0 for none,
//           bytes and zero); i16 second short; first and second word list (u32 count, i32 items); real list
//           (u32 count, f64 items); text list (u32 count, KlayString items)
//
// A message without a detail is written with flags bit 0 clear, so its image always reads back. Deleting a
// message drops its detail and takes it out of the ring, its layout and its owner.
#pragma once

#include "geometry/kgeo_dot.h"
#include "model/layout/klay_figure_prim.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"

class KlayInformation;
class KlayMessage;

struct KlayMessageDetail {
    explicit KlayMessageDetail(KlayMessage* message) : message(message) {}

    // Marks the message modified; a pattern polyline (type code 25) or surface (27) becomes the shape, any
    // other figure leaves no shape.
    void SetShape(const KgeoFigure& figure);
    // Copies the values, shorts, text, shape (or its absence) and lists of another detail; marks the message
    // modified.
    void CopyFrom(const KlayMessageDetail& other);
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;

    std::int32_t values[5] = {};
    KlayGeoOwner shape;
    std::int16_t firstShort = 0;
    std::int16_t secondShort = 0;
    KlayString text;
    KlayWordArray firstWords;
    KlayWordArray secondWords;
    KrulPairArray reals;   // the bits of doubles
    KlayStringArray texts;
    KlayMessage* message;
};

class KlayMessage : public KlayFigurePrim<KlayMessage, KgeoDot, KlayPrimMessage, false> {
    PK_PERSISTENT_CLASS(KlayMessage, KlayClassMessage)

public:
    enum : std::uint8_t { HasDetail = 0x01 };

    explicit KlayMessage(const KgeoDot& dot) : KlayFigurePrim(dot) {}
    explicit KlayMessage(PkArchive& archive);
    ~KlayMessage() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    // Marks modified; base attributes, the four bytes and three values, and the detail (dropped when the
    // source has none, else made when missing and copied); 1.
    int CopyAttributes(KlayLayoutPrim* source) override;
    // Takes the message out of its information's ring, then out of its layout and owner: 1; 0 (and nothing
    // unlinked) when the ring's links disagree.
    int Detach() override;

    KlayInformation* GetInformation() const;
    KlayMessage* GetPrevious() const;
    KlayMessage* GetNext() const;
    // The list unlink on the information's ring: the message, or null after pushing 9011.
    KlayMessage* UnlinkFromInformation();
    // The detail, made empty when missing (flags bit 0 set); marks modified in every case. Null when the heap
    // has no room.
    KlayMessageDetail* EnsureDetail();
    // 1 when there was a detail: marks modified, frees it and clears flags bit 0; 0 without one.
    int DropDetail();
    KlayMessageDetail* Detail() const { return m_detail; }

    KlayListLinks& Links() { return m_links; }
    KlayRef& PinnedLink() { return m_pinned; }
    static const KlayListKind& RingKind();

    std::uint8_t byte1 = 0;
    std::uint8_t flags = 0;
    std::uint8_t byte3 = 0;
    std::uint8_t byte4 = 0;
    std::int32_t values[3] = {};

private:
    void FreeDetail();

    KlayListLinks m_links;
    KlayRef m_pinned;
    KlayMessageDetail* m_detail = nullptr;
};
