// The part and package libraries: the short and long count forms of parts and group tables at 65534 and
// 65535, terminals bound to the pins of their part's pin assignment, older formats of terminals and
// functions, stock information removal, pin head vectors, use counts kept by deletion, package codes and
// deletion, and damaged images of every class.
#include "family_test_support.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_roots.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_func_term.h"
#include "model/layout/kpart_function.h"
#include "model/layout/kpart_gate_def.h"
#include "model/layout/kpart_gate_term_def.h"
#include "model/layout/kpart_part.h"
#include "model/layout/kpart_part_term.h"
#include "model/layout/kpart_pin_assign.h"
#include "model/layout/kpart_stock_info.h"
#include "model/layout/kpkg_container.h"
#include "model/layout/kpkg_mount_form.h"
#include "model/layout/kpkg_package.h"
#include "model/layout/kpkg_pkg_type.h"
#include "testing/layout/layout_images.h"

namespace {

// Checks part and package objects mostly without a file: a test makes objects, writes them to
// bytes, compares the bytes at computed offsets and reads them back. Offsets are often counted
// from the end of the image, because the tail has a known layout while the front holds names and
// properties. Two tests call OpenBoard instead and look at objects loaded from a prepared board,
// through Named or through stored ids. The deletion tests keep the rod entry of an object, since
// the entry can still be asked after the object is gone.
class PartLibraryTest : public FamiliesBoardTest {
protected:
    static bool Modified(const PkObject* object) { return (object->GetRodEntry()->flags & kPkEntryModified) != 0; }
    // Clears just the modified bit, so that a mark found later must come from the step under test.
    static void Unmark(const PkObject* object) { object->GetRodEntry()->flags &= ~kPkEntryModified; }

