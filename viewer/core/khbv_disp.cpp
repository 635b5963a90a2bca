// Display settings of layers and nets: see khbv_disp.h.
#include "viewer/core/khbv_disp.h"

#include "foundation/k_regexp.h"
#include "foundation/k_sort.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

void KhbvDisp::CopySettings(const KhbvDisp& other)
{
    colour_ = other.colour_;
    mode_ = other.mode_;
    visible_ = other.visible_;
    key_ = other.key_;
}

int KhbvCompareNaturalNames(const char* a, const char* b)
{
    const bool hasA = a != nullptr && *a != '\0';
    const bool hasB = b != nullptr && *b != '\0';
    if (hasA && hasB)
        return KStrNaturalCompare(a, b);
    return hasA ? -1 : hasB ? 1 : 0;
}

// ---- KhbvDispLayerList ----

KhbvDispLayer* KhbvDispLayerList::Find(const char* name, std::int32_t documentation) const
{
    if (name == nullptr)
        return nullptr;
    const auto at = index_.find(KhbvNamedKeyView{name, documentation});
    return at != index_.end() ? at->second : nullptr;
}

KhbvDispLayer* KhbvDispLayerList::FindOrAdd(const char* name, std::int32_t documentation)
{
    if (name == nullptr)
        return nullptr;
    auto at = index_.find(KhbvNamedKeyView{name, documentation});
    if (at == index_.end()) {
        at = index_.emplace(KhbvNamedKey{name, documentation}, nullptr).first;
        at->second = new KhbvDispLayer(name, documentation);
        layers_.push_back(at->second);
    }
    return at->second;
}

void KhbvDispLayerList::DeleteAll()
{
    for (KhbvDispLayer* layer : layers_)
        delete layer;
    layers_.clear();
    index_.clear();
}

void KhbvDispLayerList::Reverse()
{
    std::reverse(layers_.begin(), layers_.end());
}

int KhbvDispLayerList::CopySettingsTo(KhbvDispLayerList& other) const
{
    for (const KhbvDispLayer* layer : layers_) {
        KhbvDispLayer* copy = other.FindOrAdd(layer->Name().Text(), layer->Documentation());
        copy->CopySettings(*layer);
    }
    return 1;
}

int KhbvDispLayerList::ConductiveLayerCount() const
{
    static const KRegexp wiring("^WIR[0-9]*$");
    int count = 0;
    for (int i = 0; i < layerNames.Count(); ++i) {
        const KString& name = layerNames[i];
        if (name.Length() > 3 && wiring.Match(name.Text()))
            ++count;
    }
    return count / 2;
}

// ---- KhbvNetMgr ----

KhbvDispNet* KhbvNetMgr::Find(const char* name, std::int32_t value) const
{
    if (name == nullptr)
        return nullptr;
    const auto at = index_.find(KhbvNamedKeyView{name, value});
    return at != index_.end() ? at->second : nullptr;
}

KhbvDispNet* KhbvNetMgr::FindOrAdd(const char* name, std::int32_t value)
{
    if (name == nullptr)
        return nullptr;
    auto at = index_.find(KhbvNamedKeyView{name, value});
    if (at == index_.end()) {
        at = index_.emplace(KhbvNamedKey{name, value}, nullptr).first;
        at->second = new KhbvDispNet(name, value);
        nets_.push_back(at->second);
    }
    return at->second;
}

void KhbvNetMgr::DeleteAll()
{
    for (KhbvDispNet* net : nets_)
        delete net;
    nets_.clear();
    index_.clear();
}

void KhbvNetMgr::SortByName()
{
    std::stable_sort(nets_.begin(), nets_.end(), [](const KhbvDispNet* a, const KhbvDispNet* b) {
        return KhbvCompareNetNames(*a, *b) < 0;
    });
}

void KhbvNetMgr::SortByNameAs(const KhbvNetMgr& sorted)
{
    // Each net of the sorted manager ranks by its place there. The net order holds two names equal only
    // when they are the same text, and every entry here of one name finds the same twin, so two entries
    // compare by rank as their names do. The ranks are kept by the nets' addresses, in address order for a
    // binary search.
    std::vector<std::pair<const KhbvDispNet*, int>> rankOf;
    rankOf.reserve(sorted.nets_.size());
    for (std::size_t i = 0; i < sorted.nets_.size(); ++i)
        rankOf.emplace_back(sorted.nets_[i], static_cast<int>(i));
    std::sort(rankOf.begin(), rankOf.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    std::vector<std::pair<int, KhbvDispNet*>> ranked;
    ranked.reserve(nets_.size());
    for (KhbvDispNet* net : nets_) {
        const KhbvDispNet* twin = sorted.Find(net->Name().Text());
        if (twin == nullptr) {
            SortByName();
            return;
        }
        const auto at = std::lower_bound(rankOf.begin(), rankOf.end(), twin,
                                         [](const auto& entry, const KhbvDispNet* key) { return std::less<>()(entry.first, key); });
        ranked.emplace_back(at->second, net);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < ranked.size(); ++i)
        nets_[i] = ranked[i].second;
}
