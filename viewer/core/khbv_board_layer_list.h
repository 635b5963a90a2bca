// KhbvBoardLayerList: the layers of a board's layer stack as the viewer shows them, in one order: the
// conductive layers, the flagged non-conductive layers, the layers attached to the first and to the last
// conductive layer by attachment type, the layers attached to both sides, the key-type attachments and the
// rest, each group by name (digit runs by value), or, when any layer has a `sortKey` property, by those
// keys. The board reader builds one while it reads a board and walks it to set up the display layers.
//
// An item names the layer ("Conductive-<n>" for the n-th conductive layer, the layer's own name
// otherwise, "OUTER", "LAREA", "HOLE", "CMPG", "CMPGB", "BASSY", "BPNT" for the system layers) and refers to
// its layer object, which is valid only while the layout database is open. The list owns its items.
//
//   item kind  1 system or rules-by-area, 2 conductive, 4 non-conductive; attached layers 12 (first or last
//              conductive layer, both sides), 20 (key types 7, 8, 11, 16, 17), 36 (others)
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"

#include <memory>
#include <unordered_map>
#include <vector>

class KtechLayer;
class KtechTech;

struct KhbvBoardLayerItem {
    KString name;
    std::int32_t order = -1;                 // the sortKey, -1 without; after numbering the 1-based position
    std::int32_t side = 0;                   // 1 for a layer first met on the last conductive layer
    std::int32_t kind = 0;
    std::vector<std::int32_t> conductiveIndices;
    std::vector<std::int32_t> typeCodes;
    std::vector<std::int16_t> attachmentValues;
    KtechLayer* layer = nullptr;

    // The k-th conductive index; -1 when the item has fewer.
    std::int32_t ConductiveIndexAt(int k) const;
    KtechLayer* TechLayer() const { return layer; }
};

class KhbvBoardLayerList {
public:
    explicit KhbvBoardLayerList(KtechTech* root);
    ~KhbvBoardLayerList();
    KhbvBoardLayerList(const KhbvBoardLayerList&) = delete;
    KhbvBoardLayerList& operator=(const KhbvBoardLayerList&) = delete;

    void Build(KtechTech* root);
    int Count() const { return static_cast<int>(order_.size()); }
    KhbvBoardLayerItem* ItemAt(int index) const;
    const char* NameAt(int index) const;
    KhbvBoardLayerItem* RulesByAreaItem() const { return rulesByArea_; }
    const std::vector<KhbvBoardLayerItem*>& SystemItems() const { return system_; }

private:
    using Group = std::vector<std::unique_ptr<KhbvBoardLayerItem>>;
    struct Side {
        Group groups[3];                                  // attachment types 1, 2, 3
        std::unique_ptr<KhbvBoardLayerItem> singles[4];   // types 4, 5, 6, 13
    };

    void Clear();
    KhbvBoardLayerItem* NewItem(Group& group, const char* name, std::int32_t kind, KtechLayer* layer);
    void AddAttachment(int conductive, int last, const KtechLayer& attached, std::int32_t type, std::int16_t value);
    void Sequence(bool numbering);

    std::vector<KhbvBoardLayerItem*> order_;
    std::vector<KhbvBoardLayerItem*> keyGroup_;
    Group systemOwned_;
    std::vector<KhbvBoardLayerItem*> system_;
    KhbvBoardLayerItem* outline_ = nullptr;
    KhbvBoardLayerItem* area_ = nullptr;
    KhbvBoardLayerItem* hole_ = nullptr;
    KhbvBoardLayerItem* rulesByArea_ = nullptr;
    Group conductive_;
    Group flagged_;
    Side sides_[2];   // top (first conductive layer), bottom (last)
    Group bothSides_;
    Group other_;
    std::unordered_map<std::string, KhbvBoardLayerItem*> names_;
    bool sortKeySeen_ = false;
};

// The `sortKey` of a layer (built-in property 25 holding a number other than -1), else -1.
std::int32_t KhbvSortKeyOf(KtechLayer* layer);