    // Needs OpenBoard first, because it searches the parts root of m_open. The result has the base
    // type, and callers cast it to the class they expect.
    KlayObject* Named(int dictionary, const char* name)
    {
        auto* root = KlayFindRootAs<KpartContainer>(m_open.get(), KlayRootParts);
        return root->Dictionary(dictionary)->Find(name);
    }
};

// Reads four bytes, highest first: 00 01 23 45 gives 0x12345. Bytes are widened before shifting,
// since a byte of 0x80 or more shifted by 24 would not fit a signed int. The caller must make sure
// that at + 3 lies inside the image.
std::uint32_t WordAt(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

}  // namespace

TEST_F(PartLibraryTest, PartCountsShortUpTo65534AndLongFrom65535)
{
    // One list reaching 65535 is enough to make both counts long, as the row with 3 terminals and
    // 65535 owned objects shows.
    const struct {
        std::int32_t terms, owned;
        bool longForm;
    } cases[] = {{65534, 65534, false}, {65535, 0, true}, {3, 65535, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.terms << "/" << c.owned);
        auto* part = Make<KpartPart>("P");
        // The flag asking for short counts is set on purpose: Write chooses the form from the
        // counts alone, drops this flag, and keeps the unrelated bits 0x5.
        part->SetLayoutFlags(KpartPart::ShortCountsAnyway | 0x5);
        for (auto [list, n] : {std::pair{&part->Terms(), c.terms}, std::pair{&part->Owned(), c.owned}}) {
            // Ids of -1 stand for no object, so lists of 65535 entries can be written without
            // making that many objects. They read back as null terminals.
            ASSERT_TRUE(list->Ids().Resize(n));
            for (std::int32_t i = 0; i < n; ++i)
                list->Ids().SetValueAt(i, -1);
        }
        const Bytes bytes = Written([&](PkArchive& a) { part->Write(a); });
        // Write changes the flags of the part itself, not just the stored copy.
        EXPECT_EQ(part->LayoutFlags(), c.longForm ? (KpartPart::LongCounts | 0x5) : 0x5u);
        // The image ends with the counts and then four bytes for each id. For 65535 terminals and
        // no owned objects the counts start 4 * 65535 + 8 = 262148 bytes before the end. The flags
        // word lies 8 bytes before the counts, with one other word between them.
        const std::size_t countsAt = bytes.size() - 4 * std::size_t(c.terms + c.owned) - (c.longForm ? 8 : 4);
        EXPECT_EQ(WordAt(bytes, countsAt - 8), part->LayoutFlags());
        if (c.longForm) {
            EXPECT_EQ(WordAt(bytes, countsAt), std::uint32_t(c.terms));
            EXPECT_EQ(WordAt(bytes, countsAt + 4), std::uint32_t(c.owned));
        } else {
            // Both counts share one word, terminals in the low half and owned objects in the high
            // half: 65534 of each gives 0xFFFEFFFE.
            EXPECT_EQ(WordAt(bytes, countsAt), std::uint32_t(c.terms) | std::uint32_t(c.owned) << 16);
        }
        ReadFrom(bytes, [&](PkArchive& a) {
            KpartPart read(a);
            EXPECT_EQ(read.TermCount(), c.terms);
            EXPECT_EQ(read.Owned().Count(), c.owned);
            EXPECT_EQ(read.GetTermAt(0), nullptr);
            // Writing the object just read must give the same bytes, which also covers the fields
            // not compared one by one.
            EXPECT_EQ(Written([&](PkArchive& w) { read.Write(w); }), bytes);
        });
    }
    // Stored flags with bits 17 and 18 both set: the short form.
    auto* part = Make<KpartPart>("Q");
    part->Terms().Append(nullptr);
    Bytes bytes = Written([&](PkArchive& a) { part->Write(a); });
    // Counted from the end: one id, the counts word, then 8 bytes back to the flags word. Byte 1
    // of that word holds bits 16 to 23, so 0x06 there sets bits 17 and 18, that is 0x60000.
    bytes[bytes.size() - 4 - 4 - 8 + 1] |= 0x06;
    ReadFrom(bytes, [&](PkArchive& a) {
        KpartPart read(a);
        EXPECT_EQ(read.TermCount(), 1);
        // Reading leaves both bits as they were stored; the flags are settled again only when the
        // part is written.
        EXPECT_EQ(read.LayoutFlags() & 0x60000, 0x60000u);
    });
}

TEST_F(PartLibraryTest, PinGroupsShortBelow65535PinsAndLongFrom65535)
{
    for (const std::int32_t pins : {65534, 65535}) {
        auto* assign = Make<KpartPinAssign>("A");
        // The number of pins alone selects the form of the group table. The table is the same in
        // both passes, one group with one member.
        ASSERT_TRUE(assign->EnsurePins(pins));
        assign->Groups().header = 7;
        assign->Groups().groups.AppendDefault(1);
        assign->Groups().groups[0].AppendDefault(1);
        // A value above 16 bits makes the two forms differ: the short form keeps only 0x2345, the
        // long form all of 0x12345.
        assign->Groups().groups[0][0] = 0x12345;
        const Bytes bytes = Written([&](PkArchive& a) { assign->Write(a); });
        // The group table ends the image before the use count and the codes.
        const Bytes table(bytes.end() - 8 - (pins < 65535 ? 8 : 16), bytes.end() - 8);
        EXPECT_EQ(table, pins < 65535 ? BeBytes().U16(7).U16(1).U16(1).U16(0x2345).Bytes()
                                      : BeBytes().U32(7).U32(1).U32(1).U32(0x12345).Bytes())
            << pins;
        ReadFrom(bytes, [&](PkArchive& a) {
            KpartPinAssign read(a);
            EXPECT_EQ(read.PinCount(), pins);
            EXPECT_EQ(Written([&](PkArchive& w) { read.Write(w); }), bytes);
        });
        delete assign;
    }
}

TEST_F(PartLibraryTest, PinHeadVectorKeepsFourValuesAndWritesThreeUnlessTheFourthIsSet)
{
    // The fourth value decides the stored length: if it is zero three values are written,
    // otherwise four.
    const struct {
        std::uint16_t head[4];
        std::int32_t written;
    } cases[] = {{{2, 5, 7, 0}, 3}, {{2, 5, 7, 9}, 4}};
    for (const auto& c : cases) {
        KpartPin pin(nullptr);
        for (int i = 0; i < 4; ++i)
            pin.lists.head[i] = c.head[i];
        // The two lists match head[0], which is 2. The reader takes head[0] as the number of lists
        // that follow, so the two must agree.
        pin.lists.lists.Resize(2);
        pin.lists.lists[1].AppendDefault(1);
        pin.lists.lists[1][0] = 0xBEEF;
        const Bytes bytes = Written([&](PkArchive& a) { pin.Write(a); });
        // The length of the head vector follows a 16-bit and a 32-bit field, hence offset 6.
        EXPECT_EQ(WordAt(bytes, 2 + 4), std::uint32_t(c.written));
        ReadFrom(bytes, [&](PkArchive& a) {
            KpartPin read(nullptr);
            read.Read(a);
            // Four values are present after reading even if three were stored; the absent one
            // reads as zero.
            ASSERT_EQ(read.lists.head.Count(), 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(read.lists.head[i], c.head[i]);
            EXPECT_EQ(read.lists.lists[1][0], 0xBEEF);
            EXPECT_EQ(read.padNameNumber, -1);
        });
    }
    // A stored vector of one value is padded, of six values cut to four.
    for (const std::uint16_t n : {1, 6}) {
        BeBytes stored;
        stored.U16(0).U32(0).U32(n);
        // The first value stays 0 so that no lists are expected, and the two 32-bit values come
        // directly after the vector.
        for (std::uint16_t i = 0; i < n; ++i)
            stored.U16(i == 0 ? 0 : 40 + i);
        stored.I32(3).I32(4);
        ReadFrom(stored, [&](PkArchive& a) {
            KpartPin read(nullptr);
            read.Read(a);
            ASSERT_EQ(read.lists.head.Count(), 4);
            EXPECT_EQ(read.lists.head[3], n == 1 ? 0 : 43);
            // Getting 3 here proves that the reader went past the two surplus values and did not
            // merely stop after the fourth.
            EXPECT_EQ(read.padNameNumber, 3);
        });
    }
}

TEST_F(PartLibraryTest, TerminalsTakeTheirPadsFromThePinsWhenFirstLookedUp)
{
    OpenBoard();
    auto* part = dynamic_cast<KpartPart*>(Named(KpartPartDict, "R-1608"));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->TermCount(), 2);
    // Fetched from the list directly, because GetTermAt would bind the terminal to its pin. The
    // unbound state has to be checked before the first GetTermAt call below.
    auto* unbound = dynamic_cast<KpartPartTerm*>(part->Terms().GetAt(1));
    EXPECT_EQ(unbound->Flags() & KpartPartTerm::FromPin, KpartPartTerm::FromPin);
    EXPECT_FALSE(unbound->HasPadData());
    EXPECT_EQ(unbound->PadName(), nullptr);
    EXPECT_STREQ(part->GetTermAt(0)->PadName(), "1");
    EXPECT_STREQ(part->GetTermAt(1)->PadName(), "2");
    // Indices outside the list give null at both ends, and are not bound to anything.
    EXPECT_EQ(part->GetTermAt(2), nullptr);
    EXPECT_EQ(part->GetTermAt(-1), nullptr);
    EXPECT_EQ(part->GetSecondCode(), 0x1234);
    EXPECT_EQ(part->GetFirstCode(), 0);
    ASSERT_NE(part->GetPinAssign(), nullptr);
    // The one use belongs to the part; binding its two terminals has not added more.
    EXPECT_EQ(part->GetPinAssign()->UseCount(), 1);
    // A terminal with its own pad data keeps it.
    auto* old = dynamic_cast<KpartPart*>(Named(KpartPartDict, "OLD-PART"));
    EXPECT_EQ(old->GetTermAt(1)->PadNameNumber(), 2);
    EXPECT_STREQ(old->GetTermAt(1)->PadName(), "2");
}

TEST_F(PartLibraryTest, OlderTerminalsFunctionsAndFunctionTerminalsReadNarrowFields)
{
    OpenBoard();
    // 814: 16-bit value, no last word; 1099: 16-bit value and the last word.
    for (const std::int32_t id : {m_old.partTerm814, m_old.partTerm1099}) {
        auto* term = Object<KpartPartTerm>(id);
        ASSERT_NE(term, nullptr);
        // The 16-bit field is widened without sign, so 0xFFFF becomes 65535 and not -1. The
        // function records below go the other way.
        EXPECT_EQ(term->value, 0xFFFF);
        EXPECT_EQ(term->lastWord, 0);
        EXPECT_EQ(TstImageOf(*term).size(), 2u + 2 + 4 + 8 + 4);   // written back in the current form
    }
    EXPECT_EQ(Object<KpartPartTerm>(m_old.partTerm814)->PadNameNumber(), 1);
    auto* function = Object<KpartFunction>(m_old.function1099);
    ASSERT_NE(function, nullptr);
    ASSERT_EQ(function->Records().Count(), 2);
    const KpartFuncRecord& first = function->Records()[0];
    // Record fields are signed in the narrow form and must keep their sign when widened; -32768 in
    // the second record is the lowest 16-bit value.
    EXPECT_EQ(std::vector<std::int32_t>({first.first, first.second, first.third, first.fourth}),
              std::vector<std::int32_t>({-1, 2, -3, 4}));
    EXPECT_EQ(function->Records()[1].second, -32768);
    EXPECT_EQ(function->GateTable(), nullptr);
    const Bytes written = TstImageOf(*function);
    EXPECT_EQ(WordAt(written, written.size() - 4), 0u);   // no gate table
    // Going back from the end: 4 bytes for the absent gate table, two records of 14 bytes, then
    // the record count itself, 36 bytes in all.
    EXPECT_EQ(WordAt(written, written.size() - 4 - 2 * 14 - 4), 2u);
    auto* funcTerm = Object<KpartFuncTerm>(m_old.funcTerm1099);
    ASSERT_NE(funcTerm, nullptr);
    // Widened without sign, like the value of the part terminals.
    EXPECT_EQ(funcTerm->firstValue, 65535);
    EXPECT_EQ(funcTerm->secondValue, 3);
    EXPECT_STREQ(funcTerm->Name(), "OLD-T");
}

TEST_F(PartLibraryTest, RemovingStockInformation)
{
    auto* part = Make<KpartPart>("P");
    auto* other = Make<KpartPart>("O");
    auto* only = Make<KpartStockInfo>("S1");
    part->AddStockInfo(only);
    // Removing the only entry empties the list and also clears the link back to the part.
    EXPECT_EQ(part->RemoveStockInfo(only), 1);
    EXPECT_EQ(part->StockInfo().Count(), 0);
    EXPECT_EQ(only->GetPart(), nullptr);

    auto* a = Make<KpartStockInfo>("A");
    auto* b = Make<KpartStockInfo>("B");
    part->AddStockInfo(a);
    part->AddStockInfo(b);
    auto* foreign = Make<KpartStockInfo>("F");
    other->AddStockInfo(foreign);
    // Cleared so that the code read after the refusal can only come from that call.
    KErrorStack::Clear();
    // Refused because the stock information names another part. A refusal must leave both the link
    // and this part's list as they were.
    EXPECT_EQ(part->RemoveStockInfo(foreign), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), 20304);
    EXPECT_EQ(foreign->GetPart(), other);
    EXPECT_EQ(part->StockInfo().Count(), 2);
    // A stock information that names the part but is not listed leaves the list and its count.
    auto* unlisted = Make<KpartStockInfo>("U");
    // SetPart sets the link back without entering the object in the list. Since removal still
    // returns 1, it is the link that decides whether a call is accepted.
    unlisted->SetPart(part);
    EXPECT_EQ(part->RemoveStockInfo(unlisted), 1);
    ASSERT_EQ(part->StockInfo().Count(), 2);
    EXPECT_EQ(part->StockInfo().GetAt(1), b);
    EXPECT_EQ(part->RemoveStockInfo(a), 1);
    ASSERT_EQ(part->StockInfo().Count(), 1);
    // Removal closes the gap, so b moves from index 1 to index 0 and no null entry stays behind.
    EXPECT_EQ(part->StockInfo().GetAt(0), b);
    // Deleting a stock information takes it out of its part; deleting a part unlinks the rest.
    delete b;
    EXPECT_EQ(part->StockInfo().Count(), 0);
    // The stock information a was released by its removal and can join another part. It must
    // outlive that part, with its link cleared.
    other->AddStockInfo(a);
    delete other;
    EXPECT_EQ(a->GetPart(), nullptr);
}

