// The view boxes of a context and the text of a failed open: the home view of an extent (small extents
// keep the old one), the whole area from the board outline or the layout area, and the failure text with
// one line per distinct message, each line and the whole text bounded however long the path.
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/khbv_open_failure.h"
#include "viewer/core/khbv_path_text.h"
#include "viewer/core/khbv_view_boxes.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_mb_code_set.h"
#include "geometry/kgeo_circle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void AddCircle(KhbvDisplayDB& database, const char* layer, KgeoPoint centre, std::int32_t radius)
{
    auto* prim = new KhbvDBPrim();
    const KgeoCircle circle(centre, radius);
    prim->AddFigure(&circle);
    KhbvDBNoun noun;
    noun.SetKind(KhbvKindLine);
    database.AddPrim(layer, 1, noun, prim);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

TEST(ViewBoxes, HomeAndWholeArea)
{
    const KgeoBox old(0, 0, 10, 10);
    EXPECT_EQ(KhbvHomeViewBox(KgeoBox(0, 0, 10000, 2000), old), KgeoBox(-500, -100, 10500, 2100));
    EXPECT_EQ(KhbvHomeViewBox(KgeoBox(0, 0, 1000, 5000), old), old);   // 1000 units across: too small
    EXPECT_EQ(KhbvHomeViewBox(KgeoBox(0, 0, 5000, 900), old), old);

    KhbvDisplayDB database;
    AddCircle(database, "WIR1", {0, 0}, 100000);
    EXPECT_EQ(KhbvWholeAreaBox(database, false, old), old);   // neither outline nor layout area
    AddCircle(database, "LAYOUT", {0, 0}, 50000);
    EXPECT_EQ(KhbvWholeAreaBox(database, false, old), KgeoBox(-55000, -55000, 55000, 55000));
    AddCircle(database, "BOARD", {0, 0}, 10000);   // the board outline wins over the layout area
    EXPECT_EQ(KhbvWholeAreaBox(database, false, old), KgeoBox(-11000, -11000, 11000, 11000));
}

TEST(OpenFailureText, OneLinePerDistinctMessageAndBounded)
{
    KhbvUseMessageModule();
    KErrorStack::Clear();
    for (std::int32_t number : {9002, 9002, 55036, 9002})
        KErrorStack::Push(number, KSeverityError);
    const std::vector<std::string> lines = Lines(KhbvOpenFailureText("/data/a.pcb"));
    ASSERT_EQ(lines.size(), 3u);   // the same number twice in a row gives one line
    EXPECT_EQ(lines[1], "Opening database file [/data/a.pcb] failed.");
    EXPECT_EQ(lines[0], lines[2]);

    KErrorStack::Clear();
    for (std::int32_t number = 55036; number <= 55041; ++number)
        KErrorStack::Push(number, KSeverityError);
    const std::string longPath = "/" + std::string(5000, 'p') + ".pcb";
    const std::string text = KhbvOpenFailureText(longPath.c_str());
    EXPECT_LE(text.size(), 4095u);
    for (const std::string& line : Lines(text))
        EXPECT_LE(line.size(), 255u);
    KErrorStack::Clear();
}

TEST(OpenFailureText, APathShowsItsCharactersInTheCodeSetOfTheMessages)
{
    KhbvUseMessageModule();
    KErrorStack::Clear();
    KErrorStack::Push(55036, KSeverityError);
    // UTF-8 names of the file system; a text of the plain code set is Windows-1252.
    KMbResetCodeSet(KMbCodeSetPlain);
    EXPECT_EQ(KhbvOpenFailureText("/tmp/dir \xC3\xA4/a.pcb"), "Opening database file [/tmp/dir \xE4/a.pcb] failed.");
    EXPECT_EQ(KhbvPathText("/tmp/\xE5\x9F\xBA\xE6\x9D\xBF.pcb"), "/tmp/??.pcb");   // not in the code set
    KMbResetCodeSet(KMbCodeSetSjis);
    EXPECT_EQ(KhbvPathText("/tmp/\xE5\x9F\xBA\xE6\x9D\xBF.pcb"), "/tmp/\x8A\xEE\x94\xC2.pcb");
    KMbResetCodeSet();
    KErrorStack::Clear();
}
