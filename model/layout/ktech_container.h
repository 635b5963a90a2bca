// KtechContainer (class 13005): the technology root of a board database (root KR13): the owner of the
// circular list of technologies (klay_list_links.h); the viewer reads the first one. Stored after the
// KlayContainer part (big-endian):
//
//   reference to the last technology (-1 for an empty list); i32 count; i32 word (kept, not read)
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_list_links.h"

class KtechTech;

class KtechContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KtechContainer, KtechClassContainer)

public:
    explicit KtechContainer(std::int32_t value = 0) : KlayContainer(value) {}
    explicit KtechContainer(PkArchive& archive);

    void Write(PkArchive& archive) override;

    // Appends a technology to the list; false when the list refuses it.
    bool Append(KtechTech* tech);
    // The first technology (the anchor's next), loaded on demand; null for an empty list.
    KtechTech* First() const;
    std::int32_t Count() const { return m_head.count; }
    KlayListHead& Head() { return m_head; }

    std::int32_t word = 0;

private:
    KlayListHead m_head;
};

// The first technology of the technology root of an object's database; null without one.
KtechTech* KtechFirstTechnology(const PkObject* anyObjectOfTheDatabase);
