// The compiler core (ksch_compiler.h): the compiler record with its scopes, constant table and code
// buffer, the dispatch on expression shape, variables, constants, calls, quote, set!, define, defined?,
// lambda, bodies, sequences and the finishing of templates.
#include "scheme/ksch_compiler.h"

#include "scheme/ksch_allocator.h"
#include "scheme/ksch_heap.h"
#include "scheme/ksch_opcodes.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"
#include "scheme/ksch_template.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

// Kept outside the compiler record because KschCompileProcedure makes a fresh record for each
// procedure while the C++ recursion goes on through it; a count in the record would start from
// zero again at each lambda. KschCompile resets it for each datum.
int g_nesting = 0;   // expressions being compiled, across nested procedure compilations

KHeap& Memory()
{
    return *g_ksch.compilerAlloc;
}

// Answers false in every case, so a bool function can report the failure and return in one
// statement. The report shows the whole datum, since the allocating helpers do not know which
// subexpression they serve.
bool OutOfMemory(KschCompiler& c)
{
    KschTakeOutOfMemory();
    KschCompileError(c, "Out of memory", g_ksch.compileExpression);
    return false;
}

// Grows a word array: first 1024 bytes, then doubling, so that long programs compile in linear time.
bool GrowWords(KschWord*& words, int& capacity)
{
    const int grown = capacity == 0 ? 1024 / int(sizeof(KschWord)) : 2 * capacity;
    void* block = Memory().Realloc(words, std::size_t(grown) * sizeof(KschWord));
    // The caller's pointer and capacity are assigned only after the block is obtained, so a failed
    // growth leaves both as they were.
    if (block == nullptr)
        return false;
    words = static_cast<KschWord*>(block);
    capacity = grown;
    return true;
}

// Makes room for a whole instruction before its first byte is written. With 254 of 256 bytes used,
// a three-byte instruction needs 257, so the buffer doubles to 512.
bool EnsureCode(KschCompiler& c, std::size_t bytes)
{
    KschCodeBuffer& code = c.code;
    while (code.length + bytes > code.capacity) {
        const std::size_t grown = code.capacity == 0 ? 256 : 2 * code.capacity;
        void* block = Memory().Realloc(code.storage, grown);
        if (block == nullptr)
            return OutOfMemory(c);
        code.storage = static_cast<std::uint8_t*>(block);
        code.capacity = grown;
    }
    return true;
}

// Stores the high byte first: 0x1234 becomes 0x12, 0x34. KschPatchJump overwrites a jump's operand
// in the same order.
void Put16(std::uint8_t* at, std::int64_t v)
{
    at[0] = std::uint8_t((v >> 8) & 0xFF);
    at[1] = std::uint8_t(v & 0xFF);
}

// Operands are unsigned 16-bit numbers, which bounds constant indices, argument counts and jump
// targets at 65535. A larger value is a compile error rather than a truncated operand.
bool OperandFits(KschCompiler& c, std::int64_t v)
{
    if (v >= 0 && v <= 0xFFFF)
        return true;
    KschCompileError(c, "Expression too large", g_ksch.compileExpression);
    return false;
}

// Writes an opcode and its operands and counts its stack effect.
void EmitRaw(KschCompiler& c, int opcode, int operandCount, std::int64_t a, std::int64_t b, int effect)
{
    // Everything that can fail is checked before the first byte is written, so an instruction is
    // stored whole or not at all. After an error this does nothing, which is why callers may emit
    // several instructions without testing c.Ok() between them.
    if (!c.Ok() || (operandCount > 0 && !OperandFits(c, a)) || (operandCount > 1 && !OperandFits(c, b)))
        return;
    if (!EnsureCode(c, 1 + 2 * std::size_t(operandCount)))
        return;
    KschCodeBuffer& code = c.code;
    code.lastOpcode = code.length;
    code.storage[code.length++] = std::uint8_t(opcode);
    if (operandCount > 0) {
        Put16(code.storage + code.length, a);
        code.length += 2;
    }
    if (operandCount > 1) {
        Put16(code.storage + code.length, b);
        code.length += 2;
    }
    // The run-time stack height is tracked here at compile time; its peak becomes the template's
    // maxStack. It is separate from c.depth and c.maxDepth, which count open scopes.
    code.depth += effect;
    if (code.depth > code.maxDepth)
        code.maxDepth = code.depth;
}

// Rounds up to a multiple of 8: 13 gives 20 / 8 = 2, hence 16, and 16 stays 16.
std::size_t Align8(std::size_t n)
{
    return (n + 7) / 8 * 8;
}

