// KgeoFigureStore: memory that a caller keeps for many figure copies at once (the viewer's display database
// keeps every figure of a board in one). KgeoFigure::CopyInto makes a copy whose object and owned arrays all
// come from a store: the copy never frees them, and its owner destroys it in place (never delete) and
// releases the store's memory as a whole afterwards. Moved, turned, mirrored or scaled, such a copy owns no
// other memory, so an owner that releases the store with every copy in it may leave them undestroyed; a
// copy that grows (records inserted, a new text) moves that array to the heap, and only its destructor
// frees it then.
#pragma once

#include <cstddef>
#include <new>

class KgeoFigureStore {
public:
    // `bytes` aligned for a pointer, held until the store goes; throws std::bad_alloc without memory.
    virtual void* Allocate(std::size_t bytes) = 0;

protected:
    ~KgeoFigureStore() = default;
};

// The copy of a figure of class T by T's copy constructor, made in the store: the CopyInto of classes
// whose copy owns no memory (T is the class whose Clone copies the same way).
template <class T>
T* KgeoCopyPlainInto(const T& figure, KgeoFigureStore& store)
{
    static_assert(alignof(T) <= alignof(void*), "the store aligns for a pointer");
    return new (store.Allocate(sizeof(T))) T(figure);
}
