// The code of the conditional, binding and iteration forms: if, cond, case, and, or, begin, let, let*,
// letrec, named let and do (ksch_compiler.h).
//
// Exit jumps: cond and case in contexts 0 and 2, and and/or with three or more operands, first emit two
// jumps J1 and J2 and patch J1 at once to the position after J2; every clause or test that leaves the
// form jumps back to J2, and only J2 is patched at the end. In contexts 1 and 3 cond and case need no
// exit, since every clause ends in a return or a halt.
//
// Loops and bindings: a named let evaluates its initial values before the loop procedure's name is bound,
// and a do gives every iteration fresh bindings: the new values are computed on the value stack, the
// frame is popped and pushed again (a frame captured by a closure is then left to that closure) and the
// values are stored into it.
#include "scheme/ksch_compiler.h"

#include "scheme/ksch_opcodes.h"

namespace {

// j2 holds the position of J2's opcode and means something only while used is true; with used
// false, Leave and PatchExit emit and patch nothing, so callers need not test the context again.
struct ExitJumps {
    bool used = false;
    std::size_t j2 = 0;
};

ExitJumps EmitExitJumps(KschCompiler& c, bool wanted)
{
    ExitJumps exits;
    if (!wanted)
        return exits;
    const std::size_t j1 = KschEmitJump(c, kOpJump);
    // KschEmitJump returns the position to be patched, one past the opcode. If it returns 13, j2
    // becomes 12: clauses jump to 12, and PatchExit adds the 1 again to patch 13.
    exits.j2 = KschEmitJump(c, kOpJump) - 1;   // the opcode's position: clauses jump to it
    KschPatchJump(c, j1);
    exits.used = true;
    return exits;
}

// The target lies behind the current position and is already known, so the jump needs no patch of
// its own. The opcode parameter lets and/or leave through a conditional jump, while cond and case
// use the plain one.
void Leave(KschCompiler& c, const ExitJumps& exits, int opcode = kOpJump)
{
    if (exits.used)
        KschEmit1(c, opcode, std::int64_t(exits.j2));
}

// Must run once the last clause is emitted, because the patch makes J2 lead to the current end of
// the code.
void PatchExit(KschCompiler& c, const ExitJumps& exits)
{
    if (exits.used)
        KschPatchJump(c, exits.j2 + 1);
}

bool IsImmediateDatum(KschWord d)
{
    return !KschIsCellWord(d);   // immediates, small integers and symbols
}

// Chooses the comparison for a case clause: (1 a 2) gives true, while one datum held in a cell,
// such as the string in (1 "a"), gives false. An empty list gives true.
bool AllImmediate(KschWord list)
{
    for (; KschIsPair(list); list = KschCdr(list)) {
        if (!IsImmediateDatum(KschCar(list)))
            return false;
    }
    return true;
}

// Emits one clause other than else. Whatever its shape, a false test must reach the next clause
// with the test's value gone from the stack, so that every clause starts from the same stack.
void CondClause(KschCompiler& c, KschWord clause, KschWord e, int ctx, const ExitJumps& exits)
{
    const KschWord test = KschCar(clause);
    const int length = KschLengthOf(clause);
    if (length == 1) {
        KschCompileExpression(c, test, kKschCtxValue);
        // The test's value is itself the result of a clause without a body, so the Drop jump
        // removes it only when it is false. In effect context nobody wants the value, and the Pop
        // jump removes it either way.
        const std::size_t next = KschEmitJump(c, ctx == kKschCtxEffect ? kOpJumpFalsePop : kOpJumpFalseDrop);
        KschFinish(c, ctx);
        Leave(c, exits);
        KschPatchJump(c, next);
    } else if (length == 3 && KschIsNamed(KschListRef(clause, 1), "=>")) {
        KschCompileExpression(c, test, kKschCtxValue);
        // A true value stays on the stack, where it becomes the single argument of the call; the
        // receiver is compiled after it and so lies on top.
        const std::size_t next = KschEmitJump(c, kOpJumpFalseDrop);
        KschCompileExpression(c, KschListRef(clause, 2), kKschCtxValue);
        KschEmitCounted(c, ctx == kKschCtxTail ? kOpTailCall : kOpCall, 1);
        // The tail call needs nothing after it. The plain call leaves one result, which is halted
        // on at top level, discarded for effect, or left in place as the value of the cond.
        if (ctx == kKschCtxTop)
            KschEmit(c, kOpHalt);
        else if (ctx == kKschCtxEffect)
            KschEmit(c, kOpPop);
        Leave(c, exits);
        KschPatchJump(c, next);
    } else {
        KschCompileExpression(c, test, kKschCtxValue);
        const std::size_t next = KschEmitJump(c, kOpJumpFalsePop);
        KschCompileSequence(c, KschCdr(clause), e, ctx);
        Leave(c, exits);
        KschPatchJump(c, next);
    }
}

} // namespace

