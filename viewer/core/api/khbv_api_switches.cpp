// The C interface: display switches and properties (see khbv_api_switches.h).
#include "viewer/core/api/khbv_api_switches.h"

#include "foundation/k_arrays.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "ui/kapp_app.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_board_assy.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_context_comments.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_rsc_io.h"
#include "viewer/core/khbv_vis_layer_groups.h"

#include <cstring>

namespace {

// The limit itself is allowed, since callers test with >: 151 passes and 152 is refused. The
// compared values are unsigned, so a negative number from a C caller arrives as a very large one
// and is refused too.
constexpr std::uint32_t kMaxUserColour = 151;
constexpr std::uint32_t kMaxLineStyle = 3;

KhbvBaseEH* Top(KhbvContext* context)
{
    return context != nullptr ? context->TopViewerHandler() : nullptr;
}

// Holds a busy scope of its own although the functions that call it already hold one, so scopes
// nest here. Without a top handler nothing is drawn.
void Redraw(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->Redraw();
}

// Dereferences the context, so the caller tests it for null first. The result is null while there
// is no graphics context, and callers must test that as well.
KgrDisplayList* DisplayList(KhbvContext* context)
{
    return context->GraphicsContext() != nullptr ? context->GraphicsContext()->DisplayList() : nullptr;
}

// Reduces the masked bit to 1 or 0, so that callers can compare the answer with a normalised
// value: flag 4 when set gives 1, not 4.
int32_t Flag(KhbvContext* context, std::uint32_t flag)
{
    return context != nullptr && (context->settings.displayFlags & flag) != 0 ? 1 : 0;
}

// Sets or clears a display flag; true when it changed.
bool SetFlag(KhbvContext* context, std::uint32_t flag, int32_t value)
{
    const KhbvBusyScope held(context);
    const bool on = value != 0;
    // A null context counts as unchanged, so a caller that goes on only after true may use the
    // context without testing it again.
    if (context == nullptr || ((context->settings.displayFlags & flag) != 0) == on)
        return false;
    // Touches just the given bit: display flags 5 with flag 4 switched off become 1, and switched
    // on again become 5.
    context->settings.displayFlags = on ? context->settings.displayFlags | flag : context->settings.displayFlags & ~flag;
    return true;
}

// Writes the parameter file after a change of the user groups: 0 written, 1 not, 2 not since the open kept
// the file (a damaged file, or one not read with the switch off) and the user has been told so here. It is
// saved as a close saves it, so only while a board or panel is open: the data path outlives a close or a
// failed open, and the empty display database left then must not go over that design's file.
int SaveGroups(KhbvContext* context)
{
    // A nonzero answer means the file was written. The steps below only sort out why it was not,
    // and whether the user must be told.
    if (KhbvSaveParamFile(context) != 0)
        return 0;
    if (!context->IsDataOpen() || context->useParameterFile == 0)
        return 1;
    // Built just to ask whether the open kept the file; nothing is written through it.
    const KhbvRscIO file(context->DisplayDatabase(), context->DataPath().Text(), context->useParameterFile);
    if (!file.KeepsFile())
        return 1;
    file.WarnGroupsNotSaved();
    return 2;
}

// Fills names with the user or the predefined groups, sorted. A null argument answers 0 and leaves
// the list as it was; otherwise the old content is dropped first, so no groups gives an empty list
// and 1.
int SortedGroupNames(KhbvContext* context, KStringArray* names, bool user)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || names == nullptr)
        return 0;
    names->RemoveAll();
    const KhbvVisLayGrpMgr& groups = context->DisplayDatabase().LayerGroups();
    const int count = user ? groups.UserCount() : groups.PredefCount();
    for (int i = 0; i < count; ++i) {
        const KhbvVisLayGrp* group = user ? groups.UserAt(i) : groups.PredefAt(i);
        if (group != nullptr)
            names->Add(KString(group->Name()));
    }
    // Sorts the caller's list after it is filled, so the order of the groups in the manager stays
    // as it is. The callback gets untyped pointers to the KString elements.
    names->Sort([](const void* a, const void* b) {
        return KhbvCompareNames(*static_cast<const KString*>(a), *static_cast<const KString*>(b));
    });
    return 1;
}

}  // namespace

