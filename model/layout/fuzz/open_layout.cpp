// Fuzz target: a layout database file of arbitrary bytes is opened as a board, a panel and a footprint
// library (older versions accepted), and everything reachable from its named roots is walked inside a read
// transaction: every primitive of every layout and of every footprint, and the library's padstacks, pad
// templates and groups. A damaged file must end in a refused open (a message on the error stack) or a PkException,
// never in a crash, a hang or an allocation that the file cannot justify.
#include "foundation/k_error_stack.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_txn.h"
#include "objectdb/pk_class.h"
#include "objectdb/pk_exception.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/layout_walker.h"
#include "testing/temp_dir.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

namespace {

void OpenAndWalk(PkClassTable* classes, const std::string& path, std::int32_t kind)
{
    KlayDatabase database(classes);
    const bool library = kind == KlayKindFootprintLibrary;
    const int opened = library ? database.LibraryOpen(path.c_str(), kind, KlayOpenForViewing)
                               : database.Open(path.c_str(), kind, KlayOpenForViewing);
    if (!opened)
        return;
    KlayTxnBeginRead();
    try {
        TstWalkLayoutRoots(database);
    } catch (const PkException&) {
        // A damaged image or structure, refused by the store.
    }
    KlayTxnEnd();
    if (library)
        database.LibraryClose(false, 0);
    else
        database.Close(false, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PkClassTable* const classes = [] {
        PkClassTable* table = PkClassTable::Create();
        TstRegisterLayoutClasses(table);
        return table;
    }();
    static const TstTempDir dir;
    const std::string path = dir.File("fuzz.pcb");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    KlaySetVersionAutoAccept(true);
    for (const std::int32_t kind : {KlayKindBoard, KlayKindPanel, KlayKindFootprintLibrary})
        OpenAndWalk(classes, path, kind);
    KErrorStack::Clear();
    return 0;
}
