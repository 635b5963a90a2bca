// KpkgContainer (class 16003): the package library root of a layout database (root KR10): the dictionaries
// of packages and package types and three further references (kept, not read). Stored after the
// KlayContainer part (big-endian):
//
//   five references (object ids, -1 for none): package dictionary, package-type dictionary, three further
//
// Deleting the root deletes the objects of its references, in the order 1, 3, 2, 4, 5.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref.h"

class KlayDictionary;

enum KpkgDictIndex : int { KpkgPackageDict = 0, KpkgPkgTypeDict = 1 };

class KpkgContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KpkgContainer, KpkgClassContainer)

public:
    static constexpr int kRefCount = 5;

    explicit KpkgContainer(std::int32_t value = 0) : KlayContainer(value) {}
    explicit KpkgContainer(PkArchive& archive);
    ~KpkgContainer() override;

    void Write(PkArchive& archive) override;

    KlayDictionary* Dictionary(int which) const;
    KlayRef& Ref(int i) { return m_refs[i]; }

private:
    KlayRef m_refs[kRefCount];
};

// The dictionary of a kind in the package library root of an object's database; null without one.
KlayDictionary* KpkgDictionaryOf(const PkObject* object, int which);