// Closes every scope still on c.scope, so a record that borrows an enclosing procedure's scopes
// must detach them first. The flags and heldTemplates are left alone because callers read them
// afterwards.
void FreeRecord(KschCompiler& c)
{
    while (c.scope != nullptr)
        KschCloseScope(c);
    Memory().Free(c.constants.words);
    Memory().Free(c.constants.hashes);
    Memory().Free(c.constants.slots);
    Memory().Free(c.code.storage);
    c.constants = KschConstantTable();
    c.code = KschCodeBuffer();
}

// The template of a finished compilation; the held inner templates leave the root stack, reachable now
// through the constants.
KschWord FinishTemplate(KschCompiler& c)
{
    // Copies the code and constants into the heap, so it must run before FreeRecord. The two
    // maxima differ: c.code.maxDepth is the stack peak, c.maxDepth the scope peak.
    const KschWord word = KschMakeTemplate(c.code.storage, c.code.length, c.constants.words, c.constants.count,
                                           c.code.maxDepth, c.maxDepth, c.formals, c.rest);
    // On failure the held templates stay counted and on the root stack; KschCompileProcedure or
    // KschCompile removes them on its error path.
    if (KschIsFalse(word)) {
        OutOfMemory(c);
        return kKschFalse;
    }
    g_ksch.rootStack.top -= c.heldTemplates;
    c.heldTemplates = 0;
    return word;
}

void CompileVariable(KschCompiler& c, KschWord s, int ctx)
{
    if (!KschCheckVariable(c, s, s))
        return;
    if (ctx == kKschCtxEffect) {
        KschCompileWarning("Expression value never used - ignoring", s);
        return;
    }
    int distance;
    int index;
    // A name found in no scope is a global and is addressed by its symbol in the constant table.
    // In (lambda (x) (lambda (y) x)) the inner x is found at distance 1, index 0, and takes the
    // two-operand form; y would be at distance 0 and needs only its index.
    if (!KschLookup(c, s, &distance, &index))
        KschEmit1(c, kOpGlobal, KschAddConstant(c, s));
    else if (distance == 0)
        KschEmit1(c, kOpLocal0, index);
    else
        KschEmit2(c, kOpLocal, distance, index);
    KschFinish(c, ctx);
}

void CompileConstant(KschCompiler& c, KschWord d, int ctx)
{
    if (ctx == kKschCtxEffect) {
        KschCompileWarning("Expression value never used - ignoring", d);
        return;
    }
    // The empty list arrives here only through quote, as KschCompileExpression rejects a bare ().
    // These three values have opcodes of their own and take no place in the constant table.
    if (d == kKschTrue)
        KschEmit(c, kOpTrue);
    else if (d == kKschFalse)
        KschEmit(c, kOpFalse);
    else if (KschIsNil(d))
        KschEmit(c, kOpNil);
    else
        KschEmit1(c, kOpConstant, KschAddConstant(c, d));
    KschFinish(c, ctx);
}

void CompileCall(KschCompiler& c, KschWord e, int n, int ctx)
{
    // n counts the operator too. The arguments are pushed from left to right and the operator
    // last, so it lies on top when the call runs.
    const int argumentCount = n - 1;
    for (KschWord args = KschCdr(e); KschIsPair(args) && c.Ok(); args = KschCdr(args))
        KschCompileExpression(c, KschCar(args), kKschCtxValue);
    KschCompileExpression(c, KschCar(e), kKschCtxValue);
    // The call takes its arguments and the operator and leaves one result, a net effect of minus
    // the argument count: (f 1 2) pushes three words, then counts -2, leaving one. KschFinish is
    // not used because a tail call needs no return after it.
    KschEmitCounted(c, ctx == kKschCtxTail ? kOpTailCall : kOpCall, argumentCount);
    if (ctx == kKschCtxEffect)
        KschEmit(c, kOpPop);
    else if (ctx == kKschCtxTop)
        KschEmit(c, kOpHalt);
}

void CompileQuote(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n != 2) {
        KschCompileError(c, "Bad quote expression", e);
        return;
    }
    CompileConstant(c, KschListRef(e, 1), ctx);
}

void CompileDefinedP(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n != 2) {
        KschCompileError(c, "Bad defined? expression", e);
        return;
    }
    const KschWord s = KschListRef(e, 1);
    if (!KschCheckVariable(c, s, e))
        return;
    if (ctx == kKschCtxEffect) {
        KschCompileWarning("Defined? value never used - ignoring", e);
        return;
    }
    int distance;
    int index;
    // A local name is bound by its scope, so the answer is known now. For other names the symbol
    // is passed to an opcode and the answer is left to run time.
    if (KschLookup(c, s, &distance, &index)) {
        KschCompileWarning("Defined? symbol is in local scope - always #t", e);
        KschEmit(c, kOpTrue);
    } else {
        KschEmit1(c, kOpDefinedP, KschAddConstant(c, s));
    }
    KschFinish(c, ctx);
}

