// The shared text buffer (ksch_text_buffer.h). Grown blocks come from the payload allocator.
#include "scheme/ksch_text_buffer.h"

#include "scheme/ksch_allocator.h"
#include "scheme/ksch_runtime.h"

#include <cctype>
#include <cstring>

// Collects bytes in the storage given at set-up and moves to payload-allocator blocks when that
// fills. Each byte passes through Append, which grows the block on demand; a refused byte is
// dropped and noted in overflow, while the text already held stays. Reset gives a grown block
// back, so it must run while the payload allocator still exists.
void KschTextBuffer::Init(char* initial, std::size_t size)
{
    initialStorage = initial;
    initialCapacity = size;
    storage = initial;
    capacity = size;
    cursor = 0;
    overflow = false;
}

bool KschTextBuffer::Grow()
{
    // From 4096 bytes the sizes run 8192, 12288, 16384 and 20480, which is kKschTextMax; the next
    // request is refused.
    if (capacity >= kKschTextMax)
        return false;
    const std::size_t grown = capacity + 4096;
    char* block;
    // The initial storage is not a payload-allocator block, so it is copied rather than passed to
    // Realloc.
    if (storage == initialStorage) {
        block = static_cast<char*>(g_ksch.payloadAlloc->Alloc(grown));
        if (block != nullptr)
            std::memcpy(block, storage, cursor);
    } else {
        block = static_cast<char*>(g_ksch.payloadAlloc->Realloc(storage, grown));
    }
    if (block == nullptr)
        return false;
    storage = block;
    capacity = grown;
    return true;
}

void KschTextBuffer::Append(char c)
{
    // With capacity 4096, cursor 4094 still stores; cursor 4095 must grow first.
    if (cursor + 1 >= capacity && !Grow()) {   // the last byte stays free for the NUL
        overflow = true;
        return;
    }
    storage[cursor++] = c;
}

void KschTextBuffer::AppendChar(int count, unsigned char first, unsigned char second)
{
    if (count >= 1)
        Append(char(first));
    if (count == 2)
        Append(char(second));
}

void KschTextBuffer::AppendCharLower(int count, unsigned char first, unsigned char second)
{
    // Folds single-byte ASCII only; both bytes of a two-byte character pass unchanged.
    if (count == 1 && first < 128)
        first = static_cast<unsigned char>(std::tolower(first));
    AppendChar(count, first, second);
}

const char* KschTextBuffer::Terminate()
{
    // The cursor stays put, so a later Append overwrites the NUL; growth or Reset can make the
    // answered pointer stale.
    storage[cursor] = '\0';
    return storage;
}

char* KschTextBuffer::Reset()
{
    if (storage != initialStorage)
        g_ksch.payloadAlloc->Free(storage);
    storage = initialStorage;
    capacity = initialCapacity;
    cursor = 0;
    overflow = false;
    return storage;
}

void KschTextBuffer::Free()
{
    Reset();
}