// n counts the keyword too, so a test and a consequent are the least accepted. Everything after
// the consequent is compiled as a sequence: (if a b c d) runs c and then d when a is false.
void KschCompileIf(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n < 3) {
        KschCompileError(c, "Bad if expression", e);
        return;
    }
    KschCompileExpression(c, KschListRef(e, 1), kKschCtxValue);
    const std::size_t toAlternative = KschEmitJump(c, kOpJumpFalsePop);
    // Only one branch runs, so the alternative must be compiled from the depth that held before
    // the consequent, not from the one the consequent left behind.
    const int depth = c.code.depth;
    if (ctx == kKschCtxTop) {
        KschCompileExpression(c, KschListRef(e, 2), kKschCtxValue);
        KschEmit(c, kOpHalt);
    } else {
        KschCompileExpression(c, KschListRef(e, 2), ctx);
    }
    c.code.depth = depth;
    // In tail and top contexts the consequent ends in a return or a halt and cannot run on into
    // the alternative, so the jump over it is left out.
    const bool jumpsOver = ctx == kKschCtxValue || ctx == kKschCtxEffect;
    const std::size_t overAlternative = jumpsOver ? KschEmitJump(c, kOpJump) : 0;
    KschPatchJump(c, toAlternative);
    const KschWord alternative = KschCdr(KschCdr(KschCdr(e)));
    if (KschIsNil(alternative))
        KschFinishUnspecified(c, ctx);
    else
        KschCompileSequence(c, alternative, e, ctx);
    if (jumpsOver)
        KschPatchJump(c, overAlternative);
}

void KschCompileCond(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n < 2) {
        KschCompileError(c, "Bad cond expression", e);
        return;
    }
    const ExitJumps exits = EmitExitJumps(c, ctx == kKschCtxValue || ctx == kKschCtxEffect);
    // The clauses are alternatives, so the depth is put back after each one; otherwise the results
    // of clauses that never run together would add up.
    const int depth = c.code.depth;
    bool sawElse = false;
    for (KschWord clauses = KschCdr(e); KschIsPair(clauses) && c.Ok(); clauses = KschCdr(clauses)) {
        const KschWord clause = KschCar(clauses);
        if (!KschIsPair(clause) && !KschIsNil(clause)) {
            KschCompileError(c, "Bad cond clause", e);
        } else if (!(KschLengthOf(clause) >= 0)) {
            // A negative length marks a list that does not end properly, such as (a . b). The
            // empty clause has length 0 and passes on to its own message below.
            KschCompileError(c, "Bad cond clause", e);
        } else if (KschIsNil(clause)) {
            KschCompileError(c, "Empty cond clause", e);
        } else if (KschIsNamed(KschCar(clause), "else")) {
            if (!KschIsNil(KschCdr(clauses))) {
                KschCompileError(c, "else clause is not at end of cond", e);
                return;
            }
            KschCompileSequence(c, KschCdr(clause), e, ctx);
            Leave(c, exits);
            sawElse = true;
        } else {
            CondClause(c, clause, e, ctx, exits);
        }
        c.code.depth = depth;
    }
    // Control gets here when every test was false. An else clause leaves no such path, so nothing
    // is emitted after one.
    if (!sawElse)
        KschFinishUnspecified(c, ctx);
    PatchExit(c, exits);
}

