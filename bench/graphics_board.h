// A generated board as the viewer will show it: the layout generator of testing/layout writes a board of N
// primitives over 8 layers, the board is opened through the layout model, and every
// primitive's figure is built into a display list of three levels: layer (the layer object that holds the
// primitive), net (its linked object, 0 for none) and kind of figure. Each leaf starts with its layer's
// colour and the fill pattern and line width that its figures need, so any key replays on its own. Used by
// the display-list benchmarks and by the picture of scripts/demo.
//
// Until the drawing modes exist, board figures with widths become plain records: tracks their straight runs
// as polylines and their arcs under a line-width record, surfaces their outline as a filled polygon, pads
// and vias a filled circle at their placement, oblong holes an oblong.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_files.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_register.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_txn.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"

namespace bench {

constexpr int kBoardLayers = 8;
// Colour indices: 0 black background, 1..8 the layers.
constexpr std::uint16_t kLayerRgb[kBoardLayers][3] = {{220, 60, 50},  {50, 160, 220}, {230, 190, 40}, {80, 200, 90},
                                                      {200, 90, 200}, {240, 130, 40}, {120, 120, 240}, {200, 200, 200}};

// The board file of `primitives` primitives over eight layers, written once
// per process into the benchmarks' folder.
inline const std::string& EightLayerBoard(std::int64_t primitives)
{
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(primitives); found != made.end())
        return found->second;
    const std::string path = Folder().File("board8-" + std::to_string(primitives) + ".pcb");
    TstBoardPlan plan;
    plan.seed = 7;
    plan.primitives = primitives;
    plan.layers = kBoardLayers;
    plan.logicalBoard = false;   // nets need the netlist classes of the viewer core: all in net 0 for now
    if (!TstGenerateBoard(path, DesignClasses(), plan))
        throw std::runtime_error("cannot write " + path);
    return made.emplace(primitives, path).first->second;
}

// A colour table of the eight layer colours over a black background.
inline void InstallLayerColours(KgrContext& context, KgrXWinColor& table)
{
    context.SetColorTable(&table);
    table.SetColorRGB(0, 0, 0, 0);
    for (int i = 0; i < kBoardLayers; ++i)
        table.SetColorRGB(1 + i, kLayerRgb[i][0] * 257, kLayerRgb[i][1] * 257, kLayerRgb[i][2] * 257);
}

// Builds the board's primitives into the list (three levels); answers the number of records and keeps
// the extent of the data in `extent`.
class BoardBuilder {
public:
    static constexpr std::int32_t kPadRadius = 35000;

    explicit BoardBuilder(KgrDisplayList& list) : list_(list) {}

    std::int64_t Build(const std::string& path, KgeoBox* extent)
    {
        KlayDatabase database(DesignClasses());
        if (!database.LibraryOpen(path.c_str(), KlayKindBoard, KlayOpenForViewing))
            throw std::runtime_error("cannot open " + path);
        KlayTxnBeginRead();
        KlayLayoutIter it(dynamic_cast<KlayLayout*>(database.GetBoardRoot()));
        for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
            Add(*primitive);
        KlayTxnEnd();
        database.LibraryClose(false, 0);
        *extent = KgeoBox(extent_);
        return records_;
    }

private:
    // The leaf of a layer, net and kind, started with the layer's colour and the kind's attributes.
    void Leaf(int layer, int net, int kind, int fill, int width)
    {
        if (started_.emplace(layer, net, kind).second) {
            list_.AddChangePen(1 + (layer - 1) % kBoardLayers, layer, net, kind);
            list_.AddFillPattern(fill, layer, net, kind);
            records_ += 2;
        }
        if (width >= 0) {
            list_.AddLineWidth(width, layer, net, kind);
            ++records_;
        }
    }

    void Grow(const KgeoBoxRep& box)
    {
        if (records_ == 0 || extent_.x2 < extent_.x1) {
            extent_ = box;
            return;
        }
        extent_.x1 = std::min(extent_.x1, box.x1);
        extent_.y1 = std::min(extent_.y1, box.y1);
        extent_.x2 = std::max(extent_.x2, box.x2);
        extent_.y2 = std::max(extent_.y2, box.y2);
    }

