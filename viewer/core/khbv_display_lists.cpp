// The display lists of a viewer context: see khbv_display_lists.h.
#include "viewer/core/khbv_display_lists.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_mb_code_set.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "graphics/kgr_thread_pool.h"
#include "viewer/core/khbv_address_table.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_draw_mode.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

int layerKeyCounter = 3;

constexpr int kNoLayerKey = 1;
constexpr int kNoNetKey = 1;
// Fewer primitives than this are not worth a thread of their own.
constexpr std::int64_t kLeastPiece = 64;
// Fewer primitives than this are built on one thread when the machine chooses the threads. Measured
// (bench_graphics_display_list BM_BuildListsAlone, eight threads against one, 8 cores at load 31-44):
// eight threads took 10.5x one thread's time at 10^3 primitives, 4.4x at 3 * 10^3 and 3.2x at 10^4, while
// on an idle machine they take 0.3x at 10^5; one thread builds 5000 primitives in 5-7 ms, about what
// waking and joining the threads and grafting their parts cost on a machine that is not idle.
constexpr std::int64_t kLeastBuiltOnThreads = 5000;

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

// The primitives lie scattered in memory and each costs cache misses before its figures are drawn and
// its records stored. While one is built, the walk fetches the primitive five ahead and the first figure of
// the next one, and hands the fourth one ahead, already in the cache, to ahead(prim): the visitor fetches
// for the four primitives ahead from there. The ring's last element leads back to its first, which is
// fetched for nothing. The five ahead are kept from one primitive to the next: when the walk moves on to
// the first of them, one more step along the ring finds the fifth.
class PrimitivesAhead {
public:
    template <class Ahead>
    void Fetch(const KhbvDBPrim& prim, const Ahead& ahead)
    {
        if (&prim == next_[0]) {
            for (int i = 0; i < 4; ++i)
                next_[i] = next_[i + 1];
            next_[4] = static_cast<const KhbvDBPrim*>(next_[3]->Next());
        } else {
            const KRing* at = &prim;
            for (const KhbvDBPrim*& p : next_)
                p = static_cast<const KhbvDBPrim*>(at = at->Next());
        }
        __builtin_prefetch(next_[4]);
        __builtin_prefetch(reinterpret_cast<const char*>(next_[4]) + 64);
        ahead(*next_[3]);
        __builtin_prefetch(next_[0]->FigureAt(0));
    }

private:
    const KhbvDBPrim* next_[5] = {};
};

// The primitives of a database layer, over its nouns.
std::int64_t PrimitivesOf(const KhbvDBLayer& layer)
{
    std::int64_t count = 0;
    for (KChainIterator n(layer.Nouns()); n.Current() != nullptr; n.Step())
        count += static_cast<const KhbvDBNoun*>(n.Current())->Prims().Count();
    return count;
}

constexpr std::int64_t kEveryPrimitive = std::numeric_limits<std::int64_t>::max();

// Calls visit(noun, primitive) for the layer's primitives `from` to `to` (exclusive), counted over its nouns
// in order; the nouns before `from` are passed over whole. ahead(prim) as PrimitivesAhead calls it.
template <class Visit, class Ahead>
void ForEachPrimitive(const KhbvDBLayer& layer, std::int64_t from, std::int64_t to, const Visit& visit, const Ahead& ahead)
{
    std::int64_t at = 0;
    PrimitivesAhead window;
    for (KChainIterator n(layer.Nouns()); n.Current() != nullptr && at < to; n.Step()) {
        const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
        const std::int64_t count = noun->Prims().Count();
        if (at + count <= from) {
            at += count;
            continue;
        }
        for (KChainIterator p(noun->Prims()); p.Current() != nullptr && at < to; p.Step(), ++at) {
            if (at < from)
                continue;
            const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
            window.Fetch(*prim, ahead);
            visit(*noun, *prim);
        }
    }
}

// The display layer that shows a database layer (null: none, its figures go under the key of figures
// without one).
KhbvDispLayer* DisplayLayerOf(KhbvDispLayerList& layers, const KhbvDBLayer& layer)
{
    if (layer.Name() == nullptr)
        return nullptr;
    const int documentation = layer.DataSide() != 1 ? 1 : 0;
    KhbvDispLayer* display = layers.Find(layer.Name(), documentation);
    if (display == nullptr && documentation == 0 && IsViaHoleLayer(layer.Name()))
        display = layers.Find("WIR-H", 0);
    return display;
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
        if (KhbvDispLayer* display = DisplayLayerOf(layers, *layer)) {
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
        planned.push_back({layer, layerKey});
    }
    return planned;
}

