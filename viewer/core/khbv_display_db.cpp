// The display database: see khbv_display_db.h.
#include "viewer/core/khbv_display_db.h"

#include "geometry/kgeo_figure.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "viewer/core/khbv_display_db_pool.h"
#include "viewer/core/khbv_pick_index.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_set>
#include <utility>

// ---- Interned texts ----

const char* KhbvInternText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return nullptr;
    // A reader hands the same name of the same object again and again: a small table by the address it
    // came from answers those (checked by content, as the address may hold another text by now).
    struct Recent {
        const char* text = nullptr;
        const char* interned = nullptr;
    };
    static std::array<Recent, 1024> recent;
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(text) >> 3) % recent.size()];
    if (slot.text == text && std::strcmp(slot.interned, text) == 0)
        return slot.interned;
    // A text met before is found without a copy; a new one is kept once, where it never moves.
    static std::unordered_set<std::string_view> known;
    static std::deque<std::string> kept;
    const char* interned = nullptr;
    if (auto found = known.find(std::string_view(text)); found != known.end()) {
        interned = found->data();
    } else {
        interned = kept.emplace_back(text).c_str();
        known.insert(std::string_view(interned));
    }
    slot = {text, interned};
    return interned;
}

namespace {

KgeoBox BoxOf(const KgeoFigure& figure)
{
    KgeoBoxRep rep;
    figure.BoundingBox(&rep);
    return KgeoBox(rep);
}

// The box that holds every figure of a primitive; false when it has none.
bool FiguresBox(const KhbvDBPrim& prim, KgeoBoxRep* box)
{
    for (int i = 0; i < prim.FigureCount(); ++i) {
        KgeoBoxRep rep;
        prim.FigureAt(i)->BoundingBox(&rep);
        if (i == 0)
            *box = rep;
        else
            box->Include(rep);
    }
    return prim.FigureCount() > 0;
}

// The first extent, made from a box: out of line, as it is met once per extent.
[[gnu::noinline]] void MakeExtent(std::unique_ptr<KgeoBox>& extent, const KgeoBoxRep& box)
{
    extent = std::make_unique<KgeoBox>(box);
}

// Grows an owned extent (made from the box when there is none yet) to the corners' minimum and maximum,
// in place: a union of boxes does not depend on the order in which they come. Whether it changed: once a
// board's first primitives are in, most boxes lie inside and leave it as it was.
inline bool IncludeBox(std::unique_ptr<KgeoBox>& extent, const KgeoBoxRep& box)
{
    if (extent == nullptr) {
        MakeExtent(extent, box);
        return true;
    }
    if (box.x1 >= extent->x1 && box.y1 >= extent->y1 && box.x2 <= extent->x2 && box.y2 <= extent->y2)
        return false;
    extent->x1 = std::min(extent->x1, box.x1);
    extent->y1 = std::min(extent->y1, box.y1);
    extent->x2 = std::max(extent->x2, box.x2);
    extent->y2 = std::max(extent->y2, box.y2);
    return true;
}

template <class T>
T* Typed(KRing* element)
{
    return static_cast<T*>(element);
}

// Calls visit(element) for each element of a chain, first to last, while it returns true.
template <class T, class Visit>
bool ForEach(const KChain& chain, Visit visit)
{
    for (KChainIterator it(chain); it.Current() != nullptr; it.Step()) {
        if (!visit(Typed<T>(it.Current())))
            return false;
    }
    return true;
}

}  // namespace

// ---- KhbvDBPrim ----

static_assert(sizeof(KhbvDBPrim) <= KhbvPrimPool::kSlotBytes, "a primitive takes one slot of the pool");

void* KhbvDBPrim::operator new(std::size_t bytes)
{
    return KhbvPrimPool::Allocate(bytes);
}

void KhbvDBPrim::operator delete(void* memory, std::size_t bytes)
{
    KhbvPrimPool::Release(memory, bytes);
}

KhbvDBPrim::~KhbvDBPrim()
{
    Drop(first_);
    if (more_ != nullptr) {
        for (HeldFigure figure : *more_)
            Drop(figure);
    }
}

void KhbvDBPrim::EndWithDatabase(KhbvDBPrim* prim, KhbvPrimPool::ReleaseBatch& batch)
{
    if ((prim->first_ & 1) != 0)
        prim->first_ = 0;
    if (prim->more_ != nullptr)
        std::erase_if(*prim->more_, [](HeldFigure held) { return (held & 1) != 0; });
    prim->~KhbvDBPrim();
    batch.Add(prim, sizeof(KhbvDBPrim));
}

