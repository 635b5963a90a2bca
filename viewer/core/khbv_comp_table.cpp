// The component table and the record lists of the display database: see khbv_comp_table.h.
#include "viewer/core/khbv_comp_table.h"

#include "model/layout/klay_layout.h"
#include "model/layout/klay_layout_prim.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_net.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_read_helpers.h"

#include <algorithm>
#include <numbers>

namespace {

// A null object or one that is not a KlayObject has no name: the dynamic_cast gives null in both
// cases, so callers need not check first.
const char* NameOf(PkObject* object)
{
    auto* named = dynamic_cast<KlayObject*>(object);
    return named != nullptr ? named->GetDictName() : nullptr;
}

// Radians in [-pi, pi).
double NormalisedRadians(double degrees)
{
    // 270 degrees becomes 3pi/2 and, one turn less, -pi/2. 180 degrees becomes -pi, because the
    // upper end of the range is excluded.
    double angle = degrees * std::numbers::pi / 180.0;
    while (angle >= std::numbers::pi)
        angle -= 2 * std::numbers::pi;
    while (angle < -std::numbers::pi)
        angle += 2 * std::numbers::pi;
    return angle;
}

}  // namespace

// ---- KhbvCompRecord ----

KhbvCompRecord::KhbvCompRecord(const KpcbComp& comp, std::int32_t number, std::int32_t assembly, KhbvBoardNav* nav)
    : number(number), assembly(assembly), comp_(&comp), reading_(assembly)
{
    reference = comp.Name();
    secondText = comp.SecondName();
    partName = NameOf(comp.Part());
    libraryName = NameOf(comp.named12.Get());
    footprintName = NameOf(comp.Footprint(0));
    secondFootprintName = NameOf(comp.Footprint(1));
    // Bit 2 of the flags clears aSide and bit 1 sets placed: flags 3 give aSide 0 and placed 1,
    // flags 0 give aSide 1 and placed 0.
    aSide = (comp.Flags() & 2) != 0 ? 0 : 1;
    placed = comp.Flags() & 1;
    KgeoPoint position = comp.GetOrigin();
    double degrees = comp.GetAngle();
    // With a navigator, position and angle are carried into the main board; without one the
    // component's own values stand.
    if (nav != nullptr) {
        KhbvPointInPanel(&position, nav, comp.GetOrigin());
        float stored = static_cast<float>(degrees);
        degrees = KhbvPanelAngle(nav, &stored);
    }
    x = position.x;
    y = position.y;
    angle = NormalisedRadians(degrees);
}

KhbvCompRecord::KhbvCompRecord(std::int32_t number, std::int32_t assembly, const char* reference)
    : number(number), assembly(assembly), reference(reference), reading_(assembly)
{
}

KhbvCompRecord::~KhbvCompRecord() = default;

// A binary search, so pins_ must stay sorted by natural name. The answer is the first place whose
// name is not lower, or the size when there is none.
std::size_t KhbvCompRecord::PinPlace(const char* name) const
{
    const auto at = std::lower_bound(pins_.begin(), pins_.end(), name, [](const auto& pin, const char* n) {
        return KhbvCompareNaturalNames(pin->name.Text(), n) < 0;
    });
    return static_cast<std::size_t>(at - pins_.begin());
}

KhbvPinRecord* KhbvCompRecord::FindOrAddPin(const char* name, const KgeoPoint& position, const char* netName)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    const std::size_t place = PinPlace(name);
    // Different names can compare equal in natural order, so the whole run of equals is searched
    // for the exact name.
    for (std::size_t i = place; i < pins_.size() && KhbvCompareNaturalNames(pins_[i]->name.Text(), name) == 0; ++i) {
        if (pins_[i]->name == name)
            return pins_[i].get();
    }
    auto pin = std::make_unique<KhbvPinRecord>();
    pin->name = name;
    // The index counts pins in the order they were added, not by place: adding "2" and then "1"
    // gives "2" index 1 and "1" index 2, though "1" stands first.
    pin->index = static_cast<std::int32_t>(pins_.size()) + 1;
    pin->component = number;
    pin->position = position;
    pin->netName = netName;
    return pins_.insert(pins_.begin() + static_cast<std::ptrdiff_t>(place), std::move(pin))->get();
}

// The terminal's position is its stored pair, or else the reference point of its first primitive, carried
// into the main board like the component's.
KhbvPinRecord* KhbvCompRecord::FindOrAddPin(const KpcbCompTerm* terminal, KhbvBoardNav* nav)
{
    if (terminal == nullptr)
        return nullptr;
    KgeoPoint position{terminal->pair5[0], terminal->pair5[1]};
    // A stored pair of (0, 0) counts as not set. A terminal without primitives then stays at (0,
    // 0).
    if (position.x == 0 && position.y == 0) {
        KlayLayoutIter it(const_cast<KpcbCompTerm*>(terminal));
        if (const KlayLayoutPrim* first = it.First())
            first->ReferencePoint(&position);
    }
    if (nav != nullptr)
        KhbvPointInPanel(&position, nav, KgeoPoint(position));
    const auto* net = dynamic_cast<const KpcbNet*>(terminal->Net());
    KhbvPinRecord* pin = FindOrAddPin(terminal->GetPadName(), position, net != nullptr ? net->Name() : nullptr);
    // While the component is being read in an assembly other than its own, the pin's position
    // there is noted too, once for each assembly. The pin's main position stays that of its first
    // reading.
    if (pin != nullptr && reading_ != assembly &&
        std::none_of(pin->alsoAt.begin(), pin->alsoAt.end(), [&](const auto& met) { return met.first == reading_; }))
        pin->alsoAt.emplace_back(reading_, position);
    return pin;
}

