// The component table of the display database: every component of the shown board that owns a primitive,
// with the pins (component terminals) that own primitives, so that searches, object information and the
// selection callbacks know the components after the layout database is closed. Display primitives refer
// to a component record by number (1-based creation order) and to a pin by its index (1-based creation
// order within its component).
//
// With mode 0 one layout component gives one record per board assembly of a panel; with any other mode
// (the default, 1) one record in all, shared by every placement of its board: the record keeps the number
// of the assembly it was first met in and the numbers of all the assemblies it was met in, so that a
// target board finds the components of its own board in either mode. Pins are kept sorted by name in
// natural order (1, 2, 10).
//
// Also here: the pin positions that the footprint readers fill.
//
// Component numbers are 32-bit in memory: a panel of many boards can hold more than 65,535 components.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class KhbvBoardNav;
class KhbvDisplayDB;
class KpcbComp;
class KpcbCompTerm;

struct KhbvPinRecord {
    KString name;
    std::int32_t index = 0;        // 1-based creation order within its component
    std::int32_t component = 0;    // number of the owning record
    KgeoPoint position{0, 0};      // in the component record's first assembly
    KString netName;
    // The pin's position in the placements of its board after the first (one record in all).
    std::vector<std::pair<std::int32_t, KgeoPoint>> alsoAt;
    // Its position in a board assembly: that of the first one for a number below 0 or not met.
    KgeoPoint PositionIn(std::int32_t assembly) const;
};

class KhbvCompRecord {
public:
    // A record of a layout component: texts, part and footprint names, side and placement flags from the
    // component; position and angle carried into the main board through the navigation (null: as stored).
    KhbvCompRecord(const KpcbComp& comp, std::int32_t number, std::int32_t assembly, KhbvBoardNav* nav);
    // A record from plain values (footprint data and tests).
    KhbvCompRecord(std::int32_t number, std::int32_t assembly, const char* reference);
    ~KhbvCompRecord();
    KhbvCompRecord(const KhbvCompRecord&) = delete;
    KhbvCompRecord& operator=(const KhbvCompRecord&) = delete;

    // The pin of a terminal, made in its sorted place when new; null without terminal or pad name.
    KhbvPinRecord* FindOrAddPin(const KpcbCompTerm* terminal, KhbvBoardNav* nav);
    // The pin of a name, made when new (the pin of FindOrAddPin without a layout terminal).
    KhbvPinRecord* FindOrAddPin(const char* name, const KgeoPoint& position, const char* netName);
    KhbvPinRecord* FindPinByIndex(std::int32_t index) const;
    KhbvPinRecord* FindPinByName(const char* name) const;
    bool IsFor(const KpcbComp* comp) const { return comp_ == comp; }
    // Whether the component belongs to the board assembly of a number (every number below 0: all boards).
    bool IsInAssembly(std::int32_t target) const;
    // Its position in a board assembly: that of the first one for a number below 0 or not met.
    KgeoPoint PositionIn(std::int32_t target) const;
    int PinCount() const { return static_cast<int>(pins_.size()); }
    KhbvPinRecord* PinAt(int i) const { return pins_[static_cast<std::size_t>(i)].get(); }

    std::int32_t number;
    std::int32_t assembly;
    KString reference;
    KString secondText;
    KString partName;
    KString libraryName;
    KString footprintName;
    KString secondFootprintName;
    double angle = 0.0;            // radians in [-pi, pi)
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t aSide = 1;
    std::int32_t placed = 0;

private:
    // Position of the first pin not before the name in natural order.
    std::size_t PinPlace(const char* name) const;

    const KpcbComp* comp_ = nullptr;   // identity only
    std::vector<std::unique_ptr<KhbvPinRecord>> pins_;
    friend class KhbvCompTable;
    // The component met again in another placement of its board (one record in all): it lies there too,
    // and the pins added next are that placement's.
    void MeetIn(std::int32_t other, const KgeoPoint& position);

    // Assemblies met after the first, with the component's position there (one record in all).
    std::vector<std::pair<std::int32_t, KgeoPoint>> alsoIn_;
    std::int32_t reading_;   // the assembly being read
};

class KhbvCompTable {
public:
    KhbvCompTable() = default;
    ~KhbvCompTable() = default;
    KhbvCompTable(const KhbvCompTable&) = delete;
    KhbvCompTable& operator=(const KhbvCompTable&) = delete;

    std::int32_t Mode() const { return mode_; }
    void SetMode(std::int32_t mode) { mode_ = mode; }
    int Count() const { return static_cast<int>(records_.size()); }
    KhbvCompRecord* At(int i) const { return records_[static_cast<std::size_t>(i)].get(); }

    // The record of a layout component in the board assembly the navigation stands in (numbered by the
    // database's board-assembly dictionary); made when new. Null for a null component.
    KhbvCompRecord* FindOrAdd(const KpcbComp* comp, KhbvBoardNav* nav, KhbvDisplayDB& database);
    // Appends a record made by the caller (its number must be Count() + 1).
    KhbvCompRecord* Add(std::unique_ptr<KhbvCompRecord> record);
    KhbvCompRecord* FindByNumber(std::int32_t number) const;
    KhbvCompRecord* FindByReference(const char* reference) const;
    // The first record of a reference that belongs to the target board (every record below 0).
    KhbvCompRecord* FindByReference(const char* reference, std::int32_t target) const;
    // Natural order of references, empty ones last; numbers keep finding their records.
    void SortByReference();
    void DeleteAll();

private:
    std::int32_t mode_ = 1;
    std::vector<std::unique_ptr<KhbvCompRecord>> records_;
    std::vector<KhbvCompRecord*> byNumber_;   // record of number n at n - 1
    std::unordered_map<const KpcbComp*, std::vector<KhbvCompRecord*>> byComp_;
    std::unordered_map<std::string, std::vector<KhbvCompRecord*>> byReference_;   // in number order
};

// Pin positions of a footprint: {number, x, y}, number = list position + 1.
struct KhbvPinPosition {
    std::int32_t number = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    void SetPoint(const KgeoPoint& p)
    {
        x = p.x;
        y = p.y;
    }
};

class KhbvPinPositionList {
public:
    KhbvPinPosition* Add();
    int Count() const { return static_cast<int>(positions_.size()); }
    KhbvPinPosition* At(int i) const { return positions_[static_cast<std::size_t>(i)].get(); }
    void DeleteAll() { positions_.clear(); }

private:
    std::vector<std::unique_ptr<KhbvPinPosition>> positions_;
};