void KhbvDBPrim::Drop(HeldFigure held)
{
    KgeoFigure* figure = FigureOf(held);
    if ((held & 1) != 0)
        figure->~KgeoFigure();   // its memory goes with the arena
    else
        delete figure;
}

static_assert(alignof(KgeoFigure) > 1, "bit 0 of a figure's address is free");

void KhbvDBPrim::AppendMore(HeldFigure held)
{
    if (more_ == nullptr)
        more_ = std::make_unique<std::vector<HeldFigure>>();
    more_->push_back(held);
}

int KhbvDBPrim::AddFigure(const KgeoFigure* figure)
{
    if (figure == nullptr)
        return 0;
    KgeoFigure* clone = figure->Clone();
    if (clone == nullptr)
        return 0;
    Append(clone, false);
    return 1;
}

int KhbvDBPrim::AddFigures(const std::vector<KgeoFigure*>& figures)
{
    for (const KgeoFigure* figure : figures)
        AddFigure(figure);
    return 1;
}

KhbvDBPrim* KhbvDBPrim::CopyFrom(const KhbvDBPrim& other)
{
    for (int i = 0; i < other.FigureCount(); ++i)
        AddFigure(other.FigureAt(i));
    if (other.netName_ != nullptr)
        netName_ = other.netName_;
    if (other.padName_ != nullptr)
        padName_ = other.padName_;
    if (other.padstackName_ != nullptr)
        padstackName_ = other.padstackName_;
    if (other.hasRefPoint_)
        SetReferencePoint(other.refPoint_);
    if (other.area_ != nullptr) {
        const char* text = area_ != nullptr && other.area_->text == nullptr ? area_->text : other.area_->text;
        Area() = *other.area_;
        area_->text = text;
    } else if (area_ != nullptr) {
        area_->lower = area_->upper = -1;
    }
    component_ = other.component_;
    pinIndex_ = other.pinIndex_;
    firstLayer_ = other.firstLayer_;
    lastLayer_ = other.lastLayer_;
    assembly_ = other.assembly_;
    angle_ = other.angle_;
    return this;
}

KhbvDBPrim::AreaPart& KhbvDBPrim::Area()
{
    if (area_ == nullptr)
        area_ = std::make_unique<AreaPart>();
    return *area_;
}

void KhbvDBPrim::SetAreaText(const char* text)
{
    const char* interned = KhbvInternText(text);
    if (interned != nullptr || area_ != nullptr)
        Area().text = interned;
}

int KhbvDBPrim::SetComponentNumber(std::int32_t number)
{
    if (number == 0)
        return 0;
    component_ = number;
    return 1;
}

void KhbvDBPrim::MarkPin(int mark)
{
    if (mark == 1 && pinIndex_ == 0)
        pinIndex_ = 1;
    else if (mark == 0)
        pinIndex_ = 0;
}

// Setting the low end to v: v when the high end is unset or above it, else the old high end becomes the
// low end and v the high end. Setting the high end is the mirror rule. So after any calls low <= high.
int KhbvDBPrim::SetLow(std::int32_t v, std::int32_t smallest, std::int32_t* low, std::int32_t* high)
{
    if (v < smallest)
        return 0;
    if (*high < smallest || *high > v) {
        *low = v;
    } else {
        *low = *high;
        *high = v;
    }
    return 1;
}

int KhbvDBPrim::SetHigh(std::int32_t v, std::int32_t smallest, std::int32_t* low, std::int32_t* high)
{
    if (v < smallest)
        return 0;
    if (*low >= smallest && *low < v) {
        *high = v;
    } else {
        *high = *low >= smallest ? *low : v;
        *low = v;
    }
    return 1;
}

int KhbvDBPrim::SetFirstLayer(std::int32_t v) { return SetLow(v, 1, &firstLayer_, &lastLayer_); }
int KhbvDBPrim::SetLastLayer(std::int32_t v) { return SetHigh(v, 1, &firstLayer_, &lastLayer_); }
int KhbvDBPrim::SetLowerHeight(std::int32_t v) { return v < 0 ? 0 : SetLow(v, 0, &Area().lower, &Area().upper); }
int KhbvDBPrim::SetUpperHeight(std::int32_t v) { return v < 0 ? 0 : SetHigh(v, 0, &Area().lower, &Area().upper); }