extern "C" {

int32_t KhbvIsCommentShown(KhbvContext* context)
{
    return context != nullptr ? context->Comments().shown : 0;
}

void KhbvShowComment(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    // Compares against the normalised value, because the stored word is 0 or 1: a call with 5
    // while comments are shown finds 1 equal to 1 and redraws nothing.
    if (context == nullptr || context->Comments().shown == (value != 0 ? 1 : 0))
        return;
    context->Comments().shown = value != 0 ? 1 : 0;
    Redraw(context);
}

int32_t KhbvIsPinNoShown(KhbvContext* context)
{
    return Flag(context, KhbvContext::kShowPinNumbers);
}

void KhbvShowPinNo(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    if (SetFlag(context, KhbvContext::kShowPinNumbers, value))
        Redraw(context);
}

int32_t KhbvIsObjectInfoShown(KhbvContext* context)
{
    return context != nullptr ? context->objectInfoShown : 0;
}

void KhbvShowObjectInfo(KhbvContext* context, int32_t value)
{
    // Here only 1 means on; 2 or -1 is stored as 0, unlike the comment switch, where any nonzero
    // value counts. Nothing is redrawn.
    if (context != nullptr)
        context->objectInfoShown = value == 1 ? 1 : 0;
}

int32_t KhbvIsPopupMenuShown(KhbvContext* context)
{
    return context != nullptr ? context->popupMenuShown : 0;
}

void KhbvSetPopupMenuShown(KhbvContext* context, int32_t value)
{
    if (context != nullptr)
        context->popupMenuShown = value;
}

int32_t KhbvIsLineShown(KhbvContext* context)
{
    return context != nullptr ? context->userLinesShown : 0;
}

void KhbvShowLine(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    // The word is compared and stored as given, not reduced to 0 or 1, so a change from 1 to 2
    // also redraws.
    if (context == nullptr || context->userLinesShown == value)
        return;
    context->userLinesShown = value;
    Redraw(context);
}

int32_t KhbvIsLabelShown(KhbvContext* context)
{
    return context != nullptr ? context->userLabelsShown : 0;
}

void KhbvShowLabel(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return;
    // There is no test for an unchanged value: each call draws the main canvas again, without
    // going through Redraw. With no canvas the word is still stored and the update still raised.
    context->userLabelsShown = value;
    if (KAppCanvas* canvas = context->MainCanvas())
        context->DrawCanvas(canvas, nullptr);
    context->RaiseCanvasUpdated();
}

int32_t KhbvGetExecutionMode(KhbvContext* context) { return context != nullptr ? context->executionMode : 0; }
// Stores the word as given, with no range check and no redraw. The setters for the selection mode,
// the ruler and the structure-assembly mode work the same way.
void KhbvSetExecutionMode(KhbvContext* context, int32_t value)
{
    if (context != nullptr)
        context->executionMode = value;
}
int32_t KhbvGetSelectMode(KhbvContext* context) { return context != nullptr ? context->selectMode : 0; }
void KhbvSetSelectMode(KhbvContext* context, int32_t value)
{
    if (context != nullptr)
        context->selectMode = value;
}
int32_t KhbvIsRulerEnabled(KhbvContext* context) { return context != nullptr ? context->rulerEnabled : 0; }
void KhbvSetEnableRuler(KhbvContext* context, int32_t value)
{
    if (context != nullptr)
        context->rulerEnabled = value;
}
int32_t KhbvGetUseParamFile(KhbvContext* context) { return context != nullptr ? context->useParameterFile : 0; }
void KhbvSetUseParamFile(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return;
    // Must be worked out before the next line overwrites the old value. Only a step from 0 to
    // nonzero counts; 1 to 2 does not, so it brings no warning.
    const bool turnedOn = context->useParameterFile == 0 && value != 0;
    context->useParameterFile = value;
    // The switch only says what later reads and writes do: turned on while a design is open, it does not
    // read the file (the settings shown stay); a file that open did not read is kept, and the user told.
    if (!turnedOn || !context->IsDataOpen() || (context->OpenMode() & KhbvContext::kFootprintData) != 0)
        return;
    const KhbvRscIO file(context->DisplayDatabase(), context->DataPath().Text(), value);
    if (file.KeepsFile())
        file.WarnSettingsNotSaved();
}
int32_t KhbvGetStructureAssyMode(KhbvContext* context) { return context != nullptr ? context->structureAssemblyMode : 0; }
void KhbvSetStructureAssyMode(KhbvContext* context, int32_t value)
{
    if (context != nullptr)
        context->structureAssemblyMode = value;
}

int32_t KhbvIsCursorPosShown(KhbvContext* context) { return Flag(context, KhbvContext::kShowCursorPosition); }
int32_t KhbvIsGridShown(KhbvContext* context) { return Flag(context, KhbvContext::kShowGrid); }
int32_t KhbvIsScaleShown(KhbvContext* context) { return Flag(context, KhbvContext::kShowScale); }
int32_t KhbvIsOriginShown(KhbvContext* context) { return Flag(context, KhbvContext::kShowOrigin); }

void KhbvShowCursorPos(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    const bool wasOn = Flag(context, KhbvContext::kShowCursorPosition) != 0;
    // SetFlag stands first because it makes the change; the other tests only decide whether there
    // is anything to wipe. Only switching off goes on from here. A null context also returns here,
    // before the context is used below.
    if (!SetFlag(context, KhbvContext::kShowCursorPosition, value) || value != 0 || !wasOn)
        return;
    KAppCanvas* canvas = context->MainCanvas();
    if (KgrDevice* device = canvas != nullptr ? canvas->device : nullptr) {
        // Paints colour 0 over cursorPositionBox and then draws the canvas, which wipes that box
        // without a full Redraw. Colour and pattern must be set before the box is drawn.
        device->SetColor(0);
        device->SetFillPattern(1);
        device->DrawWorldBox(context->cursorPositionBox);
        context->DrawCanvas(canvas, nullptr);
    }
    context->RaiseCanvasUpdated();
}

void KhbvShowGrid(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    // Calls the context only on a real change and leaves the flag itself to SwitchGridShown, where
    // SetFlag would change it here. Scale and origin below follow the same pattern with their own
    // context methods.
    if (context != nullptr && Flag(context, KhbvContext::kShowGrid) != (value != 0 ? 1 : 0))
        context->SwitchGridShown(value);
}

void KhbvShowScale(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    if (context != nullptr && Flag(context, KhbvContext::kShowScale) != (value != 0 ? 1 : 0))
        context->SetScaleShown(value);
}

void KhbvShowOrigin(KhbvContext* context, int32_t value)
{
    const KhbvBusyScope held(context);
    if (context != nullptr && Flag(context, KhbvContext::kShowOrigin) != (value != 0 ? 1 : 0))
        context->SetOriginShown(value);
}

void KhbvGetViewSettings(KhbvContext* context, int32_t* flipX, int32_t* flipY, int32_t* reverse)
{
    const KhbvBusyScope held(context);
    // One null output is enough to leave all three untouched, so a caller must pass every pointer
    // even if it wants a single value.
    if (context == nullptr || flipX == nullptr || flipY == nullptr || reverse == nullptr)
        return;
    *flipX = context->flipX;
    *flipY = context->flipY;
    *reverse = context->reverseOrder;
}

void KhbvSetViewSettings(KhbvContext* context, int32_t flipX, int32_t flipY, int32_t reverse)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return;
    // The new flags are not compared with the old ones, so each call redraws, even with equal
    // values.
    context->SetViewFlags(flipX, flipY, reverse);
    Redraw(context);
}

