// The parameter root: its stored form, the collection of its objects by kind, the deletion of its tools and
// list, its iteration over damaged lists, and what the viewer reads from a whole design's parameters (the
// demo root of the test builder): the answers, the dimension settings reset at every open, and no object
// marked modified by reading.
#include "params_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/params/kpara_bitmap.h"
#include "model/params/kpara_container.h"
#include "model/params/kpara_dimension.h"
#include "model/params/kpara_hole_text.h"
#include "model/params/kpara_lay_tools.h"
#include "model/params/kpara_layer_refs.h"
#include "model/params/kpara_list_params.h"
#include "model/params/kpara_tool_holders.h"
#include "model/params/kpara_view_settings.h"
#include "model/params/kpara_wir2_cmpr.h"
#include "pattern/kpat_dim_settings.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/param_walker.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Records the order in which objects are destroyed.
std::vector<std::string>& Destroyed()
{
    static std::vector<std::string> names;
    return names;
}

class TstTool : public PkObject {
public:
    explicit TstTool(std::string name) : m_name(std::move(name)) {}
    ~TstTool() override { Destroyed().push_back(m_name); }

private:
    std::string m_name;
};

class TstKindParam : public KparaParaBase {
public:
    TstKindParam(std::int32_t kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
    ~TstKindParam() override { Destroyed().push_back(m_name); }
    std::int32_t GetParamKind() const override { return m_kind; }
    int CopyFrom(KparaParaBase*) override { return 0; }

private:
    std::int32_t m_kind;
    std::string m_name;
};

class ParamRootTest : public ParamsTest {
protected:
    ParamRootTest() { Destroyed().clear(); }
    ~ParamRootTest() override { KpatProcessDimSettings() = KpatDimSettings(); }

    KparaParaBase* Append(KparaParaBase* param)
    {
        EXPECT_TRUE(KlayListAppend(m_root, param, KparaParaBase::ListKind()));
        return param;
    }
    std::string DemoPath() const { return m_dir.File("demo.pcb"); }
    // A board with the demo parameter root.
    void WriteDemo(const TstParamPlan& plan = {})
    {
        LayoutDbBuilder b(DemoPath(), m_classes);
        b.AddUserNames({"builder"});
        b.AddHeader(KlayKindBoard);
        b.AddStatus(true);
        TstAddDemoParamRoot(b.Base(), plan);
        ASSERT_TRUE(b.Close());
    }

    KparaContainer* m_root = Make<KparaContainer>();
};

}  // namespace

TEST_F(ParamRootTest, StoredFormAfterTheContainerPart)
{
    const std::int32_t first = FirstImageId();
    const Bytes image = BeBytes().I32(5).I32(first + 1).I32(1).I32(77).I32(-1).I32(first + 2).I32(-1);
    TstFlatValues edit;
    edit.ints = {3, 4};
    BeBytes element;
    TstAppendParaBase(element, first, first + 1, first + 1);
    element.Raw(TstFlatImage(KparaWirNetEdt::kLayout, edit));
    const std::vector<std::int32_t> ids = Place({{KparaClassContainer, 1201, image},
                                                 {KparaClassWirNetEdt, 1201, element},
                                                 {KparaClassLayTools, 1201, TstLayToolsBytes({}, 1201)}});
    auto* root = Loaded<KparaContainer>(ids[0]);
    EXPECT_EQ(root->GetValue(), 5);
    EXPECT_EQ(root->Kept(), 77);
    EXPECT_EQ(root->ParamListHead().count, 1);
    EXPECT_EQ(root->ToolRef(KparaContainer::kLayTools).Id(), ids[2]);
    EXPECT_EQ(WrittenOf(root), image);
    EXPECT_FALSE(IsModified(root));

    KparaParamRecord record;
    EXPECT_EQ(root->CollectParams(record), 1);
    EXPECT_EQ(record.firstTool, nullptr);
    EXPECT_EQ(record.layTools, Loaded<KparaLayTools>(ids[2]));
    EXPECT_EQ(record.byKind[KparaKindWirNetEdt], Loaded<KparaWirNetEdt>(ids[1]));
    EXPECT_EQ(WrittenOf(Make<KparaContainer>()),
              BeBytes().I32(0).I32(-1).I32(0).I32(0).I32(-1).I32(-1).I32(-1).Bytes());
}

