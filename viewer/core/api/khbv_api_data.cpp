// The C interface: opening and closing data, the display lists and the view of the data (see khbv_api.h).
#include "viewer/core/api/khbv_api.h"

#include "foundation/k_arrays.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "objectdb/pk_exception.h"
#include "toolkit/ktk_message_box.h"
#include "toolkit/ktk_platform.h"
#include "ui/kapp_app.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_context_comments.h"
#include "viewer/core/khbv_damaged_library.h"
#include "viewer/core/khbv_db_read_base.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_open_failure.h"
#include "viewer/core/khbv_read_pcb_cmd.h"
#include "viewer/core/khbv_rsc_io.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/khbv_view_boxes.h"

#include <cstring>
#include <functional>
#include <new>

namespace {

constexpr int kErase = 154;
constexpr std::int32_t kMsgBusy = 55049;

// The last path opened in the process (read by the comment re-check).
KString& LastOpenedPath()
{
    static KString path;
    return path;
}

bool IsMainCanvas(const KAppCanvas& canvas)
{
    return canvas.name.Text() != nullptr && std::strcmp(canvas.name.Text(), KhbvContext::kMainCanvas) == 0;
}

void ShowFailure(const std::string& text)
{
    KtkMessageBox box(nullptr, text.c_str(), KtkMessageError, nullptr);
    box.Show();
}

// Fills the array from the library root of the data file: the names a visitor appends, sorted. A library
// whose entries cannot be loaded (a damaged record) lists nothing: the array is left as it was, the store
// keeps the fault as its last (PkLastFault), the user is told once that the library is damaged (after the
// file is closed) and the answer is 0, as for a single item that cannot be read.
int CollectNames(KhbvContext* context, KStringArray* names, const std::function<void(KlayFootContainer&, KStringArray&)>& visit)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || names == nullptr || context->DataPath().Length() == 0)
        return 0;
    KhbvSchemaScope scope;
    KlayDatabase database(scope.AcquireClassTable());
    KString path = context->DataPath();
    if (!KhbvOpenDataFile(database, path, 0, 0)) {
        if (database.IsOpened())
            database.CloseWithoutSave();
        return 0;
    }
    int listed = 1;
    if (auto* library = dynamic_cast<KlayFootContainer*>(database.GetLibraryRoot())) {
        const int before = names->Count();
        try {
            visit(*library, *names);
            names->Sort([](const void* a, const void* b) {
                return KhbvCompareNames(*static_cast<const KString*>(a), *static_cast<const KString*>(b));
            });
        } catch (const PkException&) {
            names->SetSize(before);
            listed = 0;
        }
    }
    KhbvCloseDataFile(&database);
    if (listed == 0)
        KhbvReportDamagedLibrary(path);
    return listed;
}

// The data just read shown: its parameter file applied, its display lists built and the whole of it in
// view. When memory runs out on the way (the display lists of a huge design) nothing of it stays shown and
// the open fails with the out-of-memory error; false then.
bool ShowReadData(KhbvContext* context)
{
    try {
        if ((context->OpenMode() & KhbvContext::kFootprintData) == 0) {
            KhbvRscIO reader(context->DisplayDatabase(), context->DataPath().Text(), context->useParameterFile);
            reader.Read();
        }
        context->BuildDisplayLists();
        KhbvFitViewToData(context);
        if (KhbvBaseEH* top = context->TopViewerHandler())
            top->ShowWholeArea();
        return true;
    } catch (const std::bad_alloc&) {
        KhbvClearDisplay(context);
        KhbvReportOpenOutOfMemory(context->DataPath());
        return false;
    }
}

// The design shown goes: its parameter file saved, the handler's action cancelled, its display lists
// dropped and the context reset to no data. A close does it, and so does an open over a design still open.
void CloseShownData(KhbvContext* context)
{
    KhbvSaveParamFile(context);
    KhbvCancel(context);
    KhbvClearDisplay(context);
    context->DeleteDisplayDatabase();
    context->Reset();
}

}  // namespace

extern "C" {

int KhbvOpenData(KhbvContext* context, const char* path, int32_t pathCheck)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || path == nullptr || context->busy != 0)
        return 0;
    const KhbvBusyScope busy(*context, KhbvContext::kBusyData);
    // What waits for the window (paints, input) is handled before the data changes; a close or open that
    // it asks for is refused while this open runs, and a destroy ends the open here (the context goes as
    // this call returns).
    KtkGetSessionServices()->DeliverPendingMessages();
    if (context->destroyAsked)
        return 0;
    // Each design is read into a display database of its own: nothing of what was shown before (user
    // layer groups, a kept parameter file's mark) carries over to it. A design still open is closed first.
    if (context->IsDataOpen()) {
        CloseShownData(context);
    } else {
        KhbvCancel(context);
        KhbvClearDisplay(context);
        context->DeleteDisplayDatabase();
    }
    KcamAppErrorLog().Clear();
    context->ClearShownNames();
    // A structure/assembly mode set since the display database was made applies to this read.
    context->DisplayDatabase().Components().SetMode(context->structureAssemblyMode);
    KhbvReadPcbAppCmd command(context, KString(path), pathCheck);
    std::uint32_t status = 0;
    if (KApp::Instance() != nullptr)
        KApp::Instance()->Dispatch(&command, &status);
    if (context->destroyAsked)
        return 0;   // destroyed by a host callback during the read: nothing more is shown
    if (command.Result() == 0 && ShowReadData(context)) {
        LastOpenedPath() = context->DataPath();
        context->openFailureText.clear();
        context->Comments().Manager().Open(context->DataPath().Text(), &context->Comments());
        return context->destroyAsked ? 0 : 1;   // no design stays open in a context that goes
    }
    const bool panel = (context->OpenMode() & KhbvContext::kPanelData) != 0;
    context->DeleteDisplayDatabase();
    context->Reset();
    const KString& board = KhbvDbReadBase::FailedBoardPath();
    const char* file = panel && board.Length() > 0 ? board.Text() : path;
    context->openFailureText = KhbvOpenFailureText(file);
    ShowFailure(context->openFailureText);
    if (KhbvBaseEH* top = context->TopViewerHandler())
        top->Redraw();
    if (panel)
        KhbvDbReadBase::ForgetFailedBoardPath();
    return 0;
}

