// The display list's key tree: construction, insertion, lookup, replay by key and removal.
#include "graphics/kgr_display_list.h"

#include <algorithm>
#include <iterator>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_record_chunk.h"
#include "graphics/kgr_record_index.h"
#include "graphics/kgr_replay.h"
#include "graphics/kgr_xwindow.h"


namespace {

// A leaf's records are allocated in chunks that fit them exactly: a chunk that is the pool's newest
// allocation grows in place by the next record of its leaf, and a record after another leaf's starts a new
// chunk. A board has tens of thousands of leaves (layer x net) holding a few records each, most of them
// inserted in runs: chunks with room to spare left a third of the list's memory unused, and writing fresh
// memory is most of what building the list costs.
constexpr std::size_t RoundUp8(std::size_t n)
{
    return (n + 7) / 8 * 8;
}

char* ChunkData(KgrRecordChunk* chunk)
{
    return reinterpret_cast<char*>(chunk) + RoundUp8(sizeof(KgrRecordChunk));
}

// An insertion that finds no memory (for its leaf, a node or bucket array above it, or the record) leaves
// the record out: the list then lacks it, which the out-of-memory error tells whoever builds it. Out of
// line, so that the insertions' normal path keeps only the test for null.
[[gnu::cold, gnu::noinline]] std::int32_t* RefuseRecord()
{
    KReportSevereError(KgeoStatusNoMemory);
    return nullptr;
}

}  // namespace

KgrDisplayList::KgrDisplayList(const KgrContext* context, int levels) : KgrDisplayList(context, levels, nullptr) {}

KgrDisplayList::KgrDisplayList(const KgrContext* context, int levels, const int* bucketCounts)
    : levels_(std::clamp(levels, 1, kMaxLevels))
{
    for (int i = 0; bucketCounts != nullptr && i < levels_; ++i)
        buckets_[i] = bucketCounts[i] > 0 ? bucketCounts[i] : kDefaultBuckets;
    MakeRoot();
    // The coordinate shift: how often the larger side of the data's extent halves down to 15 bits.
    if (context != nullptr) {
        const KgeoBox& view = context->GetViewBox();
        std::int64_t b = std::max(std::int64_t{view.x2} - view.x1, std::int64_t{view.y2} - view.y1);
        while (b > 32767) {
            b >>= 1;
            ++shift_;
        }
    }
}

KgrDisplayList::KgrDisplayList(KgrDisplayList& whole, int spares) : levels_(whole.levels_), shift_(whole.shift_)
{
    std::copy(std::begin(whole.buckets_), std::end(whole.buckets_), buckets_);
    whole.pool_.GiveSpares(pool_, spares);
    MakeRoot();
}

void KgrDisplayList::MakeRoot()
{
    // The root's few children (the layers) have their whole bucket array from the start, beside the root.
    root_ = NewNode(0);
    if (root_ != nullptr)
        RoomForBucket(root_, buckets_[0] - 1, buckets_[0]);
}

KgrDisplayList::~KgrDisplayList() = default;   // the pool frees every node and record at once

KgrDisplayNode* KgrDisplayList::NewNode(std::int32_t key)
{
    auto* node = static_cast<KgrDisplayNode*>(pool_.Alloc(sizeof(KgrDisplayNode)));
    if (node == nullptr)
        return nullptr;
    *node = KgrDisplayNode{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, key, 0};
    return node;
}