int KhbvAppendDrawingLine(KhbvContext* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                          int32_t width, uint32_t style)
{
    KgrDisplayList* list = context != nullptr ? DisplayList(context) : nullptr;
    // Everything is checked before the first entry is added, so a refused colour or style leaves
    // the display list unchanged.
    if (list == nullptr || colour > kMaxUserColour || style > kMaxLineStyle)
        return 0;
    if (list->AddChangePen(static_cast<int>(colour), 2, 7, 1) == KgrDisplayList::kWrongLevels ||
        list->AddLineStyle(static_cast<int>(style), 2, 7, 1) == KgrDisplayList::kWrongLevels)
        return 0;
    // The attribute entries go in ahead of the line they are for. Each call adds a full set, so a
    // line does not depend on the colour or width of the one before. Nothing is drawn here; the
    // caller has to bring about a redraw.
    list->AddLineWidth(width, 2, 7, 1);
    list->AddLineWidthMode(0, 2, 7, 1);
    list->AddFillPattern(1, 2, 7, 1);
    KgeoLine line({x1, y1}, {x2, y2});
    KhbvAddFiguresToDisplayList(*list, 2, 7, {&line}, false);
    return 1;
}

int KhbvDeleteDrawingLine(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KgrDisplayList* list = context != nullptr ? DisplayList(context) : nullptr;
    // Removes by the keys 2, 7, 1 that KhbvAppendDrawingLine uses for its attributes. Keep both
    // functions in step. There is no way here to remove a single line, and no redraw follows.
    return list != nullptr ? list->RemoveKey3(2, 7, 1) : 0;
}

