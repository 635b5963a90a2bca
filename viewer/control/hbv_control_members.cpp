// The dispatch members that bridge one call each into the core: view commands, display properties and
// modes, searches and point queries, single library items, the display dialogs, visible-layer groups,
// comments, selection, the ruler and the overlays. Without a context every member does nothing and
// answers FALSE, 0 or nothing; a setter that changed the core sets the modified flag.
#include "viewer/control/hbv_control.h"

#include "foundation/k_string.h"

namespace {

ComBool toBool(int value)
{
    return value ? kComTrue : kComFalseBool;
}

} // namespace

void HbvControl::setFlag(void (*HbvCore::*setter)(KhbvContext*, int), bool on, std::uint16_t button)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    (core_.*setter)(ctx, on ? 1 : 0);
    if (button != 0) {
        // The mirrored button shows the value written, whether it is enabled or not.
        toolBar_.SetChecked(button, on);
        platform_->UpdateToolBarWindow(toolBar_);
    }
    SetModifiedFlag(true);
}

ComBool HbvControl::getFlag(int (*HbvCore::*getter)(KhbvContext*))
{
    KhbvContext* ctx = context();
    return ctx ? toBool((core_.*getter)(ctx)) : kComFalseBool;
}

// View commands.

#define HBV_VIEW_COMMAND(name)                                                                                          \
    void HbvControl::name()                                                                                             \
    {                                                                                                                   \
        if (KhbvContext* ctx = context())                                                                               \
            core_.name(ctx);                                                                                            \
    }
HBV_VIEW_COMMAND(ZoomIn)
HBV_VIEW_COMMAND(ZoomOut)
HBV_VIEW_COMMAND(Zoom)
HBV_VIEW_COMMAND(PanUp)
HBV_VIEW_COMMAND(PanDown)
HBV_VIEW_COMMAND(PanLeft)
HBV_VIEW_COMMAND(PanRight)
HBV_VIEW_COMMAND(Pan)
HBV_VIEW_COMMAND(Redraw)
HBV_VIEW_COMMAND(AllData)
HBV_VIEW_COMMAND(WholeArea)
HBV_VIEW_COMMAND(PrevView)
HBV_VIEW_COMMAND(ClearSelect)
HBV_VIEW_COMMAND(Next)
HBV_VIEW_COMMAND(ClearRuler)
#undef HBV_VIEW_COMMAND

void HbvControl::RedrawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (KhbvContext* ctx = context())
        core_.RedrawRect(ctx, x1, y1, x2, y2);
}

ComBool HbvControl::DCtoVDC(std::int32_t x, std::int32_t y, std::int32_t* vx, std::int32_t* vy)
{
    *vx = 0;
    *vy = 0;
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.DCtoVDC(ctx, x, y, vx, vy)) : kComFalseBool;
}

ComBool HbvControl::VDCtoDC(std::int32_t vx, std::int32_t vy, std::int32_t* x, std::int32_t* y)
{
    *x = 0;
    *y = 0;
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.VDCtoDC(ctx, vx, vy, x, y)) : kComFalseBool;
}

ComBool HbvControl::RefPoint(const std::string& reference, const std::string& terminal, std::int32_t* x,
                             std::int32_t* y)
{
    *x = 0;
    *y = 0;
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.RefPoint(ctx, reference.c_str(), terminal.c_str(), x, y)) : kComFalseBool;
}

ComBool HbvControl::FootTermPoint(const std::string& pin, std::int32_t* x, std::int32_t* y)
{
    *x = 0;
    *y = 0;
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.FootTermPoint(ctx, pin.c_str(), x, y)) : kComFalseBool;
}

void HbvControl::GetHWnd(std::int32_t* handle)
{
    *handle = static_cast<std::int32_t>(context_ ? canvasHandle_ : 0);
}

// Display properties.

