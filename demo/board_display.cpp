// A board's figures into a display list by layer, net and kind: see board_display.h.
#include "demo/board_display.h"

#include <algorithm>
#include <limits>
#include <filesystem>
#include <memory>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_txn.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_net.h"
#include "model/netlist/kpcb_subnet.h"
#include "objectdb/pk_exception.h"
#include "pattern/kpat_mesh_plane.h"

namespace {

// The messages on the error stack, newest first, as " (messages a, b)"; empty when there are none.
std::string StackedMessages()
{
    // With codes 12 and 7 on the stack, 12 being the newer, the loop builds " (messages 12, 7" and
    // the return adds the closing bracket. When Top() is below zero the loop does not run and the
    // text stays empty, so callers can append the result without checking it.
    std::string text;
    for (int i = 0; i <= KErrorStack::Top(); ++i)
        text += (i == 0 ? " (messages " : ", ") + std::to_string(KErrorStack::CodeAt(i));
    return text.empty() ? text : text + ")";
}

// Ends the read transaction and closes the database however the build leaves.
class OpenBoard {
public:
    // Made only after the database has opened, because the destructor closes it unconditionally. A
    // read transaction that cannot start is remembered rather than thrown, and BuildFile asks
    // Reading() before it touches the model.
    explicit OpenBoard(KlayDatabase& database) : database_(database) { reading_ = KlayTxnBeginRead() != 0; }
    ~OpenBoard()
    {
        // Only a transaction that did begin is ended, and it ends before the database beneath it
        // is closed.
        if (reading_)
            KlayTxnEnd();
        database_.Close(false, 0);
    }
    // A copy would end the transaction and close the database a second time.
    OpenBoard(const OpenBoard&) = delete;
    OpenBoard& operator=(const OpenBoard&) = delete;
    bool Reading() const { return reading_; }

private:
    KlayDatabase& database_;
    bool reading_ = false;
};

// The layout layers of a technology list, in list order.
void AppendLayers(const KtechTech& tech, int list, std::vector<const KtechLayer*>& layers)
{
    // Entries without a layout layer are dropped here, so BuildDatabase can use GetLayoutLayer()
    // of every collected layer without a null check.
    for (std::int32_t i = 0; i < tech.List(list).Count(); ++i) {
        const KtechLayer* layer = tech.LayerAt(list, i);
        if (layer != nullptr && layer->GetLayoutLayer() != nullptr)
            layers.push_back(layer);
    }
}

}  // namespace

// The colour count is raised to at least 1 because Leaf takes a remainder by it. The draw mode
// created here serves all the board figures and belongs to the builder until the destructor
// destroys it.
BoardDisplayBuilder::BoardDisplayBuilder(KgrDisplayList& list, int colours)
    : list_(list), colours_(std::max(colours, 1)), mode_(KgrCreateMode(KgrModeDraw))
{
}

BoardDisplayBuilder::~BoardDisplayBuilder()
{
    KgrDestroyMode(mode_);
}

// Returns true once the whole board has been walked. On failure it returns false with a message
// that starts with the path, so error must not be null; on success error is left untouched.
// Records go straight into the list and the result, so whatever was added before damaged data was
// met stays there.
bool BoardDisplayBuilder::BuildFile(const std::string& path, PkClassTable* classes, std::string* error)
{
    // The overload taking an error code reports a failed lookup as false instead of throwing.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(path, missing)) {
        *error = path + ": no such file";
        return false;
    }
    // Clears older messages, so that those quoted below come from this open or this read.
    KErrorStack::Clear();
    KlayDatabase database(classes);
    if (database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing) != 1) {
        *error = path + ": cannot be opened as a board; the file is damaged or of another kind" + StackedMessages();
        return false;
    }
    // Declared after database and therefore destroyed before it: on each later return, and when an
    // exception unwinds, the transaction ends and the database closes while the object still
    // exists.
    const OpenBoard open(database);
    if (!open.Reading()) {
        *error = path + ": cannot be read" + StackedMessages();
        return false;
    }
    try {
        BuildDatabase(database);
    } catch (const PkException& e) {
        *error = path + ": damaged design data: " + e.what();
        return false;
    }
    return true;
}

