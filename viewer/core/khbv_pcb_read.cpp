// The board reader: see khbv_pcb_read.h.
#include "viewer/core/khbv_pcb_read.h"

#include "foundation/k_string.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_area.h"
#include "model/layout/klay_base_point.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/netlist/kpcb_subnet.h"
#include "model/params/kpara_bitmap.h"
#include "model/params/kpara_grid_set.h"
#include "model/params/kpara_lay_tools.h"
#include "model/params/kpara_layer_refs.h"
#include "objectdb/pk_database.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/cam/kcam_helpers.h"
#include "viewer/core/cam/kcam_layout_helpers.h"
#include "viewer/core/khbv_board_layer_list.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_display_db.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A sentinel recognised by its address, not its text: code compares a cached pointer with &noNet.
// It stays distinct from a null name, which is cached and returned as it is, while &noNet sends
// the look-up on to NetNameOfTerminal.
const char noNet = '\0';   // the name kept for a subnet without a net: the primitive's terminal may give one
constexpr std::int32_t kMsgUnknownFont = 55398;
constexpr std::int32_t kMsgDataLayer = 57897;
constexpr std::int32_t kMsgDocLayer = 57898;
constexpr int kSpecialGroup = 0;      // groups of the display set and the layer attributes
constexpr int kConductiveGroup = 1;
constexpr int kNonConductiveGroup = 2;

// A null database or a parameter root of another class gives a null root, which is still passed
// on, so callers test the individual settings pointers and not the result as a whole.
KparaViewSettings ViewSettingsOf(KlayDatabase* database)
{
    auto* root = database != nullptr ? dynamic_cast<KparaContainer*>(database->GetParamRoot()) : nullptr;
    return KparaReadViewSettings(root);
}

// The display entry of a layer number in a group of display set 0; 0 (nothing shown) when absent.
std::int32_t VisibilityOf(const KparaViewSettings& settings, int group, int number)
{
    if (settings.displaySet == nullptr || number < 0)
        return 0;
    const auto& entries = settings.displaySet->Group(group);
    return number < entries.Count() ? entries[number] : 0;
}

// The result points into the settings' own attribute table and is no copy. Null covers a missing
// table, a negative number and a number past the group's end, and ApplyDisplayRecord then leaves
// the display layer as it was.
const KparaLayerAttr* ColourEntryOf(const KparaViewSettings& settings, int group, int number)
{
    if (settings.layerAttrs == nullptr || number < 0)
        return nullptr;
    const auto& entries = settings.layerAttrs->Group(group);
    return number < entries.Count() ? &entries[number] : nullptr;
}

// Null when the layer is null or is not a board layer, since dynamic_cast of either gives null.
// Callers can therefore chain it on list items without a test of their own.
KtechLayer* PartnerOf(const KtechLayer* layer)
{
    const auto* board = dynamic_cast<const KtechBoardLayer*>(layer);
    return board != nullptr ? board->GetCompanion() : nullptr;
}

// Writes the terminal on each call, to null when the layout is not one, so a caller's stale
// terminal never survives. A terminal answers with the component it belongs to; another layout
// counts only if it is a component itself.
KpcbComp* ComponentOfLayout(KlayLayout* layout, KpcbCompTerm** terminal)
{
    *terminal = KlayClassCast<KpcbCompTerm>(layout);
    if (*terminal != nullptr)
        return (*terminal)->Comp();
    return KlayClassCast<KpcbComp>(layout);
}

// The two overloads let InternedName take a name that is either a pointer into the object or a
// freshly made string.
const char* TextOf(const char* text) { return text; }
const char* TextOf(const std::string& text) { return text.c_str(); }

// Bits are counted through 32-bit words from the lowest bit up: bit 37 is word 37 / 32 = 1, shift
// 37 % 32 = 5. The cast to unsigned keeps the sign bit of a word from spreading in the shift. A
// negative number, such as the -1 used for a missing layer, and a bit past the last word read as
// unset.
bool BitSet(const KparaBitmap* bitmap, int bit)
{
    if (bitmap == nullptr || bit < 0 || bit / 32 >= bitmap->Words().Count())
        return false;
    return ((static_cast<std::uint32_t>(bitmap->Words()[bit / 32]) >> (bit % 32)) & 1u) != 0;
}

}  // namespace

KhbvPcbRead::KhbvPcbRead(KhbvReadHost& host, KlayDatabase* database) : KhbvDbReadBase(database, nullptr), host_(host) {}

// Gives one lasting text per object, keyed by the object's address, so the name is fetched only on
// the first meeting. A later change of the object's name is not seen here; InternedNameMet
// compares the texts for that reason.
template <class Object, class Name>
const char* KhbvPcbRead::InternedName(const Object* object, Name name)
{
    if (object == nullptr)
        return nullptr;
    bool fresh = false;
    const char*& interned = names_.FindOrAdd(object, nullptr, &fresh);
    if (fresh) {
        // Held in a local because the name may be a temporary string: TextOf returns a pointer
        // into it, which has to stay valid until the text is interned.
        const auto text = name(*object);   // a text of the object or a string made from it
        interned = KhbvInternText(TextOf(text));
    }
    return interned;
}

// Only looks, never adds: a net that no primitive brought in gives null. The kept text must also
// equal the net's present name, so BuildNets does not index a display net under an outdated one.
// The net itself must not be null once its address is found.
const char* KhbvPcbRead::InternedNameMet(const KpcbNet* net) const
{
    const char* const* interned = names_.Find(net);
    if (interned == nullptr || *interned == nullptr || net->Name() == nullptr)
        return nullptr;
    return std::strcmp(*interned, net->Name()) == 0 ? *interned : nullptr;
}

// Answers from the per-subnet cache when the subnet is already known, and otherwise falls back to
// the full look-up. A cached null is a valid answer and is returned; only &noNet moves on to the
// terminal, because that answer depends on the primitive and cannot be kept per subnet.
[[gnu::always_inline]] inline const char* KhbvPcbRead::NetNameOf(const KlayLayoutPrim* prim, const PkRodEntry* subnet)
{
    // A subnet met before was checked then: the entry found ahead answers without its checks.
    if (prim != nullptr && subnet != nullptr) {
        if (const char* const* known = subnetNames_.Find(subnet))
            return *known == &noNet ? NetNameOfTerminal(prim) : *known;
    }
    return LookUpNetName(prim);
}

