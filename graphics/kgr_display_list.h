// KgrDisplayList: the retained display list. A tree of integer keys, one to four levels deep, whose leaf
// nodes hold chains of packed display records (kgr_records.h, kgr_dsm_data.h). Callers fill it through the
// builders (one per kind of thing to record, kgr_display_builders.cpp) and replay it onto any device,
// whole or below one key path, limited to a box (replay: kgr_replay.h). The viewer keys its records by
// layer, net and kind of figure.
//
// Every node, bucket array, entry and record lives in the list's block pool (KgrDisplayPool), so removing a
// key frees its records without searching and destroying the list frees everything at once. A leaf keeps
// its records in chunks of its own (each entry followed by its words) that fit them exactly: a run of
// records inserted under one leaf lies in one chunk, which the replay reads in order.
//
// Invariants: keys are unique among one node's children; records hang only on leaf nodes (level = level
// count); a record chain is in insertion order and ends with a null next; the root is never removed. A key
// lands in bucket |key % n| (remainder with the key's sign), so 7 and -7 share a bucket and stay distinct;
// the nodes of one bucket keep the order in which their keys were first inserted. A list whose root found
// no memory (Root() null) is empty for good: each insertion fails as when memory runs out, and look-ups
// find nothing.
//
// The hole rows of mesh-plane records are held by the list beside the pool and freed with their record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphics/kgr_child_index.h"
#include "graphics/kgr_display_pool.h"
#include "graphics/kgr_drawing_modes.h"

class KgeoArc;
class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoFigure;
class KgeoLine;
class KgeoOblong;
class KgeoOval;
class KgeoText;
class KgrBox;
class KgrContext;
class KgrDevice;
class KgrFigure;
class KgrRecordIndex;
struct KgrIndexedLeaf;
class KpatDsmBase;
class KpatMeshPlane;
struct KgeoPoint;
struct KgrHoleRows;

struct KgrDisplayEntry {
    KgrDisplayEntry* next;
    std::int32_t* words;   // the packed record, header first
};

struct KgrRecordChunk;

// The bucket of a key among n buckets (n > 0): |key % n|, the remainder taking the key's sign.
inline int KgrBucketIndex(std::int32_t key, int n)
{
    const int remainder = key % n;
    return remainder < 0 ? -remainder : remainder;
}

// A second key fetched ahead for and its bucket under a first-level node (KgrDisplayList::AheadKey).
struct KgrAheadKey {
    std::int32_t key;
    std::int32_t bucket;   // -1: none
};

struct KgrDisplayNode {
    KgrDisplayNode** buckets;     // inner nodes: one chain per bucket below bucketEnd (null before a first child); leaves: null
    KgrDisplayNode* next;         // next node of the same bucket chain
    KgrDisplayNode* tail;         // the first node of a bucket chain: the chain's last node (appended after)
    KgrDisplayEntry* firstEntry;  // leaves: the record chain
    KgrDisplayEntry* lastEntry;
    KgrRecordChunk* chunks;       // leaves: the memory of the chain, newest chunk first
    std::int32_t key;
    std::int32_t bucketEnd;       // inner nodes: past the last bucket that has held a child (replay stops there)
};

class KgrDisplayList {
public:
    static constexpr int kDefaultBuckets = 101;
    static constexpr int kMaxLevels = 4;
    // Results of the builders besides the stored words.
    static constexpr std::intptr_t kWrongLevels = -1;
    static constexpr std::intptr_t kNothingDrawn = 0xFFFF;

    // levels (1..4, clamped) with 101 buckets on each level, or the given counts (a negative one: 101).
    KgrDisplayList(const KgrContext* context, int levels);
    KgrDisplayList(const KgrContext* context, int levels, const int* bucketCounts);
    ~KgrDisplayList();
    KgrDisplayList(const KgrDisplayList&) = delete;
    KgrDisplayList& operator=(const KgrDisplayList&) = delete;