// Converts database layers into a display list: the state of one thread (its own draw mode and its own
// table of the net keys the database's shared table lacks); the display database is only read.
class LayerConverter {
public:
    LayerConverter(KhbvDisplayDB& database, const KhbvDrawFonts& fonts)
        : database_(database),
          nets_(database.DisplayNets()),
          keysByName_(database.NetKeysByName()),
          conductive_(std::max(database.LayerListA().ConductiveLayerCount(), static_cast<int>(database.ConductiveLayerCount()))),
          mode_(KhbvCreateDrawMode(fonts))
    {
    }
    ~LayerConverter() { KgrDestroyMode(mode_); }
    LayerConverter(const LayerConverter&) = delete;
    LayerConverter& operator=(const LayerConverter&) = delete;

    void Convert(KgrDisplayList& list, const KhbvDBLayer& layer, int layerKey)
    {
        Convert(list, layer, layerKey, 0, kEveryPrimitive);
    }

    // The primitives `from` to `to` (exclusive) of the layer, counted over its nouns in order.
    void Convert(KgrDisplayList& list, const KhbvDBLayer& layer, int layerKey, std::int64_t from, std::int64_t to)
    {
        // The nodes of a primitive's net under the layer are fetched over the four primitives before it:
        // the net keys of the four primitives ahead, the nearest first.
        const KgrAheadKey none = list.AheadKey(kNoNetKey);
        KgrAheadKey netsAhead[4] = {none, none, none, none};
        auto ahead = [&](const KhbvDBPrim& fourth) {
            // Shifted by element: a copy of the overlapping range was a call of memmove.
            netsAhead[0] = netsAhead[1];
            netsAhead[1] = netsAhead[2];
            netsAhead[2] = netsAhead[3];
            netsAhead[3] = list.AheadKey(LookUpNetKey(fourth.NetName()));
            list.PrefetchSecondLevel(layerKey, netsAhead);
        };
        auto visit = [&](const KhbvDBNoun& noun, const KhbvDBPrim& prim) {
            if (!database_.ViaShown(noun, prim, conductive_))
                return;
            const bool clearance = noun.Clearance() == 2;
            const int netKey = NetKey(prim.NetName());
            for (int i = 0; i < prim.FigureCount(); ++i)
                KhbvAddFigureToDisplayList(list, layerKey, netKey, *prim.FigureAt(i), clearance, mode_);
        };
        ForEachPrimitive(layer, from, to, visit, ahead);
    }

private:
    // The net key of a net name, by the name's address (the primitives' names are interned); primitives
    // of one net come in runs.
    int NetKey(const char* name)
    {
        if (name == lastNet_)
            return lastNetKey_;
        lastNet_ = name;
        lastNetKey_ = LookUpNetKey(name);
        return lastNetKey_;
    }

    // NetKey without the last name's shortcut, which the look-ups of fetching ahead leave alone. The
    // database's table, shared by every thread, answers the names of its board's nets; any other name is
    // looked up by its text once per converter.
    int LookUpNetKey(const char* name)
    {
        if (name == nullptr)
            return kNoNetKey;
        if (const std::int32_t* shared = keysByName_.Find(name))
            return *shared;
        bool fresh = false;
        int& key = otherKeys_.FindOrAdd(name, kNoNetKey, &fresh);
        if (fresh) {
            const KhbvDispNet* net = nets_.Find(name);
            key = net != nullptr ? net->Key() : kNoNetKey;
        }
        return key;
    }

    KhbvDisplayDB& database_;
    KhbvDispNetMgr& nets_;
    const KhbvAddressTable<std::int32_t>& keysByName_;
    const int conductive_;
    KpatDsmBase* const mode_;
    KhbvAddressTable<int> otherKeys_;
    const char* lastNet_ = nullptr;
    int lastNetKey_ = kNoNetKey;
};

// The database layers of one first-level key.
struct KeyGroup {
    int key;
    std::vector<std::size_t> layers;   // positions in the plan, in order
    std::vector<std::int64_t> counts;  // the primitives of each
    std::int64_t primitives = 0;
};

