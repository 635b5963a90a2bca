// One table over every member of the dispatch interface, called by DISPID as a host calls it: without a
// viewer context (the control has no window yet: nothing reaches the core, the answers are the
// documented defaults) and with the recording core (the core call each member makes, with its arguments,
// and what the member answers from the core's scripted answer). Arrays cross under the sanitizer: every
// array a member returns is freed once by the test, every array it is given stays the test's.
#include "viewer/control/tests/hbv_test_support.h"

#include "platform/com/com_safe_array.h"
#include "viewer/control/hbv_members.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>

namespace {

// The arguments of one call, first to last, with storage for the out-parameters.
class Args {
public:
    // The by-reference values in values_ only point into strings_ and variants_, so those are
    // released separately. This relies on clearing a by-reference value leaving its target alone;
    // otherwise the targets would be freed twice.
    ~Args()
    {
        for (ComVariant& v : values_)
            ComVariantClear(&v);
        for (ComString& s : strings_)
            ComFreeString(s);
        for (ComVariant& v : variants_)
            ComVariantClear(&v);
    }
    // The builders return the object itself, so a row can write its arguments as one chain, in the
    // order of the member's parameters.
    Args& L(std::int32_t n) { return add(ComVariantFromLong(n)); }
    Args& B(bool b) { return add(ComVariantFromBool(b)); }
    Args& D(double d) { return add(ComVariantFromDouble(d)); }
    Args& S(const char* text) { return add(ComVariantTakeString(ComStringFromBytes(text, kComCodePageWestern))); }
    Args& Names(std::initializer_list<const char*> names)
    {
        ComVariant v;
        // The type joins the array flag with the element type, and both must agree with the array
        // made on the next line.
        v.vt = kVtArray | kVtString;
        v.parray = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(names.size()));
        std::int32_t i = 0;
        for (const char* name : names) {
            ComString s = ComStringFromBytes(name, kComCodePageWestern);
            // The array keeps its own copy of the string, which is why s is freed straight away
            // and the array still holds the names.
            ComSafeArrayPutElement(v.parray, &i, s);
            ComFreeString(s);
            ++i;
        }
        return add(v);
    }
    Args& RL()
    {
        // A start value of -7 shows whether the member wrote to the argument: "0" in the expected
        // text means it was set, "-7" that it was left alone.
        longs_.push_back(-7);
        return ref(kVtI4, &longs_.back());
    }
    Args& RB()
    {
        // 7 is neither of the two BOOL values, so an argument the member did not touch stands out
        // from one set to -1 or 0.
        bools_.push_back(7);
        return ref(kVtBool, &bools_.back());
    }
    Args& RD()
    {
        doubles_.push_back(-7);
        return ref(kVtR8, &doubles_.back());
    }
    Args& RS()
    {
        // A real allocated string, so a member that replaces it has to free the old one, and 'old'
        // in the result shows that it was kept.
        strings_.push_back(ComAllocString(u"old"));
        return ref(kVtString, &strings_.back());
    }
    Args& RV()
    {
        variants_.push_back(ComVariantFromLong(-7));   // a value the member must release or replace
        return ref(kVtVariant, &variants_.back());
    }
    // The pointer is good until another argument is added, since values_ may then move.
    ComVariant* Data() { return values_.data(); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(values_.size()); }

    // The out-parameters after the call, in order.
    std::string Outs() const
    {
        std::string text;
        for (const ComVariant& v : values_) {
            // Plain input arguments are skipped, so a row with two inputs and two out-parameters
            // gives two words, as in "9 9".
            if (!(v.vt & kVtByRef))
                continue;
            if (!text.empty())
                text += " ";
            // The by-reference flag is masked off to get the type of the target, which is then
            // read through the matching pointer.
            switch (v.vt & ~kVtByRef) {
            case kVtI4: text += std::to_string(*v.plVal); break;
            case kVtBool: text += std::to_string(*v.pboolVal); break;
            // Printed as a whole number to keep the expected text short: 3.0 gives "3". A fraction
            // would be cut off, so the rows use whole values for these.
            case kVtR8: text += std::to_string(static_cast<long long>(*v.pdblVal)); break;
            case kVtString: text += "'" + ComBytesFromString(*v.pbstrVal, kComCodePageWestern) + "'"; break;
            case kVtVariant: text += Show(*v.pvarVal); break;
            }
        }
        return text;
    }