void CompileSet(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n != 3) {
        KschCompileError(c, "Bad set! expression", e);
        return;
    }
    const KschWord s = KschListRef(e, 1);
    if (!KschCheckVariable(c, s, e))
        return;
    KschCompileExpression(c, KschListRef(e, 2), kKschCtxValue);
    // When the value is unwanted, the popping opcodes store it and leave nothing on the stack, so
    // no separate kOpPop is needed. The others leave a value for the surrounding code or for the
    // return that KschFinish adds.
    const bool effect = ctx == kKschCtxEffect;
    int distance;
    int index;
    if (!KschLookup(c, s, &distance, &index))
        KschEmit1(c, effect ? kOpPopGlobal : kOpSetGlobal, KschAddConstant(c, s));
    else if (distance == 0)
        KschEmit1(c, effect ? kOpPopLocal0 : kOpSetLocal0, index);
    else
        KschEmit2(c, effect ? kOpPopLocal : kOpSetLocal, distance, index);
    KschFinish(c, ctx);
}

void CompileDefine(KschCompiler& c, KschWord e, int n, int ctx)
{
    // Depends on the numeric order of the context constants: every context below kKschCtxTop
    // refuses a define. Renumbering them would change where definitions are accepted.
    if (ctx < kKschCtxTop) {
        KschCompileError(c, "Bad location for define", e);
        return;
    }
    if (n < 3) {
        KschCompileError(c, "Bad define", e);
        return;
    }
    const KschWord target = KschListRef(e, 1);
    // In (define (f x) body) the target is the pair (f x), giving the name f and the formals (x).
    // That form may have several body expressions; the plain form takes exactly one value.
    const bool procedureForm = KschIsPair(target);
    const KschWord name = procedureForm ? KschCar(target) : target;
    if (!procedureForm && n != 3) {
        KschCompileError(c, "Bad define expression", e);
        return;
    }
    if (!KschCheckVariable(c, name, e))
        return;
    // The scan pass only enters the name in the scope that KschCompileBody opened and emits no
    // code. A result of -1 needs no message here, because KschScopeAdd has already reported it.
    if (ctx == kKschCtxDefineScan) {
        const int added = KschScopeAdd(c, name);
        if (added == 0)
            KschCompileError(c, "Duplicate symbol in internal define", e);
        return;
    }
    if (procedureForm) {
        const KschWord t = KschCompileProcedure(c, KschCdr(target), KschCdr(KschCdr(e)), e, false);
        if (!c.Ok())
            return;
        // The template is a constant of this procedure, and kOpClosure refers to it by index.
        KschEmit1(c, kOpClosure, KschAddConstant(c, t));
    } else {
        KschCompileExpression(c, KschListRef(e, 2), kKschCtxValue);
    }
    KschStoreDefinition(c, name, e, ctx);
}

void CompileLambda(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n < 3) {
        KschCompileError(c, "Bad lambda expression", e);
        return;
    }
    // An unused lambda is dropped with a warning before its formals and body are looked at.
    if (ctx == kKschCtxEffect) {
        KschCompileWarning("Expression value never used - ignoring", e);
        return;
    }
    const KschWord t = KschCompileProcedure(c, KschListRef(e, 1), KschCdr(KschCdr(e)), e, false);
    if (!c.Ok())
        return;
    KschEmit1(c, kOpClosure, KschAddConstant(c, t));
    KschFinish(c, ctx);
}

