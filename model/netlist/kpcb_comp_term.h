// KpcbCompTerm (class 11018): one terminal (pin) of a component. The component holds it at a fixed index
// (kpcb_comp.h), a net holds it in its terminal list, and as a layout it owns the primitives that draw
// it. It may carry a table of bonding wires (the point-pair table of model/layout/klay_point_pair_table.h):
// each entry joins a point relative to the terminal's first primitive flagged 0x40 with a point relative
// to its first primitive flagged 0x80. Layout kind 206; the placement answers are its component's.
// Stored after the KlayLayout part, big-endian:
//
//   member  form              from version   meaning
//   1       3 references      all            owner (the net), previous, next
//   2       reference         all            the component
//   3       u32 count, ids    all            kept; emptied, its targets left, when the terminal is deleted
//   4       u16               all            kept
//   5, 6    2 x i32           all            a pair the viewer copies; kept
//   7       u16               812            kept; 0xFFFF before 812
//   8       u32               812            1 when a wire table follows (any non-zero value on reading)
//   9       wire table        812            i16, i32, u32 entry count n, n x 5 i32 (value, x1, y1, x2, y2)
//   10      i32               1100           kept; 512 before 1100
//
// Write always stores the 1100 form. Loading a terminal stored before 812 whose list holds both flagged
// primitives converts their attach-point properties (31, 32: "wbondAttachPointX/Y", turned by each
// primitive's angle) into a one-entry table and zeroes the properties; loading never leaves the terminal
// or the two primitives marked modified.
#pragma once

#include "model/layout/klay_layout.h"
#include "model/layout/klay_point_pair_table.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbComp;

// out = (x, y) plus the reference point of the element's figure; returns out.
KgeoPoint* KpcbOffsetPoint(KgeoPoint* out, std::int32_t x, std::int32_t y, const KlayLayoutPrim* element);

class KpcbCompTerm : public KlayLayout {
    PK_PERSISTENT_CLASS(KpcbCompTerm, KpcbClassCompTerm)

public:
    explicit KpcbCompTerm(const KpcbComp* comp);
    explicit KpcbCompTerm(PkArchive& archive);
    ~KpcbCompTerm() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    void AfterRead() override;
    KlayPropList* GetPropList() override { return nullptr; }
    KlayPropList* GetMutablePropList() override { return nullptr; }

    // Kind 206; the angle, origin and flag tests of the component (a terminal without one answers those of
    // a plain layout).
    std::int32_t LayoutKind() const override { return KpcbKindCompTerm; }
    double GetAngle() const override;
    const KgeoPoint& GetOrigin() const override;
    int StateFlag1() const override;
    int StateFlag2() const override;

    // The component, loaded on demand; null when the reference is null.
    KpcbComp* Comp() const;
    // The first index of this terminal in its component's terminal array; 0 when it is not there (or has
    // no component).
    std::int32_t GetIndex() const;
    // The pad name: the name of the pad at the terminal's index in the component's chosen footprint, else
    // the name of the part's terminal at that index; null without a component, without footprint and part,
    // or when neither has an entry at the index.
    const char* GetPadName() const;

    // The bonding wires. GetTableCount: entries (16-bit), 0 without a table. GetValueAt and GetPointPair
    // answer 0 after pushing 20006 (no table, or a flagged primitive missing) or 20004 (index not below
    // the count; tested first when there is a table). GetPointPair gives the points on the board: the
    // entry's points plus the reference points of the 0x40 and 0x80 primitives.
    std::int32_t GetTableCount() const;
    std::int32_t GetValueAt(std::int32_t index) const;
    int GetPointPair(KgeoPoint* first, KgeoPoint* second, std::int32_t index) const;
    // A table of one entry, value 0, points (0, 0): 1; 0 after pushing 20002 (severity 2) when there is one.
    int CreateTable();
    // Set a point of an entry (marking the terminal modified); 0 after pushing 20004 for a bad index.
    int SetWireFirstPoint(std::int32_t index, const KgeoPoint& point);
    int SetWireSecondPoint(std::int32_t index, const KgeoPoint& point);
    const KlayPointPairTable* Table() const { return m_table; }

    // Takes the terminal out of the list its owner link names: the terminal, or null after 9011.
    PkObject* Unlink();
    // Unlinks the terminal from the net and detaches it: 1; 0 after pushing 20005 (severity 3) when the
    // net is not its owner.
    int RemoveFromNet(PkObject* net);
    KlayListLinks& Links() { return m_links; }
    PkObject* Net() const { return m_links.owner.Get(); }

    // Kept and written back unchanged.
    KlayWordArray kept3;
    std::uint16_t value4 = 0;
    std::int32_t pair5[2] = {};
    std::uint16_t value7 = 0;
    std::int32_t value10 = 0;

private:
    void ReadMembers(PkArchive& archive);
    int SetWirePoint(std::int32_t index, const KgeoPoint& point, bool second);
    void ConvertAttachPoints();

    KlayListLinks m_links;
    KlayRef m_comp;
    KlayPointPairTable* m_table = nullptr;   // in the database heap
};