// Completes the one naming that Emit postponed. There is a single slot, so Emit calls this before
// it stores the next primitive, or the earlier one would stay without its net name.
void KhbvPcbRead::NamePendingNet()
{
    if (pendingNet_.prim == nullptr)
        return;
    const PendingNet pending = std::exchange(pendingNet_, PendingNet{});   // named once, even if naming raises
    pending.prim->SetInternedNetName(NetNameOf(pending.source, pending.subnet));
}

void KhbvPcbRead::BeginWalk()
{
    // Dropped, not named: the stored primitive pointer may refer to an object that no longer
    // exists, so it must not be written through.
    pendingNet_ = {};   // a walk that a fault cut short left it, in a display database since cleared
}

void KhbvPcbRead::EndWalk()
{
    NamePendingNet();
}

// The postponed naming still reads its source primitive, for the full look-up or for its terminal.
// If that primitive is about to be released the name has to be set now; release of another
// primitive leaves the slot waiting.
void KhbvPcbRead::BeforeRelease(const PkObject* prim)
{
    if (pendingNet_.prim != nullptr && pendingNet_.source == prim)
        NamePendingNet();
}

// Tries three sources in turn: the subnet named in the stored image, the linked reference object,
// and the terminal whose layout holds the primitive. The first two fill subnetNames_, so later
// primitives of the same subnet need one table look-up.
const char* KhbvPcbRead::LookUpNetName(const KlayLayoutPrim* prim)
{
    if (prim == nullptr)
        return nullptr;
    auto interned = [this](const KpcbNet* net) { return InternedName(net, [](const KpcbNet& n) { return n.Name(); }); };
    // A primitive's net reference is read from its stored image, which names its subnet: no reference is
    // loaded, and the subnet's net is found once per subnet. A primitive without a linked entry (texts,
    // surfaces and holes mostly) has no such image, and its linked object, if any, answers below.
    PkRodEntry* imageSubnet = nullptr;
    PkRodEntry* const linked = prim->GetLinkedEntry();
    if (linked != nullptr && KpcbPrimRefImageOwner(linked, &imageSubnet)) {
        // The image was readable and names no subnet, so loading the reference is skipped and the
        // terminal decides.
        if (imageSubnet == nullptr)
            return NetNameOfTerminal(prim);
        if (const char* const* known = subnetNames_.Find(imageSubnet))
            return *known == &noNet ? NetNameOfTerminal(prim) : *known;
        // A subnet of another class is left to the reference's own look-up below, which reports it.
        if (auto* subnet = KlayClassCast<KpcbSubnet>(PkDatabase::ObjectOfEntry(imageSubnet))) {
            const KpcbNet* net = KlayExpectClass<KpcbNet>(subnet->Links().owner.Get(), subnet);
            const char* name = net != nullptr ? interned(net) : &noNet;
            bool fresh = false;
            // Stored only after the net has been loaded and its name interned, so a fault raised
            // on the way leaves no entry for this subnet and the next primitive tries again.
            subnetNames_.FindOrAdd(imageSubnet, nullptr, &fresh) = name;
            return name == &noNet ? NetNameOfTerminal(prim) : name;
        }
    }
    const auto* reference = KlayClassCast<KpcbPrimRef>(prim->GetLinkedObject());
    const char* name = &noNet;
    if (reference != nullptr) {
        // The name of the reference's subnet's net, found once per subnet by its entry (no load or cast):
        // one look-up per primitive.
        const PkRodEntry* subnet = reference->Links().owner.Entry();
        // Without a subnet entry there is no key to cache under, so the reference is asked for its
        // net each time.
        if (subnet == nullptr) {
            const KpcbNet* net = reference->GetNet();
            name = net != nullptr ? interned(net) : &noNet;
        } else {
            bool fresh = false;
            const char*& known = subnetNames_.FindOrAdd(subnet, nullptr, &fresh);
            if (fresh) {
                const KpcbNet* net = reference->GetNet();
                known = net != nullptr ? interned(net) : &noNet;
            }
            name = known;
        }
    }
    return name == &noNet ? NetNameOfTerminal(prim) : name;
}

// First half of the split look-up: it finds the subnet and asks for its cache slot to be fetched,
// without reading the name. A null result means that nothing can be postponed, and Emit then names
// the primitive at once through the full look-up.
const PkRodEntry* KhbvPcbRead::AskNetNameAhead(const KlayLayoutPrim* prim)
{
    if (prim == nullptr)
        return nullptr;
    // The walk asked for the reference's image before the primitive's figures were made: read now, it
    // names the subnet whose cached name NetNameOf looks up later (the entry itself is read only for a
    // subnet met first).
    const PkRodEntry* subnet = KpcbPrimRefImageOwnerAhead(prim->GetLinkedEntry());
    if (subnet != nullptr)
        subnetNames_.Prefetch(subnet);
    return subnet;
}

// Keeps the answer for the last layout met, which pays off while consecutive primitives share a
// layout. A null layout never counts as a hit, as it would otherwise match a cache that is still
// empty. A terminal without a net gives a null name, and that is kept too.
const char* KhbvPcbRead::NetNameOfTerminal(const KlayLayoutPrim* prim)
{
    auto nameOf = [this](const KpcbCompTerm* terminal) {
        const KpcbNet* net = terminal != nullptr ? KlayClassCast<KpcbNet>(terminal->Net()) : nullptr;
        return InternedName(net, [](const KpcbNet& n) { return n.Name(); });
    };
    const KlayLayout* layout = LayoutOf(prim);
    if (layout == nullptr || layout != netLayout_) {
        // Named before it is kept: a damaged net that raises leaves the layout met before it kept.
        const char* name = nameOf(KlayClassCast<KpcbCompTerm>(layout));
        netLayout_ = layout;
        netLayoutName_ = name;
    }
    return netLayoutName_;
}

// Stops at the first shown primitive, so the cost is small for layers with visible content. The
// iteration position lives in the navigator, not in a local, so a call in the middle of another
// walk over the same navigator would disturb that walk.
int KhbvPcbRead::HasReadablePrims(KtechLayer* layer)
{
    auto* group = layer != nullptr ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
    if (group == nullptr || Navigation() == nullptr)
        return 0;
    for (KlayLayoutPrim* prim = Navigation()->FirstItem(group); prim != nullptr; prim = Navigation()->NextItem()) {
        if (KcamIsOwnerShown(prim))
            return 1;
    }
    return 0;
}

