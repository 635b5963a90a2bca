// The persistent member arrays: the one growth rule, zero-filled word arrays, reference arrays, record,
// string, box and nested arrays, their stored forms and what reading a count does to an array.
#include "layout_test_support.h"

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref_ids.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_string_vector.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/kpara_box_array.h"
#include "model/layout/kpara_rec_array.h"
#include "model/layout/kpcb_short_array.h"
#include "model/layout/krul_record_arrays.h"
#include "objectdb/pk_rod_table.h"

namespace {

// Checks how the member arrays grow, copy, shrink and free, and how they and single references are
// stored. Stored forms are tested with literal big-endian bytes: ReadFrom hands them to a reader,
// Written collects what a writer puts out, and Refuses expects a reader to reject them. Objects
// that references name are made first, in the fixture's database, so that their identifiers can be
// resolved. Many expected numbers follow from the growth rule, so a change to that rule reaches
// several tests.
class ArrayTest : public LayoutMemoryTest {};

// A word array grown to a capacity by a first request.
void GrowTo(KlayWordArray& array, std::int32_t capacity)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(array.Reserve(capacity));
    ASSERT_EQ(array.Capacity(), capacity);
}

}  // namespace

TEST_F(ArrayTest, EveryArrayGrowsByOneRule)
{
    // A request within the capacity changes nothing. A larger one gets the wanted size plus the
    // old capacity, of which at most 256 is added: 3 asked for 5 gives 5 + 3 = 8, and 300 asked
    // for 301 gives 301 + 256 = 557. An empty array gets exactly what is asked.
    const struct {
        std::int32_t capacity;
        std::int32_t wanted;
        std::int32_t grown;
    } cases[] = {{300, 10, 300}, {300, 301, 557}, {300, 400, 656}, {0, 1, 1}, {0, 0, 0}, {3, 5, 8}, {0, 5, 5}};
    for (const auto& c : cases) {
        KlayWordArray words;
        KrulPairArray pairs;
        KparaRecArray records;
        if (c.capacity > 0) {
            GrowTo(words, c.capacity);
            ASSERT_TRUE(pairs.ReserveZeroed(c.capacity));
            ASSERT_TRUE(records.Reserve(c.capacity));
        }
        // The results are not asserted here; the capacities below are what the case compares.
        words.Reserve(c.wanted);
        pairs.ReserveZeroed(c.wanted);
        records.Reserve(c.wanted);
        EXPECT_EQ(words.Capacity(), c.grown) << c.capacity << " asked " << c.wanted;
        EXPECT_EQ(pairs.Capacity(), c.grown) << c.capacity << " asked " << c.wanted;
        EXPECT_EQ(records.Capacity(), c.grown) << c.capacity << " asked " << c.wanted;
    }
}

TEST_F(ArrayTest, WordArrayGrowthZeroFillsTheNewRoom)
{
    KlayWordArray words;
    GrowTo(words, 3);
    ASSERT_TRUE(words.SetSize(3));
    // Filling with -1 sets every bit, so items carried over differ clearly from the zero-filled
    // room behind them.
    for (std::int32_t i = 0; i < 3; ++i)
        words.SetValueAt(i, -1);
    ASSERT_TRUE(words.Reserve(5));
    ASSERT_EQ(words.Capacity(), 8);
    // The size goes up to the capacity of 8, which brings slots 3 to 7 into the array without
    // another growth that could zero them.
    ASSERT_TRUE(words.SetSize(8));
    for (std::int32_t i = 3; i < 8; ++i)
        EXPECT_EQ(words[i], 0u) << i;
    EXPECT_EQ(words.ValueAt(2), -1);
}

