// Working arrays that a region operation borrows from its thread and hands back when it ends, so that the
// next operation finds their memory already mapped: a union of a few thousand shapes otherwise spends more
// time faulting in fresh pages for its arrays than working in them. Each kind of buffers has one spare per
// thread; an operation that finds the spare taken (one operation nested in another) gets buffers of its
// own. What is handed back is emptied, and any array larger than kKg3KeptBytes is freed, so a thread keeps
// at most a few such arrays of that size between operations.
//
// Buffers is a struct of vectors with a member Recycle() that empties them through Kg3RecycleVector.
//
// An array past that size is asked for again in each operation; when the allocator takes it fresh from the
// system (always the first time, and again whenever it gave the memory back), a large union would spend
// about a tenth of its time faulting it in page by page: such room is asked for through Kg3ReserveLarge,
// which advises the system to back it with huge pages (one fault per 2 MiB). Memory the allocator reuses
// is advised again, which changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

inline constexpr std::size_t kKg3KeptBytes = std::size_t{4} << 20;

// Empties the vector, keeping its memory unless that is over the limit.
template <class T>
void Kg3RecycleVector(std::vector<T>* v)
{
    if (v->capacity() * sizeof(T) > kKg3KeptBytes)
        std::vector<T>().swap(*v);
    else
        v->clear();
}

// The whole 2 MiB pages inside `bytes` bytes from address `begin`: [first, last), first == last when none.
struct Kg3HugePages {
    std::uintptr_t first = 0;
    std::uintptr_t last = 0;
};
Kg3HugePages Kg3HugePagesInside(std::uintptr_t begin, std::size_t bytes);

// Advises huge pages for the whole 2 MiB pages inside the bytes at data, when they are more than the kept
// buffers hold. Only advice: without huge pages the memory works the same.
void Kg3AdviseHugePages(void* data, std::size_t bytes);

// Room for count items in the vector; room that comes fresh is advised as above.
template <class T>
void Kg3ReserveLarge(std::vector<T>* v, std::size_t count)
{
    if (count <= v->capacity())
        return;
    v->reserve(count);
    Kg3AdviseHugePages(v->data(), v->capacity() * sizeof(T));
}

template <class Buffers>
class Kg3Kept {
public:
    Kg3Kept() : buffers_(std::move(Spare()))
    {
        if (!buffers_)
            buffers_ = std::make_unique<Buffers>();
    }
    ~Kg3Kept()
    {
        buffers_->Recycle();
        if (!Spare())
            Spare() = std::move(buffers_);
    }
    Kg3Kept(const Kg3Kept&) = delete;
    Kg3Kept& operator=(const Kg3Kept&) = delete;

    Buffers& operator*() const { return *buffers_; }
    Buffers* operator->() const { return buffers_.get(); }

private:
    static std::unique_ptr<Buffers>& Spare()
    {
        thread_local std::unique_ptr<Buffers> spare;
        return spare;
    }

    std::unique_ptr<Buffers> buffers_;
};