std::vector<KeyGroup> GroupByKey(const std::vector<PlannedLayer>& planned)
{
    std::vector<KeyGroup> groups;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const KeyGroup& g) { return g.key == planned[i].key; });
        if (group == groups.end())
            group = groups.insert(groups.end(), KeyGroup{planned[i].key, {}, {}});
        const std::int64_t count = PrimitivesOf(*planned[i].layer);
        group->layers.push_back(i);
        group->counts.push_back(count);
        group->primitives += count;
    }
    return groups;
}

void BuildOnOneThread(KgrDisplayList& list, KhbvDisplayDB& database, const std::vector<PlannedLayer>& planned)
{
    LayerConverter converter(database, KhbvDefaultDrawFonts());
    for (const PlannedLayer& p : planned)
        converter.Convert(list, *p.layer, p.key);
}

// A piece's run of one layer's primitives, and the errors posted while it was converted. The one-thread
// build converts the layers in plan order, each whole: its errors come segment by segment in that order.
struct Segment {
    std::size_t at = 0;       // the layer's plan position
    std::int64_t from = 0;    // the layer's primitives `from` to `to` (exclusive)
    std::int64_t to = 0;
    std::size_t told = 0;     // the segment's place in the one-thread build's order
    KErrorLog errors;
};

// A run of one group's primitives (counted over its layers in order), converted by one thread into a part of
// the list of its own.
struct Piece {
    const KeyGroup* group = nullptr;
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::vector<Segment> segments;   // in plan order
    // The plan position after which the part first held the key (the plan's size while it holds none).
    std::size_t firstRecordAt = 0;
    std::size_t reached = 0;   // segments whose conversion began
    std::exception_ptr failure;
};

// The piece's runs of the group's layers, empty runs left out.
std::vector<Segment> SegmentsOf(const KeyGroup& group, std::int64_t from, std::int64_t to)
{
    std::vector<Segment> segments;
    std::int64_t start = 0;   // of the layer in the group
    for (std::size_t l = 0; l < group.layers.size() && start < to; start += group.counts[l], ++l) {
        const std::int64_t end = start + group.counts[l];
        if (end <= from || end == start)
            continue;
        Segment& segment = segments.emplace_back();
        segment.at = group.layers[l];
        segment.from = std::max(from, start) - start;
        segment.to = std::min(to, end) - start;
    }
    return segments;
}

// The groups laid end to end in their order and cut where each of `threads` equal shares of their primitives
// ends: the pieces of a group in its order, each within about one share, so that the threads, taking the pieces
// in BuildingOrder as they come free, end about together. Cutting every group into pieces of at most a share
// would leave whole groups to pack instead: eight layers of an eighth each on six threads end when two of
// them have built two layers, a quarter of the work, where a share is a sixth. An edge less than kLeastPiece
// primitives (or an eighth of a share) from the group's last cut or from its end cuts nothing: so small a
// piece would cost more (a part of its own, a graft into the group's nodes) than it spreads. Every group has
// at least one piece.
std::vector<Piece> CutIntoPieces(const std::vector<KeyGroup>& groups, int threads)
{
    std::int64_t total = 0;
    for (const KeyGroup& group : groups)
        total += group.primitives;
    const std::int64_t least = std::max(kLeastPiece, total / (std::int64_t{8} * threads));
    std::vector<Piece> pieces;
    std::int64_t before = 0;   // the primitives of the groups before
    auto add = [&](const KeyGroup& group, std::int64_t from, std::int64_t to) {
        Piece& piece = pieces.emplace_back();
        piece.group = &group;
        piece.from = from;
        piece.to = to;
        piece.segments = SegmentsOf(group, from, to);
    };
    for (const KeyGroup& group : groups) {
        std::int64_t from = 0;
        for (int i = 1; i < threads; ++i) {
            const std::int64_t edge = total * i / threads - before;
            if (edge - from >= least && group.primitives - edge >= least) {
                add(group, from, edge);
                from = edge;
            }
        }
        add(group, from, group.primitives);
        before += group.primitives;
    }
    return pieces;
}

// Where a segment is kept: its piece and its place there.
struct SegmentAt {
    std::size_t piece;
    std::size_t segment;
};

