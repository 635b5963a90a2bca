// Attribute values: absent markers for the wrong kind, ownership of texts and objects; attribute sets
// with interned names.
#include "foundation/k_attrib.h"

#include <gtest/gtest.h>

namespace {

int g_disposals = 0;

// A void pointer has lost its type, so the disposer must know what was handed over: here, an int
// made with new.
void CountDisposal(void* object)
{
    ++g_disposals;
    delete static_cast<int*>(object);
}

} // namespace

TEST(KAttribValue, WrongKindGivesTheAbsentMarker)
{
    KAttribValue real;
    real.SetReal(2.5);
    // The 2.5 is not converted to 2. The marker is INT_MAX, and for reals DBL_MAX, so a stored
    // value of that size looks the same; the calls with ok tell the two apart.
    EXPECT_EQ(real.AsInt(), 2147483647);
    EXPECT_EQ(real.AsReal(), 2.5);
    KAttribValue integer;
    integer.SetInt(-4);
    EXPECT_EQ(integer.AsReal(), 1.7976931348623157e308);
    EXPECT_EQ(integer.AsBool(), 0);
    EXPECT_EQ(integer.AsString(), nullptr);
    EXPECT_EQ(integer.AsObject(), nullptr);

    // Bit 0 starts set with other bits in use, so an answer left unwritten and one that overwrites
    // the whole word would both show.
    std::uint32_t ok = 0xf1;
    const KIntPair pair = integer.GetIntPair(ok);
    EXPECT_EQ(pair.first, 2147483647);
    EXPECT_EQ(pair.second, 2147483647);
    EXPECT_EQ(ok, 0xf0u);   // only bit 0 is the answer
    EXPECT_EQ(integer.GetInt(ok), -4);
    EXPECT_EQ(ok, 0xf1u);

    KAttribValue both;
    both.SetInts(3, 9);
    EXPECT_EQ(both.AsFirst(), 3);
    EXPECT_EQ(both.AsSecond(), 9);
    // A setter replaces kind and content together. The two string kinds are distinct: text stored
    // as one is absent when asked for as the other.
    both.SetOtherString("other");
    EXPECT_EQ(both.AsString(), nullptr);
    EXPECT_STREQ(both.AsOtherString()->Text(), "other");
    both.SetBool(1);
    EXPECT_EQ(both.AsBool(), 1);
    EXPECT_EQ(both.AsOtherString(), nullptr);
}

TEST(KAttribValue, CopiedObjectIsDisposedOnce)
{
    g_disposals = 0;
    {
        KAttribValue source;
        source.SetObject(new int(5), CountDisposal);
        KAttribValue copy(source);
        EXPECT_EQ(copy.AsObject(), source.AsObject());
        KAttribValue assigned;
        // Gives the assignment a text to release before it takes over the object.
        assigned.SetString("replaced");
        assigned = copy;
    }
    // source, copy and assigned all end with the block, yet the disposer may run once; a second
    // run would delete the same int again.
    EXPECT_EQ(g_disposals, 1);
    KAttribValue value;
    value.SetObject(new int(1), CountDisposal);
    value.SetInt(2);   // a setter releases the object first
    // The count was not reset, so this is the block's one disposal plus the one caused by
    // SetInt().
    EXPECT_EQ(g_disposals, 2);
}

TEST(KAttribValue, TextsAreCopiedAndReleased)
{
    KAttribValue value;
    value.SetString("first");
    value.SetString("second");   // the first text is freed (the sanitizer build checks)
    // Taken between two setters, so the later "third" must not reach it.
    KAttribValue copy = value;
    value.SetString("third");
    EXPECT_STREQ(copy.AsString()->Text(), "second");
    // Releasing the old text before copying would here free the very text to be copied.
    value.Assign(value);   // assigning a value to itself keeps it
    EXPECT_STREQ(value.AsString()->Text(), "third");
    value.Clear();
    EXPECT_EQ(value.GetKind(), KAttribValue::KindNone);
}

TEST(KAttribSet, InterningMakesEqualNamesOneEntry)
{
    KAttribSet set;
    auto* width = new KString("width");
    auto* sameText = new KString("width");
    auto* a = new KAttribEntry(width);
    auto* b = new KAttribEntry(sameText);
    a->value.SetString("kept by the set");
    EXPECT_EQ(set.values.Add(a), a);
    EXPECT_EQ(set.values.Add(b), b);   // different name strings: different entries
    EXPECT_EQ(set.values.Count(), 2u);
    // Taken out before the delete, or the set would be left pointing at a dead entry.
    set.values.Remove(b);
    delete b;

    EXPECT_EQ(set.names.Add(width), width);
    EXPECT_EQ(set.names.Add(sameText), width);   // interned: the string already held
    delete sameText;
    // Lookup takes two steps: the text finds the interned string, and that string's address finds
    // the entry. A key built on probe itself would miss, since entries are told apart by the
    // address of their name, not its text.
    KString probe("width");
    const auto* interned = static_cast<const KString*>(set.names.Find(&probe));
    ASSERT_EQ(interned, width);
    const KAttribEntry key(interned);
    const auto* found = static_cast<const KAttribEntry*>(set.values.Find(&key));
    ASSERT_EQ(found, a);
    EXPECT_STREQ(found->value.AsString()->Text(), "kept by the set");
}
