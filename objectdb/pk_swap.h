// Byte order of the store: every number of a database file and of the data-server framing is big-endian.
// PkSwapBytes is the store's own conversion (in place, item by item); the Be helpers read and write one
// big-endian number at a byte pointer for the readers that decode a record from a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reverses the bytes of each of `count` consecutive items of `size` bytes. Items of one byte stay as they are.
// Every field of every object goes through here, so the common sizes are done inline.
void PkSwapBytesGeneric(void* buffer, std::size_t size, std::size_t count);

// Swaps `count` items of the type Word in place.
template <class Word>
inline void PkSwapEach(std::uint8_t* item, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, item += sizeof(Word)) {
        Word v;
        std::memcpy(&v, item, sizeof v);
        if constexpr (sizeof(Word) == 2)
            v = __builtin_bswap16(v);
        else if constexpr (sizeof(Word) == 4)
            v = __builtin_bswap32(v);
        else
            v = __builtin_bswap64(v);
        std::memcpy(item, &v, sizeof v);
    }
}

inline void PkSwapBytes(void* buffer, std::size_t size, std::size_t count)
{
    auto* item = static_cast<std::uint8_t*>(buffer);
    switch (size) {
    case 0:
    case 1:
        return;
    case 2:
        return PkSwapEach<std::uint16_t>(item, count);
    case 4:
        return PkSwapEach<std::uint32_t>(item, count);
    case 8:
        return PkSwapEach<std::uint64_t>(item, count);
    default:
        PkSwapBytesGeneric(buffer, size, count);
    }
}

inline std::uint32_t PkReadBe32(const void* at)
{
    const auto* b = static_cast<const std::uint8_t*>(at);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

inline std::uint16_t PkReadBe16(const void* at)
{
    const auto* b = static_cast<const std::uint8_t*>(at);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

inline void PkWriteBe32(void* at, std::uint32_t value)
{
    auto* b = static_cast<std::uint8_t*>(at);
    b[0] = static_cast<std::uint8_t>(value >> 24);
    b[1] = static_cast<std::uint8_t>(value >> 16);
    b[2] = static_cast<std::uint8_t>(value >> 8);
    b[3] = static_cast<std::uint8_t>(value);
}

inline void PkWriteBe16(void* at, std::uint16_t value)
{
    auto* b = static_cast<std::uint8_t*>(at);
    b[0] = static_cast<std::uint8_t>(value >> 8);
    b[1] = static_cast<std::uint8_t>(value);
}