// Registers the layers in a fixed order: four special ones, the conductive, the non-conductive,
// then the partners. With 2 conductive and 3 non-conductive layers, order holds 4 + 5 entries,
// then the outer layer's partner and 5 more, 15 in all. The grid and view settings follow, and are
// left alone when the design has no layout tools.
int KhbvPcbRead::BuildLayerList()
{
    KtechTech* stack = KhbvLayerStack(Database());
    KhbvDisplayDB& database = host_.DisplayDatabase();
    database.SetConductiveLayerCount(stack != nullptr ? stack->List(KtechCondList).Count() : 0);
    if (stack != nullptr) {
        std::vector<KtechLayer*> order;
        for (int slot : {KtechPurposeOuter, KtechPurposeLayoutArea, KtechPurposeHole, KtechPurposeBpnt})
            order.push_back(stack->GetListItem(slot));
        const std::size_t specials = order.size();
        for (int list : {KtechCondList, KtechNonCondList}) {
            for (std::int32_t i = 0; i < stack->List(list).Count(); ++i)
                order.push_back(stack->LayerAt(list, i));
        }
        const std::size_t layersEnd = order.size();
        order.push_back(PartnerOf(stack->GetListItem(KtechPurposeOuter)));
        // Indexed, with the end fixed beforehand, because the loop appends to the vector it reads:
        // iterators could be invalidated by growth, and a live size would make it run over the
        // partners it has just added.
        for (std::size_t i = specials; i < layersEnd; ++i)
            order.push_back(PartnerOf(order[i]));
        for (KtechLayer* layer : order) {
            // The total counts the layers that will report progress one by one. The hole layer is
            // left out because the hole pass adds its own step in ShowProgress.
            if (AddLayer(layer, "", 0) && layer != stack->GetListItem(KtechPurposeHole) && HasReadablePrims(layer))
                ++progressTotal_;
        }
    }
    const KparaViewSettings settings = ViewSettingsOf(Database());
    const KparaLayTools* tools = settings.params.layTools;
    if (tools == nullptr)
        return 1;
    // Works on a copy, so the design's stored grid set is not altered by the choice below. Without
    // a third set, a default-constructed one is used.
    KparaGridSet current = settings.grids[2] != nullptr ? *settings.grids[2] : KparaGridSet();
    if ((host_.OpenMode() & 2) != 0 && settings.grids[1] != nullptr) {
        const KparaGridSet& board = *settings.grids[1];
        const bool noPitch = board.pairs[1].first == 0 || board.pairs[1].second == 0;
        // Only the point pairs are replaced. If either value of the board set's pair 1 is zero,
        // all four pairs come from set 0, provided that set exists; otherwise the board set's
        // pairs are used even with the zero.
        current.pairs = noPitch && settings.grids[0] != nullptr ? settings.grids[0]->pairs : board.pairs;
    }
    auto point = [&](int pair) { return KgeoPoint{current.pairs[pair].first, current.pairs[pair].second}; };
    host_.SetGrid(point(0), point(1), point(2), point(3));
    host_.SetGridShown(tools->HasFlag6());
    if (settings.displaySet != nullptr) {
        const std::uint32_t flags = settings.displaySet->flags;
        // The argument order differs from the bit order: bit 1 first, then bit 2, then bit 0.
        host_.SetViewFlags((flags >> 1) & 1, (flags >> 2) & 1, flags & 1);
    }
    return 1;
}

int KhbvPcbRead::LayerName(const KtechLayer* layer, KhbvLayerNames* names) const
{
    return KhbvNameLayer(KhbvLayerStack(Database()), layer, pass_ == kPassHoles, names) ? 1 : 0;
}

// The hole, wire bond and padstack passes are not in the total that BuildLayerList counted, so
// each call from them first raises the total by one. The counter is raised after formatting, so
// the line shows the number of steps reported before this one.
int KhbvPcbRead::ShowProgress(const char* name, int dataSide)
{
    if (pass_ == kPassHoles || pass_ == kPassWireBonds || pass_ == kPassPadstacks)
        ++progressTotal_;
    const int message = pass_ == kPassLayers && dataSide == 0 ? kMsgDocLayer : kMsgDataLayer;
    const char* line = KcamAppErrorLog().Format(message, 0, progressCounter_, progressTotal_, name != nullptr ? name : "");
    ++progressCounter_;
    host_.ShowProgress(line);
    return 1;
}

// Works out the display layer name and side for the current layer and pass, and reports progress.
// Emit calls it only when the layer or the pass changed. The old pass is compared before
// previousPass_ is overwritten at the end, as the single report per pass depends on that
// comparison.
void KhbvPcbRead::NameLayerOfEmission()
{
    const bool passChanged = !named_ || previousPass_ != pass_;
    const int previousPass = previousPass_;
    KhbvLayerNames names;
    LayerName(currentLayer_, &names);
    // The alternative name wins when there is one; ApplyPredefinedGroups picks in the same way, so
    // the names in the groups match those of the display layers.
    layerName_ = names.other.Length() > 0 ? names.other : names.name;
    dataSide_ = names.documentation == 0 ? 1 : 0;
    switch (pass_) {
    case kPassLayers:
        ShowProgress(layerName_.Text(), dataSide_);
        break;
    case kPassHoles:
        // In the hole pass the figures of the hole layer go to the separate display layer WIR-H,
        // which ApplyLayerDisplay sets up from the same hole layer's settings.
        if (layerName_ == "HOLE")
            layerName_ = "WIR-H";
        if (passChanged)
            ShowProgress(layerName_.Text(), dataSide_);
        break;
    case kPassWireBonds:
        // Wire bonds share one data-side layer whatever the current layer is, so a layer change
        // within the pass gives no new progress line.
        dataSide_ = 1;
        layerName_ = "WBOND";
        if (passChanged)
            ShowProgress(layerName_.Text(), dataSide_);
        break;
    case kPassPadstacks:
        if (previousPass != kPassPadstacks)
            ShowProgress("PADSTK", dataSide_);
        break;
    default:
        break;
    }
    previousLayer_ = currentLayer_;
    previousPass_ = pass_;
    named_ = true;
    // Forgets the display layer found for the old name. Without this Emit would go on adding
    // primitives to the previous layer.
    emissionLayer_ = nullptr;
}