    // Turns a variant into the short text used in the table. The marks keep types apart as well as
    // values: "i0" is a signed zero, "u0" an unsigned one, "F" a false BOOL and "-" an empty
    // variant.
    static std::string Show(const ComVariant& v)
    {
        // Tested before the switch, because an array's type is the flag combined with the element
        // type and would match none of the cases.
        if (v.vt & kVtArray) {
            std::string text = "[";
            const std::uint64_t count = ComSafeArrayElementCount(v.parray);
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(count); ++i) {
                if (i)
                    text += ",";
                if (v.parray->elementType == kVtString) {
                    // Reading an element gives a string of the caller's own, so it is freed here
                    // and the array keeps its copy.
                    ComString s = nullptr;
                    ComSafeArrayGetElement(v.parray, &i, &s);
                    text += ComBytesFromString(s, kComCodePageWestern);
                    ComFreeString(s);
                } else if (v.parray->elementType == kVtBool) {
                    // A BOOL is narrower than a long, so it is read into a variable of its own
                    // type. Inside an array it prints as a number, -1 for true, and not as T or F.
                    ComBool b = 0;
                    ComSafeArrayGetElement(v.parray, &i, &b);
                    text += std::to_string(b);
                } else {
                    // Elements of other types are read as 32-bit numbers, which suits arrays of
                    // longs.
                    std::int32_t n = 0;
                    ComSafeArrayGetElement(v.parray, &i, &n);
                    text += std::to_string(n);
                }
            }
            return text + "]";
        }
        switch (v.vt) {
        case kVtEmpty: return "-";
        // True must be exactly kComTrue. A BOOL holding another non-zero number prints "?" and
        // fails the comparison.
        case kVtBool: return v.boolVal == kComTrue ? "T" : v.boolVal == 0 ? "F" : "?";
        case kVtI4: return "i" + std::to_string(v.lVal);
        case kVtUi4: return "u" + std::to_string(v.ulVal);
        case kVtString: return "'" + ComBytesFromString(v.bstrVal, kComCodePageWestern) + "'";
        default: return "vt" + std::to_string(v.vt);
        }
    }

private:
    Args& add(const ComVariant& v)
    {
        values_.push_back(v);
        return *this;
    }
    // Makes an argument that points at storage in this object. The target must have the type named
    // and must outlive the call.
    Args& ref(ComVarType type, void* target)
    {
        ComVariant v;
        v.vt = kVtByRef | type;
        v.byref = target;
        return add(v);
    }

    std::vector<ComVariant> values_;
    // Deques, because adding at the end leaves the addresses of earlier elements valid. The
    // arguments hold such addresses, and a vector that grew would leave them dangling as soon as a
    // row has two out-parameters of one type.
    std::deque<std::int32_t> longs_;
    std::deque<ComBool> bools_;
    std::deque<double> doubles_;
    std::deque<ComString> strings_;
    std::deque<ComVariant> variants_;
};

constexpr std::uint16_t M = kDispatchMethod;
constexpr std::uint16_t G = kDispatchPropertyGet;
constexpr std::uint16_t P = kDispatchPropertyPut;

// One call and what it must give in both settings. Both tests run the same rows: one compares the
// answer with "without", the other compares it with "with" and the recorded calls with "log". A
// property that can be read and written has two rows with the same DISPID.
struct Row {
    ComDispId id;
    std::uint16_t flags;
    std::function<void(Args&)> args;
    const char* without;   // result and outs without a context ("result|outs")
    const char* log;       // the core calls with the recording core
    const char* with;      // result and outs then
    // Scripted answers by core function: the plain name sets what the call returns, the name with
    // ".out" what it writes to its out-parameters. For DISPID 55, 1 and 9 give "T|9 9".
    std::map<std::string, long long> answers = {};
};

// For members without arguments, so that call() can run the builder of a row without a check.
void none(Args&) {}

