// KplmTable: the plotter manager's five parallel tables (plotters, models, colour tables, pen tables,
// palettes), one slot per configured plotter. A table holds pointers only; the manager owns and deletes
// what they point to. Growth, counts and slot access are those of the foundation's arrays (k_arrays.h);
// these instances add insertion after a slot and a quicksort of the slots.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_sort.h"

template <typename T>
class KplmTable : public KArray<T*> {
public:
    // The object of slot i, or null outside the count.
    T* Get(int i) const { return i >= 0 && i < this->Count() ? this->Items()[i] : nullptr; }
    T*& At(int i) { return this->ElementAt(i); }

    // Puts p directly after slot index (0 to count - 1), moving the later slots up; 1, else 0.
    int InsertAfter(int index, T* p)
    {
        if (index < 0 || index >= this->Count())
            return 0;
        return this->InsertAt(index + 1, p);
    }
    // The foundation's quicksort over the slots; cmp receives the addresses of two slots.
    void QuickSort(int (*cmp)(const void*, const void*))
    {
        if (this->Items() != nullptr)
            KQSort(this->Items(), static_cast<std::size_t>(this->Count()), sizeof(T*), cmp);
    }
};