int KhbvAppendDrawingLabel(KhbvContext* context, const char* text, int32_t x, int32_t y, uint32_t colour, int32_t draw)
{
    const KhbvBusyScope held(context);
    KgrDisplayList* list = context != nullptr ? DisplayList(context) : nullptr;
    if (list == nullptr || text == nullptr || *text == '\0' || colour > kMaxUserColour)
        return 0;
    list->AddChangePen(static_cast<int>(colour), 2, 8, 1);
    KgeoVectorText label;
    label.SetString(text);
    // The character size is fixed, so labels appended here all share it; the caller chooses only
    // text, origin and colour.
    label.characterWidth = 100;
    label.characterHeight = 200;
    label.origin = {x, y};
    list->AddText(label, 2, 8, 1, nullptr);
    // Draws at once only if the caller asks and user labels are switched on. Otherwise the label
    // just stays in the list, and the answer is still 1.
    if (draw != 0 && context->userLabelsShown != 0) {
        context->DrawUserLabels(context->MainCanvas());
        context->RaiseCanvasUpdated();
    }
    return 1;
}

int KhbvDeleteDrawingLabel(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KgrDisplayList* list = context != nullptr ? DisplayList(context) : nullptr;
    // Two keys are enough: labels are stored under 2, 8, apart from the lines under 2, 7, so
    // deleting one kind leaves the other.
    return list != nullptr ? list->RemoveKey2(2, 8) : 0;
}

int KhbvCreateVisLayerGroup(KhbvContext* context, const char* name)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return -1;
    // Tested before the group is added, so a name that the parameter file cannot hold leaves no
    // group behind.
    if (!KhbvGroupNameFitsTheFile(name))
        return -1;
    KhbvDisplayDB& database = context->DisplayDatabase();
    KhbvVisLayGrp* group = database.LayerGroups().AddUser(name);
    if (group == nullptr)
        return -1;
    const KhbvDispLayerList& layers = database.LayerListA();
    for (int i = 0; i < layers.Count(); ++i) {
        const KhbvDispLayer& layer = *layers.At(i);
        // The group is a snapshot of the layers visible now; showing or hiding layers later does
        // not alter it.
        if (layer.Visible() == 0)
            continue;
        // The prefix keeps a documentation layer apart from another layer of the same name: TOP is
        // stored as "[DOC]TOP" when Documentation() is 1 and as "TOP" otherwise.
        // KhbvSelectVisLayerGroup takes it off again. A null name becomes empty text, since a
        // std::string must not be given a null pointer.
        const std::string shown = std::string(layer.Documentation() == 1 ? "[DOC]" : "") +
                                  (layer.Name().Text() != nullptr ? layer.Name().Text() : "");
        group->AddLayerName(shown.c_str());
    }
    // The group already exists in memory at this point, so 1 and 2 mean that it was created but
    // not saved; only -1 means no new group.
    return SaveGroups(context);
}

