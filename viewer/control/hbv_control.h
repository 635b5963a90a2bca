// HbvControl: the embeddable viewer control. One object per embedded viewer, made by the control's class
// factory; it holds one viewer context of the core for its window, turns the host's dispatch calls into
// core calls (through HbvCore) and the core's callbacks into events, and owns its tool bar, its display
// dialogs and its print preview (through HbvPlatform).
//
// States and what moves between them:
//   constructed        the factory made it: no window, no context; every member that needs the context
//                      does nothing (answers FALSE, 0 or empty)
//   window, no data    OnCreate: context, canvas window, dialogs and tool bar exist; data buttons off
//   data open          DBOpen succeeded (the comment timer runs), or OpenFoot/OpenPadstk/OpenPad did
//   window, no data    DBClose, or a failed DBOpen (the old data was closed first)
//   destroyed          OnDestroy stops the timer; the destructor saves the parameter file, deletes the
//                      dialogs, closes the preview and destroys the context
// Invariants: context_ and canvasHandle_ are both unset (no window yet) or both set until the destructor;
// timerId_ is nonzero only while a design opened by DBOpen is open.
//
// Re-entry: opening data makes the core drain pending window messages, so a host's dispatch call can
// arrive while DBOpen or DBClose runs. Such a call finds no context (context() is null during them) and
// does nothing, instead of working on half-replaced data.
#pragma once

#include "platform/com/com_connection_point.h"
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_display_dialog.h"
#include "viewer/control/hbv_platform.h"
#include "viewer/control/hbv_tool_bar.h"

#include <functional>
#include <memory>
#include <string>

class HbvControl;
class KStringArray;
struct ComStringList;

using HbvPlatformMaker = std::function<std::unique_ptr<HbvPlatform>(HbvControl&)>;

class HbvControl final : public ComObject<HbvControl, ComDispatch, ComConnectionPointContainer, ComControl> {
public:
    static constexpr int kInitialWidth = 400;
    static constexpr int kInitialHeight = 250;
    static constexpr int kCommentTimerMs = 500;

    HbvControl(const HbvCore& core, const HbvPlatformMaker& makePlatform, const HbvDialogMaker& makeDialogs);
    ~HbvControl() override;

    // Window messages (from the platform).
    int OnCreate();
    void OnSize(int width, int height);
    void OnShowWindow(bool shown);
    void OnTimer(std::uintptr_t id);
    void OnDestroy();
    // A tool bar button was clicked (its check state already toggled).
    void OnCommand(std::uint16_t command);

    // Tool bar rules (hbv_control_tool_bar.cpp).
    void UpdateToolBarState(int open);
    void SyncToolBarChecks();
    void UpdateRulerButton();
    void EraseNotice();
    void LayoutChildren(int width, int height);