// ---- KhbvDBLayer ----

KhbvDBLayer::KhbvDBLayer(const char* name, std::int32_t dataSide) : name_(name != nullptr ? name : ""), dataSide_(dataSide)
{
}

KhbvDBLayer::~KhbvDBLayer() = default;

const KhbvPickIndex& KhbvDBLayer::PickIndex() const
{
    if (!pickIndex_)
        pickIndex_ = std::make_unique<KhbvPickIndex>(*this);
    return *pickIndex_;
}

// The walk: before the first clearance noun a template of any kind but 2 stops; before the first noun of a
// greater kind any template stops; a noun that describes the template takes the primitive. A clearance
// template of a kind other than 2 therefore never joins a noun. A recently used noun answers a template it
// describes at once, unless it is such a clearance template: the walk's answer depends on the template's
// described fields and the chain alone, so it holds until a noun is inserted, which forgets them all.
int KhbvDBLayer::AddPrim(const KhbvNounFields& pattern, KhbvDBPrim* prim)
{
    KgeoBoxRep box;
    AddMeasuredPrim(pattern, prim, FiguresBox(*prim, &box) ? &box : nullptr);
    return 1;
}

[[gnu::always_inline]] inline bool KhbvDBLayer::AddMeasuredPrim(const KhbvNounFields& pattern, KhbvDBPrim* prim,
                                                                const KgeoBoxRep* box)
{
    pickIndex_.reset();
    const bool grown = box != nullptr && IncludeBox(extent_, *box);
    const bool lonely = pattern.Clearance() == 2 && pattern.Kind() != KhbvKindArea;
    if (!lonely) {
        for (std::size_t i = 0; i < recentNouns_.size() && recentNouns_[i] != nullptr; ++i) {
            KhbvDBNoun* noun = recentNouns_[i];
            if (noun->Describes(pattern)) {
                for (; i > 0; --i)   // the nouns met since move back a slot
                    recentNouns_[i] = recentNouns_[i - 1];
                recentNouns_[0] = noun;
                noun->Prims().Append(prim);
                return grown;
            }
        }
    }
    KhbvDBNoun* chosen = nullptr;
    for (KChainIterator it(nouns_); it.Current() != nullptr && chosen == nullptr; it.Step()) {
        auto* noun = Typed<KhbvDBNoun>(it.Current());
        if ((noun->Clearance() == 2 && pattern.Kind() != KhbvKindArea) || noun->Kind() > pattern.Kind()) {
            chosen = new KhbvDBNoun(pattern);
            noun->InsertPrevious(chosen);
            recentNouns_.fill(nullptr);
        } else if (noun->Describes(pattern)) {
            chosen = noun;
        }
    }
    if (chosen == nullptr) {
        chosen = new KhbvDBNoun(pattern);
        nouns_.Append(chosen);
    }
    chosen->Prims().Append(prim);
    if (!lonely) {
        std::copy_backward(recentNouns_.begin(), recentNouns_.end() - 1, recentNouns_.end());
        recentNouns_[0] = chosen;
    }
    return grown;
}

void KhbvDBLayer::Clear()
{
    nouns_.DeleteAll();
    extent_.reset();
    recentNouns_.fill(nullptr);
    pickIndex_.reset();
}

// ---- KhbvDisplayDB ----

KhbvDisplayDB::KhbvDisplayDB() : assemblies_(std::make_unique<KhbvBoardAssyDict>()) {}

namespace {

// The primitive chains of the nouns of every layer, in order, one at a time.
class NounPrimChains {
public:
    explicit NounPrimChains(const KChain& layers) : layer_(layers), noun_(noNouns_) {}

    // The next noun's chain that holds primitives; null after the last.
    KChain* Next()
    {
        for (;;) {
            if (noun_.Current() != nullptr) {
                KChain& prims = Typed<KhbvDBNoun>(noun_.Current())->Prims();
                noun_.Step();
                if (prims.Last() != nullptr)
                    return &prims;
            } else if (layer_.Current() != nullptr) {
                noun_ = KChainIterator(Typed<KhbvDBLayer>(layer_.Current())->Nouns());
                layer_.Step();
            } else {
                return nullptr;
            }
        }
    }

private:
    const KChain noNouns_;   // what noun_ walks before the first layer's nouns
    KChainIterator layer_;
    KChainIterator noun_;   // over the nouns of the layer before layer_ (none at first)
};

// The chains that EndPrimsInTurns ends side by side.
constexpr std::size_t kChainsInTurn = 16;

}  // namespace

