// KlayFootprintMgr (class 12008): the footprint manager of the library root. It owns the dictionary of the
// library's footprints by name (klay_dictionary.h) and the name table whose numbers the footprints keep as
// their name index, and finds a footprint by name, optionally in a variant. Stored after the object header:
//
//   7 references: dictionary, name table, objects 3 to 7 (owned and deleted with the manager; not read)
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"

#include <string>

class KlayDictionary;
class KlayFootNameTbl;
class KlayFootprint;

class KlayFootprintMgr : public KlayObject {
    PK_PERSISTENT_CLASS(KlayFootprintMgr, KlayClassFootprintMgr)

public:
    KlayFootprintMgr(KlayDictionary* dictionary, KlayFootNameTbl* names);
    explicit KlayFootprintMgr(PkArchive& archive);
    ~KlayFootprintMgr() override;

    void Write(PkArchive& archive) override;

    // The footprint of a name (in a variant: the name composed with it); null when none.
    KlayFootprint* FindByName(const char* name, const char* variant = nullptr) const;
    // The text of a 16-bit footprint name number; null for 0, beyond the table, or an empty text.
    const char* GetName(std::int32_t number) const;
    // Removes every footprint from the dictionary and deletes it.
    void DeleteAll();

    KlayDictionary* Dictionary() const;
    KlayFootNameTbl* NameTable() const;
    KlayRef& Object(int i) { return m_objects[i - 3]; }

private:
    KlayRef m_dictionary;
    KlayRef m_names;
    KlayRef m_objects[5];
};

// The name of a variant: a trailing "{B}" (names of 4 characters or more) is taken off, "{variant}" appended
// for a non-empty variant, and "{B}" put back: SOP8{B} with W gives SOP8{W}{B}.
std::string KlayComposeVariantName(const char* name, const char* variant);
