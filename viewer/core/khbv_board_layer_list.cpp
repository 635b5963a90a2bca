// The display layer list: see khbv_board_layer_list.h.
#include "viewer/core/khbv_board_layer_list.h"

#include "foundation/k_sort.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/layout/ktech_tech.h"

#include <algorithm>

namespace {

// Turns a layer stack into one ordered list of display items. Build collects the system layers,
// then the conductive layers with their attachments, then the remaining non-conductive layers, and
// Sequence flattens the groups into order_. The groups and singles own the items, while order_,
// keyGroup_, system_ and names_ only point at them, so these must be filled and cleared together.
// The names_ index merges repeated attachments of a layer and stops the last pass from listing it
// again. A single sort key seen on the way switches the whole list from group order to key order.
constexpr std::int32_t kSortKeyProperty = 25;
constexpr int kKindSystem = 1;
constexpr int kKindConductive = 2;
constexpr int kKindNonConductive = 4;
constexpr int kFlaggedType = 21;

struct SystemSlot {
    int slot;
    const char* name;
};
// Each number serves both as the list slot to read and as the item's type code; the table order is
// the order of system_.
constexpr SystemSlot kSystemSlots[] = {{2, "OUTER"}, {5, "LAREA"}, {3, "HOLE"}, {6, "CMPG"},
                                       {4, "CMPGB"}, {7, "BASSY"}, {8, "BPNT"}};

// The single of a type on a side: 4, 5, 6, 13 are singles 0 to 3.
int SingleOf(std::int32_t type)
{
    switch (type) {
    case 4: return 0;
    case 5: return 1;
    case 6: return 2;
    case 13: return 3;
    default: return -1;
    }
}

bool IsKeyType(std::int32_t type) { return type == 7 || type == 8 || type == 11 || type == 16 || type == 17; }

// Sorting moves the owning pointers and not the items, so raw pointers held in names_ and
// keyGroup_ stay valid. The natural compare puts "L2" before "L10".
template <class Group>
void SortByName(Group& group)
{
    std::sort(group.begin(), group.end(),
              [](const auto& a, const auto& b) { return KStrNaturalCompare(a->name.Text(), b->name.Text()) < 0; });
}

}  // namespace

// A text value or a stored -1 counts as having no key, so callers need to test for -1 only.
std::int32_t KhbvSortKeyOf(KtechLayer* layer)
{
    const KlayPropEntry* entry = layer != nullptr ? layer->FindPropById(kSortKeyProperty) : nullptr;
    if (entry == nullptr || entry->IsText() || entry->Value() == -1)
        return -1;
    return entry->Value();
}

std::int32_t KhbvBoardLayerItem::ConductiveIndexAt(int k) const
{
    return k >= 0 && k < static_cast<int>(conductiveIndices.size()) ? conductiveIndices[static_cast<std::size_t>(k)]
                                                                     : -1;
}

KhbvBoardLayerList::KhbvBoardLayerList(KtechTech* root)
{
    Build(root);
}

KhbvBoardLayerList::~KhbvBoardLayerList() = default;

KhbvBoardLayerItem* KhbvBoardLayerList::ItemAt(int index) const
{
    return index >= 0 && index < Count() ? order_[static_cast<std::size_t>(index)] : nullptr;
}

const char* KhbvBoardLayerList::NameAt(int index) const
{
    const KhbvBoardLayerItem* item = ItemAt(index);
    return item != nullptr ? item->name.Text() : nullptr;
}

// Everything that points at items is emptied along with the groups that own them, so Build can run
// again on the same object.
void KhbvBoardLayerList::Clear()
{
    order_.clear();
    keyGroup_.clear();
    systemOwned_.clear();
    system_.clear();
    outline_ = area_ = hole_ = rulesByArea_ = nullptr;
    conductive_.clear();
    flagged_.clear();
    for (Side& side : sides_) {
        for (Group& group : side.groups)
            group.clear();
        for (auto& single : side.singles)
            single.reset();
    }
    bothSides_.clear();
    other_.clear();
    names_.clear();
    sortKeySeen_ = false;
}

KhbvBoardLayerItem* KhbvBoardLayerList::NewItem(Group& group, const char* name, std::int32_t kind, KtechLayer* layer)
{
    group.push_back(std::make_unique<KhbvBoardLayerItem>());
    KhbvBoardLayerItem* item = group.back().get();
    item->name = name;
    item->kind = kind;
    item->layer = layer;
    return item;
}

