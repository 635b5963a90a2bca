// Calls of library procedures, host-object methods and continuations, with their errors.
#include "scheme/ksch_symbol.h"
#include "scheme/tests/ksch_fixture.h"

#include <string>

namespace {

// Checks calls that leave the byte code: procedures of a library record, methods of a host object
// and continuations, together with the error text of each failure. The fixture registers two
// helper primitives and evaluates (make-objects), which binds Scheme names to the C++ objects of
// this file. The tests then evaluate Scheme text and compare the printed value, the status and the
// reports fetched with TakeErrors.
KschLibraryData g_libraryData{kKschLibraryLoaded, kKschUnspecified};

// Packs the call context's name, its first-argument number and the doubled argument into one
// string, so a single result checks all three.
void LibraryTwice(KschStatus*, int)
{
    const std::int32_t first = KschCallContextFirstArgument();
    std::uint32_t status = 0;
    const std::int32_t n = KschPopInteger(&status);
    KschPushString((std::string(KschCallContextName()) + ":" + std::to_string(first) + ":" + std::to_string(2 * n)).c_str());
}

void LibraryFails(KschStatus* status, int)
{
    KschPop(&status->flags);
    KschSetError("no paper", &status->flags);
}

const KschPrimitiveDef kLibraryProcedures[] = {{"twice", LibraryTwice, 1, 0}, {"fails", LibraryFails, 1, 0}};
KschLibraryRecord g_library{&g_libraryData, "plotlib", kLibraryProcedures};

class Counter : public KschHostObject {
public:
    const char* TypeName() override { return "Counter"; }
    // The arguments lie above the selector on the value stack, so they are popped first, then the
    // selector, and only then is the result pushed.
    void Invoke(const char* selector, int argumentCount, KschStatus* status) override
    {
        std::uint32_t* st = &status->flags;
        if (std::string(selector) == "add") {
            for (int i = 0; i < argumentCount; ++i)
                count += KschPopInteger(st);
            KschPop(st);   // the selector
            KschPushInteger(count);
            return;
        }
        KschSetError("unknown selector", st);
    }
    void Release() override {}
    void* Identity() override { return this; }
    int count = 0;
};

Counter g_counter;

// (make-objects) binds lib-twice, lib-fails and counter.
void MakeObjects(KschStatus*, int)
{
    const char* const names[] = {"lib-twice", "lib-fails"};
    // The index into kLibraryProcedures sits above the low 8 bits of the kind word: lib-fails is
    // index 1 and adds 256. Storing into the symbol cell's first word defines the global.
    for (int i = 0; i < 2; ++i)
        KschSymbolCell(KschInternWord(names[i]))->first =
            KschMakeObject(KschWord(i) * 256 + kKschLibraryProc, reinterpret_cast<KschWord>(&g_library));
    KschSymbolCell(KschInternWord("counter"))->first =
        KschMakeObject(kKschHostObj, reinterpret_cast<KschWord>(&g_counter));
    KschPushBoolean(1);
}

// (capture) answers a continuation of its caller: a copy of the caller's record as it is now, sharing
// the chain above it (the running record itself stays private).
void Capture(KschStatus*, int)
{
    // The snapshot shares the chain above the running record, so it needs a reference of its own
    // on that chain.
    KschAddChainReference(g_ksch.current);
    KschActivation* snapshot = KschCopyActivation(g_ksch.current);
    KschPushValue(KschMakeObject(kKschContinuation, reinterpret_cast<KschWord>(snapshot)));
}

const KschPrimitiveDef kHelpers[] = {{"make-objects", MakeObjects, 0, 0}, {"capture", Capture, 0, 0}};

class KschCalls : public KschTest {
protected:
    void SetUp() override
    {
        KschTest::SetUp();
        ASSERT_EQ(KschRegisterPrimitives(kHelpers, 2), 1);
        // The library data and the counter outlive a test, and the tests change both, so each test
        // puts them back first.
        g_libraryData.flags = kKschLibraryLoaded;
        g_counter.count = 0;
        Eval("(make-objects)");
    }
};

} // namespace

TEST_F(KschCalls, LibraryProcedures)
{
    EXPECT_EQ(Eval("(list 0 (lib-twice 21))"), "(0 \"twice:1:42\")");
    // The call context is gone once the library call has returned.
    EXPECT_EQ(KschCallContextName(), nullptr);
    std::uint32_t status = 0;
    Eval("(lib-fails 1)", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    EXPECT_EQ(TakeErrors(), "ERROR: plotlib,fails: no paper\nERROR: (lib-fails 1)\n");
    Eval("(lib-twice)", &status);
    EXPECT_EQ(TakeErrors(), "ERROR: plotlib,twice: Wrong number of arguments in procedure call\nERROR: (lib-twice)\n");
    // The flag is looked up through the shared record at call time, so the existing lib-twice
    // binding starts to fail without being rebound.
    g_libraryData.flags = 0;
    Eval("(lib-twice 1)", &status);
    EXPECT_EQ(TakeErrors(), "ERROR: Call into unloaded library\n  >>>> #[unspecified]\nERROR: (lib-twice 1)\n");
}

TEST_F(KschCalls, HostObjectMethods)
{
    EXPECT_EQ(Eval("(counter 'add 2 3)"), "5");
    // The count carries over between calls: 0 + 2 + 3 gives 5, and 1 more gives 6.
    EXPECT_EQ(Eval("(counter 'add 1)"), "6");
    std::uint32_t status = 0;
    Eval("(counter \"add\" 1)", &status);
    EXPECT_EQ(TakeErrors(), "ERROR: Counter: Selector not a symbol!\n  >>>> add\nERROR: (counter \"add\" 1)\n");
    Eval("(counter 'reset)", &status);
    EXPECT_EQ(TakeErrors(), "ERROR: Counter:reset: unknown selector\nERROR: (counter 'reset)\n");
}

TEST_F(KschCalls, ContinuationsResumeTheirCaller)
{
    Eval("(define k #f)");
    // On the first pass c is the continuation, a procedure, so it is saved in k and the body gives
    // 0: 1 + 0 is 1. A later (k 10) returns from capture again with c = 10, which is no procedure,
    // so the sum is 11.
    EXPECT_EQ(Eval("(+ 1 (let ((c (capture))) (if (procedure? c) (begin (set! k c) 0) c)))"), "1");
    EXPECT_EQ(Eval("(k 10)"), "11");   // back into the first run's (+ 1 ...)
    // A second resume must start from the same captured state, unchanged by the first: 1 + 20.
    EXPECT_EQ(Eval("(k 20)"), "21");
    EXPECT_EQ(Eval("(list 'before (k 5) 'never)"), "6");   // the pending list is abandoned
    std::uint32_t status = 0;
    Eval("(k 1 2)", &status);
    EXPECT_EQ(status, kKschEvalRunError);
    // Only the start of the report is compared; what follows the dashes is left open.
    EXPECT_EQ(TakeErrors().rfind("ERROR: Wrong number of arguments in procedure call\n  >>>> #<Continuation -- ", 0), 0u);
    // Drops the global's hold on the continuation, so that the collection below can reclaim it;
    // the last call shows that the runtime still evaluates afterwards.
    Eval("(set! k #f)");
    KschCollect();   // the continuation's chain is released with it
    EXPECT_EQ(Eval("(procedure? capture)"), "#t");
}
