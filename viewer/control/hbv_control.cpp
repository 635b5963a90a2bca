// The control object's life: construction, window creation, the window messages, opening and closing
// data, the comment timer, destruction, and its interfaces to the host (dispatch, connection points,
// embedding).
#include "viewer/control/hbv_control.h"

#include "foundation/k_string.h"
#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_type_info.h"
#include "viewer/control/hbv_ids.h"
#include "viewer/control/hbv_members.h"
#include "viewer/control/hbv_resources.h"

#include <unistd.h>

namespace {

// Sets a flag for the length of a scope (DBOpen and DBClose, during which the core may run other
// messages).
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Takes the control's functions back from the core: after this no callback of the context reaches the
// control.
void detachCallbacks(const HbvCore& core, KhbvContext* context)
{
    core.SetOutputStrCallback(context, nullptr);
    core.SetOutputFileCallback(context, nullptr);
    core.SetCompSelectedCallback(context, nullptr);
    core.SetPinSelectedCallback(context, nullptr);
    core.SetEndExposeCallback(context, nullptr);
    core.SetCanvasUpdatedCallback(context, nullptr);
    core.SetDoubleClickedCallback(context, nullptr);
    core.SetSelPinUpdatedCallback(context, nullptr);
    core.SetButtonUpCallback(context, nullptr);
    core.SetRulerModeCallback(context, nullptr);
}

} // namespace

HbvControl::HbvControl(const HbvCore& core, const HbvPlatformMaker& makePlatform, const HbvDialogMaker& makeDialogs)
    : core_(core), makeDialogs_(makeDialogs), events_(*static_cast<ComDispatch*>(this), kHbvEventsIid)
{
    // The resources (Japanese, or the English library) are chosen when the library loads, before any
    // control exists (hbv_resources.h).
    HbvChooseResources();
    platform_ = makePlatform(*this);
}

HbvControl::~HbvControl()
{
    // The core may be below this destructor on the stack (a sink dropped the last reference inside an
    // event): from here on it calls nothing of this object, whose count is spent (an event fired now
    // would take and drop a reference and delete it a second time).
    if (context_) {
        detachCallbacks(core_, context_);
        core_.SaveParamFile(context_);
    }
    dialogs_ = {};
    platform_->ClosePreview();
    if (platform_->HasWindow())
        platform_->DestroyWindow();
    if (context_) {
        // The context and its canvas are this control's alone: leaving them would leak them and leave a
        // canvas that refers to a dead window. When the core is busy with it below this destructor, it is
        // deleted as that work returns.
        core_.DestroyContext(context_);
        context_ = nullptr;
    }
    events_.DisconnectAll();
}

int HbvControl::OnCreate()
{
    platform_->StartUiSession();
    windowCreated_ = true;
    if (platform_->CreateToolBarWindow(toolBar_)) {
        HbvLoadToolBar(toolBar_, kHbvToolBarResource);
        for (const std::uint16_t command : {kHbvCmdShowCursorPos, kHbvCmdShowOrigin, kHbvCmdShowGrid,
                                            kHbvCmdShowScale, kHbvCmdShowPinNo, kHbvCmdRuler})
            toolBar_.SetCheckBox(command);
        toolBar_.SetVisible(true);
        platform_->UpdateToolBarWindow(toolBar_);
        platform_->PlaceChildren({0, 0, HbvToolBar::kInitialWidth, HbvToolBar::kHeight}, {});
    }
    // A window made again (a host that deactivated the control and activates it anew) takes back the
    // context and canvas it had: the context is never replaced, so none is lost with its data and dialogs.
    const bool firstWindow = context_ == nullptr;
    if (firstWindow) {
        context_ = core_.CreateContext(reinterpret_cast<std::intptr_t>(this));
        canvasWidget_ = core_.InitResources(context_);
    }
    canvasHandle_ = platform_->EmbedCanvas(canvasWidget_);
    if (!firstWindow) {
        // Data is open only through DBOpen, so its comment timer runs again with the new window.
        const std::int32_t mode = core_.GetOpenMode(context_);
        UpdateToolBarState(mode != 0 && (mode & 8) == 0 ? 1 : 0);
        SyncToolBarChecks();
        UpdateRulerButton();
        if (mode != 0) {
            timerId_ = reinterpret_cast<std::uintptr_t>(this);
            platform_->StartTimer(timerId_, kCommentTimerMs);
        }
        return 0;
    }
    registerCallbacks();
    dialogs_ = makeDialogs_(core_, context_);
    haveNotice_ = false;
    UpdateToolBarState(0);
    UpdateRulerButton();
    return 0;
}

