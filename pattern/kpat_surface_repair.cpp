// Repairs of the board surface and its windows (orientation included), the opposite orientation, small
// arcs flattened on every outline, and the copies whose windows live in one table.
#include "pattern/kpat_surface.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "pattern/kpat_polygon_repair.h"

namespace {

// Repairs an outline together with its windows, reverses them as a pair, and copies a surface with
// its windows packed into one table. The repairs are driven by flag bits: a bit already set takes
// that pass out of the request. The outline goes first and decides success; a window that fails
// its own repair is deleted instead. Blocks handed out by CopyWithWindowTable are given back
// through ReleaseWindowTable.
constexpr int kLowMask = 0xFFFF;

}  // namespace

int KpatWindow::Repair(int mask)
{
    // Only the low 16 bits are passes for a window, less those its flags already hold: mask
    // 0x10003 with flags 0x1 leaves 0x2.
    const int pending = mask & kLowMask & ~flags;
    if (!KpatPolygon::Repair(pending))
        return 0;
    if (pending & OrientationKnown) {
        // Windows run counter-clockwise, against the clockwise outline. The bit is set after the
        // reversal, so it describes the final order.
        if (IsClockwise())
            Reverse();
        flags |= OrientationKnown;
    }
    return 1;
}

int KpatSurface::Repair(int mask)
{
    const int pending = mask & ~flags;
    if (!KpatPolygon::Repair(pending))
        return 0;
    if (pending & OrientationKnown) {
        if (!IsClockwise())
            Reverse();
        flags |= OrientationKnown;
    }
    std::vector<KpatWindow*> failed;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w)) {
        // The window gets the full mask, not the outline's pending bits: it filters by its own
        // flags and may lack a pass the outline has had. Failures are only collected here, because
        // NextWindow(w) still needs w.
        if (!w->Repair(mask))
            failed.push_back(w);
    }
    for (KpatWindow* w : failed)
        DeleteWindow(w);
    return 1;
}

int KpatSurface::RestoreRoundedCorners()
{
    KpatPolygon::RestoreRoundedCorners();
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        w->RestoreRoundedCorners();
    return 1;
}

// Leaves the outline counter-clockwise and the windows clockwise, the reverse of what Repair
// establishes.
int KpatSurface::NormalizeOrientation()
{
    if (IsClockwise())
        Reverse();
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w)) {
        if (!w->IsClockwise())
            w->Reverse();
    }
    return 1;
}

int KpatSurface::RepairWindows()
{
    // OrientationKnown is left out of the mask, so neither the outline nor a window is asked to
    // settle its direction here.
    const int both = RepairedDuplicates | RepairedCollinear;
    if (!KpatPolygon::Repair(both & ~flags))
        return 0;
    std::vector<KpatWindow*> failed;
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w)) {
        if (!w->Repair(both))
            failed.push_back(w);
    }
    // A window of a table or a store is destroyed in place (records it has since grown onto the heap are
    // freed); the table or store itself is given back as a whole.
    for (KpatWindow* w : failed)
        DeleteWindow(w);
    return 1;
}

bool KpatNeedsWindowRepair(const KpatSurface& surface)
{
    if (KpatNeedsPointRepair(surface))
        return true;
    for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w)) {
        if (KpatNeedsPointRepair(*w))
            return true;
    }
    return false;
}

int KpatSurface::FlattenSmallArcs(int clockwiseLimit, int counterClockwiseLimit)
{
    KpatPolygon::FlattenSmallArcs(clockwiseLimit, counterClockwiseLimit);
    for (KpatWindow* w = FirstWindow(); w != nullptr; w = NextWindow(w))
        w->FlattenSmallArcs(clockwiseLimit, counterClockwiseLimit);
    return 1;
}

void KpatSurface::CopyWithWindowTable(const KpatSurface& source, void** table, KpatVertex** records)
{
    *table = nullptr;
    *records = nullptr;
    KpatPolygon::Assign(source);
    paintWord = source.paintWord;
    paintWidth = source.paintWidth;
    paintDirection = source.paintDirection;
    FreeWindows();
    const int windows = source.WindowCount();
    std::size_t recordCount = 0;
    // Capacity, not the number of used records, sizes the block, to match the step of `block`
    // below: capacities 4 and 6 need 10 records.
    for (KpatWindow* w = source.FirstWindow(); w != nullptr; w = source.NextWindow(w))
        recordCount += static_cast<std::size_t>(w->Capacity());
    if (windows > 0) {
        *table = KgeoFigure::Alloc(sizeof(KpatWindow) * static_cast<std::size_t>(windows));
        *records = recordCount > 0 ? static_cast<KpatVertex*>(KgeoFigure::Alloc(sizeof(KpatVertex) * recordCount)) : nullptr;
        // Either allocation failing gives up both blocks; the surface then has its outline and no
        // windows, and the caller gets two nulls.
        if (*table == nullptr || (recordCount > 0 && *records == nullptr)) {
            KgeoFigure::Free(*table);
            KgeoFigure::Free(*records);
            *table = nullptr;
            *records = nullptr;
        } else {
            auto* slot = static_cast<KpatWindow*>(*table);
            KpatVertex* block = *records;
            for (KpatWindow* w = source.FirstWindow(); w != nullptr; w = source.NextWindow(w), ++slot) {
                KpatWindow* copy = new (slot) KpatWindow(*w, &block, nullptr);
                copy->flags = w->flags;
                block += w->Capacity();
                AddWindow(copy);
            }
        }
    }
    // Set last, so the copy ends with the source's flags whatever the steps above did to them.
    flags = source.flags;
}

void KpatSurface::ReleaseWindowTable(void* table, KpatVertex* records)
{
    FreeWindows();   // the table's windows are destroyed in place
    KgeoFigure::Free(records);
    KgeoFigure::Free(table);
}