TEST_F(ParamRootTest, CollectParamsFillsTheSlotsByKindTheLaterOneWinning)
{
    KparaParamRecord empty;
    empty.byKind[0] = reinterpret_cast<KparaParaBase*>(&empty);   // set to null by the collection
    EXPECT_EQ(m_root->CollectParams(empty), 1);
    EXPECT_EQ(empty.firstTool, nullptr);
    EXPECT_EQ(empty.layTools, nullptr);
    EXPECT_EQ(empty.thirdTool, nullptr);
    for (KparaParaBase* param : empty.byKind)
        EXPECT_EQ(param, nullptr);

    KparaParaBase* dimension = Append(Make<KparaDimension>());
    Append(Make<TstKindParam>(13, "beyond"));
    KparaParaBase* refs = Append(Make<KparaLayerRefsTbl>());
    Append(Make<KparaPlot>());
    Append(Make<TstKindParam>(-1, "negative"));
    KparaParaBase* laterPlot = Append(Make<KparaPlot>());
    auto* tool = Make<TstTool>("tool");
    m_root->SetTool(KparaContainer::kThirdTool, tool->GetRodEntry());
    ClearModified(m_root);

    KparaParamRecord record;
    EXPECT_EQ(m_root->CollectParams(record), 1);
    EXPECT_EQ(record.thirdTool, tool);
    for (std::int32_t kind = 0; kind < KparaKindCount; ++kind) {
        KparaParaBase* expected = kind == 0 ? dimension : kind == 7 ? refs : kind == 5 ? laterPlot : nullptr;
        EXPECT_EQ(record.byKind[std::size_t(kind)], expected) << kind;
    }
    EXPECT_FALSE(IsModified(m_root));
}

TEST_F(ParamRootTest, DeletionTakesTheToolsFirstThenEveryElement)
{
    for (const char* name : {"first", "tools", "third"}) {
        const KparaContainer::Tool tool = name[0] == 'f' ? KparaContainer::kFirstTool
                                          : name[0] == 't' && name[1] == 'o' ? KparaContainer::kLayTools
                                                                             : KparaContainer::kThirdTool;
        m_root->SetTool(tool, Make<TstTool>(name)->GetRodEntry());
    }
    for (const char* name : {"a", "b", "c"})
        Append(Make<TstKindParam>(1, name));

    EXPECT_EQ(m_root->DeleteTool(KparaContainer::kThirdTool), 1);
    EXPECT_TRUE(m_root->ToolRef(KparaContainer::kThirdTool).IsNull());
    EXPECT_EQ(m_root->DeleteTool(KparaContainer::kThirdTool), 1);   // null: nothing more
    EXPECT_EQ(Destroyed(), std::vector<std::string>({"third"}));

    EXPECT_EQ(m_root->DeleteAllParams(), 1);
    EXPECT_EQ(m_root->ParamListHead().count, 0);
    EXPECT_TRUE(m_root->ParamListHead().last.IsNull());
    EXPECT_EQ(Destroyed(), std::vector<std::string>({"third", "a", "b", "c"}));

    Append(Make<TstKindParam>(2, "d"));
    delete m_root;
    EXPECT_EQ(Destroyed(), std::vector<std::string>({"third", "a", "b", "c", "first", "tools", "d"}));
}

TEST_F(ParamRootTest, AnElementThatCannotBeUnlinkedStopsTheDeletion)
{
    PkRodEntry* a = Append(Make<TstKindParam>(1, "a"))->GetRodEntry();
    Append(Make<TstKindParam>(1, "b"));
    m_root->ParamListHead().count = 0;   // the owner's count disagrees: no element can be taken out
    EXPECT_EQ(m_root->DeleteAllParams(), 1);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(Destroyed(), std::vector<std::string>({"a"}));   // deleted once, then the deletion stopped
    EXPECT_TRUE(a->IsDeleted());
}

TEST_F(ParamRootTest, Issue18TheRootsDeletionsPassOverTheRootItself)
{
    // Damaged references that lead back to the root: a tool object that owns the root, and a list element
    // that lists the root among its entries. Deleting them deletes everything but the root.
    auto* holder = Make<KparaLayUtil>();
    holder->Values().refs[1].Assign(m_root);
    m_root->SetTool(KparaContainer::kFirstTool, holder->GetRodEntry());
    auto* table = Make<KparaHoleTextTable>();
    table->AddEntry();
    const_cast<KlayWordArray&>(table->Entries()).SetEntryAt(0, m_root->GetRodEntry());
    Append(table);
    const PkRodEntry* holderEntry = holder->GetRodEntry();
    const PkRodEntry* tableEntry = table->GetRodEntry();

    EXPECT_EQ(m_root->DeleteTool(KparaContainer::kFirstTool), 1);
    EXPECT_EQ(m_root->DeleteAllParams(), 1);
    EXPECT_TRUE(holderEntry->IsDeleted());
    EXPECT_TRUE(tableEntry->IsDeleted());
    EXPECT_FALSE(m_root->GetRodEntry()->IsDeleted());
    EXPECT_TRUE(m_root->ToolRef(KparaContainer::kFirstTool).IsNull());
    EXPECT_EQ(m_root->ParamListHead().count, 0);
}

