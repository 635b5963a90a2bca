// PkString, the text class of the object store: a zero-terminated byte text in a heap of the store, by
// default the heap that holds the string object itself (PkMemHeap::Of of its own address), so that texts
// inside persistent structures stay in their database's heap and go with it. Every empty string shares one
// static empty text that is never written or freed. PkStringArray is a growable array of them.
#pragma once

#include "objectdb/pk_mem_heap.h"

#include <cstddef>
#include <cstdint>

class PkString {
public:
    explicit PkString(PkMemHeap* heap = nullptr) : m_heap(heap) {}
    PkString(const char* text, PkMemHeap* heap);
    PkString(const PkString& other, PkMemHeap* heap = nullptr);
    ~PkString();

    PkString& operator=(const PkString& other);

    const char* Text() const { return m_text; }
    bool IsEmpty() const { return m_text[0] == '\0'; }
    // Binds the string to a heap when it has none yet.
    void SetHeap(PkMemHeap* heap);
    PkMemHeap* Heap() const { return m_heap; }
    bool IsShared() const { return m_text == SharedEmpty(); }

    // Replaces the text by a copy of `text`; null or empty makes the string empty. False when the heap has
    // no room (the string is then empty).
    bool AssignText(const char* text);
    bool Append(const char* text);
    bool Append(const PkString& other) { return Append(other.m_text); }
    bool Append(const char* text, std::size_t count);
    // Makes the text block exactly `bytes` bytes long (contents past the old text are undefined; the caller
    // fills them, terminator included). False when the heap has no room.
    bool Resize(std::size_t bytes);
    char* MutableText() { return IsShared() ? nullptr : m_text; }
    void Clear();

    static const char* SharedEmpty();

private:
    PkMemHeap* TextHeap();

    char* m_text = const_cast<char*>(SharedEmpty());
    PkMemHeap* m_heap = nullptr;
};

std::size_t PkStringLength(const PkString& string);

// A growable array of strings in the heap that holds the array object.
class PkStringArray {
public:
    PkStringArray() = default;
    ~PkStringArray() { Free(); }
    PkStringArray(const PkStringArray&) = delete;
    PkStringArray& operator=(const PkStringArray&) = delete;

    // Grows the capacity to exactly `count` when smaller; new items are empty, items past `count` are
    // destroyed. False when the heap has no room.
    bool Resize(std::size_t count);
    void Free();
    std::size_t Count() const { return m_count; }
    PkString& operator[](std::size_t i) { return m_items[i]; }
    const PkString& operator[](std::size_t i) const { return m_items[i]; }

private:
    PkString* m_items = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_count = 0;
};
