// HbvDirectCore: the control's binding to the viewer core's C interface, entry by entry.
//
// Most entries are the core's functions themselves. The rest adapt types here, never in the core's
// interface: lists go in by pointer, texts the core answers as a C string are copied into the KString
// given, setters that answer the context answer nothing, and the few questions the core answers as
// members of its context (shown names, pin-select mode, notice mark) are asked there behind a null check,
// as every entry accepts a null context.
#include "viewer/control/hbv_core.h"

#include "foundation/k_string.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_bitmaps.h"
#include "viewer/core/api/khbv_api_comments.h"
#include "viewer/core/api/khbv_api_library.h"
#include "viewer/core/api/khbv_api_lists.h"
#include "viewer/core/api/khbv_api_print.h"
#include "viewer/core/api/khbv_api_ruler.h"
#include "viewer/core/api/khbv_api_search.h"
#include "viewer/core/api/khbv_api_switches.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_layer_display_name.h"
#include "viewer/core/khbv_units.h"

namespace {

// A text answered by the core (null for none) into the caller's string; 1 when there was one.
int CopyText(const char* text, KString& out)
{
    // The caller's string is overwritten even when there is no text, so it never keeps an old
    // value. A text that is present but empty still answers 1, unlike CopyName, which goes by the
    // length.
    out.Assign(text != nullptr ? text : "");
    return text != nullptr ? 1 : 0;
}

// A name the context keeps; 1 when it is not empty.
int CopyName(KhbvContext* context, const KString& (KhbvContext::*name)() const, KString& out)
{
    // The getter is called through the context, so null has to be caught first. The string is
    // cleared here as well, and the caller sees the same result as for an empty name: 0 and an
    // empty text.
    if (context == nullptr) {
        out.Assign("");
        return 0;
    }
    out = (context->*name)();
    return out.Length() > 0 ? 1 : 0;
}

// Builds the table by name, starting from entries that are all null. A core function is assigned
// directly where its type equals the entry's; otherwise a lambda adapts it. The lambdas must stay
// without captures, because only those convert to plain function pointers. Whatever an adapter
// needs therefore has to come in through its parameters.
HbvCore makeCore()
{
    HbvCore core;
    // Context, resources, callbacks.
    core.CreateContext = &KhbvCreateContext;
    core.DestroyContext = &KhbvDestroyContext;
    core.InitResources = &KhbvInitResources;
    core.CreateOverlays = &KhbvCreateOverlays;
    core.GetPalette = &KhbvGetPalette;
    // The callback setters are wrapped because a function that answers a value cannot be assigned
    // to a pointer whose result is void; the lambda calls it and drops the answer. The host value
    // is not passed here: it was given once to CreateContext.
    core.SetOutputStrCallback = [](KhbvContext* c, HbvTextCallback f) { KhbvSetOutputStrCallback(c, f); };
    core.SetOutputFileCallback = [](KhbvContext* c, HbvTextCallback f) { KhbvSetOutputFileCallback(c, f); };
    core.SetCompSelectedCallback = [](KhbvContext* c, HbvTextCallback f) { KhbvSetCompSelectedCallback(c, f); };
    core.SetPinSelectedCallback = [](KhbvContext* c, HbvTextCallback f) { KhbvSetPinSelectedCallback(c, f); };
    core.SetEndExposeCallback = [](KhbvContext* c, HbvExposeCallback f) { KhbvSetEndExposeCallback(c, f); };
    core.SetCanvasUpdatedCallback = [](KhbvContext* c, HbvNotifyCallback f) { KhbvSetCanvasUpdatedCallback(c, f); };
    core.SetDoubleClickedCallback = [](KhbvContext* c, HbvButtonCallback f) { KhbvSetDoubleClickedCallback(c, f); };
    core.SetSelPinUpdatedCallback = [](KhbvContext* c, HbvNotifyCallback f) { KhbvSetSelPinUpdatedCallback(c, f); };
    core.SetButtonUpCallback = [](KhbvContext* c, HbvButtonCallback f) { KhbvSetButtonUpCallback(c, f); };
    core.SetRulerModeCallback = [](KhbvContext* c, HbvNotifyCallback f) { KhbvSetRulerModeCallback(c, f); };

    // Opening, closing, parameter file, comments.
    core.OpenData = &KhbvOpenData;
    core.CloseData = &KhbvCloseData;
    core.SaveParamFile = &KhbvSaveParamFile;
    core.CheckComments = &KhbvCheckComments;
    core.GetOpenMode = &KhbvGetOpenMode;
    // Answers 1 for any path the core gives, even an empty one, and 0 with an empty string when it
    // gives none.
    core.GetPathName = [](KhbvContext* c, KString& path) { return CopyText(KhbvGetPathName(c), path); };
    // The conditional binds more loosely than the and, so the whole test yields 1 or 0, and the
    // member is not called on a null context.
    core.IsPinSelectMode = [](KhbvContext* c) { return c != nullptr && c->IsPinSelectMode() ? 1 : 0; };
    // This and the next two differ only in the getter they hand to CopyName. The tool bar relies
    // on the string being emptied when there is no name, since it looks at the length and not at
    // the result.
    core.FootprintName = [](KhbvContext* c, KString& n) { return CopyName(c, &KhbvContext::FootprintName, n); };
    core.PadstackName = [](KhbvContext* c, KString& n) { return CopyName(c, &KhbvContext::PadstackName, n); };
    core.PadName = [](KhbvContext* c, KString& n) { return CopyName(c, &KhbvContext::PadName, n); };
    core.OpenFoot = &KhbvOpenFoot;
    core.OpenPadstk = &KhbvOpenPadstk;
    core.OpenPad = &KhbvOpenPad;
    core.ReloadFoot = [](KhbvContext* c) { KhbvReloadFoot(c); };
    core.InputComment = &KhbvInputComment;
    core.CommentUndo = &KhbvCommentUndo;
    core.CommentRedo = &KhbvCommentRedo;
    // The table takes a reference and the core a pointer, so the adapter passes the address. The
    // same holds for the other lists below; the core fills the caller's own array.
    core.GetComments = [](KhbvContext* c, KhbvCommentEntryArray& comments) { KhbvGetComments(c, &comments); };
    core.JumpToComment = [](KhbvContext* c, std::int32_t number) { KhbvJumpToComment(c, number); };
    // Any nonzero value draws the mark and 0 removes it, which is how EraseNotice uses it.
    core.DrawNoticeMark = [](KhbvContext* c, int on) {
        if (c != nullptr)
            c->DrawNoticeMark(on != 0);
    };

    // View and coordinates.
    core.Redraw = &KhbvRedraw;
    core.ZoomIn = &KhbvZoomIn;
    core.ZoomOut = &KhbvZoomOut;
    core.PrevView = &KhbvPrevView;
    core.WholeArea = &KhbvWholeArea;
    core.AllData = &KhbvAllData;
    core.PanUp = &KhbvPanUp;
    core.PanDown = &KhbvPanDown;
    core.PanLeft = &KhbvPanLeft;
    core.PanRight = &KhbvPanRight;
    core.Zoom = &KhbvZoom;
    core.Pan = &KhbvPan;
    core.RedrawRect = &KhbvRedrawRect;
    core.DCtoVDC = &KhbvDCtoVDC;
    core.VDCtoDC = &KhbvVDCtoDC;
    core.GetViewSettings = &KhbvGetViewSettings;
    core.SetViewSettings = &KhbvSetViewSettings;
    // The display unit is the process's; the context is not needed.
    core.GetUnit = [](KhbvContext*) -> std::int32_t { return KhbvGetUnit(); };
    // A unit set through one context is what GetUnit then answers for every other one, and it
    // takes effect with a null context too.
    core.SetUnit = [](KhbvContext*, std::int32_t unit) { KhbvSetUnit(unit); };

    // Search, lists, queries.
    core.SearchRef = &KhbvSearchRef;
    core.SearchNet = &KhbvSearchNet;
    core.SearchPin = &KhbvSearchPin;
    core.SearchBoardAssy = &KhbvSearchBoardAssy;
    core.Next = &KhbvNext;
    core.AskExistNext = &KhbvAskExistNext;
    core.GetAllRefs = [](KhbvContext* c, KStringArray& names, HbvFlagArray& flags) {
        KhbvGetAllRefs(c, &names, &flags);
    };
    core.GetAllNets = [](KhbvContext* c, KStringArray& names) { KhbvGetAllNets(c, &names); };
    core.GetAllFoots = [](KhbvContext* c, KStringArray& names) { KhbvGetAllFoots(c, &names); };
    core.GetAllPadstks = [](KhbvContext* c, KStringArray& names) { KhbvGetAllPadstks(c, &names); };
    core.GetAllPads = [](KhbvContext* c, KStringArray& names) { KhbvGetAllPads(c, &names); };
    core.GetAllPins = [](KhbvContext* c, KStringArray& names) { KhbvGetAllPins(c, &names); };
    core.GetSelectedPins = [](KhbvContext* c, KStringArray& names) { KhbvGetSelectedPins(c, &names); };
    core.RefPoint = &KhbvRefPoint;
    core.FootTermPoint = &KhbvFootTermPoint;
    // Only the last argument changes form, from reference to pointer; the core's int result goes
    // back to the caller untouched. PartName below works the same way.
    core.TermNetName = [](KhbvContext* c, const char* reference, const char* terminal, KString& name) {
        return KhbvTermNetName(c, reference, terminal, &name);
    };
    core.PartName = [](KhbvContext* c, const char* reference, KString& name) {
        return KhbvPartName(c, reference, &name);
    };
    core.NetAttr = &KhbvNetAttr;
    core.GetBoardAssembly = [](KhbvContext* c, KStringArray& names, HbvFlagArray& panelFlags) {
        KhbvGetBoardAssembly(c, &names, &panelFlags);
    };
    core.GetTargetBoardID = [](KhbvContext* c, KString& name) { return CopyText(KhbvGetTargetBoardID(c), name); };
    core.SetTargetBoardID = [](KhbvContext* c, const char* name) { KhbvSetTargetBoardID(c, name); };

    // Selection.
    core.CenteringPins = [](KhbvContext* c, KStringArray& pins, int zoom) { KhbvCenteringPins(c, &pins, zoom); };
    core.SelectPins = [](KhbvContext* c, KStringArray& pins, int toggle) { KhbvSelectPins(c, &pins, toggle); };
    core.CancelPins = [](KhbvContext* c, KStringArray& pins) { KhbvCancelPins(c, &pins); };
    core.ClearSelect = &KhbvClearSelect;

    // Display flags and modes.
    core.IsCommentShown = &KhbvIsCommentShown;
    core.IsCursorPosShown = &KhbvIsCursorPosShown;
    core.IsOriginShown = &KhbvIsOriginShown;
    core.IsGridShown = &KhbvIsGridShown;
    core.IsScaleShown = &KhbvIsScaleShown;
    core.IsPinNoShown = &KhbvIsPinNoShown;
    core.IsObjectInfoShown = &KhbvIsObjectInfoShown;
    core.IsPopupMenuShown = &KhbvIsPopupMenuShown;
    core.IsLineShown = &KhbvIsLineShown;
    core.IsLabelShown = &KhbvIsLabelShown;
    core.IsBitmapAtCenter = &KhbvIsBitmapAtCenter;
    core.IsRulerEnabled = &KhbvIsRulerEnabled;
    core.GetPrintWholeData = &KhbvGetPrintWholeData;
    core.GetUseParamFile = &KhbvGetUseParamFile;
    core.GetStructureAssyMode = &KhbvGetStructureAssyMode;
    core.GetExecutionMode = &KhbvGetExecutionMode;
    core.GetSelectMode = &KhbvGetSelectMode;
    core.GetPrintOrientation = &KhbvGetPrintOrientation;
    core.ShowComment = &KhbvShowComment;
    core.ShowCursorPos = &KhbvShowCursorPos;
    core.ShowOrigin = &KhbvShowOrigin;
    core.ShowGrid = &KhbvShowGrid;
    core.ShowScale = &KhbvShowScale;
    core.ShowPinNo = &KhbvShowPinNo;
    core.ShowObjectInfo = &KhbvShowObjectInfo;
    core.SetPopupMenuShown = &KhbvSetPopupMenuShown;
    core.ShowLine = &KhbvShowLine;
    core.ShowLabel = &KhbvShowLabel;
    core.SetBitmapAtCenter = &KhbvSetBitmapAtCenter;
    core.SetEnableRuler = &KhbvSetEnableRuler;
    core.SetPrintWholeData = &KhbvSetPrintWholeData;
    core.SetUseParamFile = &KhbvSetUseParamFile;
    core.SetStructureAssyMode = &KhbvSetStructureAssyMode;
    core.SetExecutionMode = &KhbvSetExecutionMode;
    core.SetSelectMode = &KhbvSetSelectMode;
    core.SetPrintOrientation = &KhbvSetPrintOrientation;
    core.GetStrokeMode = &KhbvGetStrokeMode;
    core.GetCommandMode = &KhbvGetCommandMode;

    // Layers, nets, options, visible-layer groups.
    core.GetLayerAttrs = [](KhbvContext* c, KhbvLayerEntryArray& layers) { KhbvGetLayerAttrs(c, &layers); };
    core.SetLayerAttrs = [](KhbvContext* c, KhbvLayerEntryArray& layers) { KhbvSetLayerAttrs(c, &layers); };
    core.GetNetAttrs = [](KhbvContext* c, KhbvNetEntryArray& nets) { KhbvGetNetAttrs(c, &nets); };
    core.SetNetAttrs = [](KhbvContext* c, KhbvNetEntryArray& nets) { KhbvSetNetAttrs(c, &nets); };
    core.GetLayerOrder = [](KhbvContext* c, KhbvLayerEntryArray& layers) { KhbvGetLayerOrder(c, &layers); };
    core.SetLayerOrder = [](KhbvContext* c, KhbvLayerEntryArray& layers) { KhbvSetLayerOrder(c, &layers); };
    // Bound directly although it fills a KString, because the core's function already takes the
    // reference and needs no context.
    core.LayerDisplayName = &KhbvLayerDisplayName;
    core.GetDisplayOptions = [](KhbvContext* c, KhbvLayerEntryArray& options, int* kind, int* position) {
        KhbvGetDisplayOptions(c, &options, kind, position);
    };
    core.SetDisplayOptions = [](KhbvContext* c, KhbvLayerEntryArray& options, int kind, int position) {
        KhbvSetDisplayOptions(c, &options, kind, position);
    };
    core.CreateVisLayerGroup = &KhbvCreateVisLayerGroup;
    core.DeleteVisLayerGroup = &KhbvDeleteVisLayerGroup;
    core.SelectVisLayerGroup = &KhbvSelectVisLayerGroup;
    core.GetUserVisLayerGroups = [](KhbvContext* c, KStringArray& names) { KhbvGetUserVisLayerGroups(c, &names); };
    core.GetPredefVisLayerGroups = [](KhbvContext* c, KStringArray& names) {
        KhbvGetPredefVisLayerGroups(c, &names);
    };

    // Ruler.
    core.IsRulerMode = &KhbvIsRulerMode;
    core.SetRulerMode = &KhbvSetRulerMode;
    core.ClearRuler = &KhbvClearRuler;
    core.SetRulerParam = &KhbvSetRulerParam;
    // Six int pointers stand side by side, so two swapped names would still compile. The order has
    // to match SetRulerParam, or values read here and set again would land in the wrong
    // parameters.
    core.GetRulerParam = [](KhbvContext* c, double* pitch, double* height, int* search, int* edge, int* text,
                            int* xyDistance, int* xLock, int* yLock) {
        return KhbvGetRulerParam(c, pitch, height, search, edge, text, xyDistance, xLock, yLock);
    };

    // Drawing lines and labels: the colour goes over as the core's unsigned colour number, so that a
    // negative one is refused as out of range.
    core.AppendDrawingLine = [](KhbvContext* c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::int32_t colour, std::uint32_t width, std::uint32_t style) {
        // A colour of -1 goes over as 4294967295. The width is converted the other way, from
        // unsigned to signed, so 4294967295 reaches the core as -1 and widths up to 2147483647
        // keep their value.
        return KhbvAppendDrawingLine(c, x1, y1, x2, y2, static_cast<std::uint32_t>(colour),
                                     static_cast<std::int32_t>(width), style);
    };
    core.DeleteDrawingLine = &KhbvDeleteDrawingLine;
    core.AppendDrawingLabel = [](KhbvContext* c, const char* text, std::int32_t x, std::int32_t y,
                                 std::int32_t colour, int draw) {
        // The same conversion as for lines, so a colour number means the same in both. The cast
        // keeps the value an implicit conversion would give and shows that the change of sign is
        // intended.
        return KhbvAppendDrawingLabel(c, text, x, y, static_cast<std::uint32_t>(colour), draw);
    };
    core.DeleteDrawingLabel = &KhbvDeleteDrawingLabel;

    // Canvas bitmaps.
    core.LoadBitmap = &KhbvLoadBitmap;
    core.DrawBitmap = &KhbvDrawBitmap;
    core.EraseBitmap = &KhbvEraseBitmap;
    core.SetBitmapPos = &KhbvSetBitmapPos;
    core.UnsetBitmapPos = &KhbvUnsetBitmapPos;
    core.EraseAllBitmap = &KhbvEraseAllBitmap;
    core.UnsetAllBitmapPos = &KhbvUnsetAllBitmapPos;
    core.ShowBitmap = &KhbvShowBitmap;

    // Printing.
    core.PrintOut = [](KhbvContext* c, GdiDC* dc) { KhbvPrintOut(c, dc); };
    core.PrintPage = [](KhbvContext* c, GdiDC* dc) { KhbvPrintPage(c, dc); };
    return core;
}

} // namespace

// Gives every caller the same table by reference. It is const, so entries cannot be replaced in
// place; a caller that wants a different entry has to copy the table and change the copy.
const HbvCore& HbvDirectCore()
{
    // Built at the first call and kept until the program ends, so the reference may be held for as
    // long as the control lives. The language lets just one thread run the initialisation while
    // others wait, so no lock is needed here.
    static const HbvCore core = makeCore();
    return core;
}
