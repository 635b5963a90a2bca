// Ports: the records that wrap the runtime's input and output streams. An input port also carries the
// reader's state (ksch_reader.h): the lookahead character, the current token, and the stack of include
// files that the reader opens, each with its line and column for error texts.
//
// States of an input port: made (no stream) -> attached (first read pending) -> reading -> ended (no
// stream, lookahead count 0). Opening an include pushes a file; the end of a file pops it: the enclosing
// file continues after a newline, and the end of the outermost one ends the input (the port's first stream
// is not resumed).
#pragma once

#include "foundation/k_mb_code_set.h"
#include "scheme/ksch_object.h"

#include <fstream>
#include <iosfwd>

struct KschTextBuffer;

// Stream kinds, printed by name.
enum : int {
    kKschCoutStream = 0,
    kKschCinStream = 1,
    kKschCerrStream = 2,
    kKschOutFileStream = 3,
    kKschInFileStream = 4,
    kKschOutStringStream = 5,
    kKschInStringStream = 6,
    kKschOutClosable = 7,   // output stream with a close function
    kKschInClosable = 8,    // input stream with a close function
};
const char* KschStreamTypeName(int kind);

using KschInCloseFn = void (*)(std::istream* stream);
using KschOutCloseFn = void (*)(std::ostream* stream);

struct KschIncludeFile {
    KschIncludeFile* enclosing;
    std::ifstream stream;
    KschWord fileName;   // symbol of the absolute path
    int line;            // from 1
    int column;          // from 1
};

// Token kinds of the reader.
enum : int {
    kKschTokDatum = 0,
    kKschTokOpen = 1,
    kKschTokClose = 2,
    kKschTokVector = 3,
    kKschTokQuote = 4,
    kKschTokQuasiquote = 5,
    kKschTokUnquote = 6,
    kKschTokUnquoteSplicing = 7,
    kKschTokDot = 8,
};

struct KschInPort {
    KschTextBuffer* text;
    std::istream* stream;          // null after the end
    KMbChar lookahead;             // count 0 at the end
    int firstReadPending;
    KschIncludeFile* include;      // innermost open include file
    int tokenKind;
    KschWord tokenValue;
    int streamKind;
    KschInCloseFn close;
};

struct KschOutPort {
    std::ostream* stream;
    std::ofstream embedded;
    int streamKind;
    KschOutCloseFn close;
};

// Connection payload: two buffers; the second is freed only when it is not the first.
struct KschConnection {
    void* first;
    void* second;
};

// A new input port cell on the shared text buffer, no stream, stream kind 4; false when memory runs out.
KschWord KschMakeInPort(KschInCloseFn close);
inline KschInPort* KschInPortOf(KschWord port) { return reinterpret_cast<KschInPort*>(KschCellOf(port)->second); }
// Gives the port a stream when no include file is open: first read pending, the stream kind as given.
void KschAttachStream(KschInPort* port, std::istream* stream, int streamKind);
// Opens an include file (path made absolute) and continues reading in it; 0 when it cannot be opened or
// memory runs out. An empty file is closed again at once.
int KschOpenInclude(KschInPort* port, const char* path);
void KschCloseInclude(KschInPort* port);
// Reads the next character into the lookahead, counting lines and columns inside include files.
void KschAdvance(KschInPort* port);
// Collector finalisation.
void KschCloseInPort(KschInPort* port);

// A new output port cell over a stream of the given kind; false when memory runs out.
KschWord KschMakeOutPort(std::ostream* stream, int streamKind, KschOutCloseFn close);
inline KschOutPort* KschOutPortOf(KschWord port) { return reinterpret_cast<KschOutPort*>(KschCellOf(port)->second); }
void KschCloseOutPort(KschOutPort* port);