// Special forms by keyword, in the order in which they are tested.
bool CompileSpecialForm(KschCompiler& c, KschWord e, int n, int ctx)
{
    // Keywords are matched by name without looking at the scopes. This cannot hide a local
    // variable, since KschCheckVariable refuses every keyword tested here as a variable name.
    const KschWord head = KschCar(e);
    if (!KschIsSymbol(head))
        return false;
    const char* name = KschSymbolName(head);
    if (!std::strcmp(name, "quote"))
        CompileQuote(c, e, n, ctx);
    else if (!std::strcmp(name, "quasiquote"))
        KschCompileQuasiquote(c, e, n, ctx);
    else if (!std::strcmp(name, "defined?"))
        CompileDefinedP(c, e, n, ctx);
    else if (!std::strcmp(name, "define"))
        CompileDefine(c, e, n, ctx);
    else if (!std::strcmp(name, "set!"))
        CompileSet(c, e, n, ctx);
    else if (!std::strcmp(name, "lambda"))
        CompileLambda(c, e, n, ctx);
    else if (!std::strcmp(name, "if"))
        KschCompileIf(c, e, n, ctx);
    else if (!std::strcmp(name, "cond"))
        KschCompileCond(c, e, n, ctx);
    else if (!std::strcmp(name, "case"))
        KschCompileCase(c, e, n, ctx);
    else if (!std::strcmp(name, "and"))
        KschCompileAndOr(c, e, n, ctx, true);
    else if (!std::strcmp(name, "or"))
        KschCompileAndOr(c, e, n, ctx, false);
    else if (!std::strcmp(name, "let"))
        KschCompileLet(c, e, n, ctx, 0);
    else if (!std::strcmp(name, "let*"))
        KschCompileLet(c, e, n, ctx, 1);
    else if (!std::strcmp(name, "letrec"))
        KschCompileLet(c, e, n, ctx, 2);
    else if (!std::strcmp(name, "begin"))
        KschCompileBegin(c, e, n, ctx);
    else if (!std::strcmp(name, "do"))
        KschCompileDo(c, e, n, ctx);
    else
        return false;
    // True means the form was recognised, even if compiling it failed. A keyword without a branch,
    // such as else, goes on to CompileCall, where compiling it as the operator gives "Bad symbol".
    return true;
}

// A procedure's formals: a scope of their names (none for the empty list), required count and rest flag.
bool CompileFormals(KschCompiler& inner, KschWord formals, KschWord e, bool namedLet)
{
    // A procedure with no parameters adds no scope, so it adds nothing to the distances KschLookup
    // counts for names further out.
    if (KschIsNil(formals))
        return true;
    if (!KschOpenScope(inner))
        return false;
    const char* duplicate = namedLet ? "Duplicate symbol in named let" : "Duplicate symbol in formal parameter list";
    KschWord list = formals;
    for (; KschIsPair(list); list = KschCdr(list)) {
        KschWord name = KschCar(list);
        // For a named let the list holds bindings such as (i 0), and the parameter is the head of
        // each.
        if (namedLet) {
            if (!KschIsPair(name)) {
                KschCompileError(inner, "Bad let binding expression", e);
                return false;
            }
            name = KschCar(name);
        }
        if (!KschCheckVariable(inner, name, e))
            return false;
        const int added = KschScopeAdd(inner, name);
        if (added <= 0) {
            if (added == 0)
                KschCompileError(inner, duplicate, e);
            return false;
        }
        ++inner.formals;
    }
    // What remains after the pairs decides the rest parameter. For (a b . c), formals is 2, rest
    // is 1 and c gets index 2; for a lone symbol the loop never runs, so formals is 0 and the
    // symbol gets index 0.
    if (KschIsNil(list))
        return true;
    if (namedLet || !KschIsSymbol(list)) {
        KschCompileError(inner, namedLet ? "Bad let binding expression" : "Bad formal parameter list", e);
        return false;
    }
    if (!KschCheckVariable(inner, list, e))
        return false;
    const int added = KschScopeAdd(inner, list);
    if (added == 0)
        KschCompileError(inner, duplicate, e);
    inner.rest = 1;
    return added > 0;
}

} // namespace

// Lays out one heap block as header, code and constants, each part starting at a multiple of 8
// from the payload. Code and constants are copied, so the caller keeps its buffers. Answers
// kKschFalse when the block cannot be allocated and leaves the report to the caller.
KschWord KschMakeTemplate(const std::uint8_t* code, std::size_t codeLength, const KschWord* constants, int count,
                          int maxStack, int maxEnv, int required, int rest)
{
    const std::size_t codeOffset = Align8(sizeof(KschTemplate));
    const std::size_t constantOffset = codeOffset + Align8(codeLength);
    // One word more than count is reserved for the template's reference to itself. With 13 bytes
    // of code the constants begin 16 bytes after the code does.
    const std::size_t total = constantOffset + std::size_t(count + 1) * sizeof(KschWord);
    KschCell* cell = g_ksch.heap->Allocate(total);
    if (cell == nullptr)
        return kKschFalse;
    auto* payload = reinterpret_cast<std::uint8_t*>(cell->second);
    auto* t = reinterpret_cast<KschTemplate*>(payload);
    t->code = codeLength > 0 ? payload + codeOffset : nullptr;
    t->codeLength = std::uint32_t(codeLength);
    t->constants = reinterpret_cast<KschWord*>(payload + constantOffset);
    t->constantCount = std::uint32_t(count + 1);
    t->maxStack = std::uint32_t(maxStack);
    t->maxEnv = std::uint32_t(maxEnv);
    t->required = std::uint32_t(required);
    t->rest = std::uint32_t(rest);
    if (codeLength > 0)
        std::memcpy(payload + codeOffset, code, codeLength);
    for (int i = 0; i < count; ++i)
        t->constants[i] = constants[i];
    const KschWord word = KschWordOf(cell);
    // The last constant is the template itself, and constantCount includes it, so the compiler's
    // own indices 0 to count - 1 are unchanged.
    t->constants[count] = word;
    // The cell is marked as a template only once its payload is filled in.
    cell->first = kKschTemplate;
    return word;
}