    void Add(const KlayLayoutPrim& primitive)
    {
        const KgeoFigure* figure = primitive.GetFigure();
        const int layer = LayerOf(primitive);
        const int type = figure != nullptr ? figure->TypeCode() : -1;
        if (primitive.IsPadPlacement() != 0 && type == KgeoTypeDot) {
            // Pads and vias: a filled circle at the placement (the library's shapes are not drawn yet).
            const KgeoPoint at = static_cast<const KgeoDot*>(figure)->position;
            Leaf(layer, 0, type, 1, -1);
            list_.AddCircle(KgeoCircle(at, kPadRadius), layer, 0, type);
            Grow(KgeoBoxRep{at.x - kPadRadius, at.y - kPadRadius, at.x + kPadRadius, at.y + kPadRadius});
            ++records_;
            return;
        }
        if (const auto* slot = dynamic_cast<const KgeoRectangle*>(figure)) {
            // Oblong holes: an oblong record of the slot.
            Leaf(layer, 0, type, 1, -1);
            list_.AddOval(KgeoOval(*slot), layer, 0, type);
            const std::int32_t r = std::max(slot->width, slot->height) / 2;
            Grow(KgeoBoxRep{slot->centre.x - r, slot->centre.y - r, slot->centre.x + r, slot->centre.y + r});
            ++records_;
            return;
        }
        const int net = NetOf(primitive);
        KgeoBoxRep box;
        primitive.BoundingBox(&box);
        Grow(box);
        if (const auto* track = dynamic_cast<const KpatPolyline*>(figure)) {
            const std::int32_t width = track->VertexCount() > 0 ? track->Records()[0].width : 0;
            Leaf(layer, net, type, 1, width);
            // Straight runs as polyline records, arcs as arc records.
            std::vector<KgeoPoint> run;
            auto flush = [&] {
                if (run.size() >= 2) {
                    list_.AddPolyline(KgeoPolygon(run.data(), static_cast<int>(run.size())), layer, net, type);
                    ++records_;
                }
                run.clear();
            };
            for (KpatVertexItr walk(*track); walk.IsValid(); walk.Next()) {
                const KgeoFigure* element = walk.Current();
                if (element != nullptr && element->TypeCode() == KgeoTypeArc) {
                    flush();
                    list_.AddArc(*static_cast<const KgeoArc*>(element), layer, net, type);
                    ++records_;
                } else if (element != nullptr && element->TypeCode() == KgeoTypeLine) {
                    const auto* line = static_cast<const KgeoLine*>(element);
                    if (run.empty())
                        run.push_back(line->start);
                    run.push_back(line->end);
                }
            }
            flush();
        } else if (const auto* surface = dynamic_cast<const KpatSurface*>(figure)) {
            Leaf(layer, net, type, 1, -1);
            list_.AddPolygon(KgeoPolygon(surface->Points(), surface->PointCount()), layer, net, type);
            ++records_;
        } else if (const auto* text = dynamic_cast<const KgeoText*>(figure)) {
            Leaf(layer, net, type, 0, -1);
            list_.AddText(*text, layer, net, type, nullptr);
            ++records_;
        } else if (type == KgeoTypeCircle || type == KgeoTypeDonut) {
            Leaf(layer, net, type, 1, -1);
            list_.AddCircle(*static_cast<const KgeoCircle*>(figure), layer, net, type);
            ++records_;
        } else {
            // Holes and the rest: a filled circle of their extent.
            Leaf(layer, net, 0, 1, -1);
            const KgeoPoint centre{static_cast<std::int32_t>((std::int64_t{box.x1} + box.x2) / 2),
                                   static_cast<std::int32_t>((std::int64_t{box.y1} + box.y2) / 2)};
            list_.AddCircle(KgeoCircle(centre, std::max(1, (box.x2 - box.x1) / 2)), layer, net, 0);
            ++records_;
        }
    }

    // The layer of a primitive: its owner (the layer object that holds it), numbered 1, 2, ... as met.
    int LayerOf(const KlayLayoutPrim& primitive)
    {
        const void* owner = primitive.Owner();
        return layers_.emplace(owner, static_cast<int>(layers_.size()) + 1).first->second;
    }

    int NetOf(const KlayLayoutPrim& primitive)
    {
        const PkObject* object = primitive.GetLinkedObject();
        if (object == nullptr)
            return 0;
        return nets_.emplace(object, static_cast<int>(nets_.size()) + 1).first->second;
    }

    KgrDisplayList& list_;
    std::set<std::tuple<int, int, int>> started_;
    std::map<const PkObject*, int> nets_;
    std::map<const void*, int> layers_;
    KgeoBoxRep extent_{1, 1, 0, 0};
    std::int64_t records_ = 0;
};

}  // namespace bench
