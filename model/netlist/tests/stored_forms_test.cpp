// Stored forms of the logical board: the byte examples of the roots, components, gate terminals, nets and
// board terminals, the terminal layouts of versions 800, 900 and 1100, and byte-exact rewrites of every
// class as the builder stores it.
#include "netlist_test_support.h"

#include "geometry/kgeo_circle.h"
#include "model/layout/klay_circle.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_bus.h"
#include "model/netlist/kpcb_cgroup.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_gate.h"
#include "model/netlist/kpcb_layer.h"
#include "model/netlist/kpcb_layer_map.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/netlist/kpcb_subnet.h"
#include "objectdb/pk_swap.h"

#include <fstream>

namespace {

using StoredFormTest = NetlistFileTest;


}  // namespace

// Places byte images or built objects in a new database, loads them by identifier, and compares
// their fields and their rewritten bytes with what was stored. An image is placed with a class and
// a version, so older layouts can be loaded too and are expected back in the newer form.
// Identifiers are what passes from the fill callback to the checks; objects come from the open
// database and shouldn't be kept across another Build or Close. Tests that expect a fault also
// check the damaged mark, which belongs to the open database, so checks needing an undamaged one
// come first.
TEST_F(StoredFormTest, RootsKeepTheirWordsAndByte)
{
    std::int32_t panel = -1;
    std::int32_t root = -1;
    std::int32_t board = -1;
    Build([&](LayoutDbBuilder& b) {
        panel = b.Base().PlaceImage(KpnlClassContainer, 1201, {0xFF});
        board = b.Base().Create<KpcbBoard>()->GetId();
        b.Flush();
        // The root refers to the board by its identifier, so the board has to be created first.
        // The image is eight bytes: the value 7, then the identifier, both big-endian.
        root = b.Base().PlaceImage(KpcbClassContainer, 1201, BeBytes().I32(7).I32(board));
    });
    auto* panelRoot = Object<KpnlContainer>(panel);
    ASSERT_NE(panelRoot, nullptr);
    // The byte is read as unsigned: 0xFF must give 255, not -1.
    EXPECT_EQ(panelRoot->Value(), 0xFF);
    EXPECT_EQ(TstImageOf(*panelRoot), Bytes{0xFF});
    auto* boardRoot = Object<KpcbContainer>(root);
    ASSERT_NE(boardRoot, nullptr);
    EXPECT_EQ(boardRoot->GetValue(), 7);
    // This has to stay ahead of the Board() call below, which asks for the board and so ends the
    // state being checked.
    EXPECT_EQ(m_open->Rods().GetEntry(m_open.get(), board)->Object(), nullptr);   // not loaded until asked
    EXPECT_EQ(TstImageOf(*boardRoot), static_cast<const Bytes&>(BeBytes().I32(7).I32(board)));
    ASSERT_NE(boardRoot->Board(), nullptr);
    EXPECT_EQ(boardRoot->Board()->LayoutKind(), 204);
}

TEST_F(StoredFormTest, ComponentAngleIsASingleFloat)
{
    KpcbComp* comp = Make<KpcbComp>("U1");
    Bytes image = TstImageOf(*comp);
    // The angle follows the list head, links, properties, successor, three strings, flags, five
    // references, two arrays and the four points.
    const std::size_t angleAt = 8 + 12 + 2 + 4 + 5 + 2 + 2 + 2 + 20 + 2 + 4 + 4 + 32;
    // A new component has angle 0, whose float is four zero bytes. Checking that first stops the
    // test if the offset no longer points at such a field, before the image is patched.
    ASSERT_EQ(Bytes(image.begin() + angleAt, image.begin() + angleAt + 4), (Bytes{0, 0, 0, 0}));
    // 0x42B40000 is 90 as a single float: exponent 133 gives 2 to the 6th, and 64 times 1.40625 is
    // 90. The value has an exact float form, so the later comparison with the double 90.0 needs no
    // tolerance.
    const Bytes angle{0x42, 0xB4, 0x00, 0x00};
    std::copy(angle.begin(), angle.end(), image.begin() + angleAt);
    std::int32_t id = -1;
    Build([&](LayoutDbBuilder& b) { id = b.Base().PlaceImage(KpcbClassComp, 1201, image); });
    auto* loaded = Object<KpcbComp>(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAngle(), 90.0);
    EXPECT_EQ(loaded->LayoutKind(), 205);
    EXPECT_EQ(TstImageOf(*loaded), image);
}