// ---- Errors ------------------------------------------------------------------------------------------

namespace {

void WriteReport(const char* kind, const char* text, KschWord e)
{
    std::ostream& out = KschErrorStream();
    out << kind << text << "\n"
        << "  While compiling: " << KschPrintBounded(e, kKschPrintDisplay, kKschReportValueMax) << "\n";
    out.flush();
}

} // namespace

void KschCompileError(KschCompiler& c, const char* text, KschWord e)
{
    if (c.Ok())   // later errors of the same datum follow from the first
        WriteReport("ERROR: ", text, e);
    // Clearing this bit makes c.Ok() false for the rest of the record's life; the emitters and the
    // compile loops then stop by themselves.
    c.flags &= ~1u;
}

// Takes no compiler record and touches no flags, so compilation goes on after a warning.
void KschCompileWarning(const char* text, KschWord e)
{
    WriteReport("WARNING: ", text, e);
}

// ---- Code --------------------------------------------------------------------------------------------

void KschEmit(KschCompiler& c, int opcode)
{
    EmitRaw(c, opcode, 0, 0, 0, KschStackEffect(opcode));
}

void KschEmit1(KschCompiler& c, int opcode, std::int64_t a)
{
    EmitRaw(c, opcode, 1, a, 0, KschStackEffect(opcode));
}

void KschEmit2(KschCompiler& c, int opcode, std::int64_t a, std::int64_t b)
{
    EmitRaw(c, opcode, 2, a, b, KschStackEffect(opcode));
}

void KschEmitCounted(KschCompiler& c, int opcode, std::int64_t n)
{
    const bool consing = opcode == kOpCons || opcode == kOpVector;
    EmitRaw(c, opcode, 1, n, 0, consing ? int(1 - n) : int(-n));
}

// Writes a zero operand and answers the position of its first byte for KschPatchJump. A jump at
// offset 10 ends at 13, so the answer is 11. After an error nothing was written and the answer
// must not be used as a position.
std::size_t KschEmitJump(KschCompiler& c, int opcode)
{
    EmitRaw(c, opcode, 1, 0, 0, KschStackEffect(opcode));
    return c.code.length - 2;
}

// The target is the current end of the code, as an offset from its start. Call it just before
// emitting the instruction to be jumped to. The test of c.Ok() comes first because pos has no
// meaning after an error.
void KschPatchJump(KschCompiler& c, std::size_t pos)
{
    if (!c.Ok() || !OperandFits(c, std::int64_t(c.code.length)))
        return;
    Put16(c.code.storage + pos, std::int64_t(c.code.length));
}

