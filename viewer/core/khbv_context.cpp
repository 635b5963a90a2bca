// The viewer context: see khbv_context.h.
#include "viewer/core/khbv_context.h"

#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_font.h"
#include "ui/kapp_app.h"
#include "ui/kapp_messages.h"
#include "ui/kui_graphics.h"
#include "toolkit/ktk_graphics.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_color_table.h"
#include "viewer/core/khbv_context_comments.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_view_boxes.h"
#include "viewer/core/resource/kio_plotter_resource.h"
#include "viewer/core/resource/kio_private_file.h"

#include <cstdio>
#include <cstring>

// Holds the viewer state from construction through opening, viewing and closing data. The
// constructor loads the settings and calls Reset, which installs an empty display database; the
// readers then fill that database and set grid, flips and open mode through the host methods.
// Picked and highlighted primitives are kept as the context's own copies, while selected pins stay
// plain pointers into the data, so they are dropped whenever the database is replaced. Handlers
// and the context hear of changes through named messages dispatched by the application object.
KhbvContext::KhbvContext(const char* name, std::intptr_t userValue)
    : KCadContext(name, 0), homeViewBox(KhbvSheetBox()), previousViewBox(KhbvSheetBox()), userValue(userValue),
      painter_(std::make_unique<KhbvLayerPainter>())
{
    KioPreparePlotterWorkFile();
    LoadSettings();
    Reset();
    std::string path;
    // Only the name is kept; the file is closed at once. When creation fails the name stays empty,
    // and the destructor then removes nothing.
    if (std::FILE* file = KioCreatePrivateFile("hbv", &path)) {
        std::fclose(file);
        temporaryFile_ = path;
    }
}

KhbvContext::~KhbvContext()
{
    painter_.reset();   // its band windows, before the canvases' windows go
    // The handlers go while the database, notice list and colour table still exist, as those are
    // released further down.
    while (HandlerCount() > 0)
        PopHandler(1);
    // The canvases' toolkit widgets go with the context; the canvases themselves are deleted by the base.
    for (KAppCanvas* canvas = FirstCanvas(); canvas != nullptr; canvas = canvas->nextInContext) {
        if (canvas->graphics != nullptr && canvas->graphics->Widget() != nullptr) {
            KtkGraphics* widget = canvas->graphics->Widget();
            canvas->graphics->FreeSlot(0, 1);
            widget->DeleteSelf();
        }
    }
    SaveSettings();
    if (!temporaryFile_.empty())
        std::remove(temporaryFile_.c_str());
    // Released by hand to fix the order: member destruction runs backwards through the
    // declarations and would take the database before the notice list and colour table.
    noticeList.reset();
    colourTable.reset();
    database_.reset();
    KioRemovePlotterWorkFile();
}

int KhbvContext::CreateColors()
{
    // Without a graphics context the font number keeps its value, initially 0. AddCanvas selects
    // this number on a canvas's device, so the font has to be added before canvases are.
    if (KgrContext* graphics = GraphicsContext())
        vectorFont = graphics->AddFont(std::make_unique<KgrVectorFont>(nullptr, nullptr));
    return KCadContext::CreateColors();
}

void KhbvContext::AddCanvas(KAppCanvas* canvas)
{
    if (canvas->device != nullptr)
        canvas->device->SetWorldBox(homeViewBox);
    KCadContext::AddCanvas(canvas);
    if (canvas->device != nullptr)
        canvas->device->SelectFont(vectorFont);
}

void KhbvContext::RemoveCanvas(KAppCanvas* canvas)
{
    // The painter is told while the canvas and its device can still be read, before the base
    // removes the canvas. It is null once the destructor has started.
    if (canvas != nullptr && painter_ != nullptr)
        painter_->Forget(canvas->device);
    KCadContext::RemoveCanvas(canvas);
}

