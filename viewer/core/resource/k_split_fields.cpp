// Field splitting: see k_split_fields.h.
#include "viewer/core/resource/k_split_fields.h"

#include <cstring>

// Walks the text once, adding bytes to the current field until the separator is found exactly at
// the walk position, then opens the next field. An empty text leaves the array untouched, and an
// empty separator never matches, so the whole text becomes one field.
int KSplitFields(KStringArray& fields, const KString& text, const char* separator)
{
    if (text.Length() == 0)
        return 0;
    if (separator == nullptr) {
        fields.ElementAt(0) = text;
        return 1;
    }
    const int separatorLength = static_cast<int>(std::strlen(separator));
    const char* bytes = text.Text();
    int field = 0;
    fields.ElementAt(0) = "";
    for (int i = 0; i < text.Length();) {
        const bool atSeparator = separatorLength > 0 && text.Find(separator, i) == i;
        if (!atSeparator) {
            fields.ElementAt(field).AppendChar(bytes[i++]);
            continue;
        }
        // A backslash escapes the separator unless it is the trail byte of a two-byte character.
        const bool escaped = i > 0 && bytes[i - 1] == '\\' &&
                             (i < 2 || (static_cast<unsigned char>(bytes[i - 2]) & 0x80) == 0);
        if (escaped) {
            KString& current = fields.ElementAt(field);
            // The backslash is already in the field, so it is cut off before the separator byte
            // goes in: "a\" becomes "a", then "a,".
            current = current.Mid(0, current.Length() - 1);
            current.AppendChar(bytes[i++]);
            continue;
        }
        fields.ElementAt(++field) = "";
        i += separatorLength;
    }
    return field + 1;
}
