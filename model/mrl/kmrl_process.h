// KmrlProcess (class 18009): a step of a production line, listing the machine specifications it uses (each
// item pins its specification). The processes of a line form a circular list (kmrl_line.h). Stored after
// the object header:
//
//   offset  size  field
//   0       4     owner: the KmrlLine whose list holds the process (object identifier, -1 none)
//   4       4     previous process of that list
//   8       4     next process of that list
//   12      2     number (not interpreted)
//   14      2+L   name (u16 L counting the zero, 0 for none; L bytes)
//   +0      4+4n  machine specifications: u32 count n, n identifiers (-1 for none)
//
// Nothing makes a process: it is only loaded. Its destructor deletes nothing it lists; a process deleted
// while its line still lists it takes itself out first (kmrl_list_walk.h).
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_class_ids.h"
#include "model/mrl/kmrl_entry_arrays.h"

#include <cstdint>
#include <tuple>

class KmrlMachineSpec;

class KmrlProcess : public KlayObject {
    PK_PERSISTENT_CLASS(KmrlProcess, KmrlClassProcess)

public:
    explicit KmrlProcess(PkArchive& archive);
    ~KmrlProcess() override;

    void Write(PkArchive& archive) override;
    // The name and the machine list (dropping its pins).
    void ReleaseMembers() override;

    std::int16_t Number() const { return m_number; }
    const KlayString& Name() const { return m_name; }
    KmrlRefArray& MachineSpecs() { return m_machineSpecs; }
    KlayListLinks& Links() { return m_links; }

    // The list of a line: heads in KmrlLine, links in KmrlProcess.
    static const KlayListKind& ListKind();
    // Reads owner, previous and next (a stored -1 leaves a link none).
    void ReadLinks(PkArchive& archive);
    // Takes the process out of its line's list as KmrlLibPrim::Unlink takes an entry out of its library.
    KmrlProcess* Unlink();
    // Takes machine specification `index` (counting from 1) out of the list, dropping its pin, marks the
    // process modified and answers the specification, loaded on demand (null when the item named none or a
    // deleted one). An index of 0 or above the count is reported (21218) and answers null.
    PkObject* RemoveMachineSpec(std::int16_t index);
    // Takes the process out of its line, then deletes each of its machine specifications with their
    // contents (KmrlMachineSpec::DeleteContents); the process itself stays for the caller to delete. 0 when
    // the process cannot be taken out of its line (nothing deleted), else 1.
    int DeleteWithDependants();
    // Deletes each machine specification with its contents, emptying the list.
    void DeleteMachineSpecs();

private:
    auto Members() { return std::tie(m_number, m_name, m_machineSpecs); }

    KlayListLinks m_links;
    std::int16_t m_number = 0;
    KlayString m_name;
    KmrlRefArray m_machineSpecs;
};