namespace {

void IndexConstant(KschConstantTable& table, int entry)
{
    // The slot count is a power of two, so the mask replaces a remainder. Collisions move on to
    // the next slot and wrap round; the loop ends only because GrowIndex keeps some slots empty.
    const std::size_t mask = std::size_t(table.slotCount) - 1;
    std::size_t slot = std::size_t(table.hashes[entry]) & mask;
    while (table.slots[slot] >= 0)
        slot = (slot + 1) & mask;
    table.slots[slot] = entry;
}

// The entries grow as GrowWords grows words, their hashes beside them; the capacity changes only when
// both blocks have grown.
bool GrowConstants(KschConstantTable& table)
{
    KschWord* words = table.words;
    int capacity = table.capacity;
    if (!GrowWords(words, capacity))
        return false;
    // The new address is recorded at once, even if the hashes then fail to grow, because the old
    // block may have moved and FreeRecord must free the current one. The unchanged capacity makes
    // the next attempt grow both again.
    table.words = words;
    void* hashes = Memory().Realloc(table.hashes, std::size_t(capacity) * sizeof(std::uint64_t));
    if (hashes == nullptr)
        return false;
    table.hashes = static_cast<std::uint64_t*>(hashes);
    table.capacity = capacity;
    return true;
}

// Rebuilds the slots at twice their number (256 at first), so they stay at most half full.
bool GrowIndex(KschConstantTable& table)
{
    // A slot's position depends on the mask, so the old slots cannot simply be extended. A new
    // table is filled from the stored hashes, while the entries keep the indices already written
    // into the code.
    const int slotCount = table.slotCount == 0 ? 256 : 2 * table.slotCount;
    auto* slots = static_cast<int*>(Memory().Alloc(std::size_t(slotCount) * sizeof(int)));
    if (slots == nullptr)
        return false;
    Memory().Free(table.slots);
    table.slots = slots;
    table.slotCount = slotCount;
    std::fill(slots, slots + slotCount, -1);
    for (int i = 0; i < table.count; ++i)
        IndexConstant(table, i);
    return true;
}

// The first entry equal to w among those of hash h, or -1.
int FindConstant(const KschConstantTable& table, KschWord w, std::uint64_t h)
{
    // Before the first constant there are no slots, and the mask below would be meaningless.
    if (table.slotCount == 0)
        return -1;
    const std::size_t mask = std::size_t(table.slotCount) - 1;
    int found = -1;
    for (std::size_t slot = std::size_t(h) & mask; table.slots[slot] >= 0; slot = (slot + 1) & mask) {
        const int entry = table.slots[slot];
        // The hashes are compared first, so KschEqual, which may have to walk whole structures,
        // runs only on likely matches.
        if (table.hashes[entry] == h && (found < 0 || entry < found) && KschEqual(table.words[entry], w))
            found = entry;
    }
    return found;
}

} // namespace

// Constants that are equal share one entry within a procedure, so two occurrences of '(1 2) give
// the same object. When memory runs out it answers 0, which does no harm because the error stops
// the emit that would use it.
int KschAddConstant(KschCompiler& c, KschWord w)
{
    KschConstantTable& table = c.constants;
    const std::uint64_t h = KschEqualHash(w);
    const int found = FindConstant(table, w, h);
    if (found >= 0)
        return found;
    // Both tables are enlarged before the entry is written, so a failure leaves no half-made
    // entry. With 256 slots the 129th constant triggers growth, as 2 * 129 exceeds 256.
    if ((table.count == table.capacity && !GrowConstants(table))
        || (2 * (table.count + 1) > table.slotCount && !GrowIndex(table))) {
        OutOfMemory(c);
        return 0;
    }
    table.words[table.count] = w;
    table.hashes[table.count] = h;
    IndexConstant(table, table.count);
    return table.count++;
}

// Ends the code of an expression according to its context. Only tail and top need an instruction;
// in a value context the result stays on the stack, and in an effect context the caller must
// already have dropped it.
void KschFinish(KschCompiler& c, int ctx)
{
    if (ctx == kKschCtxTail)
        KschEmit(c, kOpReturn);
    else if (ctx == kKschCtxTop)
        KschEmit(c, kOpHalt);
}

// For forms that have no value of their own: one is pushed only where something will use it.
void KschFinishUnspecified(KschCompiler& c, int ctx)
{
    if (ctx != kKschCtxEffect)
        KschEmit(c, kOpUnspecified);
    KschFinish(c, ctx);
}

// ---- Scopes ------------------------------------------------------------------------------------------

bool KschOpenScope(KschCompiler& c)
{
    auto* scope = static_cast<KschScope*>(Memory().Alloc(sizeof(KschScope)));
    if (scope == nullptr)
        return OutOfMemory(c);
    *scope = KschScope{c.scope, nullptr, 0, 0};
    c.scope = scope;
    // An inner procedure's depth starts from that of its surroundings, so this counts all
    // enclosing scopes, not just its own. The peak becomes the template's maxEnv.
    if (++c.depth > c.maxDepth)
        c.maxDepth = c.depth;
    return true;
}

void KschCloseScope(KschCompiler& c)
{
    KschScope* scope = c.scope;
    c.scope = scope->parent;
    --c.depth;
    Memory().Free(scope->symbols);
    Memory().Free(scope);
}

// Answers 1 when added, 0 for a duplicate and -1 when memory ran out. Only the last is reported
// here, since the wording for a duplicate depends on the caller. A symbol's position is its
// run-time index, so entries must not be reordered.
int KschScopeAdd(KschCompiler& c, KschWord symbol)
{
    KschScope* scope = c.scope;
    for (int i = 0; i < scope->count; ++i) {
        if (scope->symbols[i] == symbol)
            return 0;
    }
    if (scope->count == scope->capacity && !GrowWords(scope->symbols, scope->capacity)) {
        OutOfMemory(c);
        return -1;
    }
    scope->symbols[scope->count++] = symbol;
    return 1;
}