// An inner node's bucket array holds the buckets below its bucket end, rounded up to a power of two (at
// least 4, at most the level's count; the root's is whole from the start): most nodes of a board (a layer's net) hold one or two children
// under small keys, and a full array for each was most of the list's memory.
bool KgrDisplayList::RoomForBucket(KgrDisplayNode* node, int bucket, int bucketCount)
{
    if (bucket < node->bucketEnd)   // a bucket in use (most new nodes join a chain of a full level)
        return true;
    auto roomFor = [bucketCount](int end) {
        return end == 0 ? 0 : std::min(bucketCount, std::max(4, static_cast<int>(std::bit_ceil(static_cast<unsigned>(end)))));
    };
    const int room = node->buckets == nullptr ? 0 : node == root_ ? bucketCount : roomFor(node->bucketEnd);
    if (bucket < room)
        return true;
    // The root's array is always made whole: by MakeRoot, or by the first insertion or graft when memory ran
    // out for it there (look-ups and insertions take the root's array as whole).
    const int grown = node == root_ ? bucketCount : roomFor(bucket + 1);
    auto* buckets = static_cast<KgrDisplayNode**>(pool_.Alloc(sizeof(KgrDisplayNode*) * static_cast<std::size_t>(grown)));
    if (buckets == nullptr)
        return false;
    std::fill(buckets, buckets + grown, nullptr);
    if (node->buckets != nullptr)
        std::copy(node->buckets, node->buckets + node->bucketEnd, buckets);
    pool_.Free(node->buckets);
    node->buckets = buckets;
    return true;
}

// Children are found through the index rather than by walking the bucket chain: a board's nets make chains
// of hundreds of nodes under one layer. A key whose bucket has never held a child is answered from the
// parent's bucket array alone: a redraw asks each layer for every net, most of which it does not hold, and
// that array stays in the cache while the layer is drawn, where the index would miss it. The first node of
// a chain is tried before the index, which holds only the nodes that were appended behind another
// (ChainChild).
KgrDisplayNode* KgrDisplayList::Child(const KgrDisplayNode* parent, std::int32_t key, int parentLevel) const
{
    if (parent == nullptr || parent->buckets == nullptr)
        return nullptr;
    const int bucket = KgrBucketIndex(key, buckets_[parentLevel]);
    if (bucket >= parent->bucketEnd)
        return nullptr;
    return ChainChild(parent, parent->buckets[bucket], key);
}

// A node of the bucket chain that starts at `head` under the key, or null. A node that was the first of its
// chain when it was inserted is not in the index; it stays the first until it is removed (chains grow at
// their end), so it is found as the head. Every later node of a chain is in the index.
inline KgrDisplayNode* KgrDisplayList::ChainChild(const KgrDisplayNode* parent, KgrDisplayNode* head, std::int32_t key) const
{
    if (head == nullptr)
        return nullptr;
    if (head->key == key)
        return head;
    return head->next == nullptr ? nullptr : children_.Find(parent, key);
}

inline KgrDisplayNode* KgrDisplayList::FoundUnder(const KgrDisplayNode* parent, std::int32_t key) const
{
    const FoundChild& f = found_[static_cast<std::uint32_t>(key) % kFoundChildren];
    return f.parent == parent && f.key == key ? f.child : nullptr;
}

inline void KgrDisplayList::RememberFound(const KgrDisplayNode* parent, std::int32_t key, KgrDisplayNode* child) const
{
    found_[static_cast<std::uint32_t>(key) % kFoundChildren] = {parent, key, child};
}

void KgrDisplayList::ForgetFound()
{
    for (FoundChild& f : found_)
        f = {};
}

