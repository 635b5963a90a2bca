// String members and their stored forms: see klay_string.h.
#include "model/layout/klay_string.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_mem_heap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The longest text a u16 length counting the zero can carry.
constexpr std::size_t kMaxMemberText = 0xFFFE;

// An archive without a database has no heap of its own to offer, so its texts go to the process
// heap.
PkMemHeap* ArchiveHeap(PkArchive& archive)
{
    PkDatabase* database = archive.Database();
    return database ? database->Heap() : PkMemHeap::GetProcHeap();
}

}  // namespace

PkMemHeap* KlayString::Heap()
{
    if (!m_heap)
        m_heap = PkMemHeap::Of(this);
    return m_heap;
}

void KlayString::BindHeap(PkMemHeap* heap)
{
    // The old text must go back to the heap it came from, so it is freed before the heap changes.
    // Binding the same heap again keeps the text.
    if (heap != m_heap)
        Clear();
    m_heap = heap;
}

bool KlayString::InitFromText(const char* text, PkMemHeap* heap)
{
    // The pointer is overwritten without a free, so the member must hold no text yet; on a filled
    // one the block would be lost.
    m_text = nullptr;
    m_heap = heap;
    return AssignText(text);
}

bool KlayString::InitCopy(const KlayString& other, PkMemHeap* heap)
{
    return InitFromText(other.m_text, heap);
}

void KlayString::Clear()
{
    if (m_text)
        Heap()->Free(m_text);
    m_text = nullptr;
}

char* KlayString::Alloc(std::size_t n)
{
    Clear();
    m_text = static_cast<char*>(Heap()->Alloc(n));
    return m_text;
}

bool KlayString::Set(const char* text, std::size_t length)
{
    if (!text) {
        Clear();
        return true;
    }
    // The block already has the right size and its zero stays in place: "abc" over "xyz" rewrites
    // three bytes. The source may overlap the block, hence memmove.
    if (m_text && std::strlen(m_text) == length) {
        std::memmove(m_text, text, length);
        return true;
    }
    // A new block first: the text may lie inside the current one.
    auto* block = static_cast<char*>(Heap()->Alloc(length + 1));
    if (block) {
        std::memcpy(block, text, length);
        block[length] = '\0';
    }
    // The old block is released only after the copy. When the allocation failed it is released
    // too, which leaves the member null.
    Clear();
    m_text = block;
    return block != nullptr;
}

bool KlayString::AssignText(const char* text)
{
    // Covers assigning a member to itself and null to null.
    if (text == m_text)
        return true;
    return Set(text, text ? std::strlen(text) : 0);
}

int KlayString::Compare(const char* text) const
{
    return KlayCompareSigned(m_text, text);
}

int KlayCompareSigned(const char* a, const char* b)
{
    const auto* x = reinterpret_cast<const signed char*>(a ? a : "");
    const auto* y = reinterpret_cast<const signed char*>(b ? b : "");
    // Needs no test for the end of y: its zero differs from a nonzero *x and stops the loop. Bytes
    // from 0x80 up are negative here, so 0x80 (-128) sorts before 'a' (97), where strcmp would put
    // it after.
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return (*x > *y) - (*x < *y);
}

void KparaWriteString(PkArchive& archive, const KlayString& string)
{
    if (!string.Text()) {
        archive.WriteBe<std::uint16_t>(0);
        return;
    }
    const std::size_t length = std::min(std::strlen(string.Text()), kMaxMemberText);
    // The length is at most 65534, so adding the zero gives at most 65535 and still fits the
    // field.
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(length + 1));
    archive.Write(string.Text(), length);
    archive.Write("", 1);
}

void KparaReadString(PkArchive& archive, KlayString& string)
{
    string.BindHeap(ArchiveHeap(archive));
    // BindHeap keeps the text when the heap is unchanged, so it is cleared here for the case of
    // length 0.
    string.Clear();
    const auto length = archive.ReadBe<std::uint16_t>();
    if (length == 0)
        return;
    if (length > archive.Remaining())
        archive.Corrupt();
    char* text = string.Alloc(length);
    if (!text)
        archive.Corrupt();
    archive.Read(text, length);
    if (text[length - 1] != '\0') {
        string.Clear();
        archive.Corrupt();   // a string member always ends with its zero
    }
}

void KlayWriteRecordString(PkArchive& archive, const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    archive.WriteBe<std::uint32_t>(static_cast<std::uint32_t>(std::min<std::size_t>(length, 0xFFFFFFFFu)));
    if (length > 0)
        archive.Write(text, length);
}

char* KlayReadRecordString(PkArchive& archive)
{
    const std::uint32_t length = archive.ReadCount(1);
    if (length == 0)
        return nullptr;
    PkMemHeap* heap = ArchiveHeap(archive);
    // One byte more than stored, for the zero that this form leaves out. The caller owns the
    // block.
    auto* text = static_cast<char*>(heap->Alloc(std::size_t(length) + 1));
    if (!text)
        archive.Corrupt();
    archive.Read(text, length);
    text[length] = '\0';
    return text;
}
