// KlayString: the string member of persistent classes (a text that may be null) and the two text forms
// written by the layout, netlist and parameter classes beside the store's own (model/layout/klay_store_string.h):
//
//   string member   u16 L = text length + 1 (0 for a null member); L bytes: the text and its zero
//                   "" is 00 01 00, a null member 00 00, "abcde" 00 06 'a'..'e' 00
//   record string   u32 n = text length (0 for a null or empty text); n bytes, no zero  (geometry records)
//
// Reading allocates the text in the heap of the archive's database. A length that the rest of the image
// cannot hold, or a string member whose last byte is not its zero, refuses the image (PkArchive::Corrupt).
// A text longer than 65534 bytes is written cut to 65534 bytes and its zero, so that it reads back.
#pragma once

#include <cstddef>

class PkArchive;
class PkMemHeap;

class KlayString {
public:
    // An empty (null) member; with a null heap the heap that owns the member's address is used.
    explicit KlayString(PkMemHeap* heap = nullptr) : m_heap(heap) {}
    ~KlayString() { Clear(); }
    KlayString(const KlayString&) = delete;
    KlayString& operator=(const KlayString&) = delete;

    // Constructor forms on an empty member: a copy of a text or of another member (null stays null).
    bool InitFromText(const char* text, PkMemHeap* heap);
    bool InitCopy(const KlayString& other, PkMemHeap* heap);

    // Copies `length` bytes of text and terminates them; a null text makes the member null. A current text of
    // the same length keeps its block. False (member null) when the heap has no room.
    bool Set(const char* text, std::size_t length);
    bool AssignText(const char* text);
    bool Assign(const KlayString& other) { return AssignText(other.m_text); }
    void Clear();
    // Replaces the text by an uninitialised block of n bytes (n > 0) that the caller fills; null when the
    // heap has no room.
    char* Alloc(std::size_t n);
    // Byte-wise with signed characters, a null member or text counting as empty; the sign as strcmp.
    int Compare(const char* text) const;

    const char* Text() const { return m_text; }
    bool IsNull() const { return m_text == nullptr; }
    // The heap of the text: the one given, else the one that owns the member's address (bound on first use).
    PkMemHeap* Heap();
    void BindHeap(PkMemHeap* heap);

private:
    char* m_text = nullptr;
    PkMemHeap* m_heap;
};

// Signed-character comparison of two texts, null counting as empty; the sign as strcmp.
int KlayCompareSigned(const char* a, const char* b);

void KparaWriteString(PkArchive& archive, const KlayString& string);
// Binds the member to the heap of the archive's database and reads it; L = 0 leaves it null.
void KparaReadString(PkArchive& archive, KlayString& string);

void KlayWriteRecordString(PkArchive& archive, const char* text);
// The text of a record string in the heap of the archive's database, or null for count 0.
char* KlayReadRecordString(PkArchive& archive);
