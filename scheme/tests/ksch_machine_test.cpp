// The byte-code machine: every opcode through hand-built templates, the runtime error texts, the final
// stack check, tail calls in constant space and the re-entry hooks.
#include "scheme/ksch_compiler.h"
#include "scheme/ksch_machine.h"
#include "scheme/ksch_opcodes.h"
#include "scheme/ksch_symbol.h"
#include "scheme/tests/ksch_fixture.h"

#include <vector>

namespace {

struct RunResult {
    std::string result;   // write form, or "<error>"
    std::uint32_t flags;
};

// Execute feeds byte code straight to the machine, without the compiler, so a test can set up
// states such as two values left at the end. Tests that use Eval go through the reader and the
// compiler too.
class KschMachine : public KschTest {
protected:
    // Runs code with constants read from texts; a constant "template:N" is the N-th inner template made
    // by Inner().
    RunResult Execute(const std::vector<std::uint8_t>& code, const std::vector<std::string>& constantTexts,
                int maxStack = 8, int maxEnv = 4)
    {
        // Datum leaves its value on the root stack, and Inner does the same with its templates.
        // The words in this vector therefore survive a collection caused by reading the next
        // constant or by making the template.
        std::vector<KschWord> constants;
        for (const std::string& text : constantTexts)
            constants.push_back(text.rfind("template:", 0) == 0 ? inner_[std::stoi(text.substr(9))] : Datum(text));
        KschWord t = KschMakeTemplate(code.data(), code.size(), constants.data(), int(constants.size()), maxStack,
                                      maxEnv, 0, 0);
        // Keeps the template alive while its code runs; the matching pop removes it alone and
        // leaves the constants rooted.
        KschRootPush(t);
        KschStatus status{0, 0};
        KschWord result;
        std::uint32_t flags = 0;
        KschRun(&status, &t, &result, &flags, nullptr);
        KschRootPop();
        // The result word is read only when the run succeeded, because it has no initial value.
        return RunResult{(flags & kKschStatusOk) ? Written(result) : "<error>", flags};
    }

    // An inner template (kept on the root stack) for the closure opcode.
    void Inner(const std::vector<std::uint8_t>& code, int required, int rest)
    {
        // Inner templates have no constants and fixed limits of 8 stack values and 4 environment
        // slots. The pair 1, 0 describes (lambda (x) x), while 0, 1 collects all arguments in a
        // list.
        const KschWord t = KschMakeTemplate(code.data(), code.size(), nullptr, 0, 8, 4, required, rest);
        KschRootPush(t);
        inner_.push_back(t);
    }

    // Position N answers to the constant text "template:N", so the order of the Inner calls
    // matters. The words belong to the current runtime; after StartRuntime they would be stale.
    std::vector<KschWord> inner_;
};

// One hand-written program. Operands take two bytes, high byte first: kOpConstant, 0, 1 pushes the
// second constant. The instructions for a local in an outer frame carry two operands, the number
// of frames to go out and then the slot. The code must leave exactly one value at kOpHalt.
struct OpcodeCase {
    const char* name;
    std::vector<std::uint8_t> code;
    std::vector<std::string> constants;
    const char* expected;
};

} // namespace

