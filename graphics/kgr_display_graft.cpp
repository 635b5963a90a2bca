// Joining display lists built apart: see GraftPart and FinishGrafts in kgr_display_list.h.
#include "graphics/kgr_display_list.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_record_chunk.h"

#include <algorithm>

std::vector<std::unique_ptr<KgrDisplayList>> KgrDisplayList::NewParts(int count)
{
    std::vector<std::unique_ptr<KgrDisplayList>> parts;
    const int spares = pool_.SpareBlockCount();
    for (int i = 0; i < count; ++i)
        parts.push_back(NewPart(SparesLentTo(i, count, spares)));
    return parts;
}

std::unique_ptr<KgrDisplayList> KgrDisplayList::NewPart(int spares)
{
    return std::unique_ptr<KgrDisplayList>(new KgrDisplayList(*this, spares));
}

void KgrDisplayList::IndexSubtree(KgrDisplayNode* node, int level)
{
    if (level == levels_ || node->buckets == nullptr)
        return;
    for (int b = 0; b < node->bucketEnd; ++b) {
        for (KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next) {
            if (child != node->buckets[b])
                children_.Insert(node, child->key, child);
            IndexSubtree(child, level + 1);
        }
    }
}

void KgrDisplayList::GraftChild(KgrDisplayNode* parent, int parentLevel, KgrDisplayNode* child, std::vector<void*>& spent)
{
    const int level = parentLevel + 1;
    KgrDisplayNode* own = Child(parent, child->key, parentLevel);
    if (own == nullptr) {
        // A new key here: the part's node with everything below it is moved over.
        if (AppendChild(parent, parentLevel, child))
            IndexSubtree(child, level);
        return;
    }
    if (level == levels_) {
        // Both leaves: the part's records follow this list's, and its chunks are the newest.
        if (child->firstEntry != nullptr) {
            if (own->lastEntry != nullptr)
                own->lastEntry->next = child->firstEntry;
            else
                own->firstEntry = child->firstEntry;
            own->lastEntry = child->lastEntry;
            KgrRecordChunk** end = &child->chunks;
            while (*end != nullptr)
                end = &(*end)->next;
            *end = own->chunks;
            own->chunks = child->chunks;
        }
    } else if (child->buckets != nullptr) {
        for (int b = 0; b < child->bucketEnd; ++b) {
            for (KgrDisplayNode* grandchild = child->buckets[b]; grandchild != nullptr;) {
                KgrDisplayNode* next = grandchild->next;
                GraftChild(own, level, grandchild, spent);
                grandchild = next;
            }
        }
        spent.push_back(child->buckets);
    }
    spent.push_back(child);
}

// A child that finds no room is left out with every record below it: the list is then incomplete, which the
// out-of-memory error tells whoever builds it. The child's memory stays among the part's blocks, which
// FinishGrafts takes over.
bool KgrDisplayList::AppendChild(KgrDisplayNode* parent, int parentLevel, KgrDisplayNode* child)
{
    const int bucket = KgrBucketIndex(child->key, buckets_[parentLevel]);
    if (!RoomForBucket(parent, bucket, buckets_[parentLevel])) {
        KReportSevereError(KgeoStatusNoMemory);
        return false;
    }
    parent->bucketEnd = std::max(parent->bucketEnd, bucket + 1);
    child->next = nullptr;
    KgrDisplayNode*& first = parent->buckets[bucket];
    if (first == nullptr) {
        first = child;
    } else {
        first->tail->next = child;
        children_.Insert(parent, child->key, child);
    }
    first->tail = child;
    return true;
}

bool KgrDisplayList::HoldsOneKey() const
{
    int children = 0;
    for (int b = 0; root_ != nullptr && b < root_->bucketEnd && children < 2; ++b) {
        for (const KgrDisplayNode* child = root_->buckets[b]; child != nullptr && children < 2; child = child->next)
            ++children;
    }
    return children == 1;
}

void KgrDisplayList::GraftPart(KgrDisplayList& part, int key)
{
    lastTop_ = -1;
    ForgetFound();
    ++changes_;
    KgrDisplayNode* node = part.FindNode1(key);
    if (node == nullptr)
        return;
    if (root_ == nullptr) {
        // A list whose root found no memory takes nothing in: the part's records are left out.
        KReportSevereError(KgeoStatusNoMemory);
        return;
    }
    children_.Reserve(children_.Size() + part.children_.Size() + 1);
    // A key new to this list from a part that holds it alone (a piece of a build on threads): the part's
    // index holds the entries of its nodes and nothing else, and the nodes keep their addresses, so its
    // entries are taken over in one pass over its slots instead of a walk through every node moved, which
    // would miss the cache at each.
    if (Child(root_, key, 0) == nullptr && part.HoldsOneKey()) {
        if (AppendChild(root_, 0, node))
            children_.InsertAll(part.children_);
        return;
    }
    GraftChild(root_, 0, node, graftSpent_);
}

void KgrDisplayList::FinishGrafts(std::vector<std::unique_ptr<KgrDisplayList>>& parts)
{
    ++changes_;
    for (auto& part : parts) {
        if (part == nullptr)   // a part never made (its building was abandoned)
            continue;
        pool_.TakeBlocks(part->pool_);
        part->pool_.GiveSpares(pool_, part->pool_.SpareBlockCount());
        holeRows_.merge(part->holeRows_);
        if (part->root_ != nullptr) {   // null: the part's root found no memory, and it holds nothing
            graftSpent_.push_back(part->root_->buckets);
            graftSpent_.push_back(part->root_);
            part->root_ = nullptr;
        }
    }
    // Freed only now that the blocks holding them are this pool's.
    for (void* p : graftSpent_)
        pool_.Free(p);
    graftSpent_.clear();
    parts.clear();
}

void KgrDisplayList::OrderGraftedKeys(const std::vector<std::int32_t>& keys)
{
    for (const std::int32_t key : keys) {
        if (KgrDisplayNode* node = Child(root_, key, 0))
            MoveToChainEnd(node, KgrBucketIndex(key, buckets_[0]));
    }
}

// The index holds an entry for every node after a chain's first (and may hold one for a first node that a
// removal moved up). The node's entry goes; when it was first, so does that of the node after it, which
// takes its place; the node then takes an entry behind the chain's last: never more entries than before.
void KgrDisplayList::MoveToChainEnd(KgrDisplayNode* node, int bucket)
{
    KgrDisplayNode*& first = root_->buckets[bucket];
    KgrDisplayNode* const last = first->tail;
    if (last == node)
        return;
    ++changes_;
    children_.Erase(root_, node->key);
    if (first == node) {
        first = node->next;
        children_.Erase(root_, first->key);
    } else {
        KgrDisplayNode* previous = first;
        while (previous->next != node)
            previous = previous->next;
        previous->next = node->next;
    }
    last->next = node;
    node->next = nullptr;
    first->tail = node;
    children_.Insert(root_, node->key, node);
}
