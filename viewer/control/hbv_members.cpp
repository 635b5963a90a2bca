// The control's dispatch interface and event interface, one row per member. A property row's handlers are
// its get and its put; the types written here are the ones the type library shows (the pixel and handle
// types are longs on the wire, a path is a string that crosses in the file-system encoding), and a test
// holds each row against the C++ function it binds.
#include "viewer/control/hbv_members.h"

#include "platform/com/com_dispatch_map.h"
#include "viewer/control/hbv_control.h"
#include "viewer/control/hbv_ids.h"

namespace {

using C = HbvControl;
using K = ComMemberKind;
using T = ComType;

// Describes the control to COM as data: a table of dispatch members, a table of events, and the
// accessors that wrap them. HbvDispatchMembers and HbvEventMembers give the tables as spans,
// HbvDispatchInterface and HbvEventInterface add the IID, name and help string, and HbvTypeLibrary
// joins both interfaces with the coclass. The upper accessors call the lower ones, so a caller may
// start with whichever it needs. The tables and descriptions have static storage, so the spans,
// references and pointers handed out stay valid after the call that gave them.
const ComMemberInfo* dispatchRows()
{
    // A row gives the DISPID, name, kind, return or property type, parameters and then the
    // handlers, all by position. For a property the get comes before the put, so swapping them
    // would bind a read to the setter; StrokeMode and CommandMode are read-only and stop after the
    // get. Values handed back besides the return value use Ref types: DCtoVDC takes x and y as
    // Long and has vx and vy as LongRef, while VDCtoDC has them the other way round. Early-bound
    // clients have the numbers compiled in, so an existing member must keep its DISPID.
    static const ComMemberInfo rows[] = {
        {kDispIdAboutBox, "AboutBox", K::Method, T::Void, {}, ComBind<&C::AboutBox>()},
        {1, "DBOpen", K::Method, T::Bool, {{{"filename", T::Path}, {"path_check", T::Bool}}}, ComBind<&C::DBOpen>()},
        {2, "ShowToolBar", K::Property, T::Bool, {}, ComBind<&C::GetShowToolBar>(), ComBind<&C::SetShowToolBar>()},
        {3, "DBClose", K::Method, T::Void, {}, ComBind<&C::DBClose>()},
        {4, "SearchRef", K::Method, T::Bool, {{{"refstr", T::String}, {"termstr", T::String}, {"zoom", T::Bool}}},
         ComBind<&C::SearchRef>()},
        {5, "GetAllRefs", K::Method, T::ULong, {{{"refarray", T::VariantRef}, {"placed", T::VariantRef}}},
         ComBind<&C::GetAllRefs>()},
        {6, "SearchNet", K::Method, T::Bool, {{{"netname", T::String}, {"zoom", T::Bool}}}, ComBind<&C::SearchNet>()},
        {7, "GetAllNets", K::Method, T::ULong, {{{"netarray", T::VariantRef}}}, ComBind<&C::GetAllNets>()},
        {8, "ZoomIn", K::Method, T::Void, {}, ComBind<&C::ZoomIn>()},
        {9, "ZoomOut", K::Method, T::Void, {}, ComBind<&C::ZoomOut>()},
        {10, "Zoom", K::Method, T::Void, {}, ComBind<&C::Zoom>()},
        {11, "PanUp", K::Method, T::Void, {}, ComBind<&C::PanUp>()},
        {12, "PanDown", K::Method, T::Void, {}, ComBind<&C::PanDown>()},
        {13, "PanLeft", K::Method, T::Void, {}, ComBind<&C::PanLeft>()},
        {14, "PanRight", K::Method, T::Void, {}, ComBind<&C::PanRight>()},
        {15, "Pan", K::Method, T::Void, {}, ComBind<&C::Pan>()},
        {16, "Redraw", K::Method, T::Void, {}, ComBind<&C::Redraw>()},
        {17, "AllData", K::Method, T::Void, {}, ComBind<&C::AllData>()},
        {18, "LayerAttrs", K::Method, T::Void, {}, ComBind<&C::LayerAttrs>()},
        {19, "WholeArea", K::Method, T::Void, {}, ComBind<&C::WholeArea>()},
        {20, "LayerOrder", K::Method, T::Void, {}, ComBind<&C::LayerOrder>()},
        {21, "NetAttrs", K::Method, T::Void, {}, ComBind<&C::NetAttrs>()},
        {22, "ShowComment", K::Property, T::Bool, {}, ComBind<&C::GetShowComment>(), ComBind<&C::SetShowComment>()},
        {23, "ShowCursorPos", K::Property, T::Bool, {}, ComBind<&C::GetShowCursorPos>(), ComBind<&C::SetShowCursorPos>()},
        {24, "InputComment", K::Method, T::Void, {}, ComBind<&C::InputComment>()},
        {25, "CommentUndo", K::Method, T::Void, {}, ComBind<&C::CommentUndo>()},
        {26, "CommentRedo", K::Method, T::Void, {}, ComBind<&C::CommentRedo>()},
        {27, "CommentList", K::Method, T::Void, {}, ComBind<&C::CommentList>()},
        {28, "OpenFoot", K::Method, T::Bool, {{{"footname", T::String}}}, ComBind<&C::OpenFoot>()},
        {29, "GetAllFoots", K::Method, T::ULong, {{{"footarray", T::VariantRef}}}, ComBind<&C::GetAllFoots>()},
        {30, "OpenMode", K::Method, T::ULong, {}, ComBind<&C::OpenMode>()},
        {31, "PrintOut", K::Method, T::Void, {}, ComBind<&C::PrintOut>()},
        {32, "PrintPreview", K::Method, T::Void, {}, ComBind<&C::PrintPreview>()},
        {33, "SearchPin", K::Method, T::Bool, {{{"pinno", T::String}, {"zoom", T::Bool}}}, ComBind<&C::SearchPin>()},
        {34, "Options", K::Method, T::Void, {}, ComBind<&C::Options>()},
        {35, "GetAllPins", K::Method, T::ULong, {{{"pinarray", T::VariantRef}}}, ComBind<&C::GetAllPins>()},
        {36, "ShowOrigin", K::Property, T::Bool, {}, ComBind<&C::GetShowOrigin>(), ComBind<&C::SetShowOrigin>()},
        {37, "ShowGrid", K::Property, T::Bool, {}, ComBind<&C::GetShowGrid>(), ComBind<&C::SetShowGrid>()},
        {38, "ShowScale", K::Property, T::Bool, {}, ComBind<&C::GetShowScale>(), ComBind<&C::SetShowScale>()},
        {39, "ShowPinNo", K::Property, T::Bool, {}, ComBind<&C::GetShowPinNo>(), ComBind<&C::SetShowPinNo>()},
        {40, "GetViewSettings", K::Method, T::Void,
         {{{"horizontal", T::BoolRef}, {"vertical", T::BoolRef}, {"reverse", T::BoolRef}}},
         ComBind<&C::GetViewSettings>()},
        {41, "SetViewSettings", K::Method, T::Void,
         {{{"horizontal", T::Bool}, {"vertical", T::Bool}, {"reverse", T::Bool}}}, ComBind<&C::SetViewSettings>()},
        {42, "GetDispLayer", K::Method, T::ULong, {{{"layarray", T::VariantRef}}}, ComBind<&C::GetDispLayer>()},
        {43, "SetDispLayer", K::Method, T::Bool, {{{"layarray", T::Variant}}}, ComBind<&C::SetDispLayer>()},
        {44, "GetPathName", K::Method, T::Path, {}, ComBind<&C::GetPathName>()},
        {45, "ShowNotice", K::Property, T::Bool, {}, ComBind<&C::GetShowNotice>(), ComBind<&C::SetShowNotice>()},
        {46, "ExecutionMode", K::Property, T::Long, {}, ComBind<&C::GetExecutionMode>(), ComBind<&C::SetExecutionMode>()},
        {47, "PrevView", K::Method, T::Void, {}, ComBind<&C::PrevView>()},
        {48, "ShowHaveANotice", K::Property, T::Bool, {}, ComBind<&C::GetShowHaveANotice>(),
         ComBind<&C::SetShowHaveANotice>()},
        {49, "Unit", K::Property, T::Long, {}, ComBind<&C::GetUnit>(), ComBind<&C::SetUnit>()},
        {50, "GetAllPadstks", K::Method, T::ULong, {{{"padstkarray", T::VariantRef}}}, ComBind<&C::GetAllPadstks>()},
        {51, "OpenPadstk", K::Method, T::Bool, {{{"padstkname", T::String}}}, ComBind<&C::OpenPadstk>()},
        {52, "GetAllPads", K::Method, T::ULong, {{{"padarray", T::VariantRef}}}, ComBind<&C::GetAllPads>()},
        {53, "OpenPad", K::Method, T::Bool, {{{"padname", T::String}}}, ComBind<&C::OpenPad>()},
        {54, "RedrawRect", K::Method, T::Void,
         {{{"x1", T::XPosPixels}, {"y1", T::YPosPixels}, {"x2", T::XPosPixels}, {"y2", T::YPosPixels}}},
         ComBind<&C::RedrawRect>()},
        {55, "DCtoVDC", K::Method, T::Bool, {{{"x", T::Long}, {"y", T::Long}, {"vx", T::LongRef}, {"vy", T::LongRef}}},
         ComBind<&C::DCtoVDC>()},
        {56, "VDCtoDC", K::Method, T::Bool, {{{"vx", T::Long}, {"vy", T::Long}, {"x", T::LongRef}, {"y", T::LongRef}}},
         ComBind<&C::VDCtoDC>()},
        {57, "RefPoint", K::Method, T::Bool,
         {{{"refstr", T::String}, {"termstr", T::String}, {"x", T::LongRef}, {"y", T::LongRef}}},
         ComBind<&C::RefPoint>()},
        {58, "ShowObjectInfo", K::Property, T::Bool, {}, ComBind<&C::GetShowObjectInfo>(),
         ComBind<&C::SetShowObjectInfo>()},
        {59, "TermNetName", K::Method, T::Bool,
         {{{"refstr", T::String}, {"termstr", T::String}, {"netname", T::StringRef}}}, ComBind<&C::TermNetName>()},
        {60, "PartName", K::Method, T::Bool, {{{"refstr", T::String}, {"PartName", T::StringRef}}},
         ComBind<&C::PartName>()},
        {61, "CenteringPins", K::Method, T::Bool, {{{"pinarray", T::Variant}, {"zoom", T::Bool}}},
         ComBind<&C::CenteringPins>()},
        {62, "ShowPopupMenu", K::Property, T::Bool, {}, ComBind<&C::GetShowPopupMenu>(), ComBind<&C::SetShowPopupMenu>()},
        {63, "SelectMode", K::Property, T::Long, {}, ComBind<&C::GetSelectMode>(), ComBind<&C::SetSelectMode>()},
        {64, "SelectPin", K::Method, T::Bool, {{{"pinarray", T::Variant}, {"toggle", T::Bool}}}, ComBind<&C::SelectPin>()},
        {65, "CancelPin", K::Method, T::Bool, {{{"pinarray", T::Variant}}}, ComBind<&C::CancelPin>()},
        {66, "GetSelectedPin", K::Method, T::ULong, {{{"pinarray", T::VariantRef}}}, ComBind<&C::GetSelectedPin>()},
        {67, "ClearSelect", K::Method, T::Void, {}, ComBind<&C::ClearSelect>()},
        {68, "Next", K::Method, T::Void, {}, ComBind<&C::Next>()},
        {69, "AskExistNext", K::Method, T::Bool, {}, ComBind<&C::AskExistNext>()},
        {70, "AppendDrawingLine", K::Method, T::Bool,
         {{{"x1", T::Long}, {"y1", T::Long}, {"x2", T::Long}, {"y2", T::Long}, {"color", T::Long}, {"width", T::ULong},
           {"style", T::ULong}}},
         ComBind<&C::AppendDrawingLine>()},
        {71, "DeleteDrawingLine", K::Method, T::Bool, {}, ComBind<&C::DeleteDrawingLine>()},
        {72, "ShowLine", K::Property, T::Bool, {}, ComBind<&C::GetShowLine>(), ComBind<&C::SetShowLine>()},
        {73, "ShowLabel", K::Property, T::Bool, {}, ComBind<&C::GetShowLabel>(), ComBind<&C::SetShowLabel>()},
        {74, "LoadBitmap", K::Method, T::Bool, {{{"bmp", T::Path}, {"maskbmp", T::Path}, {"id", T::LongRef}}},
         ComBind<&C::LoadBitmap>()},
        {75, "DrawBitmap", K::Method, T::Bool, {{{"bmid", T::Long}, {"x", T::Long}, {"y", T::Long}}},
         ComBind<&C::DrawBitmap>()},
        {76, "EraseBitmap", K::Method, T::Bool, {{{"bmid", T::Long}, {"x", T::Long}, {"y", T::Long}}},
         ComBind<&C::EraseBitmap>()},
        {77, "EraseAllBitmap", K::Method, T::Bool, {{{"id", T::Long}}}, ComBind<&C::EraseAllBitmap>()},
        {78, "ShowBitmap", K::Method, T::Bool, {{{"id", T::Long}, {"onoff", T::Long}}}, ComBind<&C::ShowBitmap>()},
        {79, "AppendDrawingLabel", K::Method, T::Bool,
         {{{"text", T::String}, {"x", T::Long}, {"y", T::Long}, {"cnum", T::Long}, {"draw", T::Bool}}},
         ComBind<&C::AppendDrawingLabel>()},
        {80, "DeleteDrawingLabel", K::Method, T::Bool, {}, ComBind<&C::DeleteDrawingLabel>()},
        {81, "FootTermPoint", K::Method, T::Bool, {{{"pin", T::String}, {"x", T::LongRef}, {"y", T::LongRef}}},
         ComBind<&C::FootTermPoint>()},
        {82, "NetAttr", K::Method, T::Bool, {{{"netname", T::String}, {"attr", T::String}, {"val", T::VariantRef}}},
         ComBind<&C::NetAttr>()},
        {83, "SetBitmapPos", K::Method, T::Bool, {{{"bmid", T::Long}, {"x", T::Long}, {"y", T::Long}}},
         ComBind<&C::SetBitmapPos>()},
        {84, "UnsetBitmapPos", K::Method, T::Bool, {{{"bmid", T::Long}, {"x", T::Long}, {"y", T::Long}}},
         ComBind<&C::UnsetBitmapPos>()},
        {85, "UnsetAllBitmapPos", K::Method, T::Bool, {{{"bmid", T::Long}}}, ComBind<&C::UnsetAllBitmapPos>()},
        {86, "BitmapAtCenter", K::Property, T::Bool, {}, ComBind<&C::GetBitmapAtCenter>(),
         ComBind<&C::SetBitmapAtCenter>()},
        {87, "RulerMode", K::Property, T::Bool, {}, ComBind<&C::GetRulerMode>(), ComBind<&C::SetRulerMode>()},
        {88, "ClearRuler", K::Method, T::Void, {}, ComBind<&C::ClearRuler>()},
        {89, "SetRulerParam", K::Method, T::Void,
         {{{"searchF", T::Bool}, {"edgeF", T::Bool}, {"textF", T::Bool}, {"xydist", T::Bool}, {"xlock", T::Bool},
           {"ylock", T::Bool}, {"pitch", T::Double}, {"height", T::Double}}},
         ComBind<&C::SetRulerParam>()},
        {90, "GetRulerParam", K::Method, T::Void,
         {{{"searchF", T::BoolRef}, {"edgeF", T::BoolRef}, {"textF", T::BoolRef}, {"xydist", T::BoolRef},
           {"xlock", T::BoolRef}, {"ylock", T::BoolRef}, {"pitch", T::DoubleRef}, {"height", T::DoubleRef}}},
         ComBind<&C::GetRulerParam>()},
        {91, "GetHWnd", K::Method, T::Void, {{{"hwnd", T::HandleRef}}}, ComBind<&C::GetHWnd>()},
        {92, "EnableRuler", K::Property, T::Bool, {}, ComBind<&C::GetEnableRuler>(), ComBind<&C::SetEnableRuler>()},
        {93, "SetupPage", K::Method, T::Void, {}, ComBind<&C::SetupPage>()},
        {94, "PrintWholeData", K::Property, T::Bool, {}, ComBind<&C::GetPrintWholeData>(),
         ComBind<&C::SetPrintWholeData>()},
        {95, "GetBoardAssembly", K::Method, T::ULong, {{{"brdid", T::VariantRef}, {"pnlF", T::VariantRef}}},
         ComBind<&C::GetBoardAssembly>()},
        {96, "TargetBoardID", K::Property, T::String, {}, ComBind<&C::GetTargetBoardID>(),
         ComBind<&C::SetTargetBoardID>()},
        {97, "CreateVisLayerGroup", K::Method, T::Long, {{{"pVal", T::String}}}, ComBind<&C::CreateVisLayerGroup>()},
        {98, "DeleteVisLayerGroup", K::Method, T::Long, {{{"pVal", T::String}}}, ComBind<&C::DeleteVisLayerGroup>()},
        {99, "SelectVisLayerGroup", K::Method, T::Bool, {{{"pVal", T::String}, {"org", T::Bool}}},
         ComBind<&C::SelectVisLayerGroup>()},
        {100, "GetVisLayerGroups", K::Method, T::ULong, {{{"names", T::VariantRef}, {"org", T::Bool}}},
         ComBind<&C::GetVisLayerGroups>()},
        {101, "SearchBoardAssy", K::Method, T::Bool, {{{"name", T::String}, {"zoomF", T::Bool}}},
         ComBind<&C::SearchBoardAssy>()},
        {102, "UseParamFile", K::Property, T::Bool, {}, ComBind<&C::GetUseParamFile>(), ComBind<&C::SetUseParamFile>()},
        {103, "StructureAssyMode", K::Property, T::Bool, {}, ComBind<&C::GetStructureAssyMode>(),
         ComBind<&C::SetStructureAssyMode>()},
        {104, "StrokeMode", K::ReadOnlyProperty, T::Long, {}, ComBind<&C::GetStrokeMode>()},
        {105, "CommandMode", K::ReadOnlyProperty, T::Long, {}, ComBind<&C::GetCommandMode>()},
    };
    // The 106 rows are AboutBox and the members numbered 1 to 105. HbvDispatchMembers gets only a
    // pointer and has to repeat the count, so a row added or removed stops the build here, and
    // both numbers must then change together. With 107 rows and 106 left in the span, the last
    // member would be missing from the interface; with 105 rows the span would reach past the end
    // of the array.
    static_assert(sizeof rows / sizeof rows[0] == 106);
    // The array becomes a pointer to its first row and its length is lost, which is why the count
    // is checked inside this function, where sizeof still sees the whole array. The pointer may
    // leave the function because rows is static.
    return rows;
}

// Events are the host's to run: their rows describe them and carry no handlers.
const ComMemberInfo kEventRows[] = {
    {kHbvEventOutputStrChange, "OutputStrChange", K::Method, T::Void, {{{"outstr", T::String}}}},
    {kHbvEventOutputStrChangeByFile, "OutputStrChangeByFile", K::Method, T::Void, {{{"outfile", T::Path}}}},
    {kHbvEventCompSelected, "CompSelected", K::Method, T::Void, {{{"reference", T::String}}}},
    {kHbvEventPinSelected, "PinSelected", K::Method, T::Void, {{{"pinno", T::String}}}},
    {kHbvEventEndExpose, "EndExpose", K::Method, T::Void,
     {{{"hwnd", T::Handle}, {"x1", T::XPosPixels}, {"y1", T::YPosPixels}, {"x2", T::XPosPixels}, {"y2", T::YPosPixels}}}},
    {kHbvEventCanvasUpdated, "CanvasUpdated", K::Method, T::Void, {{{"hwnd", T::Handle}}}},
    {kHbvEventButtonUp, "ButtonUp", K::Method, T::Void,
     {{{"hwnd", T::Handle}, {"x", T::Long}, {"y", T::Long}, {"btnnum", T::Long}, {"info", T::Variant}}}},
    {kHbvEventDoubleClicked, "DoubleClicked", K::Method, T::Void,
     {{{"hwnd", T::Handle}, {"x", T::Long}, {"y", T::Long}, {"btnnum", T::Long}, {"info", T::Variant}}}},
    {kHbvEventSelPinUpdated, "SelPinUpdated", K::Method, T::Void, {}},
    {kHbvEventRulerModeSwitched, "RulerModeSwitched", K::Method, T::Void, {}},
};

} // namespace

