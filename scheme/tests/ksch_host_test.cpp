// The host interface: KschEvalString's status table, the stack operations of primitives with their
// failure texts, and evaluation nested inside a primitive.
#include "scheme/ksch_symbol.h"
#include "scheme/tests/ksch_fixture.h"

#include <functional>

namespace {

// A primitive "probe" that hands its status and argument count to the test's function.
std::function<void(KschStatus*, int)> g_probe;

// The primitive itself. g_probe must be set before a program calls probe, because calling an empty
// std::function throws.
void Probe(KschStatus* status, int n)
{
    g_probe(status, n);
}

// The closing 0, 1 let this one primitive take the calls made below with no argument, one argument
// and eight arguments.
const KschPrimitiveDef kProbe[] = {{"probe", Probe, 0, 1}};

class KschHost : public KschTest {
protected:
    // The base class must start the runtime first, since the primitive is registered in it.
    void SetUp() override
    {
        KschTest::SetUp();
        ASSERT_EQ(KschRegisterPrimitives(kProbe, 1), 1);
    }
    // g_probe is a global that outlives the fixture, so it is emptied here to keep one test's
    // function out of the next.
    void TearDown() override
    {
        g_probe = nullptr;
        KschTest::TearDown();
    }
};

} // namespace

TEST_F(KschHost, EvalStringStatusTable)
{
    // A null buffer in a row means that the buffer is not compared. The write form of "x" is three
    // characters plus the terminator: size 4 holds it, while size 2 has room for the opening quote
    // alone. In the last row, text after the first datum does not change the result.
    const struct {
        const char* text;
        int bufferSize;
        std::uint32_t status;
        const char* buffer;
        const char* report;
    } cases[] = {
        {"(+ 1", 256, kKschEvalReadError, nullptr, "ERROR: (+ 1\n"},
        {"", 256, kKschEvalNoInput, nullptr, "ERROR: \n"},
        {"  ; nothing\n", 256, kKschEvalNoInput, nullptr, "ERROR:   ; nothing\n\n"},
        {"'abc", 256, kKschEvalOk, "abc", ""},
        {"\"x\"", 2, kKschEvalTooLong, "\"", ""},   // the part that fit
        {"\"x\"", 4, kKschEvalOk, "\"x\"", ""},
        {"'abc", 0, kKschEvalOk, nullptr, ""},   // no buffer: the value is discarded
        {"(if)", 256, kKschEvalCompileError, nullptr, "ERROR: Bad if expression\n  While compiling: (if)\nERROR: (if)\n"},
        {"(car '())", 256, kKschEvalRunError, nullptr,
         "ERROR: car: Expected type 'pair' and got type 'empty list'\n  >>>> ()\nERROR: (car '())\n"},
        {"1 2", 256, kKschEvalOk, "1", ""},
    };
    for (const auto& c : cases) {
        char buffer[256] = "untouched";
        std::uint32_t status = 0xABC00000u;   // the caller's high bits survive
        KschEvalString(c.text, c.bufferSize > 0 ? buffer : nullptr, c.bufferSize, &status);
        // An exact comparison, so a stray flag beside the expected one also fails the row.
        EXPECT_EQ(status, 0xABC00000u | c.status) << c.text;
        if (c.buffer != nullptr) {
            EXPECT_STREQ(buffer, c.buffer) << c.text;
        }
        // Reading the errors empties the stream as well, so the next row sees its own report
        // alone.
        EXPECT_EQ(TakeErrors(), c.report) << c.text;
    }
    std::uint32_t status = 0;
    // A null text counts as no input, the same status as an empty one.
    KschEvalString(nullptr, nullptr, 0, &status);
    EXPECT_EQ(status, kKschEvalNoInput);
    TakeErrors();
    // Sets by hand the state of a running collection. The flag is cleared straight after the call,
    // before anything else uses the runtime. The status still holds the previous result, which the
    // new one must replace and not merely join.
    g_ksch.collectorBusy = 1;
    KschEvalString("1", nullptr, 0, &status);
    g_ksch.collectorBusy = 0;
    EXPECT_EQ(status, kKschEvalBusy);
}

