// Library items in a viewer context: see khbv_library_view.h.
#include "viewer/core/khbv_library_view.h"

#include "model/layout/klay_database.h"
#include "objectdb/pk_exception.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_damaged_library.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_ftp_read.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pad_read.h"
#include "viewer/core/khbv_pstk_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <memory>
#include <new>

namespace {

// The context's data file opened read-only for one call, closed when the call ends.
class LibraryFile {
public:
    explicit LibraryFile(const KString& path) : database_(std::make_unique<KlayDatabase>(scope_.AcquireClassTable()))
    {
        KString name = path;
        open_ = KhbvOpenDataFile(*database_, name, 0, 0) != 0;
    }
    ~LibraryFile()
    {
        if (open_)
            KhbvCloseDataFile(database_.get());
        else if (database_->IsOpened())
            database_->CloseWithoutSave();
    }
    LibraryFile(const LibraryFile&) = delete;
    LibraryFile& operator=(const LibraryFile&) = delete;

    bool IsOpen() const { return open_; }
    KlayDatabase* Database() const { return database_.get(); }

private:
    KhbvSchemaScope scope_;
    std::unique_ptr<KlayDatabase> database_;
    bool open_ = false;
};

// Both display-layer lists made again from the library for the kind of item.
void RebuildLayerLists(KhbvContext& context, KlayDatabase* database, KhbvLibraryItem kind)
{
    KhbvDisplayDB& display = context.DisplayDatabase();
    display.LayerListA().DeleteAll();
    display.LayerListB().DeleteAll();
    const int option = context.settings.optionValue;
    if (kind == KhbvLibraryItem::kPad) {
        KhbvPadRead(context, database).ApplyDisplayAttributes(display.LayerListA());   // fills list B too
        return;
    }
    if (kind == KhbvLibraryItem::kFootprint) {
        KhbvFtpRead lister(context, database, option);
        lister.AddAllLayers();
        lister.ApplyDisplayAttributes(display.LayerListA());
    } else {
        KhbvPstkRead lister(context, database, option);
        lister.AddAllLayers();
        lister.ApplyDisplayAttributes(display.LayerListA());
    }
    display.LayerListA().CopySettingsTo(display.LayerListB());
    display.LayerListB().Reverse();
}

// Reads the item into the display database.
int ReadItem(KhbvContext& context, KlayDatabase* database, KhbvLibraryItem kind, const char* name)
{
    const int option = context.settings.optionValue;
    switch (kind) {
    case KhbvLibraryItem::kFootprint: {
        KhbvFtpRead reader(context, database, option);
        reader.AddAllLayers();
        return reader.ReadFootprint(name);
    }
    case KhbvLibraryItem::kPadstack: {
        KhbvPstkRead reader(context, database, option);
        reader.AddAllLayers();
        return reader.ReadPadstack(name);
    }
    case KhbvLibraryItem::kPad:
        return KhbvPadRead(context, database).ReadPad(name);
    }
    return 0;
}

// After a good read: the item's extent becomes the data extent, the data counts as open, the item's name
// is shown (unless null), and the display lists are built and the whole item shown.
void ShowRead(KhbvContext& context, KhbvLibraryItem kind, const char* name)
{
    KhbvDisplayDB& display = context.DisplayDatabase();
    if (display.Extent() != nullptr)
        context.SetDataExtentBox(*display.Extent());
    context.SetOpenFlag(1);
    if (name != nullptr) {
        const KString shown(name);
        switch (kind) {
        case KhbvLibraryItem::kFootprint: context.SetFootprintName(shown); break;
        case KhbvLibraryItem::kPadstack: context.SetPadstackName(shown); break;
        case KhbvLibraryItem::kPad: context.SetPadName(shown); break;
        }
    }
    context.BuildDisplayLists();
    KhbvFitViewToData(&context);
    KhbvWholeArea(&context);
}

// One read of the context's library: the file opened, `read` run on it (the item read into the display
// database), the file closed and, after a good read, the item shown. 0 when the file does not open (the
// display left as it was) or the item is not read: a damaged library counts as an item that is not there
// and the user is told so once the display is emptied (a box may let the canvas paint), memory running
// out is reported as a failed open; either way nothing of the item stays shown.
template <typename Read>
int ReadAndShow(KhbvContext& context, KhbvLibraryItem kind, const char* shownName, Read read)
{
    bool damaged = false;
    try {
        int done = 0;
        {
            LibraryFile file(context.DataPath());
            if (!file.IsOpen())
                return 0;
            done = read(file.Database());
        }
        if (done != 0) {
            ShowRead(context, kind, shownName);
            return 1;
        }
    } catch (const PkException&) {
        damaged = true;
    } catch (const std::bad_alloc&) {
        KhbvClearDisplay(&context);
        context.SetOpenFlag(0);
        context.ClearShownNames();
        KhbvReportOpenOutOfMemory(context.DataPath());
    }
    context.DisplayDatabase().Clear();
    if (damaged)
        KhbvReportDamagedLibrary(context.DataPath());
    return 0;
}

}  // namespace

int KhbvShowLibraryItem(KhbvContext& context, KhbvLibraryItem kind, const char* name)
{
    if (name == nullptr || context.DataPath().Length() == 0)
        return 0;
    // Refused while the context opens, closes or draws (a host callback or a drained message calling in).
    if (context.busy != 0)
        return 0;
    const KhbvBusyScope busy(context, KhbvContext::kBusyData);
    // A footprint keeps the layer choices of the footprint shown before it; after a padstack or a pad, whose
    // lists hold other layers, it starts from the library's own.
    const bool footprintShown = context.IsDataOpen() && context.FootprintName().Length() > 0;
    KhbvCancel(&context);
    KhbvClearDisplay(&context);
    context.DisplayDatabase().Clear();
    context.SetOpenFlag(0);
    context.ClearShownNames();
    return ReadAndShow(context, kind, name, [&](KlayDatabase* database) {
        if (kind != KhbvLibraryItem::kFootprint || !footprintShown)
            RebuildLayerLists(context, database, kind);
        return ReadItem(context, database, kind, name);
    });
}

int KhbvReloadFootprint(KhbvContext& context)
{
    if (context.DataPath().Length() == 0 || context.FootprintName().Length() == 0)
        return 0;
    // Refused while the context opens, closes or draws (a host callback or a drained message calling in).
    if (context.busy != 0)
        return 0;
    const KhbvBusyScope busy(context, KhbvContext::kBusyData);
    const KString name = context.FootprintName();
    return ReadAndShow(context, KhbvLibraryItem::kFootprint, nullptr, [&](KlayDatabase* database) {
        KhbvClearDisplay(&context);
        context.DisplayDatabase().Clear();
        return ReadItem(context, database, KhbvLibraryItem::kFootprint, name.Text());
    });
}
