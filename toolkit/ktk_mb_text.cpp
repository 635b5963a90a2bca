// Character and byte counts of double-byte text.
#include "toolkit/ktk_mb_text.h"

#include "foundation/k_mb_code_set.h"

#include <cstring>

namespace {

// 2 for the first byte of a double-byte character followed by its second byte, else 1.
int charBytes(const unsigned char* p) { return KMbCharLength(p[0]) == 2 && p[1] != 0 ? 2 : 1; }

}  // namespace

int KtkMbByteLength(const unsigned char* text, int chars)
{
    if (!text || chars == 0)
        return 0;
    if (chars < 0)
        return static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
    int bytes = 0;
    while (chars > 0 && text[bytes] != 0) {
        bytes += charBytes(text + bytes);
        --chars;
    }
    return bytes;
}

int KtkMbCharCount(const unsigned char* text, int bytes)
{
    if (!text || bytes == 0)
        return 0;
    if (bytes < 0)
        bytes = static_cast<int>(std::strlen(reinterpret_cast<const char*>(text)));
    int chars = 0;
    for (int i = 0; i < bytes && text[i] != 0; i += charBytes(text + i))
        ++chars;
    return chars;
}