ComBool HbvControl::GetShowComment() { return getFlag(&HbvCore::IsCommentShown); }
void HbvControl::SetShowComment(bool on) { setFlag(&HbvCore::ShowComment, on); }
ComBool HbvControl::GetShowCursorPos() { return getFlag(&HbvCore::IsCursorPosShown); }
void HbvControl::SetShowCursorPos(bool on) { setFlag(&HbvCore::ShowCursorPos, on, kHbvCmdShowCursorPos); }
ComBool HbvControl::GetShowOrigin() { return getFlag(&HbvCore::IsOriginShown); }
void HbvControl::SetShowOrigin(bool on) { setFlag(&HbvCore::ShowOrigin, on, kHbvCmdShowOrigin); }
ComBool HbvControl::GetShowGrid() { return getFlag(&HbvCore::IsGridShown); }
void HbvControl::SetShowGrid(bool on) { setFlag(&HbvCore::ShowGrid, on, kHbvCmdShowGrid); }
ComBool HbvControl::GetShowScale() { return getFlag(&HbvCore::IsScaleShown); }
void HbvControl::SetShowScale(bool on) { setFlag(&HbvCore::ShowScale, on, kHbvCmdShowScale); }
ComBool HbvControl::GetShowPinNo() { return getFlag(&HbvCore::IsPinNoShown); }
void HbvControl::SetShowPinNo(bool on) { setFlag(&HbvCore::ShowPinNo, on, kHbvCmdShowPinNo); }
ComBool HbvControl::GetShowObjectInfo() { return getFlag(&HbvCore::IsObjectInfoShown); }
void HbvControl::SetShowObjectInfo(bool on) { setFlag(&HbvCore::ShowObjectInfo, on); }
ComBool HbvControl::GetShowPopupMenu() { return getFlag(&HbvCore::IsPopupMenuShown); }
void HbvControl::SetShowPopupMenu(bool on) { setFlag(&HbvCore::SetPopupMenuShown, on); }
ComBool HbvControl::GetShowLine() { return getFlag(&HbvCore::IsLineShown); }
void HbvControl::SetShowLine(bool on) { setFlag(&HbvCore::ShowLine, on); }
ComBool HbvControl::GetShowLabel() { return getFlag(&HbvCore::IsLabelShown); }
void HbvControl::SetShowLabel(bool on) { setFlag(&HbvCore::ShowLabel, on); }
ComBool HbvControl::GetBitmapAtCenter() { return getFlag(&HbvCore::IsBitmapAtCenter); }
void HbvControl::SetBitmapAtCenter(bool on) { setFlag(&HbvCore::SetBitmapAtCenter, on); }
ComBool HbvControl::GetUseParamFile() { return getFlag(&HbvCore::GetUseParamFile); }
void HbvControl::SetUseParamFile(bool on) { setFlag(&HbvCore::SetUseParamFile, on); }
ComBool HbvControl::GetPrintWholeData() { return getFlag(&HbvCore::GetPrintWholeData); }
void HbvControl::SetPrintWholeData(bool on)
{
    setFlag(&HbvCore::SetPrintWholeData, on);
    previewFollows();
}

ComBool HbvControl::GetStructureAssyMode()
{
    // The inverse of the core's flag, which starts at 1; without a context it reads TRUE.
    KhbvContext* ctx = context();
    return toBool(!ctx || core_.GetStructureAssyMode(ctx) == 0);
}

void HbvControl::SetStructureAssyMode(bool on)
{
    setFlag(&HbvCore::SetStructureAssyMode, !on);
}

ComBool HbvControl::GetShowNotice()
{
    return kComFalseBool;
}

void HbvControl::SetShowNotice(bool)
{
}

ComBool HbvControl::GetShowHaveANotice()
{
    return toBool(haveNotice_);
}

void HbvControl::SetShowHaveANotice(bool on)
{
    haveNotice_ = on;
}

void HbvControl::GetViewSettings(ComBool* horizontal, ComBool* vertical, ComBool* reverse)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    int h = 0, v = 0, r = 0;
    core_.GetViewSettings(ctx, &h, &v, &r);
    *horizontal = toBool(h);
    *vertical = toBool(v);
    *reverse = toBool(r);
}

void HbvControl::SetViewSettings(bool horizontal, bool vertical, bool reverse)
{
    if (KhbvContext* ctx = context())
        core_.SetViewSettings(ctx, horizontal, vertical, reverse);
}

// Modes.

std::int32_t HbvControl::GetExecutionMode()
{
    KhbvContext* ctx = context();
    return ctx ? core_.GetExecutionMode(ctx) : 0;
}

void HbvControl::SetExecutionMode(std::int32_t mode)
{
    if (KhbvContext* ctx = context()) {
        core_.SetExecutionMode(ctx, mode);
        SetModifiedFlag(true);
    }
}

std::int32_t HbvControl::GetUnit()
{
    KhbvContext* ctx = context();
    return ctx ? core_.GetUnit(ctx) : 0;
}

void HbvControl::SetUnit(std::int32_t unit)
{
    if (KhbvContext* ctx = context()) {
        core_.SetUnit(ctx, unit);
        SetModifiedFlag(true);
    }
}

std::int32_t HbvControl::GetSelectMode()
{
    KhbvContext* ctx = context();
    return ctx ? core_.GetSelectMode(ctx) : 0;
}

void HbvControl::SetSelectMode(std::int32_t mode)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    core_.SetSelectMode(ctx, mode);
    const std::int32_t open = core_.GetOpenMode(ctx);
    if ((open & 1) && !(open & 8)) {
        UpdateToolBarState(1);
        SyncToolBarChecks();
        core_.Redraw(ctx);
    }
    SetModifiedFlag(true);
}

