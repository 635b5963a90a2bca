// The code of quasiquote (ksch_compiler.h). A quasi-template is compiled at a nesting level: level 0 is
// an ordinary expression; a part that holds no unquote reaching level 0 is pushed as one constant; other
// lists and vectors are built at run time with cons (26), vector (27), splice (24) and list-to-vector (25).
//
// Splicing at level 1: the elements pending since the last splice are consed into a list, appended to the
// list accumulated so far, and the spliced expression's value becomes the accumulated list's tail. An
// unquote-splicing element at a deeper level is an ordinary element, built as a list one level down.
#include "scheme/ksch_compiler.h"

#include "scheme/ksch_opcodes.h"

namespace {

void CompileQuasi(KschCompiler& c, KschWord x, int level);
void BuildList(KschCompiler& c, KschWord x, int level);

bool IsQuasiKeyword(KschWord w)
{
    return KschIsNamed(w, "quasiquote") || KschIsNamed(w, "unquote") || KschIsNamed(w, "unquote-splicing");
}

bool IsHeadedBy(KschWord x, const char* name)
{
    return KschIsPair(x) && KschIsNamed(KschCar(x), name);
}

// The walk of a list template's elements ends at a position after the first whose car is one of the
// quasiquotation keywords: that position is the dotted tail, as in (a . ,b) = (a unquote b).
bool IsElementPosition(KschWord p, bool first)
{
    return KschIsPair(p) && (first || !IsQuasiKeyword(KschCar(p)));
}

bool CheckTwo(KschCompiler& c, KschWord x, const char* text)
{
    if (KschLengthOf(x) == 2)
        return true;
    KschCompileError(c, text, x);
    return false;
}

bool IsConstant(KschCompiler& c, KschWord x, int level);

bool ElementIsConstant(KschCompiler& c, KschWord element, int level)
{
    if (IsHeadedBy(element, "unquote-splicing"))
        return CheckTwo(c, element, "Bad unquote-splicing expression") && IsConstant(c, KschListRef(element, 1), level - 1);
    return IsConstant(c, element, level);
}

// True when x holds no unquote that reaches level 0.
bool IsConstant(KschCompiler& c, KschWord x, int level)
{
    if (level == 0 || !c.Ok())
        return false;
    if (IsHeadedBy(x, "quasiquote"))
        return CheckTwo(c, x, "Bad quasiquote expression") && IsConstant(c, KschListRef(x, 1), level + 1);
    if (IsHeadedBy(x, "unquote"))
        return CheckTwo(c, x, "Bad unquote expression") && IsConstant(c, KschListRef(x, 1), level - 1);
    if (IsHeadedBy(x, "unquote-splicing")) {
        KschCompileError(c, "Bad location for unquote-splicing", x);
        return false;
    }
    if (KschIsPair(x)) {
        KschWord p = x;
        for (bool first = true; IsElementPosition(p, first); p = KschCdr(p), first = false) {
            if (!ElementIsConstant(c, KschCar(p), level))
                return false;
        }
        return IsConstant(c, p, level);
    }
    if (KschIsVector(x)) {
        for (std::uint32_t i = 0; i < KschVectorCount(x); ++i) {
            if (!ElementIsConstant(c, KschVectorItems(x)[i], level))
                return false;
        }
    }
    return true;
}

// Builds list elements from the template's element walk; splices at level 1. Answers the count of
// elements still pending; *spliced tells whether an accumulated list exists below them.
int BuildElements(KschCompiler& c, KschWord element, int level, int pending, bool* spliced)
{
    if (IsHeadedBy(element, "unquote-splicing")) {
        if (!CheckTwo(c, element, "Bad unquote-splicing expression"))
            return pending;
        if (level == 1) {
            KschEmit(c, kOpNil);
            KschEmitCounted(c, kOpCons, pending);
            if (*spliced)
                KschEmit(c, kOpSplice);
            KschCompileExpression(c, KschListRef(element, 1), kKschCtxValue);
            KschEmit(c, kOpSplice);
            *spliced = true;
            return 0;
        }
        BuildList(c, element, level - 1);   // deeper: an ordinary element, one level down
        return pending + 1;
    }
    CompileQuasi(c, element, level);
    return pending + 1;
}

// Finishes a built list: the pending elements consed onto the tail, appended to any accumulated list.
void FinishList(KschCompiler& c, int pending, bool spliced)
{
    KschEmitCounted(c, kOpCons, pending);
    if (spliced)
        KschEmit(c, kOpSplice);
}

void BuildList(KschCompiler& c, KschWord x, int level)
{
    int pending = 0;
    bool spliced = false;
    KschWord p = x;
    for (bool first = true; IsElementPosition(p, first) && c.Ok(); p = KschCdr(p), first = false)
        pending = BuildElements(c, KschCar(p), level, pending, &spliced);
    if (KschIsNil(p))
        KschEmit(c, kOpNil);
    else
        CompileQuasi(c, p, level);
    FinishList(c, pending, spliced);
}

void BuildVector(KschCompiler& c, KschWord x, int level)
{
    const std::uint32_t count = KschVectorCount(x);
    int pending = 0;
    bool spliced = false;
    for (std::uint32_t i = 0; i < count && c.Ok(); ++i)
        pending = BuildElements(c, KschVectorItems(x)[i], level, pending, &spliced);
    if (!spliced) {
        KschEmitCounted(c, kOpVector, pending);
        return;
    }
    KschEmit(c, kOpNil);
    FinishList(c, pending, true);
    KschEmit(c, kOpListToVector);
}

void CompileQuasi(KschCompiler& c, KschWord x, int level)
{
    if (!c.Ok())
        return;
    if (level == 0) {
        KschCompileExpression(c, x, kKschCtxValue);
    } else if (IsConstant(c, x, level)) {
        KschEmit1(c, kOpConstant, KschAddConstant(c, x));
    } else if (!c.Ok()) {
        return;
    } else if (IsHeadedBy(x, "quasiquote")) {
        BuildList(c, x, level + 1);
    } else if (IsHeadedBy(x, "unquote")) {
        if (level == 1)
            KschCompileExpression(c, KschListRef(x, 1), kKschCtxValue);
        else
            BuildList(c, x, level - 1);
    } else if (KschIsPair(x)) {
        BuildList(c, x, level);
    } else if (KschIsVector(x)) {
        BuildVector(c, x, level);
    } else {
        KschCompileError(c, "INTERNAL COMPILER ERROR", x);
    }
}

} // namespace

void KschCompileQuasiquote(KschCompiler& c, KschWord e, int n, int ctx)
{
    if (n != 2) {
        KschCompileError(c, "Bad quasiquote expression", e);
        return;
    }
    CompileQuasi(c, KschListRef(e, 1), 1);
    if (ctx == kKschCtxEffect)
        KschEmit(c, kOpPop);
    KschFinish(c, ctx);
}
