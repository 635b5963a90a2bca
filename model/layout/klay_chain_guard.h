// KlayChainGuard: finds a loop in a chain of objects read from a file (a dictionary bucket chain, a list
// ring that never comes back to its anchor) in time proportional to the chain, with no memory beyond two
// words (Brent's cycle detection: a saved node is compared with every node visited after it, and replaced
// at each power of two of steps). A sound chain never repeats an object before its walk ends, so a repeat
// is always damage.
#pragma once

#include <cstdint>

class KlayChainGuard {
public:
    // Call with each node visited, in order; true when the node was visited before (the chain loops).
    bool Repeats(const void* node)
    {
        if (node == m_saved)
            return true;
        if (++m_steps == m_power) {
            m_saved = node;
            m_power *= 2;
            m_steps = 0;
        }
        return false;
    }
    void Reset() { *this = KlayChainGuard(); }

private:
    const void* m_saved = nullptr;
    std::uint64_t m_power = 1;
    std::uint64_t m_steps = 0;
};
