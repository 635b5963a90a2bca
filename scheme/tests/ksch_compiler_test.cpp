// The compiler: the listing of a constant, the error and warning texts of every form, shared constants and
// the nesting limit.
#include "scheme/ksch_compiler.h"
#include "scheme/ksch_template.h"
#include "scheme/tests/ksch_fixture.h"

#include <algorithm>
#include <vector>

using KschCompilerTest = KschTest;

// Checks what the compiler produces and what it reports. Some tests read a datum, hand it to
// KschCompile, whose flag bit 0 means success, and look into the resulting template's code and
// constants. Others go through Eval and compare the reports fetched with TakeErrors, which each
// case must collect before the next one runs. The last test builds its datum by hand to get past
// the reader's own nesting limit.
TEST_F(KschCompilerTest, AConstantCompilesToPushAndHalt)
{
    std::uint32_t flags = 0;
    const KschWord t = KschCompile(Datum("5"), &flags);
    ASSERT_EQ(flags & 1u, 1u);
    const KschTemplate* code = KschTemplateOf(t);
    // Byte 3 pushes a constant whose index follows in two bytes, here 0; the final 0 halts.
    EXPECT_EQ(std::vector<std::uint8_t>(code->code, code->code + code->codeLength),
              (std::vector<std::uint8_t>{3, 0, 0, 0}));
    // The literal and, as the last constant, the template itself.
    ASSERT_EQ(code->constantCount, 2u);
    EXPECT_EQ(Written(code->constants[0]), "5");
    EXPECT_EQ(code->constants[1], t);
    EXPECT_EQ(code->maxStack, 1u);
}

TEST_F(KschCompilerTest, EqualLiteralsShareOneConstant)
{
    std::uint32_t flags = 0;
    const KschWord t = KschCompile(Datum("(list '(1 \"a\") '(1 \"a\") 2 2.0)"), &flags);
    ASSERT_EQ(flags & 1u, 1u);
    std::vector<std::string> constants;
    // The bound i + 1 leaves out the last constant, the template itself.
    for (std::uint32_t i = 0; i + 1 < KschTemplateOf(t)->constantCount; ++i)
        constants.push_back(Written(KschTemplateOf(t)->constants[i]));
    // The two equal lists share an entry, while the exact 2 and the inexact 2.0 stay apart. The
    // symbol list comes after the literals although it is written first.
    EXPECT_EQ(constants, (std::vector<std::string>{"(1 \"a\")", "2", "+2.0", "list"}));
}

// Many literals: each distinct one gets its own entry, and a repeated one the entry of its first
// appearance, however far back: the very string cell written first, not an equal one written later.
TEST_F(KschCompilerTest, ManyLiteralsShareTheFirstEqualConstant)
{
    // Large enough to need both bytes of a constant index, yet within the 65535 that two bytes can
    // hold.
    constexpr int kDistinct = 30000;
    std::string text = "(list";
    for (int i = 0; i < kDistinct; ++i)
        text += " \"s" + std::to_string(i) + "\"";
    // Repeats run backwards from s29999 in steps of 7 down to s4, so the distance to the first
    // appearance grows from one argument to nearly the whole list.
    for (int i = kDistinct - 1; i >= 0; i -= 7)
        text += " \"s" + std::to_string(i) + "\"";
    text += ")";
    const KschWord datum = Datum(text);
    std::uint32_t flags = 0;
    const KschWord t = KschCompile(datum, &flags);
    ASSERT_EQ(flags & 1u, 1u);
    const KschTemplate* code = KschTemplateOf(t);
    ASSERT_EQ(code->constantCount, std::uint32_t(kDistinct) + 2);   // the strings, list, the template
    std::vector<KschWord> firsts;
    // Starts after the operator and stops at 30000 words, before the repeats begin.
    for (KschWord rest = KschCdr(datum); firsts.size() < std::size_t(kDistinct); rest = KschCdr(rest))
        firsts.push_back(KschCar(rest));
    // Compares words, not text: each constant must be the same cell that the datum holds at its
    // first appearance.
    EXPECT_TRUE(std::equal(firsts.begin(), firsts.end(), code->constants));
    // The code pushes constant k for each argument: 0 .. kDistinct - 1, then the entries of the repeats.
    std::vector<int> pushed;
    // Decodes three bytes at a time, high index byte first: 117 and 47 give 117 * 256 + 47 =
    // 29999. The walk ends at the first instruction that is not a constant push, and the pc + 2
    // test keeps the reads inside the code.
    for (std::uint32_t pc = 0; pc + 2 < code->codeLength && code->code[pc] == 3; pc += 3)
        pushed.push_back(code->code[pc + 1] * 256 + code->code[pc + 2]);
    std::vector<int> expected;
    for (int i = 0; i < kDistinct; ++i)
        expected.push_back(i);
    for (int i = kDistinct - 1; i >= 0; i -= 7)
        expected.push_back(i);
    EXPECT_EQ(pushed, expected);
}

