// Property lists and entries: see klay_prop_list.h.
#include "model/layout/klay_prop_list.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_mb_code_set.h"
#include "foundation/k_mb_convert.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_names.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// The longest text a u16 length can carry.
constexpr std::size_t kMaxPropText = 0xFFFF;
// The smallest stored entry is one of kind none: i16 id, u8 kind and u8 extra, 4 bytes together.
constexpr std::size_t kMinStoredEntry = 4;

// Copies length bytes and adds the closing zero, so the source needs none at that place. Returns
// null when the heap has no room; otherwise the block belongs to the caller.
char* CopyText(PkMemHeap* heap, const char* text, std::size_t length)
{
    auto* block = static_cast<char*>(heap->Alloc(length + 1));
    if (block) {
        std::memcpy(block, text, length);
        block[length] = '\0';
    }
    return block;
}

}  // namespace

// ---- entries ----

PkMemHeap* KlayPropEntry::Heap() const
{
    // The heap is found from the entry's own address, so an entry has to live inside a heap block,
    // as those made by NewEntry do. One on the stack could not allocate or free its text this way.
    return PkMemHeap::Of(this);
}

void KlayPropEntry::MarkOwner()
{
    if (m_owner)
        m_owner->SetModified();
}

void KlayPropEntry::FreeText()
{
    if (m_text)
        Heap()->Free(m_text);
    m_text = nullptr;
}

// Meant for a fresh entry: a text already held would be overwritten without being freed. Id, owner
// and successor stay as they are, and nothing is marked modified, which is left to the caller.
void KlayPropEntry::InitCopy(const KlayPropEntry& source)
{
    m_kind = source.m_kind;
    m_extra = source.m_extra;
    m_value = source.m_value;
    if (source.IsText() && source.m_text)
        m_text = CopyText(Heap(), source.m_text, std::strlen(source.m_text));
}

int KlayPropEntry::SetText(const char* text, bool convert)
{
    const char* source = text ? text : "";
    std::string converted;
    if (convert && KGetMbCodeSet() == KMbCodeSetEuc) {
        // Room for two bytes per source byte and the closing zero: a source of 10 bytes gets 21.
        // If the conversion reports a negative result, the text is stored unconverted.
        converted.assign(std::strlen(source) * 2 + 1, '\0');
        if (KMbToSjis(source, converted.data(), static_cast<int>(converted.size())) >= 0)
            source = converted.c_str();
    }
    MarkOwner();
    const std::size_t length = std::strlen(source);
    if (IsText() && m_text && std::strlen(m_text) == length) {
        // The old block already ends in a zero at this length, so only the bytes are replaced.
        // memmove allows the source to be the entry's own text.
        std::memmove(m_text, source, length);
    } else {
        // The copy is made before the old text is freed: the source may point into that text, and
        // when the heap is full the entry keeps its old text and kind.
        char* block = CopyText(Heap(), source, length);
        if (!block)
            return 0;
        FreeText();
        m_text = block;
    }
    // Only the low two bits change; the upper bits of the kind survive, as they do in SetValue. A
    // kind of 0x82 becomes 0x81.
    m_kind = static_cast<std::uint8_t>((m_kind & ~KlayPropKindMask) | KlayPropKindText);
    m_extra = 0;
    return 1;
}

void KlayPropEntry::SetValue(std::int32_t value)
{
    MarkOwner();
    FreeText();
    m_kind = static_cast<std::uint8_t>((m_kind & ~KlayPropKindMask) | KlayPropKindValue);
    m_value = value;
}

void KlayPropEntry::SetNext(KlayPropEntry* next)
{
    MarkOwner();
    m_next = next;
}

PkDatabase* KlayPropEntry::Database() const
{
    return m_owner ? m_owner->GetDatabase() : PkDatabase::OfAddress(this);
}

const char* KlayPropEntry::GetName() const
{
    if (m_id >= 1)
        return KlayBuiltinPropName(m_id);
    if (m_id == 0)
        return nullptr;
    // User names are kept per database under the positive index, so id -3 is text 3 of this
    // database's table. The same id may mean another name in another database.
    auto* names = KlayFindRootAs<KlayStringTbl>(Database(), KlayRootUserPropNames);
    return names ? names->GetText(-m_id) : nullptr;
}