    // Dispatch members, by the table of hbv_members.cpp (DISPIDs there).
    void AboutBox();
    ComBool DBOpen(const ComPath& filename, bool pathCheck);
    void DBClose();
    ComBool GetShowToolBar();
    void SetShowToolBar(bool show);
    ComBool SearchRef(const std::string& reference, const std::string& terminal, bool zoom);
    std::uint32_t GetAllRefs(ComVariant* refArray, ComVariant* placed);
    ComBool SearchNet(const std::string& net, bool zoom);
    std::uint32_t GetAllNets(ComVariant* netArray);
    void ZoomIn();
    void ZoomOut();
    void Zoom();
    void PanUp();
    void PanDown();
    void PanLeft();
    void PanRight();
    void Pan();
    void Redraw();
    void AllData();
    void LayerAttrs();
    void WholeArea();
    void LayerOrder();
    void NetAttrs();
    ComBool GetShowComment();
    void SetShowComment(bool on);
    ComBool GetShowCursorPos();
    void SetShowCursorPos(bool on);
    void InputComment();
    void CommentUndo();
    void CommentRedo();
    void CommentList();
    ComBool OpenFoot(const std::string& name);
    std::uint32_t GetAllFoots(ComVariant* footArray);
    std::uint32_t OpenMode();
    void PrintOut();
    void PrintPreview();
    ComBool SearchPin(const std::string& pin, bool zoom);
    void Options();
    std::uint32_t GetAllPins(ComVariant* pinArray);
    ComBool GetShowOrigin();
    void SetShowOrigin(bool on);
    ComBool GetShowGrid();
    void SetShowGrid(bool on);
    ComBool GetShowScale();
    void SetShowScale(bool on);
    ComBool GetShowPinNo();
    void SetShowPinNo(bool on);
    void GetViewSettings(ComBool* horizontal, ComBool* vertical, ComBool* reverse);
    void SetViewSettings(bool horizontal, bool vertical, bool reverse);
    std::uint32_t GetDispLayer(ComVariant* layerArray);
    ComBool SetDispLayer(const ComStringList& layers);
    ComPath GetPathName();
    ComBool GetShowNotice();
    void SetShowNotice(bool on);
    std::int32_t GetExecutionMode();
    void SetExecutionMode(std::int32_t mode);
    void PrevView();
    ComBool GetShowHaveANotice();
    void SetShowHaveANotice(bool on);
    std::int32_t GetUnit();
    void SetUnit(std::int32_t unit);
    std::uint32_t GetAllPadstks(ComVariant* padstackArray);
    ComBool OpenPadstk(const std::string& name);
    std::uint32_t GetAllPads(ComVariant* padArray);
    ComBool OpenPad(const std::string& name);
    void RedrawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    ComBool DCtoVDC(std::int32_t x, std::int32_t y, std::int32_t* vx, std::int32_t* vy);
    ComBool VDCtoDC(std::int32_t vx, std::int32_t vy, std::int32_t* x, std::int32_t* y);
    ComBool RefPoint(const std::string& reference, const std::string& terminal, std::int32_t* x, std::int32_t* y);
    ComBool GetShowObjectInfo();
    void SetShowObjectInfo(bool on);
    ComBool TermNetName(const std::string& reference, const std::string& terminal, ComString* netName);
    ComBool PartName(const std::string& reference, ComString* partName);
    ComBool CenteringPins(const ComStringList& pins, bool zoom);
    ComBool GetShowPopupMenu();
    void SetShowPopupMenu(bool on);
    std::int32_t GetSelectMode();
    void SetSelectMode(std::int32_t mode);
    ComBool SelectPin(const ComStringList& pins, bool toggle);
    ComBool CancelPin(const ComStringList& pins);
    std::uint32_t GetSelectedPin(ComVariant* pinArray);
    void ClearSelect();
    void Next();
    ComBool AskExistNext();
    ComBool AppendDrawingLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t colour,
                              std::uint32_t width, std::uint32_t style);
    ComBool DeleteDrawingLine();
    ComBool GetShowLine();
    void SetShowLine(bool on);
    ComBool GetShowLabel();
    void SetShowLabel(bool on);
    ComBool LoadBitmap(const ComPath& bitmap, const ComPath& mask, std::int32_t* id);
    ComBool DrawBitmap(std::int32_t id, std::int32_t x, std::int32_t y);
    ComBool EraseBitmap(std::int32_t id, std::int32_t x, std::int32_t y);
    ComBool EraseAllBitmap(std::int32_t id);
    ComBool ShowBitmap(std::int32_t id, std::int32_t onOff);
    ComBool AppendDrawingLabel(const std::string& text, std::int32_t x, std::int32_t y, std::int32_t colour, ComBool draw);
    ComBool DeleteDrawingLabel();
    ComBool FootTermPoint(const std::string& pin, std::int32_t* x, std::int32_t* y);
    ComBool NetAttr(const std::string& net, const std::string& attribute, ComVariant* value);
    ComBool SetBitmapPos(std::int32_t id, std::int32_t x, std::int32_t y);
    ComBool UnsetBitmapPos(std::int32_t id, std::int32_t x, std::int32_t y);
    ComBool UnsetAllBitmapPos(std::int32_t id);
    ComBool GetBitmapAtCenter();
    void SetBitmapAtCenter(bool on);
    ComBool GetRulerMode();
    void SetRulerMode(bool on);
    void ClearRuler();
    void SetRulerParam(bool search, bool edge, bool text, bool xyDistance, bool xLock, bool yLock, double pitch,
                       double height);
    void GetRulerParam(ComBool* search, ComBool* edge, ComBool* text, ComBool* xyDistance, ComBool* xLock,
                       ComBool* yLock, double* pitch, double* height);
    void GetHWnd(std::int32_t* handle);
    ComBool GetEnableRuler();
    void SetEnableRuler(bool on);
    void SetupPage();
    ComBool GetPrintWholeData();
    void SetPrintWholeData(bool on);
    std::uint32_t GetBoardAssembly(ComVariant* boardIds, ComVariant* panelFlags);
    std::string GetTargetBoardID();
    void SetTargetBoardID(const std::string& name);
    std::int32_t CreateVisLayerGroup(const std::string& name);
    std::int32_t DeleteVisLayerGroup(const std::string& name);
    ComBool SelectVisLayerGroup(const std::string& name, ComBool user);
    std::uint32_t GetVisLayerGroups(ComVariant* names, ComBool user);
    ComBool SearchBoardAssy(const std::string& name, bool zoom);
    ComBool GetUseParamFile();
    void SetUseParamFile(bool on);
    ComBool GetStructureAssyMode();
    void SetStructureAssyMode(bool on);
    std::int32_t GetStrokeMode();
    std::int32_t GetCommandMode();

    // Events (hbv_control_events.cpp): each fires its event to every connected sink.
    void FireOutputStrChange(const char* text);
    void FireOutputStrChangeByFile(const char* file);
    void FireCompSelected(const char* reference);
    void FirePinSelected(const char* pin);
    void FireEndExpose(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void FireCanvasUpdated();
    void FireButtonUp(std::int32_t x, std::int32_t y, std::int32_t button, const char* info);
    void FireDoubleClicked(std::int32_t x, std::int32_t y, std::int32_t button, const char* info);
    void FireSelPinUpdated();
    void FireRulerModeSwitched();

    // ComDispatch
    ComResult GetTypeInfoCount(std::uint32_t* count) override;
    ComResult GetTypeInfo(std::uint32_t index, ComLcid locale, ComTypeInfo** info) override;
    ComResult GetIDsOfNames(const ComGuid& reserved, ComChar** names, std::uint32_t count, ComLcid locale,
                            ComDispId* ids) override;
    ComResult Invoke(ComDispId member, const ComGuid& reserved, ComLcid locale, std::uint16_t flags,
                     ComDispParams* params, ComVariant* result, ComExcepInfo* exception,
                     std::uint32_t* argError) override;
    // ComConnectionPointContainer
    ComResult FindConnectionPoint(const ComGuid& iid, ComConnectionPoint** point) override;
    // ComControl
    ComResult CreateControlWindow(ComWindow parent, std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) override;
    ComResult DestroyControlWindow() override;
    ComResult SetObjectRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    ComResult GetControlWindow(ComWindow* window) override;
    ComResult DoVerb(std::int32_t verb) override;
    ComResult GetClassID(ComGuid* clsid) override;
    ComResult GetMiscStatus(std::uint32_t* status) override;
    ComResult GetUserTypeName(ComString* name) override;
    ComResult GetPropertyPages(ComGuid* pages, std::uint32_t max, std::uint32_t* count) override;

    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch, &kIidConnectionPointContainer, &kIidControl};

    // For the host and the tests.
    KhbvContext* Context() const { return context_; }
    HbvToolBar& ToolBar() { return toolBar_; }
    HbvPlatform& Platform() { return *platform_; }
    std::uintptr_t TimerId() const { return timerId_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }
    std::uint32_t CanvasHandle() const { return canvasHandle_; }
    const HbvCore& Core() const { return core_; }

