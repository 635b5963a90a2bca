// Comment records, the comment store and the comment file: see kcam_msg_db.h.
#include "viewer/core/cam/kcam_msg_db.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_process_info.h"
#include "foundation/kio_replace_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Both are control bytes below 0x20, so ordinary text seldom holds them. AppendEscaped puts a
// backslash before one that does turn up inside a value, and the raw byte in a file then ends a
// field or a record.
constexpr char kFieldEnd = 0x0C;    // FF
constexpr char kRecordEnd = 0x1C;   // FS
constexpr char kItemSeparator = ',';

// The writer and the readers share this set and must agree on it. A backslash before a byte
// outside it stays an ordinary character, so "C:\temp" is stored and read unchanged. Adding a byte
// here changes how existing files read.
bool IsEscapable(char c)
{
    return c == '\\' || c == kItemSeparator || c == kFieldEnd || c == kRecordEnd;
}

// The byte count of the character at i: 2 for a lead byte with a byte after it, else 1.
std::size_t CharAt(std::string_view text, std::size_t i)
{
    // A lead byte in last place counts as 1, so a caller that steps by this length never runs past
    // the end. The cast keeps a byte above 0x7F from reaching KMbCharLength as a negative number.
    return i + 1 < text.size() && KMbCharLength(static_cast<unsigned char>(text[i])) == 2 ? 2 : 1;
}

// Appends a value with the escapes that keep it one value (see the header).
void AppendEscaped(std::string& out, const char* value, bool escapeItems)
{
    // An absent value writes nothing, just like an empty one, so the file does not tell the two
    // apart.
    if (value == nullptr)
        return;
    const std::string_view text(value);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharAt(text, i);
        const char c = text[i];
        // A first byte without its second would take the separator after the value as its second.
        if (length == 1 && KMbCharLength(static_cast<unsigned char>(c)) == 2)
            break;
        if (length == 1) {
            // The comma needs an escape just in values that are later split at commas. The comment
            // text is not, so its commas are written bare.
            const bool separator = c == kFieldEnd || c == kRecordEnd || (escapeItems && c == kItemSeparator);
            // Looks one byte ahead. In "a\,b" the backslash is doubled even where commas stay
            // bare, because the reader would otherwise take "\," for an escaped comma and drop the
            // backslash. In "a\b" it stays single. At the end of the value it is doubled because
            // the separator written next would look escaped.
            const bool readAsEscape = c == '\\' && (i + 1 == text.size() || IsEscapable(text[i + 1]));
            if (separator || readAsEscape)
                out += '\\';
        }
        out.append(text.substr(i, length));
        i += length;
    }
}

// Splits at every separator that is neither escaped nor inside a two-byte character; escapes stay in the
// pieces (Unescape removes them). An empty text gives one empty piece.
std::vector<std::string_view> SplitRaw(std::string_view text, char separator)
{
    // The pieces are views into the caller's text, which must outlive them. Escapes are kept
    // because a piece may be split again: "a\,b,c" split at commas gives "a\,b" and "c", while
    // unescaping first would give three pieces.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharAt(text, i);
        if (length == 1 && text[i] == '\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) {
            // Steps over the backslash and the byte it protects together, so that byte is never
            // compared with the separator.
            i += 2;
        } else if (length == 1 && text[i] == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = ++i;
        } else {
            i += length;
        }
    }
    // The rest after the last separator is a piece too, even when empty. Five fields that each end
    // in FF therefore give six pieces, and Parse ignores the sixth.
    pieces.push_back(text.substr(start));
    return pieces;
}

// For single values after all splitting, and once per value: a second pass would turn a stored
// "\\," that already became "\," into a bare comma.
std::string Unescape(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t length = CharAt(raw, i);
        if (length == 1 && raw[i] == '\\' && i + 1 < raw.size() && IsEscapable(raw[i + 1])) {
            out += raw[i + 1];
            i += 2;
        } else {
            out.append(raw.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Reads up to `count` integers separated by single commas, as "%d,%d,..." would; the number read.
int ScanIntegers(const std::string& text, int count, std::int32_t* out)
{
    // Stops at the first item that does not fit and keeps the ones before it: "10,20,x" with a
    // count of 4 stores 10 and 20 and returns 2. Text after the last wanted number is ignored, so
    // callers compare the result with the count they need.
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != kItemSeparator)
                return i;
            ++p;
        }
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(p, &end, 10);
        if (end == p)
            return i;
        // Out-of-range numbers are clamped, not wrapped: 99999999999 becomes 2147483647. strtoll
        // itself stops at the limits of long long, so longer digit strings end up at the same
        // bounds.
        out[i] = static_cast<std::int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
        p = end;
    }
    return count;
}

