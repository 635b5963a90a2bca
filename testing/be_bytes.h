// BeBytes: builds byte strings in the store's big-endian encoding, for expected images in tests and for the
// raw object images the design-database builder places. Each appender returns the builder so fields chain.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class BeBytes {
public:
    BeBytes& U8(std::uint8_t v) { m_bytes.push_back(v); return *this; }
    BeBytes& U16(std::uint16_t v) { return Put(v, 2); }
    BeBytes& U32(std::uint32_t v) { return Put(v, 4); }
    BeBytes& I32(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
    BeBytes& F64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Put(bits, 8);
    }
    // A stored text: u16 length counting the zero (0 for an empty text), then the bytes and the zero.
    BeBytes& Text(const std::string& text)
    {
        if (text.empty())
            return U16(0);
        U16(static_cast<std::uint16_t>(text.size() + 1));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return U8(0);
    }
    BeBytes& Raw(const std::vector<std::uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    operator const std::vector<std::uint8_t>&() const { return m_bytes; }

private:
    BeBytes& Put(std::uint64_t v, int width)
    {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }

    std::vector<std::uint8_t> m_bytes;
};