// Clears the open mode directly, so no "CLOSED" message goes out as it does from SetOpenFlag(0).
// Settings, callbacks, data path and select mode are left as they are.
void KhbvContext::Reset()
{
    homeViewBox = KhbvSheetBox();
    dataExtent = KgeoBox(0, 0, 0, 0);
    database_ = std::make_unique<KhbvDisplayDB>();
    // A new table starts in its own default mode, so the context's choice is handed over before
    // any component is read. SetMode only stores the number and does not regroup records already
    // made.
    database_->Components().SetMode(structureAssemblyMode);
    ForgetIncompleteLists();
    if (comments_)
        comments_->Manager().Reset();
    selectedBoardPins.clear();       // they point into the display database of the data gone
    selectedFootprintPins.clear();
    previousViewBox = KhbvSheetBox();
    for (int place = 1; place <= 3; ++place)
        SetSelection(place, nullptr, nullptr, nullptr);
    infoShown = 0;
    infoPosition = infoSize = {0, 0};
    cursorPositionBox = KgeoBox(0, 0, 0, 0);
    for (auto& set : highlights_)
        set.reset();
    openMode_ = 0;
    pinMarkerType = 4;
    padstackMarkerType = 1;
    flipX = flipY = reverseOrder = 0;
    padstackReferenceColour = 3;
    pinNumberColour = 5;
    pinReferenceColour = 4;
    gridOrigin = {0, 0};
    gridPitch = {100000, 100000};
    gridFirstMultiple = {5, 5};
    gridSecondMultiple = {10, 10};
    scaleUnit = 100000;
    markerSize = 8;
    ClearShownNames();
    commentSelected = 0;
    if (noticeList != nullptr)
        noticeList->RemoveKey2(1, 1);
    else if (GraphicsContext() != nullptr)
        noticeList = std::make_unique<KgrDisplayList>(GraphicsContext(), 3);
    targetBoard = -1;
}

// An empty database takes the place of the old one instead of null, because DisplayDatabase()
// dereferences the pointer without a test.
void KhbvContext::DeleteDisplayDatabase()
{
    selectedBoardPins.clear();
    selectedFootprintPins.clear();
    database_ = std::make_unique<KhbvDisplayDB>();
    ForgetIncompleteLists();
}

namespace {

int CopyName(KString& field, const KString& name)
{
    field = name.Length() > 0 ? name : KString();
    return 1;
}

}  // namespace

void KhbvContext::SetDataPath(const KString& path) { CopyName(dataPath_, path); }
int KhbvContext::SetFootprintName(const KString& name) { return CopyName(footprintName_, name); }
int KhbvContext::SetPadstackName(const KString& name) { return CopyName(padstackName_, name); }
int KhbvContext::SetPadName(const KString& name) { return CopyName(padName_, name); }

void KhbvContext::ClearShownNames()
{
    footprintName_ = KString();
    padstackName_ = KString();
    padName_ = KString();
}

void KhbvContext::PopToBaseHandler()
{
    if (HandlerCount() > 1)
        PopHandler(0);
}

// The panel bit must already be set when this is called. With open mode 5 (open, panel) identifier
// 2 is stored; with open mode 3 (open, board) the same call stores -1.
std::int32_t KhbvContext::SetTargetBoard(std::int32_t identifier)
{
    targetBoard = (openMode_ & kPanelData) != 0 ? identifier : -1;
    return targetBoard;
}

// The place must be 1 to 3, as it is not checked before it becomes an index. The old copy is freed
// before the new one is made, so the primitive passed in must not be the one this place already
// holds.
void KhbvContext::SetSelection(int place, const KhbvDBPrim* prim, KhbvDBNoun* noun, KhbvDBLayer* layer)
{
    KhbvSelection& selection = selections_[static_cast<std::size_t>(place - 1)];
    selection.prim.reset();
    selection.noun = nullptr;
    selection.layer = nullptr;
    if (prim == nullptr)
        return;
    selection.prim = std::make_unique<KhbvDBPrim>();
    selection.prim->CopyFrom(*prim);
    if (place < 3) {
        selection.noun = noun;
        selection.layer = layer;
    }
}

void KhbvContext::SetSelection1(const KhbvDBPrim* prim, KhbvDBNoun* noun, KhbvDBLayer* layer) { SetSelection(1, prim, noun, layer); }
void KhbvContext::SetSelection2(const KhbvDBPrim* prim, KhbvDBNoun* noun, KhbvDBLayer* layer) { SetSelection(2, prim, noun, layer); }
void KhbvContext::SetSelection3(const KhbvDBPrim* prim) { SetSelection(3, prim, nullptr, nullptr); }

// Maps a type to its index in the highlight array, whose five entries must match the type table:
// type 5 gives slot 3, while type 4 is not in the table and gives -1.
int KhbvContext::HighlightSlot(int type)
{
    for (std::size_t i = 0; i < std::size(kHighlightTypes); ++i) {
        if (kHighlightTypes[i] == type)
            return static_cast<int>(i);
    }
    return -1;
}