std::int32_t HbvControl::GetStrokeMode()
{
    KhbvContext* ctx = context();
    return ctx && core_.GetStrokeMode(ctx) != 0 ? -1 : 0;
}

std::int32_t HbvControl::GetCommandMode()
{
    KhbvContext* ctx = context();
    return ctx ? core_.GetCommandMode(ctx) : 0;
}

std::uint32_t HbvControl::OpenMode()
{
    KhbvContext* ctx = context();
    return ctx ? static_cast<std::uint32_t>(core_.GetOpenMode(ctx)) : 0;
}

// Searches.

ComBool HbvControl::SearchRef(const std::string& reference, const std::string& terminal, bool zoom)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.SearchRef(ctx, reference.c_str(), terminal.c_str(), zoom)) : kComFalseBool;
}

ComBool HbvControl::SearchNet(const std::string& net, bool zoom)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.SearchNet(ctx, net.c_str(), zoom)) : kComFalseBool;
}

ComBool HbvControl::SearchPin(const std::string& pin, bool zoom)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.SearchPin(ctx, pin.c_str(), zoom)) : kComFalseBool;
}

ComBool HbvControl::SearchBoardAssy(const std::string& name, bool zoom)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.SearchBoardAssy(ctx, name.c_str(), zoom)) : kComFalseBool;
}

ComBool HbvControl::AskExistNext()
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.AskExistNext(ctx)) : kComFalseBool;
}

ComBool HbvControl::NetAttr(const std::string& net, const std::string& attribute, ComVariant* value)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return kComFalseBool;
    if (ComFailed(ComVariantClear(value)))
        return kComFalseBool;
    return toBool(core_.NetAttr(ctx, net.c_str(), attribute.c_str(), value));
}

// Single items of a footprint library.

#define HBV_OPEN_ITEM(name)                                                                                             \
    ComBool HbvControl::name(const std::string& item)                                                                   \
    {                                                                                                                   \
        KhbvContext* ctx = context();                                                                                   \
        if (!ctx)                                                                                                       \
            return kComFalseBool;                                                                                       \
        const bool opened = core_.name(ctx, item.c_str()) != 0;                                                         \
        UpdateToolBarState(opened ? 1 : 0);                                                                             \
        if (opened)                                                                                                     \
            SyncToolBarChecks();                                                                                        \
        return toBool(opened);                                                                                          \
    }
HBV_OPEN_ITEM(OpenFoot)
HBV_OPEN_ITEM(OpenPadstk)
HBV_OPEN_ITEM(OpenPad)
#undef HBV_OPEN_ITEM

// Display dialogs.

void HbvControl::LayerAttrs()
{
    if (context())
        showDialog(dialogs_.layers.get());
}

void HbvControl::LayerOrder()
{
    if (context())
        showDialog(dialogs_.order.get());
}

void HbvControl::NetAttrs()
{
    if (context())
        showDialog(dialogs_.nets.get());
}

void HbvControl::Options()
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    showDialog(dialogs_.options.get());
    // The options dialog can change the pin-number flag.
    toolBar_.SetChecked(kHbvCmdShowPinNo, core_.IsPinNoShown(ctx) != 0);
    platform_->UpdateToolBarWindow(toolBar_);
    SetModifiedFlag(true);
}

// Visible-layer groups.

std::int32_t HbvControl::CreateVisLayerGroup(const std::string& name)
{
    KhbvContext* ctx = context();
    return ctx ? core_.CreateVisLayerGroup(ctx, name.c_str()) : -1;
}

std::int32_t HbvControl::DeleteVisLayerGroup(const std::string& name)
{
    KhbvContext* ctx = context();
    return ctx ? core_.DeleteVisLayerGroup(ctx, name.c_str()) : -1;
}

ComBool HbvControl::SelectVisLayerGroup(const std::string& name, ComBool user)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.SelectVisLayerGroup(ctx, name.c_str(), user != 0)) : kComFalseBool;
}

// Comments.

bool HbvControl::canComment()
{
    KhbvContext* ctx = context();
    return ctx && !(core_.GetOpenMode(ctx) & 8) && !core_.IsRulerMode(ctx);
}

void HbvControl::InputComment()
{
    if (!canComment())
        return;
    std::string text;
    if (platform_->RunCommentDialog(text) && context())
        core_.InputComment(context(), text.c_str());
}

void HbvControl::CommentUndo()
{
    if (canComment())
        core_.CommentUndo(context());
}

void HbvControl::CommentRedo()
{
    if (canComment())
        core_.CommentRedo(context());
}

void HbvControl::CommentList()
{
    if (canComment())
        platform_->RunCommentList(core_, context());
}

// Ruler.

ComBool HbvControl::GetRulerMode()
{
    return getFlag(&HbvCore::IsRulerMode);
}