TEST_F(KschMachine, EveryOpcodeThroughHandBuiltTemplates)
{
    // The rows share this global and change it: 16 reads 42, 17 stores 43 and 18 stores 44. Row 16
    // must therefore stay before the other two.
    Eval("(define bound 42)");
    Inner({kOpLocal0, 0, 0, kOpReturn}, 1, 0);                        // template:0 = (lambda (x) x)
    Inner({kOpLocal0, 0, 0, kOpReturn}, 0, 1);                        // template:1 = (lambda x x)
    // A jump operand is an index into the code, counted from its start. In row 30 byte 4 is
    // kOpTrue, so the kOpFalse at 3 is skipped. For a call the arguments are pushed first and the
    // procedure last. The case opcodes drop the key and fall through when the list holds it;
    // otherwise they jump with the key still on the stack, which is why the row for c yields c. As
    // in the language, () counts as true in the conditional jumps.
    const OpcodeCase cases[] = {
        {"0 halt", {kOpTrue, kOpHalt, kOpFalse}, {}, "#t"},
        {"1 return from the bottom", {kOpTrue, kOpReturn}, {}, "#t"},
        {"2 pop", {kOpTrue, kOpFalse, kOpPop, kOpHalt}, {}, "#t"},
        {"3 constant", {kOpConstant, 0, 1, kOpHalt}, {"x", "(1 . 2)"}, "(1 . 2)"},
        {"4 closure, 28 call", {kOpConstant, 0, 1, kOpClosure, 0, 0, kOpCall, 0, 1, kOpHalt}, {"template:0", "7"}, "7"},
        {"4 closure with rest", {kOpTrue, kOpFalse, kOpClosure, 0, 0, kOpCall, 0, 2, kOpHalt}, {"template:1"}, "(#t #f)"},
        {"5 unspecified", {kOpUnspecified, kOpHalt}, {}, "#[unspecified]"},
        {"6 true", {kOpTrue, kOpHalt}, {}, "#t"},
        {"7 false", {kOpFalse, kOpHalt}, {}, "#f"},
        {"8 nil", {kOpNil, kOpHalt}, {}, "()"},
        {"9 defined? bound", {kOpDefinedP, 0, 0, kOpHalt}, {"bound"}, "#t"},
        {"9 defined? unbound", {kOpDefinedP, 0, 0, kOpHalt}, {"nowhere"}, "#f"},
        {"10 and 12: frame d", {kOpPushFrame, 0, 2, kOpPushFrame, 0, 1, kOpTrue, kOpPopLocal, 0, 1, 0, 1, kOpLocal, 0, 1, 0, 1, kOpHalt}, {}, "#t"},
        {"11 store in frame d", {kOpPushFrame, 0, 1, kOpPushFrame, 0, 1, kOpFalse, kOpSetLocal, 0, 1, 0, 0, kOpPop, kOpLocal, 0, 1, 0, 0, kOpHalt}, {}, "#f"},
        {"11 leaves unspecified", {kOpPushFrame, 0, 1, kOpPushFrame, 0, 1, kOpFalse, kOpSetLocal, 0, 1, 0, 0, kOpHalt}, {}, "#[unspecified]"},
        {"13 and 15: innermost", {kOpPushFrame, 0, 2, kOpTrue, kOpPopLocal0, 0, 1, kOpLocal0, 0, 1, kOpHalt}, {}, "#t"},
        {"14 store innermost", {kOpPushFrame, 0, 1, kOpFalse, kOpSetLocal0, 0, 0, kOpPop, kOpLocal0, 0, 0, kOpHalt}, {}, "#f"},
        {"21 slots start unspecified", {kOpPushFrame, 0, 3, kOpLocal0, 0, 2, kOpHalt}, {}, "#[unspecified]"},
        {"16 global", {kOpGlobal, 0, 0, kOpHalt}, {"bound"}, "42"},
        {"17 set global", {kOpConstant, 0, 1, kOpSetGlobal, 0, 0, kOpPop, kOpGlobal, 0, 0, kOpHalt}, {"bound", "43"}, "43"},
        {"18 pop into global", {kOpConstant, 0, 1, kOpPopGlobal, 0, 0, kOpGlobal, 0, 0, kOpHalt}, {"bound", "44"}, "44"},
        {"19 define", {kOpConstant, 0, 1, kOpDefine, 0, 0, kOpHalt}, {"fresh1", "5"}, "#[unspecified]"},
        {"20 define popping", {kOpConstant, 0, 1, kOpPopDefine, 0, 0, kOpGlobal, 0, 0, kOpHalt}, {"fresh2", "6"}, "6"},
        {"22 pop frame", {kOpPushFrame, 0, 1, kOpTrue, kOpPopLocal0, 0, 0, kOpPushFrame, 0, 1, kOpFalse, kOpPopLocal0, 0, 0, kOpPopFrame, kOpLocal0, 0, 0, kOpHalt}, {}, "#t"},
        {"23 swap frames", {kOpPushFrame, 0, 1, kOpTrue, kOpPopLocal0, 0, 0, kOpPushFrame, 0, 1, kOpFalse, kOpPopLocal0, 0, 0, kOpSwapFrames, kOpLocal0, 0, 0, kOpLocal, 0, 1, 0, 0, kOpCons, 0, 1, kOpHalt}, {}, "(#t . #f)"},
        {"24 splice", {kOpConstant, 0, 0, kOpConstant, 0, 1, kOpSplice, kOpHalt}, {"(1 2)", "(3)"}, "(1 2 3)"},
        {"24 splice onto ()", {kOpConstant, 0, 0, kOpNil, kOpSplice, kOpHalt}, {"(1 2)"}, "(1 2)"},
        {"24 splice of ()", {kOpNil, kOpConstant, 0, 0, kOpSplice, kOpHalt}, {"(3)"}, "(3)"},
        {"25 list to vector", {kOpConstant, 0, 0, kOpListToVector, kOpHalt}, {"(1 2)"}, "#(1 2)"},
        {"26 cons", {kOpTrue, kOpFalse, kOpNil, kOpCons, 0, 2, kOpHalt}, {}, "(#t #f)"},
        {"27 vector", {kOpTrue, kOpFalse, kOpVector, 0, 2, kOpHalt}, {}, "#(#t #f)"},
        {"29 tail call", {kOpConstant, 0, 1, kOpClosure, 0, 0, kOpTailCall, 0, 1, kOpHalt}, {"template:0", "8"}, "8"},
        {"30 jump", {kOpJump, 0, 4, kOpFalse, kOpTrue, kOpHalt}, {}, "#t"},
        {"31 jump when false", {kOpFalse, kOpJumpFalsePop, 0, 6, kOpFalse, kOpHalt, kOpTrue, kOpHalt}, {}, "#t"},
        {"31 falls through", {kOpTrue, kOpJumpFalsePop, 0, 6, kOpFalse, kOpHalt, kOpTrue, kOpHalt}, {}, "#f"},
        {"32 keeps false", {kOpFalse, kOpJumpFalseKeep, 0, 6, kOpTrue, kOpHalt, kOpHalt}, {}, "#f"},
        {"32 pops true", {kOpNil, kOpJumpFalseKeep, 0, 6, kOpTrue, kOpHalt, kOpHalt}, {}, "#t"},
        {"33 jump when true", {kOpNil, kOpJumpTruePop, 0, 6, kOpFalse, kOpHalt, kOpTrue, kOpHalt}, {}, "#t"},
        {"34 keeps true", {kOpNil, kOpJumpTrueKeep, 0, 6, kOpTrue, kOpHalt, kOpHalt}, {}, "()"},
        {"34 pops false", {kOpFalse, kOpJumpTrueKeep, 0, 6, kOpTrue, kOpHalt, kOpHalt}, {}, "#t"},
        {"35 drops false", {kOpTrue, kOpFalse, kOpJumpFalseDrop, 0, 7, kOpPop, kOpFalse, kOpHalt}, {}, "#t"},
        {"35 keeps true", {kOpNil, kOpJumpFalseDrop, 0, 5, kOpHalt, kOpFalse, kOpHalt}, {}, "()"},
        {"36 found by identity", {kOpConstant, 0, 0, kOpConstant, 0, 1, kOpCaseEq, 0, 11, kOpTrue, kOpHalt, kOpHalt}, {"b", "(a b)"}, "#t"},
        {"36 not found keeps key", {kOpConstant, 0, 0, kOpConstant, 0, 1, kOpCaseEq, 0, 11, kOpTrue, kOpHalt, kOpHalt}, {"c", "(a b)"}, "c"},
        {"37 found by eqv", {kOpConstant, 0, 0, kOpConstant, 0, 1, kOpCaseEqv, 0, 11, kOpTrue, kOpHalt, kOpHalt}, {"2.0", "(1 2.0)"}, "#t"},
        {"36 misses what only eqv finds", {kOpConstant, 0, 0, kOpConstant, 0, 1, kOpCaseEq, 0, 11, kOpTrue, kOpHalt, kOpHalt}, {"2.0", "(1 2.0)"}, "+2.0"},
    };
    for (const OpcodeCase& c : cases) {
        const RunResult run = Execute(c.code, c.constants);
        EXPECT_EQ(run.result, c.expected) << c.name << "\n" << TakeErrors();
        // Checked after each program, so that damage to the heap is blamed on the opcode that did
        // it, even when the result is right.
        EXPECT_STREQ(KschCheckHeap(), "") << c.name;
    }
    // The definition made by row 19 is an ordinary global that compiled code can see.
    EXPECT_EQ(Eval("fresh1"), "5");
}