// The whole tree goes with the arena (the first member, so destroyed last).
KhbvDisplayDB::~KhbvDisplayDB()
{
    EndPrimsInTurns();
    layers_.DeleteAll();
}

// Each primitive is ended without its arena figures and its slot given back in one batch, the last of a
// noun first, so that each unlinking touches only the primitive ended next and the noun's first one. A step
// along a chain waits for the line of the primitive before, which a large design's walk finds in memory,
// not in the cache: the chains of up to kChainsInTurn nouns are ended in turns, a primitive of each at a
// time, so that their waits overlap, and each turn asks for the primitive its chain ends next.
void KhbvDisplayDB::EndPrimsInTurns()
{
    NounPrimChains chains(layers_);
    std::array<KChain*, kChainsInTurn> turns{};
    std::size_t count = 0;
    while (count < turns.size() && (turns[count] = chains.Next()) != nullptr)
        ++count;
    KhbvPrimPool::ReleaseBatch batch;
    while (count > 0) {
        for (std::size_t i = 0; i < count;) {
            KRing* last = turns[i]->Last();
            if (last == nullptr) {
                // The chain is empty: the next noun's takes its turn, or the last chain in turn its place.
                turns[i] = chains.Next();
                if (turns[i] == nullptr)
                    turns[i] = turns[--count];
                continue;
            }
            const auto* before = reinterpret_cast<const std::byte*>(last->Prev());
            __builtin_prefetch(before);
            __builtin_prefetch(before + 64);
            KhbvDBPrim::EndWithDatabase(Typed<KhbvDBPrim>(last), batch);
            ++i;
        }
    }
}

int KhbvDisplayDB::AddPrim(const char* layerName, std::int32_t dataSide, const KhbvNounFields& pattern, KhbvDBPrim* prim)
{
    return AddPrimTo(*LayerOf(layerName, dataSide), pattern, prim);
}

KhbvDBLayer* KhbvDisplayDB::LayerOf(const char* layerName, std::int32_t dataSide)
{
    const char* name = layerName != nullptr ? layerName : "";
    auto matches = [&](const KhbvDBLayer* layer) {
        return layer->DataSide() == dataSide && std::strcmp(layer->Name() != nullptr ? layer->Name() : "", name) == 0;
    };
    if (lastLayer_ != nullptr && matches(lastLayer_))
        return lastLayer_;
    KhbvDBLayer* layer = nullptr;
    ForEach<KhbvDBLayer>(layers_, [&](KhbvDBLayer* l) {
        layer = matches(l) ? l : nullptr;
        return layer == nullptr;
    });
    if (layer == nullptr) {
        layer = new KhbvDBLayer(name, dataSide);
        layers_.Append(layer);
    }
    lastLayer_ = layer;
    return layer;
}

int KhbvDisplayDB::AddPrimTo(KhbvDBLayer& layer, const KhbvNounFields& pattern, KhbvDBPrim* prim)
{
    KgeoBoxRep box;
    return AddMeasuredPrimTo(layer, pattern, prim, FiguresBox(*prim, &box) ? &box : nullptr);
}

int KhbvDisplayDB::AddMeasuredPrimTo(KhbvDBLayer& layer, const KhbvNounFields& pattern, KhbvDBPrim* prim,
                                     const KgeoBoxRep* box)
{
    // One box grows the layer's extent and the database's, which so stays the union of the layers' extents.
    // As it holds every layer's extent, a box that left the layer's as it was leaves it as it is too.
    if (layer.AddMeasuredPrim(pattern, prim, box))
        IncludeBox(extent_, *box);
    return 1;
}

void KhbvDisplayDB::Clear()
{
    ForEach<KhbvDBLayer>(layers_, [](KhbvDBLayer* layer) {
        layer->Clear();
        return true;
    });
    for (int i = 0; i < listA_.Count(); ++i)
        listA_.At(i)->SetKey(0);
    components_.DeleteAll();
    displayNets_.DeleteAll();
    netKeysByName_ = {};
    assemblyNets_.DeleteAll();
    terminals_.Clear();
    pinPositions_.DeleteAll();
    extent_.reset();
    homePoint_ = {0, 0};
    homeBox_ = KgeoBox(0, 0, 0, 0);
}

