// Store strings: the shared empty text, heap binding, assignment, appending and the string array.
#include "objectdb/pk_fast_heap.h"
#include "objectdb/pk_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

// The heap is released after the test body has ended, so strings local to a test are destroyed
// while their heap still exists.
class StringTest : public ::testing::Test {
protected:
    ~StringTest() override { m_heap->Release(); }
    PkFastHeap* Heap() { return m_heap; }

private:
    PkFastHeap* m_heap = static_cast<PkFastHeap*>(PkMemHeap::New());
};

}  // namespace

TEST_F(StringTest, EmptyStringsShareOneTextThatIsNeverFreed)
{
    // Pointers are compared, not contents: a default string and one made from null must both point
    // at the very same text.
    PkString a(Heap());
    PkString b(nullptr, Heap());
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(a.Text(), PkString::SharedEmpty());
    a.Clear();
    b.AssignText(nullptr);
    EXPECT_STREQ(PkString::SharedEmpty(), "");
}

TEST_F(StringTest, AssigningNullFreesTheText)
{
    PkString s("abc", Heap());
    const char* block = s.Text();
    EXPECT_EQ(PkMemHeap::Of(block), Heap());
    s.AssignText(nullptr);
    EXPECT_TRUE(s.IsShared());
    // "abc" with its terminator takes 4 bytes, so a new request of that size is served from the
    // same class and gets the freed block.
    EXPECT_EQ(Heap()->Alloc(4), block);   // the 8-byte block came back to its class
}

TEST_F(StringTest, AppendingOneCharacterToAnEmptyStringTakesTwoBytes)
{
    PkString s(Heap());
    s.Append("x");
    EXPECT_STREQ(s.Text(), "x");
    EXPECT_EQ(Heap()->FindPageInfo(s.Text())->SizeClass(), 1u);   // 2 bytes: the 8-byte class
    PkString empty(Heap());
    // Appending nothing must not allocate: the string stays on the shared text.
    empty.Append("");
    EXPECT_TRUE(empty.IsShared());
}

TEST_F(StringTest, AppendsTextsStringsAndPrefixes)
{
    PkString s("ab", Heap());
    PkString tail("cd", Heap());
    s.Append(tail);
    s.Append("efgh", 2);
    // The source lies inside the block that the append may have to replace, so it must be copied
    // before that block is freed. Here "abcdef" gains "bcdef", which makes 11 characters.
    s.Append(s.Text() + 1);   // a piece of its own text
    EXPECT_STREQ(s.Text(), "abcdefbcdef");
    EXPECT_EQ(PkStringLength(s), 11u);
}

TEST_F(StringTest, StringWithoutHeapTakesTheHeapOfItsOwnAddress)
{
    // The string object itself is placed in heap memory, so the heap can be found from its
    // address; an object on the stack falls back to the process heap.
    void* memory = Heap()->Alloc(sizeof(PkString));
    auto* inDatabase = new (memory) PkString;
    inDatabase->AssignText("in the database heap");
    EXPECT_EQ(PkMemHeap::Of(inDatabase->Text()), Heap());
    // Placement new calls for an explicit destructor call, which gives up the text but not the
    // memory of the object.
    inDatabase->~PkString();

    PkString onStack;
    onStack.AssignText("in the process heap");
    EXPECT_EQ(onStack.Heap(), PkMemHeap::GetProcHeap());
    onStack.SetHeap(Heap());   // already bound: unchanged
    EXPECT_EQ(onStack.Heap(), PkMemHeap::GetProcHeap());
}

TEST_F(StringTest, CopiesAndResize)
{
    PkString a("text", Heap());
    PkString b(a, Heap());
    EXPECT_NE(a.Text(), b.Text());
    EXPECT_STREQ(b.Text(), "text");
    PkString c(Heap());
    c = a;
    EXPECT_STREQ(c.Text(), "text");
    // The size counts the terminator, which the caller has to write: 3 bytes hold "te" and the
    // zero at index 2.
    ASSERT_TRUE(c.Resize(3));
    c.MutableText()[2] = '\0';
    EXPECT_STREQ(c.Text(), "te");
}

TEST_F(StringTest, ArrayGrowsExactlyAndDestroysDroppedItems)
{
    void* memory = Heap()->Alloc(sizeof(PkStringArray));
    auto* array = new (memory) PkStringArray;
    // The array object lies in the heap, and its items follow: a text assigned to one of them
    // lands in the same heap.
    ASSERT_TRUE(array->Resize(3));
    (*array)[2].AssignText("third");
    EXPECT_EQ(PkMemHeap::Of((*array)[2].Text()), Heap());
    ASSERT_TRUE(array->Resize(1));
    EXPECT_EQ(array->Count(), 1u);
    ASSERT_TRUE(array->Resize(2));
    // An item added by growing again starts on the shared empty text.
    EXPECT_TRUE((*array)[1].IsShared());
    array->~PkStringArray();
}
