// Tables that hand out 16-bit handles: KgrHandleTable (object pointers, not owned; a handle is a slot
// index, 0xFFFF none) and KgrKeyList (16-bit keys, 0 a free slot). A removed entry empties its slot, which
// the next Add reuses; the count never shrinks. Storage grows by 4 slots at a time.
#pragma once

#include <cstdint>
#include <vector>

class KgrHandleTable {
public:
    // The first empty slot, else a new one at the end; 0xFFFF for null or a full table.
    std::uint16_t Add(void* object);
    int Remove(const void* object);            // 1 found and emptied, 0 not
    void* At(int handle) const;                // null for an empty or absent slot
    int Count() const { return static_cast<int>(slots_.size()); }
    int Capacity() const { return static_cast<int>(slots_.capacity()); }
    void Clear() { slots_.clear(); slots_.shrink_to_fit(); }

private:
    std::vector<void*> slots_;
};

class KgrKeyList {
public:
    std::uint16_t Add(std::uint16_t key);      // 0xFFFF for key 0 or a full list
    int Remove(std::uint16_t key);             // the first equal entry set to 0: 1; 0 when absent
    int Contains(std::uint16_t key) const;
    int Count() const { return static_cast<int>(keys_.size()); }
    std::uint16_t At(int i) const { return keys_[static_cast<std::size_t>(i)]; }

private:
    std::vector<std::uint16_t> keys_;
};