std::span<const ComMemberInfo> HbvDispatchMembers()
{
    // Row 0 is AboutBox, and from there on the index equals the DISPID: row 1 is DBOpen and row
    // 105, the last, is CommandMode. A new member added at the end with number 106 keeps this
    // order and makes the count 107. The span copies nothing; it points at the static rows.
    return {dispatchRows(), 106};
}

std::span<const ComMemberInfo> HbvEventMembers()
{
    // The array itself is in scope here, so the span takes its length from the array type and an
    // added event needs no count to be changed. The rows follow the kHbvEvent numbers 1 to 10.
    // Their parameter lists tell a host the order of the arguments, such as hwnd, x, y, btnnum and
    // info for ButtonUp, so code that fires an event has to keep to it.
    return kEventRows;
}

// The description is built on the first call, which also fetches the member rows, and later calls
// share it. C++ runs this initialisation once even when several threads arrive together. Callers
// may keep the address: HbvTypeLibrary uses it both in its interface list and in the coclass, and
// both mean the same object.
const ComInterfaceInfo& HbvDispatchInterface()
{
    // The compiler joins the adjacent literals into one help string, so a break between two
    // escapes changes nothing. A hex escape takes in every hex digit that follows it: plain text
    // beginning with a digit or a letter from A to F has to start a new literal, or it would be
    // read as part of the byte before it.
    static const ComInterfaceInfo info{kHbvDispatchIid, "Ihbvctl",
                                       "HB-Viewer Control \xE3\x81\xAE\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xB9\xE3\x83\x91"
                                       "\xE3\x83\x83\xE3\x83\x81 \xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xBF\xE3\x83\xBC\xE3"
                                       "\x83\x95\xE3\x82\xA7\xE3\x82\xA4\xE3\x82\xB9\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
                                       HbvDispatchMembers()};
    return info;
}

