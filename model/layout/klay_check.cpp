// Consistency checkers: see klay_check.h.
#include "model/layout/klay_check.h"

#include "model/layout/klay_chain_guard.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"

#include <cstdint>

// Two independent checkers walk a linked structure and return the first inconsistency as text, or
// an empty text when none is found. Both must end even on damaged links: the dictionary walk uses
// a loop guard for each bucket, the ring walk stops once it passes the stored count.
std::string KlayCheckDictionary(KlayDictionary& dictionary)
{
    std::int64_t objects = 0;
    for (std::uint32_t bucket = 0; bucket < dictionary.BucketCount(); ++bucket) {
        std::uint32_t at = bucket;
        KlayObject* object = dictionary.FirstFrom(&at);
        // FirstFrom moves the index on when the bucket is empty; skipping here keeps the later
        // bucket's objects from being counted twice.
        if (at != bucket)
            continue;   // an empty bucket
        KlayChainGuard guard;
        for (; object; object = object->GetDictNext()) {
            if (guard.Repeats(object))
                return "bucket " + std::to_string(bucket) + " loops";
            const char* name = object->GetDictName();
            // A missing name hashes as the empty text. With 10 buckets, a hash of 23 belongs in
            // bucket 3.
            if (KlayDictionary::Hash(name ? name : "") % dictionary.BucketCount() != bucket)
                return "an object of bucket " + std::to_string(bucket) + " hashes elsewhere";
            ++objects;
        }
    }
    if (objects != dictionary.EntryCount())
        return "entry count " + std::to_string(dictionary.EntryCount()) + ", objects " + std::to_string(objects);
    return {};
}

std::string KlayCheckListRing(PkObject& owner, const KlayListKind& kind)
{
    const KlayListHead* head = kind.head(&owner);
    if (!head)
        return "not a list owner";
    if (head->last.IsNull())
        return head->count == 0 ? std::string() : "no anchor, count " + std::to_string(head->count);
    std::int64_t elements = 0;
    KlayListIter it(&owner, kind);
    for (PkObject* element = it.First(); element; element = it.Next()) {
        ++elements;
        const KlayListLinks* links = kind.links(element);
        if (!links || links->owner.Entry() != owner.GetRodEntry())
            return "element " + std::to_string(elements) + " names another owner";
        // The last element is tested too, so its next link must lead to an element that points
        // back to it.
        const KlayListLinks* next = kind.links(links->next.Get());
        if (!next || next->previous.Entry() != element->GetRodEntry())
            return "element " + std::to_string(elements) + " is not its next's previous";
        // Bounds a ring that never ends: with a count of 3 the walk stops at the fourth element
        // and reports the mismatch below.
        if (elements > head->count)
            break;
    }
    if (elements != head->count)
        return "count " + std::to_string(head->count) + ", elements " + std::to_string(elements);
    return {};
}