TEST_F(StoredFormTest, ComponentFlagTests)
{
    const struct {
        std::uint16_t flags;
        // The first test follows bit 0 alone. The second needs bit 0 set and bit 8 clear, so
        // 0x0101 gives 1 and 0, and 0x0100 gives 0 for both.
        int test0;
        int test0Not8;
    } cases[] = {{0x0101, 1, 0}, {0x0001, 1, 1}, {0x0000, 0, 0}, {0x0100, 0, 0}};
    KpcbComp* comp = Make<KpcbComp>("U1");
    for (const auto& c : cases) {
        comp->SetFlags(c.flags);
        EXPECT_EQ(comp->StateFlag1(), c.test0) << c.flags;
        EXPECT_EQ(comp->StateFlag2(), c.test0Not8) << c.flags;
    }
    // A plain layout answers 1 to both tests, unlike a component whose flags are 0.
    EXPECT_EQ(Make<KlayLayout>()->StateFlag1(), 1);
    EXPECT_EQ(Make<KlayLayout>()->StateFlag2(), 1);
}

TEST_F(StoredFormTest, GateTerminalWidensItsLastValue)
{
    // These 16 bytes are the same in both versions; what differs is the width of the value after
    // them, two bytes in version 1000 and four in 1100.
    const Bytes head = BeBytes().U16(1).U16(2).I32(-1).I32(-1).U32(0);
    std::int32_t old = -1;
    std::int32_t current = -1;
    Build([&](LayoutDbBuilder& b) {
        old = b.Base().PlaceImage(KpcbClassGateTerm, 1000, BeBytes().Raw(head).U16(0xFFFE));
        current = b.Base().PlaceImage(KpcbClassGateTerm, 1100, BeBytes().Raw(head).I32(-2));
    });
    auto* oldTerm = Object<KpcbGateTerm>(old);
    auto* newTerm = Object<KpcbGateTerm>(current);
    ASSERT_TRUE(oldTerm && newTerm);
    // The old 16-bit value is widened without its sign: 0xFFFE becomes 65534, and is rewritten as
    // 00 00 FF FE. Widening with the sign would turn it into -2 and make it equal to the version
    // 1100 terminal beside it.
    EXPECT_EQ(oldTerm->value6, 65534);
    EXPECT_EQ(TstImageOf(*oldTerm), static_cast<const Bytes&>(BeBytes().Raw(head).Raw({0x00, 0x00, 0xFF, 0xFE})));
    EXPECT_EQ(newTerm->value6, -2);
    EXPECT_EQ(TstImageOf(*newTerm), static_cast<const Bytes&>(BeBytes().Raw(head).Raw({0xFF, 0xFF, 0xFF, 0xFE})));
}

TEST_F(StoredFormTest, NetWordsAndShortArray)
{
    // The three words after the array come out as 3, 7 and 9 only if the array takes exactly its
    // count and two items, 8 bytes. The items themselves are checked through the rewrite at the
    // end, where 65535 must keep all 16 bits.
    const Bytes image = BeBytes()
                            .I32(-1).I32(-1).I32(-1)            // links
                            .I32(-1).I32(0).I32(-1).I32(0)      // terminal and subnet lists
                            .U16(0)                             // properties
                            .I32(-1).Text("GND").I32(-1).I32(5)
                            .U32(2).U16(1).U16(65535)           // the 16-bit array
                            .U16(3).U16(7).U16(9);
    std::int32_t id = -1;
    Build([&](LayoutDbBuilder& b) { id = b.Base().PlaceImage(KpcbClassNet, 1201, image); });
    auto* net = Object<KpcbNet>(id);
    ASSERT_NE(net, nullptr);
    EXPECT_STREQ(net->GetDictName(), "GND");
    EXPECT_EQ(net->attributes, 3);
    EXPECT_EQ(net->GetMember11(), 7);
    EXPECT_EQ(net->value12, 9);
    EXPECT_EQ(TstImageOf(*net), image);
}