TEST_F(KschMachine, RuntimeErrorsStopWithTheirReport)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> code;
        std::vector<std::string> constants;
        const char* report;
    };
    // These reports end without the line that repeats the source, since the template was run
    // directly and not from a text. kKschOpcodeCount is the first number past the valid opcodes.
    // Errors that concern a value add it on the >>>> line; the two internal errors have none.
    const Case cases[] = {
        {"unbound global", {kOpGlobal, 0, 0, kOpHalt}, {"nowhere"}, "ERROR: Unbound symbol\n  >>>> nowhere\n"},
        {"set! of an unbound global", {kOpTrue, kOpSetGlobal, 0, 0, kOpHalt}, {"nowhere"}, "ERROR: Unbound symbol\n  >>>> nowhere\n"},
        {"splice of a non-list", {kOpConstant, 0, 0, kOpNil, kOpSplice, kOpHalt}, {"(1 . 2)"},
         "ERROR: Non-list in unquote-splicing\n  >>>> (1 . 2)\n"},
        {"bad opcode", {kKschOpcodeCount}, {}, "ERROR: INTERNAL ERROR IN INTERPRETER - Bad opcode\n"},
        {"two values left", {kOpTrue, kOpTrue, kOpHalt}, {}, "ERROR: INTERNAL ERROR IN INTERPRETER - Bad stack\n"},
        {"call of a non-procedure", {kOpTrue, kOpConstant, 0, 0, kOpCall, 0, 1, kOpHalt}, {"5"},
         "ERROR: Call of non-procedure\n  >>>> 5\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = Execute(c.code, c.constants);
        EXPECT_EQ(run.result, "<error>") << c.name;
        // Taking the errors also clears them for the next row.
        EXPECT_EQ(TakeErrors(), c.report) << c.name;
    }
}

