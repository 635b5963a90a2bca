// HbvCore: every call the control makes into the viewer core, as one table of function pointers. The
// control reaches the core only through it: HbvDirectCore() binds each entry to the core's C interface,
// and tests put a recording core in its place, which logs each call with its arguments and answers as the
// test scripts it.
//
// Every entry takes the viewer context first (null does nothing and answers 0, as the core does). Texts in
// are the core's byte strings; texts out go into KString; lists are filled into the arrays given.
#pragma once

#include <cstdint>

// The table passes a device context by pointer only, so this declaration is enough and users of
// the header need no drawing headers. PrintOut and PrintPage are the two entries that take one.
// The control receives it as the argument of a platform callback, from the print dialog or the
// preview, and hands it straight on with the viewer context. The table has no entry that creates
// or releases one, so its lifetime stays with the side that supplied it.
class GdiDC;
// Texts come out through a reference, so the caller supplies the string object and must include
// the full type to create one, as the tool bar code does. Most of these entries also answer an
// int. For the footprint, padstack and pad names it is 0 when the name is empty, and the string is
// then empty too, so a caller may test either. LayerDisplayName differs from the others: it takes
// its string first, has no context and answers nothing.
class KString;
// Lists of names travel both ways in this type. The GetAll entries, GetSelectedPins,
// GetBoardAssembly and the two group lists fill the array given, while CenteringPins, SelectPins
// and CancelPins read their pins from it. The reference is not const in either case, so the
// signature does not promise that an input list comes back unchanged. The binding passes the
// address of the reference on, so the core works on the caller's own array and not on a copy.
class KStringArray;
// GetPalette alone uses this type, and it answers a bare pointer. The table has no entry that
// frees a palette or gives one back, so a caller has nothing to call when it is done with the
// pointer. It is asked for by context, and CreateContext and DestroyContext bound the life of that
// context, so a pointer kept beyond DestroyContext has nothing in this interface to vouch for it.
class KgrColorResource;
// GetComments is the one entry that uses this array, and it only goes outwards: no entry takes a
// changed list back. Comments are changed through InputComment, CommentUndo and CommentRedo
// instead, which take text or nothing but the context. A list fetched earlier is therefore a
// separate object that a caller has to fetch again after such a change. JumpToComment takes a
// plain number, so the compiler does not check that the number belongs to the list.
class KhbvCommentEntryArray;
// The handle that carries the state of one viewer from call to call; the table itself holds none.
// It stays incomplete here on purpose: code that sees only this header can pass the pointer along
// but cannot reach into the object, so its calls have to go through the table. The binding
// includes the full class for the few questions it asks of members. CreateContext answers the
// pointer and DestroyContext takes it back, so the two calls belong in pairs.
class KhbvContext;
// One array type serves three different lists: the layer attributes, the layer order and the
// display options, each with its own Get and Set entry. The compiler therefore accepts a list from
// GetLayerOrder as the argument of SetLayerAttrs, and only the caller can keep them apart. The
// display options also carry two ints beside the list, filled through pointers by the Get entry
// and passed by value to the Set entry, so all three have to be handed back together.
class KhbvLayerEntryArray;
// Used by GetNetAttrs and SetNetAttrs, one filling the array and the other taking it. As a type of
// its own it cannot be mixed up with the layer arrays: passing one for the other does not compile.
// GetAllNets is a different question and answers plain names in a KStringArray, so its result
// cannot be handed to SetNetAttrs either.
class KhbvNetEntryArray;
// NetAttr answers its value through a pointer to this type and reports with its int result. The
// parameter is a pointer, not a reference as for the lists, so the core's function matches the
// entry exactly and is bound without an adapter. The keyword struct matters: Microsoft's compiler
// encodes struct or class in decorated names, so a declaration that disagrees with the definition
// can end in an unresolved symbol at link time.
struct ComVariant;
// Declared without a body so that the flag array alias below can be formed. Naming
// KArray<std::int32_t> in an alias or behind a reference does not instantiate the template, but
// code that creates a flag array or reads its elements needs the full definition. The parameter
// list here must agree with that definition, or the two declarations conflict. GetAllRefs and
// GetBoardAssembly fill such an array beside their list of names.
template <typename T>
class KArray;