TEST_F(PartLibraryTest, DeletionGivesBackFunctionUses)
{
    auto* f1 = Make<KpartFunction>("F1");
    auto* f2 = Make<KpartFunction>("F2");
    auto* assign = Make<KpartPinAssign>("A");
    assign->AddFunction(f1);
    assign->AddFunction(f2);
    // A gate definition holds a use of its own, so f2 is counted twice, once by the assignment and
    // once by the gate.
    auto* gate = Make<KpartGateDef>(f2);
    EXPECT_EQ(f1->UseCount(), 1);
    EXPECT_EQ(f2->UseCount(), 2);
    // Every listed function gives back its use, even beyond the group count, and the pins are
    // destroyed once.
    assign->Groups().groups.Resize(1);
    assign->EnsurePins(3);
    delete assign;
    EXPECT_EQ(f1->UseCount(), 0);
    // The use that remains belongs to the gate and goes when the gate is deleted.
    EXPECT_EQ(f2->UseCount(), 1);
    delete gate;
    EXPECT_EQ(f2->UseCount(), 0);

    // A function's gate table gives back its functions; its owned objects are deleted with it.
    auto* owner = Make<KpartFunction>("OWNER");
    // Appending to the gate table does not count a use, so the test adds it by hand. The deletion
    // gives it back, taking f1 from 1 to 0.
    owner->EnsureGateTable()->functions.Append(f1);
    f1->AddUse();
    auto* owned = Make<KpartFuncTerm>("T");
    owner->Owned().Append(owned);
    // Fetched before the deletion, because the object can no longer be asked for it afterwards.
    PkRodEntry* ownedEntry = owned->GetRodEntry();
    delete owner;
    EXPECT_EQ(f1->UseCount(), 0);
    EXPECT_TRUE(ownedEntry->IsDeleted());

    // A part deletes its terminals and gives back its use of the pin assignment.
    auto* part = Make<KpartPart>("P");
    auto* kept = Make<KpartPinAssign>("K");
    part->SetPinAssign(kept);
    auto* term = Make<KpartPartTerm>(1, 0);
    part->Terms().Append(term);
    PkRodEntry* termEntry = term->GetRodEntry();
    delete part;
    EXPECT_TRUE(termEntry->IsDeleted());
    // The pin assignment itself survives the part; just its use count falls, from 1 to 0.
    EXPECT_EQ(kept->UseCount(), 0);
}