void HbvControl::OnSize(int width, int height)
{
    LayoutChildren(width, height);
}

void HbvControl::OnShowWindow(bool shown)
{
    // Acted on after the window has become visible, so that the overlays are made for a shown window.
    if (shown)
        platform_->Post([this] {
            if (context_) {
                core_.CreateOverlays(context_);
                overlays_ = true;
            }
        });
}

void HbvControl::OnTimer(std::uintptr_t id)
{
    if (id != 0 && id == timerId_ && context_)
        core_.CheckComments(context_);
}

void HbvControl::OnDestroy()
{
    stopTimer();
}

void HbvControl::stopTimer()
{
    if (timerId_ != 0) {
        platform_->StopTimer(timerId_);
        timerId_ = 0;
    }
}

ComBool HbvControl::DBOpen(const ComPath& path, bool pathCheck)
{
    const std::string& filename = path.bytes;
    if (filename.empty() || !context())
        return kComFalseBool;
    BusyScope busy(busy_);
    stopTimer();
    core_.CloseData(context_);
    EraseNotice();
    if (!core_.OpenData(context_, filename.c_str(), pathCheck ? 1 : 0)) {
        UpdateToolBarState(0);
        return kComFalseBool;
    }
    haveNotice_ = access((filename + ".adm/result").c_str(), R_OK) == 0;
    UpdateToolBarState((core_.GetOpenMode(context_) & 8) ? 0 : 1);
    timerId_ = reinterpret_cast<std::uintptr_t>(this);
    platform_->StartTimer(timerId_, kCommentTimerMs);
    for (HbvDisplayDialog* dialog : {dialogs_.layers.get(), dialogs_.order.get(), dialogs_.nets.get(), dialogs_.options.get()}) {
        if (dialog)
            dialog->Refresh();
    }
    SyncToolBarChecks();
    return kComTrue;
}

void HbvControl::DBClose()
{
    if (!context())
        return;
    BusyScope busy(busy_);
    stopTimer();
    EraseNotice();
    core_.CloseData(context_);
    UpdateToolBarState(0);
    core_.Redraw(context_);
    previewFollows();
}

void HbvControl::AboutBox()
{
    platform_->RunAboutBox();
}

void HbvControl::registerCallbacks()
{
    core_.SetOutputStrCallback(context_, [](const char* text, std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireOutputStrChange(text);
    });
    core_.SetOutputFileCallback(context_, [](const char* file, std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireOutputStrChangeByFile(file);
    });
    core_.SetCompSelectedCallback(context_, [](const char* reference, std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireCompSelected(reference);
    });
    core_.SetPinSelectedCallback(context_, [](const char* pin, std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FirePinSelected(pin);
    });
    core_.SetEndExposeCallback(context_, [](const std::int32_t* box, std::intptr_t host) -> std::int32_t {
        if (box)
            reinterpret_cast<HbvControl*>(host)->FireEndExpose(box[0], box[1], box[2], box[3]);
        return 0;
    });
    core_.SetCanvasUpdatedCallback(context_, [](std::intptr_t host) {
        // The preview first: a host may release the control inside the event.
        auto* control = reinterpret_cast<HbvControl*>(host);
        control->previewFollows();
        control->FireCanvasUpdated();
    });
    core_.SetDoubleClickedCallback(context_, [](std::int32_t x, std::int32_t y, std::int32_t button, const char* text,
                                                std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireDoubleClicked(x, y, button, text);
    });
    core_.SetSelPinUpdatedCallback(context_, [](std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireSelPinUpdated();
    });
    core_.SetButtonUpCallback(context_, [](std::int32_t x, std::int32_t y, std::int32_t button, const char* text,
                                           std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireButtonUp(x, y, button, text);
    });
    core_.SetRulerModeCallback(context_, [](std::intptr_t host) {
        reinterpret_cast<HbvControl*>(host)->FireRulerModeSwitched();
    });
}

