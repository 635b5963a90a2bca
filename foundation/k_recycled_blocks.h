// KRecycledBlocks: the process's shelf of 2 MB blocks, aligned to their size, that pools gave back when
// they emptied, handed to the next pool before fresh memory is asked of the system. The first write into
// fresh memory costs the kernel a fault and a cleared page, and on a virtual machine the host a fault of
// its own that costs far more; a block written again costs neither. So a design opened after another, or
// display lists built again after a change of the display, reuse the memory the last ones left.
//
// A kept block's pages are given to the system to take lazily (MADV_FREE): under memory pressure it takes
// them, and the block's next write finds fresh zero pages as a new block would; otherwise they stay, with
// whatever they last held. Takers therefore never rely on a block's contents. The shelf keeps at most a
// quarter of the machine's memory; a block given past that is freed. Safe to use from any thread.
#pragma once

#include <cstddef>

namespace KRecycledBlocks {

inline constexpr std::size_t kBlockBytes = std::size_t(2) << 20;

// A kept block, or null when none is kept. It is the caller's: given back with Give, or freed with std::free.
void* Take();
// Keeps `block` for a later Take, or frees it when the shelf is full. `block` came from the system allocator
// and holds kBlockBytes; one not aligned to kBlockBytes is freed, never kept (Take hands out aligned blocks).
void Give(void* block);
// The bytes of the blocks kept now: memory the process holds beside what is in use.
std::size_t KeptBytes();

}  // namespace KRecycledBlocks