TEST_F(ParamRootTest, AListElementOfAnotherClassIsDamagedData)
{
    Append(Make<KparaDimension>());
    auto* stranger = Make<TstTool>("stranger");
    auto* last = dynamic_cast<KparaParaBase*>(m_root->ParamListHead().last.Get());
    last->Links().next.Assign(stranger);   // the ring leads out of the parameter objects
    KparaParamRecord record;
    EXPECT_THROW(m_root->CollectParams(record), PkException);
}

TEST_F(ParamRootTest, TheViewerReadsTheDemoDesignWithoutChangingIt)
{
    // The demo written today, and with the version-dependent objects as version 802 wrote them: only the
    // layout tools of 802 change when read (they are upgraded) and are marked modified.
    for (const std::int32_t version : {1201, 802}) {
        SCOPED_TRACE(version);
        WriteDemo(TstParamPlan{version, 64});
        KlayDatabase database(m_classes);
        ASSERT_EQ(database.Open(DemoPath().c_str(), KlayKindBoard, KlayOpenForViewing), 1);
        auto* root = dynamic_cast<KparaContainer*>(database.GetParamRoot());
        ASSERT_NE(root, nullptr);

        const KparaViewSettings settings = KparaReadViewSettings(root);
        ASSERT_NE(settings.displaySet, nullptr);
        for (int g = 0; g < 3; ++g) {
            const auto& group = settings.displaySet->Group(g);
            ASSERT_EQ(group.Count(), 64) << g;
            for (std::int32_t layer = 0; layer < group.Count(); ++layer) {
                ASSERT_EQ(group[layer] & 3, 3) << g << " " << layer;   // data and documentation side shown
            }
        }
        ASSERT_NE(settings.layerAttrs, nullptr);
        EXPECT_EQ(settings.layerAttrs->Group(1).Count(), 64);
        ASSERT_NE(settings.grids[1], nullptr);
        EXPECT_EQ(settings.grids[1]->pairs[1], (KparaGridPair{100000, 100000}));
        EXPECT_EQ(settings.gridShown, 1);
        EXPECT_EQ(settings.wireBondFlag, 1);
        EXPECT_EQ(KpatProcessDimSettings().arrowLength, 120000);
        EXPECT_NE(settings.params.firstTool, nullptr);
        EXPECT_NE(settings.params.thirdTool, nullptr);
        for (std::int32_t kind = 0; kind < KparaKindCount; ++kind)
            EXPECT_NE(settings.params.byKind[std::size_t(kind)], nullptr) << kind;

        auto* groups = dynamic_cast<KparaLayerRefsTbl*>(settings.params.byKind[KparaKindLayerRefsTbl]);
        ASSERT_NE(groups, nullptr);
        ASSERT_EQ(groups->Count(), 2);
        EXPECT_STREQ(groups->SetAt(0)->Name().Text(), "ALL");
        EXPECT_STREQ(groups->SetAt(1)->Name().Text(), "OUTER");
        ASSERT_EQ(groups->SetAt(0)->Bitmaps().Count(), 6);
        EXPECT_EQ(groups->SetAt(0)->BitmapAt(0)->Words().ValueAt(1), -1);   // layers 32 to 63

        // Every object the parameters reach is read once; reading marks nothing but an upgrade.
        EXPECT_GT(TstWalkParamRoot(database), 70);
        PkDatabase& store = *root->GetDatabase();
        std::vector<std::int32_t> marked;
        std::set<std::int32_t> classes;
        for (std::int32_t id = 0; id < store.Rods().NextId(); ++id) {
            const PkRodEntry* entry = store.Rods().GetEntry(&store, id);
            if (entry && entry->Object() && (entry->flags & kPkEntryModified))
                marked.push_back(entry->Object()->GetClassId());
            if (entry && entry->Object() && entry->Object()->GetClassId() > 17000)
                classes.insert(entry->Object()->GetClassId());
        }
        EXPECT_EQ(marked, version == 802 ? std::vector<std::int32_t>{KparaClassLayTools} : std::vector<std::int32_t>{});
        EXPECT_EQ(classes.size(), 74u);   // an object of every parameter class
        database.CloseWithoutSave();
    }
}

