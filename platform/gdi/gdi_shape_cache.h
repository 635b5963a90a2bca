// Small filled outlines kept by their shape. The pixels that GdiDC::Polygon covers with a solid fill and
// its outline in the same colour depend only on the points relative to the first one, as long as the
// whole outline lies inside the clip: the fill's crossings and the outline's steps are computed from
// differences of integer points. Outlines drawn again and again in other places (the round-ended outlines
// of tracks of one width and length, the pads of one footprint) are kept here once, as runs of pixels per
// row relative to the first point, and are found again by their relative points and fill rule. Filled
// ellipses in one colour (round pads and vias) are kept the same way by the size of their box.
//
// The table holds a bounded number of shapes and is emptied when it fills up. Where most look-ups miss
// (outlines that are all different), asking costs more than it saves: the cache then tells its caller to
// pass over the next outlines without asking.
//
// A caller that draws one outline again and again at other places (and knows it by a key of its own) can
// keep a ticket of its shape: where its runs lie in the table and its box. The ticket stands while the
// table that gave it keeps its contents; the shape is then drawn without its points being looked up.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_types.h"

class GdiShapeCache;
class GdiSurface;

// A kept shape's ticket: the table and the filling of it that hold the shape, its runs there, the fill rule,
// and the outline's box relative to its first point. An empty ticket has no table.
struct GdiShapeTicket {
    const GdiShapeCache* cache = nullptr;
    std::uint64_t filling = 0;
    std::uint32_t runStart = 0, runCount = 0;
    std::int8_t left = 0, top = 0, right = 0, bottom = 0;   // inclusive
    std::uint8_t rule = 0;
};

class GdiShapeCache {
public:
    static constexpr int kMaxPoints = 24;        // outlines looked up by their points alone
    static constexpr int kMaxKeptPoints = 64;    // outlines whose caller keeps a ticket of their shape
    static constexpr int kMaxSide = 63;   // the outline's box at most this many pixels across (and down)
    static constexpr int kWindow = 256;   // look-ups judged together (too many misses: pass over outlines)

    struct Run {
        std::int8_t dy, x0, x1;   // pixels [x0, x1) of row dy, relative to the first point
    };

    GdiShapeCache();
    ~GdiShapeCache();

    // Whether the caller should look this outline up (false while the cache is passing over outlines).
    bool Asking();
    // The runs of a shape (points relative to points[0], all within kMaxSide), or null with *count 0 when
    // it is not kept; a miss is counted towards passing over. On a miss, *missedBefore says whether the
    // same shape was missed lately: a shape seen once is not worth drawing into the scratch surface and
    // keeping (most outlines that miss are drawn only once), one seen again is.
    const Run* Find(const GdiPoint* points, int count, GdiFillRule rule, int* runCount, bool* missedBefore);
    // Keeps the shape's covered pixels, read from the scratch surface where the outline was drawn with its
    // box's corner (boxLeft, boxTop) at (0, 0): every pixel not black is covered. Answers the stored runs.
    const Run* Store(const GdiPoint* points, int count, GdiFillRule rule, int boxLeft, int boxTop, int* runCount);
    // The runs of a filled ellipse of a box of this size (both within kMaxSide), relative to the box's
    // top-left corner, or null. Ellipses are few sizes: their look-ups do not count towards passing over.
    const Run* FindEllipse(int width, int height, int* runCount);
    // Keeps the ellipse drawn into the scratch surface with its box's corner at (0, 0).
    const Run* StoreEllipse(int width, int height, int* runCount);
    // The ticket of runs that Find or Store just answered for an outline with the given box (inclusive) and
    // first point.
    GdiShapeTicket TicketOf(const Run* runs, int runCount, GdiFillRule rule, const GdiPoint& first, int left, int top,
                            int right, int bottom) const;
    // The ticket's runs while this table still holds them (null when the ticket is another table's or the
    // table was emptied since), with *runCount set; counted as a look-up that found its shape. In line:
    // every kept outline drawn again asks for its runs.
    const Run* RunsOf(const GdiShapeTicket& ticket, int* runCount)
    {
        if (ticket.cache != this || ticket.filling != filling_ ||
            std::size_t{ticket.runStart} + ticket.runCount > runs_.size())
            return nullptr;
        if (++lookups_ == kWindow)   // a hit: no miss to count
            JudgeWindow();
        *runCount = static_cast<int>(ticket.runCount);
        return runs_.data() + ticket.runStart;
    }
    // The surface of (kMaxSide + 1) pixels square to draw a missing shape into, black over the shape's box
    // (its pixels [0, width] x [0, height]: the outline's right and bottom edges included).
    GdiSurface& Scratch(int width, int height);

private:
    struct Slot;
    // Every field is set by the functions that make a key (no initialisers: the slots that hold keys are
    // left unwritten until a shape is stored in them).
    struct Key {
        std::uint64_t hash;
        std::int8_t offsets[2 * kMaxKeptPoints];
        std::uint8_t count;
        std::uint8_t rule;
    };

    void CountLookUp(bool miss);   // judges the window of look-ups when it is full
    void JudgeWindow();            // at a full window: pass over outlines after too many misses, start anew
    static Key KeyOf(const GdiPoint* points, int count, GdiFillRule rule);
    static Key KeyOfEllipse(int width, int height);
    const Run* StoreKey(const Key& key, int x0, int y0, int* runCount);
    // The index of the slot holding the key, or of the empty slot where it would go.
    std::size_t SlotOf(const Key& key) const;
    void Empty();

    // By slot, the hash of the key it holds (0: empty). The look-ups probe this alone; a slot's key is read
    // only where its hash matches. A new table so writes 32 KB instead of the 600 KB of its slots, which
    // every band of a first drawing made anew at its first filled outline.
    std::vector<std::uint64_t> hashes_;
    std::unique_ptr<Slot[]> slots_;   // unwritten where hashes_ holds 0
    std::vector<Run> runs_;
    int used_ = 0;
    // This filling's number, unique in the process: a ticket of an earlier filling, or of another table
    // that once lived at this address, is void.
    std::uint64_t filling_;
    // The hashes of shapes missed lately, one per line of a direct-mapped table (0: none).
    std::vector<std::uint64_t> missed_;
    int lookups_ = 0, misses_ = 0;   // of the current window of look-ups
    int passing_ = 0;                // outlines still to pass over
    std::unique_ptr<GdiSurface> scratch_;
    int scratchWidth_ = 0, scratchHeight_ = 0;   // the box cleared for the shape being drawn
    // The ellipses' slots by size, direct-mapped (width plus 64 times the height's low two bits: a circle
    // of each width has a line of its own), so that an ellipse drawn again is found without its key.
    struct EllipseLine {
        int width = -1, height = -1;   // none
        std::uint32_t runStart = 0, runCount = 0;
    };
    std::array<EllipseLine, 256> ellipses_{};
    EllipseLine& EllipseLineOf(int width, int height) { return ellipses_[static_cast<std::size_t>(width + 64 * (height & 3)) & 255]; }
};
