// KmrlLib (class 18006): the owner of a manufacturing library's entries (KmrlLibPrim), kept as a circular
// list: the library holds the last entry and the count, the first entry is the last one's next. Stored after
// the object header (the shared list head, model/layout/klay_list_links.h):
//
//   offset  size  field
//   0       4     last entry (object identifier, -1 for an empty library)
//   4       4     entry count
//
// Nothing makes a library: it is only loaded. Deleting it deletes its entries, each taken out of the list
// first (an entry whose owner is another library is reported, 9011, and deleted all the same); an entry that
// the deletion of another one deleted is not visited again (kmrl_list_walk.h).
#pragma once

#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/mrl/kmrl_class_ids.h"
#include "model/mrl/kmrl_list_walk.h"

class KmrlLibPrim;

class KmrlLib : public KlayObject {
    PK_PERSISTENT_CLASS(KmrlLib, KmrlClassLib)

public:
    explicit KmrlLib(PkArchive& archive);
    ~KmrlLib() override;

    void Write(PkArchive& archive) override;

    KlayListHead& Head() { return m_head; }
    // The first entry (the last one's next), loaded on demand; null for an empty library.
    KmrlLibPrim* First();
    // Takes an entry of this library out of the list (KmrlLibPrim::Unlink). Null after pushing 9011 when
    // the entry's owner is not this library.
    KmrlLibPrim* Remove(KmrlLibPrim* entry);

private:
    KlayListHead m_head;
};

// Walks a library's entries from the first to the last (kmrl_list_walk.h):
//   for (KmrlLibIter it(library); it.More(); it.Step()) use(it.Current());
using KmrlLibIter = KmrlListWalk<KmrlLibPrim>;