// Runs one malformed expression per entry and requires three things of each: the compile-error
// status, the exact first line of the report, and a root stack back at height 0.
TEST_F(KschCompilerTest, ErrorsNameTheirForm)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"(if)", "Bad if expression"},
        {"((lambda (x x) x) 1)", "Duplicate symbol in formal parameter list"},
        {"(lambda (if) 1)", "Bad symbol"},
        {"(+ 1 (define x 1))", "Bad location for define"},
        {"()", "Empty list is not a valid expression"},
        {"(a . b)", "Improper list is not a valid expression"},
        {"(quote)", "Bad quote expression"},
        {"(set! 1 2)", "Bad symbol"},
        {"(set! x)", "Bad set! expression"},
        {"(define)", "Bad define"},
        {"(define x 1 2)", "Bad define expression"},
        {"(define (else) 1)", "Bad symbol"},
        {"(lambda x)", "Bad lambda expression"},
        {"(lambda (a . 1) a)", "Bad formal parameter list"},
        {"(lambda (a . a) a)", "Duplicate symbol in formal parameter list"},
        {"(lambda () (define x 1) (define x 2) x)", "Duplicate symbol in internal define"},
        {"(lambda () (define x 1))", "Empty sequence in expression"},
        {"(begin)", "Bad begin expression"},
        {"(begin (define a 1) 2)", "Non-define found in define block"},
        {"(cond)", "Bad cond expression"},
        {"(cond 1)", "Bad cond clause"},
        {"(cond ())", "Empty cond clause"},
        {"(cond (else 1) (#t 2))", "else clause is not at end of cond"},
        {"(case 1)", "Bad case expression"},
        {"(case 1 (x))", "Bad case clause"},
        {"(case 1 (1 2))", "Bad case test list"},
        {"(case 1 (else 1) ((1) 2))", "Else clause is not at end of case"},
        {"(let x)", "Bad let expression"},
        {"(let 5 1)", "Bad binding list"},
        {"(let (x) 1)", "Bad let binding expression"},
        {"(let ((1 2)) 1)", "Bad symbol"},
        {"(let ((x 1) (x 2)) x)", "Duplicate symbol in let bindings"},
        {"(let loop ())", "Bad named let expression"},
        {"(let loop ((i 0) (i 1)) i)", "Duplicate symbol in named let"},
        {"(do)", "Bad do expression"},
        {"(do 5 (#t))", "Bad do iteration list"},
        {"(do ((i)) (#t))", "Bad do iteration expression"},
        {"(do ((i 0) (i 1)) (#t))", "Duplicate symbol in do iteration list"},
        {"(do () 5)", "Bad do termination clause"},
        {"(quasiquote)", "Bad quasiquote expression"},
        {"`(1 (unquote-splicing))", "Bad unquote-splicing expression"},
        {"`,@x", "Bad location for unquote-splicing"},
        {"`(unquote)", "Bad unquote expression"},
        {"(defined?)", "Bad defined? expression"},
        {"(defined? 1)", "Bad symbol"},
        {"(f 1 2 . 3)", "Improper list is not a valid expression"},
    };
    for (const auto& c : cases) {
        std::uint32_t status = 0;
        Eval(c.text, &status);
        EXPECT_EQ(status, kKschEvalCompileError) << c.text;
        const std::string errors = TakeErrors();
        // A match at position 0 makes this a prefix test; the text after "While compiling: "
        // varies with the form and is not compared here.
        EXPECT_EQ(errors.rfind(std::string("ERROR: ") + c.error + "\n  While compiling: ", 0), 0u) << c.text << "\n" << errors;
        // A failed compile must drop the words it had rooted; otherwise each rejected expression
        // would leave some behind.
        EXPECT_EQ(KschRootHeight(), 0) << c.text;
    }
    // One case is compared in full: the compiler's report names the offending form, and a further
    // line names the whole expression evaluated.
    Eval("(if)");
    EXPECT_EQ(TakeErrors(), "ERROR: Bad if expression\n  While compiling: (if)\nERROR: (if)\n");
}

TEST_F(KschCompilerTest, WarningsLeaveTheValue)
{
    // A warning does not stop compilation: the unused string is reported and the value is still 1.
    // The detail shows the string without its quotes.
    EXPECT_EQ(Eval("(begin \"s\" 1)"), "1");
    EXPECT_EQ(TakeErrors(), "WARNING: Expression value never used - ignoring\n  While compiling: s\n");
    // A local variable is known at compile time, so the answer is #t whatever its value.
    EXPECT_EQ(Eval("((lambda (x) (defined? x)) 1)"), "#t");
    EXPECT_EQ(TakeErrors(), "WARNING: Defined? symbol is in local scope - always #t\n  While compiling: (defined? x)\n");
    // Both unused expressions are reported in source order, and an unused defined? has a text of
    // its own.
    EXPECT_EQ(Eval("(begin (defined? car) (and) 2)"), "2");
    EXPECT_EQ(TakeErrors(),
              "WARNING: Defined? value never used - ignoring\n  While compiling: (defined? car)\n"
              "WARNING: Expression value never used - ignoring\n  While compiling: (and)\n");
    // When its value is used, defined? looks at the global: car is bound, nowhere is not.
    EXPECT_EQ(Eval("(list (defined? car) (defined? nowhere))"), "(#t #f)");
}

TEST_F(KschCompilerTest, ExpressionsNestOnlySoDeep)
{
    KschWord e = KschSmall(1);
    // The growing datum is held in a root slot and read back from there, because the allocations
    // in the loop may collect.
    KschRootPush(e);
    // Every round wraps the datum in at least one more list, so 3000 rounds go far beyond
    // kKschMaxNesting, 1000. Written as text, the datum would be refused by the reader before the
    // compiler saw it.
    for (int i = 0; i < 3000; ++i) {
        *g_ksch.rootStack.top = KschAllocPairOf(*g_ksch.rootStack.top, kKschNil);
        *g_ksch.rootStack.top = KschAllocPairOf(Datum("car"), *g_ksch.rootStack.top);
        KschRootPop();
    }
    std::uint32_t flags = 0;
    // Failure shows twice: the answer is the false word, and the ok bit stays clear.
    EXPECT_TRUE(KschIsFalse(KschCompile(*g_ksch.rootStack.top, &flags)));
    EXPECT_EQ(flags & 1u, 0u);
    EXPECT_EQ(TakeErrors().rfind("ERROR: Too deeply nested\n", 0), 0u);
}