void KgrDisplayList::PrefetchSecondLevel(int key1, const KgrAheadKey (&ahead)[4]) const
{
    if (levels_ != 3 || lastTop_ != 2 || lastKeys_[2] != key1 || lastPath_[2]->buckets == nullptr)
        return;
    const KgrDisplayNode* first = lastPath_[2];
    // The key's slot in the first-level node's buckets, null past the buckets used (and for a bucket of -1).
    // The array and its end are read once: the stages' calls would have them read again.
    KgrDisplayNode* const* const buckets = first->buckets;
    const auto end = static_cast<std::uint32_t>(first->bucketEnd);
    auto slotOf = [buckets, end](const KgrAheadKey& a) -> KgrDisplayNode* const* {
        return static_cast<std::uint32_t>(a.bucket) < end ? buckets + a.bucket : nullptr;
    };
    if (KgrDisplayNode* const* slot = slotOf(ahead[3])) {
        __builtin_prefetch(slot);
        children_.PrefetchHome(first, ahead[3].key);
    }
    if (KgrDisplayNode* const* slot = slotOf(ahead[2]))
        __builtin_prefetch(*slot);
    if (KgrDisplayNode* const* slot = slotOf(ahead[1])) {
        if (KgrDisplayNode* node = ChainChild(first, *slot, ahead[1].key)) {
            __builtin_prefetch(node);
            RememberFound(first, ahead[1].key, node);
        }
    }
    const KgrDisplayNode* nearest = FoundUnder(first, ahead[0].key);
    if (nearest == nullptr) {
        // Not there a call ago (or written over since): it may have been inserted in between.
        if (KgrDisplayNode* const* slot = slotOf(ahead[0])) {
            if (KgrDisplayNode* node = ChainChild(first, *slot, ahead[0].key)) {
                RememberFound(first, ahead[0].key, node);
                nearest = node;
            }
        }
    }
    if (nearest != nullptr)
        __builtin_prefetch(nearest->buckets);
}

inline KgrDisplayEntry* KgrDisplayList::NewEntry(KgrDisplayNode* leaf, int words)
{
    const std::size_t need = RoundUp8(sizeof(KgrDisplayEntry)) + RoundUp8(sizeof(std::int32_t) * static_cast<std::size_t>(words));
    KgrRecordChunk* chunk = leaf->chunks;
    if (chunk != nullptr && chunk->used + need > chunk->capacity &&
        pool_.ExtendNewest(ChunkData(chunk) + chunk->capacity, chunk->used + need - chunk->capacity))
        chunk->capacity = chunk->used + need;
    if (chunk == nullptr || chunk->used + need > chunk->capacity) {
        chunk = static_cast<KgrRecordChunk*>(pool_.Alloc(RoundUp8(sizeof(KgrRecordChunk)) + need));
        if (chunk == nullptr)
            return nullptr;
        *chunk = KgrRecordChunk{leaf->chunks, 0, need};
        leaf->chunks = chunk;
    }
    auto* entry = reinterpret_cast<KgrDisplayEntry*>(ChunkData(chunk) + chunk->used);
    chunk->used += need;
    *entry = KgrDisplayEntry{nullptr, reinterpret_cast<std::int32_t*>(reinterpret_cast<char*>(entry) +
                                                                       RoundUp8(sizeof(KgrDisplayEntry)))};
    return entry;
}

inline KgrDisplayNode* KgrDisplayList::LeafFor(KgrDisplayNode* start, const int* keys, int top)
{
    if (start == nullptr)   // a list whose root found no memory
        return nullptr;
    // Records mostly come in runs under one key path: the walk starts below the keys it shares with the
    // last insertion from the root.
    int i = top;
    KgrDisplayNode* node = start;
    if (start == root_ && top == lastTop_) {
        while (i >= 0 && keys[i] == lastKeys_[i])
            --i;
        if (i < top)
            node = lastPath_[i + 1];
    }
    if (start == root_)
        lastTop_ = -1;   // the path is whole again only when the walk ends
    for (; i >= 0; --i) {
        const int level = levels_ - i;
        // A second-level node that fetching ahead found is taken as it was found.
        KgrDisplayNode* child = level == 2 ? FoundUnder(node, keys[i]) : nullptr;
        if (child == nullptr) {
            const int bucket = KgrBucketIndex(keys[i], buckets_[level - 1]);
            // The first node of the bucket is most often the one (a net's few passes have a bucket each):
            // it is tried before the index, whose probe would miss the cache.
            KgrDisplayNode* const head = node->buckets != nullptr && bucket < node->bucketEnd ? node->buckets[bucket] : nullptr;
            child = ChainChild(node, head, keys[i]);
            if (child == nullptr) {
                if (!RoomForBucket(node, bucket, buckets_[level - 1]))
                    return nullptr;
                child = NewNode(keys[i]);
                if (child == nullptr)
                    return nullptr;
                node->bucketEnd = std::max(node->bucketEnd, bucket + 1);
                KgrDisplayNode*& first = node->buckets[bucket];
                if (first == nullptr) {
                    first = child;
                } else {
                    first->tail->next = child;
                    children_.Insert(node, keys[i], child);
                }
                first->tail = child;
            }
        }
        node = child;
        if (start == root_) {
            lastPath_[i] = node;
            lastKeys_[i] = keys[i];
        }
    }
    if (start == root_)
        lastTop_ = top;
    return node;
}

