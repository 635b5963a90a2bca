// KpcbBoard (class 11006): the logical board, which the logical-board root (KR14, kpcb_container.h)
// names. It is a layout (its own list of primitives) and holds the name dictionaries of the board's nets
// and components, through which readers walk the board (StartBoardNets, StartBoardComps). Layout kind 204.
// Stored after the KlayLayout part (list head of its primitives), big-endian:
//
//   member  form                         meaning
//   1       reference, i32               head of the second list (kept, not followed)
//   2       reference, i32               head of the third list (kept, not followed)
//   3       property list                the board's properties
//   4       i32                          kept
//   5       reference                    the net dictionary (KpcbNetDict)
//   6       reference                    the component dictionary (KpcbCompDict)
//   7-9     3 references                 kept
//   10      reference                    an object the board owns
//   11      u32 count, count ids         reference array, kept
//   12, 13  u8, u8                       kept
//   14      reference                    kept
//   15-17   3 x i32                      kept
//   18-20   3 references                 objects the board owns
//
// Deleting the board deletes the objects of members 18, 19, 20 and 10, in that order, and its primitives;
// the dictionaries and the other references are left alone (the root deletes the board, not its nets).
#pragma once

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_class_ids.h"

class KpcbBoard : public KlayLayout {
    PK_PERSISTENT_CLASS(KpcbBoard, KpcbClassBoard)

public:
    KpcbBoard();
    explicit KpcbBoard(PkArchive& archive);
    ~KpcbBoard() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }
    std::int32_t LayoutKind() const override { return KpcbKindBoard; }

    // The dictionaries, loaded on demand; null when the reference is null. A reference to an object that
    // is not a dictionary is damaged data.
    KlayDictionary* NetDict() const;
    KlayDictionary* CompDict() const;
    void SetDictionaries(const KlayDictionary* nets, const KlayDictionary* comps);
    // Starts an iteration over the net (component) dictionary at its first object; a board without the
    // dictionary gives an iteration that is over at once.
    KlayDictIter& StartBoardNets(KlayDictIter& iter) const;
    KlayDictIter& StartBoardComps(KlayDictIter& iter) const;

    // Kept and written back unchanged.
    KlayListHead second;
    KlayListHead third;
    std::int32_t value4 = 0;
    KlayRef kept7[3];
    KlayRef owned10;
    KlayWordArray keptArray;
    std::uint8_t byte12 = 0;
    std::uint8_t byte13 = 0;
    KlayRef kept14;
    std::int32_t values15[3] = {};
    KlayRef owned18[3];

private:
    void ReadMembers(PkArchive& archive);

    KlayPropList m_props;
    KlayRef m_netDict;
    KlayRef m_compDict;
};
