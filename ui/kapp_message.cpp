#include "ui/kapp_message.h"

#include "foundation/k_mb_code_set.h"

#include <ostream>

int KMessage::WriteMacro(std::ostream&)
{
    return 0;
}

void KappWriteQuoted(std::ostream& out, const char* text)
{
    out << '"';
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        // The trail byte of a double-byte character may be a backslash: it is part of the character.
        if (KMbCharLength(static_cast<unsigned char>(*p)) == 2 && p[1] != '\0') {
            out << p[0] << p[1];
            ++p;
            continue;
        }
        if (*p == '"' || *p == '\\')
            out << '\\';
        out << *p;
    }
    out << '"';
}
