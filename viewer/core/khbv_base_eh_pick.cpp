// KhbvBaseEH: picking, cycling through candidates, the "another" walk over a selection's parts, the
// highlights of picks and searches, and the searches by component, net, pin and board assembly.
//
// A pick chain: each click at the pick point (or "next") asks the display database for the first
// candidate after the last one found (the candidate index); when none is left the chain starts again from
// the first. The two pick lists (2, 1) and (2, 2) take turns, so that the previous pick is drawn away
// while the new one is drawn.
#include "viewer/core/khbv_base_eh.h"

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_figure.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "pattern/kpat_polyline.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_board_assy.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_pin_list.h"
#include "viewer/core/khbv_popup_menus.h"
#include "viewer/core/khbv_report_output.h"
#include "viewer/core/khbv_shape_pieces.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Colours for SetColor when a highlight list is drawn: kHighlight puts it on the screen, kErase
// goes over the same list just before it is removed.
constexpr int kHighlight = 152;
constexpr int kErase = 154;
// Half the side of the pick box in device pixels; PickBoxAt turns it into data units.
constexpr int kPickPixels = 5;
// List (2, 3) is shared by search results and the parts that Another shows, so either one replaces
// the other.
constexpr int kSearchList = 3;
// Must keep the value of kInfoList in khbv_base_eh_info.cpp: ShowInfoBox fills that list there and
// HighlightPick erases it here.
constexpr int kInfoList = 5;

// Calls visit(prim, noun, layer) for every primitive of the database layers whose display layer is visible.
void ForEachVisible(KhbvDisplayDB& database, const std::function<void(KhbvDBPrim&, KhbvDBNoun&, KhbvDBLayer&)>& visit)
{
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        auto* layer = static_cast<KhbvDBLayer*>(l.Current());
        // The display layer is looked up by name and side together: data side 1 becomes 0, every
        // other value becomes 1. A layer with no display layer counts as hidden, so searches find
        // nothing on it.
        const KhbvDispLayer* shown = database.LayerListA().Find(layer->Name() != nullptr ? layer->Name() : "",
                                                                layer->DataSide() == 1 ? 0 : 1);
        if (shown == nullptr || shown->Visible() == 0)
            continue;
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            auto* noun = static_cast<KhbvDBNoun*>(n.Current());
            for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step())
                visit(*static_cast<KhbvDBPrim*>(p.Current()), *noun, *layer);
        }
    }
}

// Unites the bounding boxes of all figures of the primitives. Without a single figure the result
// is the box (0, 0, 0, 0), so callers check for an empty result first.
KgeoBox BoxOfPrims(const std::vector<const KhbvDBPrim*>& prims)
{
    KgeoBoxRep all{0, 0, 0, 0};
    // The first box is taken over as it is. Uniting it with the zero start value would pull the
    // origin in: a figure at (100, 100)-(200, 200) would give (0, 0)-(200, 200).
    bool first = true;
    for (const KhbvDBPrim* prim : prims) {
        for (int i = 0; i < prim->FigureCount(); ++i) {
            KgeoBoxRep box;
            prim->FigureAt(i)->BoundingBox(&box);
            if (first) {
                all = box;
                first = false;
            } else {
                all = {std::min(all.x1, box.x1), std::min(all.y1, box.y1), std::max(all.x2, box.x2), std::max(all.y2, box.y2)};
            }
        }
    }
    return KgeoBox(all);
}

}  // namespace

// Only the four modes in which the user places something on the canvas get a menu here, and only
// while popupMenuShown is set; in every other case nullptr is handed over.
void KhbvBaseEH::ShowModeMenu()
{
    const bool placing = mode_ == kAreaZoom || mode_ == kPanning || mode_ == kCommentNew || mode_ == kCommentMove;
    KhbvSetCanvasMenu(context_, placing && context_->popupMenuShown != 0 ? new HbvCanvasMenu(context_, KhbvMenusInJapanese())
                                                                         : nullptr);
}

