// KpartContainer (class 15004): the part library root of a layout database (root KR9): the name
// dictionaries through which parts, stock information, pin assignments and functions are found, and five
// further references (kept, not read). Stored after the KlayContainer part (big-endian):
//
//   nine references (object ids, -1 for none): part dictionary, stock-information dictionary,
//   pin-assignment dictionary, function dictionary, five further references
//
// Deleting the root deletes the objects of its references, in the order 5, 4, 3, 2, 1, 6, 7, 8, 9.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref.h"

class KlayDictionary;

enum KpartDictIndex : int { KpartPartDict = 0, KpartStockInfoDict = 1, KpartPinAssignDict = 2, KpartFunctionDict = 3 };

class KpartContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KpartContainer, KpartClassContainer)

public:
    static constexpr int kRefCount = 9;

    explicit KpartContainer(std::int32_t value = 0) : KlayContainer(value) {}
    explicit KpartContainer(PkArchive& archive);
    ~KpartContainer() override;

    void Write(PkArchive& archive) override;

    // One of the four dictionaries (KpartDictIndex), loaded on demand; null when there is none.
    KlayDictionary* Dictionary(int which) const;
    KlayRef& Ref(int i) { return m_refs[i]; }

private:
    KlayRef m_refs[kRefCount];
};

// The dictionary of a kind in the part library root of an object's database; null without one.
KlayDictionary* KpartDictionaryOf(const PkObject* object, int which);
