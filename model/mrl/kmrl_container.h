// KmrlContainer (class 18010): the root of a manufacturing library. It owns its library, four further
// objects, one entry of that library and a production line. Stored after the object header:
//
//   offset  size  field
//   0       4     value of the container base (not interpreted)
//   4       4     number (not interpreted)
//   8       4     library (KmrlLib; object identifier, -1 none)
//   12      16    owned objects 2 to 5 (identifiers, -1 none; not interpreted)
//   28      4     entry: an entry of the library (KmrlLibPrim)
//   32      4     line (KmrlLine)
//
// Nothing makes a root: it is only loaded. Deleting it deletes what it owns: first the line with its
// processes and their machine specifications, then its entry, taken out of the library, then the library
// with its other entries and the four owned objects. None of these deletions deletes the root itself, which
// a damaged object may name among what it owns.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref.h"
#include "model/mrl/kmrl_class_ids.h"
#include "model/mrl/kmrl_members.h"

#include <array>
#include <cstdint>
#include <tuple>

class KmrlContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KmrlContainer, KmrlClassContainer)

public:
    static constexpr int kOwnedCount = 5;   // the library and owned objects 2 to 5

    explicit KmrlContainer(PkArchive& archive);
    ~KmrlContainer() override;

    void Write(PkArchive& archive) override;

    std::int32_t Number() const { return m_number; }
    // Reference k: 0 the library, 1 to 4 owned objects 2 to 5.
    const KlayRef& Owned(int k) const { return m_owned[std::size_t(k)]; }
    const KlayRef& Entry() const { return m_entry; }
    const KlayRef& Line() const { return m_line; }

    // Takes the entry out of the library of reference 0 (9011 when it is not managed there) and deletes
    // it; the root then names no entry and is marked modified.
    void DeleteEntry();
    // Deletes the processes of the line and then the line; the root then names no line and is marked
    // modified. When the processes cannot be deleted (a damaged list), 21208 is posted and the line stays.
    void DeleteLine();

private:
    auto Members()
    {
        return std::tuple_cat(std::tie(m_number), KmrlTie(m_owned), std::tie(m_entry, m_line));
    }

    std::int32_t m_number = 0;
    std::array<KlayRef, kOwnedCount> m_owned;
    KlayRef m_entry;
    KlayRef m_line;
};
