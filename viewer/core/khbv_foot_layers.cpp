// What the footprint, padstack and pad readers share: see khbv_foot_layers.h.
#include "viewer/core/khbv_foot_layers.h"

#include "foundation/k_config.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_database.h"
#include "model/layout/ktech_foot_layer.h"
#include "model/layout/ktech_tech.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/cam/kcam_helpers.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pnl_mgr.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

// Finds the display-attribute files, keeps a reader's ordered list of footprint layers and turns
// figures into stored display primitives. The layer stack is looked up once in the constructor,
// and StackLayers walks it afresh for AddAllLayers, FindFootLayer and ShowStackLayers. The listed
// layers are separate state that starts empty and changes through AddLayer. Storing needs no
// KhbvFootLayers object: KhbvStoreFigures gathers figures into one primitive, reports unknown
// fonts and hands the primitive to the display database.
constexpr int kUnknownFontMessage = 55398;

struct Place {
    const char* variable;
    const char* below;
};
constexpr Place kPlaces[] = {{"HOME", "mt6400/cs/"}, {"MT6_PROJECT_ROOT", "kcs/info/"}, {"KCSROOT", "info/"}};

void WarnUnknownFonts(const std::vector<const KgeoFigure*>& figures)
{
    for (const KgeoFigure* figure : figures) {
        if (figure->TypeCode() != KgeoTypeText)
            continue;
        const auto* text = dynamic_cast<const KgeoVectorText*>(figure);
        if (text == nullptr || KgeoIsKnownFontNumber(text->FontNumber()))
            continue;
        double at[2] = {};
        KcamToBoardUnit(at, text->origin);
        KcamAppErrorLog().Warning(kUnknownFontMessage, static_cast<int>(text->FontNumber()), at[0], at[1]);
        KcamAppErrorLog().Flush();
    }
}

}  // namespace

std::string KhbvFindDispAttrFile(const char* name)
{
    for (const Place& place : kPlaces) {
        const char* root = KGetConfigVar(place.variable);
        if (root == nullptr || *root == '\0')
            continue;
        std::string path = root;
        // Either slash counts as a closing separator, so none is doubled: HOME "/home/u" and the
        // name "dispftp" give "/home/u/mt6400/cs/dispftp.rsc".
        if (path.back() != '/' && path.back() != '\\')
            path += '/';
        path += std::string(place.below) + name + ".rsc";
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            return path;
    }
    return "";
}

KhbvFootLayers::KhbvFootLayers(KlayDatabase* database) : stack_(KhbvLayerStack(database)) {}

int KhbvFootLayers::AddLayer(KtechFootLayer* layer)
{
    if (layer == nullptr)
        return 0;
    // Removing before appending keeps a layer listed at most once: with A, B, C listed, adding A
    // again gives B, C, A.
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
    layers_.push_back(layer);
    return 1;
}

std::vector<KtechFootLayer*> KhbvFootLayers::StackLayers() const
{
    std::vector<KtechFootLayer*> layers;
    if (stack_ == nullptr)
        return layers;
    for (std::int32_t i = 0; i < stack_->List(KtechFootList).Count(); ++i) {
        // An entry that is null or of another class fails the cast, so a layer's index in the
        // result can be lower than its index in the stack.
        if (auto* layer = dynamic_cast<KtechFootLayer*>(stack_->LayerAt(KtechFootList, i)))
            layers.push_back(layer);
    }
    return layers;
}

void KhbvFootLayers::ShowStackLayers(KhbvDispLayerList& list) const
{
    const std::vector<KtechFootLayer*> stack = StackLayers();
    for (std::size_t i = 0; i < stack.size(); ++i) {
        KhbvDispLayer* layer = list.FindOrAdd(stack[i]->GetName(), 0);
        layer->SetVisible(1);
        // The colour follows the position in the filtered list: the first layer gets 2, the third
        // 4. Colour 1 stays free for the "WBOND" layer of the footprint reader.
        layer->SetColour(static_cast<std::int32_t>(i) + 2);
        KString comment;
        if (KcamGetComment(stack[i], &comment) && comment.Length() > 0)
            layer->SetComment(comment.Text());
    }
}

int KhbvFootLayers::AddAllLayers()
{
    for (KtechFootLayer* layer : StackLayers())
        AddLayer(layer);
    return 1;
}

KtechFootLayer* KhbvFootLayers::FindFootLayer(std::uint16_t number) const
{
    for (KtechFootLayer* layer : StackLayers()) {
        if (static_cast<std::uint16_t>(layer->GetNumber()) == number)
            return layer;
    }
    return nullptr;
}

void KhbvStoreFigures(KhbvDisplayDB& database, const std::vector<const KgeoFigure*>& figures, int kind,
                      const char* layerName, KhbvDBPrim* prim, const KhbvHoleBytes& hole)
{
    // Ownership is taken before the empty check, so the caller's primitive is deleted on the early
    // return too.
    std::unique_ptr<KhbvDBPrim> owned(prim);
    if (figures.empty())
        return;
    if (!owned)
        owned = std::make_unique<KhbvDBPrim>();
    for (const KgeoFigure* figure : figures)
        owned->AddFigure(figure);
    WarnUnknownFonts(figures);
    KhbvNounFields noun;   // the fields the layer matches its nouns by: no noun is made unless it is new
    noun.SetKind(kind);
    if (hole.present) {
        noun.SetHoleType(hole.type);
        // Only the low three bits reach the noun: 13 becomes 5.
        noun.SetHoleAttribute(hole.attribute & 7);
    }
    database.AddPrim(layerName, 1, noun, owned.release());
}