TEST_F(StoredFormTest, TerminalLayoutsByVersion)
{
    // After the layout part: links, component, kept array, u16, two i32.
    const Bytes common = BeBytes().I32(-1).I32(0).I32(-1).I32(-1).I32(-1).I32(-1).U32(0).U16(4).I32(5).I32(6);
    const Bytes table = BeBytes().U16(1).I32(2).U32(1).I32(1).I32(10).I32(20).I32(30).I32(40);
    // All three tails hold real values, so a field the version doesn't read shows its default
    // instead: 0xFFFF for value7, no table, and 512 for value10. Version 800 reads none of its
    // tail, 900 stops before value10, and 1100 reads through to the 99.
    const struct {
        std::int32_t version;
        Bytes tail;          // what the version stores after the common part
        std::uint16_t value7;
        int tableCount;
        std::int32_t value10;
    } cases[] = {
        {800, BeBytes().U16(77).U32(1).Raw(table).I32(99), 0xFFFF, 0, 512},   // ends after member 6
        {900, BeBytes().U16(77).U32(1).Raw(table), 77, 1, 512},
        {1100, BeBytes().U16(77).U32(0).I32(99), 77, 0, 99},
    };
    for (const auto& c : cases) {
        std::int32_t id = -1;
        // Each case gets its own file, and Build closes the database of the case before, so the
        // terminal is fetched anew each time.
        Build([&](LayoutDbBuilder& b) { id = b.Base().PlaceImage(KpcbClassCompTerm, c.version, BeBytes().Raw(common).Raw(c.tail)); });
        auto* terminal = Object<KpcbCompTerm>(id);
        ASSERT_NE(terminal, nullptr) << c.version;
        EXPECT_EQ(terminal->value7, c.value7) << c.version;
        EXPECT_EQ(terminal->GetTableCount(), c.tableCount) << c.version;
        EXPECT_EQ(terminal->value10, c.value10) << c.version;
        EXPECT_FALSE(Modified(id)) << c.version;
        // Written back in the 1100 form.
        const Bytes expected = BeBytes()
                                   .Raw(common)
                                   .U16(c.value7)
                                   .U32(c.tableCount ? 1 : 0)
                                   .Raw(c.tableCount ? table : Bytes{})
                                   .I32(c.value10);
        // Fields the old version lacked are written with their defaults. The version 800 terminal
        // thus ends in 0xFFFF, a zero table mark and 512, and none of the 77, the table or the 99
        // from its image reappears.
        EXPECT_EQ(TstImageOf(*terminal), expected) << c.version;
    }
}