// Works in two passes when the technology has layers: first each layer gets its key and name, then
// the primitives are drawn layer by layer. Without such layers it walks the board's own layout and
// hands out layer keys as owners turn up.
void BoardDisplayBuilder::BuildDatabase(KlayDatabase& database)
{
    std::vector<const KtechLayer*> layers;
    if (const KtechTech* tech = KtechFirstTechnology(database.GetHeader())) {
        // The order of the two lists fixes the keys, since LayerKey numbers owners as they first
        // appear: layers from KtechCondList get the lowest keys, those from KtechNonCondList
        // follow.
        AppendLayers(*tech, KtechCondList, layers);
        AppendLayers(*tech, KtechNonCondList, layers);
    }
    for (const KtechLayer* layer : layers) {
        const int key = LayerKey(layer->GetLayoutLayer());
        const char* name = layer->GetName();
        // Keys start at 1 and the names at index 0, so the layer with key 3 has its name at index
        // 2. LayerKey has already grown the vector to fit.
        result_.layerNames[static_cast<std::size_t>(key - 1)] = name != nullptr ? name : "";
    }
    if (!layers.empty()) {
        for (const KtechLayer* layer : layers) {
            auto* owner = dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer());
            KlayPrimOwnerIter it(owner);
            for (KlayLayoutPrim* primitive = it.First(); primitive != nullptr; primitive = it.Next())
                AddPrimitive(*primitive, LayerKey(owner));
        }
        return;
    }
    // No technology: the board's own layout, each primitive on the layer that holds it.
    PkObject* root = database.GetBoardRoot();
    KlayLayout* layout = dynamic_cast<KlayLayout*>(root);
    // The root may be the layout itself or a container that holds it. With neither, layout stays
    // null and the function returns with nothing added, which BuildFile still reports as success.
    if (auto* container = dynamic_cast<KpcbContainer*>(root))
        layout = container->Board();
    if (layout == nullptr)
        return;
    KlayLayoutIter it(layout);
    // Names are not filled in on this path; LayerKey leaves an empty string for each owner it
    // meets.
    for (KlayLayoutPrim* primitive = it.First(); primitive != nullptr; primitive = it.Next())
        AddPrimitive(*primitive, LayerKey(primitive->Owner()));
}

// The extent grows by the model's box of each primitive that drew something.
void BoardDisplayBuilder::AddPrimitive(const KlayLayoutPrim& primitive, int layer)
{
    // The key is taken before anything is drawn, so a net is numbered and named even if its
    // primitive adds no record.
    const int net = NetKey(primitive);
    const std::int64_t before = result_.records;
    // Placements are tested first because their pads can lie on several layers: AddPads works out
    // the layers itself and the layer argument is not used.
    if (const auto* placement = dynamic_cast<const KlayPadstkRefer*>(&primitive))
        AddPads(*placement, net);
    else if (const KgeoFigure* figure = primitive.GetFigure())
        AddFigure(*figure, layer, net);
    KgeoBoxRep box;
    if (result_.records > before)
        Grow(*primitive.BoundingBox(&box));
}

// A padstack placement: the pads of each of its layers, placed (moved and turned) by the model.
void BoardDisplayBuilder::AddPads(const KlayPadstkRefer& placement, int net)
{
    const KlayFootContainer* library = KlayLibraryOf(&placement);
    const KlayPadMgr* pads = library != nullptr ? library->PadManager() : nullptr;
    // Both ends are included, so a placement from layer 0 to layer 3 is asked for its shapes four
    // times.
    for (std::int32_t layer = placement.FirstLayer(); layer <= placement.LastLayer(); ++layer) {
        KlayGeoList* shapes = nullptr;
        placement.GetLayerPadShapes(pads, layer, &shapes);
        // Takes ownership of this layer's shape list, which is deleted at the end of each pass,
        // also when drawing a pad throws. A null list is never passed to the deleter.
        const std::unique_ptr<KlayGeoList, void (*)(KlayGeoList*)> owned(shapes, KlayGeoList::Delete);
        for (std::int32_t i = 0; shapes != nullptr && i < shapes->ItemCount(); ++i) {
            const KlayGeometry* shape = shapes->ShapeAt(i);
            if (shape != nullptr && shape->GetFigure() != nullptr)
                AddFigure(*shape->GetFigure(), layer + 1, net);
        }
    }
}

