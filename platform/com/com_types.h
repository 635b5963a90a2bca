// The basic types of our in-process object model: result codes, identifiers (GUIDs), dispatch identifiers
// and locale numbers. The model has the shape of the component object model that the control and its
// host were written against (reference-counted interfaces found by interface identifier, dispatch by
// number, classes created by class identifier), in-process only. Result codes keep the numeric values
// that hosts and logs of that model know, so that a logged failure reads the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using ComResult = std::int32_t;
using ComDispId = std::int32_t;
using ComLcid = std::uint32_t;

constexpr bool ComSucceeded(ComResult result) { return result >= 0; }
constexpr bool ComFailed(ComResult result) { return result < 0; }

// Result codes. Failure codes have the top bit set.
constexpr ComResult kComOk = 0;
constexpr ComResult kComFalse = 1;
constexpr ComResult kComNotImplemented = static_cast<ComResult>(0x80004001u);
constexpr ComResult kComNoInterface = static_cast<ComResult>(0x80004002u);
constexpr ComResult kComPointer = static_cast<ComResult>(0x80004003u);
constexpr ComResult kComFail = static_cast<ComResult>(0x80004005u);
constexpr ComResult kComUnexpected = static_cast<ComResult>(0x8000FFFFu);
constexpr ComResult kComOutOfMemory = static_cast<ComResult>(0x8007000Eu);
constexpr ComResult kComInvalidArg = static_cast<ComResult>(0x80070057u);
constexpr ComResult kDispUnknownInterface = static_cast<ComResult>(0x80020001u);
constexpr ComResult kDispMemberNotFound = static_cast<ComResult>(0x80020003u);
constexpr ComResult kDispParamNotFound = static_cast<ComResult>(0x80020004u);
constexpr ComResult kDispTypeMismatch = static_cast<ComResult>(0x80020005u);
constexpr ComResult kDispUnknownName = static_cast<ComResult>(0x80020006u);
constexpr ComResult kDispNoNamedArgs = static_cast<ComResult>(0x80020007u);
constexpr ComResult kDispBadVarType = static_cast<ComResult>(0x80020008u);
constexpr ComResult kDispException = static_cast<ComResult>(0x80020009u);
constexpr ComResult kDispOverflow = static_cast<ComResult>(0x8002000Au);
constexpr ComResult kDispBadIndex = static_cast<ComResult>(0x8002000Bu);
constexpr ComResult kDispBadParamCount = static_cast<ComResult>(0x8002000Eu);
constexpr ComResult kDispArrayIsLocked = static_cast<ComResult>(0x8002000Du);
constexpr ComResult kTypeElementNotFound = static_cast<ComResult>(0x8002802Bu);
constexpr ComResult kTypeLibNotRegistered = static_cast<ComResult>(0x8002801Du);
constexpr ComResult kClassNoAggregation = static_cast<ComResult>(0x80040110u);
constexpr ComResult kClassNotAvailable = static_cast<ComResult>(0x80040111u);
constexpr ComResult kClassNotRegistered = static_cast<ComResult>(0x80040154u);
constexpr ComResult kClassDllNotFound = static_cast<ComResult>(0x800401F8u);
constexpr ComResult kSelfRegTypeLib = static_cast<ComResult>(0x80040200u);
constexpr ComResult kSelfRegClass = static_cast<ComResult>(0x80040201u);
constexpr ComResult kConnectNoConnection = static_cast<ComResult>(0x80040200u);
constexpr ComResult kConnectCannotConnect = static_cast<ComResult>(0x80040202u);

// Special dispatch identifiers.
constexpr ComDispId kDispIdUnknown = -1;
constexpr ComDispId kDispIdPropertyPut = -3;
constexpr ComDispId kDispIdAboutBox = -552;

// A 128-bit identifier of a class, an interface or a type library.
struct ComGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    bool operator==(const ComGuid&) const = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals.
std::string ComGuidToString(const ComGuid& guid);
// Reads that form, braces optional, digits in either case; nullopt for anything else.
std::optional<ComGuid> ComGuidFromString(std::string_view text);
