// Values: the small-integer range, characters, list length, the three equalities and the type names.
#include "scheme/ksch_number.h"
#include "scheme/ksch_symbol.h"
#include "scheme/tests/ksch_fixture.h"

using KschObjects = KschTest;

TEST_F(KschObjects, SmallIntegersCoverTwentyNineBits)
{
    EXPECT_TRUE(KschIsSmallInt(KschMakeInteger(kKschSmallMax)));
    EXPECT_TRUE(KschIsSmallInt(KschMakeInteger(kKschSmallMin)));
    EXPECT_TRUE(KschIsBignum(KschMakeInteger(kKschSmallMax + 1)));
    EXPECT_TRUE(KschIsBignum(KschMakeInteger(kKschSmallMin - 1)));
    // A small integer is its value times 8 plus the tag 4 in the low three bits, so -3 is the word
    // -20.
    EXPECT_EQ(KschMakeInteger(-3), KschWord(std::intptr_t(-3) * 8 + 4));
    EXPECT_EQ(KschSmallValue(KschMakeInteger(kKschSmallMin)), kKschSmallMin);
    EXPECT_EQ(Written(KschMakeInteger(kKschSmallMin - 1)), "-268435457");
}

TEST_F(KschObjects, CharactersAndTheEndOfFile)
{
    // The low byte marks the character's length, 0x56 for one byte and 0x66 for two. The first
    // byte of the character sits above it and the second above that, so 'A' is 0x4156 and the pair
    // 0x82 0xa0 is 0xa08266.
    EXPECT_EQ(KschMakeChar(1, 'A', 0), KschWord('A' * 256 + 0x56));
    EXPECT_EQ(KschMakeChar(2, 0x82, 0xa0), KschWord(0xa0 * 65536 + 0x82 * 256 + 0x66));
    // A character of length 0 is the end-of-file value itself, which the character test below
    // refuses.
    EXPECT_EQ(KschMakeChar(0, 0, 0), kKschEof);
    EXPECT_TRUE(KschIsChar(KschMakeChar(2, 0x82, 0xa0)));
    EXPECT_FALSE(KschIsChar(kKschEof));
    EXPECT_FALSE(KschIsChar(kKschUnbound));
}

TEST_F(KschObjects, ListLengthRefusesImproperAndCircularLists)
{
    // KschListLength clears status when it refuses a list and leaves it alone otherwise. It
    // therefore starts at 1, is still 1 after the two good lists, and has to be set again before
    // each ring.
    std::uint32_t status = 1;
    EXPECT_EQ(KschListLength(Datum("(1 2 3)"), &status), 3);
    EXPECT_EQ(KschListLength(kKschNil, &status), 0);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(KschListLength(Datum("(1 2 . 3)"), &status), -1);
    EXPECT_EQ(status, 0u);
    // The last cell is linked back to cell n. With 1 the whole list is a ring of five, with 2 one
    // cell leads into a ring of four, and with 5 the last cell points at itself behind a lead of
    // four.
    for (int n : {1, 2, 5}) {
        const KschWord ring = Datum("(1 2 3 4 5)");
        KschWord last = ring;
        for (int i = 1; i < 5; ++i)
            last = KschCdr(last);
        KschWord target = ring;
        for (int i = 1; i < n; ++i)
            target = KschCdr(target);
        // The second word of a pair is its cdr, so this write closes the ring; the write of nil at
        // the end of the round opens it again.
        KschCellOf(last)->second = target;
        status = 1;
        EXPECT_EQ(KschListLength(ring, &status), -1) << n;
        EXPECT_EQ(status, 0u);
        KschCellOf(last)->second = kKschNil;
    }
}

namespace {

// A host object whose identity is a pointer given by the test and not its own address. This shows
// that equality follows Identity() and not the place where the object lives.
class Thing : public KschHostObject {
public:
    explicit Thing(void* identity) : identity_(identity) {}
    const char* TypeName() override { return "Thing"; }
    void Invoke(const char*, int, KschStatus*) override {}
    void Release() override {}
    void* Identity() override { return identity_; }

private:
    void* identity_;
};

} // namespace