// The reach is converted from pixels so that the box looks equally large at every zoom. If 5
// pixels are 200 units, a click at (1000, 1000) gives (800, 800)-(1200, 1200).
KgeoBox KhbvBaseEH::PickBoxAt(const KgeoPoint& at) const
{
    const KgrDevice* device = Device();
    // Zoomed in far, 5 pixels can be less than one unit; the lower limit of 1 keeps the box from
    // shrinking to a point. Without a device the 5 is used as data units.
    const std::int32_t reach = device != nullptr ? std::max(1, device->InverseTransformLength(kPickPixels)) : kPickPixels;
    return KgeoBox(at.x - reach, at.y - reach, at.x + reach, at.y + reach);
}

// Takes one highlight list off the screen, out of the display list and out of the context's
// record. The drawing has to come first, because after RemoveKey2 there is nothing left to draw
// over.
void KhbvBaseEH::EraseHighlightList(int type)
{
    KgrDisplayList* list = context_->GraphicsContext() != nullptr ? context_->GraphicsContext()->DisplayList() : nullptr;
    if (KgrDevice* device = Device(); device != nullptr && list != nullptr) {
        device->SetColor(kErase);
        device->SetFillPattern(0);
        device->DrawDisplayKey2(2, type);
    }
    if (list != nullptr)
        list->RemoveKey2(2, type);
    context_->ClearHighlight(type);
}

// Returns 1 when something was picked, else 0. The argument keep matters in pin selection only,
// where 0 replaces the pins selected so far.
int KhbvBaseEH::PickAt(const KgeoPoint& at, int keep)
{
    if (mode_ != kNormal || !context_->IsDataOpen())
        return 0;
    // The points must be exactly equal to go on with a chain. Next passes pickPoint_ itself and
    // therefore never resets the candidate.
    if (!(at == pickPoint_))
        candidate_ = -1;   // a click elsewhere starts a new chain
    // Stands before the test for kUnset because FindPinCandidate makes that test itself.
    if (IsHandlerKind(0) != 0 && context_->IsPinSelectMode())
        return SelectPinAt(at, keep);
    if (at.x == kUnset)
        return 0;
    KhbvDisplayDB& database = context_->DisplayDatabase();
    const KgeoBox pick = PickBoxAt(at);
    KhbvHit hit;
    // Tested before the primitives, so a comment wins over whatever lies below it. The selections
    // and candidate_ stay as they are.
    if (IsHandlerKind(0) != 0 && PickComment(at)) {   // comments are picked by the base handler only
        pickPoint_ = at;
        return 1;
    }
    // With candidate_ at -1 the test starts from 0. If the hits have the indexes 4 and 9, the
    // first click finds 4, the second starts at 5 and finds 9, the third starts at 10, finds none
    // and wraps round to 4.
    int found = database.HitTest(&hit, at, pick, pick, candidate_ + 1, context_->reverseOrder == 0);
    if (found < 0 && candidate_ >= 0)
        found = database.HitTest(&hit, at, pick, pick, 0, context_->reverseOrder == 0);   // past the last: the first again
    if (found < 0 || hit.prim == nullptr) {
        // Nothing is left at the point of the chain: unsetting it makes Next do nothing, and the
        // next click differs from it and so starts with candidate_ at -1.
        if (at == pickPoint_)
            pickPoint_ = {kUnset, kUnset};
        return 0;
    }
    // Read before candidate_ is overwritten below. Wrapping round to the first candidate does not
    // make a new chain, since candidate_ is not reset for it.
    const bool newChain = candidate_ == -1;
    if (context_->popupMenuShown != 0)
        KhbvSetCanvasMenu(context_, new HbvRequestMenu(context_, KhbvMenusInJapanese()));
    // Has to run before highlightToggle_ flips and candidate_ changes, because it chooses its list
    // from the old values of both.
    HighlightPick(*hit.prim);
    // Only a new chain moves the old pick to selection 2, so stepping through candidates keeps
    // measuring from the same object. A part shown by Another takes precedence over the whole
    // primitive; noun and layer come from selection 1, as Another passes a bare primitive. This
    // must precede SetSelection1, which replaces the source.
    if (newChain) {
        highlightToggle_ = highlightToggle_ == 0 ? 1 : 0;
        const KhbvSelection& previous = context_->Selection(context_->Selection(3).prim ? 3 : 1);
        context_->SetSelection2(previous.prim.get(), context_->Selection(1).noun, context_->Selection(1).layer);
    }
    context_->SetSelection1(hit.prim, hit.noun, hit.layer);
    // The part belonged to the old pick; clearing it and the stage lets Another begin again with
    // the new primitive.
    context_->SetSelection3(nullptr);
    anotherStage_ = -1;
    // Needs the selections set above: the box describes selection 1 and measures from selection 2.
    ShowInfoBox(at, *hit.prim);
    pickPoint_ = at;
    candidate_ = found;
    if (IsHandlerKind(0) != 0)
        KhbvRequestReport(*context_, database, hit.prim, hit.noun, hit.layer);
    ReportSelection(*hit.prim);
    context_->RaiseCanvasUpdated();
    return 1;
}