TEST_F(ArrayTest, WordArrayIndexOperations)
{
    KlayWordArray words;
    // Asking for index 5 of an empty array makes items 0 to 5, hence a count of 6.
    KlayWord* fifth = words.ElementAt(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(words.Count(), 6);
    // The pointer is the item itself, so the 7 written through it lands at index 5.
    EXPECT_EQ(fifth, &words[5]);
    *fifth = KlayWordArray::FromValue(7);
    EXPECT_EQ(words.InsertAt(6, KlayWordArray::FromValue(9)), 1);   // at the count: appends
    // Inserting in front moves everything up by one: the 7 goes from index 5 to 6 and the 9 from 6
    // to 7.
    EXPECT_EQ(words.InsertAt(0, KlayWordArray::FromValue(1)), 1);
    // The count is 8 by now, so 9 lies one past the last place an insert may go.
    EXPECT_EQ(words.InsertAt(9, 0), 0);
    EXPECT_EQ(words.InsertAt(-1, 0), 0);
    EXPECT_EQ(words.Count(), 8);
    EXPECT_EQ(words.ValueAt(0), 1);
    EXPECT_EQ(words.ValueAt(6), 7);
    EXPECT_EQ(words.ValueAt(7), 9);
    EXPECT_EQ(words.ElementAt(-1), nullptr);

    KlayWordArray copy;
    copy.CopyFrom(words);
    EXPECT_EQ(copy.Count(), 8);
    EXPECT_EQ(copy.ValueAt(7), 9);
    KlayWordArray empty;
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), 8);   // storage kept

    ASSERT_TRUE(words.SetSize(2));
    EXPECT_EQ(words.Count(), 2);
    words.Free();
    EXPECT_EQ(words.Capacity(), 0);
    EXPECT_EQ(words.Items(), nullptr);
    empty.Free();   // never had storage
    EXPECT_EQ(empty.Capacity(), 0);
}