// Searches from the innermost scope outwards, so an inner name hides an outer one of the same
// name. The outputs are set only when the answer is true.
bool KschLookup(const KschCompiler& c, KschWord symbol, int* distance, int* index)
{
    int d = 0;
    for (const KschScope* scope = c.scope; scope != nullptr; scope = scope->parent, ++d) {
        for (int i = 0; i < scope->count; ++i) {
            if (scope->symbols[i] == symbol) {
                *distance = d;
                *index = i;
                return true;
            }
        }
    }
    return false;
}

bool KschIsNamed(KschWord w, const char* name)
{
    return KschIsSymbol(w) && std::strcmp(KschSymbolName(w), name) == 0;
}

bool KschIsKeyword(KschWord symbol)
{
    static const char* const keywords[] = {
        "=>", "and", "begin", "case", "cond", "define", "delay", "do", "else", "if", "lambda", "let", "let*",
        "letrec", "or", "quote", "set!", "unquote", "quasiquote", "unquote-splicing", "defined?",
    };
    for (const char* keyword : keywords) {
        if (KschIsNamed(symbol, keyword))
            return true;
    }
    return false;
}

bool KschCheckVariable(KschCompiler& c, KschWord symbol, KschWord e)
{
    if (KschIsSymbol(symbol) && !KschIsKeyword(symbol))
        return true;
    KschCompileError(c, "Bad symbol", e);
    return false;
}

int KschLengthOf(KschWord list)
{
    std::uint32_t status = 1;
    return KschListLength(list, &status);
}

// Counts from zero, so 1 is the first operand of a form. It does not check the length; callers
// compare n first.
KschWord KschListRef(KschWord list, int k)
{
    for (; k > 0; --k)
        list = KschCdr(list);
    return KschCar(list);
}

// ---- Expressions -------------------------------------------------------------------------------------

void KschCompileExpression(KschCompiler& c, KschWord e, int ctx)
{
    if (!c.Ok())
        return;
    // The compiler recurses on the C++ stack for each nested expression, so this limit turns
    // excessive nesting into an ordinary compile error.
    if (g_nesting >= kKschMaxNesting) {
        KschCompileError(c, "Too deeply nested", e);
        return;
    }
    ++g_nesting;
    if (KschIsNil(e)) {
        KschCompileError(c, "Empty list is not a valid expression", e);
    } else if (KschIsSymbol(e)) {
        CompileVariable(c, e, ctx);
    } else if (!KschIsPair(e)) {
        CompileConstant(c, e, ctx);
    } else {
        // The length is negative for an improper list such as (f . x). There is no return between
        // the increment of g_nesting and its decrement, and a new branch must keep it so.
        const int length = KschLengthOf(e);
        if (length < 0)
            KschCompileError(c, "Improper list is not a valid expression", e);
        else if (!CompileSpecialForm(c, e, length, ctx))
            CompileCall(c, e, length, ctx);
    }
    --g_nesting;
}

void KschStoreDefinition(KschCompiler& c, KschWord name, KschWord e, int ctx)
{
    if (ctx == kKschCtxInternalDefine) {
        int distance;
        int index;
        // The scan pass of KschCompileBody has already entered the name in the innermost scope, so
        // a miss, or a hit further out, means the two passes disagree.
        if (!KschLookup(c, name, &distance, &index) || distance != 0) {
            KschCompileError(c, "INTERNAL COMPILER ERROR", e);
            return;
        }
        KschEmit1(c, kOpPopLocal0, index);
    } else {
        KschEmit1(c, ctx == kKschCtxTopDefine ? kOpPopDefine : kOpDefine, KschAddConstant(c, name));
    }
    KschFinish(c, ctx);
}

// Looks through nested begins at their first form only: (begin (begin (define a 1))) counts as a
// definition, while (begin (f) (define a 1)) and (begin) do not.
bool KschIsDefineForm(KschWord e)
{
    for (;;) {
        if (!KschIsPair(e))
            return false;
        if (KschIsNamed(KschCar(e), "define"))
            return true;
        if (!KschIsNamed(KschCar(e), "begin") || !KschIsPair(KschCdr(e)))
            return false;
        e = KschCar(KschCdr(e));
    }
}

