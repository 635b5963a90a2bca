// WCharGapArray: 16-bit text in a gap buffer. The units before the gap position sit at the front of the
// block and the units after it at the end; the gap of capacity - length units lies between, so that a run
// of edits at one place moves no text. Positions count units without the gap. Blocks are sized by
// KuiBlockCapacity. Inserts and removes at positions outside 0..length are ignored.
#pragma once

#include "ui/kui_code_cvt.h"

// The element capacity of a block for count elements of elementSize bytes: the first of 8, 16, 24, 40,
// 56, 88, 120, 184, 248, 376, 504, 760, 1016 and 2040 bytes that is larger than count * elementSize,
// divided by the size; beyond that whole 4096-byte blocks less 8 bytes.
int KuiBlockCapacity(int count, int elementSize);

class WCharGapArray {
public:
    // Room for n units (none for n below 1).
    explicit WCharGapArray(int n);
    ~WCharGapArray();
    WCharGapArray(const WCharGapArray&) = delete;
    WCharGapArray& operator=(const WCharGapArray&) = delete;

    // The unit at a position; a position outside 0..length - 1 is reported on the UI message stream and
    // answers 0.
    KuiWChar At(int index) const;
    void Insert(int index, KuiWChar unit);
    // Opens count units at index and answers them for filling (null when the index is refused).
    KuiWChar* InsertRange(int index, int count);
    void Remove(int index) { RemoveRange(index, 1); }
    void RemoveRange(int index, int count);
    void Clear();
    // count units from start in one piece: the gap moves behind them when it splits them.
    KuiWChar* Contiguous(int start, int count);
    // Drops the text and makes room for n units.
    void Reset(int n);

    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    int GapPosition() const { return gap_; }

private:
    int GapSize() const { return capacity_ - length_; }
    void MoveGapTo(int index);
    void Grow(int needed);

    KuiWChar* data_ = nullptr;
    int capacity_ = 0;
    int length_ = 0;
    int gap_ = 0;
};