// With the stack check on, a bad final stack is shown and the evaluation fails.
TEST_F(KschMachine, BadFinalStackFailsWithTheStackCheckOn)
{
    // Static, so that the message function can reach it without a capture.
    static std::string shown;
    KschRuntimeOptions options;
    options.stackCheck = 1;
    options.messageBoxFn = [](const char* text) { shown += text; };
    // SetUp has already started a runtime with default options; the new options take effect by
    // starting another in its place.
    StartRuntime(options);
    const RunResult run = Execute({kOpTrue, kOpTrue, kOpHalt}, {});
    EXPECT_EQ(run.result, "<error>");
    // The same code failed with the same report in the test before; what the option adds is this
    // call of the message function.
    EXPECT_EQ(shown, "INTERNAL ERROR IN INTERPRETER - Bad stack");
    EXPECT_EQ(TakeErrors(), "ERROR: INTERNAL ERROR IN INTERPRETER - Bad stack\n");
    // A static keeps its text when the tests are repeated in one process, so it is emptied here.
    shown.clear();
}

TEST_F(KschMachine, StackCheckOfPrimitivesShowsAndGoesOn)
{
    static std::string shown;
    KschRuntimeOptions options;
    options.stackCheck = 1;
    // The bar ends each message, so the comparison below shows how many there were and in what
    // order.
    options.messageBoxFn = [](const char* text) { shown += std::string(text) + "|"; };
    StartRuntime(options);
    // Leaves two values where a call should leave one, which is what the check looks for.
    static const KschPrimitiveDef two[] = {{"two", [](KschStatus*, int) {
                                                KschPushInteger(1);
                                                KschPushInteger(2);
                                            },
                                            0, 0}};
    // Registered after StartRuntime, because the primitives belong to the runtime that is up.
    ASSERT_EQ(KschRegisterPrimitives(two, 1), 1);
    EXPECT_EQ(Eval("(list 1 (map car '((1) (2))))"), "(1 (1 2))");   // map skips one check on purpose
    EXPECT_EQ(shown, "");
    std::uint32_t status = 0;
    Eval("(two)", &status);
    // The check after the primitive shows its message and lets the program continue. The surplus
    // value is still there at the end, so the final check shows the second message, and that one
    // fails the evaluation.
    EXPECT_EQ(shown, "INTERNAL ERROR - Bad stack on primitive call|INTERNAL ERROR IN INTERPRETER - Bad stack|");
    EXPECT_EQ(status, kKschEvalRunError);
    shown.clear();
    TakeErrors();
}