std::int64_t KhbvDisplayDB::PrimCount() const
{
    std::int64_t count = 0;
    ForEach<KhbvDBLayer>(layers_, [&](KhbvDBLayer* layer) {
        return ForEach<KhbvDBNoun>(layer->Nouns(), [&](KhbvDBNoun* noun) {
            count += noun->Prims().Count();
            return true;
        });
    });
    return count;
}

// ---- Hit test ----

bool KhbvFigureHit(const KgeoFigure& figure, const KgeoPoint& point, const KgeoBox& pickBox, const KgeoBox& pickFigure)
{
    KgeoPoint corners[4];
    pickBox.Corners(corners);
    bool inside = true;
    for (const KgeoPoint& corner : corners)
        inside = inside && figure.ContainsPoint(corner);
    if (inside)
        return false;   // the pick lies wholly inside a large figure such as a plane
    const int type = figure.TypeCode();
    if (type == KgeoTypeDot) {
        KgeoPoint reference;
        figure.ReferencePoint(&reference);
        if (pickFigure.ContainsPoint(reference))
            return true;
    }
    KgeoBox box = BoxOf(figure);
    switch (type) {
    case KgeoTypeLine: case KgeoTypePolyline: case KgeoTypePolygon: case KgeoTypeSurface:
    case KgeoTypePatPolyline: case KgeoTypePatPolygon: case KgeoTypePatSurface: {
        const std::int64_t w = std::int64_t{pickFigure.x2} - pickFigure.x1;
        const std::int64_t h = std::int64_t{pickFigure.y2} - pickFigure.y1;
        if (std::int64_t{box.x2} - box.x1 < w)
            box.SetWidth(static_cast<std::int32_t>(w), 1);
        if (std::int64_t{box.y2} - box.y1 < h)
            box.SetHeight(static_cast<std::int32_t>(h), 4);
        if (!box.ContainsPoint(point))
            return false;
        KgeoPointPair pair;
        return figure.ContainsPoint(point) || KpatNearestPointsBoxFigure(pickFigure, figure, &pair) == 0;
    }
    default:
        return box.ContainsPoint(point);
    }
}

bool KhbvDisplayDB::ViaShown(const KhbvDBNoun& noun, const KhbvDBPrim& prim, int conductive) const
{
    const int kind = noun.Kind();
    if (boardMode_ != 1 || (kind != KhbvKindHole && kind != KhbvKindSqHole && kind != KhbvKindObHole) ||
        prim.PadstackName() == nullptr || prim.FirstLayer() < 1 || prim.LastLayer() < 1)
        return true;
    if (prim.FirstLayer() == 1 && prim.LastLayer() == conductive)
        return true;   // a through hole
    if (prim.FirstLayer() > prim.LastLayer())
        return false;
    for (int n = prim.FirstLayer(); n <= prim.LastLayer(); ++n) {
        const KhbvDispLayer* wiring = listA_.Find(("WIR" + std::to_string(n)).c_str(), 0);
        if (wiring != nullptr && wiring->Visible())
            return true;
    }
    return false;
}