// The conductive pass has to come before the non-conductive one, because attachments claim their
// names in names_ and the later pass skips names already claimed. A null root leaves the list
// empty.
void KhbvBoardLayerList::Build(KtechTech* root)
{
    Clear();
    if (root == nullptr)
        return;
    for (const SystemSlot& s : kSystemSlots) {
        KtechLayer* layer = root->GetListItem(s.slot);
        if (layer == nullptr)
            continue;
        KhbvBoardLayerItem* item = NewItem(systemOwned_, s.name, kKindSystem, layer);
        item->typeCodes.push_back(s.slot);
        item->order = KhbvSortKeyOf(layer);
        // System items go to system_ and not into order_, so ItemAt and Count do not cover them,
        // and their keys do not set sortKeySeen_.
        system_.push_back(item);
        (s.slot == 2 ? outline_ : s.slot == 5 ? area_ : s.slot == 3 ? hole_ : item) = item;
    }
    const std::int32_t conductiveCount = root->List(KtechCondList).Count();
    for (std::int32_t i = 0; i < conductiveCount; ++i) {
        auto* layer = dynamic_cast<KtechCondLayer*>(root->LayerAt(KtechCondList, i));
        if (layer == nullptr)
            continue;
        // The name counts from 1 but the stored index from 0: list position 0 gives "Conductive-1"
        // with index 0. An entry that fails the cast is passed over without renumbering the later
        // ones.
        KhbvBoardLayerItem* item = NewItem(conductive_, ("Conductive-" + std::to_string(i + 1)).c_str(),
                                           kKindConductive, layer);
        item->conductiveIndices.push_back(i);
        item->typeCodes.push_back(0);
        item->attachmentValues.push_back(0);
        item->order = KhbvSortKeyOf(layer);
        sortKeySeen_ = sortKeySeen_ || item->order != -1;
        for (std::int32_t a = 0; a < layer->AssocCount(); ++a) {
            const KtechLayerAssoc& assoc = layer->AssocAt(a);
            // Flagged layers are not attached here; the non-conductive pass puts them into
            // flagged_.
            auto* attached = dynamic_cast<KtechLayer*>(assoc.layer.Get());
            if (attached != nullptr && !attached->GetFlag())
                AddAttachment(i, conductiveCount - 1, *attached, assoc.kind, assoc.number);
        }
    }
    for (std::int32_t i = 0; i < root->List(KtechNonCondList).Count(); ++i) {
        auto* layer = dynamic_cast<KtechNonCondLayer*>(root->LayerAt(KtechNonCondList, i));
        if (layer == nullptr)
            continue;
        const char* name = layer->GetName() != nullptr ? layer->GetName() : "";
        // Handled before the name check and kept out of names_ and order_. If several layers
        // qualify, each is added to system_ and rulesByArea_ ends up at the last.
        if (layer->IsRulesByArea()) {
            rulesByArea_ = NewItem(systemOwned_, name, kKindSystem, layer);
            rulesByArea_->typeCodes.push_back(0);
            rulesByArea_->order = KhbvSortKeyOf(layer);
            system_.push_back(rulesByArea_);
            continue;
        }
        // The name is already listed, either through an attachment or through an earlier layer of
        // this list; the first item stands.
        if (names_.count(name) != 0)
            continue;
        const bool flagged = layer->GetFlag() != 0;
        KhbvBoardLayerItem* item = NewItem(flagged ? flagged_ : other_, name, kKindNonConductive, layer);
        item->typeCodes.push_back(flagged ? kFlaggedType : -1);
        item->order = KhbvSortKeyOf(layer);
        sortKeySeen_ = sortKeySeen_ || item->order != -1;
        names_.emplace(name, item);
    }
    // Without any key the groups are sorted by name and the items numbered by position: with three
    // conductive layers, the first flagged layer gets order 4.
    if (!sortKeySeen_) {
        for (Group* group : {&conductive_, &flagged_, &sides_[0].groups[0], &sides_[0].groups[1], &sides_[0].groups[2],
                             &sides_[1].groups[0], &sides_[1].groups[1], &sides_[1].groups[2], &bothSides_, &other_})
            SortByName(*group);
        Sequence(true);
        return;
    }
    // Here the sequence only gathers the items; their order fields keep the keys that the sort
    // below compares.
    Sequence(false);
    // Items without a sortKey (-1) come after every item with one: the orders compare unsigned.
    std::sort(order_.begin(), order_.end(), [](const KhbvBoardLayerItem* a, const KhbvBoardLayerItem* b) {
        // The cast turns -1 into 4294967295, larger than any key from 0 up. Equal keys fall back
        // to the name.
        const auto ka = static_cast<std::uint32_t>(a->order);
        const auto kb = static_cast<std::uint32_t>(b->order);
        return ka != kb ? ka < kb : KStrNaturalCompare(a->name.Text(), b->name.Text()) < 0;
    });
}