std::int32_t IntegerOf(const std::string& text)
{
    // Unreadable text and a written "0" both give 0. For a record number that means "no number
    // yet", and AddCopy then assigns one.
    std::int32_t value = 0;
    return ScanIntegers(text, 1, &value) == 1 ? value : 0;
}

void AppendInteger(std::string& out, std::int32_t value)
{
    out += std::to_string(value);
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    // The size test must come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap, and compare would throw.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Text-mode line ends: CR LF in the file, LF in memory.
std::string ToFileLineEnds(const std::string& text)
{
    // Adds one CR before each LF without looking at what precedes it. FromFileLineEnds removes one
    // CR before each LF, so the pair restores even a CR LF held in memory.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string FromFileLineEnds(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A CR with no LF after it is kept here. If it lies in the comment text, SetText drops it
        // later.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out += bytes[i];
    }
    return out;
}

// The diagnostic lines of the writer, in the language of the process code set.
void TellWrite(bool opened, const std::string& path)
{
    const bool japanese = KGetMbCodeSet() == KMbCodeSetSjis;
    const char* text = opened ? (japanese ? "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x83\x49\x81\x5b\x83\x76"
                                            "\x83\x93\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42"
                                          : "Opened the file.")
                              : (japanese ? "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x49\x81\x5b\x83\x76"
                                            "\x83\x93\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42"
                                          : "Failed to open the file.");
    std::fprintf(stderr, "%s[%s]\n", text, path.c_str());
}

}  // namespace

int KcamMsgDBPrim::SetUser(const char* user)
{
    if (user == nullptr)
        return 0;
    user_ = user;
    return 1;
}

int KcamMsgDBPrim::SetHost(const char* host)
{
    if (host == nullptr)
        return 0;
    host_ = host;
    return 1;
}

int KcamMsgDBPrim::SetText(const char* text)
{
    if (text == nullptr)
        return 0;
    // The copy is finished before text_ changes, so the argument may point into this record's own
    // text. Without CRs in memory, each line end gets exactly one when the file is written.
    std::string copy;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '\r')
            copy += *p;
    }
    text_ = std::move(copy);
    return 1;
}

void KcamMsgDBPrim::SetPoint(const KgeoPoint* point)
{
    if (point == nullptr)
        position_.reset();
    else
        position_ = std::make_unique<KgeoPoint>(*point);
}

void KcamMsgDBPrim::SetBox(const KgeoBox* box)
{
    if (box == nullptr)
        area_.reset();
    else
        area_ = std::make_unique<KgeoBox>(*box);
}

void KcamMsgDBPrim::SetLayerNames(const KStringArray& names)
{
    // Without this test RemoveAll would empty the source before it is copied.
    if (&names == &layerNames_)
        return;
    layerNames_.RemoveAll();
    for (int i = 0; i < names.Count(); ++i)
        layerNames_.ElementAt(i) = names[i];
}

void KcamMsgDBPrim::CopyFrom(const KcamMsgDBPrim& other)
{
    if (&other == this)
        return;
    number_ = other.number_;
    kind_ = other.kind_;
    deleted_ = other.deleted_;
    shown_ = other.shown_;
    SetUser(other.User());
    SetHost(other.Host());
    SetPoint(other.Position());
    SetBox(other.Area());
    SetLayerNames(other.layerNames_);
    SetText(other.Text());
}

// Record 3 of kind 1, shown, user "u", host "h", at 10,20, without area, on layer WIR1 with text
// "Hi" gives "3,1,OFF,ON,u,h" FF "10,20" FF "NULL" FF "WIR1" FF "Hi" FF. The closing FS is not
// part of it; FileBytes adds that.
int KcamMsgDBPrim::Format(KString& out) const
{
    std::string text;
    AppendInteger(text, number_);
    text += kItemSeparator;
    AppendInteger(text, kind_);
    text += kItemSeparator;
    text += deleted_ == 1 ? "ON," : "OFF,";
    text += shown_ == 1 ? "ON," : "OFF,";
    AppendEscaped(text, User(), true);
    text += kItemSeparator;
    AppendEscaped(text, Host(), true);
    text += kFieldEnd;
    if (position_) {
        AppendInteger(text, position_->x);
        text += kItemSeparator;
        AppendInteger(text, position_->y);
    } else {
        text += "NULL";
    }
    text += kFieldEnd;
    if (area_) {
        for (const std::int32_t v : {area_->x1, area_->y1, area_->x2, area_->y2}) {
            AppendInteger(text, v);
            text += kItemSeparator;
        }
        // The loop leaves a comma after the fourth number too; this removes it.
        text.pop_back();
    } else {
        text += "NULL";
    }
    text += kFieldEnd;
    for (int i = 0; i < layerNames_.Count(); ++i) {
        if (i > 0)
            text += kItemSeparator;
        AppendEscaped(text, layerNames_[i].Text(), true);
    }
    text += kFieldEnd;
    AppendEscaped(text, Text(), false);
    text += kFieldEnd;
    out = text.c_str();
    return 1;
}