void KhbvPcbRead::WarnUnknownFont(const KgeoFigure& figure) const
{
    const auto* text = dynamic_cast<const KgeoVectorText*>(&figure);
    if (text == nullptr || KgeoIsKnownFontNumber(text->FontNumber()))
        return;
    double at[2] = {};
    // The position is converted to the board unit so that the warning tells the user where the
    // text lies.
    KcamToBoardUnit(at, text->origin);
    KcamAppErrorLog().Warning(kMsgUnknownFont, static_cast<int>(text->FontNumber()), at[0], at[1]);
    KcamAppErrorLog().Flush();
}

// Returns whether the top primitive's layout is a terminal, which Emit uses to mark pins.
// Numbering the component is a side step. The layout's component and terminal are kept from one
// emission to the next, so the casts run again only when the layout changes or is null.
[[gnu::always_inline]] inline bool KhbvPcbRead::DescribeComponent(KhbvDBPrim& prim, KhbvDisplayDB& database)
{
    if (pass_ == kPassWireBonds)
        return DescribeWireBondComponent(prim, database);
    if (topPrim_ == nullptr)
        return false;
    KlayLayout* layout = LayoutOf(topPrim_);
    if (layout == nullptr || layout != describedLayout_)
        MeetLayout(layout);
    if (describedComp_ != nullptr)
        NumberComponent(prim, database, describedComp_, describedTerminal_);
    return describedTerminal_ != nullptr;
}

void KhbvPcbRead::MeetLayout(KlayLayout* layout)
{
    describedComp_ = ComponentOfLayout(layout, &describedTerminal_);
    describedLayout_ = layout;
}

// Here the two answers come from different places: the component and pin numbers from the terminal
// at the bond's source, the returned flag from the layout of the top primitive. The cached layout
// of the other passes is neither used nor changed.
bool KhbvPcbRead::DescribeWireBondComponent(KhbvDBPrim& prim, KhbvDisplayDB& database)
{
    KpcbComp* comp = sourceTerminal_ != nullptr ? sourceTerminal_->Comp() : nullptr;
    const bool topIsTerminal = KlayClassCast<KpcbCompTerm>(LayoutOf(topPrim_)) != nullptr;
    if (comp != nullptr)
        NumberComponent(prim, database, comp, sourceTerminal_);
    return topIsTerminal;
}

void KhbvPcbRead::NumberComponent(KhbvDBPrim& prim, KhbvDisplayDB& database, KpcbComp* comp, KpcbCompTerm* terminal)
{
    KhbvCompRecord* record = database.Components().FindOrAdd(comp, Navigation(), database);
    // A component without a positive number leaves the primitive unnumbered, and its pin is not
    // looked up either.
    if (record == nullptr || record->number <= 0)
        return;
    prim.SetComponentNumber(record->number);
    if (KhbvPinRecord* pin = terminal != nullptr ? record->FindOrAddPin(terminal, Navigation()) : nullptr)
        prim.SetPinIndex(pin->index);
}

// Remembers the last two padstacks, so a run that alternates between A and B finds both without
// touching the name table. A miss moves the newer entry to the second place and drops the older; a
// hit does not reorder them.
const char* KhbvPcbRead::PadstackNameOf(const KlayPadstk* padstack)
{
    for (const KnownPadstack& known : knownPadstacks_) {
        if (known.padstack == padstack)
            return known.name;
    }
    const char* name = InternedName(padstack, [](const KlayPadstk& p) { return p.GetNameText(); });
    knownPadstacks_[1] = knownPadstacks_[0];
    knownPadstacks_[0] = {padstack, name};
    return name;
}

// In the main board the number is already the right one; inside a placed board it is translated to
// the panel's numbering.
int KhbvPcbRead::PanelLayerNumber(int layer) const
{
    return Navigation() == nullptr || Navigation()->CurrentAssembly() == nullptr
               ? layer
               : KcamPanelLayerNumber(Navigation(), layer);
}

// Fills in the hole data or the pad kind, then the layer span. It may change currentKind_, so Emit
// calls it before testing the kind for areas, holes and surfaces and before storing it in the
// noun.
void KhbvPcbRead::DescribePadstack(KhbvDBPrim& prim, KhbvNounFields& noun, const KlayPadstkRefer& placement,
                                   KlayPadstk* padstack, KlayDatabase* current)
{
    if (padstack != nullptr)
        prim.SetInternedPadstackName(PadstackNameOf(padstack));
    if (pass_ == kPassHoles) {
        const KlayPadstkHole* hole = padstack != nullptr ? padstack->GetItem(0) : nullptr;
        if (hole != nullptr) {
            noun.SetHoleType(hole->attribute1);
            noun.SetHoleAttribute(hole->attribute2 & 7);
        }
        noun.SetPlated(padstack != nullptr && (padstack->Flags() & 1) != 0 ? 1 : 0);
    } else {
        // The default for a placed padstack; it stands unless the instance test further down finds
        // an edited pad.
        currentKind_ = KhbvKindPadRef;
    }
    // Stored layer numbers count from 0 and the display's from 1: a placement over layers 0 to 3
    // is shown as 1 to 4 in the main board.
    prim.SetFirstLayer(PanelLayerNumber(placement.FirstLayer()) + 1);
    prim.SetLastLayer(PanelLayerNumber(placement.LastLayer()) + 1);
    // Only an instance keeps shapes of its own (a placement's kind tells it without a cast).
    const bool instanceKind = topPrim_ != nullptr && topPrim_->PrimKind() == KlayPrimPadstkInst;
    const auto* instance = instanceKind ? KlayClassCast<KlayPadstkInst>(topPrim_) : nullptr;
    if (instance != nullptr && pass_ != kPassHoles && itemLayer_ != nullptr) {
        // An instance that keeps its own shapes on the layer holds an edited pad there: its own list of the
        // conductive layer (in a panel the item layer is the placed board's, counted in that board's stack)
        // or of the optional pad keyed by the non-conductive layer's number.
        bool edited = false;
        if (itemLayer_->IsCondLayer()) {
            // The instance's lists start at its own first layer, so the stack index is shifted:
            // conductive index 3 with first layer 1 looks at list 2. A layer above the instance's
            // span gives a negative index, one below it an index past the count, and both mean
            // that the pad is not edited.
            const int index = ConductiveIndexOfItemLayer(current) - instance->FirstLayer();
            edited = index >= 0 && index < instance->LayerListCount() && instance->LayerListAt(index) != nullptr;
        } else if (itemLayer_->IsNonCondLayer()) {
            edited = instance->FindOptPadList(itemLayer_->GetNumber()) != nullptr;
        } else {
            return;
        }
        currentKind_ = edited ? KhbvKindPadInst : KhbvKindPadRef;
    }
}