void KhbvBaseEH::Next()
{
    if (pickPoint_.x == kUnset)
        return;
    // In pin selection PickAt would end the chain when no pin is left. This check keeps the last
    // pin and the pick point instead, whereas a further click there does end the chain.
    if (context_->IsPinSelectMode() && HasNextCandidate() == 0)
        return;
    PickAt(pickPoint_, 0);
}

// Looks ahead without changing the chain. It does not wrap round: at the last primitive it returns
// 0, although Next would go back to the first one. In pin selection, pins already picked in this
// chain are passed over.
int KhbvBaseEH::HasNextCandidate()
{
    if (pickPoint_.x == kUnset || !context_->IsDataOpen())
        return 0;
    if (context_->IsPinSelectMode()) {
        int running = -1;
        return FindPinCandidate(pickPoint_, candidate_ + 1, true, &running) ? 1 : 0;
    }
    KhbvHit hit;
    const KgeoBox pick = PickBoxAt(pickPoint_);
    return context_->DisplayDatabase().HitTest(&hit, pickPoint_, pick, pick, candidate_ + 1, context_->reverseOrder == 0) >= 0
               ? 1
               : 0;
}

void KhbvBaseEH::HighlightPick(const KhbvDBPrim& prim)
{
    // One chain stays in one list. With the toggle at 0 a new chain uses list 1, then PickAt sets
    // the toggle to 1 and later candidates still get list 1. The next chain starts with the toggle
    // at 1 and uses list 2, so the last pick of the chain before stays highlighted in list 1.
    const int list2 = candidate_ == -1 ? (highlightToggle_ != 0 ? 2 : 1) : (highlightToggle_ != 0 ? 1 : 2);
    KgrDevice* device = Device();
    if (device != nullptr)
        device->BeginBatch();
    // Erased before the new pick is drawn, since erasing afterwards could paint over parts of it.
    for (const int type : {list2, kSearchList, kInfoList})
        EraseHighlightList(type);
    if (device != nullptr)
        device->EndBatch();
    context_->HideInfoBox(canvas_);
    KgrDisplayList* list = context_->GraphicsContext() != nullptr ? context_->GraphicsContext()->DisplayList() : nullptr;
    if (list != nullptr) {
        KhbvAddPrimToDisplayList(*list, 2, list2, prim);
        // Texts and dots are small on the screen: a mark at each origin shows where they are.
        for (int i = 0; i < prim.FigureCount(); ++i) {
            const int type = prim.FigureAt(i)->TypeCode();
            if (type == KgeoTypeText || type == KgeoTypeDot) {
                KgeoPoint origin;
                prim.FigureAt(i)->ReferencePoint(&origin);
                list->AddMark(origin, 2, list2, 1);
            }
        }
    }
    // Recorded under the same list number that EraseHighlightList later passes to ClearHighlight.
    context_->AddHighlight({&prim}, list2);
    if (device != nullptr && list != nullptr) {
        device->SetColor(kHighlight);
        device->SetFillPattern(0);
        device->DrawDisplayKey2(2, list2);
    }
}