// One figure by its type code: board figures through the draw mode, plain figures as their own records.
void BoardDisplayBuilder::AddFigure(const KgeoFigure& figure, int layer, int net)
{
    // The type code selects the list call, justifies the unchecked casts below, and is the third
    // part of the leaf's key. A new case that casts must therefore name the exact class behind its
    // code.
    const int kind = figure.TypeCode();
    const bool text = kind == KgeoTypeText;
    // Must come before the switch, so that the pen and fill records precede the first figure of
    // the leaf.
    Leaf(layer, net, kind, text ? 0 : 1);
    switch (kind) {
    case KgeoTypePatLine:
    case KgeoTypePatPolyline: Count(list_.AddWideLine(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatSurface: Count(list_.AddSurface(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatPolygon: Count(list_.AddPatternPolygon(mode_, figure, layer, net, kind)); break;
    case KgeoTypeRectangle:
    case KgeoTypePatRectangle: Count(list_.AddPatternRectangle(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatSquareHole: Count(list_.AddSquareHole(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatThermalLand:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: Count(list_.AddThermalLand(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatLinearDimension: Count(list_.AddLinearDimension(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatAngleDimension: Count(list_.AddAngleDimension(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatDiameterDimension: Count(list_.AddDiameterDimension(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatRadiusDimension: Count(list_.AddRadiusDimension(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatDimText:
    case KgeoTypePatDimLeaderText: Count(list_.AddDimensionText(mode_, figure, layer, net, kind)); break;
    case KgeoTypePatMeshPlane:
        Count(list_.AddMeshPlane(mode_, static_cast<const KpatMeshPlane&>(figure), layer, net, kind));
        break;
    case KgeoTypeText: Count(list_.AddText(static_cast<const KgeoText&>(figure), layer, net, kind, nullptr)); break;
    case KgeoTypeCircle: Count(list_.AddCircle(static_cast<const KgeoCircle&>(figure), layer, net, kind)); break;
    case KgeoTypeDonut: Count(list_.AddDonut(static_cast<const KgeoDonut&>(figure), layer, net, kind)); break;
    case KgeoTypeOblong: Count(list_.AddOblong(static_cast<const KgeoOblong&>(figure), layer, net, kind)); break;
    case KgeoTypeOval: Count(list_.AddOval(static_cast<const KgeoOval&>(figure), layer, net, kind)); break;
    case KgeoTypeBox: Count(list_.AddBox(static_cast<const KgeoBox&>(figure), layer, net, kind)); break;
    case KgeoTypeLine: Count(list_.AddLine(static_cast<const KgeoLine&>(figure), layer, net, kind)); break;
    case KgeoTypeArc: Count(list_.AddArc(static_cast<const KgeoArc&>(figure), layer, net, kind)); break;
    case KgeoTypePolyline: Count(list_.AddPolyline(figure, layer, net, kind)); break;
    case KgeoTypePolygon: Count(list_.AddPolygon(figure, layer, net, kind)); break;
    default: break;   // dots and the rest have nothing to show
    }
}

// The leaf of a layer, net and kind, started with the layer's colour and the kind's fill pattern.
void BoardDisplayBuilder::Leaf(int layer, int net, int kind, int fill)
{
    // The set remembers each layer, net and kind already started, so pen and fill are written once
    // per leaf however many figures follow.
    if (!started_.emplace(layer, net, kind).second)
        return;
    // Colours run from 1 to colours_ and then repeat: with 8 colours, layer 8 gets colour 8 and
    // layer 9 gets colour 1 again.
    Count(list_.AddChangePen(1 + (layer - 1) % colours_, layer, net, kind));
    Count(list_.AddFillPattern(fill, layer, net, kind));
}

// Returns the number of an owner, giving the next free one at first sight. The pointer serves only
// as an identity and is never followed.
int BoardDisplayBuilder::LayerKey(const void* owner)
{
    // The size is read before the insertion, so the first owner gets 1. For a known owner emplace
    // changes nothing and the earlier key comes back.
    const auto [at, added] = layers_.emplace(owner, static_cast<int>(layers_.size()) + 1);
    if (added) {
        result_.layers = static_cast<int>(layers_.size());
        result_.layerNames.resize(layers_.size());
    }
    return at->second;
}

// The net of a primitive: through the primitive reference that links it to a subnet.
int BoardDisplayBuilder::NetKey(const KlayLayoutPrim& primitive)
{
    // The cast gives null both for a primitive with no linked object and for one linked to
    // something else; either way the key is 0, which stands for no net.
    const auto* reference = dynamic_cast<const KpcbPrimRef*>(primitive.GetLinkedObject());
    const KpcbNet* net = reference != nullptr ? reference->GetNet() : nullptr;
    if (net == nullptr)
        return 0;
    const auto [at, added] = nets_.emplace(net, static_cast<int>(nets_.size()) + 1);
    // Names are appended in the order keys are given out, so net key 1 has the first name added. A
    // net without a name still adds an empty string, which keeps the two in step.
    if (added)
        result_.netNames.emplace_back(net->Name() != nullptr ? net->Name() : "");
    return at->second;
}

// A box reaching the coordinate limit is the answer of a shape without an extent (a degenerate oval:
// width above height) and is left out.
void BoardDisplayBuilder::Grow(const KgeoBoxRep& box)
{
    constexpr std::int32_t kLimit = std::numeric_limits<std::int32_t>::max();
    if (box.x2 == kLimit || box.y2 == kLimit)
        return;
    KgeoBoxRep& e = result_.extent;
    // An extent whose x2 lies below its x1 counts as empty and is replaced whole, so its starting
    // values never enter the union. After that it only widens: 0 to 100 joined with 50 to 150
    // gives 0 to 150.
    if (e.x2 < e.x1) {
        e = box;
        return;
    }
    e.x1 = std::min(e.x1, box.x1);
    e.y1 = std::min(e.y1, box.y1);
    e.x2 = std::max(e.x2, box.x2);
    e.y2 = std::max(e.y2, box.y2);
}

// Counts a record the list took (a pointer to its words; -1 and kNothingDrawn insert nothing).
void BoardDisplayBuilder::Count(std::intptr_t inserted)
{
    // Zero is left out as well, as a null pointer. AddPrimitive compares this count before and
    // after drawing to decide whether the extent grows.
    if (inserted != -1 && inserted != KgrDisplayList::kNothingDrawn && inserted != 0)
        ++result_.records;
}
