// The parameter file of a design: its bytes, reading back what it wrote (names with quotes, backslashes,
// "%" and two-byte characters), rows that are refused, and the use switch.
#include "foundation/kio_rsc_tokenizer.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/khbv_rsc_io.h"
#include "viewer/core/tests/hbv_warning_lines.h"

#include "platform/res/res_module.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A design's display layers as the board reader leaves them: WIR1, WIR2 and a documentation layer SILK.
std::unique_ptr<KhbvDisplayDB> Design()
{
    auto database = std::make_unique<KhbvDisplayDB>();
    for (const auto& [name, documentation] : {std::pair{"WIR1", 0}, std::pair{"WIR2", 0}, std::pair{"SILK", 1}}) {
        KhbvDispLayer* layer = database->LayerListA().FindOrAdd(name, documentation);
        layer->SetVisible(1);
        layer->SetColour(2);
    }
    return database;
}

class ParamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldModule_ = ResCurrentModule();
        ResSetCurrentModule(&KhbvMessageModule(false));
    }
    void TearDown() override { ResSetCurrentModule(oldModule_); }

    TstTempDir dir_;
    std::string design_ = dir_.File("board.pcb");
    ResModule* oldModule_ = nullptr;
};

const std::string kBanner(54, '#');

}  // namespace

TEST_F(ParamFileTest, WrittenBytes)
{
    const auto database = Design();
    database->LayerListA().At(1)->SetVisible(0);
    database->LayerListA().At(2)->SetMode(1);
    database->LayerListA().At(2)->SetColour(151);
    KhbvVisLayGrp* group = database->LayerGroups().AddUser("say \"top\" 100%");
    group->AddLayerName("WIR1");
    group->AddLayerName("[DOC]SILK");
    KhbvRscIO io(*database, design_.c_str(), 1);
    ASSERT_EQ(io.Write(), 1);
    EXPECT_EQ(ReadText(dir_.File("board.pcb.hbvp")),
              kBanner + "\n# Parameter file generated automatically by HB-Viewer.\n# Resource version:1.0\n" +
                  kBanner + "\nLayerSettingTable 4 {\n\t\"WIR1\" 1 2 0\n\t\"WIR2\" 0 2 0\n\t\"[DOC]SILK\" 1 151 1\n}\n"
                  "VisibleLayerGroups 2 {\n\t\"say \\\"top\\\" 100%\" ( \"WIR1\" \"[DOC]SILK\" )\n}\n" +
                  kBanner + "\n#  End of File\n" + kBanner + "\n");
}

// A double quote or backslash in a name must not corrupt the file: group names and layer names alike are
// escaped and read back as written.
TEST_F(ParamFileTest, EveryNameReadsBackAsWritten)
{
    // Names spelt as numbers read back as the words they are.
    const char* const awkward[] = {"q\"uote", "back\\slash\\", "100%s", "\x95\x5c\x83\x5c", "#not a comment", "", "12", "-0.5"};
    const int count = static_cast<int>(std::size(awkward));
    auto written = Design();
    for (const char* name : awkward)
        written->LayerListA().FindOrAdd(name, 0)->SetColour(7);
    for (const char* name : awkward) {
        KhbvVisLayGrp* group = written->LayerGroups().AddUser(name);
        for (const char* layer : awkward)
            group->AddLayerName(layer);
    }
    ASSERT_EQ(KhbvRscIO(*written, design_.c_str(), 1).Write(), 1);

    auto read = Design();
    for (const char* name : awkward)
        read->LayerListA().FindOrAdd(name, 0);
    ASSERT_EQ(KhbvRscIO(*read, design_.c_str(), 1).Read(), 1);
    for (const char* name : awkward) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read->LayerListA().Find(name, 0)->Colour(), 7);
        const KhbvVisLayGrp* group = read->LayerGroups().FindUser(name);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->LayerNameCount(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_STREQ(group->LayerNameAt(i), awkward[i]);
    }
    EXPECT_EQ(KhbvRscIO(*read, design_.c_str(), 1).Text(), KhbvRscIO(*written, design_.c_str(), 1).Text());
}