TEST_F(KschHost, PopsAndPushesOfArguments)
{
    // The arguments lie on the stack with the last one on top, so the pops below meet them in the
    // reverse of their order in the call: 2147483647 first and #t last.
    g_probe = [](KschStatus* s, int n) {
        std::uint32_t* st = &s->flags;
        EXPECT_EQ(n, 8);
        std::uint32_t ok = 0;
        KschPushValue(KschMakeChar(1, 0xb1, 0));   // a single byte above 127 (half-width kana in Shift-JIS)
        // The byte comes back as a signed char: 0xb1 is 177, and 177 - 256 = -79. The separate ok
        // word keeps this extra value away from the status of the primitive.
        EXPECT_EQ(KschPopChar(&ok), -79);
        EXPECT_EQ(KschStackDepth(), 8);
        EXPECT_TRUE(KschTopIsInteger());
        // Index 0 is the top of the stack. The fetch leaves the value there, as the pop that
        // follows gets it again.
        EXPECT_EQ(KschGetInteger(0, st), 2147483647);
        EXPECT_EQ(KschPopInteger(st), 2147483647);
        EXPECT_FALSE(KschTopIsInteger());   // -2^31 has a magnitude of 2^31
        KschPop(st);
        EXPECT_TRUE(KschTopIsChar());
        EXPECT_EQ(KschPopChar(st), 0x82 * 256 + 0xa0);
        EXPECT_TRUE(KschTopIsDouble());
        EXPECT_EQ(KschPopReal(st), 2.5);
        EXPECT_TRUE(KschTopIsFloat());
        EXPECT_EQ(KschPopFloat(st), 1.5f);
        // Index 1 reaches the symbol beneath the string without disturbing either.
        EXPECT_EQ(std::string(KschGetSymbolName(1, st)), "sym");
        EXPECT_TRUE(KschTopIsString());
        EXPECT_EQ(std::string(KschPopString(st)), "text");
        EXPECT_EQ(std::string(KschPopSymbolName(st)), "sym");
        EXPECT_TRUE(KschTopIsBoolean());
        EXPECT_EQ(KschPopBoolean(st), 1);
        EXPECT_EQ(KschStackDepth(), 0);
        KschPop(st);
        EXPECT_EQ(*st & 1u, 0u);   // nothing to pop
        KschPushNull();
        EXPECT_TRUE(KschTopIsNull());
        // KschCons takes the top as the cdr and the value below it as the car, giving (-2147483648
        // . 7) above the (). The copy made by KschDup is used up by the cdr and car steps, so the
        // pair itself remains.
        KschPushInteger(-2147483647 - 1);
        KschPushInteger(7);
        KschCons();
        EXPECT_TRUE(KschTopIsPair());
        KschDup();
        EXPECT_EQ(KschCdr(), 1);
        EXPECT_EQ(KschCar(), 0);   // 7 is not a pair
        KschPop(st);
        KschPushReal(1.0 / 0.0, 1);
        EXPECT_TRUE(KschTopIsBoolean());   // not finite: false
        KschPop(st);
        // The two conses join what is left from the top down: first the pair with "pushed", then
        // () with that result. This gives the one value that the evaluation below returns.
        KschPushString("pushed");
        KschCons();
        KschCons();
        // Marks the primitive as successful despite the deliberate pop from an empty stack above.
        s->flags |= kKschStatusOk;
    };
    EXPECT_EQ(Eval("(probe #t 'sym \"text\" 1.5 2.5d0 #\\\x82\xa0 -2147483648 2147483647)"),
              "(() (-2147483648 . 7) . \"pushed\")");
    EXPECT_EQ(TakeErrors(), "");
}

