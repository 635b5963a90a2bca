// The per-slot record table of containers.
#include "ui/kui_slot_tile.h"

KuiSlotTileArray::~KuiSlotTileArray()
{
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        delete e->record;
}

int KuiSlotTileArray::Add(KuiSlotTile* record)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].free) {
            entries_[i] = {record, false};
            return static_cast<int>(i);
        }
    }
    entries_.push_back({record, false});
    return Count() - 1;
}

void KuiSlotTileArray::Free(int slot)
{
    if (slot < 0 || slot >= Count())
        return;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    delete e.record;
    e = {nullptr, true};
}

KuiSlotTile* KuiSlotTileArray::Get(int slot) const
{
    return slot >= 0 && slot < Count() ? entries_[static_cast<std::size_t>(slot)].record : nullptr;
}