// An empty list answers 1 before the type is looked at, even for type 4. Repeated primitives are
// stored again, and the pointers in the list must not be null.
int KhbvContext::AddHighlight(const std::vector<const KhbvDBPrim*>& prims, int type)
{
    if (prims.empty())
        return 1;
    const int slot = HighlightSlot(type);
    if (slot < 0)
        return 0;
    auto& set = highlights_[static_cast<std::size_t>(slot)];
    if (set == nullptr)
        set = std::make_unique<std::vector<std::unique_ptr<KhbvDBPrim>>>();
    for (const KhbvDBPrim* prim : prims) {
        auto copy = std::make_unique<KhbvDBPrim>();
        copy->CopyFrom(*prim);
        set->push_back(std::move(copy));
    }
    return 1;
}

int KhbvContext::ClearHighlight(int type)
{
    const int slot = HighlightSlot(type);
    if (slot >= 0)
        highlights_[static_cast<std::size_t>(slot)].reset();
    return 1;
}

// Null both for an unknown type and for a set that was never filled or has been cleared. The
// pointer is good only until ClearHighlight of that type or Reset.
const std::vector<std::unique_ptr<KhbvDBPrim>>* KhbvContext::Highlights(int type) const
{
    const int slot = HighlightSlot(type);
    return slot >= 0 ? highlights_[static_cast<std::size_t>(slot)].get() : nullptr;
}

void KhbvContext::LoadSettings()
{
    settings.Load(KhbvSettingsFilePath());
}

void KhbvContext::SaveSettings() const
{
    settings.Save(KhbvSettingsFilePath());
}

KAppCanvas* KhbvContext::MainCanvas() const
{
    for (KAppCanvas* canvas = FirstCanvas(); canvas != nullptr; canvas = canvas->nextInContext) {
        if (canvas->name.Text() != nullptr && std::strcmp(canvas->name.Text(), kMainCanvas) == 0)
            return canvas;
    }
    return nullptr;
}

KhbvBaseEH* KhbvContext::TopViewerHandler() const
{
    return dynamic_cast<KhbvBaseEH*>(TopHandler());
}

void KhbvContext::SendHandlerMessage(const char* name)
{
    KApp* app = KApp::Instance();
    if (app == nullptr)
        return;
    KHandlerMessage message(this, name);
    std::uint32_t status = 0;
    app->Dispatch(&message, &status);
}

void KhbvContext::SendContextMessage(const char* name)
{
    KApp* app = KApp::Instance();
    if (app == nullptr)
        return;
    KContextMessage message(this, name);
    std::uint32_t status = 0;
    app->Dispatch(&message, &status);
}

// Changes bit 0 alone: closing from 5 leaves 4, so the kind of data stays readable until Reset or
// SetOpenMode. The bit is cleared before the message goes out, so a handler that asks IsDataOpen
// gets false.
void KhbvContext::SetOpenFlag(int open)
{
    openMode_ = (openMode_ & ~kDataOpen) | (open != 0 ? kDataOpen : 0);
    if (open == 0)
        SendHandlerMessage("CLOSED");
}

void KhbvContext::SetGrid(const KgeoPoint& origin, const KgeoPoint& pitch, const KgeoPoint& first, const KgeoPoint& second)
{
    gridOrigin = origin;
    gridPitch = pitch;
    gridFirstMultiple = first;
    gridSecondMultiple = second;
}

void KhbvContext::SetGridShown(int shown)
{
    settings.displayFlags = shown != 0 ? settings.displayFlags | kShowGrid : settings.displayFlags & ~kShowGrid;
}

void KhbvContext::SetViewFlags(int x, int y, int reverse)
{
    flipX = x;
    flipY = y;
    reverseOrder = reverse;
}

void KhbvContext::ShowProgress(const char* line)
{
    KAppCanvas* canvas = MainCanvas();
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device == nullptr || line == nullptr)
        return;
    device->ClearAll();
    device->BeginBatch();
    device->SetFillPattern(0);
    device->SetColor(1);
    device->SelectFont(japaneseFont);
    KgeoPoint at;
    // The text origin is in data coordinates, so device point (0, 0) is carried back through the
    // current view; the line then keeps its corner at any zoom or pan.
    device->InverseTransformPoint(&at, KgeoPoint{0, 0});
    KgeoVectorText text;
    text.SetString(line);
    text.characterWidth = 100;
    text.characterHeight = 200;
    text.alignment = 8;
    text.origin = at;
    device->DrawText(text);
    device->SelectFont(0);
    device->EndBatch();
}
