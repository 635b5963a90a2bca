// KpkgPackage (class 16002): a package of the package library, with the objects it owns. Named, kept in the
// package dictionary of root KR10. Stored after the KlayIDObject part (big-endian), the five words as one
// 20-byte block:
//
//   i32 first, second, third word; u32 codes (first code low, second high); i32 fifth word;
//   owned objects: u32 count, object ids (-1 for none)
//
// Deleting a package deletes its owned objects (marking it modified only when it has some).
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/kpart_coded_object.h"
#include "model/layout/kpart_id_list.h"

class KpkgPackage : public KpartCodedObject {
    PK_PERSISTENT_CLASS(KpkgPackage, KpkgClassPackage)

public:
    explicit KpkgPackage(const char* name);
    explicit KpkgPackage(PkArchive& archive);
    ~KpkgPackage() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayDictionary* GetDictionary() override;
    const char* TypeTag() const override { return "ss_package"; }

    KpartIdList& Owned() { return m_owned; }

    // Kept and written back; not read by this system.
    std::int32_t words[3] = {};
    std::int32_t fifthWord = 0;

private:
    KpartIdList m_owned;
};
