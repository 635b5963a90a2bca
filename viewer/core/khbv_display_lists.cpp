// The display lists of a viewer context: see khbv_display_lists.h.
#include "viewer/core/khbv_display_lists.h"

#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "viewer/core/khbv_address_table.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_draw_mode.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

int layerKeyCounter = 3;

constexpr int kNoLayerKey = 1;
constexpr int kNoNetKey = 1;

// The holes of padstacks are read into database layers named after their first conductive layer ("WIR1-H"),
// which have no display layer of their own: they are shown with the through holes of "WIR-H".
bool IsViaHoleLayer(const char* name)
{
    if (std::strncmp(name, "WIR", 3) != 0 || !std::isdigit(static_cast<unsigned char>(name[3])))
        return false;
    const char* rest = name + 3;
    while (std::isdigit(static_cast<unsigned char>(*rest)))
        ++rest;
    return std::strcmp(rest, "-H") == 0;
}

// The primitives lie scattered in memory and each costs a cache miss before its figures are drawn. While
// one is built, the next one (fetched a step earlier) tells where its first figure is, and the one after
// it is fetched: both are in the cache by the time they are used. The ring's last element points back to
// its first, which is fetched for nothing.
void PrefetchAhead(const KhbvDBPrim& prim)
{
    const auto* next = static_cast<const KhbvDBPrim*>(prim.Next());
    if (next == nullptr)
        return;
    __builtin_prefetch(next->FigureAt(0));
    const char* after = reinterpret_cast<const char*>(next->Next());
    __builtin_prefetch(after);
    __builtin_prefetch(after + 64);
}

}  // namespace

int KhbvNextLayerKey()
{
    return layerKeyCounter++;
}

void KhbvBuildDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database)
{
    KhbvDispLayerList& layers = database.LayerListA();
    KhbvDispNetMgr& nets = database.DisplayNets();
    const int conductive = std::max(layers.ConductiveLayerCount(), static_cast<int>(database.ConductiveLayerCount()));
    KpatDsmBase* mode = KhbvCreateDrawMode();
    // The net key of each net name met, by the name's address (the primitives' names are interned), and of
    // the last one: primitives of one net come in runs.
    KhbvAddressTable<int> netKeys;
    const char* lastNet = nullptr;
    int lastNetKey = kNoNetKey;
    // Display layers keyed by this build: several database layers may fill one.
    std::vector<const KhbvDispLayer*> built;
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        auto* layer = static_cast<KhbvDBLayer*>(l.Current());
        int layerKey = kNoLayerKey;
        if (layer->Name() != nullptr) {
            const int documentation = layer->DataSide() != 1 ? 1 : 0;
            KhbvDispLayer* display = layers.Find(layer->Name(), documentation);
            if (display == nullptr && documentation == 0 && IsViaHoleLayer(layer->Name()))
                display = layers.Find("WIR-H", 0);
            if (display != nullptr) {
                if (!display->Visible())
                    continue;
                const bool fresh = std::find(built.begin(), built.end(), display) != built.end();
                if (display->Key() > 0 && !fresh) {
                    if (database.BoardMode() != 1 || !(display->Name() == "WIR-H"))
                        continue;
                    list.RemoveKey(display->Key());
                } else if (display->Key() <= 0) {
                    display->SetKey(KhbvNextLayerKey());
                }
                if (!fresh)
                    built.push_back(display);
                layerKey = display->Key();
            }
        }
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
            const bool clearance = noun->Clearance() == 2;
            for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                PrefetchAhead(*prim);
                if (!database.ViaShown(*noun, *prim, conductive))
                    continue;
                if (prim->NetName() != lastNet) {
                    lastNet = prim->NetName();
                    lastNetKey = kNoNetKey;
                    if (lastNet != nullptr) {
                        bool fresh = false;
                        int& key = netKeys.FindOrAdd(lastNet, kNoNetKey, &fresh);
                        if (fresh) {
                            const KhbvDispNet* net = nets.Find(lastNet);
                            key = net != nullptr ? net->Key() : kNoNetKey;
                        }
                        lastNetKey = key;
                    }
                }
                for (int i = 0; i < prim->FigureCount(); ++i)
                    KhbvAddFigureToDisplayList(list, layerKey, lastNetKey, *prim->FigureAt(i), clearance, mode);
            }
        }
    }
    KgrDestroyMode(mode);
}

void KhbvRemoveDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database)
{
    list.RemoveKey(1);
    list.RemoveKey(2);
    KhbvDispLayerList& layers = database.LayerListA();
    for (int i = 0; i < layers.Count(); ++i) {
        KhbvDispLayer* layer = layers.At(i);
        if (layer->Key() > 0)
            list.RemoveKey(layer->Key());
        layer->SetKey(-1);
    }
}
