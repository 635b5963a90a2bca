// A procedure template: the byte code of one compiled procedure (ksch_opcodes.h) with its constants. It is
// the payload of a cell of kind 0x0FE: this header, then the code from the next multiple of 8 bytes, then
// the constant words from the next multiple of 8 after the code. The last constant is the template itself,
// so a procedure that copies the header keeps its template alive through its constants.
#pragma once

#include "scheme/ksch_object.h"

#include <cstdint>

struct KschTemplate {
    const std::uint8_t* code;    // null when empty
    std::uint32_t codeLength;
    KschWord* constants;         // null when none
    std::uint32_t constantCount;
    std::uint32_t maxStack;      // largest value-stack depth of the code
    std::uint32_t maxEnv;        // largest environment depth, enclosing procedures' frames included
    std::uint32_t required;      // required parameters
    std::uint32_t rest;          // 1 when a rest parameter takes the further arguments
};

inline KschTemplate* KschTemplateOf(KschWord t) { return reinterpret_cast<KschTemplate*>(KschCellOf(t)->second); }
inline bool KschIsTemplate(KschWord w) { return KschKind(w) == kKschTemplate; }
