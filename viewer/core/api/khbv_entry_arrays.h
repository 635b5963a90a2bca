// The records through which the control's dialogs exchange lists with the core: one row of the layer list
// (also a row of the display options), one row of the net list, one row of the comment list, and their
// growable arrays. The core fills an array from the display data, the dialog edits it, the core applies
// it back.
//
// Growth (SetSize(i): the element at index i, growing the array): a negative index counts as 0; an index
// at or past the capacity grows the block to index + min(capacity, 256) places (a capacity of 0 counts as
// 1), copying the elements over; an index at or past the count makes the count index + 1. New elements
// have empty strings and zero numbers.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"

#include <cstdint>

struct KhbvLayerEntry {
    KString name;
    std::int32_t isDocument = 0;   // 1 for the documentation side ("[DOC]" in lists)
    std::int32_t visible = 0;
    std::int32_t colour = 0;
    std::int32_t mode = 0;
    KString comment;
};

struct KhbvNetEntry {
    KString name;
    std::int32_t visible = 0;
    std::int32_t colour = 0;
    std::int32_t mode = 0;
};

struct KhbvCommentEntry {
    KString text;
    std::int32_t number = 0;
    KString userName;
    KString hostName;
};

template <typename Entry>
class KhbvEntryArray {
public:
    int Count() const { return items_.Count(); }
    int Capacity() const { return items_.Capacity(); }
    // The element at an index, growing the array (see the top of the file).
    Entry& SetSize(int index) { return items_.ElementAt(index); }
    // Read access inside the count.
    const Entry& At(int index) const { return items_[index]; }
    // Destroys every element and frees the block: count and capacity 0.
    void RemoveAll() { items_.RemoveAll(); }

protected:
    KArray<Entry> items_;
};

class KhbvLayerEntryArray : public KhbvEntryArray<KhbvLayerEntry> {
public:
    // Inserts a copy before the index (0 to Count()); 0 for another index.
    int InsertAt(int index, const KhbvLayerEntry& entry) { return items_.InsertAt(index, entry); }
    int Add(const KhbvLayerEntry& entry) { return items_.Add(entry); }
    // Removes the entry at the index, the following ones moving down; 0 when there is none.
    int RemoveAt(int index) { return items_.RemoveAt(index); }
};

class KhbvNetEntryArray : public KhbvEntryArray<KhbvNetEntry> {};

class KhbvCommentEntryArray : public KhbvEntryArray<KhbvCommentEntry> {};