// The order counts, because a test sends all rows through one control: a member that changes the
// control's state affects the rows after it. Properties are therefore read before they are
// written, and the preview opened by 32 is still there at 94.
const std::vector<Row>& rows()
{
    // Some rows pin down conversions between host and core. A put of 5 on DISPID 22 reaches the
    // core as 1, 65536 on 78 arrives as 0, and 104 turns the core's 2 into -1. DISPID 103 is
    // inverted both ways: the core's 1 reads as F, and putting true sends 0. For 89 the core takes
    // the two doubles first although the host passes them last.
    static const std::vector<Row> table = {
        {kDispIdAboutBox, M, none, "-|", "ui.AboutBox", "-|"},
        {1, M, [](Args& a) { a.S("/d/b.pcb").B(true); }, "F|",
         "CloseData(ctx) DrawNoticeMark(ctx,0) OpenData(ctx,\"/d/b.pcb\",1)", "F|"},
        {2, G, none, "F|", "", "T|"},
        {2, P, [](Args& a) { a.B(false); }, "-|", "", "-|"},
        {3, M, none, "-|", "DrawNoticeMark(ctx,0) CloseData(ctx) Redraw(ctx)", "-|"},
        {4, M, [](Args& a) { a.S("U1").S("3").B(true); }, "F|", "SearchRef(ctx,\"U1\",\"3\",1)", "T|",
         {{"SearchRef", 1}}},
        {5, M, [](Args& a) { a.RV().RV(); }, "u0|i-7 i-7", "GetAllRefs(ctx,[],&)", "u3|[U1,1,2] [1,-1,-1]"},
        {6, M, [](Args& a) { a.S("GND").B(false); }, "F|", "SearchNet(ctx,\"GND\",0)", "F|"},
        {7, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetAllNets(ctx,[])", "u3|[U1,1,2]"},
        {8, M, none, "-|", "ZoomIn(ctx)", "-|"},
        {9, M, none, "-|", "ZoomOut(ctx)", "-|"},
        {10, M, none, "-|", "Zoom(ctx)", "-|"},
        {11, M, none, "-|", "PanUp(ctx)", "-|"},
        {12, M, none, "-|", "PanDown(ctx)", "-|"},
        {13, M, none, "-|", "PanLeft(ctx)", "-|"},
        {14, M, none, "-|", "PanRight(ctx)", "-|"},
        {15, M, none, "-|", "Pan(ctx)", "-|"},
        {16, M, none, "-|", "Redraw(ctx)", "-|"},
        {17, M, none, "-|", "AllData(ctx)", "-|"},
        {18, M, none, "-|", "dialog.layers.Refresh dialog.layers.Show", "-|"},
        {19, M, none, "-|", "WholeArea(ctx)", "-|"},
        {20, M, none, "-|", "dialog.order.Refresh dialog.order.Show", "-|"},
        {21, M, none, "-|", "dialog.nets.Refresh dialog.nets.Show", "-|"},
        {22, G, none, "F|", "IsCommentShown(ctx)", "T|", {{"IsCommentShown", 1}}},
        {22, P, [](Args& a) { a.L(5); }, "-|", "ShowComment(ctx,1)", "-|"},
        {23, G, none, "F|", "IsCursorPosShown(ctx)", "F|"},
        {23, P, [](Args& a) { a.B(false); }, "-|", "ShowCursorPos(ctx,0)", "-|"},
        {24, M, none, "-|", "GetOpenMode(ctx) IsRulerMode(ctx) ui.CommentDialog", "-|"},
        {25, M, none, "-|", "GetOpenMode(ctx) IsRulerMode(ctx) CommentUndo(ctx)", "-|"},
        {26, M, none, "-|", "GetOpenMode(ctx) IsRulerMode(ctx) CommentRedo(ctx)", "-|"},
        {27, M, none, "-|", "GetOpenMode(ctx) IsRulerMode(ctx) ui.CommentList(ctx)", "-|"},
        {28, M, [](Args& a) { a.S("DIP14"); }, "F|", "OpenFoot(ctx,\"DIP14\")", "F|"},
        {29, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetAllFoots(ctx,[])", "u3|[U1,1,2]"},
        {30, M, none, "u0|", "GetOpenMode(ctx)", "u5|", {{"GetOpenMode", 5}}},
        {31, M, none, "-|", "GetPrintOrientation(ctx) ui.PrintDialog(portrait) PrintOut(ctx,&)", "-|"},
        {32, M, none, "-|", "ui.OpenPreview PrintPage(ctx,&)", "-|"},
        {33, M, [](Args& a) { a.S("3").B(true); }, "F|", "SearchPin(ctx,\"3\",1)", "F|"},
        {34, M, none, "-|", "dialog.options.Refresh dialog.options.Show IsPinNoShown(ctx)", "-|"},
        {35, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetAllPins(ctx,[])", "u3|[U1,1,2]"},
        {36, G, none, "F|", "IsOriginShown(ctx)", "F|"},
        {36, P, [](Args& a) { a.B(true); }, "-|", "ShowOrigin(ctx,1)", "-|"},
        {37, G, none, "F|", "IsGridShown(ctx)", "F|"},
        {37, P, [](Args& a) { a.B(true); }, "-|", "ShowGrid(ctx,1)", "-|"},
        {38, G, none, "F|", "IsScaleShown(ctx)", "F|"},
        {38, P, [](Args& a) { a.B(true); }, "-|", "ShowScale(ctx,1)", "-|"},
        {39, G, none, "F|", "IsPinNoShown(ctx)", "F|"},
        {39, P, [](Args& a) { a.B(true); }, "-|", "ShowPinNo(ctx,1)", "-|"},
        {40, M, [](Args& a) { a.RB().RB().RB(); }, "-|7 7 7", "GetViewSettings(ctx,&,&,&)", "-|-1 -1 -1",
         {{"GetViewSettings.out", 1}}},
        {41, M, [](Args& a) { a.B(true).B(false).L(2); }, "-|", "SetViewSettings(ctx,1,0,1)", "-|"},
        {42, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetLayerAttrs(ctx,&)", "u0|[]"},
        {43, M, [](Args& a) { a.Names({"Silk[DOC]"}); }, "F|", "GetLayerAttrs(ctx,&) SetLayerAttrs(ctx,&) Redraw(ctx)",
         "T|"},
        {44, M, none, "''|", "GetPathName(ctx,&)", "'/d/b.pcb'|"},
        {45, G, none, "F|", "", "F|"},
        {45, P, [](Args& a) { a.B(true); }, "-|", "", "-|"},
        {46, G, none, "i0|", "GetExecutionMode(ctx)", "i2|", {{"GetExecutionMode", 2}}},
        {46, P, [](Args& a) { a.L(3); }, "-|", "SetExecutionMode(ctx,3)", "-|"},
        {47, M, none, "-|", "PrevView(ctx)", "-|"},
        {48, G, none, "F|", "", "F|"},
        {48, P, [](Args& a) { a.B(true); }, "-|", "", "-|"},
        {49, G, none, "i0|", "GetUnit(ctx)", "i4|", {{"GetUnit", 4}}},
        {49, P, [](Args& a) { a.L(2); }, "-|", "SetUnit(ctx,2)", "-|"},
        {50, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetAllPadstks(ctx,[])", "u3|[U1,1,2]"},
        {51, M, [](Args& a) { a.S("PS1"); }, "F|", "OpenPadstk(ctx,\"PS1\")", "F|"},
        {52, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetAllPads(ctx,[])", "u3|[U1,1,2]"},
        {53, M, [](Args& a) { a.S("P1"); }, "F|", "OpenPad(ctx,\"P1\")", "F|"},
        {54, M, [](Args& a) { a.L(1).L(2).L(3).L(4); }, "-|", "RedrawRect(ctx,1,2,3,4)", "-|"},
        {55, M, [](Args& a) { a.L(10).L(20).RL().RL(); }, "F|0 0", "DCtoVDC(ctx,10,20,&,&)", "T|9 9",
         {{"DCtoVDC", 1}, {"DCtoVDC.out", 9}}},
        {56, M, [](Args& a) { a.L(10).L(20).RL().RL(); }, "F|0 0", "VDCtoDC(ctx,10,20,&,&)", "F|9 9",
         {{"VDCtoDC.out", 9}}},
        {57, M, [](Args& a) { a.S("U9").S("").RL().RL(); }, "F|0 0", "RefPoint(ctx,\"U9\",\"\",&,&)",
         "F|2147483647 2147483647", {{"RefPoint.out", 0x7fffffff}}},
        {58, G, none, "F|", "IsObjectInfoShown(ctx)", "F|"},
        {58, P, [](Args& a) { a.B(true); }, "-|", "ShowObjectInfo(ctx,1)", "-|"},
        {59, M, [](Args& a) { a.S("U1").S("3").RS(); }, "F|'old'", "TermNetName(ctx,\"U1\",\"3\",&)", "T|'/d/b.pcb'",
         {{"TermNetName", 1}}},
        {60, M, [](Args& a) { a.S("U1").RS(); }, "F|'old'", "PartName(ctx,\"U1\",&)", "F|''"},
        {61, M, [](Args& a) { a.Names({"U1 3", "U2 1"}).B(true); }, "F|", "CenteringPins(ctx,[U1 3,U2 1],1)", "T|"},
        {62, G, none, "F|", "IsPopupMenuShown(ctx)", "F|"},
        {62, P, [](Args& a) { a.B(true); }, "-|", "SetPopupMenuShown(ctx,1)", "-|"},
        {63, G, none, "i0|", "GetSelectMode(ctx)", "i0|"},
        {63, P, [](Args& a) { a.L(1); }, "-|", "SetSelectMode(ctx,1) GetOpenMode(ctx)", "-|"},
        {64, M, [](Args& a) { a.Names({"U1 3"}).B(false); }, "F|", "SelectPins(ctx,[U1 3],0)", "T|"},
        {65, M, [](Args& a) { a.Names({"U1 3"}); }, "F|", "CancelPins(ctx,[U1 3])", "T|"},
        {66, M, [](Args& a) { a.RV(); }, "u0|i-7", "GetSelectedPins(ctx,[])", "u3|[U1,1,2]"},
        {67, M, none, "-|", "ClearSelect(ctx)", "-|"},
        {68, M, none, "-|", "Next(ctx)", "-|"},
        {69, M, none, "F|", "AskExistNext(ctx)", "T|", {{"AskExistNext", 1}}},
        {70, M, [](Args& a) { a.L(0).L(0).L(10).L(10).L(151).L(2).L(3); }, "F|",
         "AppendDrawingLine(ctx,0,0,10,10,151,2u,3u)", "T|", {{"AppendDrawingLine", 1}}},
        {71, M, none, "F|", "DeleteDrawingLine(ctx)", "T|", {{"DeleteDrawingLine", 1}}},
        {72, G, none, "F|", "IsLineShown(ctx)", "F|"},
        {72, P, [](Args& a) { a.B(true); }, "-|", "ShowLine(ctx,1)", "-|"},
        {73, G, none, "F|", "IsLabelShown(ctx)", "F|"},
        {73, P, [](Args& a) { a.B(true); }, "-|", "ShowLabel(ctx,1)", "-|"},
        {74, M, [](Args& a) { a.S("a.bmp").S("").RL(); }, "F|-1", "LoadBitmap(ctx,\"a.bmp\",null)", "T|0"},
        {75, M, [](Args& a) { a.L(0).L(5).L(6); }, "F|", "DrawBitmap(ctx,0,5,6)", "T|", {{"DrawBitmap", 1}}},
        {76, M, [](Args& a) { a.L(0).L(5).L(6); }, "F|", "EraseBitmap(ctx,0,5,6)", "F|"},
        {77, M, [](Args& a) { a.L(1); }, "F|", "EraseAllBitmap(ctx,1)", "T|", {{"EraseAllBitmap", 1}}},
        {78, M, [](Args& a) { a.L(1).L(65536); }, "F|", "ShowBitmap(ctx,1,0)", "T|", {{"ShowBitmap", 1}}},
        {79, M, [](Args& a) { a.S("X").L(0).L(0).L(3).L(1); }, "F|", "AppendDrawingLabel(ctx,\"X\",0,0,3,1)", "T|",
         {{"AppendDrawingLabel", 1}}},
        {80, M, none, "F|", "DeleteDrawingLabel(ctx)", "F|"},
        {81, M, [](Args& a) { a.S("3").RL().RL(); }, "F|0 0", "FootTermPoint(ctx,\"3\",&,&)", "T|5 5",
         {{"FootTermPoint", 1}, {"FootTermPoint.out", 5}}},
        {82, M, [](Args& a) { a.S("GND").S("SignalType").RV(); }, "F|i-7", "NetAttr(ctx,\"GND\",\"SignalType\",&)",
         "T|i2", {{"NetAttr", 1}, {"NetAttr.out", 2}}},
        {83, M, [](Args& a) { a.L(2).L(5).L(6); }, "F|", "SetBitmapPos(ctx,2,5,6)", "T|", {{"SetBitmapPos", 1}}},
        {84, M, [](Args& a) { a.L(2).L(5).L(6); }, "F|", "UnsetBitmapPos(ctx,2,5,6)", "F|"},
        {85, M, [](Args& a) { a.L(2); }, "F|", "UnsetAllBitmapPos(ctx,2)", "T|", {{"UnsetAllBitmapPos", 1}}},
        {86, G, none, "F|", "IsBitmapAtCenter(ctx)", "F|"},
        {86, P, [](Args& a) { a.B(true); }, "-|", "SetBitmapAtCenter(ctx,1)", "-|"},
        {87, G, none, "F|", "IsRulerMode(ctx)", "F|"},
        {87, P, [](Args& a) { a.B(true); }, "-|", "SetRulerMode(ctx,1)", "-|"},
        {88, M, none, "-|", "ClearRuler(ctx)", "-|"},
        {89, M, [](Args& a) { a.B(true).B(false).B(true).B(false).B(true).B(true).D(2.5).D(1); }, "-|",
         "SetRulerParam(ctx,2.5,1,1,0,1,0,1,1)", "-|"},
        {90, M, [](Args& a) { a.RB().RB().RB().RB().RB().RB().RD().RD(); }, "-|7 7 7 7 7 7 -7 -7",
         "GetRulerParam(ctx,&,&,&,&,&,&,&,&)", "-|-1 -1 -1 -1 -1 -1 3 3", {{"GetRulerParam", 1}, {"GetRulerParam.out", 3}}},
        {91, M, [](Args& a) { a.RL(); }, "-|0", "", "-|81"},
        {92, G, none, "F|", "IsRulerEnabled(ctx)", "F|"},
        {92, P, [](Args& a) { a.B(true); }, "-|", "SetEnableRuler(ctx,1) IsRulerEnabled(ctx)", "-|"},
        {93, M, none, "-|", "GetPrintOrientation(ctx) ui.PageSetup(portrait)", "-|"},
        {94, G, none, "F|", "GetPrintWholeData(ctx)", "T|", {{"GetPrintWholeData", 1}}},
        // The preview that PrintPreview (32) opened shows the new setting once the core is done.
        {94, P, [](Args& a) { a.B(false); }, "-|", "SetPrintWholeData(ctx,0) ui.RefreshPreviewLater", "-|"},
        {95, M, [](Args& a) { a.RV().RV(); }, "u0|i-7 i-7", "GetBoardAssembly(ctx,[],&)", "u3|[U1,1,2] [-1,-1,-1]"},
        {96, G, none, "''|", "GetTargetBoardID(ctx,&)", "'/d/b.pcb'|"},
        {96, P, [](Args& a) { a.S("B2"); }, "-|", "SetTargetBoardID(ctx,\"B2\")", "-|"},
        {97, M, [](Args& a) { a.S("top"); }, "i-1|", "CreateVisLayerGroup(ctx,\"top\")", "i1|",
         {{"CreateVisLayerGroup", 1}}},
        {98, M, [](Args& a) { a.S("top"); }, "i-1|", "DeleteVisLayerGroup(ctx,\"top\")", "i0|"},
        {99, M, [](Args& a) { a.S("top").B(true); }, "F|", "SelectVisLayerGroup(ctx,\"top\",1)", "T|",
         {{"SelectVisLayerGroup", 1}}},
        {100, M, [](Args& a) { a.RV().B(false); }, "u0|i-7", "GetPredefVisLayerGroups(ctx,[])", "u3|[U1,1,2]"},
        {101, M, [](Args& a) { a.S("B1").B(true); }, "F|", "SearchBoardAssy(ctx,\"B1\",1)", "F|"},
        {102, G, none, "F|", "GetUseParamFile(ctx)", "F|"},
        {102, P, [](Args& a) { a.B(false); }, "-|", "SetUseParamFile(ctx,0)", "-|"},
        {103, G, none, "T|", "GetStructureAssyMode(ctx)", "F|", {{"GetStructureAssyMode", 1}}},
        {103, P, [](Args& a) { a.B(true); }, "-|", "SetStructureAssyMode(ctx,0)", "-|"},
        {104, G, none, "i0|", "GetStrokeMode(ctx)", "i-1|", {{"GetStrokeMode", 2}}},
        {105, G, none, "i0|", "GetCommandMode(ctx)", "i7|", {{"GetCommandMode", 7}}},
    };
    return table;
}

// Makes one row's call and returns "result|outs" for comparison with the table. The arguments live
// in this function, so the out-parameters are read before it ends and released by the destructor
// of Args.
std::string call(HbvControl* control, const Row& row)
{
    Args args;
    row.args(args);
    ComVariant result;
    ComResult r;
    // A property put takes its value from the first argument, so such a row must supply one. The
    // result is not touched and prints as "-".
    if (row.flags == P) {
        r = ComPutProperty(control, row.id, args.Data()[0]);
    } else {
        r = ComInvoke(control, row.id, row.flags, args.Data(), args.Count(), &result);
    }
    // Holds in both settings: without a context a member still answers kComOk and gives its
    // default through the result.
    EXPECT_EQ(r, kComOk) << "DISPID " << row.id;
    const std::string text = Args::Show(result) + "|" + args.Outs();
    // Cleared after the text is made. This is where a returned string or array is freed, once.
    ComVariantClear(&result);
    return text;
}

class DispatchTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The log and the script are shared by all tests, so what an earlier one left there is
        // dropped first.
        ClearTestLog();
        ResetTestScript();
    }
};

} // namespace

TEST_F(DispatchTableTest, EveryMemberIsCoveredByTheTable)
{
    // A set, so the get and put rows of one property count as a single DISPID.
    std::set<ComDispId> covered;
    for (const Row& row : rows())
        covered.insert(row.id);
    for (const ComMemberInfo& member : HbvDispatchMembers())
        EXPECT_TRUE(covered.count(member.dispId)) << member.name;
    // The loop shows that each member has a row; equal sizes then show that the table has no
    // DISPID that belongs to no member.
    EXPECT_EQ(covered.size(), HbvDispatchMembers().size());
}

TEST_F(DispatchTableTest, WithoutAContextNothingReachesTheCore)
{
    // With false the control is made without a viewer context, and it stays so for all rows.
    HbvControl* control = MakeTestControl(false);
    for (const Row& row : rows()) {
        ClearTestLog();
        EXPECT_EQ(call(control, row), row.without) << "DISPID " << row.id << " flags " << row.flags;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the entry begins with "ui.". Such entries are allowed because a member like AboutBox
        // shows its window without needing the core.
        for (const std::string& entry : TestLog())
            EXPECT_EQ(entry.rfind("ui.", 0), 0u) << "DISPID " << row.id << " reached the core: " << entry;
    }
    control->Release();
}

TEST_F(DispatchTableTest, WithTheCoreEachMemberMakesItsCall)
{
    HbvControl* control = MakeTestControl();
    for (const Row& row : rows()) {
        // The script is reset for each row, since an answer left from the row before could turn an
        // expected F into T.
        ResetTestScript();
        TestScript().answers = row.answers;
        // Three names for the members that list things: they appear as "u3|[U1,1,2]", the count as
        // the result and the array in the out-parameter.
        TestScript().names = {"U1", "1", "2"};
        // Used by the two members that return a second array. DISPID 5 passes the numbers on as
        // [1,-1,-1], while 95 turns them into BOOLs, so its 1 comes back as -1.
        TestScript().flags = {1, -1, -1};
        // The text for every string the core gives back, which is why a net name and a board ID
        // also read '/d/b.pcb' in the table.
        TestScript().text = "/d/b.pcb";
        // Cleared just before the call, so that calls made while the control was created or by
        // earlier rows are not counted as this row's.
        ClearTestLog();
        // This comparison makes the call, so it has to come before the check of the log.
        EXPECT_EQ(call(control, row), row.with) << "DISPID " << row.id << " flags " << row.flags;
        EXPECT_EQ(TestLogText(), row.log) << "DISPID " << row.id << " flags " << row.flags;
    }
    // Gives up the test's reference after the last row; the control must live until then because
    // the rows share its state.
    control->Release();
}