bool KhbvPcbRead::IsHoleKind(int kind)
{
    return kind == KhbvKindHole || kind == KhbvKindObHole || kind == KhbvKindSqHole || kind == KhbvKindBasePoint;
}

void KhbvPcbRead::DescribeHoleKinds(KhbvDBPrim& prim, KhbvNounFields& noun) const
{
    const int conductive = host_.DisplayDatabase().ConductiveLayerCount();
    if (currentKind_ == KhbvKindHole) {
        if (const auto* hole = KlayClassCast<KlayHole>(currentPrim_)) {
            noun.SetHoleType(hole->fields.attribute1);
            noun.SetHoleAttribute(hole->fields.attribute2 & 7);
            prim.SetFirstLayer(KcamPanelLayerNumber(Navigation(), hole->fields.value1) + 1);
            const int last = KcamPanelLayerNumber(Navigation(), hole->fields.value2) + 1;
            // The last layer is capped at the conductive layer count: with 4 conductive layers, a
            // translated value of 5 becomes 6 and is then cut to 4.
            prim.SetLastLayer(std::min(last, conductive));
        }
    } else if (currentKind_ == KhbvKindObHole || currentKind_ == KhbvKindSqHole) {
        if (const auto* hole = KlayClassCast<KlayObHole>(currentPrim_))
            noun.SetHoleType(hole->fields.attribute1);
        // These two kinds are shown as spanning all conductive layers, from 1 to the count.
        prim.SetFirstLayer(1);
        prim.SetLastLayer(conductive);
    } else if (currentKind_ == KhbvKindBasePoint) {
        if (const auto* base = dynamic_cast<const KlayBasePoint*>(currentPrim_)) {
            prim.SetPadName(base->Name());
            KgeoPoint at;
            base->ReferencePoint(&at);
            // The source is passed as a copy because the same point receives the result; the
            // translation then never reads a coordinate it has already overwritten.
            KhbvPointInPanel(&at, Navigation(), KgeoPoint(at));
            prim.SetReferencePoint(at);
        }
    }
}

// The outline of a board placed in a panel, drawn on the panel's board layer: its assembly path and angle.
void KhbvPcbRead::DescribeAssemblyOutline(KhbvDBPrim& prim, KhbvNounFields&)
{
    KhbvBoardNav* nav = Navigation();
    KtechTech* stack = KhbvLayerStack(Database());
    // Surfaces on other layers keep their kind and get no assembly data. The navigator is used
    // without a test, as Emit calls this only inside an assembly.
    if (stack == nullptr || currentLayer_ != stack->GetListItem(KtechPurposeOuter))
        return;
    currentKind_ = KhbvKindBoardAssy;
    const KString path(nav->CurrentAssemblyId());
    prim.SetPadName(path.Text());
    float angle = nav->CurrentAssembly() != nullptr ? static_cast<float>(nav->CurrentAssembly()->GetAngle()) : 0.0f;
    const int colon = path.FindChar(':');
    // For a path with exactly one colon, the outer board's angle is added to the inner one's: for
    // "A:B" with A at 90 and B at 45 the result is 135. The sum is not brought back under a full
    // turn, and a path with two colons, such as "A:B:C", keeps only the current board's angle.
    if (nav->CurrentDepth() >= 2 && colon > 0 && path.FindChar(':', colon + 1) < 0) {
        const KlayBoardAssy* outer = nav->FindAssembly(path.Mid(0, colon).Text());
        if (outer != nullptr)
            angle += static_cast<float>(outer->GetAngle());
    }
    prim.SetAngle(angle);
}

int KhbvPcbRead::ConductiveIndexOfItemLayer(KlayDatabase* database)
{
    // The index depends on both the layer and the database whose stack it is counted in, so a
    // change of either one makes the kept value invalid. A layer that is not conductive is kept as
    // -1, which callers treat as having no index.
    if (itemLayer_ != indexedLayer_ || database != indexedDatabase_) {
        indexedLayer_ = itemLayer_;
        indexedDatabase_ = database;
        layerIndex_ = itemLayer_ != nullptr && itemLayer_->IsCondLayer() ? KhbvConductiveIndex(database, itemLayer_) : -1;
    }
    return layerIndex_;
}

bool KhbvPcbRead::IsClearanceOfTopPrim(const KhbvLayerPad& pad, const KlayPadstkRefer* placement,
                                       KlayDatabase* current)
{
    int index = -1;
    // A placement found by the pad look-up brings its own conductive index, and both are taken
    // together. Otherwise the caller's placement is paired with the item layer's index. With no
    // placement at all the index stays -1, which keeps the null pointer below from being used.
    if (pad.placement != nullptr) {
        placement = pad.placement;
        index = pad.conductiveIndex;
    } else if (placement != nullptr) {
        index = ConductiveIndexOfItemLayer(current);
    }
    const int variant = index >= 0 ? placement->GetLayerVariant(index) : -1;   // -1 outside its range
    return variant == 2 || variant == 3;
}

KhbvFigureArena* KhbvPcbRead::FigureArena()
{
    return &host_.DisplayDatabase().FigureArena();
}

