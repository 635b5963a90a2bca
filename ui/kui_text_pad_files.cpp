// The text pad's files and marked ranges. A file is read in blocks of 1024 bytes and inserted as one text
// (its CR LF made LF); a save converts and writes the range in pieces of at most 1024 units.
#include "ui/kui_text_pad.h"

#include "toolkit/ktk_text.h"
#include "ui/kui_statics.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

void OpenFailed(const char* path)
{
    KuiMessageStream() << "Error:: KuiTextPad: Failed to open file " << path << "\n" << std::flush;
}

// The bytes of a file; false when it cannot be opened or read.
bool ReadText(const char* path, KString& text)
{
    if (path == nullptr || *path == '\0')
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char block[1024];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.Append(block, static_cast<int>(n));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        OpenFailed(path);
    return !failed;
}

}  // namespace

int KuiTextPad::ReadFile(const char* path)
{
    KString text;
    if (!ReadText(path, text))
        return 0;
    loading_ = 1;
    Insert(text.Text(), state_.buffer.Point());
    loading_ = 0;
    return 1;
}

int KuiTextPad::LoadFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return 0;
    if (KtkMultiLineField* widget = FirstWidget()) {
        KString text;
        if (widget->LoadFile(path) == 0 || !ReadText(path, text))
            return 0;
        // The widget holds the file's text: the buffer takes it too, so that both stay equal.
        state_.buffer.Clear();
        ReplaceBuffer(widget, 0, 0, text.Text(), text.Length());
        state_.buffer.SetPoint(0);
        fileName_.Assign(path);
        state_.Clear(kKuiTextModified);
        return 1;
    }
    Clear();
    if (ReadFile(path) == 0)
        return 0;
    state_.buffer.SetPoint(0);
    fileName_.Assign(path);
    state_.Clear(kKuiTextModified);
    return 1;
}

int KuiTextPad::InsertFile(const char* path)
{
    if (KtkMultiLineField* widget = FirstWidget())
        return widget->InsertFile(path);
    return ReadFile(path);
}

int KuiTextPad::SaveFile(const char* path, int start, int end)
{
    if (KtkMultiLineField* widget = FirstWidget())
        return widget->SaveFile(path, start, end);
    if (path == nullptr || *path == '\0')
        return 0;
    if (end == -1)
        end = Length();
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        OpenFailed(path);
        return 0;
    }
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, 0, Length());
    if (end < start)
        std::swap(start, end);
    for (int at = start; at < end; at += kSavePiece) {
        std::unique_ptr<char[]> bytes(KuiBufferBytes(state_.buffer, at, std::min(kSavePiece, end - at)));
        std::fputs(bytes.get(), file);
    }
    // A write that failed on the way (a full disk) leaves the stream's error flag set, and fclose still
    // answers 0 once the rest of the buffer is gone: both must hold for the save to count.
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 1 : 0;
}

int KuiTextPad::AddMarkRange(int start, int end)
{
    if (start < 0 || end < 0)
        return 0;
    marks_.push_back(KuiTextPadVals{start, end});
    return 1;
}

int KuiTextPad::AddMark(int row1, int column1, int row2, int column2)
{
    return AddMarkRange(PositionOf(row1, column1), PositionOf(row2, column2));
}

int KuiTextPad::RemoveMarkRange(int start, int end)
{
    if (start < 0 || end < 0)
        return 0;
    auto found = std::find_if(marks_.begin(), marks_.end(),
                              [&](const KuiTextPadVals& m) { return m.start == start && m.end == end; });
    if (found == marks_.end())
        return 0;
    marks_.erase(found);
    return 1;
}

int KuiTextPad::RemoveMark(int row1, int column1, int row2, int column2)
{
    return RemoveMarkRange(PositionOf(row1, column1), PositionOf(row2, column2));
}

void KuiTextPad::ClearMarks()
{
    marks_.clear();
}

KtkMultiLineField* KuiTextPad::MarkSelection()
{
    int start = 0, end = 0;
    GetSelection(&start, &end);
    Deselect();
    AddMarkRange(start, end);
    return FirstWidget();
}