void KschCompileSequence(KschCompiler& c, KschWord list, KschWord e, int ctx)
{
    if (KschIsNil(list)) {
        KschCompileError(c, "Empty sequence in expression", e);
        return;
    }
    for (; KschIsPair(list) && c.Ok(); list = KschCdr(list)) {
        const KschWord x = KschCar(list);
        // The last expression alone receives the sequence's context; the earlier ones are compiled
        // for effect and leave nothing on the stack.
        if (!KschIsPair(KschCdr(list)) && KschIsNil(KschCdr(list))) {
            if (ctx == kKschCtxTop) {
                KschCompileExpression(c, x, kKschCtxValue);
                KschEmit(c, kOpHalt);
            } else {
                KschCompileExpression(c, x, ctx);
            }
            return;
        }
        KschCompileExpression(c, x, kKschCtxEffect);
    }
    // Reached without an earlier error only when the list ends in something other than the empty
    // list, as in (a . b).
    if (c.Ok())
        KschCompileError(c, "Bad sequence of expressions", e);
}

void KschCompileBody(KschCompiler& c, KschWord list, KschWord e, int ctx)
{
    if (!KschIsPair(list) || !KschIsDefineForm(KschCar(list))) {
        KschCompileSequence(c, list, e, ctx);
        return;
    }
    if (!KschOpenScope(c))
        return;
    // The first pass over the leading definitions collects all their names before any value is
    // compiled, so a procedure may refer to one defined after it, as mutual recursion requires.
    KschWord rest = list;
    for (; KschIsPair(rest) && KschIsDefineForm(KschCar(rest)); rest = KschCdr(rest))
        KschCompileExpression(c, KschCar(rest), kKschCtxDefineScan);
    // The frame's size is known only after the scan. For definitions of a and b it is 2, with a at
    // index 0 and b at 1; the second pass then stores the values in order. If no expression
    // follows the definitions, KschCompileSequence reports an empty sequence.
    KschEmit1(c, kOpPushFrame, c.scope->count);
    for (KschWord x = list; x != rest; x = KschCdr(x))
        KschCompileExpression(c, KschCar(x), kKschCtxInternalDefine);
    KschCompileSequence(c, rest, e, ctx);
    // In tail and top contexts the code has already ended with a return, tail call or halt, so a
    // pop here would never run.
    if (ctx != kKschCtxTail && ctx != kKschCtxTop)
        KschEmit(c, kOpPopFrame);
    KschCloseScope(c);
}

// Compiles into a record of its own, with separate code and constants, but on top of the caller's
// scope chain so that free variables resolve outwards. The answer is the template, or kKschFalse
// with the caller's record marked as failed.
KschWord KschCompileProcedure(KschCompiler& c, KschWord formals, KschWord body, KschWord e, bool namedLet)
{
    KschCompiler inner;
    inner.depth = c.depth;
    inner.maxDepth = c.maxDepth;
    inner.scope = c.scope;
    KschScope* enclosing = c.scope;
    KschWord t = kKschFalse;
    if (CompileFormals(inner, formals, e, namedLet)) {
        KschCompileBody(inner, body, e, kKschCtxTail);
        if (inner.Ok())
            t = FinishTemplate(inner);
    }
    // Closes only the scopes this procedure opened. The enclosing ones belong to c, so the pointer
    // is cleared before FreeRecord, which would otherwise close them too.
    while (inner.scope != enclosing)
        KschCloseScope(inner);
    inner.scope = nullptr;
    FreeRecord(inner);
    if (!inner.Ok() || KschIsFalse(t)) {
        // Drops the templates held by the failed procedure; after a successful FinishTemplate the
        // count is zero. The caller's flag is cleared directly because the error has already been
        // reported.
        g_ksch.rootStack.top -= inner.heldTemplates;
        c.flags &= ~1u;
        return kKschFalse;
    }
    // The new template stays on the root stack until the caller's own template refers to it
    // through its constants.
    if (!KschRootPush(t)) {
        OutOfMemory(c);
        return kKschFalse;
    }
    ++c.heldTemplates;
    return t;
}

KschWord KschCompile(KschWord datum, std::uint32_t* flagsOut)
{
    g_ksch.compileExpression = datum;
    KschCompiler c;
    // Remembers the root stack's height so that any failure, at whatever depth, can remove every
    // template still held.
    const int height = KschRootHeight();
    g_nesting = 0;
    KschCompileExpression(c, datum, kKschCtxTop);
    KschWord t = c.Ok() ? FinishTemplate(c) : kKschFalse;
    FreeRecord(c);
    // Tested again because FinishTemplate itself may fail for lack of memory after compilation
    // succeeded.
    if (!c.Ok()) {
        t = kKschFalse;
        KschRootCut(height);
    }
    g_ksch.compileExpression = kKschUnspecified;
    *flagsOut = c.flags;
    return t;
}