TEST_F(KschMachine, ErrorReportsNameTheCallAndTheValue)
{
    struct Case {
        const char* text;
        const char* report;
    };
    // A report has up to three parts: the message, with the name of the primitive in front when
    // one raised it; the offending value after >>>>; and the source text. A null report marks the
    // row whose value is a procedure, where only the beginning of the text is compared.
    const Case cases[] = {
        {"x", "ERROR: Unbound symbol\n  >>>> x\nERROR: x\n"},
        {"(car)", "ERROR: car: Wrong number of arguments in procedure call\nERROR: (car)\n"},
        {"(car 5)", "ERROR: car: Expected type 'pair' and got type 'small integer'\n  >>>> 5\nERROR: (car 5)\n"},
        {"(set! y 2)", "ERROR: Unbound symbol\n  >>>> y\nERROR: (set! y 2)\n"},
        {"((lambda (a) a) 1 2)", nullptr},
        {"(5 1)", "ERROR: Call of non-procedure\n  >>>> 5\nERROR: (5 1)\n"},
        {"(make-vector -1)", "ERROR: make-vector: -1 is out of range for given 'vector sizes'.\nERROR: (make-vector -1)\n"},
    };
    for (const Case& c : cases) {
        std::uint32_t status = 0;
        Eval(c.text, &status);
        EXPECT_EQ(status, kKschEvalRunError) << c.text;
        const std::string report = TakeErrors();
        // The braces of the loop hold one if statement: rfind with position 0 looks at the very
        // start of the report, so a result of 0 means that the report begins with this text.
        if (c.report != nullptr)
            EXPECT_EQ(report, c.report) << c.text;
        else
            EXPECT_EQ(report.rfind("ERROR: Wrong number of arguments in procedure call\n  >>>> #<Procedure -- ", 0), 0u) << report;
    }
}

TEST_F(KschMachine, TailCallsRunInConstantSpace)
{
    // count-down calls itself, while ping and pong call each other. The two loops below cover
    // named let and do.
    Eval("(define (count-down n) (if (= n 0) 'done (count-down (- n 1))))");
    Eval("(define (ping n) (if (= n 0) 'done (pong (- n 1))))");
    Eval("(define (pong n) (ping n))");
    const char* const loops[] = {
        "(count-down N)", "(ping N)", "(let loop ((i 0)) (if (< i N) (loop (+ i 1)) i))", "(do ((i 0 (+ i 1))) ((= i N) i))",
    };
    // Puts the count in place of the first N, and each loop text contains just one.
    auto run = [&](const char* loop, const char* n) {
        std::string text = loop;
        text.replace(text.find('N'), 1, n);
        return Eval(text);
    };
    const char* const results[] = {"done", "done", "1000000", "1000000"};
    for (int i = 0; i < 4; ++i) {
        run(loops[i], "1000");   // makes the records, frames and stacks that the long run reuses
        KschCollect();           // frees the procedures of earlier evaluations with the frames they hold
        // These three figures are the baseline after the short run. If a tail call kept its
        // activation record or frame, a run of 1000000 steps would raise them far above what 1000
        // steps had needed.
        const int records = KschActivationRecordCount();
        const std::uint32_t cells = g_ksch.heap->TotalCells();
        const std::size_t machineBytes = g_ksch.machineAlloc->InUse();
        EXPECT_EQ(run(loops[i], "1000000"), results[i]) << loops[i];
        // The long run leaves garbage of its own, so a collection is needed before the figures can
        // be compared. An unchanged cell total also shows that the heap did not have to grow
        // during the run.
        KschCollect();
        EXPECT_EQ(KschActivationRecordCount(), records) << loops[i];
        EXPECT_EQ(g_ksch.heap->TotalCells(), cells) << loops[i];
        EXPECT_EQ(g_ksch.machineAlloc->InUse(), machineBytes) << loops[i];
    }
}

