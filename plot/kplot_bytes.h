// KplotBytes: one record of a binary plot file put together in memory, every value big-endian: 16- and
// 32-bit integers, IEEE single floats (their bits copied) and raw bytes. The posts hand a finished record
// to the output in one write.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

class KplotBytes {
public:
    KplotBytes& Put16(std::uint16_t v)
    {
        m_data += static_cast<char>(v >> 8);
        m_data += static_cast<char>(v);
        return *this;
    }
    KplotBytes& Put32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_data += static_cast<char>(v >> shift);
        return *this;
    }
    KplotBytes& PutInt(std::int32_t v) { return Put32(static_cast<std::uint32_t>(v)); }
    KplotBytes& PutFloat(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Put32(bits);
    }
    KplotBytes& PutRaw(const void* bytes, std::size_t n)
    {
        m_data.append(static_cast<const char*>(bytes), n);
        return *this;
    }
    const std::string& Data() const { return m_data; }
    std::size_t Size() const { return m_data.size(); }
    void Clear() { m_data.clear(); }

private:
    std::string m_data;
};