// A negative target stands for any assembly.
bool KhbvCompRecord::IsInAssembly(std::int32_t target) const
{
    return target < 0 || assembly == target ||
           std::any_of(alsoIn_.begin(), alsoIn_.end(), [&](const auto& met) { return met.first == target; });
}

// For the record's own assembly, and for one it was never met in, this is the main position.
KgeoPoint KhbvCompRecord::PositionIn(std::int32_t target) const
{
    for (const auto& [other, position] : alsoIn_) {
        if (other == target && target != assembly)
            return position;
    }
    return {x, y};
}

void KhbvCompRecord::MeetIn(std::int32_t other, const KgeoPoint& position)
{
    // Set even when the assembly is already known, because FindOrAddPin files the pin positions
    // that follow under it. MeetIn must therefore come before the pins of that assembly are read.
    reading_ = other;
    if (!IsInAssembly(other))
        alsoIn_.emplace_back(other, position);
}

KgeoPoint KhbvPinRecord::PositionIn(std::int32_t assembly) const
{
    for (const auto& [other, at] : alsoAt) {
        if (other == assembly)
            return at;
    }
    return position;
}

KhbvPinRecord* KhbvCompRecord::FindPinByIndex(std::int32_t index) const
{
    if (index == 0 || pins_.empty())
        return nullptr;
    // Tries the place the index would have if the pins had been added in sorted order, and checks
    // it. Otherwise, as with "2" added before "1", the scan below finds the pin.
    if (index > 0 && index <= static_cast<std::int32_t>(pins_.size()) && pins_[index - 1]->index == index)
        return pins_[index - 1].get();
    for (const auto& pin : pins_) {
        if (pin->index == index)
            return pin.get();
    }
    return nullptr;
}

KhbvPinRecord* KhbvCompRecord::FindPinByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& pin : pins_) {
        if (pin->name == name)
            return pin.get();
    }
    return nullptr;
}

// ---- KhbvCompTable ----

KhbvCompRecord* KhbvCompTable::FindOrAdd(const KpcbComp* comp, KhbvBoardNav* nav, KhbvDisplayDB& database)
{
    if (comp == nullptr)
        return nullptr;
    const std::int32_t assembly = KhbvNavigatorAssemblyNumber(database.BoardAssemblies(), nav);
    std::vector<KhbvCompRecord*>& made = byComp_[comp];
    for (KhbvCompRecord* record : made) {
        // In mode 0 a component gets a record for each assembly. In any other mode its first
        // record serves all of them: met in assemblies 1 and 2, it keeps 1 as its own and notes
        // its position in 2.
        if (record->assembly == assembly || mode_ != 0) {
            KgeoPoint position = comp->GetOrigin();
            if (record->assembly != assembly && nav != nullptr)
                KhbvPointInPanel(&position, nav, comp->GetOrigin());
            record->MeetIn(assembly, position);
            return record;
        }
    }
    auto record = std::make_unique<KhbvCompRecord>(*comp, Count() + 1, assembly, nav);
    made.push_back(record.get());
    return Add(std::move(record));
}

// records_ owns the record, while byNumber_ and byReference_ hold plain pointers to it. A null
// reference is filed under "", where FindByReference also looks for null.
KhbvCompRecord* KhbvCompTable::Add(std::unique_ptr<KhbvCompRecord> record)
{
    KhbvCompRecord* added = record.get();
    byNumber_.push_back(added);
    byReference_[added->reference.Text() != nullptr ? added->reference.Text() : ""].push_back(added);
    records_.push_back(std::move(record));
    return added;
}

KhbvCompRecord* KhbvCompTable::FindByNumber(std::int32_t number) const
{
    if (number <= 0 || number > static_cast<std::int32_t>(byNumber_.size()))
        return nullptr;
    // Numbers start at 1 and follow the order of adding, so number 1 is at place 0. Sorting does
    // not disturb this, as it leaves byNumber_ alone.
    return byNumber_[static_cast<std::size_t>(number - 1)];
}

KhbvCompRecord* KhbvCompTable::FindByReference(const char* reference) const
{
    return FindByReference(reference, -1);
}

KhbvCompRecord* KhbvCompTable::FindByReference(const char* reference, std::int32_t target) const
{
    const auto at = byReference_.find(reference != nullptr ? reference : "");
    if (at == byReference_.end())
        return nullptr;
    // Among components with the same reference, the one added first wins.
    for (KhbvCompRecord* record : at->second) {
        if (record->IsInAssembly(target))
            return record;
    }
    return nullptr;
}

// Reorders only the owning list. The records stay where they are in memory, so the pointers in the
// other lists hold, and equal references keep their order.
void KhbvCompTable::SortByReference()
{
    std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
        return KhbvCompareNaturalNames(a->reference.Text(), b->reference.Text()) < 0;
    });
}

// The four containers are emptied together, since the other three point into records_. Record
// pointers handed out earlier are invalid afterwards.
void KhbvCompTable::DeleteAll()
{
    records_.clear();
    byNumber_.clear();
    byComp_.clear();
    byReference_.clear();
}

// ---- Record lists ----

KhbvPinPosition* KhbvPinPositionList::Add()
{
    positions_.push_back(std::make_unique<KhbvPinPosition>());
    // Numbered after the push, so that the count includes the new entry. The entry is allocated on
    // its own, so the returned pointer stays valid as the list grows.
    positions_.back()->number = Count();
    return positions_.back().get();
}
