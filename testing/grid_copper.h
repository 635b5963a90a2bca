// Grid-aligned copper of a routed board, made up for the region engine's speed and agreement checks:
// axis-aligned pads and rectangles, orthogonal tracks and 45-degree tracks, every coordinate on a grid.
// Such input is full of coincident and collinear edges: pads stand on one pitch, tracks run along shared
// routing channels and start on pad centres, and every edge lies on one of few directions.
//
// Two families of boards: a fixed board of about 10^5 grid steps a side whatever the number of shapes
// (the density grows with it), and a board whose area grows with the number of shapes (constant density,
// equal to the fixed board's at 10^5 shapes). An aspect other than 1 stretches the board along x (or,
// with x and y swapped, along y) at the same area. Shapes are counter-clockwise polygons (y up), in
// database units. Header only; deterministic for a seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/kgeo_point.h"
#include "foundation/kgeo_round.h"

namespace hbv_testing {

struct GridCopperBoard {
    int shapes = 0;
    std::int64_t width = 100000;    // in grid steps
    std::int64_t height = 100000;
    std::int32_t step = 50;         // database units per grid step
    bool swapXY = false;            // x and y exchanged in the output (the same board turned on its side)
    unsigned seed = 6400;
};

inline constexpr double kGridCopperSide = 100000;   // grid steps a side of the fixed board

// The fixed board: 10^10 square grid steps, width / height = aspect.
inline GridCopperBoard FixedCopperBoard(int shapes, double aspect = 1, bool swapXY = false)
{
    GridCopperBoard b;
    b.shapes = shapes;
    b.width = KgeoRound(kGridCopperSide * std::sqrt(aspect));
    b.height = KgeoRound(kGridCopperSide / std::sqrt(aspect));
    b.swapXY = swapXY;
    return b;
}

// A square board whose area holds the fixed board's density at 10^5 shapes.
inline GridCopperBoard ConstantDensityCopperBoard(int shapes)
{
    GridCopperBoard b;
    b.shapes = shapes;
    b.width = b.height = std::max<std::int64_t>(1000, std::int64_t{KgeoRound(kGridCopperSide * std::sqrt(shapes / 1e5))});
    return b;
}

namespace grid_copper_detail {

inline constexpr std::int64_t kPadPitch = 100;    // pad centres, and the ends of tracks
inline constexpr std::int64_t kChannel = 10;      // the grid of rectangle corners

using Path = std::vector<KgeoPoint>;

struct StepPoint {
    std::int64_t x, y;
};

inline double SignedArea(const std::vector<StepPoint>& p)
{
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const StepPoint& u = p[i];
        const StepPoint& v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a / 2;
}

inline std::vector<StepPoint> Box(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace grid_copper_detail

inline std::vector<std::vector<KgeoPoint>> GridCopper(const GridCopperBoard& board)
{
    using namespace grid_copper_detail;
    std::mt19937 rng(board.seed);
    const auto uniform = [&rng](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    const std::int64_t padsX = std::max<std::int64_t>(1, board.width / kPadPitch - 1);
    const std::int64_t padsY = std::max<std::int64_t>(1, board.height / kPadPitch - 1);
    const auto padCentre = [&] { return StepPoint{kPadPitch * uniform(1, padsX), kPadPitch * uniform(1, padsY)}; };
    const auto inside = [&](std::int64_t v, std::int64_t limit) { return std::clamp<std::int64_t>(v, 0, limit); };
    std::vector<std::vector<KgeoPoint>> out;
    out.reserve(static_cast<std::size_t>(board.shapes));
    for (int i = 0; i < board.shapes; ++i) {
        const int kind = static_cast<int>(uniform(0, 99));
        std::vector<StepPoint> p;
        if (kind < 35) {   // a pad: square or oblong, on a pad centre
            const StepPoint c = padCentre();
            static constexpr std::int64_t kHalf[] = {20, 25, 30, 40};
            const std::int64_t hx = kHalf[uniform(0, 3)];
            const std::int64_t hy = uniform(0, 2) == 0 ? hx / 2 : hx;
            p = Box(c.x - hx, c.y - hy, c.x + hx, c.y + hy);
        } else if (kind < 45) {   // a rectangle of a pour, corners on the channel grid
            const std::int64_t w = kChannel * uniform(10, 80), h = kChannel * uniform(10, 80);
            const std::int64_t x0 = kChannel * uniform(0, std::max<std::int64_t>(0, (board.width - w) / kChannel));
            const std::int64_t y0 = kChannel * uniform(0, std::max<std::int64_t>(0, (board.height - h) / kChannel));
            p = Box(x0, y0, inside(x0 + w, board.width), inside(y0 + h, board.height));
        } else if (kind < 85) {   // an orthogonal track from a pad centre along a channel
            const StepPoint s = padCentre();
            const std::int64_t half = uniform(0, 1) ? 4 : 6;
            const std::int64_t length = kPadPitch * uniform(1, 40);
            if (uniform(0, 1)) {
                const std::int64_t x1 = s.x + length <= board.width - kPadPitch ? s.x + length : s.x - length;
                p = Box(std::min(s.x, x1), s.y - half, std::max(s.x, x1), s.y + half);
            } else {
                const std::int64_t y1 = s.y + length <= board.height - kPadPitch ? s.y + length : s.y - length;
                p = Box(s.x - half, std::min(s.y, y1), s.x + half, std::max(s.y, y1));
            }
        } else {   // a 45-degree track from a pad centre
            const StepPoint s = padCentre();
            const std::int64_t length = kPadPitch * uniform(1, 15);
            std::int64_t dx = uniform(0, 1) ? 1 : -1, dy = uniform(0, 1) ? 1 : -1;
            if (s.x + dx * length < 0 || s.x + dx * length > board.width)
                dx = -dx;
            if (s.y + dy * length < 0 || s.y + dy * length > board.height)
                dy = -dy;
            const StepPoint e{s.x + dx * length, s.y + dy * length};
            const std::int64_t h = 4;   // the normal (-dy, dx) scaled: a track 8 sqrt(2) steps wide
            const StepPoint n{-dy * h, dx * h};
            p = {{s.x + n.x, s.y + n.y}, {s.x - n.x, s.y - n.y}, {e.x - n.x, e.y - n.y}, {e.x + n.x, e.y + n.y}};
        }
        if (SignedArea(p) < 0)
            std::reverse(p.begin(), p.end());
        std::vector<KgeoPoint> path;
        for (const StepPoint& q : p) {
            const auto x = static_cast<std::int32_t>(q.x * board.step), y = static_cast<std::int32_t>(q.y * board.step);
            path.push_back(board.swapXY ? KgeoPoint{y, x} : KgeoPoint{x, y});
        }
        if (board.swapXY)   // the mirror turns the orientation over
            std::reverse(path.begin(), path.end());
        out.push_back(std::move(path));
    }
    return out;
}

}  // namespace hbv_testing
