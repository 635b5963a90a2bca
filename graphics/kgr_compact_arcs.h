// KgrCompactArcs: what a device keeps of the arcs of compact point lists between redraws, so that drawing
// the same list again does not fit the arc, find its middle and box, and walk its steps again.
//
// An arc is found by its seven words (direction, start, centre, end) and keeps what does not depend on the
// view: the fitted end, the middle point, the centre and box of its record, its radius. For one view scale
// at a time (the view's ratio, mirrors and angle, the circle precision and the radius rule) it also keeps
// its walk as offsets from the device centre, before clamping: the points a walk gives at a centre c are
// these offsets added to c and clamped to the device limit, repeats dropped, so a pan reuses them exactly.
//
// States: empty -> arcs kept as they are met (Keep), walks kept for the current scale (KeepWalk) ->
// UseScale with another scale drops every walk, and every arc too when the arcs filled their room. Room is
// bounded (arcs and walk points, given at construction): when either is full nothing more is kept, and the
// caller computes what it does not find.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

class KgrCompactArcs {
public:
    // What a walk depends on besides the arc.
    struct Scale {
        std::int32_t xsign = 1, ysign = 1;
        double angle = 0.0;
        std::int32_t ratioNum = 1, ratioDen = 1;
        int precision = 5;
        int radiusInWorld = 0;
        bool transformed = false;   // a transform on the device (the radius rule maps world radii then)
        bool operator==(const Scale&) const = default;
    };

    // An arc's words: its counter-clockwise flag, then start, centre and end.
    using Key = std::array<std::int32_t, 7>;

    struct Arc {
        Key key{};
        KgeoPoint end;      // the fitted arc's end (its start is the key's)
        KgeoPoint middle;   // the arc's middle point
        KgeoPoint centre;   // the centre of its record
        std::int32_t radius = 0;
        KgeoBoxRep box;     // its record's box, sorted
        std::uint32_t walkScale = 0;   // the scale generation of its kept walk; 0: none kept
        std::uint32_t walkFirst = 0, walkCount = 0;
    };

    // Room for the arcs of a board of a few million primitives in full view (an arc takes 84 bytes and up to
    // 8 in the table; a walk point 8): at most about 430 MB. A board whose arcs do not fit keeps the first
    // ones met, and every arc past them costs a look-up in the table besides its computation.
    static constexpr std::size_t kDefaultArcs = std::size_t{1} << 22;
    static constexpr std::size_t kDefaultWalkPoints = std::size_t{1} << 23;

    explicit KgrCompactArcs(std::size_t maxArcs = kDefaultArcs, std::size_t maxWalkPoints = kDefaultWalkPoints);

    // Walks kept for another scale are dropped (and all arcs, when they filled their room).
    void UseScale(const Scale& scale);
    // The kept arc of these words, or null.
    Arc* Find(const Key& key);
    bool HasRoom() const { return arcs_.size() < maxArcs_; }
    // Keeps a copy of the arc (its walk not yet kept); null when there is no room.
    Arc* Keep(const Arc& arc);
    // The arc's walk offsets kept for the current scale; empty when none are kept.
    std::span<const KgeoPoint> Walk(const Arc& arc) const;
    // Keeps the walk offsets for the current scale, when there is room.
    void KeepWalk(Arc& arc, const std::vector<KgeoPoint>& offsets);

    std::size_t ArcCount() const { return arcs_.size(); }
    std::size_t WalkPointCount() const { return walkPoints_.size(); }

private:
    void Clear();
    void GrowSlots();
    std::size_t SlotOf(const Key& key) const;

    std::size_t maxArcs_, maxWalkPoints_;
    Scale scale_;
    std::uint32_t scaleGeneration_ = 1;
    std::vector<Arc> arcs_;
    std::vector<std::uint32_t> slots_;   // open addressing over arcs_: index + 1, 0 empty; at most half full
    std::size_t next_ = 0;                // the arc after the last one found or kept: tried first
    std::vector<KgeoPoint> walkPoints_;
};