using HbvFlagArray = KArray<std::int32_t>;

// The ten callbacks: the core calls each with the host value of KhbvCreateContext last.
using HbvTextCallback = void (*)(const char* text, std::intptr_t host);
using HbvExposeCallback = std::int32_t (*)(const std::int32_t* box, std::intptr_t host);
using HbvNotifyCallback = void (*)(std::intptr_t host);
using HbvButtonCallback = void (*)(std::int32_t x, std::int32_t y, std::int32_t button, const char* text,
                                   std::intptr_t host);

// X(result, name, (parameters)) for every entry, in the order of the core's own interface.
#define HBV_CORE_CALLS(X)                                                                                       \
    /* context, resources, callbacks */                                                                         \
    X(KhbvContext*, CreateContext, (std::intptr_t host))                                                        \
    X(void, DestroyContext, (KhbvContext * context))                                                            \
    X(void*, InitResources, (KhbvContext * context))                                                            \
    X(void, CreateOverlays, (KhbvContext * context))                                                            \
    X(KgrColorResource*, GetPalette, (KhbvContext * context))                                                   \
    X(void, SetOutputStrCallback, (KhbvContext * context, HbvTextCallback function))                            \
    X(void, SetOutputFileCallback, (KhbvContext * context, HbvTextCallback function))                           \
    X(void, SetCompSelectedCallback, (KhbvContext * context, HbvTextCallback function))                         \
    X(void, SetPinSelectedCallback, (KhbvContext * context, HbvTextCallback function))                          \
    X(void, SetEndExposeCallback, (KhbvContext * context, HbvExposeCallback function))                          \
    X(void, SetCanvasUpdatedCallback, (KhbvContext * context, HbvNotifyCallback function))                      \
    X(void, SetDoubleClickedCallback, (KhbvContext * context, HbvButtonCallback function))                      \
    X(void, SetSelPinUpdatedCallback, (KhbvContext * context, HbvNotifyCallback function))                      \
    X(void, SetButtonUpCallback, (KhbvContext * context, HbvButtonCallback function))                           \
    X(void, SetRulerModeCallback, (KhbvContext * context, HbvNotifyCallback function))                          \
    /* opening, closing, parameter file, comments */                                                            \
    X(int, OpenData, (KhbvContext * context, const char* path, int pathCheck))                                  \
    X(void, CloseData, (KhbvContext * context))                                                                 \
    X(int, SaveParamFile, (KhbvContext * context))                                                              \
    X(int, CheckComments, (KhbvContext * context))                                                              \
    X(std::int32_t, GetOpenMode, (KhbvContext * context))                                                       \
    X(int, GetPathName, (KhbvContext * context, KString & path))                                                \
    X(int, IsPinSelectMode, (KhbvContext * context))                                                            \
    X(int, FootprintName, (KhbvContext * context, KString & name))                                              \
    X(int, PadstackName, (KhbvContext * context, KString & name))                                               \
    X(int, PadName, (KhbvContext * context, KString & name))                                                    \
    X(int, OpenFoot, (KhbvContext * context, const char* name))                                                 \
    X(int, OpenPadstk, (KhbvContext * context, const char* name))                                               \
    X(int, OpenPad, (KhbvContext * context, const char* name))                                                  \
    X(void, ReloadFoot, (KhbvContext * context))                                                                \
    X(int, InputComment, (KhbvContext * context, const char* text))                                             \
    X(int, CommentUndo, (KhbvContext * context))                                                                \
    X(int, CommentRedo, (KhbvContext * context))                                                                \
    X(void, GetComments, (KhbvContext * context, KhbvCommentEntryArray & comments))                             \
    X(void, JumpToComment, (KhbvContext * context, std::int32_t number))                                        \
    X(void, DrawNoticeMark, (KhbvContext * context, int on))                                                    \
    /* view and coordinates */                                                                                  \
    X(void, Redraw, (KhbvContext * context))                                                                    \
    X(void, ZoomIn, (KhbvContext * context))                                                                    \
    X(void, ZoomOut, (KhbvContext * context))                                                                   \
    X(void, PrevView, (KhbvContext * context))                                                                  \
    X(void, WholeArea, (KhbvContext * context))                                                                 \
    X(void, AllData, (KhbvContext * context))                                                                   \
    X(void, PanUp, (KhbvContext * context))                                                                     \
    X(void, PanDown, (KhbvContext * context))                                                                   \
    X(void, PanLeft, (KhbvContext * context))                                                                   \
    X(void, PanRight, (KhbvContext * context))                                                                  \
    X(void, Zoom, (KhbvContext * context))                                                                      \
    X(void, Pan, (KhbvContext * context))                                                                       \
    X(void, RedrawRect, (KhbvContext * context, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)) \
    X(int, DCtoVDC, (KhbvContext * context, std::int32_t x, std::int32_t y, std::int32_t * vx, std::int32_t * vy)) \
    X(int, VDCtoDC, (KhbvContext * context, std::int32_t vx, std::int32_t vy, std::int32_t * x, std::int32_t * y)) \
    X(void, GetViewSettings, (KhbvContext * context, int* horizontal, int* vertical, int* reverse))              \
    X(void, SetViewSettings, (KhbvContext * context, int horizontal, int vertical, int reverse))                 \
    X(std::int32_t, GetUnit, (KhbvContext * context))                                                           \
    X(void, SetUnit, (KhbvContext * context, std::int32_t unit))                                                \
    /* search, lists, queries */                                                                                \
    X(int, SearchRef, (KhbvContext * context, const char* reference, const char* terminal, int zoom))           \
    X(int, SearchNet, (KhbvContext * context, const char* name, int zoom))                                      \
    X(int, SearchPin, (KhbvContext * context, const char* pin, int zoom))                                       \
    X(int, SearchBoardAssy, (KhbvContext * context, const char* name, int zoom))                                \
    X(void, Next, (KhbvContext * context))                                                                      \
    X(int, AskExistNext, (KhbvContext * context))                                                               \
    X(void, GetAllRefs, (KhbvContext * context, KStringArray & names, HbvFlagArray & flags))                    \
    X(void, GetAllNets, (KhbvContext * context, KStringArray & names))                                          \
    X(void, GetAllFoots, (KhbvContext * context, KStringArray & names))                                         \
    X(void, GetAllPadstks, (KhbvContext * context, KStringArray & names))                                       \
    X(void, GetAllPads, (KhbvContext * context, KStringArray & names))                                          \
    X(void, GetAllPins, (KhbvContext * context, KStringArray & names))                                          \
    X(void, GetSelectedPins, (KhbvContext * context, KStringArray & names))                                     \
    X(int, RefPoint, (KhbvContext * context, const char* reference, const char* terminal, std::int32_t* x, std::int32_t* y)) \
    X(int, FootTermPoint, (KhbvContext * context, const char* pin, std::int32_t* x, std::int32_t* y))          \
    X(int, TermNetName, (KhbvContext * context, const char* reference, const char* terminal, KString& name))   \
    X(int, PartName, (KhbvContext * context, const char* reference, KString& name))                             \
    X(int, NetAttr, (KhbvContext * context, const char* net, const char* attribute, ComVariant* value))         \
    X(void, GetBoardAssembly, (KhbvContext * context, KStringArray & names, HbvFlagArray & panelFlags))         \
    X(int, GetTargetBoardID, (KhbvContext * context, KString & name))                                           \
    X(void, SetTargetBoardID, (KhbvContext * context, const char* name))                                        \
    /* selection */                                                                                             \
    X(void, CenteringPins, (KhbvContext * context, KStringArray & pins, int zoom))                              \
    X(void, SelectPins, (KhbvContext * context, KStringArray & pins, int toggle))                               \
    X(void, CancelPins, (KhbvContext * context, KStringArray & pins))                                           \
    X(void, ClearSelect, (KhbvContext * context))                                                               \
    /* display flags and modes */                                                                               \
    X(int, IsCommentShown, (KhbvContext * context))                                                             \
    X(int, IsCursorPosShown, (KhbvContext * context))                                                           \
    X(int, IsOriginShown, (KhbvContext * context))                                                              \
    X(int, IsGridShown, (KhbvContext * context))                                                                \
    X(int, IsScaleShown, (KhbvContext * context))                                                               \
    X(int, IsPinNoShown, (KhbvContext * context))                                                               \
    X(int, IsObjectInfoShown, (KhbvContext * context))                                                          \
    X(int, IsPopupMenuShown, (KhbvContext * context))                                                           \
    X(int, IsLineShown, (KhbvContext * context))                                                                \
    X(int, IsLabelShown, (KhbvContext * context))                                                               \
    X(int, IsBitmapAtCenter, (KhbvContext * context))                                                           \
    X(int, IsRulerEnabled, (KhbvContext * context))                                                             \
    X(int, GetPrintWholeData, (KhbvContext * context))                                                          \
    X(int, GetUseParamFile, (KhbvContext * context))                                                            \
    X(int, GetStructureAssyMode, (KhbvContext * context))                                                       \
    X(std::int32_t, GetExecutionMode, (KhbvContext * context))                                                  \
    X(std::int32_t, GetSelectMode, (KhbvContext * context))                                                     \
    X(int, GetPrintOrientation, (KhbvContext * context))                                                        \
    X(void, ShowComment, (KhbvContext * context, int on))                                                       \
    X(void, ShowCursorPos, (KhbvContext * context, int on))                                                     \
    X(void, ShowOrigin, (KhbvContext * context, int on))                                                        \
    X(void, ShowGrid, (KhbvContext * context, int on))                                                          \
    X(void, ShowScale, (KhbvContext * context, int on))                                                         \
    X(void, ShowPinNo, (KhbvContext * context, int on))                                                         \
    X(void, ShowObjectInfo, (KhbvContext * context, int on))                                                    \
    X(void, SetPopupMenuShown, (KhbvContext * context, int on))                                                 \
    X(void, ShowLine, (KhbvContext * context, int on))                                                          \
    X(void, ShowLabel, (KhbvContext * context, int on))                                                         \
    X(void, SetBitmapAtCenter, (KhbvContext * context, int on))                                                 \
    X(void, SetEnableRuler, (KhbvContext * context, int on))                                                    \
    X(void, SetPrintWholeData, (KhbvContext * context, int on))                                                 \
    X(void, SetUseParamFile, (KhbvContext * context, int on))                                                   \
    X(void, SetStructureAssyMode, (KhbvContext * context, int value))                                           \
    X(void, SetExecutionMode, (KhbvContext * context, std::int32_t mode))                                       \
    X(void, SetSelectMode, (KhbvContext * context, std::int32_t mode))                                          \
    X(void, SetPrintOrientation, (KhbvContext * context, int landscape))                                        \
    X(std::int32_t, GetStrokeMode, (KhbvContext * context))                                                     \
    X(std::int32_t, GetCommandMode, (KhbvContext * context))                                                    \
    /* layers, nets, options, visible-layer groups */                                                           \
    X(void, GetLayerAttrs, (KhbvContext * context, KhbvLayerEntryArray & layers))                               \
    X(void, SetLayerAttrs, (KhbvContext * context, KhbvLayerEntryArray & layers))                               \
    X(void, GetNetAttrs, (KhbvContext * context, KhbvNetEntryArray & nets))                                     \
    X(void, SetNetAttrs, (KhbvContext * context, KhbvNetEntryArray & nets))                                     \
    X(void, GetLayerOrder, (KhbvContext * context, KhbvLayerEntryArray & layers))                               \
    X(void, SetLayerOrder, (KhbvContext * context, KhbvLayerEntryArray & layers))                               \
    X(void, LayerDisplayName, (KString & text, const char* name))                                               \
    X(void, GetDisplayOptions, (KhbvContext * context, KhbvLayerEntryArray & options, int* padstackKind, int* pinPosition)) \
    X(void, SetDisplayOptions, (KhbvContext * context, KhbvLayerEntryArray & options, int padstackKind, int pinPosition)) \
    X(int, CreateVisLayerGroup, (KhbvContext * context, const char* name))                                      \
    X(int, DeleteVisLayerGroup, (KhbvContext * context, const char* name))                                      \
    X(int, SelectVisLayerGroup, (KhbvContext * context, const char* name, int user))                            \
    X(void, GetUserVisLayerGroups, (KhbvContext * context, KStringArray & names))                               \
    X(void, GetPredefVisLayerGroups, (KhbvContext * context, KStringArray & names))                             \
    /* ruler */                                                                                                 \
    X(int, IsRulerMode, (KhbvContext * context))                                                                \
    X(void, SetRulerMode, (KhbvContext * context, int on))                                                      \
    X(void, ClearRuler, (KhbvContext * context))                                                                \
    X(void, SetRulerParam, (KhbvContext * context, double pitch, double height, int search, int edge, int text, int xyDistance, int xLock, int yLock)) \
    X(std::int32_t, GetRulerParam, (KhbvContext * context, double* pitch, double* height, int* search, int* edge, int* text, int* xyDistance, int* xLock, int* yLock)) \
    /* drawing lines, labels, bitmaps */                                                                        \
    X(int, AppendDrawingLine, (KhbvContext * context, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t colour, std::uint32_t width, std::uint32_t style)) \
    X(int, DeleteDrawingLine, (KhbvContext * context))                                                          \
    X(int, AppendDrawingLabel, (KhbvContext * context, const char* text, std::int32_t x, std::int32_t y, std::int32_t colour, int draw)) \
    X(int, DeleteDrawingLabel, (KhbvContext * context))                                                         \
    X(std::int32_t, LoadBitmap, (KhbvContext * context, const char* file, const char* maskFile))                \
    X(int, DrawBitmap, (KhbvContext * context, std::int32_t id, std::int32_t x, std::int32_t y))                \
    X(int, EraseBitmap, (KhbvContext * context, std::int32_t id, std::int32_t x, std::int32_t y))               \
    X(int, SetBitmapPos, (KhbvContext * context, std::int32_t id, std::int32_t x, std::int32_t y))              \
    X(int, UnsetBitmapPos, (KhbvContext * context, std::int32_t id, std::int32_t x, std::int32_t y))            \
    X(int, EraseAllBitmap, (KhbvContext * context, std::int32_t id))                                            \
    X(int, UnsetAllBitmapPos, (KhbvContext * context, std::int32_t id))                                         \
    X(int, ShowBitmap, (KhbvContext * context, std::int32_t id, int on))                                        \
    /* printing */                                                                                              \
    X(void, PrintOut, (KhbvContext * context, GdiDC * dc))                                                      \
    X(void, PrintPage, (KhbvContext * context, GdiDC * dc))