TEST_F(PartLibraryTest, FunctionsWithoutGateTablesAndGateRecordsWriteTheirForms)
{
    auto* function = Make<KpartFunction>("F");
    Bytes bytes = Written([&](PkArchive& a) { function->Write(a); });
    // A missing gate table is stored as a single zero word at the end of the image.
    EXPECT_EQ(WordAt(bytes, bytes.size() - 4), 0u);
    KpartGateTable* gates = function->EnsureGateTable();
    gates->records.AppendDefault(1);
    // Three head values are set but one is written, so the 5 in the third is lost, and the record
    // reads back with a head of length 1. This differs from pins, which write at least three.
    gates->records[0].lists.head.AppendDefault(3);
    gates->records[0].lists.head[2] = 5;
    bytes = Written([&](PkArchive& a) { function->Write(a); });
    // Presence 1, no functions, one gate record (no references, head count 1, head[0] 0), no groups.
    const Bytes tail = BeBytes().U32(1).U32(0).U32(1).U32(0).U32(1).U16(0).U16(0).U16(0);
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
    ReadFrom(bytes, [&](PkArchive& a) {
        // Bare bytes carry no format version, so it is set on the archive before the constructor
        // starts reading.
        TstAtVersion(a, 1201);
        KpartFunction read(a);
        ASSERT_NE(read.GateTable(), nullptr);
        EXPECT_EQ(read.GateTable()->records[0].lists.head.Count(), 1);
    });
}