// The pieces' segments in the order the one-thread build converts them: by plan position, the pieces of a
// layer in their order. Numbers each segment's place.
std::vector<SegmentAt> TellingOrder(std::vector<Piece>& pieces)
{
    std::vector<SegmentAt> order;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        for (std::size_t s = 0; s < pieces[p].segments.size(); ++s)
            order.push_back({p, s});
    }
    std::stable_sort(order.begin(), order.end(), [&](const SegmentAt& a, const SegmentAt& b) {
        return pieces[a.piece].segments[a.segment].at < pieces[b.piece].segments[b.segment].at;
    });
    for (std::size_t i = 0; i < order.size(); ++i)
        pieces[order[i].piece].segments[order[i].segment].told = i;
    return order;
}

// A piece's place in the one-thread build's order: that of its segment whose conversion began last (where a
// failed piece stopped), or of its first when none began (where it starts); after every segment when it
// has none.
std::size_t FailedAt(const Piece& piece, std::size_t segments)
{
    if (piece.segments.empty())
        return segments;
    return piece.segments[piece.reached == 0 ? 0 : piece.reached - 1].told;
}

// Posts the segments' errors on the calling thread in the one-thread build's order, up to the earliest
// failure in that order and no further than the conversions that began; answers that failure (null: none).
std::exception_ptr PostInPlanOrder(const std::vector<Piece>& pieces, const std::vector<SegmentAt>& order)
{
    std::size_t end = order.size();
    std::exception_ptr failure;
    for (const Piece& piece : pieces) {
        if (piece.failure == nullptr)
            continue;
        const std::size_t at = FailedAt(piece, order.size());
        if (failure == nullptr || at < end) {
            end = at;
            failure = piece.failure;
        }
    }
    for (std::size_t i = 0; i < order.size() && i <= end; ++i) {
        const Piece& piece = pieces[order[i].piece];
        if (order[i].segment >= piece.reached)
            break;
        piece.segments[order[i].segment].errors.Post();
    }
    return failure;
}

// Converts a piece into `part`, segment by segment, each segment's errors into its own log.
void ConvertPiece(LayerConverter& converter, KgrDisplayList& part, const std::vector<PlannedLayer>& planned, Piece& piece)
{
    const int key = piece.group->key;
    piece.firstRecordAt = planned.size();
    for (Segment& segment : piece.segments) {
        {
            const KErrorCapture capture(segment.errors);
            ++piece.reached;
            converter.Convert(part, *planned[segment.at].layer, key, segment.from, segment.to);
        }
        if (piece.firstRecordAt == planned.size() && part.FindNode1(key) != nullptr)
            piece.firstRecordAt = segment.at;
    }
}

// The caller's work beside a build, its errors and exceptions dropped: they are not the build's.
void RunBeside(const KhbvBesideBuild& beside)
{
    if (!beside)
        return;
    KErrorLog dropped;
    const KErrorCapture capture(dropped);
    try {
        beside();
    } catch (...) {
        // What it did not make is made again where it is needed.
    }
}

// The pieces of a build on several threads: which are built, and whether any building failed.
class PieceBoard {
public:
    explicit PieceBoard(std::size_t pieces) : built_(pieces) {}

    // A piece is built.
    void Finish(std::size_t piece) { Finish(piece, false, 0); }
    // A piece's building failed, or was left out after a failure; `at`: its place in the one-thread build's
    // order.
    void Fail(std::size_t piece, std::size_t at) { Finish(piece, true, at); }
    // Whether a piece that starts at this place in the one-thread build's order comes after a failure: the
    // one-thread build would not have reached it.
    bool AfterFailure(std::size_t at)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failed_ && at > failedAt_;
    }
    bool Built(std::size_t piece) const { return built_[piece]; }
    bool Failed()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }

private:
    void Finish(std::size_t piece, bool failed, std::size_t at)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        built_[piece] = true;
        if (failed)
            failedAt_ = failed_ ? std::min(failedAt_, at) : at;
        failed_ = failed_ || failed;
    }

    std::vector<std::atomic<bool>> built_;
    std::mutex mutex_;
    bool failed_ = false;
    std::size_t failedAt_ = 0;
};

