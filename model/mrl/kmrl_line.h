// KmrlLine (class 18022): a production line, an entry of a manufacturing library that owns a circular list
// of processes (KmrlProcess), kept like the entries of a library: the line holds its last process and the
// count, the first process is the last one's next. Stored after the entry part (kmrl_lib_prim.h):
//
//   offset  size  field
//   0       4     last process (object identifier, -1 for none)
//   4       4     process count
//
// Nothing makes a line: it is only loaded. Its destructor deletes nothing it lists; DeleteProcesses does.
#pragma once

#include "model/mrl/kmrl_lib_prim.h"
#include "model/mrl/kmrl_list_walk.h"

class KmrlProcess;

class KmrlLine : public KmrlLibPrim {
    PK_PERSISTENT_CLASS(KmrlLine, KmrlClassLine)

public:
    explicit KmrlLine(PkArchive& archive);

    void Write(PkArchive& archive) override;

    KlayListHead& Head() { return m_head; }
    // The first process (the last one's next), loaded on demand; null for a line without processes.
    KmrlProcess* First();
    // Deletes every process, first to last, each after the walk has moved past it: taken out of the line
    // (9011 when the process names another line as its owner), its machine specifications deleted with
    // their contents, then the process itself. 1; 0 when a damaged list stopped the deletion.
    int DeleteProcesses();

private:
    KlayListHead m_head;
};

// Walks a line's processes from the first to the last, as KmrlLibIter walks a library (kmrl_list_walk.h).
using KmrlLineIter = KmrlListWalk<KmrlProcess>;