TEST_F(PartLibraryTest, PackagesKeepTheirCodesAndOwnedObjects)
{
    auto* package = Make<KpkgPackage>("PK");
    package->SetFirstCode(0x55);
    package->SetSecondCode(0x1234);
    EXPECT_EQ(package->GetFirstCode(), 0x55);
    EXPECT_EQ(package->GetSecondCode(), 0x1234);
    auto* type = Make<KpkgPkgType>("T");
    type->SetFirstCode(0x55);
    type->SetSecondCode(0x1234);
    EXPECT_EQ(type->GetFirstCode(), 0x55);
    EXPECT_EQ(type->GetSecondCode(), 0x1234);
    auto* form = Make<KpkgMountForm>();
    // Five values of four bytes each.
    EXPECT_EQ(Written([&](PkArchive& a) { form->Write(a); }).size(), 20u);

    // A package without owned objects is deleted without being marked; one with owned objects deletes them.
    auto* empty = Make<KpkgPackage>("E");
    // The mark is cleared first, so the check after the deletion sees only what the deletion did.
    Unmark(empty);
    PkRodEntry* emptyEntry = empty->GetRodEntry();
    delete empty;
    EXPECT_FALSE(emptyEntry->flags & kPkEntryModified);
    package->Owned().Append(form);
    package->Owned().Append(nullptr);
    // Owned now holds the form and a null reference; the deletion has to step over the null and
    // still delete the form.
    PkRodEntry* formEntry = form->GetRodEntry();
    delete package;
    EXPECT_TRUE(formEntry->IsDeleted());
}