void KschCompileCase(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n < 3) {
        KschCompileError(c, "Bad case expression", e);
        return;
    }
    // The key is evaluated once and stays on the stack through all the tests. A matching test
    // removes it before the clause body; the else clause and the end of an unmatched case must pop
    // it themselves.
    KschCompileExpression(c, KschListRef(e, 1), kKschCtxValue);
    const ExitJumps exits = EmitExitJumps(c, ctx == kKschCtxValue || ctx == kKschCtxEffect);
    const int depth = c.code.depth;
    bool sawElse = false;
    for (KschWord clauses = KschCdr(KschCdr(e)); KschIsPair(clauses) && c.Ok(); clauses = KschCdr(clauses)) {
        const KschWord clause = KschCar(clauses);
        // A clause needs its data and at least one expression; the same test turns away improper
        // clauses, whose length is negative.
        if (KschLengthOf(clause) < 2) {
            KschCompileError(c, "Bad case clause", e);
            return;
        }
        const KschWord data = KschCar(clause);
        if (KschIsNamed(data, "else")) {
            if (!KschIsNil(KschCdr(clauses))) {
                KschCompileError(c, "Else clause is not at end of case", e);
                return;
            }
            KschEmit(c, kOpPop);
            KschCompileSequence(c, KschCdr(clause), e, ctx);
            Leave(c, exits);
            sawElse = true;
        } else {
            if (!(KschLengthOf(data) >= 0)) {
                KschCompileError(c, "Bad case test list", e);
                return;
            }
            // The whole data list is one constant and is searched by one instruction, so a clause
            // costs one jump however many data it lists: ((1 2 3) x) emits one constant and one
            // test.
            KschEmit1(c, kOpConstant, KschAddConstant(c, data));
            const std::size_t next = KschEmitJump(c, AllImmediate(data) ? kOpCaseEq : kOpCaseEqv);
            KschCompileSequence(c, KschCdr(clause), e, ctx);
            Leave(c, exits);
            KschPatchJump(c, next);
        }
        c.code.depth = depth;
    }
    if (!sawElse) {
        // No clause matched, so the key still lies on the stack and must go before the unspecified
        // result takes its place.
        KschEmit(c, kOpPop);
        KschFinishUnspecified(c, ctx);
    }
    PatchExit(c, exits);
}

void KschCompileAndOr(KschCompiler& c, KschWord e, int n, int ctx, bool isAnd)
{
    const bool effect = ctx == kKschCtxEffect;
    if (n == 1) {
        if (effect) {
            KschCompileWarning("Expression value never used - ignoring", e);
            return;
        }
        // With no operands the result is the neutral one: (and) is true and (or) is false.
        KschEmit(c, isAnd ? kOpTrue : kOpFalse);
        KschFinish(c, ctx);
        return;
    }
    if (n == 2) {
        if (ctx == kKschCtxTop) {
            KschCompileExpression(c, KschListRef(e, 1), kKschCtxValue);
            KschEmit(c, kOpHalt);
        } else {
            KschCompileExpression(c, KschListRef(e, 1), ctx);
        }
        return;
    }
    // A Keep jump leaves the deciding value on the stack as the result, and falling through
    // removes it to make room for the next operand: (or 5 x) jumps with 5, (and 5 x) drops 5 and
    // goes on to x. For effect no value is wanted, so the Pop forms remove it on both paths.
    const int decide = effect ? (isAnd ? kOpJumpFalsePop : kOpJumpTruePop) : (isAnd ? kOpJumpFalseKeep : kOpJumpTrueKeep);
    if (n == 3) {
        KschCompileExpression(c, KschListRef(e, 1), kKschCtxValue);
        const std::size_t jump = KschEmitJump(c, decide);
        // The last operand is compiled for its value even in tail and top contexts, because the
        // jump from the first operand lands right behind it and both paths share the one
        // KschFinish.
        KschCompileExpression(c, KschListRef(e, 2), effect ? kKschCtxEffect : kKschCtxValue);
        KschPatchJump(c, jump);
        if (!effect)
            KschFinish(c, ctx);
        return;
    }
    // Exit jumps are wanted in every context here, unlike in cond and case: the operands do not
    // return or halt by themselves but meet at a common end.
    const ExitJumps exits = EmitExitJumps(c, true);
    KschWord operands = KschCdr(e);
    for (; KschIsPair(KschCdr(operands)) && c.Ok(); operands = KschCdr(operands)) {
        KschCompileExpression(c, KschCar(operands), kKschCtxValue);
        // For (and a b c), a and b each jump back to J2 when false, and c falls through to the
        // end. J2 is patched to that same end, before KschFinish, so all three results are
        // finished alike.
        Leave(c, exits, decide);
    }
    KschCompileExpression(c, KschCar(operands), effect ? kKschCtxEffect : kKschCtxValue);
    PatchExit(c, exits);
    if (!effect)
        KschFinish(c, ctx);
}

