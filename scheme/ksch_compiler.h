// The compiler: turns one datum from the reader into a procedure template (ksch_template.h): byte code
// (ksch_opcodes.h) and a constant vector. Every variable is resolved at compile time to a local slot
// (frame distance and slot index) or to a global symbol cell; errors and warnings are written with the
// expression that caused them; the largest value-stack and environment depths an activation needs are
// counted as the code is emitted. Core forms are in ksch_compiler.cpp, the other special forms in
// ksch_compile_forms.cpp and quasiquote in ksch_compile_quasi.cpp. Buffers come from the compiler
// allocator.
//
// Contexts say what the code of an expression must leave behind:
//   0 value: one value   1 tail: one value, returned   2 effect: nothing   3 top level: one value, halt
//   4 top-level define followed by more   5 internal define, second pass   6 internal define, name scan
// Limits: operands are 16 bits ("Expression too large" beyond), expressions nest at most kKschMaxNesting
// deep ("Too deeply nested"), exhausted memory is "Out of memory".
#pragma once

#include "scheme/ksch_object.h"

#include <cstddef>
#include <cstdint>

enum : int {
    kKschCtxValue = 0,
    kKschCtxTail = 1,
    kKschCtxEffect = 2,
    kKschCtxTop = 3,
    kKschCtxTopDefine = 4,
    kKschCtxInternalDefine = 5,
    kKschCtxDefineScan = 6,
};

// One environment frame that the code will have at run time: the names of its slots.
struct KschScope {
    KschScope* parent;
    KschWord* symbols;
    int count;
    int capacity;
};

// The constants of one template. Entries are pairwise unequal (KschAddConstant shares an equal one), and
// an index finds them by value: each entry's KschEqualHash, and an open-addressed table of entry numbers
// (-1 for an empty slot) kept at most half full, so a program of many distinct literals compiles in
// linear time.
struct KschConstantTable {
    KschWord* words = nullptr;
    std::uint64_t* hashes = nullptr;   // parallel to words
    int count = 0;
    int capacity = 0;
    int* slots = nullptr;
    int slotCount = 0;   // a power of two, or 0 before the first entry
};

struct KschCodeBuffer {
    std::uint8_t* storage = nullptr;
    std::size_t capacity = 0;
    std::size_t length = 0;
    int maxDepth = 0;
    int depth = 0;
    std::size_t lastOpcode = 0;
};

struct KschCompiler {
    int depth = 0;             // scopes open, enclosing procedures' included
    int maxDepth = 0;
    KschScope* scope = nullptr;
    KschConstantTable constants;
    KschCodeBuffer code;
    int formals = 0;
    int rest = 0;
    int heldTemplates = 0;     // finished inner templates kept on the root stack
    std::uint32_t flags = 1;   // bit 0: ok

    bool Ok() const { return flags & 1u; }
};

// Compiles a datum as a top-level expression: the template, or false (flags without bit 0).
KschWord KschCompile(KschWord datum, std::uint32_t* flagsOut);

void KschCompileExpression(KschCompiler& c, KschWord e, int ctx);
// A template cell of code and constants (which the caller keeps reachable); the template itself is added
// as the last constant. False when memory runs out.
KschWord KschMakeTemplate(const std::uint8_t* code, std::size_t codeLength, const KschWord* constants, int count,
                          int maxStack, int maxEnv, int required, int rest);
void KschCompileError(KschCompiler& c, const char* text, KschWord e);
void KschCompileWarning(const char* text, KschWord e);

// ---- Code --------------------------------------------------------------------------------------------

void KschEmit(KschCompiler& c, int opcode);
void KschEmit1(KschCompiler& c, int opcode, std::int64_t a);
void KschEmit2(KschCompiler& c, int opcode, std::int64_t a, std::int64_t b);
// Opcodes whose stack effect depends on n (26, 27, 28, 29).
void KschEmitCounted(KschCompiler& c, int opcode, std::int64_t n);
// A jump whose target is patched later; answers the operand's position.
std::size_t KschEmitJump(KschCompiler& c, int opcode);
// Writes the current code length into the jump operand at pos.
void KschPatchJump(KschCompiler& c, std::size_t pos);
// Index of the first constant equal to w (equal?), appended when none is.
int KschAddConstant(KschCompiler& c, KschWord w);
void KschFinish(KschCompiler& c, int ctx);
void KschFinishUnspecified(KschCompiler& c, int ctx);

// ---- Scopes ------------------------------------------------------------------------------------------

bool KschOpenScope(KschCompiler& c);
void KschCloseScope(KschCompiler& c);
// 1 added, 0 already there, -1 out of memory (reported).
int KschScopeAdd(KschCompiler& c, KschWord symbol);
bool KschLookup(const KschCompiler& c, KschWord symbol, int* distance, int* index);
bool KschIsKeyword(KschWord symbol);
bool KschIsNamed(KschWord w, const char* name);
// A non-keyword symbol; otherwise reports "Bad symbol" with e.
bool KschCheckVariable(KschCompiler& c, KschWord symbol, KschWord e);

// ---- Sequences, bodies, procedures -------------------------------------------------------------------

void KschCompileSequence(KschCompiler& c, KschWord list, KschWord e, int ctx);
void KschCompileBody(KschCompiler& c, KschWord list, KschWord e, int ctx);
bool KschIsDefineForm(KschWord e);
// A procedure from formals and body (namedLet: formals is a let binding list); its template is on the
// root stack, counted in c's held templates. False on failure (c's ok bit cleared).
KschWord KschCompileProcedure(KschCompiler& c, KschWord formals, KschWord body, KschWord e, bool namedLet);
// Emits the store of the value on the stack into a defined name (contexts 3 to 5).
void KschStoreDefinition(KschCompiler& c, KschWord name, KschWord e, int ctx);

// ---- Special forms (ksch_compile_forms.cpp, ksch_compile_quasi.cpp) ----------------------------------

void KschCompileIf(KschCompiler& c, KschWord e, int n, int ctx);
void KschCompileCond(KschCompiler& c, KschWord e, int n, int ctx);
void KschCompileCase(KschCompiler& c, KschWord e, int n, int ctx);
void KschCompileAndOr(KschCompiler& c, KschWord e, int n, int ctx, bool isAnd);
void KschCompileBegin(KschCompiler& c, KschWord e, int n, int ctx);
void KschCompileLet(KschCompiler& c, KschWord e, int n, int ctx, int kind);   // 0 let, 1 let*, 2 letrec
void KschCompileDo(KschCompiler& c, KschWord e, int n, int ctx);
void KschCompileQuasiquote(KschCompiler& c, KschWord e, int n, int ctx);

// The k-th element of a list (0: the first).
KschWord KschListRef(KschWord list, int k);
// Pairs of a proper list, or -1.
int KschLengthOf(KschWord list);