int KcamMsgDBPrim::Parse(const KString& recordText)
{
    if (recordText.Length() == 0)
        return 0;
    const std::string_view record(recordText.Text(), static_cast<std::size_t>(recordText.Length()));
    // Fields are split first, then the items within a field, and unescaping comes last. SplitRaw
    // returns at least one piece, so fields[0] exists.
    const std::vector<std::string_view> fields = SplitRaw(record, kFieldEnd);

    const std::vector<std::string_view> header = SplitRaw(fields[0], kItemSeparator);
    // Does not check the index, so each use below stands behind a test of header.size().
    const auto item = [&header](std::size_t i) { return Unescape(header[i]); };
    if (header.size() > 0)
        number_ = IntegerOf(item(0));
    if (header.size() > 1)
        kind_ = IntegerOf(item(1));
    // Anything but exactly "ON" counts as off, including "on".
    if (header.size() > 2)
        deleted_ = item(2) == "ON" ? 1 : 0;
    if (header.size() > 3)
        shown_ = item(3) == "ON" ? 1 : 0;
    // An empty item is skipped, so a new record keeps an absent user instead of getting an empty
    // one. The host follows the same rule.
    if (header.size() > 4 && !header[4].empty())
        SetUser(item(4).c_str());
    if (header.size() > 5 && !header[5].empty())
        SetHost(item(5).c_str());

    if (fields.size() > 1) {
        const std::string position = Unescape(fields[1]);
        std::int32_t v[2];
        // "NULL" or too few numbers, such as "10", leaves the present position as it is and does
        // not remove it. The area below works the same way with four numbers.
        if (position != "NULL" && ScanIntegers(position, 2, v) == 2) {
            const KgeoPoint p{v[0], v[1]};
            SetPoint(&p);
        }
    }
    if (fields.size() > 2) {
        const std::string area = Unescape(fields[2]);
        std::int32_t v[4];
        if (area != "NULL" && ScanIntegers(area, 4, v) == 4) {
            const KgeoBox box(v[0], v[1], v[2], v[3]);
            SetBox(&box);
        }
    }
    if (fields.size() > 3) {
        // Unlike position and area, a layer field that is present replaces the old list, and an
        // empty one clears it.
        layerNames_.RemoveAll();
        if (!fields[3].empty()) {
            const std::vector<std::string_view> names = SplitRaw(fields[3], kItemSeparator);
            for (std::size_t i = 0; i < names.size(); ++i)
                layerNames_.ElementAt(static_cast<int>(i)) = Unescape(names[i]).c_str();
        }
    }
    if (fields.size() > 4)
        SetText(Unescape(fields[4]).c_str());
    return 1;
}

KcamMsgDBPrim* KcamMsgDB::AddCopy(const KcamMsgDBPrim& record)
{
    auto* copy = new (std::nothrow) KcamMsgDBPrim;
    if (copy == nullptr)
        return nullptr;
    // The target is new, so values that CopyFrom skips are simply absent in the copy.
    copy->CopyFrom(record);
    // Number 0 marks a new comment, whose user is replaced by that of this process. A record that
    // has a number keeps it, is not checked for duplicates and does not move nextNumber_.
    if (copy->Number() == 0) {
        copy->SetNumber(nextNumber_++);
        copy->SetUser(KGetUserName());
        char host[1024];
        // 0 means success here. On failure the host copied from the record stays.
        if (KGetHostName(host, sizeof host) == 0)
            copy->SetHost(host);
    }
    // The store owns the copy from here on; Clear deletes it, and pointers handed out by AddCopy
    // or Find end with it.
    records_.Append(copy);
    return copy;
}

// Walks the chain from the start and also returns records marked as deleted, which Restore depends
// on.
KcamMsgDBPrim* KcamMsgDB::Find(std::int32_t number) const
{
    for (KChainIterator it(records_); it.Current() != nullptr; it.Step()) {
        auto* record = static_cast<KcamMsgDBPrim*>(it.Current());
        if (record->Number() == number)
            return record;
    }
    return nullptr;
}

