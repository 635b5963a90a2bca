// Turned pad figures of a board read: see khbv_read_turned_pads.h.
#include "viewer/core/khbv_read_turned_pads.h"

#include "geometry/kgeo_figure.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"

namespace {

// The list's figures turned, or null when a shape (kinds 101 to 111 give one) has none.
std::unique_ptr<KhbvReadTurnedPads::Figures> TurnedFigures(const KlayGeoList& shapes, double radians)
{
    auto figures = std::make_unique<KhbvReadTurnedPads::Figures>();
    for (std::int32_t i = 0; i < shapes.ItemCount(); ++i) {
        const KlayGeometry* shape = shapes.ShapeAt(i);
        if (shape == nullptr)
            continue;
        const int code = shape->ShapeKind();
        const KgeoFigure* figure = code >= 101 && code <= 111 ? shape->GetFigure() : nullptr;
        std::unique_ptr<KgeoFigure> copy(figure != nullptr ? figure->Clone() : nullptr);
        // One shape without a figure rejects the whole list; the copies made so far are freed with
        // figures.
        if (copy == nullptr)
            return nullptr;
        if (radians != 0.0)
            copy->Rotate(radians, {0, 0});
        figures->push_back(std::move(copy));
    }
    return figures;
}

}  // namespace

const KhbvReadTurnedPads::Figures* KhbvReadTurnedPads::Of(const KlayGeoList& shapes, double radians)
{
    // Angles are compared exactly, so 0 and a full turn are separate entries.
    auto matches = [&](const Kept& kept) { return kept.shapes == &shapes && kept.radians == radians; };
    if (last_ < kept_.size() && matches(kept_[last_]))
        return kept_[last_].figures.get();
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (matches(kept_[i])) {
            last_ = i;
            return kept_[i].figures.get();
        }
    }
    // Entries already kept are still found when the table is full; only new pairs are refused.
    if (kept_.size() >= kMaxKept)
        return nullptr;
    // A null result is kept too, so a rejected list is not tried again, though it takes up an
    // entry.
    kept_.push_back({&shapes, radians, TurnedFigures(shapes, radians)});
    last_ = kept_.size() - 1;
    // The figures sit behind a unique_ptr, so this pointer survives growth of kept_ and ends with
    // Clear.
    return kept_.back().figures.get();
}

void KhbvReadTurnedPads::Clear()
{
    kept_.clear();
    last_ = 0;
}