private:
    // The context, or null before the window exists and while DBOpen or DBClose runs.
    KhbvContext* context() const { return busy_ ? nullptr : context_; }
    void stopTimer();
    void registerCallbacks();
    void showDialog(HbvDisplayDialog* dialog);
    bool canComment();
    void setFlag(void (*HbvCore::*setter)(KhbvContext*, int), bool on, std::uint16_t button = 0);
    // An open print preview draws its page again once the core is done (hbv_control_print.cpp).
    void previewFollows();
    ComBool getFlag(int (*HbvCore::*getter)(KhbvContext*));
    void fireEvent(ComDispId event, ComVariant* args, std::uint32_t count);
    // Fills a string array variant from names (see hbv_control_arrays.cpp).
    std::uint32_t returnNames(ComVariant* target, void (*HbvCore::*getter)(KhbvContext*, KStringArray&));

    const HbvCore& core_;
    std::unique_ptr<HbvPlatform> platform_;
    HbvDialogMaker makeDialogs_;
    ComEventSource events_;
    HbvToolBar toolBar_;
    KhbvContext* context_ = nullptr;
    void* canvasWidget_ = nullptr;   // the core's canvas widget of context_, embedded in each window made
    std::uint32_t canvasHandle_ = 0;
    std::uintptr_t timerId_ = 0;
    HbvDisplayDialogs dialogs_;
    bool haveNotice_ = false;
    bool modified_ = false;
    bool busy_ = false;
    bool overlays_ = false;   // the core's overlays exist (made each time the window is shown)
    bool windowCreated_ = false;
};
