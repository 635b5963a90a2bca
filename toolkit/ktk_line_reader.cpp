// The logical-line reader shared by the toolkit's text files, and the word scanner of KtkLineReader.
#include "toolkit/ktk_line_reader.h"

#include "foundation/k_os_helpers.h"

#include <cstring>

int KtkReadLogicalLine(std::FILE* file, char* buffer, int size, int& lineCount)
{
    int pos = 0;
    for (;;) {
        if (size - pos < 2)
            return 1;     // the buffer is full: what does not fit becomes the next logical line
        if (!std::fgets(buffer + pos, size - pos, file))
            return 0;     // end of file, also when it cuts off a continued line
        ++lineCount;
        int end = pos + static_cast<int>(std::strlen(buffer + pos));
        if (end == pos || buffer[end - 1] != '\n')
            return 1;
        --end;
        if (end > pos && buffer[end - 1] == '\r')
            --end;        // a text written with CR LF line ends reads as on the system that wrote it
        if (end - pos < 1 || buffer[end - 1] != '\\')
            return 1;
        pos = end - 1;    // the next physical line replaces the backslash and the line end
        buffer[pos] = '\0';
    }
}

int KtkLineReader::Open(const char* path)
{
    Close();
    path_.Assign(path);
    file_ = KOpenRegularFile(path);
    lineCount_ = 0;
    cursor_ = nullptr;
    return file_ != nullptr;
}

void KtkLineReader::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

int KtkLineReader::ReadLine()
{
    const int complete = file_ ? KtkReadLogicalLine(file_, buffer_, kBufferSize, lineCount_) : 0;
    cursor_ = complete ? buffer_ : nullptr;
    return complete;
}

char* KtkLineReader::NextToken(int& status, int restOfLine)
{
    status = 2;
    if (!cursor_)
        return nullptr;
    while (*cursor_ == ' ' || *cursor_ == '\r' || *cursor_ == '\n' || *cursor_ == '\t')
        ++cursor_;
    if (*cursor_ == '\0' || *cursor_ == '#') {
        status = 1;
        return nullptr;
    }
    if (*cursor_ == '"' || *cursor_ == '\'') {
        char* word = cursor_ + 1;
        char* close = std::strchr(word, *cursor_);
        if (!close) {
            cursor_ = nullptr;
            return nullptr;
        }
        *close = '\0';
        cursor_ = close + 1;
        status = 0;
        return word;
    }
    char* word = cursor_;
    const char* stops = restOfLine ? "\r\n\t#" : " \r\n\t#";
    char* end = word + std::strcspn(word, stops);
    if (*end) {
        *end = '\0';
        cursor_ = end + 1;
    } else {
        cursor_ = nullptr;
    }
    status = 0;
    return word;
}