TEST_F(StoredFormTest, EveryClassRewritesAsStored)
{
    // The builder and its objects are gone when Build returns, so only identifiers are kept for
    // the loads that follow.
    std::vector<std::int32_t> ids;
    Build([&](LayoutDbBuilder& b) {
        TstLibraryBuilder library(b);
        KlayFootprint* footprint = library.AddFootprint("SOP2");
        library.AddToeprint(footprint, "1");
        TstLogicalBoard board = TstAddLogicalBoard(b, 2, 5);
        // The two neighbouring bytes get different values, so that exchanging them on load would
        // fail the checks at the end.
        board.board->byte12 = 1;
        board.board->byte13 = 0;
        KpcbComp* comp = board.AddComp("U1", footprint, 1, {100, 200}, 45.0f);
        KpcbNet* net = board.AddNet("N1");
        net->member11 = 4;
        // A non-empty array makes the net's stored form include items, not just a zero count.
        net->shorts9.SetSize(2);
        board.Connect(net, comp->GetTermAt(0));
        KlayLayoutPrim* line = board.layout->AddCircle(board.layers[0], KgeoCircle({0, 0}, 100));
        board.AddPrimRef(board.AddSubnet(net), line);
        auto* bus = b.Base().Create<KpcbBus>("B1");
        bus->AppendNet(net);
        auto* group = b.Base().Create<KpcbCGroup>("G1");
        group->AppendComp(comp);
        auto* map = b.Base().Create<KpcbLayerMap>();
        auto* connector = b.Base().Create<KpcbConnector>(KpcbConnector::ByName, 0, "L2", 0);
        connector->SetTarget(board.layers[1]);
        map->Append(connector);
        auto* subBoard = b.Base().Create<KpcbSubBoard>("/designs/a.pcb", "a.pcb", 1);
        // One map is set and the other left null, so the stored form has both a real and a null
        // reference.
        subBoard->SetLayerMaps(map, nullptr);
        auto* gate = b.Base().Create<KpcbGate>();
        gate->text.AssignText("G");
        auto* boardTerm = b.Base().Create<KpcbBoardTerm>();
        // The checks after the loop pick objects by position: index 1 is the board and index 12
        // the board terminal. Add new objects at the end of the list, or adjust those indexes.
        for (PkObject* object : std::initializer_list<PkObject*>{board.root, board.board, comp, comp->GetTermAt(0), net,
                                                                 line, bus, group, map, connector, subBoard, gate,
                                                                 boardTerm, board.layers[0]})
            ids.push_back(object->GetId());
    });
    for (std::int32_t id : ids) {
        PkObject* object = m_open->ObjectOfId(id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_TRUE(TstRewritesAsStored(*m_open, *object)) << object->GetClassId();
    }
    auto* board = Object<KpcbBoard>(ids[1]);
    EXPECT_EQ(board->byte12, 1);
    EXPECT_EQ(board->byte13, 0);
    auto* boardTerm = Object<KpcbBoardTerm>(ids[12]);
    // No text was given to this terminal, in contrast to the gate above. It loads with a null
    // text, and its whole image is six bytes, a zero 16-bit word and a -1.
    EXPECT_TRUE(boardTerm->text.IsNull());
    EXPECT_EQ(TstImageOf(*boardTerm), static_cast<const Bytes&>(BeBytes().U16(0).I32(-1)));
}

TEST_F(StoredFormTest, CountsBeyondTheImageAreRefused)
{
    // Each image claims more items than it holds: the load is refused and the database marked damaged.
    const Bytes termHead = BeBytes().I32(-1).I32(0).I32(-1).I32(-1).I32(-1).I32(-1).U32(0).U16(4).I32(5).I32(6);
    // Most images stop right after an oversized count, so no item follows it. The net's 0x7FFFFFFF
    // two-byte items would take 4294967294 bytes, more than a signed 32-bit size can hold. The
    // last case has no count: its reference names identifier 1048576, which the small file doesn't
    // have.
    const struct {
        const char* what;
        std::int32_t classId;
        std::int32_t version;
        Bytes image;
    } cases[] = {
        {"terminal array of a board", KpcbClassBoard, 1201,
         BeBytes().I32(-1).I32(0).I32(-1).I32(0).I32(-1).I32(0).U16(0).I32(0).I32(-1).I32(-1).I32(-1).I32(-1)
             .I32(-1).I32(-1).U32(0x10000000)},
        {"16-bit array of a net", KpcbClassNet, 1201,
         BeBytes().I32(-1).I32(-1).I32(-1).I32(-1).I32(0).I32(-1).I32(0).U16(0).I32(-1).U16(0).I32(-1).I32(0)
             .U32(0x7FFFFFFF)},
        {"wire table of a terminal", KpcbClassCompTerm, 1201, BeBytes().Raw(termHead).U16(0).U32(1).U16(0).I32(0).U32(60000)},
        {"name of a sub-board", KpcbClassSubBoard, 1201, BeBytes().I32(-1).I32(-1).I32(-1).U16(4000)},
        {"gate arrays", KpcbClassGate, 1201, BeBytes().U16(0).U16(0).U16(0).U16(0).U32(1000)},
        {"a reference past the directory", KpcbClassContainer, 1201, BeBytes().I32(0).I32(0x100000)},
    };
    for (const auto& c : cases) {
        std::int32_t id = -1;
        // A new database for each case is needed because the damaged mark of an earlier case would
        // otherwise satisfy the check below.
        Build([&](LayoutDbBuilder& b) { id = b.Base().PlaceImage(c.classId, c.version, c.image); });
        EXPECT_THROW(m_open->ObjectOfId(id), PkException) << c.what;
        EXPECT_TRUE(m_open->IsDamaged()) << c.what;
    }
}

TEST_F(StoredFormTest, PrimitiveReferenceOwnerReadFromItsImage)
{
    // The subnet of a primitive's net reference is read from the reference's image while it is not loaded,
    // and the answer is the entry the loaded reference names; a loaded reference, another class, no entry
    // and a damaged image each give the answer of a load (false, or the load's fault).
    std::int32_t lineId = -1;
    std::int32_t subnetId = -1;
    std::int32_t netId = -1;
    std::int32_t otherSubnetId = -1;
    std::int32_t noOwnerId = -1;
    std::vector<std::int32_t> damagedIds;
    Build([&](LayoutDbBuilder& b) {
        TstLogicalBoard board = TstAddLogicalBoard(b, 2, 5);
        KpcbNet* net = board.AddNet("N1");
        otherSubnetId = board.AddSubnet(net)->GetId();   // the one asked for is not the net's first
        KpcbSubnet* subnet = board.AddSubnet(net);
        KlayLayoutPrim* line = board.layout->AddCircle(board.layers[0], KgeoCircle({0, 0}, 100));
        board.AddPrimRef(subnet, line);
        lineId = line->GetId();
        subnetId = subnet->GetId();
        netId = net->GetId();
        // The first of the four references is the owner; -1 stands for none, which is a valid
        // answer and not damage.
        noOwnerId = b.Base().PlaceImage(KpcbClassPrimRef, 1201, BeBytes().I32(-1).I32(-1).I32(-1).I32(-1));
        // An owner in a block never made, one past the identifiers, and a free one of the first block (made
        // for the objects above, whose identifiers stay far below 200).
        for (const BeBytes& image : {BeBytes().I32(0x100000), BeBytes().I32(0x2000000), BeBytes().I32(200)})
            damagedIds.push_back(b.Base().PlaceImage(KpcbClassPrimRef, 1201, image));
    });
    auto* line = Object<KlayLayoutPrim>(lineId);
    ASSERT_NE(line, nullptr);
    PkRodEntry* link = line->GetLinkedEntry();
    ASSERT_NE(link, nullptr);
    PkRodEntry* owner = nullptr;
    // Loading the line must leave its net reference unloaded, since the owner is read from the
    // image only in that state.
    ASSERT_TRUE(KpcbPrimRefImageOwner(link, &owner));
    EXPECT_EQ(owner, m_open->Rods().GetEntry(m_open.get(), subnetId));
    EXPECT_EQ(link->Object(), nullptr);   // nothing loaded
    PkRodEntry* otherClass = m_open->Rods().GetEntry(m_open.get(), otherSubnetId);
    // The refused call must also leave owner as it was, because the checks further down still
    // compare with the subnet's entry found above.
    EXPECT_FALSE(KpcbPrimRefImageOwner(otherClass, &owner));
    EXPECT_EQ(otherClass->Object(), nullptr);
    // Asked ahead, the same entry where the image tells it in place, else null; nothing loaded or raised.
    EXPECT_EQ(KpcbPrimRefImageOwnerAhead(link), owner);
    EXPECT_EQ(KpcbPrimRefImageOwnerAhead(otherClass), nullptr);
    EXPECT_EQ(KpcbPrimRefImageOwnerAhead(nullptr), nullptr);
    EXPECT_EQ(KpcbPrimRefImageOwnerAhead(m_open->Rods().GetEntry(m_open.get(), noOwnerId)), nullptr);
    // Looking up an identifier in a block that doesn't exist could add a page to the directory.
    // The count is taken before the damaged owners are asked about and must be the same
    // afterwards.
    const std::size_t pages = m_open->Rods().Pages().size();
    for (std::size_t i = 0; i < damagedIds.size(); ++i) {
        const PkRodEntry* ahead = KpcbPrimRefImageOwnerAhead(m_open->Rods().GetEntry(m_open.get(), damagedIds[i]));
        // Index 2 is the owner 200, whose block exists, so its entry is returned even though it is
        // free. The other two have no entry to return and give null.
        EXPECT_EQ(ahead != nullptr, i == 2) << "only the free entry of a made block is named, unchecked";
    }
    EXPECT_EQ(m_open->Rods().Pages().size(), pages) << "no page made ahead";
    EXPECT_FALSE(m_open->IsDamaged());
    EXPECT_EQ(link->Object(), nullptr);

    // This loads the reference, so the checks on the unloaded image have to come before it.
    auto* reference = dynamic_cast<KpcbPrimRef*>(line->GetLinkedObject());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Links().owner.Entry(), owner);
    EXPECT_EQ(reference->GetNet()->GetId(), netId);
    EXPECT_FALSE(KpcbPrimRefImageOwner(link, &owner));   // loaded: the object tells it

    EXPECT_FALSE(KpcbPrimRefImageOwner(nullptr, &owner));
    // True with a null owner means the image was read and names no owner, while false means the
    // image wasn't used for an answer. Until this call owner still holds the subnet's entry, so
    // the null must have been written by the call.
    ASSERT_TRUE(KpcbPrimRefImageOwner(m_open->Rods().GetEntry(m_open.get(), noOwnerId), &owner));
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(m_open->IsDamaged());
    for (std::int32_t id : damagedIds) {
        // Unlike the call that asks ahead, this one raises for all three, including the free entry
        // 200. The loop stands last because it leaves the database marked damaged.
        EXPECT_THROW(KpcbPrimRefImageOwner(m_open->Rods().GetEntry(m_open.get(), id), &owner), PkException) << id;
        EXPECT_TRUE(m_open->IsDamaged());
    }
}