// ComDispatch: the dispatch map of the member table.

ComResult HbvControl::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count)
        return kComPointer;
    *count = 1;
    return kComOk;
}

ComResult HbvControl::GetTypeInfo(std::uint32_t index, ComLcid, ComTypeInfo** info)
{
    if (!info)
        return kComPointer;
    *info = index == 0 ? ComCreateTableTypeInfo(HbvDispatchInterface()) : nullptr;
    return *info ? kComOk : kDispBadIndex;
}

ComResult HbvControl::GetIDsOfNames(const ComGuid&, ComChar** names, std::uint32_t count, ComLcid, ComDispId* ids)
{
    return ComDispatchGetIDsOfNames(HbvDispatchMembers(), names, count, ids);
}

ComResult HbvControl::Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t flags, ComDispParams* params,
                             ComVariant* result, ComExcepInfo*, std::uint32_t* argError)
{
    // Hold the control while a member runs: a sink called from inside it may release the host's reference.
    AddRef();
    const ComResult r = ComDispatchInvoke(HbvDispatchMembers(), this, member, flags, params, result, argError);
    Release();
    return r;
}

ComResult HbvControl::FindConnectionPoint(const ComGuid& iid, ComConnectionPoint** point)
{
    if (!point)
        return kComPointer;
    *point = nullptr;
    if (!(iid == kHbvEventsIid))
        return kConnectNoConnection;
    events_.AddRef();
    *point = &events_;
    return kComOk;
}

// ComControl: embedding.

ComResult HbvControl::CreateControlWindow(ComWindow parent, std::int32_t left, std::int32_t top, std::int32_t right,
                                          std::int32_t bottom)
{
    if (platform_->HasWindow())
        return kComOk;
    return platform_->CreateWindow(parent, {left, top, right, bottom}) ? kComOk : kComFail;
}

ComResult HbvControl::DestroyControlWindow()
{
    platform_->DestroyWindow();
    return kComOk;
}

ComResult HbvControl::SetObjectRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    platform_->SetWindowRect({left, top, right, bottom});
    return kComOk;
}

ComResult HbvControl::GetControlWindow(ComWindow* window)
{
    if (!window)
        return kComPointer;
    *window = platform_->Window();
    return *window ? kComOk : kComFail;
}

ComResult HbvControl::DoVerb(std::int32_t verb)
{
    if (verb != kComVerbProperties)
        return kComNotImplemented;
    platform_->ShowPropertyPage();
    return kComOk;
}

ComResult HbvControl::GetClassID(ComGuid* clsid)
{
    if (!clsid)
        return kComPointer;
    *clsid = kHbvControlClassId;
    return kComOk;
}

ComResult HbvControl::GetMiscStatus(std::uint32_t* status)
{
    if (!status)
        return kComPointer;
    *status = kHbvMiscStatus;
    return kComOk;
}

ComResult HbvControl::GetUserTypeName(ComString* name)
{
    if (!name)
        return kComPointer;
    // String 1 is the English library's; the Japanese resources have none, and the class's name stands.
    const std::string text = HbvResourceString(1);
    *name = ComStringFromBytes(text.empty() ? kHbvControlTypeName : text.c_str(), ComThreadCodePage());
    return kComOk;
}

ComResult HbvControl::GetPropertyPages(ComGuid* pages, std::uint32_t max, std::uint32_t* count)
{
    if (!count)
        return kComPointer;
    *count = 1;
    if (pages && max >= 1)
        pages[0] = kHbvPropPageClassId;
    return kComOk;
}
