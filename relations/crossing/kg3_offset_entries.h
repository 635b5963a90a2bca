// The region entries of the offset operations: each outline and each window of a shape is turned into a
// region of its own by one of these entries, the caller merges the regions (Kg3Region::Merge) and
// resolves the merged region once more by winding.
//   Parallel-curve entries: the loop offset by parallel curves joined at the corners, for a clockwise
//     (positive) or counter-clockwise (negative) loop, on the side the entry names.
//   Swept-border entries: the loop grown or shrunk by the union of the swept borders of its curves.
// The loop passed in stays the caller's; the border entries split its arcs into monotone pieces. Each
// entry answers a new region or null when nothing results. A distance that would carry the loop past the
// 32-bit coordinate range is refused with a warning (null): such a shape cannot be represented.
#pragma once

#include <memory>

#include "relations/crossing/kg3_offset_curves.h"
#include "relations/crossing/kg3_region.h"

// The option record the offsets carry (three words, copied by value).
struct Kg3OffsetOptions {
    static constexpr int kSide = 1;            // border loops into the negative list; the side kept
    static constexpr int kKeepUndecided = 2;   // undecided loops are kept in the list the entry keeps
    static constexpr int kTraceStyle = 4;      // enters the trace mode of the resolutions

    int corner = 0;      // corner parameter of the loop offset (degrees; 0 rounds every corner)
    int distance = 0;    // offset distance in database units
    int flags = kTraceStyle;

    void SetSide(bool on) { SetBit(kSide, on); }
    bool GetSide() const { return (flags & kSide) != 0; }
    void SetTraceStyle(bool on) { SetBit(kTraceStyle, on); }
    bool GetTraceStyle() const { return (flags & kTraceStyle) != 0; }
    void SetKeepUndecided(bool on) { SetBit(kKeepUndecided, on); }
    bool GetKeepUndecided() const { return (flags & kKeepUndecided) != 0; }
    // This record becomes src with the side and the trace style inverted.
    void Complement(const Kg3OffsetOptions& src)
    {
        *this = src;
        flags ^= kSide | kTraceStyle;
    }

private:
    void SetBit(int bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
};

// The loop of the given sign offset by parallel curves on the given side, resolved by winding; inverted
// when the sign differs from the side bit.
std::unique_ptr<Kg3Region> Kg3OffsetLoop(const Kg3OffsetOptions& options, const Kg3CurveList& loop, Kg3LoopSign sign,
                                         Kg3OffsetSide side);
std::unique_ptr<Kg3Region> Kg3OffsetLoopPositive(const Kg3OffsetOptions& options, const Kg3CurveList& loop);        // right
std::unique_ptr<Kg3Region> Kg3OffsetLoopNegative(const Kg3OffsetOptions& options, const Kg3CurveList& loop);        // left
std::unique_ptr<Kg3Region> Kg3OffsetLoopPositiveOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop);   // left
std::unique_ptr<Kg3Region> Kg3OffsetLoopNegativeOther(const Kg3OffsetOptions& options, const Kg3CurveList& loop);   // right

// The union of the swept borders of the loop's curves.
std::unique_ptr<Kg3Region> Kg3BorderRegion(const Kg3OffsetOptions& options, const Kg3CurveList& loop);
// The outer boundary of the border band with the band's holes that lie outside the loop.
std::unique_ptr<Kg3Region> Kg3BorderGrow(const Kg3OffsetOptions& options, Kg3CurveList* loop);
// The holes of the border band that lie inside the loop.
std::unique_ptr<Kg3Region> Kg3BorderShrink(const Kg3OffsetOptions& options, Kg3CurveList* loop);
