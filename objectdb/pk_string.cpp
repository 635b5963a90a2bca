// Store strings: see pk_string.h.
#include "objectdb/pk_string.h"

#include <cstring>
#include <new>

namespace {

// Keeps zero-terminated texts in store heaps, with one static byte standing for every empty
// string, so a text pointer is never null. Assigning and appending both go through Resize, which
// leaves the static text for a heap block on first growth; Clear goes back to it. The array builds
// its strings in raw heap memory and therefore runs their constructors and destructors itself.
const char kSharedEmpty[1] = {'\0'};

}  // namespace

const char* PkString::SharedEmpty() { return kSharedEmpty; }

PkString::PkString(const char* text, PkMemHeap* heap) : m_heap(heap) { AssignText(text); }

PkString::PkString(const PkString& other, PkMemHeap* heap) : m_heap(heap) { AssignText(other.m_text); }

PkString::~PkString() { Clear(); }

PkString& PkString::operator=(const PkString& other)
{
    if (this != &other)
        AssignText(other.m_text);
    return *this;
}

void PkString::SetHeap(PkMemHeap* heap)
{
    if (!m_heap)
        m_heap = heap;
}

PkMemHeap* PkString::TextHeap()
{
    // The heap is looked up from the object's own address once and then kept, so later blocks come
    // from the heap that must free them.
    if (!m_heap)
        m_heap = PkMemHeap::Of(this);
    return m_heap;
}

bool PkString::Resize(std::size_t bytes)
{
    if (bytes == 0) {
        Clear();
        return true;
    }
    // The shared text is no heap block, so it must not reach Realloc; a first text gets a fresh
    // block.
    void* block = IsShared() ? TextHeap()->Alloc(bytes) : TextHeap()->Realloc(m_text, bytes);
    if (!block)
        return false;
    m_text = static_cast<char*>(block);
    return true;
}

bool PkString::AssignText(const char* text)
{
    if (!text || !*text) {
        Clear();
        return true;
    }
    if (text == m_text)
        return true;
    const std::size_t length = std::strlen(text);
    if (!Resize(length + 1)) {
        Clear();
        return false;
    }
    std::memcpy(m_text, text, length + 1);
    return true;
}

bool PkString::Append(const char* text) { return Append(text, text ? std::strlen(text) : 0); }

bool PkString::Append(const char* text, std::size_t count)
{
    if (!text || count == 0)
        return true;
    const std::size_t old = std::strlen(m_text);
    // Resize may move the block and leave `text` dangling.
    if (text >= m_text && text <= m_text + old) {
        // Appending a piece of this string's own text: copy it out before the block moves.
        PkString copy(PkMemHeap::GetProcHeap());
        if (!copy.AssignText(text))
            return false;
        return Append(copy.m_text, count);
    }
    // Appending 2 bytes to "abc" asks for 3 + 2 + 1 = 6 bytes, the last for the terminator.
    if (!Resize(old + count + 1))
        return false;
    std::memcpy(m_text + old, text, count);
    m_text[old + count] = '\0';
    return true;
}

void PkString::Clear()
{
    if (!IsShared())
        TextHeap()->Free(m_text);
    m_text = const_cast<char*>(SharedEmpty());
}

std::size_t PkStringLength(const PkString& string) { return std::strlen(string.Text()); }

bool PkStringArray::Resize(std::size_t count)
{
    PkMemHeap* heap = PkMemHeap::Of(this);
    if (count > m_capacity) {
        // Realloc may move the items as plain bytes; that works because a string holds no pointer
        // into itself.
        void* block = heap->Realloc(m_items, count * sizeof(PkString));
        if (!block)
            return false;
        m_items = static_cast<PkString*>(block);
        m_capacity = count;
    }
    for (std::size_t i = m_count; i < count; ++i)
        new (&m_items[i]) PkString(heap);
    // Shrinking destroys the surplus strings but keeps the capacity, so growing again within it
    // allocates nothing.
    for (std::size_t i = count; i < m_count; ++i)
        m_items[i].~PkString();
    m_count = count;
    return true;
}

void PkStringArray::Free()
{
    for (std::size_t i = 0; i < m_count; ++i)
        m_items[i].~PkString();
    if (m_items)
        PkMemHeap::Of(this)->Free(m_items);
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
}
