// KlayPropList: the user properties of a layout object, a singly linked list of KlayPropEntry kept sorted by
// property id in descending order (ids: klay_prop_names.h). Entries and their texts live in the heap that
// owns the list; every change marks the list's owner modified. Stored form (big-endian):
//
//   u16 count; then per entry: i16 id; u8 kind; u8 extra; then by the kind's low two bits:
//     1 (text)      u16 length n; n bytes, no zero
//     0 (no value)  nothing
//     2, 3 (value)  i32 value
//
// An empty list is stored as 00 00. Entries are read in stored order. A count or a text length that the
// rest of the image cannot hold refuses the image. Kind bits 2-7 and the extra byte are kept as stored.
#pragma once

#include <cstdint>

class KlayObject;
class PkArchive;
class PkDatabase;
class PkMemHeap;
class PkObject;

enum : std::uint8_t {
    KlayPropKindNone = 0,
    KlayPropKindText = 1,
    KlayPropKindValue = 2,
    KlayPropKindMask = 3,
};

class KlayPropEntry {
public:
    // A value entry (value 0, extra 0) without successor.
    KlayPropEntry(PkObject* owner, std::int16_t id) : m_id(id), m_owner(owner) {}
    // A copy of another entry's kind, extra and value; a text is duplicated into this entry's heap.
    void InitCopy(const KlayPropEntry& source);

    std::int16_t Id() const { return m_id; }
    std::uint8_t Kind() const { return m_kind; }
    std::uint8_t Extra() const { return m_extra; }
    bool IsText() const { return (m_kind & KlayPropKindMask) == KlayPropKindText; }
    // The text of a text entry (else null) and the value of a value entry (else 0).
    const char* Text() const { return IsText() ? m_text : nullptr; }
    std::int32_t Value() const { return IsText() ? 0 : m_value; }
    KlayPropEntry* Next() const { return m_next; }
    PkObject* Owner() const { return m_owner; }

    // Makes the entry a text entry (extra 0); with convert, a text of the process code set is stored in
    // Shift-JIS. A text entry of the same length keeps its block. 0 when the heap has no room.
    int SetText(const char* text, bool convert);
    // Makes the entry a value entry, freeing a text.
    void SetValue(std::int32_t value);
    void SetNext(KlayPropEntry* next);
    void SetOwner(PkObject* owner) { m_owner = owner; }
    // The property's name: the built-in name for ids of 1 and above, else the text of -id in the user
    // property names (KR2) of the entry's database; null when there is none.
    const char* GetName() const;
    // The database the entry belongs to (its owner's, else the one whose heap holds it).
    PkDatabase* Database() const;

    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
    // Frees the text (kind unchanged); the entry is then destroyed by its list.
    void FreeText();

private:
    friend class KlayPropList;
    void MarkOwner();
    PkMemHeap* Heap() const;

    std::int16_t m_id;
    std::uint8_t m_kind = KlayPropKindValue;
    std::uint8_t m_extra = 0;
    std::int32_t m_value = 0;
    char* m_text = nullptr;        // kind text only, in the heap that holds the entry
    KlayPropEntry* m_next = nullptr;
    PkObject* m_owner;
};

class KlayPropList {
public:
    KlayPropList() = default;
    KlayPropList(const KlayPropList&) = delete;
    KlayPropList& operator=(const KlayPropList&) = delete;

    KlayPropEntry* First() const { return m_first; }
    PkObject* Owner() const { return m_owner; }
    void SetOwner(PkObject* owner);
    std::int32_t Count() const;

    // The entry of an id (the walk stops at the first smaller id); null when none.
    KlayPropEntry* Find(std::int32_t id) const;
    // The first entry whose name equals the text; null when none.
    KlayPropEntry* FindByName(const char* text) const;
    // Links an entry at its place in the descending order (after entries of the same id).
    void InsertSorted(KlayPropEntry* entry);
    // A new value entry of value 0 at its sorted place; null after pushing 20002 when the id exists, or
    // when the heap has no room.
    KlayPropEntry* Create(std::int32_t id);
    KlayPropEntry* SetText(std::int32_t id, const char* text, bool convert);
    KlayPropEntry* SetValue(std::int32_t id, std::int32_t value);
    // Takes the entry out of the list: the entry, or null when it is not in the list.
    KlayPropEntry* Unlink(KlayPropEntry* entry);
    // Unlinks and frees the entry; 0 after pushing 20004 when it is not in the list.
    int Remove(KlayPropEntry* entry);
    // Frees every entry; Release does it without marking the owner (when the owner lets its members go).
    void Clear();
    void Release();
    // Replaces the entries by copies of the source object's; ids of user names are translated from the
    // source's database to this list's.
    void CopyFrom(KlayObject* source);

    void Read(PkArchive& archive);
    // Read with the count taken already (a load constructor that decodes it with its own fields).
    void ReadEntries(PkArchive& archive, std::uint16_t count);
    void Write(PkArchive& archive) const;

private:
    PkMemHeap* Heap() const;
    KlayPropEntry* NewEntry(std::int16_t id);
    void Append(KlayPropEntry* entry);
    void MarkOwner();
    PkDatabase* Database() const;

    KlayPropEntry* m_first = nullptr;
    PkObject* m_owner = nullptr;   // marked modified on every change
};