TEST_F(KschMachine, StepLimitStopsEndlessPrograms)
{
    // The limit is an option of the runtime, so it needs a restart.
    KschRuntimeOptions options;
    options.stepLimit = 10000;
    StartRuntime(options);
    std::uint32_t status = 0;
    // The procedure calls itself in tail position for ever. As that takes no growing space, no
    // memory limit would end it, and the step count has to.
    Eval("((lambda (f) (f f)) (lambda (f) (f f)))", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    EXPECT_EQ(TakeErrors(), "ERROR: Step limit exceeded\nERROR: ((lambda (f) (f f)) (lambda (f) (f f)))\n");
    // The count does not carry over: the evaluation before used up all 10000 steps, yet this loop
    // still finishes.
    EXPECT_EQ(Eval("(do ((i 0 (+ i 1))) ((= i 100) i))"), "100");
}

// A deep non-tail recursion meets the machine allocator's budget and fails with an error.
TEST_F(KschMachine, RecursionBeyondTheMachineBudgetIsAnError)
{
    KschRuntimeOptions options;
    // 1 << 20 is 1048576, small enough for the recursion to exhaust quickly.
    options.machineBudget = 1 << 20;
    StartRuntime(options);
    std::uint32_t status = 0;
    // There is no end condition, and the addition waits for the inner result, so each call must
    // keep its record while the next one runs.
    Eval("(define (deep n) (+ 1 (deep n)))");
    Eval("(deep 0)", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    EXPECT_NE(TakeErrors().find("Out of memory"), std::string::npos);
    // The failed recursion must give back enough of the budget for the next evaluation to run.
    EXPECT_EQ(Eval("(+ 1 2)"), "3");
}

TEST_F(KschMachine, HooksApplyProceduresForPrimitives)
{
    // map takes one element from each list per call: 1 + 10, 2 + 20, 3 + 30.
    EXPECT_EQ(Eval("(map + '(1 2 3) '(10 20 30))"), "(11 22 33)");
    // The procedure applied by the outer map calls map itself, so the machine is entered again
    // while the first map is still at work, and x must keep its value throughout.
    EXPECT_EQ(Eval("(map (lambda (x) (map (lambda (y) (* x y)) '(1 2))) '(3 4))"), "((3 6) (4 8))");
    EXPECT_EQ(Eval("(apply + 1 2 '(3 4))"), "10");
    EXPECT_EQ(Eval("(apply (lambda x x) '())"), "()");
    EXPECT_EQ(Eval("(begin (for-each display '(1 2 3)) 'ok)"), "ok");
    // for-each runs for its effect, so the proof is in the captured output: the elements were
    // displayed in order, once each.
    EXPECT_EQ(output.str(), "123");
    EXPECT_EQ(Eval("(define (f l) (map car l))"), "#[unspecified]");   // map in tail position
    EXPECT_EQ(Eval("(f '((1) (2)))"), "(1 2)");
}

TEST_F(KschMachine, ReportsCutEnormousValues)
{
    std::uint32_t status = 0;
    // The vector contains itself, so its write form has no end. Passing it to car raises a type
    // error whose report must print it.
    Eval("(let ((v (make-vector 2 0))) (vector-set! v 0 v) (car v))", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    const std::string report = TakeErrors();
    const std::size_t value = report.find("  >>>> #(#(#(");
    ASSERT_NE(value, std::string::npos) << report;
    // Searching from the start of the value skips anything earlier in the report. The positions
    // are asserted because the subtraction below has no meaning without them.
    const std::size_t end = report.find("...\n", value);
    ASSERT_NE(end, std::string::npos);
    // The marker "  >>>> " is 7 characters long, so the difference is the number of characters of
    // the value printed before the dots.
    EXPECT_EQ(end - value - 7, kKschReportValueMax);
}
