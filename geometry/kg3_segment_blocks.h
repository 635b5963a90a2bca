// The memory of region segments: the region engine makes and deletes segments by the hundred thousand (one
// per output edge of a union, all deleted with the region), so Kg3Segment takes its memory from blocks of
// its own size kept per thread instead of the general allocator. A thread keeps its free blocks' addresses
// in an array (so that taking one reads no cold block); it refills from the blocks that ended threads left
// behind, else from a new chunk.
// Chunks are never handed back: the blocks of the largest set of segments the process held stay ready for
// the next one. A block may be given back by another thread than the one that took it (it then joins the
// giving thread's list); a thread's list goes to the shared one when the thread ends.
//
// Under AddressSanitizer the free blocks are poisoned; Kg3Segment itself then uses the general allocator,
// so that the sanitizer's leak and use-after-delete checks see every segment.
#pragma once

void* Kg3TakeSegmentBlock();
void Kg3GiveSegmentBlock(void* block);
