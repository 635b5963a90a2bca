// Display settings of layers and nets: see khbv_disp.h.
#include "viewer/core/khbv_disp.h"

#include "foundation/k_regexp.h"
#include "foundation/k_sort.h"
#include "viewer/core/khbv_address_table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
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
    return name != nullptr ? index_.Find(name, documentation) : nullptr;
}

KhbvDispLayer* KhbvDispLayerList::FindOrAdd(const char* name, std::int32_t documentation)
{
    if (name == nullptr)
        return nullptr;
    return index_.FindOrAdd(name, documentation, [&] {
        auto added = std::make_unique<KhbvDispLayer>(name, documentation);
        layers_.push_back(added.get());
        return added.release();
    });
}

void KhbvDispLayerList::DeleteAll()
{
    for (KhbvDispLayer* layer : layers_)
        delete layer;
    layers_.clear();
    index_.Clear();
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
    return name != nullptr ? index_.Find(name, value) : nullptr;
}

KhbvDispNet* KhbvNetMgr::FindOrAdd(const char* name, std::int32_t value)
{
    if (name == nullptr)
        return nullptr;
    return index_.FindOrAdd(name, value, [&] {
        KhbvDispNet* added = &store_.emplace_back(name, value);
        nets_.push_back(added);
        return added;
    });
}

void KhbvNetMgr::Reserve(std::size_t count)
{
    nets_.reserve(count);
    index_.Reserve(count);
}

void KhbvNetMgr::DeleteAll()
{
    nets_.clear();
    index_.Clear();
    store_.clear();
}

namespace {

// A name prepared for the natural order: most names are a prefix without digits or points and an optional
// number without leading zeros ("GND", "N120"), and for two of them the natural walk comes down to this: the
// same prefix orders by the number (none first), different prefixes by the bytes as unsigned values (the
// walk meets a byte difference, or a digit against a letter, before any number). Two such names compare
// here without the walk; any other name (empty, with a point, a zero or digits inside, a number of more
// than 18 digits) takes the walk.
struct NaturalName {
    const char* text = nullptr;
    std::uint64_t number = 0;
    std::uint32_t prefix = 0;
    bool hasNumber = false;
    bool simple = false;

    explicit NaturalName(const char* name) : text(name)
    {
        if (name == nullptr || *name == '\0')
            return;
        const char* p = name;
        while (*p != '\0' && *p != '.' && (*p < '0' || *p > '9'))
            ++p;
        prefix = static_cast<std::uint32_t>(p - name);
        if (*p >= '1' && *p <= '9') {
            const char* digits = p;
            while (*p >= '0' && *p <= '9' && p - digits < 18)
                number = number * 10 + static_cast<std::uint64_t>(*p++ - '0');
            hasNumber = true;
        }
        simple = *p == '\0';
    }
};

// KhbvCompareNaturalNames of the two names, negative, zero or positive.
int CompareNatural(const NaturalName& a, const NaturalName& b)
{
    if (!a.simple || !b.simple)
        return KhbvCompareNaturalNames(a.text, b.text);
    if (a.prefix != b.prefix || std::memcmp(a.text, b.text, a.prefix) != 0)
        return std::strcmp(a.text, b.text);
    if (a.hasNumber != b.hasNumber)
        return a.hasNumber ? 1 : -1;
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

}  // namespace

void KhbvNetMgr::SortByName()
{
    // The prepared names stay in place; the sort moves pointers to them.
    std::vector<std::pair<NaturalName, KhbvDispNet*>> named;
    named.reserve(nets_.size());
    for (KhbvDispNet* net : nets_)
        named.emplace_back(NaturalName(net->Name().Text()), net);
    std::vector<const std::pair<NaturalName, KhbvDispNet*>*> order;
    order.reserve(named.size());
    for (const auto& entry : named)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return CompareNatural(a->first, b->first) < 0; });
    for (std::size_t i = 0; i < order.size(); ++i)
        nets_[i] = order[i]->second;
}

void KhbvNetMgr::SortByNameAs(const KhbvNetMgr& sorted)
{
    // Each net of the sorted manager ranks by its place there. The net order holds two names equal only
    // when they are the same text, and every entry here of one name finds the same twin, so two entries
    // compare by rank as their names do.
    KhbvAddressTable<int> rankOf;
    for (std::size_t i = 0; i < sorted.nets_.size(); ++i) {
        bool fresh = false;
        rankOf.FindOrAdd(sorted.nets_[i], static_cast<int>(i), &fresh);
    }
    std::vector<std::size_t> ranks;
    ranks.reserve(nets_.size());
    for (KhbvDispNet* net : nets_) {
        const KhbvDispNet* twin = sorted.Find(net->Name().Text());
        if (twin == nullptr) {
            SortByName();
            return;
        }
        ranks.push_back(static_cast<std::size_t>(*rankOf.Find(twin)));
    }
    // The ranks lie below the sorted manager's count: a counting sort places the entries, those of one rank
    // in the order they had (as a stable sort keeps them), without comparing any two.
    std::vector<std::size_t> next(sorted.nets_.size() + 1, 0);   // by rank, where its next entry goes
    for (std::size_t rank : ranks)
        ++next[rank + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<KhbvDispNet*> placed(nets_.size());
    for (std::size_t i = 0; i < nets_.size(); ++i)
        placed[next[ranks[i]]++] = nets_[i];
    nets_.swap(placed);
}
