// The graphics context shared by the devices of one application.
#include "graphics/kgr_context.h"

#include "graphics/kgr_color_table.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_grid.h"
#include "graphics/kgr_image.h"

KgrPenBrush* KgrPenBrushSet::Find(std::uint16_t colourIndex)
{
    // The lock covers the look-up only. The pointer handed out stays good as other colours are
    // added, because each entry is a separate heap object.
    const std::lock_guard<std::mutex> held(lock_);
    auto found = entries_.find(colourIndex);
    return found == entries_.end() ? nullptr : found->second.get();
}

KgrPenBrush* KgrPenBrushSet::Add(std::uint16_t colourIndex, GdiColor rgb)
{
    const std::lock_guard<std::mutex> held(lock_);
    return AddHeld(colourIndex, rgb);
}

KgrPenBrush* KgrPenBrushSet::FindOrAdd(std::uint16_t colourIndex, GdiColor rgb)
{
    const std::lock_guard<std::mutex> held(lock_);
    // Look-up and insertion share one lock, so two threads missing the same colour cannot both add
    // it. AddHeld is used because Add would lock the non-recursive mutex again.
    auto found = entries_.find(colourIndex);
    return found != entries_.end() ? found->second.get() : AddHeld(colourIndex, rgb);
}

void KgrPenBrushSet::Recolour(const KgrXWinColor& table)
{
    const std::lock_guard<std::mutex> held(lock_);
    // Each index is already a key, so AddHeld inserts nothing and the iteration stays valid.
    for (auto& [index, entry] : entries_)
        AddHeld(index, table.GetColor(index) & 0xFFFFFF);
}

// The caller must hold lock_. An existing entry is assigned over rather than replaced, so its
// address survives a change of colour.
KgrPenBrush* KgrPenBrushSet::AddHeld(std::uint16_t colourIndex, GdiColor rgb)
{
    std::unique_ptr<KgrPenBrush>& entry = entries_[colourIndex];
    if (entry == nullptr)
        entry = std::make_unique<KgrPenBrush>(KgrPenBrush{colourIndex, GdiPen::Solid(rgb), GdiBrush::Solid(rgb)});
    else
        *entry = KgrPenBrush{colourIndex, GdiPen::Solid(rgb), GdiBrush::Solid(rgb)};
    return entry.get();
}

KgrContext::KgrContext() = default;

KgrContext::~KgrContext()
{
    for (int i = 0; i < fonts_.Count(); ++i)
        delete static_cast<KgrFont*>(fonts_.At(i));
    for (int i = 0; i < images_.Count(); ++i)
        delete static_cast<KgrImage*>(images_.At(i));
    for (int i = 0; i < gridSets_.Count(); ++i)
        delete static_cast<KgrGridSet*>(gridSets_.At(i));
    // Fonts, images and grid sets are owned and deleted above. Devices are not: they are only
    // detached, so that none keeps a pointer to a destroyed context.
    for (int i = 0; i < devices_.Count(); ++i) {
        if (auto* device = static_cast<KgrDevice*>(devices_.At(i)))
            device->SetContext(nullptr);
    }
    if (colourTableOwned_)
        delete colourTable_;
}

std::uint16_t KgrContext::AddDevice(KgrDevice* device)
{
    if (device == nullptr)
        return 0xFFFF;
    device->SetContext(this);
    return devices_.Add(device);
}

int KgrContext::RemoveDevice(KgrDevice* device)
{
    // A device that belongs to another context keeps that context.
    if (device != nullptr && device->Context() == this)
        device->SetContext(nullptr);
    return devices_.Remove(device);
}

int KgrContext::SetColorTable(KgrXWinColor* table, int owned)
{
    // This happens before the table is checked, so a table refused below can still clear the
    // resource.
    if (table != nullptr && table->PlaneCount() < 2)
        colourResource_ = nullptr;
    if (table == nullptr || table->IsWindowTable() != 1)
        return 0;
    // Setting the current table again must not delete it, since it is used right after.
    if (colourTableOwned_ && colourTable_ != table)
        delete colourTable_;
    colourTable_ = table;
    colourTableOwned_ = owned;
    // Realizing comes before recolouring: entries still at -1 would turn the pens and brushes
    // black.
    table->RealizeWithMode(colourMode_);
    penBrushes_.Recolour(*table);   // in place: windows keep pointers to the pens they selected
    return 1;
}

KgrDisplayList* KgrContext::CreateDisplayList(int levels, const int* bucketCounts)
{
    // The new list replaces the previous one and destroys it, so pointers from an earlier call
    // become invalid. The context keeps ownership of the list it returns.
    displayList_ = std::make_unique<KgrDisplayList>(this, levels, bucketCounts);
    return displayList_.get();
}

std::uint16_t KgrContext::AddFont(std::unique_ptr<KgrFont> font)
{
    if (font == nullptr)
        return 0xFFFF;
    font->SetOwner(this);
    if (font->Realize() == 0)
        return 0xFFFF;
    const std::uint16_t handle = fonts_.Add(font.get());
    // Ownership passes to the table only once it has given a handle. On each failing path the
    // unique_ptr still holds the font and frees it.
    if (handle != 0xFFFF)
        font.release();
    return handle;
}

std::uint16_t KgrContext::AddImage(std::unique_ptr<KgrImage> image)
{
    if (image == nullptr)
        return 0xFFFF;
    image->SetOwner(this);
    if (image->Realize() == 0)
        return 0xFFFF;
    const std::uint16_t handle = images_.Add(image.get());
    // As with fonts, a refused image is freed on return.
    if (handle != 0xFFFF)
        image.release();
    return handle;
}

KgrFont* KgrContext::FontAt(int index) const
{
    return static_cast<KgrFont*>(fonts_.At(index));
}

std::unique_ptr<KgrFont> KgrContext::RemoveFont(int index)
{
    KgrFont* font = FontAt(index);
    // When the table does not let go of the font, null is returned, so that the context and the
    // caller never both own it.
    if (font == nullptr || fonts_.Remove(font) == 0)
        return nullptr;
    return std::unique_ptr<KgrFont>(font);
}

KgrImage* KgrContext::ImageAt(int index) const
{
    return static_cast<KgrImage*>(images_.At(index));
}

KgrGridSet* KgrContext::AddGridSet(int key)
{
    // Keys are unique: a key in use gives null, which NewGridSet relies on to find a free one.
    if (FindGridSet(key) != nullptr)
        return nullptr;
    auto set = std::make_unique<KgrGridSet>(key);
    if (gridSets_.Add(set.get()) == 0xFFFF)
        return nullptr;
    return set.release();
}

KgrGridSet* KgrContext::FindGridSet(int key) const
{
    // A set is found by its own key, not its position, and empty positions are skipped.
    for (int i = 0; i < gridSets_.Count(); ++i) {
        auto* set = static_cast<KgrGridSet*>(gridSets_.At(i));
        if (set != nullptr && set->Key() == key)
            return set;
    }
    return nullptr;
}

int KgrContext::NewGridSet()
{
    // The lowest free key wins: with 1, 2 and 4 in use the answer is 3. Keys start at 1 because 0
    // reports failure.
    for (int key = 1; key < 0xFFFF; ++key) {
        if (AddGridSet(key) != nullptr)
            return key;
    }
    return 0;
}

int KgrContext::RemoveGridSet(int key)
{
    KgrGridSet* set = FindGridSet(key);
    if (set == nullptr)
        return 0;
    // The set leaves the table before it is deleted, so no later search reads freed memory.
    gridSets_.Remove(set);
    delete set;
    return 1;
}