int KhbvDeleteVisLayerGroup(KhbvContext* context, const char* name)
{
    const KhbvBusyScope held(context);
    // Removal comes before saving, so an answer of 1 or 2 still means that the group is gone from
    // memory.
    if (context == nullptr || context->DisplayDatabase().LayerGroups().RemoveUser(name) == 0)
        return -1;
    return SaveGroups(context);
}

int KhbvSelectVisLayerGroup(KhbvContext* context, const char* name, int32_t user)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return 0;
    KhbvDisplayDB& database = context->DisplayDatabase();
    const KhbvVisLayGrp* group = user != 0 ? database.LayerGroups().FindUser(name) : database.LayerGroups().FindPredef(name);
    // Leaves before any layer is hidden, so an unknown name does not disturb the view.
    if (group == nullptr)
        return 0;
    KhbvDispLayerList& layers = database.LayerListA();
    // Hides every layer of the list first, so that the group replaces the visible set instead of
    // adding to it.
    for (int i = 0; i < layers.Count(); ++i)
        layers.At(i)->SetVisible(0);
    for (int i = 0; i < group->LayerNameCount(); ++i) {
        KString bare;
        const int documentation = KhbvStripDocPrefix(group->LayerNameAt(i), bare);
        // Both the bare name and the documentation flag must match. Names without a layer in this
        // design are skipped; if none matches, all layers of the list stay hidden and the answer
        // is still 1.
        if (KhbvDispLayer* layer = layers.Find(bare.Text() != nullptr ? bare.Text() : "", documentation))
            layer->SetVisible(1);
    }
    // Applied after the last visibility change and before the redraw, so that the redraw shows the
    // complete new set.
    KhbvApplyDisplaySettings(context);
    Redraw(context);
    return 1;
}

int KhbvGetPredefVisLayerGroups(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    return SortedGroupNames(context, names, false);
}

int KhbvGetUserVisLayerGroups(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    return SortedGroupNames(context, names, true);
}

int KhbvGetBoardAssembly(KhbvContext* context, KStringArray* names, KhbvIntArray* flags)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || names == nullptr || flags == nullptr)
        return 0;
    names->RemoveAll();
    flags->RemoveAll();
    const KhbvBoardAssyDict* assemblies = context->DisplayDatabase().BoardAssemblies();
    // The lists are filled in step: entry i of both describes the same board or panel. Without a
    // dictionary they stay empty and the answer is still 1.
    for (int i = 0; assemblies != nullptr && i < assemblies->Count(); ++i) {
        const KhbvDBBoardAssy* record = assemblies->At(i);
        names->Add(record->name);
        flags->Add(record->panel != 0 ? 1 : 0);
    }
    return 1;
}

const char* KhbvGetTargetBoardID(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || context->targetBoard < 0)
        return nullptr;
    const KhbvBoardAssyDict* assemblies = context->DisplayDatabase().BoardAssemblies();
    const KhbvDBBoardAssy* record = assemblies != nullptr ? assemblies->FindById(context->targetBoard) : nullptr;
    // Hands out the text of the record's own name, so the caller must not free it and should copy
    // it if it is needed for longer than the record lives.
    return record != nullptr ? record->name.Text() : nullptr;
}

int32_t KhbvSetTargetBoardID(KhbvContext* context, const char* name)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return -1;
    // No name: no target board, so that the lists hold every board again.
    if (name == nullptr || *name == '\0')
        return context->SetTargetBoard(-1);
    const KhbvBoardAssyDict* assemblies = context->DisplayDatabase().BoardAssemblies();
    const KhbvDBBoardAssy* record = assemblies != nullptr ? assemblies->Find(name) : nullptr;
    // Only the low 16 bits of the number identify the target, and 0 and 0xFFFF are refused:
    // 0x20003 gives target 3, while 0x10000 gives 0 and is turned down. An unknown name or refused
    // number keeps the current target and answers with it, so the caller has to compare to notice.
    if (record == nullptr || (record->number & 0xFFFF) == 0 || (record->number & 0xFFFF) == 0xFFFF)
        return context->targetBoard;
    return context->SetTargetBoard(record->number & 0xFFFF);
}

}  // extern "C"