TEST_F(KschObjects, EqualityByIdentityValueAndStructure)
{
    // The two flags are the expected answers of eqv and equal. Numbers are eqv by value, but only
    // within one kind, so 2.0 and 2.0d0 differ in both. Strings, non-empty lists and vectors read
    // twice are separate objects: equal, yet not eqv.
    const struct {
        const char* a;
        const char* b;
        bool eqv;
        bool equal;
    } cases[] = {
        {"2", "2", true, true},
        {"2", "2.0", false, false},
        {"2.0", "2.0", true, true},
        {"2.0d0", "2.0d0", true, true},
        {"2.0", "2.0d0", false, false},
        {"12345678901234567890", "12345678901234567890", true, true},
        {"-12345678901234567890", "12345678901234567890", false, false},
        {"\"ab\"", "\"ab\"", false, true},
        {"\"ab\"", "\"abc\"", false, false},
        {"#()", "#()", false, true},
        {"#(1 (2 \"x\"))", "#(1 (2 \"x\"))", false, true},
        {"#(1 2)", "#(1 3)", false, false},
        {"(1 (2 #(3)) . 4)", "(1 (2 #(3)) . 4)", false, true},
        {"(1 2)", "(1 2 3)", false, false},
        {"a", "a", true, true},
        {"a", "b", false, false},
        {"#\\a", "#\\a", true, true},
        {"()", "()", true, true},
        {"0.0", "-0.0", true, true},
        {"0.0d0", "-0.0d0", true, true},
        {"(#(-0.0) 1)", "(#(0.0) 1)", false, true},
    };
    // Equal values must hash alike, or the compiler's constant index would miss a shared constant.
    for (const auto& c : cases) {
        // Each side is read on its own, so a true eqv cannot come from comparing one object with
        // itself unless the reader shares the value, as it does for a symbol.
        const KschWord a = Datum(c.a);
        const KschWord b = Datum(c.b);
        EXPECT_EQ(KschEqv(a, b), c.eqv) << c.a << " " << c.b;
        EXPECT_EQ(KschEqual(a, b), c.equal) << c.a << " " << c.b;
        // The rule runs one way only: values that are not equal may still share a hash, so nothing
        // is asked of them.
        if (c.equal) {
            EXPECT_EQ(KschEqualHash(a), KschEqualHash(b)) << c.a << " " << c.b;
        }
    }
    // An empty vector carries 0 in its second word, where other objects keep a pointer to their
    // data.
    EXPECT_EQ(KschCellOf(Datum("#()"))->second, 0u);
    // A string made from host text (single-byte header) equals the same text read with its double-byte
    // characters: the text decides, not the header.
    const KschWord read = Datum("\"x\x82\xa0\"");
    const KschWord hosted = KschMakeString("x\x82\xa0", 0);
    // Makes sure the headers really differ; without that the equality below would prove nothing.
    EXPECT_NE(KschKind(read), KschKind(hosted));
    EXPECT_TRUE(KschEqual(read, hosted));
    EXPECT_EQ(KschEqualHash(read), KschEqualHash(hosted));
    // Host objects and handles compare by the pointer they stand for.
    int target = 0;
    // The identity is &target, the same pointer that goes into the handle's record below, so the
    // two objects have only that pointer in common.
    Thing thing(&target);
    const KschWord host = KschMakeObject(kKschHostObj, reinterpret_cast<KschWord>(&thing));
    // Keeps host registered as a root while the handle is allocated; the pop below must match this
    // push.
    KschRootPush(host);
    KschCell* handle = g_ksch.heap->Allocate(sizeof(KschHandleRecord));
    *reinterpret_cast<KschHandleRecord*>(handle->second) = KschHandleRecord{&target, nullptr, nullptr};
    // The cell gets its type only after its record has been filled in.
    handle->first = kKschHandle;
    EXPECT_TRUE(KschEqual(host, KschWordOf(handle)));
    EXPECT_EQ(KschEqualHash(host), KschEqualHash(KschWordOf(handle)));
    KschRootPop();
    KschCellOf(host)->first = kKschPromise;   // the test's host object dies with this frame
}