TEST_F(ArrayTest, ReferenceArraysReadAndWriteIdentifiers)
{
    PkObject* target = nullptr;
    // The loop makes 257 objects so that the last one has identifier 256. Its stored bytes 0, 0,
    // 1, 0 would give another number if read in the wrong byte order.
    for (int i = 0; i <= 256; ++i)
        target = Make<KlayContainer>(i);
    ASSERT_EQ(target->GetId(), 256);

    KlayWordArray refs;
    ReadFrom({0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0}, [&](PkArchive& a) { KrulReadRefArray(a, refs); });
    ASSERT_EQ(refs.Count(), 2);
    EXPECT_EQ(refs.EntryAt(0), nullptr);
    EXPECT_EQ(refs.ObjectAt(1), target);
    EXPECT_EQ(Written([&](PkArchive& a) { KrulWriteRefArray(a, refs); }),
              (Bytes{0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0}));

    // -1 keeps an item as it was; a smaller count only cuts.
    ReadFrom({0, 0, 0, 2, 0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, [&](PkArchive& a) { KrulReadRefArray(a, refs); });
    EXPECT_EQ(refs.ObjectAt(0), target);
    // Item 1 is stored as -1 this time and still names the target from the first read. The test
    // therefore has to reuse the same array.
    EXPECT_EQ(refs.ObjectAt(1), target);
    ReadFrom({0, 0, 0, 0}, [&](PkArchive& a) { KrulReadRefArray(a, refs); });
    EXPECT_EQ(refs.Count(), 0);
}

TEST_F(ArrayTest, StoredCountsAndReferencesTheDatabaseCannotBackAreRefused)
{
    const auto words = [](PkArchive& a) { KlayWordArray array; KparaReadWordArray(a, array); };
    const auto refs = [](PkArchive& a) { KlayWordArray array; KrulReadRefArray(a, array); };
    // The first four bytes of each case are the count. In the count cases it asks for more than
    // follows: 0, 0, 1, 0 means 256 words, with only four bytes behind it. In the two identifier
    // cases the count of 1 fits, and the identifier is what must be refused; 0x3039 is 12345,
    // which no object here has.
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(PkArchive&)> read;
    } cases[] = {
        {"word count beyond the image", {0, 0, 1, 0, 0, 0, 0, 1}, words},
        {"reference count beyond the image", {0x10, 0, 0, 0, 0, 0, 0, 1}, refs},
        {"reference to an identifier not in the directory", {0, 0, 0, 1, 0, 0, 0x30, 0x39}, refs},
        {"reference beyond the identifier range", {0, 0, 0, 1, 0x7F, 0, 0, 0}, refs},
        {"pair count beyond the image", {0, 0, 1, 0}, [](PkArchive& a) { KrulPairArray p; KparaReadPairArray(a, p); }},
        {"string count beyond the image", {0, 1, 0, 0},
         [](PkArchive& a) { KlayStringArray s; KparaReadStringArray(a, s); }},
        {"box count beyond the image", {0, 0, 1, 0}, [](PkArchive& a) { KparaBoxArray b; KparaReadBoxArray(a, b); }},
        {"short count beyond the image", {0, 1, 0, 0}, [](PkArchive& a) { KpcbShortArray s; s.Read(a); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses(c.bytes, c.read)) << c.what;
}

TEST_F(ArrayTest, RecordArraysStoredForms)
{
    KrulPairArray pairs;
    ASSERT_TRUE(pairs.ReserveZeroed(1));
    // ReserveZeroed makes the room; the count is set separately so that the item belongs to the
    // array and is written.
    pairs.SetCount(1);
    const std::int32_t memory[2] = {1, 2};   // the 32-bit integers 1 then 2, as they lie in memory
    // On a little-endian machine these bytes form the 64-bit value 0x0000000200000001. Written
    // big-endian as one unit, it puts the 2 before the 1, which is why the expected bytes after
    // the count are 2, 1.
    std::memcpy(&pairs[0], memory, 8);
    KrulShortPairArray shorts;
    KrulRec8Array recs;
    ASSERT_TRUE(recs.Resize(1));
    recs[0] = KrulRec8{-2, 3, 4};
    KrulStringPairArray strings;
    ASSERT_TRUE(strings.Resize(1));
    // The first string stays null and is stored as a bare length word 0. The second is stored as 2
    // (one character plus the zero), then the character and the zero.
    strings[0].second.AssignText("b");
    KpcbShortArray noShorts;

    const struct {
        const char* form;
        std::function<void(PkArchive&)> write;
        Bytes expected;
    } cases[] = {
        {"pair item as one 8-byte unit", [&](PkArchive& a) { KparaWritePairArray(a, pairs); },
         BeBytes().U32(1).U32(2).U32(1)},
        {"empty short pairs", [&](PkArchive& a) { KrulWriteShortPairArray(a, shorts); }, {0, 0, 0, 0}},
        {"8-byte record", [&](PkArchive& a) { KrulWriteRec8Array(a, recs); }, BeBytes().U32(1).I32(-2).U16(3).U16(4)},
        {"string pair with an empty first", [&](PkArchive& a) { KrulWriteStringPairArray(a, strings); },
         BeBytes().U32(1).U16(0).U16(2).U8('b').U8(0)},
        {"empty 16-bit array", [&](PkArchive& a) { noShorts.Write(a); }, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.form;

    KrulPairArray back;
    ReadFrom(BeBytes().U32(1).U32(2).U32(1), [&](PkArchive& a) { KparaReadPairArray(a, back); });
    ASSERT_EQ(back.Count(), 1);
    // Reading reverses the whole 8-byte unit again, so the item equals the original value in
    // memory.
    EXPECT_EQ(back[0], pairs[0]);
    KrulStringPairArray stringsBack;
    ReadFrom(BeBytes().U32(1).U16(0).U16(2).U8('b').U8(0), [&](PkArchive& a) { KrulReadStringPairArray(a, stringsBack); });
    ASSERT_EQ(stringsBack.Count(), 1);
    EXPECT_TRUE(stringsBack[0].first.IsNull());
    EXPECT_STREQ(stringsBack[0].second.Text(), "b");
    stringsBack.Free();
}

TEST_F(ArrayTest, RecordArraysClearWhatTheyAdd)
{
    KrulRec8Array recs;
    ASSERT_TRUE(recs.Resize(2));
    // Nonzero values go into the item that the next line drops, so that anything left over would
    // show when the slot is used again.
    recs[1] = KrulRec8{5, 6, 7};
    ASSERT_TRUE(recs.Resize(1));
    ASSERT_TRUE(recs.AppendDefault(2));
    EXPECT_EQ(recs.Count(), 3);
    // Index 1 held 5 before the cut; the append brings the slot back and must have cleared it.
    EXPECT_EQ(recs[1].value, 0);
    EXPECT_GE(recs.Capacity(), 4);   // count + n + 1

    KrulPairArray source;
    ASSERT_TRUE(source.ReserveZeroed(3));
    source.SetCount(3);
    source[2] = 42;
    KrulPairArray target;
    ASSERT_TRUE(target.ReserveZeroed(5));
    target.SetCount(5);
    // The target is longer than the source on purpose: copying must cut its count from 5 to 3.
    target.CopyFrom(source);
    EXPECT_EQ(target.Count(), 3);
    EXPECT_EQ(target[2], 42u);
}

TEST_F(ArrayTest, StringArrayOperations)
{
    KlayStringArray strings;
    KlayString a;
    a.AssignText("a");
    EXPECT_EQ(strings.InsertAt(0, a), 1);
    // With one item, the valid places are 0 and 1, so 2 is refused and the count stays 1.
    EXPECT_EQ(strings.InsertAt(2, a), 0);   // count + 1
    // Two null strings join the one present, giving 3.
    EXPECT_EQ(strings.AppendEmpty(2), 1);
    EXPECT_EQ(strings.Count(), 3);
    EXPECT_GE(strings.Capacity(), 4);
    EXPECT_TRUE(strings[2].IsNull());
    KlayString b;
    b.AssignText("b");
    EXPECT_EQ(strings.InsertAt(3, b), 1);   // at the count: appends
    EXPECT_STREQ(strings[3].Text(), "b");

    KlayStringArray copy;
    copy.CopyFrom(strings);
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_STREQ(copy[0].Text(), "a");
    // With a shared text, cutting or freeing one array could take the text away from the other.
    EXPECT_NE(copy[0].Text(), strings[0].Text());   // a copy, not the same text

    ASSERT_TRUE(strings.Resize(1));
    EXPECT_EQ(strings.Count(), 1);
    strings.Free();
    EXPECT_EQ(strings.Capacity(), 0);
}

TEST_F(ArrayTest, StringVectorGrowsByIndex)
{
    // Reserve takes an index here, not a size. Index 299 in an empty vector gives capacity and
    // count 300. Index 300 then needs one more item, and the capacity rises by 256 to 556 while
    // the count becomes 301. Index 10 lies inside and changes neither.
    const struct {
        std::int32_t first;   // a first Reserve that sets the capacity
        std::int32_t index;
        std::int32_t capacity;
        std::int32_t count;
    } cases[] = {{299, 10, 300, 300}, {299, 300, 556, 301}, {-1, 0, 1, 1}};
    for (const auto& c : cases) {
        KlayStringVector vector;
        // A first value of -1 skips this step, so the case starts with an empty vector.
        if (c.first >= 0) {
            ASSERT_NE(vector.Reserve(c.first), nullptr);
        }
        KlayString* item = vector.Reserve(c.index);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsNull());
        EXPECT_EQ(vector.Capacity(), c.capacity) << c.index;
        EXPECT_EQ(vector.Count(), c.count) << c.index;
    }
}

TEST_F(ArrayTest, BoxesAreSortedWhenRead)
{
    KparaBoxArray boxes;
    // The stored corners are (10, 20) and (5, 30). Each axis is sorted on its own: x is swapped to
    // 5, 10, while y is already in order and stays 20, 30.
    ReadFrom(BeBytes().U32(1).I32(10).I32(20).I32(5).I32(30), [&](PkArchive& a) { KparaReadBoxArray(a, boxes); });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].x1, 5);
    EXPECT_EQ(boxes[0].y1, 20);
    EXPECT_EQ(boxes[0].x2, 10);
    EXPECT_EQ(boxes[0].y2, 30);
    // The sorted corners are what gets written, so a box stored out of order does not come back
    // byte for byte.
    EXPECT_EQ(Written([&](PkArchive& a) { KparaWriteBoxArray(a, boxes); }),
              static_cast<const Bytes&>(BeBytes().U32(1).I32(5).I32(20).I32(10).I32(30)));
}

TEST_F(ArrayTest, NestedArraysFreeTheItemsTheyDrop)
{
    KparaRecArray records;
    ASSERT_TRUE(records.Resize(3));
    // Asking for index 4 gives each inner array five items and thus storage of its own to give
    // back.
    for (std::int32_t i = 0; i < 3; ++i)
        ASSERT_NE(records[i].ElementAt(4), nullptr);
    ASSERT_TRUE(records.Resize(1));   // items 1 and 2 give their storage back (the sanitizer sees a leak)
    EXPECT_EQ(records[0].Count(), 5);
    ASSERT_TRUE(records.Resize(3));
    // The slot held storage before the cut. It must return empty, as an old pointer left here
    // would name storage already freed.
    EXPECT_EQ(records[2].Count(), 0);
    EXPECT_EQ(records[2].Items(), nullptr);
    EXPECT_EQ(records.AppendDefault(1), true);
    EXPECT_EQ(records.Count(), 4);
}

TEST_F(ArrayTest, PinnedReferencesAndDeletedTargets)
{
    auto* target = Make<KlayContainer>(1);
    PkRodEntry* entry = target->GetRodEntry();
    const Bytes stored = BeBytes().I32(target->GetId());
    KlayRef pinned;
    ReadFrom(stored, [&](PkArchive& a) { KpcbReadRefPinned(a, pinned); });
    EXPECT_EQ(pinned.Get(), target);
    EXPECT_NE(entry->flags & kPkEntryPinned, 0u);
    // Unpinning clears the flag on the directory entry but does not drop the reference.
    pinned.Unpin();
    EXPECT_EQ(entry->flags & kPkEntryPinned, 0u);
    EXPECT_EQ(pinned.Entry(), entry);   // still names it

    ReadFrom(BeBytes().I32(-1), [&](PkArchive& a) { KrulReadRef(a, pinned); });
    EXPECT_EQ(pinned.Entry(), entry);   // -1 leaves the member as it was

    // The reference goes through the directory entry, so once the object is deleted the look-up
    // finds none and gives null.
    delete target;
    EXPECT_EQ(pinned.Get(), nullptr);   // never the freed object
    // A null reference is stored as -1, four 0xFF bytes.
    EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteRef(a, KlayRef()); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// Identifiers a reader took from the image together (a primitive's list links) resolve one by one as a
// single reference does: -1 to null, an object's identifier to its entry; one that names no object refuses
// the image, whichever of them it is.
TEST_F(ArrayTest, IdentifiersResolvedTogetherAsSingleReferences)
{
    auto* target = Make<KlayContainer>(1);
    KlayRef first;
    KlayRef second;
    KlayRef third;
    KlayRef* const refs[] = {&first, &second, &third};
    second.Assign(target);   // a stored -1 clears what the member held
    const Bytes stored = BeBytes().I32(target->GetId()).I32(-1).I32(target->GetId());
    ReadFrom(stored, [&](PkArchive& a) {
        // Three identifiers of four bytes each are taken raw, one for each reference in the list,
        // and are resolved in a single call.
        std::uint8_t ids[12];
        a.Read(ids, sizeof ids);
        KlaySetRefsOfStoredIds(a, ids, refs);
    });
    EXPECT_EQ(first.Get(), target);
    // This differs from KrulReadRef, where a stored -1 leaves the member as it was; here it clears
    // the target assigned above.
    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(third.Entry(), target->GetRodEntry());

    const auto together = [](PkArchive& a) {
        std::uint8_t ids[8];
        a.Read(ids, sizeof ids);
        KlayRef one;
        KlayRef two;
        KlayRef* const pair[] = {&one, &two};
        KlaySetRefsOfStoredIds(a, ids, pair);
    };
    // The first identifier is -1 and resolves, so the refusal must come from the second. Only -1
    // means null; -2 and the lowest 32-bit value are refused like any unknown identifier.
    for (const std::int32_t id : {0x3039, 0x7F000000, std::int32_t(0x80000000), -2})
        EXPECT_TRUE(Refuses(BeBytes().I32(-1).I32(id), together)) << id;
    // Behind an identifier that resolved: an unused one of the same block of entries, and ones outside
    // the directory, are refused all the same (-1 is read). Each case reads in a database of its own, as a
    // refusal damages it, which holds the object the first identifier names.
    const struct {
        const char* what;
        // Derives the second identifier from the first. Setting the low eight bits keeps it within
        // the same group of 256: 0 becomes 255.
        std::int32_t (*second)(std::int32_t resolved);
        bool refused;
    } behind[] = {
        {"-1", [](std::int32_t) { return -1; }, false},
        {"unused in the block", [](std::int32_t resolved) { return resolved | 0xFF; }, true},
        {"-2", [](std::int32_t) { return -2; }, true},
        {"beyond the directory", [](std::int32_t) { return 0x7F000000; }, true},
    };
    for (const auto& c : behind) {
        TstMemoryDatabase scratch(m_classes, std::make_shared<TstMemoryFile::Bytes>());
        scratch.Open("scratch", PkDatabase::kCreate, 0600, false);
        const std::int32_t resolved = (new (&scratch) KlayContainer(1))->GetId();
        // If the resolved identifier already ended in 0xFF, the unused case would name the living
        // object and prove nothing.
        ASSERT_NE(c.second(resolved), resolved) << c.what;
        bool refused = false;
        try {
            ReadFrom(BeBytes().I32(resolved).I32(c.second(resolved)), together, &scratch);
        } catch (const PkException&) {
            refused = true;
        }
        // A refusal counts only when the reader threw and the database is marked damaged as well.
        EXPECT_EQ(refused && scratch.IsDamaged(), c.refused) << c.what;
    }
}