inline KgrDisplayEntry* KgrDisplayList::AppendEntry(KgrDisplayNode* leaf, int words)
{
    KgrDisplayEntry* entry = NewEntry(leaf, words);
    if (entry == nullptr)
        return nullptr;
    if (leaf->lastEntry != nullptr)
        leaf->lastEntry->next = entry;
    else
        leaf->firstEntry = entry;
    leaf->lastEntry = entry;
    return entry;
}

std::int32_t* KgrDisplayList::InsertRecord(KgrDisplayNode* start, const int* keys, int top, KgrFigure& record)
{
    ++changes_;
    KgrDisplayNode* const leaf = LeafFor(start, keys, top);
    if (leaf == nullptr)
        return RefuseRecord();
    const int size = record.Size();
    KgrDisplayEntry* entry = AppendEntry(leaf, size + record.PayloadWords());
    if (entry == nullptr)
        return RefuseRecord();
    std::int32_t* words = entry->words;
    std::memcpy(words, record.Pack(), sizeof(std::int32_t) * static_cast<std::size_t>(size));
    record.CopyPayload(words + size);
    auto* mesh = (words[0] & 0x7F) == 34 ? dynamic_cast<KgrMeshPlane*>(&record) : nullptr;
    if (mesh != nullptr) {
        if (std::unique_ptr<KgrHoleRows> rows = mesh->ReleaseRows()) {
            const KgrHoleRows* key = rows.get();
            holeRows_.emplace(key, std::move(rows));
        }
    }
    return words;
}

std::int32_t* KgrDisplayList::InsertWords(const int* keys, int top, int headWords, const std::int32_t* payload,
                                          int payloadWords)
{
    ++changes_;
    KgrDisplayNode* const leaf = LeafFor(root_, keys, top);
    KgrDisplayEntry* entry = leaf == nullptr ? nullptr : AppendEntry(leaf, headWords + payloadWords);
    if (entry == nullptr)
        return RefuseRecord();
    std::int32_t* words = entry->words;
    if (payloadWords > 0)
        std::memcpy(words + headWords, payload, sizeof(std::int32_t) * static_cast<std::size_t>(payloadWords));
    return words;
}

KgrDisplayNode* KgrDisplayList::FindNode1(int key1) const
{
    return Child(root_, key1, 0);
}

KgrDisplayNode* KgrDisplayList::FindNode2(int key1, int key2) const
{
    return levels_ < 2 ? nullptr : Child(FindNode1(key1), key2, 1);
}

KgrDisplayNode* KgrDisplayList::FindNode3(int key1, int key2, int key3) const
{
    return levels_ < 3 ? nullptr : Child(FindNode2(key1, key2), key3, 2);
}

KgrDisplayNode* KgrDisplayList::FindChild(const KgrDisplayNode* node, int level, int key) const
{
    return level < 0 || level >= levels_ ? nullptr : Child(node, key, level);
}

void KgrDisplayList::ChildrenByKey(const KgrDisplayNode* node, const KgrDisplayNode** children, int count)
{
    std::fill(children, children + std::max(count, 0), nullptr);
    if (node == nullptr || node->buckets == nullptr)
        return;
    for (int b = 0; b < node->bucketEnd; ++b) {
        for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next) {
            if (child->key >= 0 && child->key < count)
                children[child->key] = child;
        }
    }
}

