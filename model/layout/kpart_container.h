// KpartContainer (class 15004): the part library root of a layout database (root KR9): the name
// dictionaries through which parts, stock information, pin assignments and functions are found, and five
// further references (kept, not read). Stored after the KlayContainer part (big-endian):
//
//   nine references (object ids, -1 for none): part dictionary, stock-information dictionary,
//   pin-assignment dictionary, function dictionary, five further references
//
// Deleting the root deletes the objects of its references, in the order 5, 4, 3, 2, 1, 6, 7, 8, 9.
#pragma once

#include "model/layout/klay_ref_container.h"

enum KpartDictIndex : int { KpartPartDict = 0, KpartStockInfoDict = 1, KpartPinAssignDict = 2, KpartFunctionDict = 3 };

class KpartContainer : public KlayRefContainer<9> {
    PK_PERSISTENT_CLASS(KpartContainer, KpartClassContainer)

public:
    explicit KpartContainer(std::int32_t value = 0) : KlayRefContainer(value) {}
    explicit KpartContainer(PkArchive& archive) : KlayRefContainer(archive) {}
    ~KpartContainer() override { DeleteRefs({4, 3, 2, 1, 0, 5, 6, 7, 8}); }
};

// The dictionary of a kind in the part library root of an object's database; null without one.
inline KlayDictionary* KpartDictionaryOf(const PkObject* object, int which)
{
    return KlayRootDictionary<KpartContainer>(object, KlayRootParts, which);
}
