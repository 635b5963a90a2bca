// Splitting a comment record into its fields: the fields of a text are separated by a separator text, and
// a backslash in front of a separator keeps it as text (the backslash itself is dropped). The walk is
// double-byte aware: a separator never starts on the second byte of a two-byte character, and a backslash
// that is the second byte of a two-byte character (0x5C in Shift-JIS) escapes nothing.
//
//   "a\,b,c" at ","  ->  "a,b" "c"        "a,,b"  ->  "a" "" "b"        "a,"  ->  "a" ""
#pragma once

#include "foundation/k_arrays.h"

// Fills `fields` (expected empty) with the fields of text; the number of fields. An empty text has none;
// a null separator makes the whole text one field.
int KSplitFields(KStringArray& fields, const KString& text, const char* separator);
