// KhbvReadTurnedPads: the figures of a pad's shape list turned about the origin by a placement's angle, kept
// for the read of a board. The pads of a design's components repeat a few pad templates at a few angles;
// a placement's figures are then copies of the kept ones moved to its position, which are the figures that
// turning and moving copies of the template's shapes would make, without turning them again.
//
// A list is kept only when each of its shapes gives a figure (empty slots skipped), so that a list whose
// copies report a shape of an unknown kind still goes through the reading that reports it. The lists are
// known by address: the reader clears the kept figures at the start of each read, and the libraries stay
// loaded while it reads.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class KgeoFigure;
class KlayGeoList;

class KhbvReadTurnedPads {
public:
    using Figures = std::vector<std::unique_ptr<KgeoFigure>>;

    // The figures of the list's shapes turned by `radians` (none when 0), made at the first ask; null when
    // a shape gives no figure, or when the table is full.
    const Figures* Of(const KlayGeoList& shapes, double radians);
    void Clear();

    // Bounds the search and the memory: a design has a few dozen pads at a handful of angles.
    static constexpr std::size_t kMaxKept = 256;

private:
    struct Kept {
        const KlayGeoList* shapes = nullptr;
        double radians = 0.0;
        std::unique_ptr<Figures> figures;   // null: the list gives no kept figures
    };

    std::vector<Kept> kept_;
    std::size_t last_ = 0;   // the entry that answered last (runs of one pad at one angle)
};
