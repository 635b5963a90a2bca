// The two record arrays of the manufacturing library that only the rule-database classes use: items of two
// 16-bit values and 8-byte items (i32, i16, i16). They are the record arrays of the layout model
// (model/layout/krul_record_arrays.h): same growth, same cleared new records, same stored forms.
#pragma once

#include "model/layout/krul_record_arrays.h"

using KmrlShortPairArray = KrulShortPairArray;
using KmrlRec8Array = KrulRec8Array;
