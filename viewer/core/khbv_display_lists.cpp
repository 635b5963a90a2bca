// The display lists of a viewer context: see khbv_display_lists.h.
#include "viewer/core/khbv_display_lists.h"

#include "foundation/k_mb_code_set.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "viewer/core/khbv_address_table.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_draw_mode.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <utility>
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

// A database layer to convert and the first-level key its records go under.
struct PlannedLayer {
    KhbvDBLayer* layer;
    int key;
};

// The database layers to convert, in database order, with their keys: a display layer gets its key the
// first time it is shown and is converted once; "WIR-H" is converted again (its old records removed here)
// on a board. Layers of hidden or already converted display layers are left out.
std::vector<PlannedLayer> PlanLayers(KgrDisplayList& list, KhbvDisplayDB& database)
{
    KhbvDispLayerList& layers = database.LayerListA();
    std::vector<PlannedLayer> planned;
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
                const bool again = std::find(built.begin(), built.end(), display) != built.end();
                if (display->Key() > 0 && !again) {
                    if (database.BoardMode() != 1 || !(display->Name() == "WIR-H"))
                        continue;
                    list.RemoveKey(display->Key());
                } else if (display->Key() <= 0) {
                    display->SetKey(KhbvNextLayerKey());
                }
                if (!again)
                    built.push_back(display);
                layerKey = display->Key();
            }
        }
        planned.push_back({layer, layerKey});
    }
    return planned;
}

// Converts database layers into a display list: the state of one thread (its own draw mode and its own
// table of net keys); the display database is only read.
class LayerConverter {
public:
    LayerConverter(KhbvDisplayDB& database, const KhbvDrawFonts& fonts)
        : database_(database),
          nets_(database.DisplayNets()),
          conductive_(std::max(database.LayerListA().ConductiveLayerCount(), static_cast<int>(database.ConductiveLayerCount()))),
          mode_(KhbvCreateDrawMode(fonts))
    {
    }
    ~LayerConverter() { KgrDestroyMode(mode_); }
    LayerConverter(const LayerConverter&) = delete;
    LayerConverter& operator=(const LayerConverter&) = delete;

    void Convert(KgrDisplayList& list, const KhbvDBLayer& layer, int layerKey)
    {
        for (KChainIterator n(layer.Nouns()); n.Current() != nullptr; n.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
            const bool clearance = noun->Clearance() == 2;
            for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                PrefetchAhead(*prim);
                if (!database_.ViaShown(*noun, *prim, conductive_))
                    continue;
                const int netKey = NetKey(prim->NetName());
                for (int i = 0; i < prim->FigureCount(); ++i)
                    KhbvAddFigureToDisplayList(list, layerKey, netKey, *prim->FigureAt(i), clearance, mode_);
            }
        }
    }

private:
    // The net key of a net name, by the name's address (the primitives' names are interned); primitives
    // of one net come in runs.
    int NetKey(const char* name)
    {
        if (name == lastNet_)
            return lastNetKey_;
        lastNet_ = name;
        lastNetKey_ = kNoNetKey;
        if (name != nullptr) {
            bool fresh = false;
            int& key = netKeys_.FindOrAdd(name, kNoNetKey, &fresh);
            if (fresh) {
                const KhbvDispNet* net = nets_.Find(name);
                key = net != nullptr ? net->Key() : kNoNetKey;
            }
            lastNetKey_ = key;
        }
        return lastNetKey_;
    }

    KhbvDisplayDB& database_;
    KhbvDispNetMgr& nets_;
    const int conductive_;
    KpatDsmBase* const mode_;
    KhbvAddressTable<int> netKeys_;
    const char* lastNet_ = nullptr;
    int lastNetKey_ = kNoNetKey;
};

// The database layers of one first-level key, converted by one thread into its own part of the list.
struct KeyGroup {
    int key;
    std::vector<std::size_t> layers;   // positions in the plan, in order
    std::int64_t primitives = 0;
    int part = -1;                     // the part the group was converted into
    std::size_t firstRecordAt = 0;     // the plan position after which the part first held the key
};