int KhbvDisplayDB::HitLayer(KhbvHit* hit, const KhbvDispLayer& display, KhbvDBLayer& layer, const KgeoPoint& point,
                            const KgeoBox& pickBox, const KgeoBox& pickFigure, int start, int* running)
{
    if (layer.Name() != nullptr && display.Name().Length() > 0 && !(display.Name() == layer.Name()))
        return -1;
    if (display.Documentation() == 1 ? layer.DataSide() == 1 : layer.DataSide() == 0)
        return -1;
    // The list's count is that of footprint data; board data counts its layers in the database.
    const int conductive = std::max(listA_.ConductiveLayerCount(), static_cast<int>(conductiveCount_));
    // Only primitives whose box comes within reach of the pointer can be hit: the reach is the farthest
    // corner of the pick boxes from the point plus the least size that a thin line's box is widened to.
    std::int64_t reach = 1;
    for (const KgeoBox* box : {&pickBox, &pickFigure}) {
        reach = std::max({reach, std::abs(std::int64_t{box->x1} - point.x), std::abs(std::int64_t{box->x2} - point.x),
                          std::abs(std::int64_t{box->y1} - point.y), std::abs(std::int64_t{box->y2} - point.y)});
    }
    reach += std::max(std::int64_t{pickFigure.x2} - pickFigure.x1, std::int64_t{pickFigure.y2} - pickFigure.y1) + 1;
    const KhbvPickIndex& index = layer.PickIndex();
    const int base = *running + 1;   // the running number of the layer's first primitive
    *running += index.Count();
    thread_local std::vector<const KhbvPickIndex::Entry*> near;
    index.Query(point, reach, start - base, near);
    for (const KhbvPickIndex::Entry* entry : near) {
        if (!ViaShown(*entry->noun, *entry->prim, conductive))
            continue;
        for (int i = 0; i < entry->prim->FigureCount(); ++i) {
            if (KhbvFigureHit(*entry->prim->FigureAt(i), point, pickBox, pickFigure)) {
                *hit = {entry->prim, entry->noun, &layer};
                *running = base + entry->ordinal;
                return *running;
            }
        }
    }
    return -1;
}

int KhbvDisplayDB::HitDisplayLayer(KhbvHit* hit, const KhbvDispLayer* layer, const KgeoPoint& point,
                                   const KgeoBox& pickBox, const KgeoBox& pickFigure, int start, int* running)
{
    const KhbvDispLayer* display = layer != nullptr ? listA_.Find(layer->Name().Text(), layer->Documentation()) : nullptr;
    if (display == nullptr || display->Visible() == 0)
        return -1;
    int result = -1;
    ForEach<KhbvDBLayer>(layers_, [&](KhbvDBLayer* l) {
        result = HitLayer(hit, *display, *l, point, pickBox, pickFigure, start, running);
        return result < 0;
    });
    return result;
}

int KhbvDisplayDB::HitTest(KhbvHit* hit, const KgeoPoint& point, const KgeoBox& pickBox, const KgeoBox& pickFigure,
                           int start, bool forward)
{
    int running = -1;
    const int count = listB_.Count();
    for (int k = 0; k < count; ++k) {
        const KhbvDispLayer* layer = listB_.At(forward ? k : count - 1 - k);
        if (layer->Name() == "BOARD" || layer->Name() == "LAYOUT")
            continue;
        const int found = HitDisplayLayer(hit, layer, point, pickBox, pickFigure, start, &running);
        if (found >= 0)
            return found;
    }
    const std::pair<const char*, int> last[] = {{"BOARD", 0}, {"BOARD", 1}, {"LAYOUT", 0}};
    for (const auto& [name, documentation] : last) {
        const int found = HitDisplayLayer(hit, listA_.Find(name, documentation), point, pickBox, pickFigure, start,
                                          &running);
        if (found >= 0)
            return found;
    }
    return -1;
}

// ---- Invariants ----

std::string KhbvDisplayDB::Check() const
{
    std::string problem = layers_.Check();
    ForEach<KhbvDBLayer>(layers_, [&](KhbvDBLayer* layer) {
        if (problem.empty())
            problem = layer->Nouns().Check();
        int kind = 0;
        bool clearanceMet = false;
        ForEach<KhbvDBNoun>(layer->Nouns(), [&](KhbvDBNoun* noun) {
            if (problem.empty())
                problem = noun->Prims().Check();
            clearanceMet = clearanceMet || noun->Clearance() == 2;
            if (!clearanceMet && noun->Kind() < kind)
                problem = "nouns out of kind order in layer " + std::string(layer->Name() ? layer->Name() : "");
            kind = std::max(kind, noun->Kind());
            ForEach<KhbvDBPrim>(noun->Prims(), [&](KhbvDBPrim* prim) {
                for (int i = 0; i < prim->FigureCount() && problem.empty(); ++i) {
                    const KgeoBox box = BoxOf(*prim->FigureAt(i));
                    if (layer->Extent() == nullptr || !layer->Extent()->EnclosesBox(box))
                        problem = "a figure outside its layer's extent";
                }
                return problem.empty();
            });
            return problem.empty();
        });
        if (problem.empty() && layer->Extent() != nullptr &&
            (extent_ == nullptr || !extent_->EnclosesBox(*layer->Extent())))
            problem = "a layer extent outside the database extent";
        return problem.empty();
    });
    return problem;
}