// ---- Replay ----

void KgrDisplayList::ReadyRecordIndex(int threads)
{
    if (index_ == nullptr || index_->ChangeCount() != changes_) {
        index_.reset();   // its memory first
        index_ = std::make_unique<KgrRecordIndex>(*this, threads);
    }
}

const KgrRecordIndex* KgrDisplayList::RecordIndex() const
{
    return index_ != nullptr && index_->ChangeCount() == changes_ ? index_.get() : nullptr;
}

const KgrIndexedLeaf* KgrDisplayList::IndexedLeaf(const KgrDisplayNode* leaf) const
{
    return index_ != nullptr && index_->ChangeCount() == changes_ ? index_->Find(leaf) : nullptr;
}

void KgrDisplayList::PrepareDevice(KgrDevice* device) const
{
    device->RaiseCoordinateShift(shift_);
    device->UpdateView();
}

// A node's own chain when it is a leaf, else every leaf below it: buckets in index order, chains in order,
// depth first.
void KgrDisplayList::ReplayNode(KgrDevice* device, const KgrDisplayNode* node, int level, const KgrBox* clip)
{
    if (level == levels_) {
        if (const KgrIndexedLeaf* indexed = IndexedLeaf(node))
            KgrReplayIndexedLeaf(*indexed, device, clip);
        else
            KgrReplayChain(node->firstEntry, device, clip);
        return;
    }
    if (node->buckets == nullptr)
        return;
    for (int b = 0; b < node->bucketEnd; ++b) {
        for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
            ReplayNode(device, child, level + 1, clip);
    }
}

void KgrDisplayList::DrawFirstLevel(KgrDevice* device, const KgrDisplayNode* node, const KgrBox* clip)
{
    if (levels_ == 1) {
        ReplayNode(device, node, 1, clip);
        return;
    }
    device->BeginBatch();
    ReplayNode(device, node, 1, clip);
    device->EndBatch();
}

void KgrDisplayList::DrawAll(KgrDevice* device)
{
    PrepareDevice(device);
    DrawAllWithin(device, device->GetVisibleBox());
}

void KgrDisplayList::DrawAllWithin(KgrDevice* device, const KgeoBox& box)
{
    PrepareDevice(device);
    const KgrBox clip(box);
    for (int b = 0; root_ != nullptr && b < root_->bucketEnd; ++b) {
        for (const KgrDisplayNode* node = root_->buckets[b]; node != nullptr; node = node->next)
            DrawFirstLevel(device, node, &clip);
    }
    if (device->IsWindow() == 1)
        device->AsWindow()->SetBackingStore(1);
}

void KgrDisplayList::DrawKey(KgrDevice* device, int key, const KgeoBox& box)
{
    PrepareDevice(device);
    const bool noBox = box.x2 == box.x1 || box.y2 == box.y1;
    const std::int32_t grow = noBox ? 0 : device->InverseTransformLength(20);
    const KgrBox clip(KgeoClamp32(std::int64_t{box.x1} - grow), KgeoClamp32(std::int64_t{box.y1} - grow),
                      KgeoClamp32(std::int64_t{box.x2} - box.x1 + 2 * std::int64_t{grow}),
                      KgeoClamp32(std::int64_t{box.y2} - box.y1 + 2 * std::int64_t{grow}));
    if (const KgrDisplayNode* node = FindNode1(key))
        DrawFirstLevel(device, node, noBox ? nullptr : &clip);
    if (device->IsWindow() == 1)
        device->AsWindow()->SetBackingStore(1);
}

void KgrDisplayList::DrawTwoKeys(KgrDevice* device, int key1, int key2, const KgeoBox& box)
{
    if (levels_ < 2)
        return;
    PrepareDevice(device);
    const KgrBox clip(box);
    if (const KgrDisplayNode* node = FindNode2(key1, key2))
        ReplayNode(device, node, 2, &clip);
}

