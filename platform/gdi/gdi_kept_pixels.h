// GdiKeptPixels: the pixel memory of large surfaces lately dropped, kept for the next surface of the same
// size. A window's surfaces are megabytes mapped afresh: the first write into each page costs the kernel a
// fault and a cleared page, and on a virtual machine the host a fault of its own that costs far more (a
// 1920 x 1080 window's screen and drawing buffer, 16 MB, took up to 26 ms to fault in, against about a
// millisecond to clear present memory). A view made after another (a design opened in a new window, a
// picture drawn after another) takes the memory the last one left.
//
// A kept mapping's pages are given to the system to take lazily (MADV_FREE): under memory pressure it takes
// them, and the next write finds fresh zero pages; otherwise they stay with whatever they last held, so a
// taker clears what it takes. At most kMostKept mappings are kept, the newest, and none over kLargestKept
// bytes: a larger one is unmapped when given, and the oldest when one more is given to a full shelf. Safe
// to use from any thread.
#pragma once

#include <cstddef>

namespace GdiKeptPixels {

inline constexpr std::size_t kMostKept = 4;
inline constexpr std::size_t kLargestKept = std::size_t{64} << 20;

// A kept mapping of exactly `bytes` (the newest kept), its contents unknown; null when none is kept.
void* Take(std::size_t bytes);
// Keeps the mapping [memory, memory + bytes) for a later Take, unmapping the oldest kept when the shelf is
// full; unmaps it at once when it is over kLargestKept.
void Give(void* memory, std::size_t bytes);

}  // namespace GdiKeptPixels
