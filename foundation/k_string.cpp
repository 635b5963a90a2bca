// KString construction, assignment, growth and editing. Searches live in k_string_search.cpp.
#include "foundation/k_string.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_mb_code_set.h"
#include "foundation/k_string_heap.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Byte count of at most n bytes of text (n < 0 counts as 0).
int boundedLength(const char* text, int n)
{
    // strnlen reads no further than n bytes, so a text cut off by its count needs no terminator.
    if (!text || n <= 0)
        return 0;
    return static_cast<int>(strnlen(text, static_cast<std::size_t>(n)));
}

int wholeLength(const char* text)
{
    return boundedLength(text, INT_MAX);
}

} // namespace

// ---- block management ------------------------------------------------------------------------------

bool KString::allocateBlock(int size)
{
    // The old block goes first, so a failure leaves the string without text, and callers must not
    // pass on bytes that lie in the old block afterwards. size must be at least 1 for the zero
    // fill to make a valid empty text.
    releaseBlock();
    auto* block = static_cast<char*>(KStringHeapAlloc(static_cast<std::size_t>(size)));
    if (!block) {
        KReportSevereError(KMsgStringNoMemory);
        return false;
    }
    std::memset(block, 0, static_cast<std::size_t>(size));
    text_ = block;
    capacity_ = size;
    return true;
}