// Component and pin are raised independently, so one pick can raise both, one or neither. A
// component number without a record raises nothing; a record without a reference raises an empty
// text.
void KhbvBaseEH::ReportSelection(const KhbvDBPrim& prim)
{
    if (prim.ComponentNumber() > 0) {
        if (const KhbvCompRecord* record = context_->DisplayDatabase().Components().FindByNumber(prim.ComponentNumber()))
            context_->RaiseCompSelected(record->reference.Text() != nullptr ? record->reference.Text() : "");
    }
    if (prim.TerminalName() != nullptr)
        context_->RaisePinSelected(prim.TerminalName());
}

// The parts of the first selection, one per call: its reference point, then per figure the figure itself
// (when there are several), the element of a wide polyline nearest to the pick point, the centre line of
// the last part (or of the primitive's first figure), the outline piece of a surface nearest to the pick
// point, and the reference point of a round or box-like figure that differs from the primitive's own.
// Stage numbers go up by 5 per figure.
void KhbvBaseEH::Another()
{
    const KhbvSelection& selection = context_->Selection(1);
    if (mode_ != kNormal || !context_->IsDataOpen() || pickPoint_.x == kUnset || selection.prim == nullptr)
        return;
    const KhbvDBPrim& prim = *selection.prim;
    std::unique_ptr<KgeoFigure> part;
    int stage = anotherStage_;
    // A primitive without a reference point leaves the stage at -1 and goes on to its figures in
    // the same call.
    if (stage == -1 && prim.ReferencePoint() != nullptr) {
        part = std::make_unique<KgeoDot>(*prim.ReferencePoint());
        stage = 0;
    }
    for (int i = 0; part == nullptr && i < prim.FigureCount(); ++i) {
        const KgeoFigure& figure = *prim.FigureAt(i);
        // Figure 0 owns the stages 1 to 5, figure 1 the stages 6 to 10. Each test below asks
        // whether its stage is still ahead of the last one shown; a step that yields no part is
        // passed over at once, so a call shows the next part that exists.
        const int base = 1 + 5 * i;
        // With a single figure this would only show the whole primitive again.
        if (stage < base && prim.FigureCount() > 1) {
            part.reset(figure.Clone());
            stage = base;
            break;
        }
        if (stage < base + 1 && (part = KhbvNearestPolylineElement(figure, pickPoint_)) != nullptr) {
            stage = base + 1;
            break;
        }
        if (stage < base + 2) {
            const KhbvSelection& third = context_->Selection(3);
            const KgeoFigure* source = third.prim != nullptr && third.prim->FigureCount() > 0 ? third.prim->FigureAt(0)
                                                                                              : prim.FigureAt(0);
            if ((part = KhbvCentreLinePolyline(source)) != nullptr) {
                stage = base + 2;
                break;
            }
        }
        if (stage < base + 3 && (part = KhbvNearestSurfaceOutline(figure, pickPoint_)) != nullptr) {
            stage = base + 3;
            break;
        }
        const int type = figure.TypeCode();
        const bool roundOrBox = type == KgeoTypeCircle || type == 8 || type == 14 || type == 29 || type == 33;
        if (stage < base + 4 && roundOrBox) {
            KgeoPoint reference;
            figure.ReferencePoint(&reference);
            // A point equal to the primitive's own was already shown as stage 0.
            if (prim.ReferencePoint() == nullptr || !(*prim.ReferencePoint() == reference)) {
                part = std::make_unique<KgeoDot>(reference);
                stage = base + 4;
                break;
            }
        }
    }
    // At the end of the walk the last part and its stage stay; only a new pick sets the stage back
    // to -1.
    if (part == nullptr)
        return;
    anotherStage_ = stage;
    KhbvDBPrim shape;
    shape.AddFigure(part.get());
    EraseHighlightList(kSearchList);
    if (KgrDisplayList* list = context_->GraphicsContext() != nullptr ? context_->GraphicsContext()->DisplayList() : nullptr)
        KhbvAddPrimToDisplayList(*list, 2, kSearchList, shape);
    context_->AddHighlight({&shape}, kSearchList);
    // The text still describes selection 1, but the distance runs from selection 2 to this part.
    ShowInfoBox(pickPoint_, shape);
    // From here on the part is the source for the centre line step, and the next new chain takes
    // it over as selection 2.
    context_->SetSelection3(&shape);
    context_->RaiseCanvasUpdated();
}

