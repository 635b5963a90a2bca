// Comma-separated files of grid cells: writing the view (or a range of it) and reading a file back into the
// cells, growing the view when the file holds more lines or fields than it shows.
#include "toolkit/grid/ktk_grid.h"

#include "foundation/kio_replace_file.h"
#include "toolkit/grid/ktk_grid_fields.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A file larger than this is refused: a grid of it would not fit in memory anyway.
constexpr long kCsvMaxBytes = 64L * 1024 * 1024;
// Growing the grid for a file stops short of this many cells; such a file is refused.
constexpr long long kCsvMaxCells = 16LL * 1024 * 1024;

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool readWholeFile(const char* path, std::string& out)
{
    FileHandle file(std::fopen(path, "rb"), std::fclose);
    if (!file)
        return false;
    char block[1024];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) {
        if (static_cast<long>(out.size() + n) > kCsvMaxBytes)
            return false;
        out.append(block, n);
    }
    return !std::ferror(file.get());
}

std::vector<std::vector<std::string>> parseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> lines;
    std::size_t pos = 0;
    std::vector<std::string> line;
    while (pos < text.size()) {
        KtkField field = KtkReadField(text, pos, ',');
        line.push_back(std::move(field.text));
        if (field.end == KtkFieldEnd::Separator && pos >= text.size())
            line.emplace_back();   // a line ended by a comma at the very end of the file
        if (field.end != KtkFieldEnd::Separator || pos >= text.size()) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    return lines;
}

}  // namespace

// ---- writing ----

int KtkGrid::WriteCsv(const char* path, int withHeaders)
{
    const int column1 = withHeaders == 1 ? -VisibleHeaderColumnCount() : cells_->HeaderColumnLimit();
    const int row1 = withHeaders == 1 ? -VisibleHeaderRowCount() : cells_->HeaderRowLimit();
    return WriteCsvRange(path, column1, row1, VisibleColumnCount() - 1, VisibleRowCount() - 1);
}

int KtkGrid::WriteCsvRange(const char* path, int column1, int row1, int column2, int row2)
{
    if (!path || column1 < -VisibleHeaderColumnCount() || row1 < -VisibleHeaderRowCount() ||
        column2 >= VisibleColumnCount() || row2 >= VisibleRowCount() || column1 > column2 || row1 > row2)
        return 0;
    std::string text;
    for (int r = row1; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c) {
            const KtkGridCell& cell = *cells_->GetCellAt(c, r);
            if (cell.type == KtkGridCheck) {
                text += (cell.flags & KtkGridChecked) ? "ON" : "OFF";
            } else {
                int length = 0;
                const char* shown = cells_->ShownTextView(cells_->ColumnAt(c), cells_->RowAt(r), &length);
                KtkAppendCsvField(text, std::string_view(shown ? shown : "", static_cast<std::size_t>(length)));
            }
            text += c < column2 ? "," : "\r\n";
        }
    }
    // A new file beside the old one, renamed over it once whole: a write that fails leaves the old file.
    return KioReplaceFile(path, text);
}

// ---- reading ----

int KtkGrid::ReadCsv(const char* path, int withHeaders)
{
    std::string raw;
    if (linked_ == 1 || !path || !readWholeFile(path, raw))
        return 0;
    const int column1 = withHeaders == 1 ? -VisibleHeaderColumnCount() : cells_->HeaderColumnLimit();
    const int row1 = withHeaders == 1 ? -VisibleHeaderRowCount() : cells_->HeaderRowLimit();
    return readCsvInto(raw.data(), raw.size(), column1, row1, KtkGridNoCell, KtkGridNoCell, true);
}

int KtkGrid::ReadCsvRange(const char* path, int column1, int row1, int column2, int row2)
{
    if (linked_ == 1 || !path || column1 < -VisibleHeaderColumnCount() || row1 < -VisibleHeaderRowCount() ||
        column2 >= VisibleColumnCount() || row2 >= VisibleRowCount() || column1 > column2 || row1 > row2)
        return 0;
    std::string raw;
    if (!readWholeFile(path, raw))
        return 0;
    return readCsvInto(raw.data(), raw.size(), column1, row1, column2, row2, false);
}