KcamMsgDBPrim* KcamMsgDB::Replace(const KcamMsgDBPrim& values, KcamMsgDBPrim& saved)
{
    KcamMsgDBPrim* record = Find(values.Number());
    if (record == nullptr)
        return nullptr;
    // Must run before the next line overwrites the record. `saved` and `values` have to be
    // different objects, or the new values are lost here. The record is changed in place, so its
    // position and pointers to it stay good.
    saved.CopyFrom(*record);
    record->CopyFrom(values);
    return record;
}

// Uses just the number of the argument. The record stays in the chain with its flag set, so
// Restore can bring it back; FileBytes leaves it out.
KcamMsgDBPrim* KcamMsgDB::MarkDeleted(const KcamMsgDBPrim& record)
{
    KcamMsgDBPrim* found = Find(record.Number());
    if (found != nullptr)
        found->SetDeleted(1);
    return found;
}

KcamMsgDBPrim* KcamMsgDB::Restore(const KcamMsgDBPrim& record)
{
    KcamMsgDBPrim* found = Find(record.Number());
    if (found != nullptr)
        found->SetDeleted(0);
    return found;
}

int KcamMsgDB::Read(const char* path)
{
    if (path == nullptr)
        return 0;
    std::string bytes;
    // A failed read returns before ReadBytes, so the records and the next free number are
    // untouched.
    if (!KioReadWholeFile(KcamCommentFilePath(path, false), &bytes))
        return 0;
    ReadBytes(bytes);
    return 1;
}

void KcamMsgDB::ReadBytes(const std::string& fileBytes)
{
    nextNumber_ = 1;
    const std::string bytes = FromFileLineEnds(fileBytes);
    const std::string_view text(bytes);
    std::size_t start = 0;
    // Walks as SplitRaw does, but a record counts once its FS is found, so an unfinished tail adds
    // nothing.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharAt(text, i);
        if (length == 1 && text[i] == '\\' && i + 1 < text.size() && IsEscapable(text[i + 1])) {
            i += 2;
            continue;
        }
        if (length == 1 && text[i] == kRecordEnd) {
            // A fresh record each time, so items missing from one record text take the defaults
            // and not the previous record's values.
            KcamMsgDBPrim record;
            record.Parse(KString(std::string(text.substr(start, i - start)).c_str()));
            AddCopy(record);
            // AddCopy does not count records that bring their own number, so they are counted
            // here: after records 1 to 3 the next free number is 4.
            ++nextNumber_;
            start = ++i;
            continue;
        }
        i += length;
    }
}

// Renumbers the store itself, not just the output: with records 1, 2 (deleted) and 3, the last
// becomes 2 in memory as well. Numbers remembered from before the call may no longer fit.
// nextNumber_ does not change.
std::string KcamMsgDB::FileBytes()
{
    std::string bytes;
    std::int32_t number = 0;
    KString text;
    for (KChainIterator it(records_); it.Current() != nullptr; it.Step()) {
        auto* record = static_cast<KcamMsgDBPrim*>(it.Current());
        if (record->Deleted() == 1)
            continue;
        record->SetNumber(++number);
        record->Format(text);
        bytes += text.Text();
        bytes += kRecordEnd;
    }
    return ToFileLineEnds(bytes);
}

int KcamMsgDB::Write(const char* path, std::string* written)
{
    if (path == nullptr)
        return 0;
    const std::string file = KcamCommentFilePath(path, false);
    // The renumbering happens here, so it stays in effect even when the file then cannot be
    // written. *written is set only after success and holds the CR LF form.
    const std::string bytes = FileBytes();
    if (!KioReplaceFile(file, bytes)) {
        TellWrite(false, file);
        return 0;
    }
    TellWrite(true, file);
    if (written != nullptr)
        *written = bytes;
    return 1;
}

std::string KcamCommentFilePath(const char* path, bool forOpen)
{
    std::string name = path != nullptr ? path : "";
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: "v1.2/board" has no extension and
    // becomes "v1.2/board.msb".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string extension = hasExtension ? name.substr(dot) : "";
    // The comparison is case-sensitive, so "BOARD.PCB" is not replaced and becomes
    // "BOARD.PCB.msb".
    if (extension == ".pcb")
        name.replace(dot, std::string::npos, ".msb");
    else if (extension == ".pnl")
        name.replace(dot, std::string::npos, ".msl");
    else if (forOpen && extension == ".ftp")
        return "";
    // A path that already names a comment file passes through unchanged, so applying the function
    // twice does no harm. Without forOpen, "parts.ftp" becomes "parts.ftp.msb".
    if (!EndsWith(name, ".msb") && !EndsWith(name, ".msl"))
        name += ".msb";
    return name;
}