// The box of what a search found, enlarged by 1.2 about its centre, is shown.
void KhbvBaseEH::ZoomToFound(const std::vector<const KhbvDBPrim*>& found)
{
    const KgeoBox box = BoxOfPrims(found);
    // Computed in double because the sum of two 32-bit coordinates can overflow. A box from 100 to
    // 200 has its centre at 150 and a half width of 60, which shows 90 to 210.
    const double cx = (double(box.x1) + box.x2) / 2, cy = (double(box.y1) + box.y2) / 2;
    const double hw = (double(box.x2) - box.x1) * 0.6, hh = (double(box.y2) - box.y1) * 0.6;
    ZoomToBox({static_cast<std::int32_t>(cx - hw), static_cast<std::int32_t>(cy - hh)},
              {static_cast<std::int32_t>(cx + hw), static_cast<std::int32_t>(cy + hh)});
}

// A search starts from a picture without highlights but with the selected pins.
void KhbvBaseEH::StartSearch()
{
    ClearHighlights();
    if (context_->SelectedPinCount() > 0)
        context_->UpdatePinHighlights();
}

// Common end of the searches; returns 1 if anything was found. With a target, the primitives go
// into the caller's list under (1, 1) and the context records no highlight; otherwise they go into
// (2, 3) of the context's own display list.
int KhbvBaseEH::ShowFound(const std::vector<const KhbvDBPrim*>& found, int zoom, KgrDisplayList* target)
{
    // StartSearch has already changed the highlights, so the picture is redrawn even without a
    // result.
    if (found.empty()) {
        Redraw();
        context_->RaiseCanvasUpdated();
        return 0;
    }
    KgrDisplayList* list = target;
    const int key1 = target != nullptr ? 1 : 2;
    const int key2 = target != nullptr ? 1 : kSearchList;
    if (list == nullptr && context_->GraphicsContext() != nullptr)
        list = context_->GraphicsContext()->DisplayList();
    for (const KhbvDBPrim* prim : found) {
        if (list == nullptr)
            break;
        KhbvAddPrimToDisplayList(*list, key1, key2, *prim);
    }
    if (target == nullptr)
        context_->AddHighlight(found, kSearchList);
    if (zoom == 1) {
        ZoomToFound(found);
    } else {
        Redraw();
        context_->RaiseCanvasUpdated();
    }
    return 1;
}

