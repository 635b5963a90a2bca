// KpkgContainer (class 16003): the package library root of a layout database (root KR10): the dictionaries
// of packages and package types and three further references (kept, not read). Stored after the
// KlayContainer part (big-endian):
//
//   five references (object ids, -1 for none): package dictionary, package-type dictionary, three further
//
// Deleting the root deletes the objects of its references, in the order 1, 3, 2, 4, 5.
#pragma once

#include "model/layout/klay_ref_container.h"

enum KpkgDictIndex : int { KpkgPackageDict = 0, KpkgPkgTypeDict = 1 };

class KpkgContainer : public KlayRefContainer<5> {
    PK_PERSISTENT_CLASS(KpkgContainer, KpkgClassContainer)

public:
    explicit KpkgContainer(std::int32_t value = 0) : KlayRefContainer(value) {}
    explicit KpkgContainer(PkArchive& archive) : KlayRefContainer(archive) {}
    ~KpkgContainer() override { DeleteRefs({0, 2, 1, 3, 4}); }
};

// The dictionary of a kind in the package library root of an object's database; null without one.
inline KlayDictionary* KpkgDictionaryOf(const PkObject* object, int which)
{
    return KlayRootDictionary<KpkgContainer>(object, KlayRootPackages, which);
}