TEST_F(StoredFormTest, PrimitiveReferenceWithDamagedEndTagRaises)
{
    // The owner is read in place only from a sound block: a reference whose block's end tag differs from
    // its head tag raises as its load would, while a sound one in the same file is still answered.
    std::int32_t soundId = -1;
    std::int32_t damagedId = -1;
    Build([&](LayoutDbBuilder& b) {
        soundId = b.Base().PlaceImage(KpcbClassPrimRef, 1201, BeBytes().I32(-1).I32(-1).I32(-1).I32(-1));
        damagedId = b.Base().PlaceImage(KpcbClassPrimRef, 1201, BeBytes().I32(-1).I32(-1).I32(-1).I32(-1));
    });
    // The position is read while the database is open, as Close destroys it and its entries.
    const std::uint32_t payload = m_open->Rods().GetEntry(m_open.get(), damagedId)->ImagePosition();
    // Build raises m_files before naming a file, so the present number gives back the path of the
    // file it wrote last.
    const std::string path = m_dir.File("netlist" + std::to_string(m_files) + ".pcb");
    Close();
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        std::uint8_t tag[4];
        file.seekg(payload - 4);
        file.read(reinterpret_cast<char*>(tag), sizeof tag);
        // The tag before the payload holds the block's size in its low 31 bits; the top bit is
        // masked off because it isn't part of the size.
        const std::uint32_t size = PkReadBe32(tag) & 0x7FFFFFFF;
        // Read big-endian, this is 32. It counts as damage only while the head tag holds something
        // else, so a change in the block's size needs a look here.
        const std::uint8_t damaged[4] = {0, 0, 0, 0x20};
        // The size includes both tags, so the end tag is the last four bytes of the block. With a
        // payload at 1000 and a size of 24, the block starts at 996 and its end tag at 1016.
        file.seekp(payload - 4 + size - 4);
        file.write(reinterpret_cast<const char*>(damaged), sizeof damaged);
        ASSERT_TRUE(file.good());
    }
    m_open = std::make_unique<PkDatabase>(m_classes);
    ASSERT_TRUE(m_open->Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));

    // Starting from an entry instead of null lets the next check show that the call itself set
    // owner to null.
    PkRodEntry* owner = m_open->Rods().GetEntry(m_open.get(), 0);
    ASSERT_TRUE(KpcbPrimRefImageOwner(m_open->Rods().GetEntry(m_open.get(), soundId), &owner));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(KpcbPrimRefImageOwnerAhead(m_open->Rods().GetEntry(m_open.get(), damagedId)), nullptr);
    EXPECT_FALSE(m_open->IsDamaged()) << "asking ahead reports nothing";
    // This must come after the sound reference and the call that asks ahead, since the fault marks
    // the whole database damaged.
    EXPECT_THROW(KpcbPrimRefImageOwner(m_open->Rods().GetEntry(m_open.get(), damagedId), &owner), PkException);
    EXPECT_TRUE(m_open->IsDamaged());
}
