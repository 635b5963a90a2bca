// The layer memo of a read: see khbv_layer_memo.h.
#include "viewer/core/khbv_layer_memo.h"

namespace {

// The innermost open scope of this thread; null switches the memo off.
thread_local KhbvLayerMemoScope* current = nullptr;

}  // namespace

KhbvLayerMemoScope::KhbvLayerMemoScope() : outer_(current)
{
    // A nested scope starts with empty lists and hides the outer one until it ends, so scopes must
    // end in reverse order on the thread that opened them.
    current = this;
}

KhbvLayerMemoScope::~KhbvLayerMemoScope()
{
    current = outer_;
}

bool KhbvLayerMemo::FindStack(const KlayDatabase* database, KtechTech** stack)
{
    if (current == nullptr)
        return false;
    for (const KhbvLayerMemoScope::StackEntry& entry : current->stacks_) {
        if (entry.database == database) {
            *stack = entry.stack;
            return true;
        }
    }
    return false;
}

void KhbvLayerMemo::KeepStack(const KlayDatabase* database, KtechTech* stack)
{
    // Nothing checks for an earlier entry: callers keep an answer only after a failed find, and of
    // two entries the first wins.
    if (current != nullptr)
        current->stacks_.push_back({database, stack});
}

bool KhbvLayerMemo::FindIndex(const KlayDatabase* database, const KtechLayer* layer, int* index)
{
    if (current == nullptr)
        return false;
    auto& entries = current->indices_;
    auto matches = [&](const KhbvLayerMemoScope::IndexEntry& e) { return e.layer == layer && e.database == database; };
    // The size test covers the empty list, where lastIndex_ is 0 but no entry exists.
    if (current->lastIndex_ < entries.size() && matches(entries[current->lastIndex_])) {
        *index = entries[current->lastIndex_].index;
        return true;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (matches(entries[i])) {
            current->lastIndex_ = i;
            *index = entries[i].index;
            return true;
        }
    }
    return false;
}

void KhbvLayerMemo::KeepIndex(const KlayDatabase* database, const KtechLayer* layer, int index)
{
    if (current == nullptr)
        return;
    // Taken before the push, the size is the position of the new entry, so the next look-up of
    // this layer hits at once.
    current->lastIndex_ = current->indices_.size();
    current->indices_.push_back({database, layer, index});
}