    int LevelCount() const { return levels_; }
    int BucketCount(int level) const { return buckets_[level - 1]; }
    std::int32_t CoordinateShift() const { return shift_; }
    const KgrDisplayPool& Pool() const { return pool_; }
    // The hole-row chains of the mesh-plane records the list holds.
    std::size_t HoleRowChains() const { return holeRows_.size(); }
    KgrDisplayNode* Root() { return root_; }
    const KgrDisplayNode* Root() const { return root_; }
    // Counts every insertion and removal of records or nodes: a state of the list that something kept
    // beside it (by node addresses, which removal frees for reuse) was made for.
    std::uint64_t ChangeCount() const { return changes_; }
    // The children of `node` under the keys 0 to count - 1, in children[key] (null where it has none; all
    // null for a null node or a leaf), found by one walk of its buckets: for a node of a few small keys.
    static void ChildrenByKey(const KgrDisplayNode* node, const KgrDisplayNode** children, int count);
    // Makes the index of the rows the records can reach (kgr_record_index.h) for the list as it is now,
    // unless it has one; its leaves are read on up to `threads` threads. Every replay of the list
    // (below) then passes over the records that cannot reach the clip box, until the list changes.
    void ReadyRecordIndex(int threads);
    // The record index's entry of a leaf when the list has an index of its present state that holds the
    // leaf; else null (the leaf is replayed from its chain).
    const KgrIndexedLeaf* IndexedLeaf(const KgrDisplayNode* leaf) const;
    // The record index of the list's present state, or null.
    const KgrRecordIndex* RecordIndex() const;

    // Stores the record under the keys, given leaf first: keys[top] is the first-level key, keys[0] the
    // leaf key (top = level count - 1). The stored words, or null when memory runs out: the record is then
    // left out and the out-of-memory error (KgeoStatusNoMemory, severe) posted, so that the builder learns
    // that the list lacks it.
    std::int32_t* InsertRecord(KgrDisplayNode* start, const int* keys, int top, KgrFigure& record);

    // Replay: onto the device, whole, below a first-level key (within the box grown by 20 pixels; a box
    // of zero width or height: no box test), or below two or three keys (within the box itself).
    void DrawAll(KgrDevice* device);
    // DrawAll with the records tested against the given world box instead of the visible box (a band of
    // the window: kgr_banded_redraw.h).
    void DrawAllWithin(KgrDevice* device, const KgeoBox& box);
    void DrawKey(KgrDevice* device, int key, const KgeoBox& box);
    void DrawTwoKeys(KgrDevice* device, int key1, int key2, const KgeoBox& box);
    void DrawThreeKeys(KgrDevice* device, int key1, int key2, int key3, const KgeoBox& box);
    // DrawThreeKeys of leaves whose nodes FindNode3 or FindChild gave (a caller that draws many keys many
    // times finds them once): ReadyForLeaves readies the device for them (its coordinate shift and view, as
    // DrawAll readies it once for the whole list) and answers the records' clip for the box; DrawReadyLeaf
    // then replays one leaf within that clip, as many leaves as the caller draws in turn.
    KgrBox ReadyForLeaves(KgrDevice* device, const KgeoBox& box) const;
    void DrawReadyLeaf(KgrDevice* device, const KgrDisplayNode* leaf, const KgrBox& clip);

    KgrDisplayNode* FindNode1(int key1) const;
    KgrDisplayNode* FindNode2(int key1, int key2) const;
    KgrDisplayNode* FindNode3(int key1, int key2, int key3) const;
    // The child under `key` of a node of `level` (the root 0, FindNode1's nodes 1, ...), or null (also for a
    // null node or a leaf): a caller that looks up many keys below one node finds that node once.
    KgrDisplayNode* FindChild(const KgrDisplayNode* node, int level, int key) const;

    // Remove the node at the path with everything below it: 1, or 0 when there is none or the list has
    // fewer levels than keys.
    int RemoveKey(int key1);
    int RemoveKey2(int key1, int key2);
    int RemoveKey3(int key1, int key2, int key3);
    // Frees a leaf's record chain: 1 when it had one.
    int FreeRecords(KgrDisplayNode* node);
    // Fetching ahead for the next four insertions into a three-level list under key1 (the last insertion's
    // first key) and the second keys in `ahead`, the nearest first: the second-level node is found through a
    // chain of reads that each miss the cache when the second keys vary (a board's nets). Called once for
    // each insertion with the keys moved on by one, it takes one stage of each path, each stage reading
    // only what the stage before fetched a call earlier: for the farthest the node's place in its parent's
    // buckets and its index slot, then the bucket's first node, the node, and for the nearest its bucket
    // array, remembering the nodes it finds for the insertion. Changes nothing the list holds; does nothing
    // where the path is not there yet. The second keys come with their buckets (AheadKey), worked out once
    // as a key enters the window rather than at each stage.
    void PrefetchSecondLevel(int key1, const KgrAheadKey (&ahead)[4]) const;
    // A second key to fetch ahead for, with its bucket in this list's second level (-1 unless the list has
    // three levels).
    KgrAheadKey AheadKey(int key2) const { return {key2, levels_ == 3 ? KgrBucketIndex(key2, buckets_[1]) : -1}; }

