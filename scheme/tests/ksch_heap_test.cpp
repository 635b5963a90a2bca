// The collected heap: threshold arithmetic, when collections happen, what survives them, finalisation
// of host resources and its order, deep data, and allocation failure injected at every allocation of a
// program (each failure must be reported as an error, never crash or corrupt the heap).
#include "scheme/ksch_symbol.h"
#include "scheme/tests/ksch_fixture.h"

#include <string>
#include <vector>

using KschHeapTest = KschTest;

TEST_F(KschHeapTest, ThresholdGrowsWithTheCellsInUse)
{
    EXPECT_EQ(KschNextThreshold(5000, 2.0f, 10000), 20000u);
    EXPECT_EQ(KschNextThreshold(5000, 1.1f, 10000), 12048u);
    EXPECT_EQ(KschNextThreshold(30000, 2.0f, 10000), 30000u);   // never lowered
    EXPECT_EQ(KschNextThreshold(0, 2.0f, 0), 0u);
    // The product is truncated before the comparison: 1.1f x 10000 is a little over 11000 and
    // 1.5 x 3 is 4.5, yet neither truncated product passes the threshold, so it stays.
    EXPECT_EQ(KschNextThreshold(11000, 1.1f, 10000), 11000u);
    EXPECT_EQ(KschNextThreshold(4, 1.5f, 3), 4u);
}

TEST_F(KschHeapTest, CollectionsHappenOnlyPastTheThresholdAndWhenEnabled)
{
    KschRuntimeOptions options;
    options.collectorEnabled = 0;
    StartRuntime(options);
    std::uint64_t before = KschCollectionCount();
    Eval("(do ((i 0 (+ i 1))) ((= i 5000)) (list i i))");
    EXPECT_EQ(KschCollectionCount(), before);   // disabled: the heap only grows
    EXPECT_GT(g_ksch.heap->TotalCells(), 10000u);

    options.collectorEnabled = 1;
    options.threshold = 0;
    StartRuntime(options);
    before = KschCollectionCount();
    while (g_ksch.heap->FreeCount() > 0)
        KschAllocPairOf(kKschNil, kKschNil);
    EXPECT_EQ(KschCollectionCount(), before);
    KschAllocPairOf(kKschNil, kKschNil);   // the first allocation that finds the free list empty
    EXPECT_EQ(KschCollectionCount(), before + 1);
    EXPECT_GE(g_ksch.heap->Threshold(), 2048u);
}

TEST_F(KschHeapTest, ReplenishDrawsFromTheReserveChainFirst)
{
    static KschCell reserve[3];
    for (int i = 0; i < 3; ++i)
        reserve[i] = KschCell{kKschFree, reinterpret_cast<KschWord>(i < 2 ? &reserve[i + 1] : nullptr)};
    KschHeap& heap = *g_ksch.heap;
    heap.SetReserveChain(reserve);
    const std::uint32_t total = heap.TotalCells();
    const std::uint32_t free = heap.FreeCount();
    EXPECT_EQ(heap.RefillFreeCells(2), 2);
    EXPECT_EQ(heap.TotalCells(), total + 2);
    EXPECT_EQ(heap.FreeCount(), free + 2);
    heap.Replenish();   // one reserve cell is fewer than a page: a page follows
    EXPECT_EQ(heap.TotalCells(), total + 3 + kKschPageCells);
    EXPECT_EQ(heap.ReserveChain(), nullptr);
    while (heap.FreeCount() > 0)   // the static cells must leave the heap before it is checked
        KschAllocPairOf(kKschNil, kKschNil);
    StartRuntime(KschRuntimeOptions());
}

TEST_F(KschHeapTest, SymbolsHashIntoTheirBuckets)
{
    const struct {
        const char* name;
        int bucket;
    } cases[] = {{"abc", 62}, {"car", 79}, {"a", 99}, {"quasiquote", 1}, {"unquote-splicing", 146}, {"\x82\xa0", 166}};
    for (const auto& c : cases)
        EXPECT_EQ(KschSymbolBucket(c.name), c.bucket) << c.name;
    EXPECT_EQ(KschIntern("abc"), KschIntern("abc"));
    EXPECT_NE(KschIntern("abc"), KschIntern("ABC"));
    EXPECT_TRUE(KschIsUnbound(KschIntern("fresh-name")->first));
}

TEST_F(KschHeapTest, UnreferencedSymbolsAreReclaimedDefinedOnesSurvive)
{
    Eval("(define kept 1)");
    KschIntern("dropped-symbol");
    const int count = g_ksch.symbols->count;
    KschCollect();
    EXPECT_LT(g_ksch.symbols->count, count);
    EXPECT_EQ(KschSymbolWord(KschIntern("kept"))
                  == KschInternWord("kept"), true);
    EXPECT_EQ(Eval("kept"), "1");
    EXPECT_EQ(Eval("(defined? dropped-symbol)"), "#f");
}

