#include "ui/kui_code_cvt.h"

#include "foundation/k_mb_code_set.h"
#include "ui/kui_statics.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

const char* WideCharsetName()
{
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

const char* AnsiCharsetName()
{
    return KuiAnsiCodePage() == 932 ? "CP932" : "CP1252";
}

// Converts the whole input or nothing: false when the code page cannot carry some of it.
bool IconvAll(const char* to, const char* from, const char* in, std::size_t inBytes, std::vector<char>& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.assign(inBytes * 2 + 8, '\0');
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = inBytes;
    std::size_t done = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + done;
        std::size_t dstLeft = out.size() - done;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) {
            done = out.size() - dstLeft;
            continue;
        }
        done = out.size() - dstLeft;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        out.resize(out.size() * 2);
    }
    iconv_close(cd);
    out.resize(done);
    return ok;
}

}  // namespace

int KuiAnsiCodePage()
{
    return KGetMbCodeSet() == KMbCodeSetSjis ? 932 : 1252;
}

char* CodeCvt::ToBytes(const KuiWChar* units, int count, int* outLength)
{
    if (count < 0)
        count = 0;
    char* out = new char[static_cast<std::size_t>(count) + 1];
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(units[i] & 0xFF);
    out[count] = '\0';
    *outLength = count;
    return out;
}

KuiWChar* CodeCvt::ToWide(const char* bytes, int count, int* outLength)
{
    if (count < 0)
        count = 0;
    KuiWChar* out = new KuiWChar[static_cast<std::size_t>(count) + 1];
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    out[count] = 0;
    *outLength = count;
    return out;
}

KuiWChar* LocaleCvt::ToWide(const char* bytes, int count, int* outLength)
{
    *outLength = 0;
    if (bytes == nullptr)
        return nullptr;
    if (count <= 0)
        return new KuiWChar[1]{0};
    std::vector<char> wide;
    if (!IconvAll(WideCharsetName(), AnsiCharsetName(), bytes, static_cast<std::size_t>(count), wide) || wide.empty())
        return nullptr;
    const std::size_t n = wide.size() / sizeof(KuiWChar);
    KuiWChar* out = new KuiWChar[n + 1];
    std::memcpy(out, wide.data(), n * sizeof(KuiWChar));
    out[n] = 0;
    *outLength = static_cast<int>(n);
    return out;
}

char* LocaleCvt::ToBytes(const KuiWChar* units, int count, int* outLength)
{
    *outLength = 0;
    if (units == nullptr)
        return nullptr;
    if (count <= 0)
        return new char[1]{'\0'};
    std::vector<char> bytes;
    if (!IconvAll(AnsiCharsetName(), WideCharsetName(), reinterpret_cast<const char*>(units),
                  static_cast<std::size_t>(count) * sizeof(KuiWChar), bytes) ||
        bytes.empty())
        return nullptr;
    char* out = new char[bytes.size() + 1];
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = '\0';
    *outLength = static_cast<int>(bytes.size());
    return out;
}

KuiWChar* KuiBytesToWide(const char* bytes, int count, int* outLength)
{
    KuiWChar* out = KuiStatics::Get().converter->ToWide(bytes, count, outLength);
    if (out == nullptr && bytes != nullptr)
        out = CodeCvt().ToWide(bytes, count, outLength);
    return out;
}

char* KuiWideToBytes(const KuiWChar* units, int count, int* outLength)
{
    char* out = KuiStatics::Get().converter->ToBytes(units, count, outLength);
    if (out == nullptr && units != nullptr)
        out = CodeCvt().ToBytes(units, count, outLength);
    return out;
}

int KuiWideLength(const KuiWChar* units)
{
    if (units == nullptr)
        return 0;
    int n = 0;
    while (units[n] != 0)
        ++n;
    return n;
}