    // ---- Builders (kgr_display_builders.cpp). Each answers the stored words as an integer, kWrongLevels
    // when the list does not have the operation's levels (2 for the TwoKeys forms, 3 for the others), or
    // kNothingDrawn when a drawing mode wrote no primitives or the figure was refused (too long for its
    // items; the severe error is posted), or 0 when memory ran out for the record (InsertRecord). ----
    std::intptr_t AddPreparedRecord(KgrFigure& record, int key1, int key2, int key3);
    std::intptr_t AddLineTwoKeys(const KgeoLine& line, int key1, int key2);
    std::intptr_t AddLine(const KgeoLine& line, int key1, int key2, int key3);
    std::intptr_t AddOblong(const KgeoOblong& oblong, int key1, int key2, int key3);
    std::intptr_t AddOval(const KgeoOval& oval, int key1, int key2, int key3);
    std::intptr_t AddBoxTwoKeys(const KgeoBox& box, int key1, int key2);
    std::intptr_t AddBox(const KgeoBox& box, int key1, int key2, int key3);
    std::intptr_t AddCircleTwoKeys(const KgeoCircle& circle, int key1, int key2);
    std::intptr_t AddCircle(const KgeoCircle& circle, int key1, int key2, int key3);
    std::intptr_t AddDonut(const KgeoDonut& donut, int key1, int key2, int key3);
    std::intptr_t AddArcTwoKeys(const KgeoArc& arc, int key1, int key2);
    std::intptr_t AddArc(const KgeoArc& arc, int key1, int key2, int key3);
    std::intptr_t AddPolylineTwoKeys(const KgeoFigure& points, int key1, int key2);
    std::intptr_t AddPolyline(const KgeoFigure& points, int key1, int key2, int key3);
    std::intptr_t AddPolygonTwoKeys(const KgeoFigure& points, int key1, int key2);
    std::intptr_t AddPolygon(const KgeoFigure& points, int key1, int key2, int key3);
    std::intptr_t AddChangePenTwoKeys(int colour, int key1, int key2);
    std::intptr_t AddChangePen(int colour, int key1, int key2, int key3);
    std::intptr_t AddLineWidth(int width, int key1, int key2, int key3);
    std::intptr_t AddLineStyle(int style, int key1, int key2, int key3);
    std::intptr_t AddFillPatternTwoKeys(int pattern, int key1, int key2);
    std::intptr_t AddFillPattern(int pattern, int key1, int key2, int key3);
    std::intptr_t AddLineWidthMode(int mode, int key1, int key2, int key3);
    std::intptr_t AddMark(KgeoPoint point, int key1, int key2, int key3);
    // A plain text becomes a text record; a text with frames (or a given mode) goes through the mode (a
    // temporary draw mode when none is given) into a drawing-mode record.
    std::intptr_t AddText(const KgeoText& text, int key1, int key2, int key3, KpatDsmBase* mode);
    // Board figures through the caller's drawing mode into one drawing-mode record.
    std::intptr_t AddPatternPolygon(KpatDsmBase* mode, const KgeoFigure& polygon, int key1, int key2, int key3);
    std::intptr_t AddSurface(KpatDsmBase* mode, const KgeoFigure& surface, int key1, int key2, int key3);
    std::intptr_t AddPatternRectangle(KpatDsmBase* mode, const KgeoFigure& rectangle, int key1, int key2, int key3);
    std::intptr_t AddSquareHole(KpatDsmBase* mode, const KgeoFigure& hole, int key1, int key2, int key3);
    std::intptr_t AddThermalLand(KpatDsmBase* mode, const KgeoFigure& land, int key1, int key2, int key3);
    std::intptr_t AddWideLine(KpatDsmBase* mode, const KgeoFigure& line, int key1, int key2, int key3);
    std::intptr_t AddDiameterDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2, int key3);
    std::intptr_t AddRadiusDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2, int key3);
    std::intptr_t AddAngleDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2, int key3);
    std::intptr_t AddLinearDimension(KpatDsmBase* mode, const KgeoFigure& dimension, int key1, int key2, int key3);
    std::intptr_t AddDimensionText(KpatDsmBase* mode, const KgeoFigure& text, int key1, int key2, int key3);
    std::intptr_t AddMeshPlane(KpatDsmBase* mode, const KpatMeshPlane& plane, int key1, int key2, int key3);

    // ---- Lists built apart and joined (kgr_display_graft.cpp): each part filled on a thread of its own,
    // then grafted onto this list one at a time, on any thread. ----
    // `count` empty lists of this one's levels, bucket counts and coordinate shift, sharing its spare
    // blocks (memory already written is cheaper than fresh memory; FinishGrafts brings the blocks back): a
    // part lent any starts in one of them.
    std::vector<std::unique_ptr<KgrDisplayList>> NewParts(int count);
    // One such part, lent up to `spares` of the spare blocks. Lending changes this list's pool: parts lent
    // blocks are made one at a time, and not while a part is grafted; a part lent none may be made on any
    // thread at any time (its first block, fresh memory, is then paid for on that thread).
    std::unique_ptr<KgrDisplayList> NewPart(int spares);
    // The spare blocks that part `part` of `count` is lent when `spares` are shared evenly (the first parts
    // one more), as NewParts lends them.
    static int SparesLentTo(int part, int count, int spares) { return spares / count + (part < spares % count ? 1 : 0); }
    // Joins parts made by NewParts, one (part, first-level key) at a time, while other parts may still be
    // being filled: GraftPart appends the part's subtree under `key` to this list's under the same key,
    // node by node (a node this list lacks is moved over whole; a leaf it has gets the part's records after
    // its own). Grafted in the order of each key's first record, the list holds what inserting the parts'
    // records here would have given: the same records in the same order under every key path, the same
    // replay order. The parts of one key must come in the order of their records; parts of different keys
    // may come in any order when OrderGraftedKeys then puts the keys new to the list in the order of their
    // first records. A node this list lacks that finds no room in its parent's bucket array (memory runs
    // out) is left out with every record below it, and the out-of-memory error (KgeoStatusNoMemory, severe)
    // is posted on the grafting thread: the builder learns that the list lacks records. A list without a
    // root takes in no part's key, with the same error; a part without a root holds nothing. FinishGrafts,
    // once every part is grafted, takes the parts' memory and destroys them (null parts, never made, are
    // passed over).
    void GraftPart(KgrDisplayList& part, int key);
    void FinishGrafts(std::vector<std::unique_ptr<KgrDisplayList>>& parts);
    // Moves the root's children under `keys` to the ends of their bucket chains, one after the other in
    // the order of `keys` (a key the root has no child of is passed over). Keys that grafts made new to the
    // list, in any order, stand last in their chains: given in the order of their first records, they end
    // where grafting in that order would have put them (a key alone in its bucket stays where it is). Takes
    // no memory: the index of children keeps as many entries or fewer.
    void OrderGraftedKeys(const std::vector<std::int32_t>& keys);
    // Room in the index of children (a node that joins the end of a non-empty bucket chain takes an entry)
    // for `count` entries more than it holds: a build that knows about how many nodes it will add (a
    // board's nets under each layer) makes the index once instead of doubling it again and again, each
    // time into fresh memory.
    void ReserveChildren(std::size_t count) { children_.Reserve(children_.Size() + count); }
    // The same, with the index's pages made present at once (KgrChildIndex::MakePresent): a thread that
    // has nothing else to do takes their faults, not the first graft.
    void ReserveChildrenPresent(std::size_t count)
    {
        ReserveChildren(count);
        children_.MakePresent();
    }

