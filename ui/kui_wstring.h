// WString: a 16-bit string that either owns its units or views units held elsewhere (a text buffer, a
// literal). Views never free; an owning string frees its units with delete[] when it is destroyed. A copy
// is always a view of the same units, so it must not outlive its source.
#pragma once

#include "ui/kui_code_cvt.h"

class KString;

class WString {
public:
    WString() = default;
    // A view of a zero-terminated text.
    explicit WString(const KuiWChar* text);
    // A view of count units.
    WString(const KuiWChar* units, int count);
    // Converted from multibyte text (KuiBytesToWide), owned.
    WString(const char* bytes, int count);
    explicit WString(const char* text);
    explicit WString(const KString& text);
    // A view of the other's units.
    WString(const WString& other);
    WString& operator=(const WString& other);
    virtual ~WString();

    // A start from -length to length - 1 is valid, a negative one counting from the end; a negative count
    // runs to the end. When the range fits, out views it; otherwise out views the whole string.
    virtual void Substring(WString& out, int start, int count) const;
    // The same range rules, applied to this string in place.
    virtual void Narrow(int start, int count);
    // The first index of unit from start onwards; a negative start searches backwards from length + start.
    // -1 when not found or when start is not valid.
    virtual int Find(int start, KuiWChar unit) const;
    virtual void Reverse();
    // Becomes a view of the other's units.
    virtual void Assign(const WString& other);
    virtual int Equals(const WString& other) const;
    virtual int Differs(const WString& other) const { return !Equals(other); }
    // Units up to 127 compared after tolower, others exactly.
    virtual int EqualsIgnoreCase(const WString& other) const;

    // KuiWideToBytes of the units (delete[] the answer).
    char* ToBytes(int* outLength) const;
    KuiWChar At(int index) const { return data_[index]; }
    // Drops one last unit that is 0 or 26 and every carriage return, taking owned data when anything was
    // dropped; 1 when a last zero was dropped.
    int StripLineEnds();

    const KuiWChar* Data() const { return data_; }
    int Length() const { return length_; }
    int OwnsData() const { return ownsData_; }
    int IsZeroTerminated() const { return zeroTerminated_; }

private:
    void FreeData();
    void TakeConverted(const char* bytes, int count);
    // Resolves (start, count) by the range rules; false when the range does not fit.
    bool ResolveRange(int& start, int& count) const;

    KuiWChar* data_ = nullptr;
    int length_ = 0;
    int ownsData_ = 0;
    int zeroTerminated_ = 0;
};