void KgrDisplayList::DrawThreeKeys(KgrDevice* device, int key1, int key2, int key3, const KgeoBox& box)
{
    if (levels_ < 3)
        return;
    PrepareDevice(device);
    const KgrBox clip(box);
    if (const KgrDisplayNode* node = FindNode3(key1, key2, key3))
        ReplayNode(device, node, 3, &clip);
}

KgrBox KgrDisplayList::ReadyForLeaves(KgrDevice* device, const KgeoBox& box) const
{
    PrepareDevice(device);
    return KgrBox(box);
}

void KgrDisplayList::DrawReadyLeaf(KgrDevice* device, const KgrDisplayNode* leaf, const KgrBox& clip)
{
    ReplayNode(device, leaf, 3, &clip);
}

// ---- Removal ----

int KgrDisplayList::FreeRecords(KgrDisplayNode* node)
{
    if (node == nullptr || node->firstEntry == nullptr)
        return 0;
    ++changes_;
    for (KgrDisplayEntry* entry = node->firstEntry; entry != nullptr; entry = entry->next) {
        if ((entry->words[0] & 0x7F) == 34)
            holeRows_.erase(KgrMeshPlane(entry->words).Rows());
    }
    for (KgrRecordChunk* chunk = node->chunks; chunk != nullptr;) {
        KgrRecordChunk* next = chunk->next;
        pool_.Free(chunk);
        chunk = next;
    }
    node->chunks = nullptr;
    node->firstEntry = node->lastEntry = nullptr;
    return 1;
}

// Frees the node's records and everything below it; the node itself stays.
void KgrDisplayList::RemoveSubtree(KgrDisplayNode* node, int level)
{
    if (level == levels_)
        FreeRecords(node);
    if (node->buckets == nullptr)
        return;
    for (int b = 0; b < node->bucketEnd; ++b) {
        for (KgrDisplayNode* child = node->buckets[b]; child != nullptr;) {
            KgrDisplayNode* next = child->next;
            children_.Erase(node, child->key);
            RemoveSubtree(child, level + 1);
            pool_.Free(child);
            child = next;
        }
    }
    pool_.Free(node->buckets);
    node->buckets = nullptr;
    node->bucketEnd = 0;
}

int KgrDisplayList::Remove(const int* keys, int keyCount)
{
    if (levels_ < keyCount)
        return 0;
    KgrDisplayNode* parent = root_;
    for (int i = 0; i + 1 < keyCount && parent != nullptr; ++i)
        parent = Child(parent, keys[i], i);
    KgrDisplayNode* node = Child(parent, keys[keyCount - 1], keyCount - 1);
    if (node == nullptr)
        return 0;
    ++changes_;
    RemoveSubtree(node, keyCount);
    KgrDisplayNode*& first = parent->buckets[KgrBucketIndex(node->key, buckets_[keyCount - 1])];
    KgrDisplayNode* previous = nullptr;
    KgrDisplayNode** slot = &first;
    while (*slot != node) {
        previous = *slot;
        slot = &(*slot)->next;
    }
    *slot = node->next;
    // The chain's first node keeps its last: a new first node takes it over, a removed last gives way.
    if (first != nullptr) {
        if (previous == nullptr)
            first->tail = node->tail;
        else if (first->tail == node)
            first->tail = previous;
    }
    children_.Erase(parent, node->key);
    lastTop_ = -1;
    ForgetFound();
    pool_.Free(node);
    return 1;
}

int KgrDisplayList::RemoveKey(int key1)
{
    const int keys[1] = {key1};
    return Remove(keys, 1);
}

int KgrDisplayList::RemoveKey2(int key1, int key2)
{
    const int keys[2] = {key1, key2};
    return Remove(keys, 2);
}

int KgrDisplayList::RemoveKey3(int key1, int key2, int key3)
{
    const int keys[3] = {key1, key2, key3};
    return Remove(keys, 3);
}