// Vectors that hold themselves are infinite trees: equal? must still answer, and answer as for the trees.
TEST_F(KschObjects, EqualityOfCircularVectorsEnds)
{
    // Each vector holds itself as its first element. v and w have the same shape in separate
    // objects, while u differs in its second element.
    EvalAll({"(define v (vector 1 2))", "(vector-set! v 0 v)", "(define w (vector 1 2))", "(vector-set! w 0 w)",
             "(define u (vector 1 3))", "(vector-set! u 0 u)"});
    // The answers are those for the endlessly unrolled trees. (vector w 2) is a new outer vector
    // around w, yet unrolled it is the same tree as v, so it must count as equal.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"(equal? v w)", "#t"},
        {"(equal? v u)", "#f"},
        {"(equal? (list v 1) (list w 1))", "#t"},
        {"(equal? (list v 1) (list w 2))", "#f"},
        {"(equal? v (vector w 2))", "#t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.text), c.value) << c.text;
    // The hash of such data ends too, and agrees for the equal ones.
    const KschWord v = KschIntern("v")->first;
    const KschWord w = KschIntern("w")->first;
    EXPECT_EQ(KschEqualHash(v), KschEqualHash(w));
}

TEST_F(KschObjects, MembershipTestsForCase)
{
    // A hit answers the rest of the list from the match on, a miss answers #f. The two reads of
    // 2.0 make separate floats, so the eq search misses what the eqv search finds. A miss in a
    // proper list leaves status at 1.
    std::uint32_t status = 1;
    EXPECT_EQ(Written(KschMemberEq(Datum("b"), Datum("(a b c)"), &status)), "(b c)");
    EXPECT_EQ(Written(KschMemberEq(Datum("2.0"), Datum("(1 2.0)"), &status)), "#f");
    EXPECT_EQ(Written(KschMemberEqv(Datum("2.0"), Datum("(1 2.0)"), &status)), "(+2.0)");
    EXPECT_EQ(status, 1u);
    // The search runs off the end of an improper list, which still answers #f but clears status.
    EXPECT_EQ(Written(KschMemberEq(Datum("z"), Datum("(a . b)"), &status)), "#f");
    EXPECT_EQ(status, 0u);
}

TEST_F(KschObjects, TypeNamesOfValues)
{
    // The codes are not contiguous: 17 still has a name, 18 and 19 have none, 20 and 23 name
    // number types, and 24 lies past them. The probes stand on both sides of those edges.
    EXPECT_STREQ(KschTypeName(0), "boolean");
    EXPECT_STREQ(KschTypeName(17), "connection");
    EXPECT_STREQ(KschTypeName(18), "**unknown**");
    EXPECT_STREQ(KschTypeName(19), "**unknown**");
    EXPECT_STREQ(KschTypeName(20), "float");
    EXPECT_STREQ(KschTypeName(23), "long integer");
    EXPECT_STREQ(KschTypeName(24), "**unknown**");
    // Classification goes by value as well as kind, so () and (1) get different names, and
    // 3000000000 is a long integer because it exceeds the small range. Vectors and the unspecified
    // value have no name here.
    const struct {
        const char* datum;
        const char* type;
    } cases[] = {
        {"#t", "boolean"},   {"x", "symbol"},         {"#\\x", "character"},        {"\"s\"", "string"},
        {"1.5", "float"},    {"1.5d0", "double"},     {"1", "small integer"},       {"3000000000", "long integer"},
        {"()", "empty list"}, {"(1)", "list"},        {"#(1)", "**unknown**"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KschClassifyType(Datum(c.datum)), c.type) << c.datum;
    EXPECT_STREQ(KschClassifyType(kKschUnspecified), "**unknown**");
}