// Turns the figures of one walk step into a display primitive. The order matters: the earlier
// primitive's net is named first, the figures are checked and measured before they are handed
// over, the layer is named before it is looked up, and the kind goes into the noun only after the
// describing steps that may change it.
void KhbvPcbRead::Emit(std::vector<KgeoFigure*>& figures)
{
    if (figures.empty())
        return;
    KhbvDisplayDB& database = host_.DisplayDatabase();
    // In the main board (no current assembly) the database is the one read and the assembly number 0.
    const bool inAssembly = Navigation() != nullptr && Navigation()->CurrentAssemblyId() != nullptr;
    KlayDatabase* current = inAssembly ? CurrentAssemblyDatabase() : Database();
    const int topKind = topPrim_ != nullptr ? topPrim_->PrimKind() : -1;
    const bool padstackKind = topKind == KlayPrimPadstkRefer || topKind == KlayPrimPadstkInst;
    const bool padKind = topKind == KlayPrimPadRefer || topKind == KlayPrimPadInst || padstackKind;
    // The net is taken from the current primitive, the one that carries the figures, and from the
    // top primitive only when there is no current one.
    const KlayLayoutPrim* named = currentPrim_ != nullptr ? currentPrim_ : topPrim_;
    // Asked for before the previous primitive is named, so this fetch is already under way while
    // that other work runs.
    const PkRodEntry* subnet = AskNetNameAhead(named);
    NamePendingNet();
    const KhbvLayerPad layerPad = pass_ == kPassWireBonds || !padKind ? KhbvLayerPad{} : PadOfTopPrim(current);
    const KlayPadTemp* pad = layerPad.pad;

    // Owned here until the database takes it: a damaged design may raise while it is described.
    auto owned = std::make_unique<KhbvDBPrim>();
    KhbvDBPrim* prim = owned.get();
    // The number is set only inside an assembly; a main board primitive keeps the one it was
    // constructed with.
    if (inAssembly && database.BoardAssemblies() != nullptr)
        prim->SetAssemblyNumber(KhbvNavigatorAssemblyNumber(database.BoardAssemblies(), Navigation()));
    KhbvNounFields noun;
    for (const KgeoFigure* figure : figures) {
        if (figure->TypeCode() == KgeoTypeText)
            WarnUnknownFont(*figure);
    }
    // Measured while the list is in hand, the box goes to the database with the primitive, which so does
    // not walk its figures again.
    KgeoBoxRep box;
    const bool measured = KhbvFiguresBox(figures, &box);
    prim->AdoptFigures(figures, &database.FigureArena());
    // The display layer is named anew only when the layer or the pass changed since the previous emission.
    if (!named_ || previousLayer_ != currentLayer_ || previousPass_ != pass_)
        NameLayerOfEmission();
    const std::int32_t dataSide = dataSide_;
    const bool topIsTerminal = DescribeComponent(*prim, database);
    // No subnet was found ahead, so the full look-up runs now. In the other case the name is left
    // to NamePendingNet through the slot filled at the end.
    if (subnet == nullptr)
        prim->SetInternedNetName(NetNameOf(named, nullptr));
    // The placement of a padstack primitive (a pad primitive has none): the look-up's, else cast once for
    // the emission.
    const KlayPadstkRefer* placement = layerPad.placement;
    // Both padstack kinds have to cast to KlayPadstkRefer, because DescribePadstack takes the
    // placement by reference.
    if (placement == nullptr && (pad != nullptr || padstackKind))
        placement = KlayClassCast<KlayPadstkRefer>(topPrim_);
    if (pad != nullptr) {
        noun.SetPadFlag(pad->Flags() & 1);
        if (IsClearanceOfTopPrim(layerPad, placement, current))
            noun.SetClearance(2);
        KgeoPoint at;
        topPrim_->ReferencePoint(&at);
        // Read from the database once per reader; a negative value means not read yet.
        if (databaseKind_ < 0)
            databaseKind_ = Database()->GetKind();
        if (databaseKind_ == 7)
            KhbvPointInPanel(&at, Navigation(), KgeoPoint(at));
        prim->SetReferencePoint(at);
        // Neighbouring emissions often share a pad, so its name is kept. The name is set before
        // the pad it belongs to, so a fault while naming cannot leave a new pad paired with the
        // old name.
        if (pad != lastPad_) {
            lastPadName_ = InternedName(pad, [](const KlayPadTemp& p) { return p.GetNameText(); });
            lastPad_ = pad;
        }
        prim->SetInternedPadName(lastPadName_);
    }
    if (padstackKind)
        DescribePadstack(*prim, noun, *placement,
                         layerPad.placement != nullptr ? layerPad.padstack : placement->Padstack(), current);
    if (const auto* area = currentKind_ == KhbvKindArea ? dynamic_cast<const KlayArea*>(currentPrim_) : nullptr) {
        // The two limits treat zero differently: a lower value of 0 is not passed on, while an
        // upper value of 0 is a real height and is set.
        if (area->lowValue > 0)
            prim->SetLowerHeight(area->lowValue);
        if (area->highValue >= 0)
            prim->SetUpperHeight(area->highValue);
        prim->SetAreaText(area->GetName());
    }
    // When both pointers are the same primitive, the answer from DescribeComponent is reused and
    // the cast is saved.
    const bool currentIsTerminal =
        currentPrim_ == topPrim_ ? topIsTerminal : KlayClassCast<KpcbCompTerm>(LayoutOf(currentPrim_)) != nullptr;
    if (currentIsTerminal || topIsTerminal || (pass_ == kPassWireBonds && sourceTerminal_ != nullptr))
        prim->MarkPin(1);
    if (IsHoleKind(currentKind_))
        DescribeHoleKinds(*prim, noun);
    if (currentKind_ == KhbvKindSurface && inAssembly)
        DescribeAssemblyOutline(*prim, noun);
    noun.SetKind(currentKind_);
    // The display layer is searched by name only after a renaming or when the host has switched to
    // another display database; otherwise consecutive emissions go straight to the kept one.
    if (emissionLayer_ == nullptr || emissionDatabase_ != &database) {
        emissionLayer_ = database.LayerOf(layerName_.Text(), dataSide);
        emissionDatabase_ = &database;
    }
    // Ownership passes to the database here. The raw pointer is still used for the pending net, so
    // the primitive has to live in the database until it is named, at the latest when the walk
    // ends.
    database.AddMeasuredPrimTo(*emissionLayer_, noun, owned.release(), measured ? &box : nullptr);
    // The net of a primitive whose subnet was found ahead is named at the next emission or at the walk's
    // end: the cached name, asked for now, then has the walk's next step to arrive (read here, it was a
    // wait on memory every emission).
    if (subnet != nullptr)
        pendingNet_ = {prim, named, subnet};
}