void HbvControl::SetRulerMode(bool on)
{
    setFlag(&HbvCore::SetRulerMode, on, kHbvCmdRuler);
}

ComBool HbvControl::GetEnableRuler()
{
    return getFlag(&HbvCore::IsRulerEnabled);
}

void HbvControl::SetEnableRuler(bool on)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return;
    core_.SetEnableRuler(ctx, on);
    UpdateRulerButton();
    SetModifiedFlag(true);
}

void HbvControl::SetRulerParam(bool search, bool edge, bool text, bool xyDistance, bool xLock, bool yLock,
                               double pitch, double height)
{
    // The ruler's settings belong to the overlays: before the window has been shown nothing changes.
    KhbvContext* ctx = context();
    if (ctx && overlays_)
        core_.SetRulerParam(ctx, pitch, height, search, edge, text, xyDistance, xLock, yLock);
}

void HbvControl::GetRulerParam(ComBool* search, ComBool* edge, ComBool* text, ComBool* xyDistance, ComBool* xLock,
                               ComBool* yLock, double* pitch, double* height)
{
    // Without overlays, or when the core has no answer, the caller's values stay as they were.
    KhbvContext* ctx = context();
    if (!ctx || !overlays_)
        return;
    int flags[6] = {};
    double p = 0, h = 0;
    if (core_.GetRulerParam(ctx, &p, &h, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5]) == 0)
        return;
    ComBool* outputs[6] = {search, edge, text, xyDistance, xLock, yLock};
    for (int i = 0; i < 6; ++i)
        *outputs[i] = toBool(flags[i]);
    *pitch = p;
    *height = h;
}

// Drawing lines and labels.

ComBool HbvControl::AppendDrawingLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      std::int32_t colour, std::uint32_t width, std::uint32_t style)
{
    KhbvContext* ctx = context();
    if (!ctx || colour < 0 || colour > 151 || style > 3)
        return kComFalseBool;
    return toBool(core_.AppendDrawingLine(ctx, x1, y1, x2, y2, colour, width, style));
}

ComBool HbvControl::DeleteDrawingLine()
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.DeleteDrawingLine(ctx)) : kComFalseBool;
}

ComBool HbvControl::AppendDrawingLabel(const std::string& text, std::int32_t x, std::int32_t y, std::int32_t colour,
                                       ComBool draw)
{
    KhbvContext* ctx = context();
    if (!ctx || text.empty() || colour < 0 || colour > 151)
        return kComFalseBool;
    // Any true value draws at once, as every other boolean argument counts.
    return toBool(core_.AppendDrawingLabel(ctx, text.c_str(), x, y, colour, draw != 0));
}

ComBool HbvControl::DeleteDrawingLabel()
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.DeleteDrawingLabel(ctx)) : kComFalseBool;
}

// Bitmaps.

ComBool HbvControl::LoadBitmap(const ComPath& bitmap, const ComPath& mask, std::int32_t* id)
{
    KhbvContext* ctx = context();
    // -1 for every failure: 0 is the first bitmap's identifier, so "no context" and "no overlays yet"
    // (which the core answers with 0) must not read as a loaded bitmap.
    *id = ctx && overlays_ ? core_.LoadBitmap(ctx, bitmap.bytes.c_str(), mask.bytes.empty() ? nullptr : mask.bytes.c_str()) : -1;
    return toBool(*id >= 0);
}

#define HBV_BITMAP_AT(name)                                                                                             \
    ComBool HbvControl::name(std::int32_t id, std::int32_t x, std::int32_t y)                                           \
    {                                                                                                                   \
        KhbvContext* ctx = context();                                                                                   \
        return ctx ? toBool(core_.name(ctx, id, x, y)) : kComFalseBool;                                                 \
    }
HBV_BITMAP_AT(DrawBitmap)
HBV_BITMAP_AT(EraseBitmap)
HBV_BITMAP_AT(SetBitmapPos)
HBV_BITMAP_AT(UnsetBitmapPos)
#undef HBV_BITMAP_AT

ComBool HbvControl::EraseAllBitmap(std::int32_t id)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.EraseAllBitmap(ctx, id)) : kComFalseBool;
}

ComBool HbvControl::UnsetAllBitmapPos(std::int32_t id)
{
    KhbvContext* ctx = context();
    return ctx ? toBool(core_.UnsetAllBitmapPos(ctx, id)) : kComFalseBool;
}

ComBool HbvControl::ShowBitmap(std::int32_t id, std::int32_t onOff)
{
    KhbvContext* ctx = context();
    // Only the low 16 bits of the switch count.
    return ctx ? toBool(core_.ShowBitmap(ctx, id, (onOff & 0xFFFF) != 0)) : kComFalseBool;
}