// Grafts the parts of a build on threads onto the list as they are built, one graft at a time: a group's
// pieces in their order, the groups in whatever order their pieces come. Once all is grafted, OrderKeys
// puts the keys new to the list in the order of their first records, where one thread would have inserted
// them (KgrDisplayList::OrderGraftedKeys).
class PartGrafter {
public:
    // `listInUse` is held while the list changes (lending its spare blocks to a part changes its pool too,
    // and reserving its index changes the index).
    PartGrafter(KgrDisplayList& list, std::mutex& listInUse, const std::vector<Piece>& pieces,
                const std::vector<std::unique_ptr<KgrDisplayList>>& parts, PieceBoard& board, std::size_t none)
        : list_(list), listInUse_(listInUse), pieces_(pieces), parts_(parts), board_(board), none_(none)
    {
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (p == 0 || pieces[p].group != pieces[p - 1].group)
                groups_.push_back({pieces[p].group->key, p, p, list.FindNode1(pieces[p].group->key) == nullptr, none});
            groups_.back().end = p + 1;
        }
        // OrderKeys takes no memory: it also runs after a failure, which may be the want of memory.
        firsts_.reserve(groups_.size());
        keys_.reserve(groups_.size());
    }

    // Called by a thread once it has built a piece: grafts every piece that can be, unless another thread is
    // grafting, which then goes round again for the pieces built while it grafted.
    void GraftWhatIsBuilt()
    {
        if (calls_.fetch_add(1) != 0)
            return;
        std::uint64_t calls = 1;
        do {
            for (GroupGrafts& g : groups_)
                GraftBuilt(g);
            calls = calls_.fetch_sub(calls) - calls;
        } while (calls != 0);
    }

    void OrderKeys()
    {
        for (const GroupGrafts& g : groups_) {
            if (g.fresh && g.firstRecordAt != none_)
                firsts_.emplace_back(g.firstRecordAt, g.key);
        }
        std::sort(firsts_.begin(), firsts_.end());
        for (const auto& first : firsts_)
            keys_.push_back(first.second);
        list_.OrderGraftedKeys(keys_);
    }

private:
    // A group's pieces (they follow each other, the groups in plan order) and how far they are grafted.
    struct GroupGrafts {
        std::int32_t key;
        std::size_t next;            // its first piece not grafted
        std::size_t end;             // past its last piece
        bool fresh;                  // its key was not in the list before the build
        std::size_t firstRecordAt;   // the plan position of its first record grafted (none_: none yet)
    };

    // Grafts the group's built pieces in order, as far as they go.
    void GraftBuilt(GroupGrafts& g)
    {
        while (g.next < g.end && board_.Built(g.next)) {
            // A piece whose building failed counts as built and may have no part: a failure marked after
            // the piece was seen built is seen here, as the piece's state and the failure are set together.
            if (board_.Failed())
                return;
            {
                const std::lock_guard<std::mutex> lock(listInUse_);
                list_.GraftPart(*parts_[g.next], g.key);
            }
            if (g.firstRecordAt == none_)
                g.firstRecordAt = pieces_[g.next].firstRecordAt;
            ++g.next;
        }
    }

    KgrDisplayList& list_;
    std::mutex& listInUse_;
    const std::vector<Piece>& pieces_;
    const std::vector<std::unique_ptr<KgrDisplayList>>& parts_;
    PieceBoard& board_;
    const std::size_t none_;
    std::vector<GroupGrafts> groups_;
    // Calls of GraftWhatIsBuilt not yet answered by a round of grafts; the caller that raises it from 0
    // grafts until it falls back to 0.
    std::atomic<std::uint64_t> calls_{0};
    std::vector<std::pair<std::size_t, std::int32_t>> firsts_;
    std::vector<std::int32_t> keys_;
};

// The order in which the pieces are built: the groups with the largest pieces first, each group's pieces in
// their order. A part is grafted only once the pieces before it in its group are built: a group's small first
// piece built last, as largest first would build it, held back the grafts of the pieces after it, which then
// took turns on one thread (some 10 ms each on a board of 10^6 primitives) after all else was built.
std::vector<std::size_t> BuildingOrder(const std::vector<Piece>& pieces)
{
    std::vector<std::int64_t> largestOfGroup(pieces.size(), 0);
    for (std::size_t end = 0; end < pieces.size();) {
        const std::size_t begin = end;
        std::int64_t largest = 0;
        for (; end < pieces.size() && pieces[end].group == pieces[begin].group; ++end)
            largest = std::max(largest, pieces[end].to - pieces[end].from);
        std::fill(largestOfGroup.begin() + static_cast<std::ptrdiff_t>(begin),
                  largestOfGroup.begin() + static_cast<std::ptrdiff_t>(end), largest);
    }
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return largestOfGroup[a] > largestOfGroup[b]; });
    return order;
}