namespace {

// Compiles a begin whose first form is a define; every other form in it must then be a define as
// well.
void DefineBlock(KschCompiler& c, KschWord list, KschWord e, int ctx)
{
    if (KschIsNil(list)) {
        KschCompileError(c, "Empty sequence of defines", e);
        return;
    }
    for (; KschIsPair(list) && c.Ok(); list = KschCdr(list)) {
        const KschWord x = KschCar(list);
        if (!KschIsDefineForm(x)) {
            KschCompileError(c, "Non-define found in define block", e);
            return;
        }
        const bool more = !KschIsNil(KschCdr(list));
        // At top level only the last define gets the top context, since more code has to run after
        // the earlier ones.
        KschCompileExpression(c, x, more && ctx == kKschCtxTop ? kKschCtxTopDefine : ctx);
    }
    if (c.Ok() && !KschIsNil(list))
        KschCompileError(c, "Bad define block", e);
}

struct Binding {
    KschWord name;
    KschWord value;
};

// A binding (name value): true with its parts, else the error is reported.
bool ParseBinding(KschCompiler& c, KschWord binding, KschWord e, Binding& out)
{
    if (KschLengthOf(binding) != 2) {
        KschCompileError(c, "Bad let binding expression", e);
        return false;
    }
    out = Binding{KschCar(binding), KschListRef(binding, 1)};
    return KschCheckVariable(c, out.name, e);
}

// KschScopeAdd answers 0 for a name already in the scope, which is reported here with the caller's
// text. A negative answer also gives false, but without a message from this function.
bool AddName(KschCompiler& c, KschWord name, KschWord e, const char* duplicate)
{
    const int added = KschScopeAdd(c, name);
    if (added == 0)
        KschCompileError(c, duplicate, e);
    return added > 0;
}

// let (kind 0), let* (1) and letrec (2) on a binding list whose values may already lie on the value stack
// (valuesPushed: pop them into the new frame instead of compiling them).
void LetBindings(KschCompiler& c, KschWord bindings, KschWord body, KschWord e, int ctx, int kind, bool valuesPushed)
{
    const int count = KschLengthOf(bindings);
    if (count < 0) {
        KschCompileError(c, "Bad binding list", e);
        return;
    }
    // Without bindings there is neither a frame nor a scope, so the body is compiled directly in
    // the enclosing one.
    if (count == 0) {
        KschCompileBody(c, body, e, ctx);
        return;
    }
    const char* duplicate = "Duplicate symbol in let bindings";
    // The frame exists at run time before the initial values are computed, so the scope is opened
    // before they are compiled too. The three kinds differ only in when the names enter that
    // scope.
    KschEmit1(c, kOpPushFrame, count);
    if (!KschOpenScope(c))
        return;
    // letrec adds all names before any value is compiled, so that procedures among the values can
    // refer to each other.
    if (kind == 2) {
        for (KschWord b = bindings; KschIsPair(b) && c.Ok(); b = KschCdr(b)) {
            Binding binding;
            if (ParseBinding(c, KschCar(b), e, binding))
                AddName(c, binding.name, e, duplicate);
        }
    }
    int index = 0;
    for (KschWord b = bindings; KschIsPair(b) && c.Ok(); b = KschCdr(b), ++index) {
        Binding binding;
        if (!ParseBinding(c, KschCar(b), e, binding))
            break;
        if (!valuesPushed) {
            KschCompileExpression(c, binding.value, kKschCtxValue);
            KschEmit1(c, kOpPopLocal0, index);
        }
        // let* adds each name right after its own value, so in ((x 1) (y x)) the value of y sees
        // the new x, while the value of x does not.
        if (kind == 1)
            AddName(c, binding.name, e, duplicate);
    }
    // The last value lies on top of the stack, so the slots are filled downwards: with three
    // values, slot 2 first, then 1, then 0.
    for (int i = count - 1; valuesPushed && i >= 0; --i)
        KschEmit1(c, kOpPopLocal0, i);
    // A plain let adds its names only now, so in (let ((x x)) ...) the value x was still looked up
    // in the enclosing scopes.
    for (KschWord b = bindings; kind == 0 && KschIsPair(b) && c.Ok(); b = KschCdr(b))
        AddName(c, KschCar(KschCar(b)), e, duplicate);
    KschCompileBody(c, body, e, ctx);
    // In tail and top contexts the body ends in a return or a halt, and code after it would not be
    // reached.
    if (ctx != kKschCtxTail && ctx != kKschCtxTop)
        KschEmit(c, kOpPopFrame);
    KschCloseScope(c);
}

// (let name bindings body...): the initial values in the enclosing scope, then a frame holding the loop
// procedure under name, then the body as an ordinary let whose frame receives the values.
void NamedLet(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n <= 3) {
        KschCompileError(c, "Bad named let expression", e);
        return;
    }
    const KschWord name = KschListRef(e, 1);
    const KschWord bindings = KschListRef(e, 2);
    const KschWord body = KschCdr(KschCdr(KschCdr(e)));
    if (!KschCheckVariable(c, name, e))
        return;
    if (KschLengthOf(bindings) < 0) {
        KschCompileError(c, "Bad binding list", e);
        return;
    }
    for (KschWord b = bindings; KschIsPair(b) && c.Ok(); b = KschCdr(b)) {
        Binding binding;
        if (ParseBinding(c, KschCar(b), e, binding))
            KschCompileExpression(c, binding.value, kKschCtxValue);
    }
    KschEmit1(c, kOpPushFrame, 1);
    if (!c.Ok() || !KschOpenScope(c))
        return;
    AddName(c, name, e, "Duplicate symbol in named let");
    // The loop's name is in scope by now, so the body can call the loop. The binding list is
    // handed over as it stands for the parameters.
    const KschWord t = KschCompileProcedure(c, bindings, body, e, true);
    if (c.Ok()) {
        KschEmit1(c, kOpClosure, KschAddConstant(c, t));
        // Storing the closure in the name's frame uncovers the initial values again, which
        // LetBindings then pops into a second frame.
        KschEmit1(c, kOpPopLocal0, 0);
        // The first pass runs the body in place instead of calling the closure, so the body is
        // compiled twice: once inside the procedure for later passes, once here.
        LetBindings(c, bindings, body, e, ctx, 0, true);
        if (ctx != kKschCtxTail && ctx != kKschCtxTop)
            KschEmit(c, kOpPopFrame);
    }
    // Reached after a failed compilation of the procedure too, so the scope opened above is closed
    // on both paths.
    KschCloseScope(c);
}

} // namespace