private:
    // A part of `whole` (NewParts): its levels, bucket counts and shift, with `spares` of its spare blocks,
    // lent before the root is made so that the part starts in memory already written.
    KgrDisplayList(KgrDisplayList& whole, int spares);
    // The root and its bucket array.
    void MakeRoot();
    // Appends `child` (a node of a part, level parentLevel + 1) below `parent`; nodes the part no longer
    // needs are collected for freeing once its memory is this list's.
    void GraftChild(KgrDisplayNode* parent, int parentLevel, KgrDisplayNode* child, std::vector<void*>& spent);
    // Appends `child`, under a key `parent` has no child of, to the end of its bucket chain, as an insertion
    // would have put it; false, with the out-of-memory error posted, when memory runs out. Indexes the
    // child, not the nodes below it.
    bool AppendChild(KgrDisplayNode* parent, int parentLevel, KgrDisplayNode* child);
    // Whether the root has one child alone (a part of a build on threads holds its group's key alone).
    bool HoldsOneKey() const;
    // Moves a child of the root (in the bucket chain `bucket`) to the end of its chain.
    void MoveToChainEnd(KgrDisplayNode* node, int bucket);
    // Indexes every node below `node` (of `level`) that is not the first of its bucket chain.
    void IndexSubtree(KgrDisplayNode* node, int level);
    KgrDisplayNode* NewNode(std::int32_t key);
    // Makes the node's bucket array reach the bucket (of bucketCount); false when memory runs out.
    bool RoomForBucket(KgrDisplayNode* node, int bucket, int bucketCount);
    // The child of `parent` (a node of level parentLevel, the root 0) under `key`, or null.
    KgrDisplayNode* Child(const KgrDisplayNode* parent, std::int32_t key, int parentLevel) const;
    KgrDisplayNode* ChainChild(const KgrDisplayNode* parent, KgrDisplayNode* head, std::int32_t key) const;
    void ReplayNode(KgrDevice* device, const KgrDisplayNode* node, int level, const KgrBox* clip);
    void DrawFirstLevel(KgrDevice* device, const KgrDisplayNode* node, const KgrBox* clip);
    void PrepareDevice(KgrDevice* device) const;
    int Remove(const int* keys, int keyCount);
    void RemoveSubtree(KgrDisplayNode* node, int level);
    // The leaf under the keys (as InsertRecord takes them) below `start`, made with the nodes above it as
    // needed; null when memory runs out (or `start` is a root that never found any).
    KgrDisplayNode* LeafFor(KgrDisplayNode* start, const int* keys, int top);
    // Room for an entry and its words in the leaf's newest chunk (a new chunk when it is full).
    KgrDisplayEntry* NewEntry(KgrDisplayNode* leaf, int words);
    // A new entry of `words` words at the end of the leaf's record chain, or null when memory runs out.
    KgrDisplayEntry* AppendEntry(KgrDisplayNode* leaf, int words);
    // Stores a record of `headWords` head words and the payload words behind them under the keys from the
    // root (as InsertRecord takes them): the stored words, whose head the caller writes, or null when memory
    // runs out (the error posted, as by InsertRecord).
    std::int32_t* InsertWords(const int* keys, int top, int headWords, const std::int32_t* payload, int payloadWords);
    // Runs insert(keys) with the three keys in the order InsertRecord takes them, answering its stored
    // words as an integer; kWrongLevels, without running it, unless the list has three levels.
    template <class Insert>
    std::intptr_t UnderThreeKeys(int key1, int key2, int key3, const Insert& insert);
    std::intptr_t Insert3(KgrFigure& record, int key1, int key2, int key3);
    template <class Record, std::size_t KeyCount, class... Args>
    std::intptr_t AddPlain(const int (&keys)[KeyCount], const Args&... args);
    std::intptr_t AddModeRecord(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure, std::int32_t flags,
                                int key1, int key2, int key3);

    KgrDisplayPool pool_;
    KgrDisplayNode* root_ = nullptr;
    int levels_ = 1;
    int buckets_[kMaxLevels] = {kDefaultBuckets, kDefaultBuckets, kDefaultBuckets, kDefaultBuckets};
    std::int32_t shift_ = 0;
    std::unordered_map<const KgrHoleRows*, std::unique_ptr<KgrHoleRows>> holeRows_;
    std::uint64_t changes_ = 0;
    std::unique_ptr<KgrRecordIndex> index_;   // of the list at index_->ChangeCount(), or null
    // The nodes below the root that were appended behind another node of their bucket chain, by parent
    // and key (the bucket chains keep the replay order; a chain's first node is found as its head).
    std::vector<void*> graftSpent_;   // nodes of grafted parts, freed by FinishGrafts
    KgrChildIndex children_;
    // The path of the last insertion from the root, leaf first as its keys (forgotten when nodes are
    // removed): lastPath_[i] is the node under keys lastKeys_[i..lastTop_].
    KgrDisplayNode* lastPath_[kMaxLevels] = {};
    int lastTop_ = -1;
    int lastKeys_[kMaxLevels] = {};
    // Second-level nodes that fetching ahead found (PrefetchSecondLevel), by parent and key, each in the
    // slot of its key (a later one of the same slot writes over it): its later stages and the insertion
    // under the key take them from here rather than looking them up again through the bucket chain and the
    // index. Forgotten when nodes are removed or grafted (nodes are never moved otherwise, so a child found
    // stays that child).
    struct FoundChild {
        const KgrDisplayNode* parent;
        std::int32_t key;
        KgrDisplayNode* child;
    };
    static constexpr std::uint32_t kFoundChildren = 8;
    mutable FoundChild found_[kFoundChildren] = {};
    // The child of `parent` under `key` if it is among those found, else null.
    KgrDisplayNode* FoundUnder(const KgrDisplayNode* parent, std::int32_t key) const;
    void RememberFound(const KgrDisplayNode* parent, std::int32_t key, KgrDisplayNode* child) const;
    void ForgetFound();
    // The words of the drawing-mode record being built, kept between records.
    std::vector<std::int32_t> encodeScratch_;
};