// Sets the colour from the sixth word and the mode from the fifth. Mode 3 becomes display mode 1,
// and 0, 1, 2 and 4 become 0. The cast to unsigned turns negative values into large ones, so they
// leave the mode unchanged just like values above 4. Returns 0 when there is nothing to apply.
int KhbvPcbRead::ApplyDisplayRecord(const KparaLayerAttr* entry, KhbvDispLayer* layer)
{
    if (entry == nullptr || layer == nullptr)
        return 0;
    // The entry's words in stored order: the fourth holds the display mode, the fifth the colour number.
    layer->SetColour(entry->sixth);
    const auto mode = static_cast<std::uint32_t>(entry->fifth);
    if (mode <= 4)
        layer->SetMode(mode == 3 ? 1 : 0);
    return 1;
}

int KhbvPcbRead::ApplyLayerDisplay(KhbvDispLayerList& list)
{
    KtechTech* stack = KhbvLayerStack(Database());
    const KparaViewSettings settings = ViewSettingsOf(Database());
    auto comment = [](KtechLayer* layer, KhbvDispLayer* display) {
        KString text;
        if (KcamGetComment(layer, &text) && text.Length() > 0)
            display->SetComment(text.Text());
    };
    // Both sides of a layer: the data side from the layer's entries, the documentation side from its
    // partner's colour entry in the first table.
    auto apply = [&](const char* name, KtechLayer* layer, int visibilityGroup, int colourGroup, bool withPartner) {
        if (layer == nullptr)
            return;
        // One entry carries both sides: bit 0 shows the data side and bit 1 the documentation
        // side. A value of 2 thus shows the documentation only, and a missing entry, read as 0,
        // hides both.
        const std::int32_t shown = VisibilityOf(settings, visibilityGroup, layer->GetNumber());
        KhbvDispLayer* data = list.FindOrAdd(name, 0);
        data->SetVisible(shown & 1);
        ApplyDisplayRecord(ColourEntryOf(settings, colourGroup, layer->GetNumber()), data);
        comment(layer, data);
        if (!withPartner)
            return;
        KhbvDispLayer* documentation = list.FindOrAdd(name, 1);
        documentation->SetVisible((shown >> 1) & 1);
        const KtechLayer* partner = PartnerOf(layer);
        if (partner != nullptr)
            ApplyDisplayRecord(ColourEntryOf(settings, kSpecialGroup, partner->GetNumber()), documentation);
    };
    if (stack != nullptr) {
        apply("BOARD", stack->GetListItem(KtechPurposeOuter), kSpecialGroup, kSpecialGroup, true);
        apply("LAYOUT", stack->GetListItem(KtechPurposeLayoutArea), kSpecialGroup, kSpecialGroup, false);
        apply("HOLE", stack->GetListItem(KtechPurposeHole), kSpecialGroup, kSpecialGroup, false);
        // WIR-H has no layer of its own: it takes the hole layer's visibility, colour and comment,
        // and is made only for a design with conductive layers.
        if (stack->List(KtechCondList).Count() > 0)
            apply("WIR-H", stack->GetListItem(KtechPurposeHole), kSpecialGroup, kSpecialGroup, false);
    }
    // Wire bonds have no technology layer to read from, so only their visibility comes from the
    // settings, while colour and mode are fixed.
    KhbvDispLayer* wireBonds = list.FindOrAdd("WBOND", 0);
    wireBonds->SetVisible(settings.wireBondFlag);
    wireBonds->SetColour(1);
    wireBonds->SetMode(0);
    if (stack != nullptr && (host_.OpenMode() & 4) != 0)
        apply("BPNT", stack->GetListItem(KtechPurposeBpnt), kSpecialGroup, kSpecialGroup, false);
    if (stack != nullptr) {
        const KhbvBoardLayerList layers(stack);
        std::vector<KhbvBoardLayerItem*> items;
        if (layers.RulesByAreaItem() != nullptr)
            items.push_back(layers.RulesByAreaItem());
        for (int i = 0; i < layers.Count(); ++i)
            items.push_back(layers.ItemAt(i));
        for (const KhbvBoardLayerItem* item : items) {
            if (item->TechLayer() == nullptr)
                continue;
            const bool conductive = item->kind == 2;
            // Conductive layers are named by position, counted from 1, so index 0 becomes "WIR1".
            // Others use their own name, with a null text replaced by an empty one because
            // std::string cannot be built from null.
            const std::string name = conductive ? "WIR" + std::to_string(item->ConductiveIndexAt(0) + 1)
                                                : std::string(item->name.Text() != nullptr ? item->name.Text() : "");
            const int group = conductive ? kConductiveGroup : kNonConductiveGroup;
            apply(name.c_str(), item->TechLayer(), group, group, true);
        }
    }
    ApplyPredefinedGroups(host_.DisplayDatabase());
    return 1;
}

// The visible-layer groups of the design's layer reference table (parameter kind 7): the layers whose
// bits are set in a group's six bit sets, by their display names ("[DOC]" before documentation sides).
void KhbvPcbRead::ApplyPredefinedGroups(KhbvDisplayDB& database)
{
    const KparaViewSettings settings = ViewSettingsOf(Database());
    const auto* table = dynamic_cast<const KparaLayerRefsTbl*>(settings.params.byKind[KparaKindLayerRefsTbl]);
    KtechTech* stack = KhbvLayerStack(Database());
    if (table == nullptr || stack == nullptr)
        return;
    for (std::int32_t g = 0; g < table->Count(); ++g) {
        const KparaLayerRefs* refs = table->SetAt(g);
        const char* groupName = refs != nullptr ? refs->Name().Text() : nullptr;
        if (groupName == nullptr || *groupName == '\0')
            continue;
        KhbvVisLayGrpMgr& groups = database.LayerGroups();
        // A group that already exists under this name is extended, not replaced.
        KhbvVisLayGrp* group = groups.FindPredef(groupName) != nullptr ? groups.FindPredef(groupName)
                                                                      : groups.AddPredef(groupName);
        if (group == nullptr)
            continue;
        std::vector<std::string> data;
        std::vector<std::string> documentation;
        auto add = [&](const KtechLayer* layer, bool partner) {
            KhbvLayerNames names;
            if (layer == nullptr || !KhbvNameLayer(stack, partner ? PartnerOf(layer) : layer, false, &names))
                return;
            const KString& shown = names.other.Length() > 0 ? names.other : names.name;
            (names.documentation == 1 ? documentation : data).emplace_back(shown.Text() != nullptr ? shown.Text() : "");
        };
        for (int side = 0; side < 2; ++side) {
            // The six sets come in pairs of data and documentation: 0 and 1 for the special
            // layers, 2 and 3 for the conductive, 4 and 5 for the non-conductive ones. Special
            // layers are picked by slot, the others by layer number.
            const KparaBitmap* specials = refs->BitmapAt(side);
            for (int slot = 0; slot < 10; ++slot) {
                if (!BitSet(specials, slot))
                    continue;
                // The base point name is listed even if the stack has no such layer, whereas add
                // would skip a null layer.
                if (slot == KtechPurposeBpnt && stack->GetListItem(slot) == nullptr && side == 0)
                    data.emplace_back("BPNT");
                else
                    add(stack->GetListItem(slot), side == 1);
            }
        }
        // The hole bit stands for two display layers, as holes are shown under both HOLE and
        // WIR-H.
        if (BitSet(refs->BitmapAt(0), KtechPurposeHole))
            data.emplace_back("WIR-H");
        for (int list : {KtechCondList, KtechNonCondList}) {
            const int base = list == KtechCondList ? 2 : 4;
            for (std::int32_t i = 0; i < stack->List(list).Count(); ++i) {
                const KtechLayer* layer = stack->LayerAt(list, i);
                const int number = layer != nullptr ? layer->GetNumber() : -1;
                if (BitSet(refs->BitmapAt(base), number))
                    add(layer, false);
                if (BitSet(refs->BitmapAt(base + 1), number))
                    add(layer, true);
            }
        }
        // The prefix is put on before the lists are joined, so a layer's two sides remain
        // different names and the duplicate test below does not merge them.
        for (std::string& name : documentation)
            name.insert(0, "[DOC]");
        data.insert(data.end(), documentation.begin(), documentation.end());
        for (const std::string& name : data) {
            if (!group->HasLayerName(name.c_str()))
                group->AddLayerName(name.c_str());
        }
    }
}