// The first attachment of a name creates its item and fixes its group, kind and side. Later ones
// only append to the three vectors, so entry k of each vector describes the same attachment.
void KhbvBoardLayerList::AddAttachment(int conductive, int last, const KtechLayer& attached, std::int32_t type,
                                       std::int16_t value)
{
    const char* name = attached.GetName() != nullptr ? attached.GetName() : "";
    const auto known = names_.find(name);
    if (known != names_.end()) {
        known->second->conductiveIndices.push_back(conductive);
        known->second->typeCodes.push_back(type);
        known->second->attachmentValues.push_back(value);
        return;
    }
    auto* layer = const_cast<KtechLayer*>(&attached);
    // With four conductive layers last is 3, so indices 0 and 3 are on a side and 1 and 2 are not.
    // A lone conductive layer counts as side 0.
    const bool onSide = conductive == 0 || conductive == last;
    const int sideIndex = conductive == 0 ? 0 : 1;
    KhbvBoardLayerItem* item = nullptr;
    if (onSide && type >= 1 && type <= 3) {
        item = NewItem(sides_[sideIndex].groups[type - 1], name, 12, layer);
    } else if (onSide && SingleOf(type) >= 0) {
        std::unique_ptr<KhbvBoardLayerItem>& single = sides_[sideIndex].singles[SingleOf(type)];
        // The old name must leave names_ before the reset below destroys the item, or the index
        // would keep a pointer to a dead object.
        if (single != nullptr)
            names_.erase(single->name.Text());   // the later attachment takes the place of the earlier item
        single = std::make_unique<KhbvBoardLayerItem>();
        item = single.get();
        item->name = name;
        item->kind = 12;
        item->layer = layer;
    } else if (type == 14 || type == 15) {
        item = NewItem(bothSides_, name, 12, layer);
    } else if (IsKeyType(type)) {
        // other_ owns the item; keyGroup_ only marks it so that Sequence can place it ahead of the
        // rest.
        item = NewItem(other_, name, 20, layer);
        keyGroup_.push_back(item);
    } else {
        // Types 1 to 6 and 13 also end here when the conductive layer is an inner one.
        item = NewItem(other_, name, 36, layer);
    }
    // Inner attachments keep the default 0, so side 0 alone does not prove that a layer belongs to
    // the first conductive layer.
    if (onSide)
        item->side = sideIndex;
    item->conductiveIndices.push_back(conductive);
    item->typeCodes.push_back(type);
    item->attachmentValues.push_back(value);
    item->order = KhbvSortKeyOf(layer);
    sortKeySeen_ = sortKeySeen_ || item->order != -1;
    names_.emplace(name, item);
}

void KhbvBoardLayerList::Sequence(bool numbering)
{
    order_.clear();
    auto append = [&](KhbvBoardLayerItem* item) {
        if (item == nullptr)
            return;
        order_.push_back(item);
        // The size after the push is the 1-based position.
        if (numbering)
            item->order = static_cast<std::int32_t>(order_.size());
    };
    auto appendGroup = [&](const Group& group) {
        for (const auto& item : group)
            append(item.get());
    };
    appendGroup(conductive_);
    appendGroup(flagged_);
    for (const Side& side : sides_) {
        for (const Group& group : side.groups)
            appendGroup(group);
        for (const auto& single : side.singles)
            append(single.get());
    }
    appendGroup(bothSides_);
    for (KhbvBoardLayerItem* item : keyGroup_)
        append(item);
    // Key items also live in other_, so they are recorded here to keep the last loop from
    // appending them twice.
    std::unordered_map<const KhbvBoardLayerItem*, bool> keyed;
    for (KhbvBoardLayerItem* item : keyGroup_)
        keyed[item] = true;
    for (const auto& item : other_) {
        if (keyed.count(item.get()) == 0)
            append(item.get());
    }
}
