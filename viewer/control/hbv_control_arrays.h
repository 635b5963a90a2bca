// The string arrays that the control's members hand out in the caller's variants.
#pragma once

class KStringArray;
struct ComSafeArray;

// A new one-dimensional array of the names as strings in the thread code page (the caller owns it), or
// null when it cannot be made.
ComSafeArray* HbvMakeStringArray(const KStringArray& names);