// Fills an entry fresh from NewEntry; a text held before would be lost. Each case must consume
// just the bytes that Write stores for that kind, or the entries after it are read out of step.
void KlayPropEntry::Read(PkArchive& archive)
{
    m_id = archive.ReadBe<std::int16_t>();
    m_kind = archive.ReadBe<std::uint8_t>();
    m_extra = archive.ReadBe<std::uint8_t>();
    switch (m_kind & KlayPropKindMask) {
    case KlayPropKindNone:
        break;
    case KlayPropKindText: {
        const auto length = archive.ReadBe<std::uint16_t>();
        if (length > archive.Remaining())
            archive.Corrupt();
        // The block is hung on the entry before its bytes are read, so that ReadEntries can free
        // it through Release if the read throws.
        m_text = static_cast<char*>(Heap()->Alloc(std::size_t(length) + 1));
        if (!m_text)
            archive.Corrupt();
        archive.Read(m_text, length);
        m_text[length] = '\0';
        break;
    }
    default:
        m_value = archive.ReadBe<std::int32_t>();
        break;
    }
}

void KlayPropEntry::Write(PkArchive& archive) const
{
    archive.WriteBe<std::int16_t>(m_id);
    archive.WriteBe<std::uint8_t>(m_kind);
    archive.WriteBe<std::uint8_t>(m_extra);
    switch (m_kind & KlayPropKindMask) {
    case KlayPropKindNone:
        break;
    case KlayPropKindText: {
        // A longer text is cut to 65535 bytes so that the length written always matches the bytes
        // that follow. A text entry without a block is stored with length 0.
        const std::size_t length = m_text ? std::min(std::strlen(m_text), kMaxPropText) : 0;
        archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(length));
        if (length > 0)
            archive.Write(m_text, length);
        break;
    }
    default:
        archive.WriteBe<std::int32_t>(m_value);
        break;
    }
}

// ---- lists ----

PkMemHeap* KlayPropList::Heap() const
{
    return PkMemHeap::Of(this);
}

void KlayPropList::MarkOwner()
{
    if (m_owner)
        m_owner->SetModified();
}

PkDatabase* KlayPropList::Database() const
{
    return m_owner ? m_owner->GetDatabase() : PkDatabase::OfAddress(this);
}

// Entries hold their own owner pointer and mark it directly, so a change of owner has to reach
// each of them too.
void KlayPropList::SetOwner(PkObject* owner)
{
    m_owner = owner;
    for (KlayPropEntry* entry = m_first; entry; entry = entry->Next())
        entry->SetOwner(owner);
}

std::int32_t KlayPropList::Count() const
{
    std::int32_t count = 0;
    for (const KlayPropEntry* entry = m_first; entry; entry = entry->Next())
        ++count;
    return count;
}

KlayPropEntry* KlayPropList::NewEntry(std::int16_t id)
{
    void* block = Heap()->Alloc(sizeof(KlayPropEntry));
    return block ? new (block) KlayPropEntry(m_owner, id) : nullptr;
}

// Links at the end without sorting or marking the owner. Reading thus keeps the stored order and
// leaves the object unmodified; a caller with sorted input has to supply the order itself.
void KlayPropList::Append(KlayPropEntry* entry)
{
    KlayPropEntry** end = &m_first;
    while (*end)
        end = &(*end)->m_next;
    *end = entry;
}

KlayPropEntry* KlayPropList::Find(std::int32_t id) const
{
    for (KlayPropEntry* entry = m_first; entry; entry = entry->Next()) {
        if (entry->Id() == id)
            return entry;
        // Relies on the descending order: in 9, 5, -2 a search for 7 ends at 5. In an unsorted
        // list an entry behind a smaller id would be missed.
        if (entry->Id() < id)
            break;
    }
    return nullptr;
}

KlayPropEntry* KlayPropList::FindByName(const char* text) const
{
    if (!text)
        return nullptr;
    for (KlayPropEntry* entry = m_first; entry; entry = entry->Next()) {
        const char* name = entry->GetName();
        // The placeholder is recognised by its address. It stands for every id without a valid
        // name, so it must not match as a name.
        if (name && name != KlayPropPlaceholder && std::strcmp(name, text) == 0)
            return entry;
    }
    return nullptr;
}

void KlayPropList::InsertSorted(KlayPropEntry* entry)
{
    if (!m_first || m_first->Id() < entry->Id()) {
        entry->SetNext(m_first);
        m_first = entry;
        MarkOwner();
        return;
    }
    // The new id is not above the first one here, so the head stays. Inserting 4 into 9, 5, 2
    // stops at 5, whose successor 2 is no longer greater, and links 4 between them.
    KlayPropEntry* after = m_first;
    while (after->Next() && after->Next()->Id() > entry->Id())
        after = after->Next();
    entry->SetNext(after->Next());
    after->SetNext(entry);
}