// A COM host connects its event sink by the IID of the event interface, so kHbvEventsIid has to
// stay the one that existing hosts know. The rows behind this description have no handlers, so it
// can tell a host what to implement but cannot be used to run a member, unlike
// HbvDispatchInterface.
const ComInterfaceInfo& HbvEventInterface()
{
    // The members come through HbvEventMembers, so a change to the event table shows up here
    // without an edit.
    static const ComInterfaceInfo info{kHbvEventsIid, "IhbvctlEvents",
                                       "HB-Viewer Control \xE3\x81\xAE\xE3\x82\xA4\xE3\x83\x99\xE3\x83\xB3\xE3\x83\x88 "
                                       "\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x95\xE3\x82\xA7\xE3"
                                       "\x82\xA4\xE3\x82\xB9\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
                                       HbvEventMembers()};
    return info;
}

// Calls run one way, from the library to the interfaces and from them to the rows. This must stay
// so: if a lower function asked for the library while it is being built, the same thread would
// enter the initialisation of the same static again, which C++ leaves undefined.
const ComLibraryInfo& HbvTypeLibrary()
{
    // Initialising this array builds both interface descriptions before the library is put
    // together. It has to be static: the library may go on referring to it after the call, and the
    // lambda below captures nothing, so it could not use an automatic array.
    static const ComInterfaceInfo* const interfaces[] = {&HbvDispatchInterface(), &HbvEventInterface()};
    // The lambda allows the fields to be set one by one while the finished library is const. It
    // runs on the first call only; later calls return the same object.
    static const ComLibraryInfo library = [] {
        ComLibraryInfo info;
        // The library, the class, the interfaces and the property page each need an id of their
        // own. Those in hbv_ids.h differ only in the first group, which ends in 10 for the
        // library, 11 for the control class, 12 for the dispatch interface and 13 for the events,
        // so a mix-up is easy to overlook.
        info.libid = kHbvTypeLibId;
        info.name = "hbvctlLib";
        info.helpFile = "hbvctl.hlp";
        info.helpString = "hbvctl ActiveX \xE3\x82\xB3\xE3\x83\xB3\xE3\x83\x88\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\xAB "
                          "\xE3\x83\xA2\xE3\x82\xB8\xE3\x83\xA5\xE3\x83\xBC\xE3\x83\xAB";
        info.control = true;
        info.interfaces = interfaces;
        // The coclass takes the two interfaces by position, first the one the control implements
        // and then the one it calls on its host. Both have the type ComInterfaceInfo, so the
        // compiler would not notice if they were exchanged. The pointers are the same two as in
        // the interfaces array, so whatever the coclass names is also listed by the library.
        info.coclass = {kHbvControlClassId, "Chbvctl", kHbvControlTypeName, &HbvDispatchInterface(),
                        &HbvEventInterface(), true};
        return info;
    }();
    return library;
}