void KschCompileBegin(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n < 2) {
        KschCompileError(c, "Bad begin expression", e);
        return;
    }
    // The first form alone decides: a leading define makes the whole form a define block, anything
    // else an ordinary sequence.
    if (KschIsDefineForm(KschListRef(e, 1)))
        DefineBlock(c, KschCdr(e), e, ctx);
    else
        KschCompileSequence(c, KschCdr(e), e, ctx);
}

void KschCompileLet(KschCompiler& c, KschWord e, int n, int ctx, int kind)
{
    if (n < 3) {
        KschCompileError(c, "Bad let expression", e);
        return;
    }
    if (kind == 0 && KschIsSymbol(KschListRef(e, 1))) {
        NamedLet(c, e, n, ctx);
        return;
    }
    LetBindings(c, KschListRef(e, 1), KschCdr(KschCdr(e)), e, ctx, kind, false);
}

void KschCompileDo(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n < 3) {
        KschCompileError(c, "Bad do expression", e);
        return;
    }
    const KschWord specs = KschListRef(e, 1);
    const int count = KschLengthOf(specs);
    if (count < 0) {
        KschCompileError(c, "Bad do iteration list", e);
        return;
    }
    if (count > 0) {
        KschEmit1(c, kOpPushFrame, count);
        if (!KschOpenScope(c))
            return;
        int index = 0;
        for (KschWord s = specs; KschIsPair(s) && c.Ok(); s = KschCdr(s), ++index) {
            const KschWord spec = KschCar(s);
            const int length = KschLengthOf(spec);
            if (length != 2 && length != 3) {
                KschCompileError(c, "Bad do iteration expression", e);
                break;
            }
            if (!KschCheckVariable(c, KschCar(spec), e))
                break;
            KschCompileExpression(c, KschListRef(spec, 1), kKschCtxValue);
            KschEmit1(c, kOpPopLocal0, index);
        }
        // The names are added only after all initial values are compiled, so these values see the
        // enclosing bindings, as in a plain let.
        for (KschWord s = specs; KschIsPair(s) && c.Ok(); s = KschCdr(s))
            AddName(c, KschCar(KschCar(s)), e, "Duplicate symbol in do iteration list");
    }
    // Each iteration jumps back to this point, behind the code for the initial values and with the
    // frame already filled.
    const std::size_t loop = c.code.length;
    const KschWord termination = KschListRef(e, 2);
    if (c.Ok() && KschLengthOf(termination) < 1)
        KschCompileError(c, "Bad do termination clause", e);
    if (!c.Ok()) {
        // The scope was opened only for a list that is not empty, so it is closed under the same
        // condition.
        if (count > 0)
            KschCloseScope(c);
        return;
    }
    KschCompileExpression(c, KschCar(termination), kKschCtxValue);
    const std::size_t exit = KschEmitJump(c, kOpJumpTruePop);
    const KschWord body = KschCdr(KschCdr(KschCdr(e)));
    if (!KschIsNil(body))
        KschCompileSequence(c, body, e, kKschCtxEffect);
    // All new values are computed before any is stored, so each step sees the old bindings. With
    // ((i 0 (+ i 1)) (j 0 i)) and i at 1, the next iteration has i = 2 and j = 1. A variable
    // without a step pushes its current value, because the new frame needs every slot filled.
    int index = 0;
    for (KschWord s = specs; KschIsPair(s) && c.Ok(); s = KschCdr(s), ++index) {
        const KschWord spec = KschCar(s);
        if (KschLengthOf(spec) == 3)
            KschCompileExpression(c, KschListRef(spec, 2), kKschCtxValue);
        else
            KschEmit1(c, kOpLocal0, index);
    }
    if (count > 0) {   // a fresh frame for the next iteration, filled from the stack
        KschEmit(c, kOpPopFrame);
        KschEmit1(c, kOpPushFrame, count);
        for (int i = count - 1; i >= 0; --i)
            KschEmit1(c, kOpPopLocal0, i);
    }
    KschEmit1(c, kOpJump, std::int64_t(loop));
    KschPatchJump(c, exit);
    // The exit jump arrives with the last iteration's frame still in place, so the result
    // expressions can use the loop variables.
    const KschWord results = KschCdr(termination);
    if (KschIsNil(results))
        KschFinishUnspecified(c, ctx);
    else
        KschCompileSequence(c, results, e, ctx);
    if (count > 0) {
        KschEmit(c, kOpPopFrame);
        KschCloseScope(c);
    }
}