void KString::releaseBlock()
{
    KStringHeapFree(text_);
    text_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

void KString::setEmptyText()
{
    // An existing block is kept at its full capacity; only a string without one asks for a single
    // byte.
    if (!text_ && !allocateBlock(1))
        return;
    text_[0] = '\0';
    length_ = 0;
}

bool KString::ownsPointer(const char* p) const
{
    // The range is the whole block, not just the text, so pointers to the terminator or to
    // reserved bytes behind it count as owned.
    return text_ && p >= text_ && p < text_ + capacity_;
}

// ---- construction -----------------------------------------------------------------------------------

KString::KString() : text_(nullptr), length_(0), capacity_(0)
{
    allocateBlock(1);
}

KString::KString(const char* text) : KString(text, INT_MAX)
{
}

KString::KString(const char* text, int n) : text_(nullptr), length_(0), capacity_(0)
{
    // Assign reads the members and may release the block, so they have to be null and 0 before it
    // runs.
    Assign(text, n);
}

KString::KString(int size) : text_(nullptr), length_(0), capacity_(0)
{
    if (size >= 0)
        allocateBlock(size == 0 ? 1 : size);
}

KString::KString(const char* a, const char* b, int na, int nb) : text_(nullptr), length_(0), capacity_(0)
{
    // A count of 0 turns into INT_MAX, the whole text, while a negative count reaches
    // boundedLength and gives nothing: "abc" and "def" with counts 2 and 0 give "abdef".
    concatenate(a, boundedLength(a, na == 0 ? INT_MAX : na), b, boundedLength(b, nb == 0 ? INT_MAX : nb));
}

KString::KString(const KString& a, const KString& b) : text_(nullptr), length_(0), capacity_(0)
{
    concatenate(a.text_, a.text_ ? a.length_ : 0, b.text_, b.text_ ? b.length_ : 0);
}

// Serves freshly made strings only: allocateBlock drops the current block before a and b are read,
// so neither may point into it.
void KString::concatenate(const char* a, int lengthA, const char* b, int lengthB)
{
    // The sum is formed in long long because two int lengths can overflow, and INT_MAX itself is
    // refused to leave room for the terminator.
    if (static_cast<long long>(lengthA) + lengthB >= INT_MAX) {
        KReportSevereError(KMsgStringNoMemory);
        return;
    }
    if (!allocateBlock(lengthA + lengthB + 1))
        return;
    if (lengthA > 0)
        std::memcpy(text_, a, static_cast<std::size_t>(lengthA));
    if (lengthB > 0)
        std::memcpy(text_ + lengthA, b, static_cast<std::size_t>(lengthB));
    // No terminator is written, since the block was zero-filled: "ab" and "cde" take 6 bytes, of
    // which the last stays 0.
    length_ = lengthA + lengthB;
}

KString::KString(const KString& other) : text_(nullptr), length_(0), capacity_(0)
{
    // The copy gets a block of exactly its length plus 1, whatever the source's capacity. A source
    // without text yields an empty text, not a null one.
    Assign(other);
}

// The source is left without text but usable: its next Assign or Append allocates a new block.
KString::KString(KString&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

KString::~KString()
{
    KStringHeapFree(text_);
}

KString& KString::operator=(const KString& other)
{
    Assign(other);
    return *this;
}

KString& KString::operator=(KString&& other) noexcept
{
    // Without this test a self-move would free the block and then take the freed pointer back.
    if (this != &other) {
        KStringHeapFree(text_);
        text_ = std::exchange(other.text_, nullptr);
        length_ = std::exchange(other.length_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

KString& KString::operator=(const char* text)
{
    Assign(text);
    return *this;
}

// Because this is noexcept, a new expression tests the result and skips the constructor on null.
// The text still sits in a block of its own.
void* KString::operator new(std::size_t size) noexcept
{
    void* block = KStringHeapAlloc(size);
    if (!block)
        KReportSevereError(KMsgStringNoMemory);
    return block;
}

void KString::operator delete(void* block) noexcept
{
    KStringHeapFree(block);
}

// ---- assignment -------------------------------------------------------------------------------------

int KString::Assign(const char* text, int n)
{
    const int count = boundedLength(text, n);
    if (count == 0) {
        setEmptyText();
        return text_ ? 1 : 0;
    }
    // The bytes may overlap the destination, which memcpy does not allow, so they go through a
    // copy. The second call ends the recursion, as the copy lies outside the block. Assigning 3
    // bytes from offset 2 of "abcdef" gives "cde".
    if (ownsPointer(text)) {
        const std::string copy(text, static_cast<std::size_t>(count));
        return Assign(copy.c_str(), count);
    }
    // A block that is large enough is reused and never made smaller here; Shrink does that.
    if (capacity_ < count + 1 && !allocateBlock(count + 1))
        return 0;
    std::memcpy(text_, text, static_cast<std::size_t>(count));
    text_[count] = '\0';
    length_ = count;
    return 1;
}

int KString::Assign(const char* text)
{
    return Assign(text, INT_MAX);
}

int KString::Assign(const KString& other)
{
    if (this == &other)
        return text_ ? 1 : 0;
    return Assign(other.text_, other.text_ ? other.length_ : 0);
}

int KString::AssignCStr(const char* text)
{
    return Assign(text);
}

// ---- growth -----------------------------------------------------------------------------------------

int KString::Append(const char* text, int n)
{
    const int count = boundedLength(text, n);
    // Appending nothing succeeds without touching the string, so one without text still has a null
    // text afterwards.
    if (count == 0)
        return 1;
    const int oldLength = text_ ? length_ : 0;
    if (static_cast<long long>(oldLength) + count >= INT_MAX) {
        KReportSevereError(KMsgStringNoMemory);
        return 0;
    }
    const int needed = oldLength + count + 1;
    if (capacity_ < needed) {
        auto* block = static_cast<char*>(KStringHeapAlloc(static_cast<std::size_t>(needed)));
        if (!block) {
            KReportSevereError(KMsgStringNoMemory);
            // Unlike Reserve, a failed growth here gives up the old text too.
            releaseBlock();
            return 0;
        }
        // The old block is freed only after the appended text was copied: it may point into it.
        if (oldLength)
            std::memcpy(block, text_, static_cast<std::size_t>(oldLength));
        std::memcpy(block + oldLength, text, static_cast<std::size_t>(count));
        KStringHeapFree(text_);
        text_ = block;
        capacity_ = needed;
    } else {
        // The count was fixed before any byte is written, so a string with spare room can be
        // appended to itself: the copy of "abc" stops after 3 bytes although the old terminator is
        // overwritten.
        std::memmove(text_ + oldLength, text, static_cast<std::size_t>(count));
    }
    length_ = oldLength + count;
    // Neither branch copies a terminator, so it is set here for both.
    text_[length_] = '\0';
    return 1;
}

int KString::Append(const char* text)
{
    return Append(text, INT_MAX);
}

int KString::Append(const KString& other)
{
    return Append(other.text_, other.text_ ? other.length_ : 0);
}

int KString::AppendChar(char c)
{
    // A zero byte has a bounded length of 0, so appending '\0' adds nothing and still returns 1.
    const char text[2] = {c, '\0'};
    return Append(text, 1);
}

int KString::AppendLong(std::int32_t value)
{
    // The longest value, -2147483648, needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return Append(text);
}

int KString::AppendULong(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    return Append(text);
}

int KString::AppendUShort(std::uint32_t value)
{
    // The mask wraps larger values: 65537 is appended as 1.
    return AppendULong(value & 0xFFFFu);
}

// format must consume exactly one double, and its output has to fit 63 characters; longer output
// would be cut.
int KString::appendFormatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return Append(text);
}

int KString::AppendDouble(double value)
{
    // Ten significant digits are kept: 1234567.891234 becomes 1234567.891.
    return appendFormatted("%.10g", value);
}

int KString::AppendFloat(float value)
{
    return appendFormatted("%g", static_cast<double>(value));
}

KString& KString::operator+=(const char* text) { Append(text); return *this; }
KString& KString::operator+=(const KString& other) { Append(other); return *this; }
// The operand type selects the form: 'A' appends the letter, while the int 65 appends the two
// digits. These operators drop the result of the Append forms, so a caller who needs it calls
// those directly.
KString& KString::operator+=(char c) { AppendChar(c); return *this; }
KString& KString::operator+=(std::int32_t value) { AppendLong(value); return *this; }
KString& KString::operator+=(std::uint32_t value) { AppendULong(value); return *this; }
KString& KString::operator+=(double value) { AppendDouble(value); return *this; }

KString KString::operator+(const char* text) const
{
    // The size -1 starts the result without a block, as concatenate would discard one at once.
    KString result(-1);
    result.concatenate(text_, text_ ? length_ : 0, text, wholeLength(text));
    return result;
}

KString KString::operator+(const KString& other) const
{
    return KString(*this, other);
}

// ---- editing ----------------------------------------------------------------------------------------

int KString::Replace(int pos, int count, const char* text)
{
    // pos equal to the length is refused, so this cannot append, and an empty text always gives
    // -1.
    if (!text_ || pos < 0 || pos >= length_)
        return -1;
    // A replacement inside the own block would be shifted by the memmove below or freed by
    // Reserve, so it is copied first.
    if (ownsPointer(text)) {
        const std::string copy(text);
        return Replace(pos, count, copy.c_str());
    }
    const int removed = count < 0 ? 0 : (count > length_ - pos ? length_ - pos : count);
    const int inserted = wholeLength(text);
    const long long newLength = static_cast<long long>(length_) - removed + inserted;
    if (newLength >= INT_MAX) {
        KReportSevereError(KMsgStringNoMemory);
        return -1;
    }
    if (newLength + 1 > capacity_) {
        Reserve(static_cast<int>(newLength));
        // Reserve returns 0 both for enough room and for failure, so the capacity is tested
        // instead. On failure the old text is intact.
        if (newLength + 1 > capacity_)
            return -1;
    }
    const int tail = pos + removed;
    // The tail moves before the new bytes are written, or they could overwrite it; the extra byte
    // is the terminator. With "abcdef", pos 1, count 2 and "XYZW", tail is 3, four bytes move from
    // 3 to 5, and the result is "aXYZWdef".
    std::memmove(text_ + pos + inserted, text_ + tail, static_cast<std::size_t>(length_ - tail + 1));
    std::memcpy(text_ + pos, text, static_cast<std::size_t>(inserted));
    length_ = static_cast<int>(std::strlen(text_));
    return 0;
}

int KString::Reserve(int n)
{
    // The capacity includes the terminator, so a block of 11 bytes satisfies n = 10 but not n =
    // 11.
    if (n < 0 || capacity_ > n)
        return 0;
    if (n == INT_MAX) {
        KReportSevereError(KMsgStringNoMemory);
        return 0;
    }
    auto* block = static_cast<char*>(KStringHeapAlloc(static_cast<std::size_t>(n) + 1));
    if (!block) {
        KReportSevereError(KMsgStringNoMemory);
        return 0;   // the old text stays as it was
    }
    std::memset(block, 0, static_cast<std::size_t>(n) + 1);
    // Only the stored length is carried over, and the zero fill supplies the terminator. After
    // writing through Text(), call UpdateLength before anything that grows the block, or the new
    // bytes are lost.
    if (text_)
        std::memcpy(block, text_, static_cast<std::size_t>(length_));
    KStringHeapFree(text_);
    text_ = block;
    capacity_ = n + 1;
    return 1;
}

int KString::UpdateLength()
{
    // Needed after the text was changed through Text(). The search is bounded by the capacity, so
    // it does not leave the block when no terminator is found.
    length_ = text_ ? static_cast<int>(strnlen(text_, static_cast<std::size_t>(capacity_))) : 0;
    return length_;
}

int KString::Shrink()
{
    // The stored length may be stale and decides both the new size and whether the block is kept,
    // so it is refreshed first.
    UpdateLength();
    if (length_ == 0) {
        releaseBlock();
        return 1;
    }
    if (capacity_ == length_ + 1)
        return 1;
    auto* block = static_cast<char*>(KStringHeapAlloc(static_cast<std::size_t>(length_) + 1));
    if (!block) {
        KReportSevereError(KMsgStringNoMemory);
        return 1;   // the text stays in its larger block
    }
    std::memcpy(block, text_, static_cast<std::size_t>(length_) + 1);
    KStringHeapFree(text_);
    text_ = block;
    capacity_ = length_ + 1;
    return 1;
}

int KString::Trim()
{
    if (!text_)
        return 0;
    const int changed = KStrTrim(text_);
    // KStrTrim works on the bare bytes and knows nothing of the stored length. The capacity does
    // not change.
    UpdateLength();
    return changed;
}

int KString::ToUpper()
{
    if (!text_)
        return 0;
    KMbMapSingleBytes(text_, std::toupper);
    return 1;
}

int KString::ToLower()
{
    if (!text_)
        return 0;
    KStrToLower(text_);
    return 1;
}

KString KString::Mid(int pos, int n) const
{
    if (!text_ || n <= 0 || pos < 0 || pos >= length_)
        return KString();
    // The constructor stops at the terminator, so n may reach past the end: 10 bytes from 4 of
    // "abcdef" give "ef". Offsets are bytes, so a cut can split a two-byte character.
    return KString(text_ + pos, n);
}

const char* KString::CharAt(int i) const
{
    static const char sharedEmpty[1] = {'\0'};
    // The limit is the capacity, not the length, so reserved bytes behind the text can be reached
    // too. With "abc" in 4 bytes, 2 is the last index into the block and 3 gives the shared empty
    // text.
    if (!text_ || i < 0 || i >= capacity_ - 1)
        return sharedEmpty;
    return text_ + i;
}