TEST_F(PartLibraryTest, DamagedImagesOfEveryClassAreRefused)
{
    // The objects get a record, a terminal or a pin so that their images contain counts and
    // entries for the damaged cases further down.
    auto* function = Make<KpartFunction>("F");
    function->Records().AppendDefault(1);
    function->EnsureGateTable()->records.AppendDefault(1);
    auto* part = Make<KpartPart>("P");
    part->Terms().Append(nullptr);
    auto* assign = Make<KpartPinAssign>("A");
    assign->EnsurePins(1);
    auto* gate = Make<KpartGateDef>(nullptr);
    gate->Terminals().AppendNull(1);
    auto* package = Make<KpkgPackage>("PK");
    package->Owned().Append(nullptr);
    // Each class's image is read whole, and refused with its first reference or count poisoned (the
    // property object of a named object, the property count of a property owner, the first reference of a
    // container). A mount form holds five plain values: any image of it is one.
    const struct {
        PkObject* object;
        std::function<void(PkArchive&)> read;
        std::size_t at;
    } objects[] = {
        {Make<KpartContainer>(), TstReadAs<KpartContainer>(), 4},
        {function, TstReadAs<KpartFunction>(), 0},
        {part, TstReadAs<KpartPart>(), 0},
        {assign, TstReadAs<KpartPinAssign>(), 0},
        {Make<KpartStockInfo>("S"), TstReadAs<KpartStockInfo>(), 0},
        {gate, TstReadAs<KpartGateDef>(), 0},
        {Make<KpartGateTermDef>(), TstReadAs<KpartGateTermDef>(), 0},
        {Make<KpartPartTerm>(1, 2), TstReadAs<KpartPartTerm>(), 0},
        {Make<KpartFuncTerm>("T"), TstReadAs<KpartFuncTerm>(), 0},
        {package, TstReadAs<KpkgPackage>(), 0},
        {Make<KpkgContainer>(), TstReadAs<KpkgContainer>(), 4},
        {Make<KpkgPkgType>("T"), TstReadAs<KpkgPkgType>(), 0},
    };
    for (const auto& c : objects) {
        const Bytes image = TstImageOf(*c.object);
        // The intact image must be accepted first; otherwise the refusal in the next check could
        // have some cause other than the poisoned bytes.
        EXPECT_FALSE(Refuses(image, c.read)) << c.object->GetClassId();
        EXPECT_TRUE(Refuses(TstPoisoned(image, c.at), c.read)) << c.object->GetClassId();
    }
    // Counts the image cannot hold.
    const Bytes partImage = TstImageOf(*part);
    Bytes longCounts = partImage;
    // Bit 17 of the flags makes the reader expect two count words. It takes the shared word as one
    // terminal and the single id as the owned count, which leaves no bytes for the ids.
    longCounts[partImage.size() - 4 - 4 - 8 + 1] |= 0x02;   // the flags ask for the long form
    const Bytes assignImage = TstImageOf(*assign);
    const Bytes functionImage = TstImageOf(*function);
    // Adds up to 24 bytes. It fits the function image too, since its name "F" is also one letter
    // long.
    const std::size_t afterIdObject = 4 + 12 + 4 + 4;   // property object, stamp, name "A", successor
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(PkArchive&)> read;
    } cases[] = {
        {"part long counts", longCounts, TstReadAs<KpartPart>()},
        {"pin count", BeBytes().Raw(Bytes(assignImage.begin(), assignImage.begin() + afterIdObject + 4)).U32(0x10000).U32(0),
         TstReadAs<KpartPinAssign>()},
        {"group count", BeBytes().Raw(Bytes(assignImage.begin(), assignImage.end() - 8 - 4)).U16(0).U16(0xFFFF).U32(0).U32(0),
         TstReadAs<KpartPinAssign>()},
        {"pin head count", BeBytes().U16(0).U32(0).U32(0x7FFFFFFF), [](PkArchive& a) { KpartPin p(nullptr); p.Read(a); }},
        {"pin list count", BeBytes().U16(0).U32(0).U32(1).U16(0x7FFF).I32(0).I32(0),
         [](PkArchive& a) { KpartPin p(nullptr); p.Read(a); }},
        {"function records", BeBytes().Raw(Bytes(functionImage.begin(), functionImage.begin() + afterIdObject + 8 + 4)).U32(0x100000),
         TstReadAs<KpartFunction>()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses(c.bytes, c.read)) << c.what;
}