// The groups are cut into pieces where even shares of the threads' work end (CutIntoPieces: a layer that holds
// most of the board is built by several threads), and the pieces built by the kept threads in BuildingOrder, each
// into a part of its own. Each part is grafted onto the list once it and the pieces before it in its group
// are built, by the thread that built the last of them (PartGrafter), while the others still build: the
// parts of a group in their order, so that the list holds the same records in the same order under every
// key as one thread would have built; the groups' keys new to the list are put in the order in which one
// thread would first have inserted them once all is grafted, so that the list replays them in the same
// order. The errors each segment of a piece posts are kept apart and posted once all is built, in the
// order in which one thread converts the layers: the error stack is left as one thread leaves it, also
// when a figure fails and the build stops there.
void BuildOnThreads(KgrDisplayList& list, KhbvDisplayDB& database, const std::vector<PlannedLayer>& planned,
                    const std::vector<KeyGroup>& groups, int threads, const KhbvBesideBuild& beside)
{
    // What every thread reads is made before they start: the fonts (opened on first use), the character
    // code set of texts and its table of character lengths (read on first use), the order.
    const KhbvDrawFonts fonts = KhbvDefaultDrawFonts();
    KGetMbCodeSet();
    KMbCharLength(0);
    std::vector<Piece> pieces = CutIntoPieces(groups, threads);
    const std::vector<std::size_t> building = BuildingOrder(pieces);
    // Each piece's part is made by the thread that builds it: a part that starts in fresh memory pays for
    // it there, beside the others, not on the thread that starts them all. The list's spare blocks are
    // lent evenly, as NewParts lends them; lending, like grafting, changes the list's pool, one at a time.
    std::vector<std::unique_ptr<KgrDisplayList>> parts(pieces.size());
    const int spares = list.Pool().SpareBlockCount();
    const int count = static_cast<int>(pieces.size());
    std::mutex listInUse;
    // The second-level keys under a layer are its nets: a piece adds at most one node for each net it meets
    // (and one for each figure kind under it, whose few small keys fill buckets of their own).
    const auto nets = static_cast<std::int64_t>(database.DisplayNets().Count()) + 1;
    auto makePart = [&](std::size_t p) {
        const int lent = KgrDisplayList::SparesLentTo(static_cast<int>(p), count, spares);
        if (lent == 0) {
            parts[p] = list.NewPart(0);
        } else {
            const std::lock_guard<std::mutex> lock(listInUse);
            parts[p] = list.NewPart(lent);
        }
        parts[p]->ReserveChildren(static_cast<std::size_t>(std::min(pieces[p].to - pieces[p].from, nets)));
    };
    // About what the grafts add to the list's index, and room for the largest part besides: a graft makes
    // room for every entry of its part, also those of the nets the list holds already, and grows the index
    // twofold where that room is not there, which at the last grafts would be after every piece is built.
    std::int64_t graftedEntries = 0;
    std::int64_t largestPart = 0;
    for (const KeyGroup& group : groups)
        graftedEntries += std::min(group.primitives, nets);
    for (const Piece& piece : pieces)
        largestPart = std::max(largestPart, std::min(piece.to - piece.from, nets));
    PieceBoard board(pieces.size());
    PartGrafter grafter(list, listInUse, pieces, parts, board, planned.size());
    const std::vector<SegmentAt> order = TellingOrder(pieces);
    // A failed piece keeps its exception; the build goes on with the pieces the one-thread build would have
    // converted before the failure, whose errors it would have posted, and leaves out the others.
    // The converter is the task's own, made and destroyed on the thread running the task: its drawing mode
    // counts among the live modes of that thread's primitive buffer.
    auto build = [&](std::size_t p) {
        Piece& piece = pieces[p];
        if (board.AfterFailure(FailedAt(piece, order.size()))) {
            board.Fail(p, order.size());
            return;
        }
        try {
            LayerConverter converter(database, fonts);
            makePart(p);
            ConvertPiece(converter, *parts[p], planned, piece);
        } catch (...) {
            piece.failure = std::current_exception();
            board.Fail(p, FailedAt(piece, order.size()));
            return;
        }
        board.Finish(p);
    };
    try {
        // The first task makes room in the list's index for what the grafts add, its pages present, while
        // the other threads build the first pieces: a large board's index is megabytes of fresh memory, and
        // every graft would wait for the first one to fault them in. The first graft waits for it in turn.
        // The caller's work beside the build is the last task: taken once every piece is taken, by the first
        // thread that has no piece left.
        const int reserveTask = 0;
        const int besideTask = count + 1;
        KgrThreadPool::Shared().Run(threads, besideTask + (beside ? 1 : 0), [&](int task, int) {
            if (task == reserveTask) {
                const std::lock_guard<std::mutex> lock(listInUse);
                list.ReserveChildrenPresent(static_cast<std::size_t>(graftedEntries + largestPart));
                return;
            }
            if (task == besideTask) {
                RunBeside(beside);
                return;
            }
            build(building[static_cast<std::size_t>(task - 1)]);
            grafter.GraftWhatIsBuilt();
        });
    } catch (...) {
        // Parts already grafted live in the parts' memory: the list takes it whatever happened.
        grafter.OrderKeys();
        list.FinishGrafts(parts);
        PostInPlanOrder(pieces, order);
        throw;
    }
    grafter.OrderKeys();
    list.FinishGrafts(parts);
    if (const std::exception_ptr failure = PostInPlanOrder(pieces, order))
        std::rethrow_exception(failure);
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

void KhbvBuildDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database, int threads, const KhbvBesideBuild& beside)
{
    // A display layer once built keeps its records, but the figures without a display layer are all
    // converted again by every build: their earlier records go first, or they would pile up.
    list.RemoveKey(kNoLayerKey);
    const std::vector<PlannedLayer> planned = PlanLayers(list, database);
    const std::vector<KeyGroup> groups = GroupByKey(planned);
    std::int64_t primitives = 0;
    for (const KeyGroup& group : groups)
        primitives += group.primitives;
    int used = std::max(threads, 1);
    if (threads == kKhbvMachineThreads)
        used = primitives < kLeastBuiltOnThreads ? 1 : KhbvIdleProcessors();
    if (used < 2) {
        BuildOnOneThread(list, database, planned);
        RunBeside(beside);
    } else {
        BuildOnThreads(list, database, planned, groups, used, beside);
    }
}