namespace {

std::vector<std::string> g_log;

class Library : public KschHostObject {
public:
    explicit Library(std::string name) : name_(std::move(name)) {}
    ~Library() override { g_log.push_back("destroy " + name_); }
    const char* TypeName() override { return "Library"; }
    void Invoke(const char*, int, KschStatus*) override {}
    void Release() override { g_log.push_back("release " + name_); }
    void* Identity() override { return this; }

private:
    std::string name_;
};

} // namespace

TEST_F(KschHeapTest, LibrariesDyingTogetherAreAllReleasedBeforeAnyIsDestroyed)
{
    g_log.clear();
    for (const char* name : {"a", "b", "c"})
        KschMakeObject(kKschLibrary, reinterpret_cast<KschWord>(new Library(name)));
    KschCollect();
    ASSERT_EQ(g_log.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_log[i].rfind("release ", 0), 0u) << i;
        EXPECT_EQ(g_log[3 + i].rfind("destroy ", 0), 0u) << i;
    }
}

TEST_F(KschHeapTest, FinalisationFreesPayloadsAndClosesPorts)
{
    static int closed = 0;
    KschCollect();
    const std::size_t payload = g_ksch.payloadAlloc->InUse();
    Eval("(list \"a string\" (make-vector 100 1) 123456789012345678901234567890 (lambda (x) x) 1.5d0)");
    const KschWord port = KschMakeOutPort(new std::ostringstream, kKschOutClosable, [](std::ostream* s) {
        ++closed;
        delete s;
    });
    KschMakeOutPort(new std::ostringstream, kKschOutStringStream, nullptr);
    const KschWord in = KschMakeInPort([](std::istream* s) {
        ++closed;
        delete s;
    });
    KschAttachStream(KschInPortOf(in), new std::istringstream("x"), kKschInClosable);
    (void)port;
    KschCollect();
    EXPECT_EQ(g_ksch.payloadAlloc->InUse(), payload);
    EXPECT_EQ(closed, 2);
}

// Data nested far deeper than the mark stack holds are marked through rescans, printed and compared
// without recursion.
TEST_F(KschHeapTest, DeepDataSurviveCollection)
{
    KschRootPush(kKschNil);
    for (int i = 0; i < 200000; ++i) {
        const KschWord leaf = KschAllocPairOf(KschSmall(i), kKschNil);
        KschRootPush(leaf);
        const KschWord node = KschAllocPairOf(g_ksch.rootStack.top[-1], leaf);   // (deeper . (i))
        KschRootPop();
        *g_ksch.rootStack.top = node;
    }
    const KschWord deep = *g_ksch.rootStack.top;
    KschCollect();
    EXPECT_STREQ(KschCheckHeap(), "");
    KschWord walk = deep;
    int depth = 0;
    for (; KschIsPair(walk); walk = KschCar(walk), ++depth)
        ASSERT_EQ(KschSmallValue(KschCar(KschCdr(walk))), 199999 - depth);
    EXPECT_EQ(depth, 200000);
    EXPECT_TRUE(KschEqual(deep, deep));
    std::size_t length = 2;   // the innermost ()
    for (int i = 0; i < 200000; ++i)
        length += std::to_string(i).size() + 3;   // "(" deeper " " i ")"
    EXPECT_EQ(Written(deep).size(), length);
}

// Lua's memerr: the program runs once for every allocation it makes, with that allocation failing.
TEST_F(KschHeapTest, EveryAllocationFailureIsReportedAsAnError)
{
    const char* const program[] = {
        "(define (make n) (if (= n 0) '() (cons (vector n \"s\" `(q ,n ,@(list n n))) (make (- n 1)))))",
        "(define v (make 8))",
        "(map (lambda (x) (vector-ref x 0)) v)",
        "12345678901234567890123",
        "(let loop ((i 0) (acc '())) (if (= i 20) acc (loop (+ i 1) (cons i acc))))",
    };
    int completed = 0;
    for (std::uint64_t k = 1; k < 100000 && completed == 0; ++k) {
        StartRuntime(KschRuntimeOptions());
        KschFailAllocationAfter(k);
        bool allOk = true;
        for (const char* text : program) {
            std::uint32_t status = 0;
            Eval(text, &status);
            allOk = allOk && (status & kKschEvalOk);
        }
        const bool injected = KschAllocationFailureInjected();
        KschFailAllocationAfter(0);
        const std::string errors = TakeErrors();
        if (!injected) {
            EXPECT_TRUE(allOk) << k << "\n" << errors;
            completed = int(k);
        } else if (!allOk) {
            EXPECT_NE(errors.find("Out of memory"), std::string::npos) << k << "\n" << errors;
        }
        ASSERT_STREQ(KschCheckHeap(), "") << k;
        EXPECT_EQ(Eval("(+ 1 2)"), "3") << k;   // the runtime works on afterwards
    }
    EXPECT_GT(completed, 100);   // the program makes that many allocations at least
}