TEST_F(KschHost, ArgumentFetchersRecordTypeErrors)
{
    g_probe = [](KschStatus* s, int) {
        // A local status takes the provoked errors, so they do not count against the running
        // primitive.
        std::uint32_t status = kKschStatusOk;
        EXPECT_EQ(KschArgInteger(2, &status, -1), 0);
        EXPECT_EQ(status, kKschStatusArgNumber | kKschStatusMessage | kKschStatusWrongValue);
        EXPECT_STREQ(g_ksch.message, "Expected type 'long integer' and got type 'string'");
        EXPECT_EQ(g_ksch.badArgument, 2);
        EXPECT_TRUE(KschTopIsString());   // left on the stack
        // With a last argument of 0 the string stays on the stack; with -1 it is taken off, as the
        // two depth checks show.
        EXPECT_EQ(std::string(KschArgString(1, &status, 0)), "s");
        EXPECT_EQ(KschStackDepth(), 1);
        EXPECT_EQ(std::string(KschArgString(1, &status, -1)), "s");
        EXPECT_EQ(KschStackDepth(), 0);
        // With -1 the message gives one value and the plural of the name; with another number it
        // gives both as a pair.
        KschRangeError(300, "index", &status, -1);
        EXPECT_STREQ(g_ksch.message, "300 is out of range for given 'indexs'.");
        KschRangeError(300, "index", &status, 4);
        EXPECT_STREQ(g_ksch.message, "(300 4) is out of range for given 'index'.");
        EXPECT_EQ(KschCheckArgCount(1, 2, 3, &status), 0);
        EXPECT_STREQ(g_ksch.message, "Too few arguments supplied.");
        EXPECT_EQ(KschVerifyArgCount(4, 2, 3, &status), 0);
        EXPECT_STREQ(g_ksch.message, "Too many arguments supplied.");
        // The message is cut to 255 characters, here from 400.
        KschSetError(std::string(400, 'm').c_str(), &status);
        EXPECT_EQ(std::string(g_ksch.message).size(), 255u);
        KschPushNull();
        // The type named as received is that of the value on top, hence the null pushed before.
        // Position 5 lies beyond the stack and gets the unknown name.
        KschTypeError(kKschTypeVector, &status, -1);
        EXPECT_STREQ(g_ksch.message, "Expected type 'vector' and got type 'empty list'");
        EXPECT_STREQ(KschTypeNameAt(5), "**unknown**");
        KschCheckArgCount(1, 2, 3, &s->flags);   // the run fails with this report
    };
    std::uint32_t status = 0;
    Eval("(probe \"s\")", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    EXPECT_EQ(TakeErrors(), "ERROR: probe: Too few arguments supplied.\nERROR: (probe \"s\")\n");
}

TEST_F(KschHost, EvaluationNestsInsideAPrimitive)
{
    // The inner evaluation has its own buffer and status. Reading a on both sides of the call
    // shows that the outer bindings survive it.
    g_probe = [](KschStatus*, int) {
        char buffer[64];
        std::uint32_t status = 0;
        KschEvalString("(map (lambda (x) (* x 10)) '(1 2))", buffer, sizeof buffer, &status);
        EXPECT_EQ(status, kKschEvalOk);
        KschPushString(buffer);
    };
    EXPECT_EQ(Eval("(let ((a 1)) (list a (probe) a))"), "(1 \"(10 20)\" 1)");
}

TEST_F(KschHost, HandlesAndTheirRelease)
{
    // The release function uses these without a capture, and being static they outlive the
    // handles, which are released in later collections.
    static int released = 0;
    static KschLibraryData data{kKschLibraryLoaded, kKschUnspecified};
    static KschLibraryRecord library{&data, "lib", nullptr};
    static int target = 0;
    // One probe plays both parts: without an argument it makes a handle, and with one it checks
    // the handle it was given.
    g_probe = [](KschStatus*, int n) {
        if (n == 1) {
            std::uint32_t status = 0;
            EXPECT_TRUE(KschTopIsHandle());
            EXPECT_EQ(KschGetHandle(0, &status), &target);
            EXPECT_EQ(KschArgHandle(1, &status, -1), &target);
            KschPushBoolean(1);
            return;
        }
        KschPushHandle(&target, &library, [](void*) { ++released; });
    };
    EXPECT_EQ(Eval("(probe (probe))"), "#t");
    // The first 18 characters end just after the library name and its comma; the rest is not
    // compared.
    EXPECT_EQ(Eval("(list (probe))").substr(0, 18), "(#<Handle -- lib, ");
    KschCollect();
    // Both handles made so far are unreachable by now, and each was released once.
    EXPECT_EQ(released, 2);
    data.flags = 0;   // a handle of an unloaded library is freed without its release function
    Eval("(probe)");
    KschCollect();
    EXPECT_EQ(released, 2);
}