bool KhbvBuildDisplayListsWhole(KgrDisplayList& list, KhbvDisplayDB& database, int threads, const KhbvBesideBuild& beside)
{
    // The build's errors are caught apart, so that an error left on the stack before it is not taken for one
    // of the build's; the log keeps the out-of-memory error (severe) whatever errors follow it.
    KErrorLog errors;
    std::exception_ptr failure;
    {
        const KErrorCapture capture(errors);
        try {
            KhbvBuildDisplayLists(list, database, threads, beside);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    const bool whole = !errors.HeldSevere(KgeoStatusNoMemory);
    errors.Post();
    if (failure != nullptr)
        std::rethrow_exception(failure);
    return whole;
}

bool KhbvBuildDisplayListsWhole(KgrDisplayList& list, KhbvDisplayDB& database, std::vector<int>& incomplete, int threads)
{
    incomplete.clear();
    KhbvDispLayerList& layers = database.LayerListA();
    std::vector<KhbvDispLayer*> unbuilt;
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers.At(i)->Key() <= 0)
            unbuilt.push_back(layers.At(i));
    }
    // Room for every key is taken before the build: collecting them after a build that ran out of memory must
    // not need memory, or the partial lists would keep their keys and never be converted again.
    std::vector<int> keyed;
    keyed.reserve(unbuilt.size());
    const auto keyedByBuild = [&] {
        for (const KhbvDispLayer* layer : unbuilt) {
            if (layer->Key() > 0)
                keyed.push_back(layer->Key());
        }
    };
    bool whole = true;
    try {
        whole = KhbvBuildDisplayListsWhole(list, database, threads);
    } catch (...) {
        keyedByBuild();
        KhbvDropDisplayLists(list, database, keyed);
        throw;
    }
    if (!whole) {
        keyedByBuild();
        incomplete = std::move(keyed);
    }
    return whole;
}

void KhbvDropDisplayLists(KgrDisplayList& list, KhbvDisplayDB& database, const std::vector<int>& keys)
{
    KhbvDispLayerList& layers = database.LayerListA();
    for (int i = 0; i < layers.Count() && !keys.empty(); ++i) {
        KhbvDispLayer* layer = layers.At(i);
        if (layer->Key() > 0 && std::find(keys.begin(), keys.end(), layer->Key()) != keys.end()) {
            list.RemoveKey(layer->Key());
            layer->SetKey(0);
        }
    }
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
