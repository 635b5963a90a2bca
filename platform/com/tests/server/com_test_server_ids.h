// Identifiers and member numbers of the test server, shared by the server and the tests that call it.
#pragma once

#include "platform/com/com_types.h"

inline constexpr ComGuid kTestClassId = {0x7E570001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
inline constexpr ComGuid kTestDispatchIid = {0x7E570002, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
inline constexpr ComGuid kTestEventsIid = {0x7E570003, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
inline constexpr const char* kTestProgId = "ComTest.Calculator.1";

enum : ComDispId {
    kTestAdd = 1,
    kTestName = 2,
    kTestSplit = 3,
    kTestJoin = 4,
    kTestCount = 5,
    kTestDivide = 6,
    kTestEventAdded = 1,
};