TEST_F(ParamRootTest, EveryChangedByteOfTheDemoEndsInAReadOrARefusalAndTheRootDeletesWhatItOwns)
{
    // The demo with the version-dependent objects as version 802 wrote them, then the same file with one
    // byte changed at a time: each variant is read as the viewer reads it, walked, and its root deleted
    // with everything it owns; damaged data ends in PkException, never in a crash (AddressSanitizer).
    WriteDemo(TstParamPlan{802, 8});
    std::vector<char> original;
    {
        std::ifstream in(DemoPath(), std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    KlaySetVersionAutoAccept(true);
    int deleted = 0;
    // Every 31st byte: the steps fall on every position within the 4-byte fields.
    for (std::size_t at = 0; at < original.size(); at += 31) {
        std::vector<char> bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ (at % 2 ? 0xFF : 0x01));
        const std::string damaged = m_dir.File("damaged.pcb");
        std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        KlayDatabase database(m_classes);
        if (!database.Open(damaged.c_str(), KlayKindBoard, KlayOpenForViewing))
            continue;
        try {
            TstWalkParamRoot(database);
            if (PkObject* root = database.GetParamRoot()) {
                delete root;
                ++deleted;
            }
        } catch (const PkException&) {
        }
        database.CloseWithoutSave();
    }
    KlaySetVersionAutoAccept(false);
    KErrorStack::Clear();
    KpatProcessDimSettings() = KpatDimSettings();
    EXPECT_GT(deleted, 0);
}

TEST_F(ParamRootTest, EveryOpenStartsFromTheDefaultDimensionSettings)
{
    auto* dimension = Make<KparaDimension>();
    KparaDimValues values;
    values.arrowLength = 5;
    dimension->SetValues(values);
    Append(dimension);
    KparaReadViewSettings(m_root);
    EXPECT_EQ(KpatProcessDimSettings().arrowLength, 5);

    // The next design has no dimension parameters, then no parameter root at all.
    KparaReadViewSettings(Make<KparaContainer>());
    EXPECT_EQ(KpatProcessDimSettings(), KpatDimSettings());
    KparaReadViewSettings(m_root);
    KparaReadViewSettings(nullptr);
    EXPECT_EQ(KpatProcessDimSettings(), KpatDimSettings());
}

TEST_F(ParamRootTest, TheWireBondFlagFollowsTheToolsToEitherWiringClass)
{
    // Tools naming a wiring holder whose reference 21 names the first wiring class, tools naming one whose
    // reference 21 names the second class, tools naming a holder without reference 21, and tools without
    // a holder.
    const std::int32_t first = FirstImageId();
    const auto tools = [](std::int32_t holder) {
        TstLayToolsImage image;
        image.refs = {holder, -1, -1};
        return TstLayToolsBytes(image, 1201);
    };
    const auto holder = [](std::int32_t wiring) {
        TstFlatValues values;
        values.refs.assign(22, -1);
        values.refs[20] = wiring;
        return TstFlatImage(KparaLayWire::kLayout, values);
    };
    TstWirImage wiring;
    wiring.values.assign(21, 0);
    wiring.values[20] = 0x1000;   // bit 0 clear
    TstWir2Image wiring2;
    wiring2.ints.assign(21, 0);
    wiring2.ints[20] = 0x1001;
    const std::vector<std::int32_t> ids = Place({
        {KparaClassLayTools, 1201, tools(first + 1)},  {KparaClassLayWire, 1201, holder(first + 2)},
        {KparaClassWirCmPr, 1201, TstWirBytes(wiring)}, {KparaClassLayTools, 1201, tools(first + 4)},
        {KparaClassLayWire, 1201, holder(first + 5)},   {KparaClassWir2CmPr, 1201, TstWir2Bytes(wiring2, 1201)},
        {KparaClassLayTools, 1201, tools(first + 7)},  {KparaClassLayWire, 1201, holder(-1)},
        {KparaClassLayTools, 1201, tools(-1)},
    });
    ASSERT_EQ(ids[0], first);
    const struct {
        const char* what;
        std::int32_t tools;
        int flag;
    } cases[] = {
        {"first wiring class, bit 0 clear", ids[0], 0},
        {"second wiring class, bit 0 set", ids[3], 1},
        {"no wiring parameters", ids[6], 1},
        {"no wiring holder", ids[8], 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KparaWireBondFlag(Loaded<KparaLayTools>(c.tools)), c.flag) << c.what;
    EXPECT_EQ(KparaWireBondFlag(nullptr), 1);
}
