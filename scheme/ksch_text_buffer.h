// The growable text buffer in which the reader assembles tokens and the number formatter writes digits.
// It starts in storage given at set-up and grows by 4096 bytes up to kKschTextMax bytes. The last byte is
// kept for the terminating NUL: a byte that would take it is refused and the buffer notes the overflow,
// so a token that is too long is reported instead of losing its terminator.
#pragma once

#include <cstddef>

inline constexpr std::size_t kKschTextMax = 0x5000;

struct KschTextBuffer {
    std::size_t initialCapacity = 0;
    char* initialStorage = nullptr;
    std::size_t capacity = 0;
    char* storage = nullptr;
    std::size_t cursor = 0;
    bool overflow = false;     // a byte was refused since the last reset

    void Init(char* initial, std::size_t size);
    void Append(char c);
    void AppendChar(int count, unsigned char first, unsigned char second);
    void AppendCharLower(int count, unsigned char first, unsigned char second);
    // Writes the NUL (always room for it) and answers the start of the text.
    const char* Terminate();
    // Frees a grown block, returns to the initial storage, cursor at the start; answers the start.
    char* Reset();
    void Free();

private:
    bool Grow();
};