KlayPropEntry* KlayPropList::Create(std::int32_t id)
{
    if (Find(id)) {
        KReportError(KlayMsgAlreadyExist);
        return nullptr;
    }
    // Stored ids are 16 bits wide, so callers must pass ids from -32768 to 32767; the cast does
    // not check this.
    KlayPropEntry* entry = NewEntry(static_cast<std::int16_t>(id));
    if (!entry)
        return nullptr;
    MarkOwner();
    InsertSorted(entry);
    return entry;
}

KlayPropEntry* KlayPropList::SetText(std::int32_t id, const char* text, bool convert)
{
    KlayPropEntry* entry = Create(id);
    if (entry)
        entry->SetText(text, convert);
    return entry;
}

KlayPropEntry* KlayPropList::SetValue(std::int32_t id, std::int32_t value)
{
    KlayPropEntry* entry = Create(id);
    if (entry)
        entry->SetValue(value);
    return entry;
}

// The entry is not freed and keeps its own successor pointer; the caller takes it over.
KlayPropEntry* KlayPropList::Unlink(KlayPropEntry* entry)
{
    if (!entry)
        return nullptr;
    if (m_first == entry) {
        m_first = entry->Next();
        MarkOwner();
        return entry;
    }
    for (KlayPropEntry* before = m_first; before; before = before->Next()) {
        if (before->Next() == entry) {
            before->SetNext(entry->Next());
            return entry;
        }
    }
    return nullptr;
}

int KlayPropList::Remove(KlayPropEntry* entry)
{
    if (!Unlink(entry))
        return KReportError(KlayMsgBadArgument);
    entry->FreeText();
    // Entries are built by placement new in a heap block, so they are destroyed by hand and the
    // block is then given back. The text goes first, as the entry has no destructor that frees it.
    entry->~KlayPropEntry();
    Heap()->Free(entry);
    MarkOwner();
    return 1;
}

void KlayPropList::Release()
{
    while (KlayPropEntry* entry = m_first) {
        m_first = entry->Next();
        entry->FreeText();
        entry->~KlayPropEntry();
        Heap()->Free(entry);
    }
}

void KlayPropList::Clear()
{
    MarkOwner();
    Release();
}

void KlayPropList::CopyFrom(KlayObject* source)
{
    KlayPropList* from = source ? source->GetPropList() : nullptr;
    // Copying a list onto itself must stop before Clear, which would free the very entries to be
    // copied.
    if (from == this)
        return;
    Clear();
    if (!from)
        return;
    PkDatabase* database = Database();
    for (const KlayPropEntry* entry = from->First(); entry; entry = entry->Next()) {
        std::int32_t id = entry->Id();
        if (id < 0) {
            // A negative id is only valid in the source's database, so it is translated through
            // its name, which may add that name to this database's table.
            id = KlayPropNameId(database, entry->GetName());
            if (id == 0)
                continue;   // no name to carry over
        }
        KlayPropEntry* copy = NewEntry(static_cast<std::int16_t>(id));
        if (!copy)
            return;
        copy->InitCopy(*entry);
        // Translation can change the order of user ids, so these are sorted in. With -1 becoming
        // -7 and -3 becoming -2, the source 5, 2, -1, -3 gives 5, 2, -2, -7. The other ids come
        // first in a sorted source and can simply be appended.
        if (entry->Id() < 0)
            InsertSorted(copy);
        else
            Append(copy);
    }
    MarkOwner();
}

void KlayPropList::Read(PkArchive& archive)
{
    ReadEntries(archive, archive.ReadBe<std::uint16_t>());
}

void KlayPropList::ReadEntries(PkArchive& archive, std::uint16_t count)
{
    try {
        // Refuses an impossible count before anything is allocated: 100 entries need at least 400
        // bytes in the rest of the image.
        if (std::size_t(count) * kMinStoredEntry > archive.Remaining())
            archive.Corrupt();
        for (std::uint16_t i = 0; i < count; ++i) {
            KlayPropEntry* entry = NewEntry(0);
            if (!entry)
                archive.Corrupt();
            // Linked before it is read, so a failure inside Read leaves the entry where Release
            // finds it.
            Append(entry);
            entry->Read(archive);
        }
    } catch (...) {
        Release();
        throw;
    }
}

void KlayPropList::Write(PkArchive& archive) const
{
    // The loop below uses the same capped count, so the number stored and the entries written
    // agree even for a list above 65535.
    const std::int32_t count = std::min<std::int32_t>(Count(), 0xFFFF);
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(count));
    const KlayPropEntry* entry = m_first;
    for (std::int32_t i = 0; i < count; ++i, entry = entry->Next())
        entry->Write(archive);
}
