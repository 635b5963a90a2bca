// The reader: turns the text of an input port (ksch_port.h) into one datum at a time: lists, vectors,
// strings, characters, numbers, symbols, booleans and the four quotation abbreviations. It reads multibyte
// text (one- and two-byte characters), folds symbol names to lower case, follows include directives (a
// line of an include file that begins with ";#include") along the KSYSPATH directories, names line and
// column inside include files in its error texts, and builds data on the root stack so that the collector
// keeps partial results.
//
// Errors are written as "ERROR: " + text [+ " at line L, column C of file F"] + newline [+ "  >>>> " +
// detail + newline], to the message box when its flag is set, else to the error stream. Data may nest at
// most kKschMaxNesting deep ("Too deeply nested"); a token longer than the text buffer is refused
// ("Token too long"); exhausted memory is reported as "Out of memory".
#pragma once

#include "scheme/ksch_object.h"

#include <cstdint>

// Read status bits (the low 16 bits are cleared at the start of each read).
enum : std::uint32_t {
    kKschReadOk = 0x1,
    kKschReadEnd = 0x2,            // end of input, no datum
    kKschReadError = 0x4,
    kKschReadIncludeError = 0x10,  // an include directive failed
};

// The next datum of the port (a rooted input-port word), or the end-of-file object with status ok | 0x2
// at the end of input. On failure the status has no ok bit and the root stack is cut back to its height
// at the start.
KschWord KschRead(KschWord port, std::uint32_t* status);