std::vector<KeyGroup> GroupByKey(const std::vector<PlannedLayer>& planned)
{
    std::vector<KeyGroup> groups;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const KeyGroup& g) { return g.key == planned[i].key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), KeyGroup{planned[i].key, {}});
        group->layers.push_back(i);
        for (KChainIterator n(planned[i].layer->Nouns()); n.Current() != nullptr; n.Step())
            group->primitives += static_cast<const KhbvDBNoun*>(n.Current())->Prims().Count();
    }
    return groups;
}

void BuildOnOneThread(KgrDisplayList& list, KhbvDisplayDB& database, const std::vector<PlannedLayer>& planned)
{
    LayerConverter converter(database, KhbvDefaultDrawFonts());
    for (const PlannedLayer& p : planned)
        converter.Convert(list, *p.layer, p.key);
}

// Each thread takes the largest group left and converts it into its own part; the parts are grafted onto
// the list in the order in which one thread would first have inserted each key, so that the list holds
// the same records in the same order under every key, and replays them in the same order.
void BuildOnThreads(KgrDisplayList& list, KhbvDisplayDB& database, const std::vector<PlannedLayer>& planned,
                    std::vector<KeyGroup>& groups, int threads)
{
    // What every thread reads is made before they start: the fonts (opened on first use), the character
    // code set of texts and its table of character lengths (read on first use), the order.
    const KhbvDrawFonts fonts = KhbvDefaultDrawFonts();
    KGetMbCodeSet();
    KMbCharLength(0);
    std::vector<std::size_t> bySize(groups.size());
    for (std::size_t i = 0; i < bySize.size(); ++i)
        bySize[i] = i;
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].primitives > groups[b].primitives; });
    std::vector<std::unique_ptr<KgrDisplayList>> parts = list.NewParts(threads);
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
    auto work = [&](int t) {
        try {
            KgrDisplayList& part = *parts[static_cast<std::size_t>(t)];
            LayerConverter converter(database, fonts);
            for (std::size_t i = next++; i < bySize.size(); i = next++) {
                KeyGroup& group = groups[bySize[i]];
                group.part = t;
                group.firstRecordAt = planned.size();
                for (std::size_t at : group.layers) {
                    converter.Convert(part, *planned[at].layer, group.key);
                    if (group.firstRecordAt == planned.size() && part.FindNode1(group.key) != nullptr)
                        group.firstRecordAt = at;
                }
            }
        } catch (...) {
            failures[static_cast<std::size_t>(t)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, t);
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    std::vector<const KeyGroup*> order;
    for (const KeyGroup& group : groups)
        order.push_back(&group);
    std::stable_sort(order.begin(), order.end(),
                     [](const KeyGroup* a, const KeyGroup* b) { return a->firstRecordAt < b->firstRecordAt; });
    std::vector<std::pair<int, int>> grafts;
    for (const KeyGroup* group : order)
        grafts.emplace_back(group->part, group->key);
    list.Graft(parts, grafts);
}

}  // namespace

int KhbvNextLayerKey()
{
    return layerKeyCounter++;
}

void KhbvBuildDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database)
{
    KhbvBuildDisplayLists(list, database, kKhbvMachineThreads);
}

void KhbvBuildDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database, int threads)
{
    // A display layer once built keeps its records, but the figures without a display layer are all
    // converted again by every build: their earlier records go first, or they would pile up.
    list.RemoveKey(kNoLayerKey);
    const std::vector<PlannedLayer> planned = PlanLayers(list, database);
    std::vector<KeyGroup> groups = GroupByKey(planned);
    const int wanted = threads == kKhbvMachineThreads ? KhbvIdleProcessors() : std::max(threads, 1);
    const int used = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), groups.size()));
    if (used < 2)
        BuildOnOneThread(list, database, planned);
    else
        BuildOnThreads(list, database, planned, groups, used);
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