// Fills the range from its first cell: line after line into the rows, field after field into the columns.
// A whole-view read (grow) first appends the rows and columns the file needs beyond the view, at the end of
// the model, so that rows the view hides (a filter) keep their cells. Cells of a line that get no field,
// and the rows of the range below the last line, are emptied, except check, option and covered cells.
int KtkGrid::readCsvInto(const char* data, std::size_t size, int column1, int row1, int column2, int row2, bool grow)
{
    const std::vector<std::vector<std::string>> lines = parseCsv(KtkTextModeLines(std::string_view(data, size)));
    if (grow) {
        std::size_t widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, line.size());
        const long long rowsNeeded = row1 + static_cast<long long>(lines.size());
        const long long columnsNeeded = column1 + static_cast<long long>(widest);
        const long long rows = std::max<long long>(rowsNeeded, RowCount() + std::max(0LL, rowsNeeded - VisibleRowCount()));
        const long long columns =
            std::max<long long>(columnsNeeded, ColumnCount() + std::max(0LL, columnsNeeded - VisibleColumnCount()));
        if ((rows + HeaderRowCount()) * (columns + HeaderColumnCount()) > kCsvMaxCells)
            return 0;
        if (columnsNeeded > VisibleColumnCount()) {
            const int first = cells_->AppendColumns(-1, static_cast<int>(columnsNeeded - VisibleColumnCount()));
            for (int c = first; emptyNewCells_ == 1 && c < ColumnCount(); ++c) {
                for (int r = -HeaderRowCount(); r < RowCount(); ++r)
                    SetCellType(KtkGridEmpty, c, r);
            }
        }
        if (rowsNeeded > VisibleRowCount()) {
            const int first = cells_->AppendRows(-1, static_cast<int>(rowsNeeded - VisibleRowCount()));
            for (int r = first; emptyNewCells_ == 1 && r < RowCount(); ++r) {
                for (int c = -HeaderColumnCount(); c < ColumnCount(); ++c)
                    SetCellType(KtkGridEmpty, c, r);
            }
        }
        ClampCurrentCell();
        column2 = VisibleColumnCount() - 1;
        row2 = VisibleRowCount() - 1;
    }
    batch_ = 1;
    Notify(KtkGridNotifyBatchBegin);
    auto receive = [this](int c, int r, const std::string* field) {
        const KtkGridCell& cell = *cells_->GetCellAt(c, r);
        const int column = cells_->ColumnAt(c), row = cells_->RowAt(r);
        if (cell.flags & KtkGridCovered)
            return;
        if (cell.type == KtkGridCheck || cell.type == KtkGridOption) {
            if (!field)
                return;
            const bool on = (cell.flags & KtkGridChecked) != 0;
            if (!on && KStrCaseCmp(field->c_str(), "ON") == 0)
                cells_->SetChecked(1, column, row);
            else if (on && KStrCaseCmp(field->c_str(), "OFF") == 0)
                cells_->SetChecked(0, column, row);
            else if (cell.type == KtkGridOption)
                cells_->SetText(field->c_str(), column, row, nullptr);
            if (((cells_->GetCellAt(c, r)->flags & KtkGridChecked) != 0) != on) {
                RedrawCell(c, r);
                CallValueChanged(column, row, cell.type, nullptr);
            }
            return;
        }
        cells_->SetText(field ? field->c_str() : nullptr, column, row, this);
    };
    int r = row1;
    for (const auto& line : lines) {
        if (r > row2)
            break;
        for (int c = column1; c <= column2; ++c) {
            const std::size_t index = static_cast<std::size_t>(c - column1);
            receive(c, r, index < line.size() ? &line[index] : nullptr);
        }
        ++r;
    }
    for (; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c)
            receive(c, r, nullptr);
    }
    batch_ = 0;
    Notify(KtkGridNotifyBatchEnd);
    return 1;
}