void KhbvCloseData(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || context->busy != 0)
        return;
    const KhbvBusyScope busy(*context, KhbvContext::kBusyData);
    CloseShownData(context);
}

int32_t KhbvMayDestroyContext(KhbvContext* context)
{
    if (context == nullptr || context->entries == 0)
        return 1;
    KcamAppErrorLog().Error(kMsgBusy, context->DataPath().Text() != nullptr ? context->DataPath().Text() : "");
    return 0;
}

// The parameter file of an open board or panel (a footprint library has none).
int KhbvSaveParamFile(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || !context->IsDataOpen() || (context->OpenMode() & KhbvContext::kFootprintData) != 0)
        return 0;
    KhbvRscIO writer(context->DisplayDatabase(), context->DataPath().Text(), context->useParameterFile);
    return writer.Write();
}

const char* KhbvGetPathName(KhbvContext* context)
{
    return context != nullptr && context->IsDataOpen() ? context->DataPath().Text() : nullptr;
}

int32_t KhbvGetOpenMode(KhbvContext* context)
{
    return context != nullptr ? context->OpenMode() : 0;
}

int KhbvGetAllFoots(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    return CollectNames(context, names, [](KlayFootContainer& library, KStringArray& out) {
        KlayDictionary* footprints = library.FootprintManager() != nullptr ? library.FootprintManager()->Dictionary() : nullptr;
        KlayDictIter it(footprints);
        for (KlayObject* object = it.Begin(); object != nullptr; object = it.Next()) {
            if (auto* footprint = dynamic_cast<KlayFootprint*>(object))
                out.Add(KString(footprint->GetDictName()));
        }
    });
}

int KhbvGetAllPadstks(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    return CollectNames(context, names, [](KlayFootContainer& library, KStringArray& out) {
        KlayPadstkMgr* padstacks = library.PadstkManager();
        for (std::int32_t n = 1; padstacks != nullptr && n <= padstacks->EntryCount(); ++n) {
            if (KlayPadstk* padstack = padstacks->GetByNumber(n))
                out.Add(KString(padstack->GetName()));
        }
    });
}

int KhbvGetAllPads(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    return CollectNames(context, names, [](KlayFootContainer& library, KStringArray& out) {
        KlayPadMgr* pads = library.PadManager();
        for (std::int32_t n = 1; pads != nullptr && n <= pads->EntryCount(); ++n) {
            if (KlayPadTemp* pad = pads->GetByNumber(n))
                out.Add(KString(pad->GetNameText().c_str()));
        }
    });
}

int KhbvFitViewToData(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return 0;
    int canvases = 0;
    for (KAppCanvas* canvas = context->FirstCanvas(); canvas != nullptr; canvas = canvas->nextInContext) {
        if (!IsMainCanvas(*canvas))
            continue;
        context->SetHomeViewBox(KhbvHomeViewBox(context->dataExtent, context->homeViewBox));
        if (canvas->device != nullptr)
            canvas->device->SetWorldBox(context->homeViewBox);
        ++canvases;
    }
    return canvases;
}

void KhbvClearDisplay(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return;
    KgrContext* graphics = context->GraphicsContext();
    KgrDisplayList* list = graphics != nullptr ? graphics->DisplayList() : nullptr;
    for (KAppCanvas* canvas = context->FirstCanvas(); canvas != nullptr; canvas = canvas->nextInContext) {
        if (!IsMainCanvas(*canvas) || canvas->device == nullptr || list == nullptr)
            continue;
        canvas->device->BeginBatch();
        canvas->device->SetColor(kErase);
        canvas->device->SetFillPattern(0);
        canvas->device->DrawDisplayKey2(2, 1);
        canvas->device->DrawDisplayKey2(2, 2);
        canvas->device->EndBatch();
    }
    if (list != nullptr)
        KhbvRemoveDisplayLists(*list, context->DisplayDatabase());
    context->ForgetIncompleteLists();
}

void KhbvApplyDisplaySettings(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context != nullptr)
        context->BuildDisplayListsKeepingDesign();
}

int KhbvCheckComments(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context != nullptr && LastOpenedPath().Length() > 0)
        context->SendContextMessage("clientMessage.check");
    return 1;
}

}  // extern "C"
