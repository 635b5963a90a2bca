// CSV files of grid cells: the quoting of written fields, round trips through Python's csv module (strict)
// and Perl's Text::CSV_XS in both directions, line ends read as a text-mode read gives them, growing the
// view without losing rows a filter hides, state words, short lines, and refusals.
#include "toolkit/grid/tests/grid_fixture.h"
#include "toolkit/grid/tests/oracle.h"

#include "testing/file_size_limit.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

class CsvTest : public GridTest {
protected:
    std::string Path(const char* name) const { return env.Directory() + "/" + name; }
    // The names in the test's folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(env.Directory()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The grid's data cells as rows of texts (null as empty).
    static Rows CellsOf(KtkGrid* grid)
    {
        Rows rows;
        for (int r = 0; r < grid->VisibleRowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < grid->VisibleColumnCount(); ++c) {
                const char* text = grid->CellSet()->GetTextAt(c, r);
                rows.back().push_back(text ? text : "");
            }
        }
        return rows;
    }
    KtkGrid* Filled(const Rows& rows)
    {
        KtkGrid* grid = MakeGrid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 0, 0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                grid->SetCellText(rows[r][c].c_str(), static_cast<int>(c), static_cast<int>(r));
        }
        return grid;
    }
};

// Texts that exercise every quoting rule; carriage returns appear alone and before line feeds.
const Rows kTricky = {
    {"plain", "comma, here", "\"quoted\" twice \"\""},
    {"line\nfeed", "cr\ronly", "crlf\r\ninside"},
    {"", "\xe9t\xe9 \x82\xa0", "trailing,"},
    {"  spaces  ", "tab\there", ""},
};

// What a text-mode read makes of a text: "\r\n" becomes "\n".
Rows textMode(Rows rows)
{
    for (auto& row : rows) {
        for (std::string& field : row) {
            for (std::size_t at; (at = field.find("\r\n")) != std::string::npos;)
                field.erase(at, 1);
        }
    }
    return rows;
}

TEST_F(CsvTest, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    KtkGrid* grid = Filled({{"a,\"b\"", "x\r\ny", ""}, {"cr\rkept", "plain", "last"}});
    const std::string path = Path("quoted.csv");
    EXPECT_EQ(grid->WriteCsv(path.c_str(), 0), 1);
    EXPECT_EQ(ReadFile(path), "\"a,\"\"b\"\"\",\"x\ny\",\r\n\"cr\rkept\",plain,last\r\n");
}

// The file is replaced once the new one is whole: a write that fails half-way (the disk full) leaves the
// old file as it was and no stray file beside it.
TEST_F(CsvTest, AFailedWriteLeavesTheOldFile)
{
    KtkGrid* grid = Filled(kTricky);
    const std::string path = Path("kept.csv");
    WriteFile(path, "old,file\r\n");
    const std::vector<std::string> before = Names();
    {
        const TstFileSizeLimit diskFull(16);
        EXPECT_EQ(grid->WriteCsv(path.c_str(), 0), 0);
    }
    EXPECT_EQ(ReadFile(path), "old,file\r\n");
    EXPECT_EQ(Names(), before) << "a new file was left behind";
    ASSERT_EQ(grid->WriteCsv(path.c_str(), 0), 1);
    EXPECT_EQ(PythonReads(path, "excel"), textMode(kTricky));
}

TEST_F(CsvTest, WrittenFilesReadTheSameInPythonAndPerl)
{
    KtkGrid* grid = Filled(kTricky);
    const std::string path = Path("ours.csv");
    ASSERT_EQ(grid->WriteCsv(path.c_str(), 0), 1);
    EXPECT_EQ(PythonReads(path, "excel"), textMode(kTricky));
    EXPECT_EQ(PerlReads(path), textMode(kTricky));
}

TEST_F(CsvTest, FilesOfPythonAndPerlReadAsTheyWrote)
{
    for (bool python : {true, false}) {
        const std::string path = Path(python ? "python.csv" : "perl.csv");
        if (python)
            PythonWrites(path, kTricky);
        else
            PerlWrites(path, kTricky);
        KtkGrid* grid = MakeGrid(3, 4, 0, 0);
        ASSERT_EQ(grid->ReadCsv(path.c_str(), 0), 1) << path;
        EXPECT_EQ(CellsOf(grid), textMode(kTricky)) << path;
    }
}

TEST_F(CsvTest, LineEndsReadAsATextModeReadGivesThem)
{
    const std::string path = Path("ends.csv");
    WriteFile(path, "a\r\nb\rc,\"d\r\ne\"\r\nlast");
    KtkGrid* grid = MakeGrid(2, 3, 0, 0);
    ASSERT_EQ(grid->ReadCsv(path.c_str(), 0), 1);
    EXPECT_EQ(CellsOf(grid), (Rows{{"a", ""}, {"b\rc", "d\ne"}, {"last", ""}}));
}

