// KpcbComp (class 11019): a component placed on the board. It is a layout (its own primitives), a named
// object of the board's component dictionary, an element of a component group's list, and the owner of
// its terminals (KpcbCompTerm), which it holds by index: terminal i is item i of its terminal array. Its
// placement (origin, angle in degrees) turns the positions of its primitives; its footprints (or its part)
// give its terminals their pad names. Layout kind 205. Stored after the KlayLayout part, big-endian:
//
//   member  form                        meaning
//   1       3 references                owner (the component group), previous, next
//   2       property list
//   3       reference                   successor in its dictionary bucket
//   4, 5    2 string members            name (the dictionary key); second name (the component-map key)
//   6       u16                         flags: bit 0 TestFlag0, bit 1 pad names from the second
//                                       footprint, bit 8 enters TestFlag0Not8; other bits kept
//   7       u16                         kept
//   8, 9    2 references                first and second footprint
//   10      reference                   the part (pad names when the chosen footprint is null)
//   11      reference                   kept
//   12      reference                   a named object whose name readers copy
//   13      string member               kept
//   14      u32 count, ids              the terminals, in terminal order (owned)
//   15      u32 count, ids              further owned objects
//   16      8 x i32                     four points; the first is the placement origin
//   17      f32 (IEEE single)           rotation angle in degrees (42 B4 00 00 is 90.0)
//   18      u32 count, ids              kept; emptied, its targets left, when the component is deleted
//   19      u16                         kept
//   20-22   3 x i32                     kept
//
// Deleting a component takes it out of its group, deletes its owned objects and its terminals (each
// terminal leaves its net), then its primitives. It does not leave the component dictionary: the
// dictionary deletes the components it holds.
#pragma once

#include "foundation/kgeo_point.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_class_ids.h"
#include "model/netlist/kpcb_named.h"

class KlayFootprint;
class KpcbCGroup;
class KpcbCompTerm;

// An entry of a component's index of its terminals (not stored): a terminal's directory entry and its
// first index in the terminal array.
struct KpcbTermIndex {
    const PkRodEntry* entry = nullptr;
    std::int32_t index = 0;
};

class KpcbComp : public KpcbNamed<KlayLayout> {
    PK_PERSISTENT_CLASS(KpcbComp, KpcbClassComp)

public:
    enum : std::uint16_t { FlagTest0 = 0x1, FlagSecondFootprint = 0x2, FlagBit8 = 0x100 };

    explicit KpcbComp(const char* name);
    explicit KpcbComp(PkArchive& archive);
    ~KpcbComp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The placement answers of a layout: kind 205, the angle (degrees) and origin of the placement, and
    // the two flag tests (TestFlag0: bit 0; TestFlag0Not8: bit 0 set and bit 8 clear).
    std::int32_t LayoutKind() const override { return KpcbKindComp; }
    double GetAngle() const override { return m_angle; }
    const KgeoPoint& GetOrigin() const override { return m_points[0]; }
    int StateFlag1() const override { return m_flags & FlagTest0; }
    int StateFlag2() const override { return (m_flags & FlagTest0) && !(m_flags & FlagBit8) ? 1 : 0; }

    std::int32_t TermCount() const { return m_terms.Count(); }
    // The terminal at an index, loaded on demand; null for an index outside the array or a null item.
    KpcbCompTerm* GetTermAt(std::int32_t index) const;
    // The first terminal, in index order, whose pad name equals the text byte for byte (an empty text
    // matches an empty or missing pad name); null items are passed over; null when none matches.
    KpcbCompTerm* FindTermByPadName(const char* text) const;
    // The first index of the terminal in the array; -1 when it is not there. A binary search in an index of
    // the array's entries, made on the first search after the array changed, so asking every terminal of
    // a component costs n log n, not n squared.
    std::int32_t IndexOfTerm(const KpcbCompTerm* terminal) const;
    // The footprint that names the pads: the second one when flag bit 1 is set, else the first; null when
    // that reference is null.
    KlayFootprint* PadFootprint() const;
    PkObject* Part() const { return m_part.Get(); }
    // The first (0) or second (1) footprint, loaded on demand; null when that reference is null.
    PkObject* Footprint(int which) const { return m_footprints[which == 0 ? 0 : 1].Get(); }

    // Takes the component out of the list its owner link names: the component, or null after 9011.
    PkObject* Unlink();
    // Unlinks the component from the group and detaches it: 1; 0 after pushing 20005 (severity 3) when
    // the group is not its owner.
    int RemoveFromGroup(KpcbCGroup* group);
    KlayListLinks& Links() { return m_links; }

    const char* SecondName() const { return m_secondName.Text(); }
    std::uint16_t Flags() const { return m_flags; }

    // Building.
    bool AppendTerm(const KpcbCompTerm* terminal);
    void SetFootprints(const PkObject* first, const PkObject* second);
    void SetPart(const PkObject* part);
    void SetPlacement(const KgeoPoint& origin, float angle);
    void SetFlags(std::uint16_t flags);
    void SetSecondName(const char* name);

    // Kept and written back unchanged.
    std::uint16_t value7 = 0;
    KlayRef kept11;
    KlayRef named12;
    KlayString third;
    KlayWordArray owned15;
    KlayWordArray kept18;
    std::uint16_t value19 = 0;
    std::int32_t values20[3] = {};

private:
    void ReadMembers(PkArchive& archive);
    void DeleteOwned();
    // Makes the index of the terminal array (sorted by entry, then index); false when the heap has no room.
    bool IndexTerms() const;

    KlayListLinks m_links;
    KlayString m_secondName;
    std::uint16_t m_flags = 0;
    KlayRef m_footprints[2];
    KlayRef m_part;
    KlayWordArray m_terms;
    KgeoPoint m_points[4]{};   // the origin, then three kept points
    float m_angle = 0.0f;
    mutable KlayHeapArray<KpcbTermIndex> m_termIndex;   // not stored
};
