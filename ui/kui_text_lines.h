// KuiTextLines: a caption split into lines for push buttons and labels. Carriage return, line feed and the
// pairs CR LF and LF CR each end a line; the copy keeps every line end as CR LF, and the line table points
// into the copy. An empty or null text is one empty line.
#pragma once

#include <cstdint>

class KuiTextLines {
public:
    KuiTextLines() = default;
    explicit KuiTextLines(const char* text) { SetText(text); }
    ~KuiTextLines();
    KuiTextLines(const KuiTextLines&) = delete;
    KuiTextLines& operator=(const KuiTextLines&) = delete;

    void SetText(const char* text);
    int Count() const { return count_; }
    // The start of line index, its length (without the line end) through length; null and -1 for an
    // index outside 0..count - 1.
    const char* Line(int index, int* length) const;
    const char* Text() const { return text_; }

    // Line ends plus one (a null text has one line).
    static int CountLines(const char* text);

private:
    void Clear();
    void Free();

    char* text_ = nullptr;
    const char** starts_ = nullptr;
    std::int32_t* lengths_ = nullptr;
    std::int32_t count_ = 0;
};