// Collects the nets of the opened sub-boards and then of the main board, sorts them and gives them
// keys. Nets of the same name share one display net, with a separate assembly net for each
// assembly number. Returns 0 when a panel has no assembly table or the main board has no net
// dictionary.
int KhbvPcbRead::BuildNets(KhbvDisplayDB& database)
{
    KhbvDispNetMgr& nets = database.DisplayNets();
    KhbvNetMgr& assemblyNets = database.AssemblyNets();
    // The display net of each net whose name the read interned (held by primitives), by that interned name;
    // keys given before are not kept by name while new ones are given.
    std::vector<std::pair<const char*, const KhbvDispNet*>> interned;
    database.SetNetKeysByName({});
    // The objects whose names the read interned (nets, with a few pads and padstacks) are about the nets
    // to add: a board's nets are each met by their primitives, and each makes one assembly net.
    const std::size_t met = names_.Count();
    interned.reserve(met);
    nets.Reserve(met);
    assemblyNets.Reserve(met);
    auto addNets = [&](KlayDatabase* source, const std::vector<std::int32_t>& numbers) {
        auto* root = source != nullptr ? dynamic_cast<KpcbContainer*>(source->GetBoardRoot()) : nullptr;
        KpcbBoard* board = root != nullptr ? root->Board() : nullptr;
        if (board == nullptr || board->NetDict() == nullptr)
            return false;
        KlayDictIter it;
        board->StartBoardNets(it);
        for (KlayObject* object = it.Current(); object != nullptr; object = it.Next()) {
            const auto* net = dynamic_cast<const KpcbNet*>(object);
            if (net == nullptr || net->Name() == nullptr)
                continue;
            KhbvDispNet* display = nets.FindOrAdd(net->Name());
            // A display net whose name could not be copied is not indexed: the look-up by text misses it,
            // and so does the table.
            const char* name = display->Name().Text() != nullptr ? InternedNameMet(net) : nullptr;
            // The pointer is used again after more nets have been added and the list sorted, so
            // the display nets have to stay at their addresses through both.
            if (name != nullptr)
                interned.emplace_back(name, display);
            display->SetClassWord(*net);
            // Only a positive value sets the colour and shows the net. If several boards share the
            // net name, the last positive value wins, and a later zero does not undo it.
            if (net->GetMember11() > 0) {
                display->SetColour(net->GetMember11());
                display->SetVisible(1);
            }
            for (std::int32_t number : numbers)
                assemblyNets.FindOrAdd(net->Name(), number);
        }
        return true;
    };
    if (KhbvBoardNav* nav = Navigation()) {
        if (database.BoardAssemblies() == nullptr)
            return 0;
        const auto& table = nav->PanelManager().AssemblyTable();
        for (int s = 0; s < nav->SubBoardCount(); ++s) {
            KlayDatabase* sub = nav->PanelManager().SubBoardEntry(s).database;
            if (sub == nullptr || !sub->IsOpened())
                continue;
            std::vector<std::int32_t> numbers;
            for (const KhbvAssemblyEntry& entry : table) {
                // One sub-board can be placed several times, so the numbers of all table entries
                // that lead to this database are gathered. A negative index refers to no sub-board
                // and is passed over before it can be used.
                const KhbvDBBoardAssy* record = entry.sbIdx >= 0 &&
                                                        nav->PanelManager().SubBoardEntry(entry.sbIdx).database == sub
                                                    ? database.BoardAssemblies()->Find(entry.unqAsyID.Text())
                                                    : nullptr;
                if (record != nullptr)
                    numbers.push_back(record->number);
            }
            // The result is not looked at: a sub-board without nets is passed over, whereas the
            // same answer for the main board ends the build.
            addNets(sub, numbers);
        }
    }
    if (!addNets(Database(), {0}))
        return 0;
    nets.SortByName();
    assemblyNets.SortByNameAs(nets);   // every assembly net's name is a display net's
    // Keys follow the sorted order and start at 2, so the first name gets 2 and the third 4.
    // Sorting afterwards would break that link between key and position.
    for (int i = 0; i < nets.Count(); ++i)
        nets.At(i)->SetKey(i + 2);
    KhbvAddressTable<std::int32_t> keys;
    keys.Reserve(interned.size());
    for (const auto& [name, display] : interned) {
        bool fresh = false;
        // Filled only now because the keys did not exist while the nets were collected. A name met
        // in several boards writes the same display net's key again, so duplicates do no harm.
        keys.FindOrAdd(name, 0, &fresh) = display->Key();
    }
    database.SetNetKeysByName(std::move(keys));
    return 1;
}
