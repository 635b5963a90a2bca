// KmrlLibPrim (class 18007): the base of the entries of a manufacturing library (tool tables, machine and
// panel specifications, lines, NC formats). A library (KmrlLib) keeps its entries in a circular list
// (model/layout/klay_list_links.h): each entry holds its owner and its neighbours. Stored after the object
// header:
//
//   offset  size  field
//   0       4     owner: the KmrlLib whose list holds the entry (object identifier, -1 none)
//   4       4     previous entry of that list
//   8       4     next entry of that list
//   12      2+L   name (u16 L counting the zero, 0 for none; L bytes)
//   +0      2     kind: 2 machine specification, 3 tool table, 4 NC format
//   +2      1     flag a (not interpreted)
//   +3      1     flag b (not interpreted)
//   +4      4     number (not interpreted; 0 in a new entry)
//
// Taking an entry out of its list (Unlink) checks that the links agree with the neighbours; links that
// disagree are reported (9011) and change nothing. An entry deleted while its library still lists it takes
// itself out first (kmrl_list_walk.h).
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_class_ids.h"

#include <cstdint>
#include <tuple>

class KmrlLibPrim : public KlayObject {
    PK_PERSISTENT_CLASS(KmrlLibPrim, KmrlClassLibPrim)

public:
    // A new entry of a kind: no name, no owner or neighbours, flags and number 0.
    explicit KmrlLibPrim(std::int16_t kind);
    explicit KmrlLibPrim(PkArchive& archive);
    ~KmrlLibPrim() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // Marks the entry modified and gives it the text as its name (null clears it).
    void SetName(const char* text);
    const KlayString& Name() const { return m_name; }
    std::int16_t EntryKind() const { return m_kind; }
    std::int32_t Number() const { return m_number; }
    KlayListLinks& Links() { return m_links; }

    // The list of a library: heads in KmrlLib, links in KmrlLibPrim.
    static const KlayListKind& ListKind();
    // Reads owner, previous and next (a stored -1 leaves a link none).
    void ReadLinks(PkArchive& archive);
    // Takes the entry out of its library's list (the entry keeps its own links). The entry, also when it has
    // no owner that can be loaded; null after pushing 9011 when the library's count is not positive or the
    // links disagree with the neighbours (nothing changed).
    KmrlLibPrim* Unlink();

private:
    auto Members() { return std::tie(m_name, m_kind, m_flagA, m_flagB, m_number); }

    KlayListLinks m_links;
    KlayString m_name;
    std::int16_t m_kind = 0;
    std::uint8_t m_flagA = 0;
    std::uint8_t m_flagB = 0;
    std::int32_t m_number = 0;
};
