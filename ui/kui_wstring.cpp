/*
 * Builds, slices, compares and converts 16-bit strings that either own their units or point into
 * someone else's. Multibyte sources are converted into an owned block, while copies, assignments
 * and substrings share the source's units. Substring and Narrow settle their range through
 * ResolveRange before touching any data. Operations that replace the units go through FreeData or
 * delete the old block themselves, and then set pointer, length and flags again so that these
 * agree.
 */
#include "ui/kui_wstring.h"

#include "foundation/k_string.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

WString::WString(const KuiWChar* text)
    : data_(const_cast<KuiWChar*>(text)), length_(KuiWideLength(text)), zeroTerminated_(text != nullptr)
{
}

// Not marked as zero-terminated, because nothing is known about the unit after the last one. A
// null pointer or a count below 1 gives length 0.
WString::WString(const KuiWChar* units, int count)
    : data_(const_cast<KuiWChar*>(units)), length_(units != nullptr && count > 0 ? count : 0)
{
}

WString::WString(const char* bytes, int count)
{
    TakeConverted(bytes, count);
}

WString::WString(const char* text)
{
    TakeConverted(text, text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
}

WString::WString(const KString& text)
{
    TakeConverted(text.Text(), text.Length());
}

WString::WString(const WString& other)
    : data_(other.data_), length_(other.length_), zeroTerminated_(other.zeroTerminated_)
{
}

WString& WString::operator=(const WString& other)
{
    Assign(other);
    return *this;
}

WString::~WString()
{
    FreeData();
}

// Leaves length_ and zeroTerminated_ as they were, so a caller that goes on using the string must
// set both.
void WString::FreeData()
{
    if (ownsData_ != 0)
        delete[] data_;
    data_ = nullptr;
    ownsData_ = 0;
}

void WString::TakeConverted(const char* bytes, int count)
{
    if (bytes == nullptr)
        return;
    data_ = KuiBytesToWide(bytes, count, &length_);
    ownsData_ = 1;
    zeroTerminated_ = 1;
}

// With length 10, start -3 and count -1 become start 7 and count 3. An empty string has no valid
// start, not even 0.
bool WString::ResolveRange(int& start, int& count) const
{
    if (start < -length_ || start >= length_)
        return false;
    if (start < 0)
        start += length_;
    if (count < 0)
        count = length_ - start;
    return start + count <= length_;
}

void WString::Substring(WString& out, int start, int count) const
{
    if (!ResolveRange(start, count)) {
        out.Assign(*this);
        return;
    }
    out.FreeData();
    out.data_ = data_ + start;
    out.length_ = count;
    // A view that stops short of the end is followed by more text, not by the zero.
    out.zeroTerminated_ = zeroTerminated_ != 0 && start + count == length_;
}

void WString::Narrow(int start, int count)
{
    if (!ResolveRange(start, count))
        return;
    if (ownsData_ != 0) {
        // An owned block cannot be freed from a moved pointer: keep a fresh copy of the range.
        KuiWChar* copy = new KuiWChar[static_cast<std::size_t>(count) + 1];
        std::copy(data_ + start, data_ + start + count, copy);
        copy[count] = 0;
        delete[] data_;
        data_ = copy;
        length_ = count;
        zeroTerminated_ = 1;
        return;
    }
    // Worked out before length_ changes, since it compares against the old end.
    zeroTerminated_ = zeroTerminated_ != 0 && start + count == length_;
    data_ += start;
    length_ = count;
}

int WString::Find(int start, KuiWChar unit) const
{
    if (start >= 0) {
        for (int i = start; i < length_; ++i)
            if (data_[i] == unit)
                return i;
        return -1;
    }
    // With length 5, start -1 begins at index 4, the last unit. A start below -length gives a
    // negative index, so the loop never runs.
    for (int i = length_ + start; i >= 0; --i)
        if (data_[i] == unit)
            return i;
    return -1;
}

void WString::Reverse()
{
    std::reverse(data_, data_ + length_);
}

void WString::Assign(const WString& other)
{
    // Without this test, FreeData would drop the very units about to be viewed.
    if (&other == this)
        return;
    FreeData();
    data_ = other.data_;
    length_ = other.length_;
    zeroTerminated_ = other.zeroTerminated_;
}

int WString::Equals(const WString& other) const
{
    return length_ == other.length_ && std::equal(data_, data_ + length_, other.data_);
}

int WString::EqualsIgnoreCase(const WString& other) const
{
    if (length_ != other.length_)
        return 0;
    for (int i = 0; i < length_; ++i) {
        KuiWChar a = data_[i];
        KuiWChar b = other.data_[i];
        // The limit also keeps the argument within the range that std::tolower accepts.
        if (a <= 127 && b <= 127) {
            if (std::tolower(a) != std::tolower(b))
                return 0;
        } else if (a != b) {
            return 0;
        }
    }
    return 1;
}

char* WString::ToBytes(int* outLength) const
{
    return KuiWideToBytes(data_, length_, outLength);
}

int WString::StripLineEnds()
{
    std::vector<KuiWChar> kept(data_, data_ + length_);
    int droppedZero = 0;
    bool dropped = false;
    // The last unit is checked before carriage returns go. The units a, 13, 10, 0 become a, 10,
    // and the answer is 1; a dropped 26 answers 0.
    if (!kept.empty() && (kept.back() == 0 || kept.back() == 26)) {
        droppedZero = kept.back() == 0;
        kept.pop_back();
        dropped = true;
    }
    const std::size_t before = kept.size();
    kept.erase(std::remove(kept.begin(), kept.end(), KuiWChar{13}), kept.end());
    dropped = dropped || kept.size() != before;
    if (!dropped)
        return 0;
    KuiWChar* copy = new KuiWChar[kept.size() + 1];
    std::copy(kept.begin(), kept.end(), copy);
    copy[kept.size()] = 0;
    FreeData();
    data_ = copy;
    length_ = static_cast<int>(kept.size());
    ownsData_ = 1;
    zeroTerminated_ = 1;
    return droppedZero;
}
