// The pin list of a shown footprint: the footprint reader numbers the pins by name (1, 2, ... in the
// order in which names were first met; names that natural order finds equal, such as "P01" and "P1",
// are one pin), and keeps each pin's position and outline; the pin selection of a footprint and the pin
// position query find pins here by number or by name. The display database owns one list (its terminal
// records) and empties it whenever a footprint is read again.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"
#include "geometry/kgeo_figure.h"

#include <cstdint>
#include <memory>
#include <vector>

struct KhbvPinEntry {
    KString name;
    std::int32_t number = 0;
    KgeoPoint position{0, 0};
    std::unique_ptr<KgeoFigure> shape;   // the pin's outline, null until set
};

class KhbvPinList {
public:
    KhbvPinList() = default;
    KhbvPinList(const KhbvPinList&) = delete;
    KhbvPinList& operator=(const KhbvPinList&) = delete;

    int Count() const { return static_cast<int>(entries_.size()); }
    KhbvPinEntry* At(int i) const { return entries_[static_cast<std::size_t>(i)].get(); }
    // The first entry whose name natural order finds equal, else a new one numbered Count() + 1; null for
    // a null or empty name.
    KhbvPinEntry* FindOrAdd(const char* name);
    KhbvPinEntry* FindByNumber(std::int32_t number) const;
    // The first entry of exactly that name.
    KhbvPinEntry* FindByName(const char* name) const;
    // Deletes every entry; 1.
    int Clear();

private:
    std::vector<std::unique_ptr<KhbvPinEntry>> entries_;
};