// A plain table without constructor or methods, so it can be copied and single entries replaced in
// the copy. Calls go straight through the pointers with no test for null, so an entry left unset
// is undefined behaviour at its first call, not a quiet failure. A core put together for a test
// therefore has to set every entry the tested path reaches. For example, UpdateToolBarState with
// 1, a context and a layer settings button on the bar reaches GetOpenMode and PadName.
struct HbvCore {
// Turns one row into one member. The row X(int, OpenPad, (KhbvContext * context, const char*
// name)) becomes int (*OpenPad)(KhbvContext * context, const char* name) = nullptr; with the
// parentheses of the third argument serving as those of the parameter list. They also shield the
// commas inside it, so the preprocessor counts three arguments however many parameters there are.
// A result type with a bare comma, such as a template with two arguments, would not pass as one
// argument.
#define HBV_CORE_MEMBER(result, name, params) result(*name) params = nullptr;
    // A new entry needs a row in the list and an assignment in makeCore. Without the row the
    // assignment does not compile; without the assignment everything compiles and the entry stays
    // null. Members follow the order of the rows, but the binding assigns by name, so moving a row
    // does not cross any entries. The headings inside the list have to stay block comments: the
    // lines are joined by backslashes before comments are removed, so a double-slash comment would
    // swallow all the rows after it.
    HBV_CORE_CALLS(HBV_CORE_MEMBER)
#undef HBV_CORE_MEMBER
};

// The core's C interface, bound once.
const HbvCore& HbvDirectCore();
