// The gap array against a plain vector under random edits, and the line motions of the text buffer.
#include "ui/kui_statics.h"
#include "ui/kui_wchar_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

namespace {

std::string Ascii(WCharBuffer& b)
{
    // AllText hands the text over as one string, whatever the position of the gap; the cast in the
    // loop suits ASCII text only.
    WString all;
    b.AllText(all);
    std::string out;
    for (int i = 0; i < all.Length(); ++i)
        out += static_cast<char>(all.At(i));
    return out;
}

void Insert(WCharBuffer& b, const char* text)
{
    // These units are gone when the function returns, while the tests read the text later, so
    // InsertString has to copy them.
    std::vector<KuiWChar> units;
    for (const char* p = text; *p != '\0'; ++p)
        units.push_back(static_cast<unsigned char>(*p));
    b.InsertString(WString(units.data(), static_cast<int>(units.size())));
}

// Each expected capacity exceeds its count: 3 gives 4, but 4 already gives 8. The larger blocks
// are a power of two less 8 bytes: 1020 units of 2 bytes take 2040.
TEST(KuiBlockCapacityTest, Table)
{
    struct Case {
        int count, size, expected;
    } cases[] = {
        {0, 2, 4}, {3, 2, 4}, {4, 2, 8}, {1019, 2, 1020}, {1020, 2, 2044}, {2043, 2, 2044}, {2044, 2, 4092},
        {1, 8, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KuiBlockCapacity(c.count, c.size), c.expected) << c.count << "x" << c.size;
}

// Half the steps insert up to 39 units and a quarter remove up to 29, so the text tends to grow.
// The fixed seed makes a failure repeat.
TEST(WCharGapArrayTest, RandomEditsMatchAVector)
{
    std::mt19937 rng(7);
    WCharGapArray gap(0);
    std::vector<KuiWChar> model;
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(rng() % 4);
        const int at = static_cast<int>(rng() % (model.size() + 1));
        if (op <= 1) {
            const int n = static_cast<int>(rng() % 40);
            KuiWChar* slot = gap.InsertRange(at, n);
            for (int i = 0; i < n; ++i) {
                slot[i] = static_cast<KuiWChar>(rng());
                model.insert(model.begin() + at + i, slot[i]);
            }
        } else if (op == 2) {
            const int n = static_cast<int>(rng() % 30);
            gap.RemoveRange(at, n);
            // A removal may ask for more than is left and must stop at the end: with 10 units, at
            // 8 and n 5 remove two.
            model.erase(model.begin() + at, model.begin() + std::min<std::size_t>(model.size(), at + n));
        } else {
            const int n = static_cast<int>(rng() % (model.size() - at + 1));
            const KuiWChar* run = gap.Contiguous(at, n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(run[i], model[at + i]);
        }
        ASSERT_EQ(gap.Length(), static_cast<int>(model.size()));
        ASSERT_GE(gap.Capacity(), gap.Length());
    }
    for (int i = 0; i < gap.Length(); ++i)
        ASSERT_EQ(gap.At(i), model[i]);
}

TEST(WCharGapArrayTest, BadIndexIsReportedAndIgnored)
{
    KuiStatics::Reset();
    auto captured = std::make_unique<std::ostringstream>();
    // The statics own the stream after the move, so it is read through this pointer before the
    // last Reset.
    std::ostringstream* log = captured.get();
    KuiStatics::Get().messageStream = std::move(captured);
    WCharGapArray gap(4);
    gap.Insert(0, 'a');
    gap.Insert(5, 'b');       // outside 0..length: ignored
    gap.RemoveRange(-1, 1);
    EXPECT_EQ(gap.Length(), 1);
    EXPECT_EQ(gap.At(1), 0);
    EXPECT_NE(log->str().find("out of range"), std::string::npos);
    KuiStatics::Reset();
}

TEST(WCharBufferTest, LineMotionsKeepTheColumn)
{
    KuiWTextBuffer b;
    Insert(b, "ab\ncdef\ng");
    b.SetPoint(6);   // column 3 of line 1
    EXPECT_EQ(b.PreviousLine(1), 2);   // stops at the end of "ab"
    b.SetPoint(6);
    EXPECT_EQ(b.NextLine(1), 9);       // after "g"
    b.SetPoint(1);
    EXPECT_EQ(b.NextLine(1), 4);
    EXPECT_EQ(b.Column(), 1);
    EXPECT_EQ(b.LineEndOf(1), 7);
    EXPECT_EQ(b.LastLineNumber(), 2);
    EXPECT_EQ(b.LinesBetween(9, 0), -2);
}

TEST(WCharBufferTest, GotoLineThroughTheAnchorAgreesWithCountingFromTheStart)
{
    KuiWTextBuffer b;
    for (int i = 0; i < 40; ++i)
        Insert(b, "line\n");
    std::mt19937 rng(3);
    for (int step = 0; step < 400; ++step) {
        const int n = static_cast<int>(rng() % 45);
        const int p = b.GotoLine(n);
        EXPECT_EQ(p, std::min(n, 40) * 5) << n;
        if (step % 7 == 0) {   // edits before the anchor keep its line number right
            // An offset below the length lies in a full line, so Delete(5) takes exactly that line
            // and the insertion restores it, leaving the expected offsets valid.
            b.SetPoint(static_cast<int>(rng() % b.Length()));
            b.LineStart();
            if (step % 2 == 0) {
                b.Delete(5);
                Insert(b, "line\n");
            }
        }
        EXPECT_EQ(b.GotoLine(0), 0);
    }
    EXPECT_EQ(Ascii(b).size(), 200u);
}

TEST(WCharBufferTest, DeleteBothWaysAndClamps)
{
    KuiWTextBuffer b;
    Insert(b, "abcdef");
    b.SetPoint(3);
    // Only three units lie before the point, so this removes "abc"; the positive count below
    // removes "de" after it.
    b.Delete(-10);
    EXPECT_EQ(Ascii(b), "def");
    EXPECT_EQ(b.Point(), 0);
    b.Delete(2);
    EXPECT_EQ(Ascii(b), "f");
    EXPECT_EQ(b.CharAt(1), 0);
    EXPECT_EQ(b.SetPoint(-5), 0);
    EXPECT_EQ(b.GotoRowColumn(0, 99), 1);
    // Reserve also discards the text: the remaining "f" is gone.
    b.Reserve(10);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(Ascii(b), "");
}

}  // namespace
