// Input and output ports and include files (ksch_port.h).
#include "scheme/ksch_port.h"

#include "foundation/k_path_name.h"
#include "scheme/ksch_heap.h"
#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"

#include <new>

// The position in the table is the stream kind, so 0 gives coutStream and 6 inStringStream, while
// -1 or 7 falls through to the unknown name.
const char* KschStreamTypeName(int kind)
{
    static const char* const names[] = {
        "coutStream", "cinStream", "cerrStream", "outFileStream", "inFileStream", "outStringStream", "inStringStream",
    };
    return kind >= 0 && kind < int(sizeof names / sizeof names[0]) ? names[kind] : "unKnownStreamType";
}

KschWord KschMakeInPort(KschInCloseFn close)
{
    KschCell* cell = g_ksch.heap->Allocate(sizeof(KschInPort));
    if (cell == nullptr)
        return kKschFalse;
    // The port is built in place in the block that the cell's second word points to, and the
    // header kind is stored only once its fields are set.
    new (reinterpret_cast<void*>(cell->second))
        KschInPort{&g_ksch.textBuffer, nullptr, KMbChar(), 0, nullptr, kKschTokDatum, kKschUnspecified, kKschInFileStream, close};
    cell->first = kKschInPort;
    return KschWordOf(cell);
}

void KschAttachStream(KschInPort* port, std::istream* stream, int streamKind)
{
    // While an include file is open the call changes nothing, so reading goes on from that file.
    if (port->include != nullptr)
        return;
    port->stream = stream;
    port->firstReadPending = 1;
    port->streamKind = streamKind;
}

int KschOpenInclude(KschInPort* port, const char* path)
{
    KPathName absolute(path);
    absolute.MakeAbsolute();
    if (absolute.Text() == nullptr)
        return 0;
    const KschWord name = KschInternWord(absolute.Text());
    if (KschIsFalse(name))
        return 0;
    auto* file = new (std::nothrow) KschIncludeFile{port->include, std::ifstream(), name, 1, 1};
    if (file == nullptr)
        return 0;
    file->stream.open(absolute.Text(), std::ios::in | std::ios::binary);
    if (!file->stream.is_open()) {
        delete file;
        return 0;
    }
    // Every failure above returns before the port is touched; from here on the new file heads the
    // chain of includes.
    port->include = file;
    port->stream = &file->stream;
    port->firstReadPending = 0;
    // Reading the first character overwrites the lookahead. An empty file is closed again at once,
    // yet the call still answers 1.
    if (port->lookahead.Read(file->stream) == 0)
        KschCloseInclude(port);   // an empty file ends at once
    return 1;
}

void KschCloseInclude(KschInPort* port)
{
    KschIncludeFile* file = port->include;
    if (file == nullptr)
        return;
    // The port's stream points into the file object deleted next, so both branches below must
    // replace it.
    port->include = file->enclosing;
    delete file;
    if (port->include != nullptr) {
        port->stream = &port->include->stream;
        // The enclosing file's lookahead was lost when the include opened. A newline takes its
        // place, and the next KschAdvance counts it as a line of the enclosing file.
        port->lookahead = KMbChar{1, '\n', 0};
    } else {
        port->stream = nullptr;
        port->lookahead = KMbChar();
    }
}

void KschAdvance(KschInPort* port)
{
    if (KschIncludeFile* file = port->include) {
        if (port->lookahead.count == 1 && port->lookahead.first == '\n') {
            ++file->line;
            file->column = 1;
        } else {
            ++file->column;
        }
    }
    if (port->stream == nullptr) {
        port->lookahead = KMbChar();
        return;
    }
    if (port->lookahead.Read(*port->stream) == 0) {
        if (port->include != nullptr)
            KschCloseInclude(port);
        else
            port->stream = nullptr;
    }
}

void KschCloseInPort(KschInPort* port)
{
    if (port->streamKind == kKschInStringStream)
        delete port->stream;
    else if (port->streamKind == kKschInClosable && port->close != nullptr)
        port->close(port->stream);
    port->stream = nullptr;
    while (port->include != nullptr) {
        KschIncludeFile* file = port->include;
        port->include = file->enclosing;
        delete file;
    }
}

KschWord KschMakeOutPort(std::ostream* stream, int streamKind, KschOutCloseFn close)
{
    KschCell* cell = g_ksch.heap->Allocate(sizeof(KschOutPort));
    if (cell == nullptr)
        return kKschFalse;
    new (reinterpret_cast<void*>(cell->second)) KschOutPort{stream, std::ofstream(), streamKind, close};
    cell->first = kKschOutPort;
    return KschWordOf(cell);
}

void KschCloseOutPort(KschOutPort* port)
{
    // An embedded stream is a member of the port's own block, so it must not be deleted.
    if (port->streamKind == kKschOutStringStream
        || (port->streamKind == kKschOutFileStream && port->stream != &port->embedded))
        delete port->stream;
    else if (port->streamKind == kKschOutClosable && port->close != nullptr)
        port->close(port->stream);
    port->stream = nullptr;
    // Placement new built this member, so its destructor is called by hand, which also closes its
    // file. It must run only once per port.
    port->embedded.~basic_ofstream();
}