// A group of more layers than one line of the file holds goes on over further lines, each within the
// reader's limit, and reads back whole.
TEST_F(ParamFileTest, ALongGroupGoesOnOverLinesTheReaderTakes)
{
    auto written = Design();
    KhbvVisLayGrp* group = written->LayerGroups().AddUser("many");
    for (int i = 0; i < 400; ++i)
        group->AddLayerName(("DOCUMENT_LAYER_" + std::to_string(i)).c_str());
    ASSERT_EQ(KhbvRscIO(*written, design_.c_str(), 1).Write(), 1);
    std::istringstream lines(ReadText(dir_.File("board.pcb.hbvp")));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(line.size(), static_cast<std::size_t>(kRscLineMax)) << "line " << count + 1;

    auto read = Design();
    ASSERT_EQ(KhbvRscIO(*read, design_.c_str(), 1).Read(), 1);
    const KhbvVisLayGrp* reread = read->LayerGroups().FindUser("many");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->LayerNameCount(), 400);
    EXPECT_EQ(KhbvRscIO(*read, design_.c_str(), 1).Text(), KhbvRscIO(*written, design_.c_str(), 1).Text());
}

// Rows of the wrong shape are left out (a bad colour becomes 0), each with a warning; the file then counts
// as damaged: one more warning says it is kept, and no write of these settings goes over it.
TEST_F(ParamFileTest, RowsOfTheWrongShapeAreLeftOutWithAWarning)
{
    std::ofstream(dir_.File("board.pcb.hbvp"))
        << "LayerSettingTable 4 {\n"
           "\t\"WIR1\" 1 200 5\n"          // colour outside 0..151 becomes 0, mode 5 counts as 1
           "\t\"WIR2\" x 3 0\n"            // not a number: left out
           "\t\"[doc]SILK\" 0 9 0\n"       // any case of the prefix
           "\t\"GONE\" 1 1 1\n"            // a layer the design does not have: quietly ignored
           "}\n"
           "VisibleLayerGroups 2 {\n"
           "\t\"A\" ( \"WIR1\" 5 \"[DOC]SILK\" )\n"
           "\t\"A\" ( \"WIR2\" )\n"
           "\t\"B\" \"no list\"\n"
           "}\n";
    const auto database = Design();
    int result = 0;
    const std::vector<std::string> warnings = HbvWarningsOf([&] { result = KhbvRscIO(*database, design_.c_str(), 1).Read(); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("row 1 gives layer [WIR1] a colour outside 0 to 151"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("row 2 of the layer settings is left out"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("row 3 of the visible-layer groups is left out"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find("[" + dir_.File("board.pcb.hbvp") + "] cannot be read whole"), std::string::npos) << warnings[3];
    EXPECT_TRUE(database->ParamFileKept());
    const std::string before = ReadText(dir_.File("board.pcb.hbvp"));
    EXPECT_EQ(KhbvRscIO(*database, design_.c_str(), 1).Write(), 0);
    EXPECT_EQ(ReadText(dir_.File("board.pcb.hbvp")), before);
    const KhbvDispLayer* wir1 = database->LayerListA().Find("WIR1", 0);
    EXPECT_EQ(wir1->Colour(), 0);
    EXPECT_EQ(wir1->Mode(), 1);
    EXPECT_EQ(wir1->Visible(), 1);
    EXPECT_EQ(database->LayerListA().Find("WIR2", 0)->Colour(), 2);
    EXPECT_EQ(database->LayerListA().Find("SILK", 1)->Colour(), 9);
    EXPECT_EQ(database->LayerListA().Find("SILK", 1)->Visible(), 0);
    const KhbvVisLayGrp* a = database->LayerGroups().FindUser("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->LayerNameCount(), 3) << "a number in the list names a layer";
    EXPECT_STREQ(a->LayerNameAt(1), "5");
    EXPECT_STREQ(a->LayerNameAt(2), "[DOC]SILK");
    EXPECT_EQ(database->LayerGroups().FindUser("B"), nullptr);
    EXPECT_EQ(database->LayerGroups().UserCount(), 1);
}

TEST_F(ParamFileTest, TheUseSwitchAndUnwritablePlaces)
{
    const auto database = Design();
    std::ofstream(dir_.File("board.pcb.hbvp")) << "LayerSettingTable 4 {\n\t\"WIR1\" 0 9 0\n}\n";
    EXPECT_EQ(KhbvRscIO(*database, design_.c_str(), 0).Read(), 0);
    EXPECT_EQ(database->LayerListA().Find("WIR1", 0)->Colour(), 2);
    EXPECT_EQ(KhbvRscIO(*database, design_.c_str(), 0).Write(), 0);
    EXPECT_EQ(ReadText(dir_.File("board.pcb.hbvp")), "LayerSettingTable 4 {\n\t\"WIR1\" 0 9 0\n}\n");
    EXPECT_EQ(KhbvRscIO(*database, dir_.File("missing/board.pcb").c_str(), 1).Write(), 0);
    EXPECT_EQ(KhbvRscIO(*database, dir_.File("none.pcb").c_str(), 1).Read(), 1) << "a missing file reads as empty";
}