int KhbvBaseEH::SearchRef(const KString& reference, const KString& pin, int zoom, KgrDisplayList* list)
{
    if (!context_->IsDataOpen() || reference.Length() == 0)
        return 0;
    StartSearch();
    KhbvDisplayDB& database = context_->DisplayDatabase();
    const KhbvCompRecord* record = database.Components().FindByReference(reference.Text(), context_->targetBoard);
    if (record == nullptr)
        return ShowFound({}, zoom, list);
    // 0 stands for no particular pin, and then every visible primitive of the component matches.
    // An unknown pin name ends the search without a result rather than falling back to the whole
    // component.
    std::int32_t pinIndex = 0;
    if (pin.Length() > 0) {
        const KhbvPinRecord* found = record->FindPinByName(pin.Text());
        if (found == nullptr)
            return ShowFound({}, zoom, list);
        pinIndex = found->index;
    }
    std::vector<const KhbvDBPrim*> found;
    ForEachVisible(database, [&](KhbvDBPrim& prim, KhbvDBNoun&, KhbvDBLayer&) {
        if (prim.ComponentNumber() == record->number && (pinIndex == 0 || prim.PinIndex() == pinIndex) &&
            context_->OnTargetBoard(prim))
            found.push_back(&prim);
    });
    return ShowFound(found, zoom, list);
}

int KhbvBaseEH::SearchNet(const KString& net, int zoom, KgrDisplayList* list)
{
    if (!context_->IsDataOpen() || net.Length() == 0)
        return 0;
    StartSearch();
    std::vector<const KhbvDBPrim*> found;
    ForEachVisible(context_->DisplayDatabase(), [&](KhbvDBPrim& prim, KhbvDBNoun&, KhbvDBLayer&) {
        // The null test comes first because primitives without a net have no name to compare.
        if (prim.NetName() != nullptr && net == prim.NetName() && context_->OnTargetBoard(prim))
            found.push_back(&prim);
    });
    return ShowFound(found, zoom, list);
}

// Footprint data: the pins of that name are selected (added to the context's pin selection) and shown.
int KhbvBaseEH::SearchPin(const KString& pin, int zoom)
{
    if (!context_->IsDataOpen() || pin.Length() == 0)
        return 0;
    StartSearch();
    std::vector<const KhbvDBPrim*> found;
    // On data other than a footprint nothing is collected, and the search ends below with a redraw
    // and 0.
    if ((context_->OpenMode() & KhbvContext::kFootprintData) != 0) {
        const KhbvPinList& pins = context_->DisplayDatabase().Terminals();
        // Goes through the whole pin list, so all pins sharing the name are selected, whether or
        // not their layers are visible; the list for zooming takes visible primitives only.
        for (int i = 0; i < pins.Count(); ++i) {
            if (pins.At(i)->name == pin)
                context_->SelectFootprintPin(pins.At(i), 0);
        }
        ForEachVisible(context_->DisplayDatabase(), [&](KhbvDBPrim& prim, KhbvDBNoun&, KhbvDBLayer&) {
            if (prim.TerminalName() != nullptr && pin == prim.TerminalName() && prim.FigureCount() > 0)
                found.push_back(&prim);
        });
        if (!found.empty())
            context_->UpdatePinHighlights();
    }
    // ShowFound is not used here: the pins are highlighted through the pin selection and not
    // through list (2, 3).
    if (found.empty() || zoom != 1) {
        Redraw();
        context_->RaiseCanvasUpdated();
        return found.empty() ? 0 : 1;
    }
    ZoomToFound(found);
    return 1;
}

int KhbvBaseEH::SearchBoardAssy(const KString& name, int zoom)
{
    if (!context_->IsDataOpen() || name.Length() == 0)
        return 0;
    StartSearch();
    std::vector<const KhbvDBPrim*> found;
    // Remembering a single noun is enough because ForEachVisible visits all primitives of one noun
    // in a row.
    const KhbvDBNoun* taken = nullptr;
    KhbvBoardAssyDict* assemblies = context_->DisplayDatabase().BoardAssemblies();
    ForEachVisible(context_->DisplayDatabase(), [&](KhbvDBPrim& prim, KhbvDBNoun& noun, KhbvDBLayer&) {
        if (noun.Kind() != KhbvKindBoardAssy || &noun == taken)
            return;
        const KhbvDBBoardAssy* record = assemblies != nullptr ? assemblies->FindById(prim.AssemblyNumber()) : nullptr;
        if (record == nullptr || record->name == name) {
            found.push_back(&prim);
            taken = &noun;   // the first match of each noun
        }
    });
    return ShowFound(found, zoom, nullptr);
}