TEST_F(CsvTest, ReadingGrowsTheViewAndKeepsRowsAFilterHides)
{
    KtkGrid* grid = MakeGrid(2, 5, 1, 0);
    grid->CellSet()->SetHeaderLimits(-1, 0);
    for (int r = 0; r < 5; ++r) {
        grid->SetCellText(("N" + std::to_string(r)).c_str(), -1, r);
        grid->SetCellText("hidden data", 1, r);
    }
    grid->FilterRows("N[01]", -1, 1);
    ASSERT_EQ(grid->VisibleRowCount(), 2);
    std::string text;
    for (int line = 0; line < 4; ++line)
        text += "a" + std::to_string(line) + ",b,c,d\r\n";   // from the selectable header column -1 on
    const std::string path = Path("grow.csv");
    WriteFile(path, text);
    ASSERT_EQ(grid->ReadCsv(path.c_str(), 0), 1);
    EXPECT_EQ(grid->VisibleRowCount(), 4);
    EXPECT_EQ(grid->VisibleColumnCount(), 3);
    EXPECT_EQ(grid->RowCount(), 7);   // the three hidden rows stay, two new ones follow them
    EXPECT_STREQ(grid->CellText(1, 4), "hidden data");
    EXPECT_STREQ(grid->CellText(-1, 3), "N3");
    EXPECT_STREQ(grid->CellSet()->GetTextAt(-1, 3), "a3");
    EXPECT_STREQ(grid->CellSet()->GetTextAt(2, 3), "d");
    EXPECT_TRUE(grid->CellSet()->CheckInvariants());
    // Ten lines into a view of five rows grow it to ten.
    KtkGrid* small = MakeGrid(1, 5, 0, 0);
    WriteFile(path, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    ASSERT_EQ(small->ReadCsv(path.c_str(), 0), 1);
    EXPECT_EQ(small->RowCount(), 10);
    EXPECT_STREQ(small->CellText(0, 9), "10");
}

TEST_F(CsvTest, StateWordsAndShortLines)
{
    KtkGrid* grid = ShownGrid(3, 2, 0, 0);
    grid->SetCellType(KtkGridCheck, 0, 0);
    grid->SetCellType(KtkGridCheck, 0, 1);
    grid->SetCellType(KtkGridOption, 2, 0);
    grid->SetCellChoices("yes", "no", 2, 0);
    grid->SetCellText("stays?", 1, 1);
    int changes = 0;
    grid->SetValueChangedCallback([](int, int, int, KtkWidgetBase*, KtkGrid*, void* d) { ++*static_cast<int*>(d); },
                                  &changes);
    const std::string path = Path("states.csv");
    WriteFile(path, "on,text,yes\r\nx\r\n");
    ASSERT_EQ(grid->ReadCsv(path.c_str(), 0), 1);
    EXPECT_TRUE(grid->IsCellChecked(0, 0));
    EXPECT_FALSE(grid->IsCellChecked(0, 1));
    EXPECT_TRUE(grid->IsCellChecked(2, 0));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(grid->CellText(1, 1), nullptr);   // the short line empties the text cell it does not reach
}

TEST_F(CsvTest, RefusalsChangeNothing)
{
    KtkGrid* linked = MakeGrid(2, 2, 0, 0, 1);
    const std::string path = Path("any.csv");
    WriteFile(path, "a,b\r\n");
    EXPECT_EQ(linked->ReadCsv(path.c_str(), 0), 0);
    KtkGrid* grid = MakeGrid(2, 2, 0, 0);
    EXPECT_EQ(grid->ReadCsv(nullptr, 0), 0);
    EXPECT_EQ(grid->ReadCsv(Path("missing.csv").c_str(), 0), 0);
    EXPECT_EQ(grid->WriteCsvRange(path.c_str(), 1, 0, 0, 1), 0);   // reversed
    EXPECT_EQ(grid->WriteCsvRange(path.c_str(), 0, 0, 2, 1), 0);   // beyond the view
    EXPECT_EQ(grid->WriteCsv((env.Directory() + "/no/such/dir.csv").c_str(), 0), 0);
    EXPECT_EQ(ReadFile(path), "a,b\r\n");
    EXPECT_EQ(grid->ReadCsvRange(path.c_str(), 1, 1, 1, 1), 1);   // a range reads without growing
    EXPECT_STREQ(grid->CellText(1, 1), "a");
    EXPECT_EQ(grid->ColumnCount(), 2);
}

}  // namespace