// Moves the view to the named pins without selecting or highlighting them. Each text is a pin name
// on a footprint, or a reference and a pin name parted by a blank on a board, such as "U1 3".
int KhbvBaseEH::CenterPins(const KStringArray& texts, int zoom)
{
    if (!context_->IsDataOpen() || texts.Count() == 0 || Device() == nullptr)
        return 0;
    KhbvDisplayDB& database = context_->DisplayDatabase();
    const bool footprint = (context_->OpenMode() & KhbvContext::kFootprintData) != 0;
    std::vector<KString> pinNames;
    std::vector<std::pair<std::int32_t, std::int32_t>> boardPins;   // component number, pin index
    for (int i = 0; i < texts.Count(); ++i) {
        KStringArray words;
        KhbvSplitString(texts[i].Text() != nullptr ? texts[i].Text() : "", words, " ");
        if (footprint) {
            // A footprint text that is not exactly one word is skipped, while on a board a wrong
            // word count gives up the whole call before the view has moved.
            if (words.Count() == 1)
                pinNames.push_back(words[0]);
            continue;
        }
        if (words.Count() != 2)
            return 0;   // references and pin names must pair up
        const KhbvCompRecord* record = database.Components().FindByReference(words[0].Text(), context_->targetBoard);
        const KhbvPinRecord* pin = record != nullptr ? record->FindPinByName(words[1].Text()) : nullptr;
        // Unknown references and pins are left out, and the view is centred on the remaining ones.
        if (pin != nullptr)
            boardPins.emplace_back(record->number, pin->index);
    }
    std::vector<const KhbvDBPrim*> found;
    ForEachVisible(database, [&](KhbvDBPrim& prim, KhbvDBNoun&, KhbvDBLayer&) {
        // On a board, component number and pin index must match together, since different
        // components can use the same index.
        const bool match =
            footprint ? prim.TerminalName() != nullptr &&
                            std::any_of(pinNames.begin(), pinNames.end(), [&](const KString& n) { return n == prim.TerminalName(); })
                      : std::find(boardPins.begin(), boardPins.end(), std::make_pair(prim.ComponentNumber(), prim.PinIndex())) !=
                            boardPins.end();
        if (match && prim.FigureCount() > 0 && context_->OnTargetBoard(prim))
            found.push_back(&prim);
    });
    if (found.empty())
        return 0;
    const KgeoBox box = BoxOfPrims(found);
    const double cx = (double(box.x1) + box.x2) / 2, cy = (double(box.y1) + box.y2) / 2;
    if (zoom == 1) {
        // Three quarters of the size on either side makes the view 1.5 times the box: 100 to 200
        // becomes 75 to 225.
        const double hw = (double(box.x2) - box.x1) * 0.75, hh = (double(box.y2) - box.y1) * 0.75;
        ZoomToBox({static_cast<std::int32_t>(cx - hw), static_cast<std::int32_t>(cy - hh)},
                  {static_cast<std::int32_t>(cx + hw), static_cast<std::int32_t>(cy + hh)});
        return 1;
    }
    const KgeoBox& view = Device()->WorldBox();
    // The differences are taken in 64 bits because a view reaching across most of the 32-bit range
    // would overflow.
    const std::int64_t w = std::int64_t{view.x2} - view.x1, h = std::int64_t{view.y2} - view.y1;
    // Keeps the scale and only shifts the view: one that is 1000 wide, centred on 5000, runs from
    // 4500 to 5500. The far corner is the near one plus the size, so rounding cannot change the
    // width or height.
    const auto x1 = static_cast<std::int32_t>(cx - double(w) / 2), y1 = static_cast<std::int32_t>(cy - double(h) / 2);
    SetView(KgeoBox(x1, y1, static_cast<std::int32_t>(x1 + w), static_cast<std::int32_t>(y1 + h)));
    return 1;
}
