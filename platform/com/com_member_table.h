// The description of a dispatch interface as one table: per member its DISPID, name, kind, parameters and
// result, and the handlers that run it. From the one table come the object's dispatch map (com_dispatch_map.h),
// its type information (com_type_info.h) and the interface description in IDL (com_idl.h), so that the three
// cannot disagree.
#pragma once

#include "platform/com/com_types.h"
#include "platform/com/com_variant.h"

#include <array>
#include <cstdint>
#include <span>

// Parameter and result types of the table. The pixel and handle types are 32-bit longs on the wire; they
// keep their own names in the interface description.
enum class ComType : std::uint8_t {
    Void,
    Bool,
    Long,
    ULong,
    Double,
    String,
    Path,       // a string that names a file: crosses in the file-system encoding, not the thread code page
    Variant,
    XPosPixels,
    YPosPixels,
    Handle,
    HResult,
    BoolRef,
    LongRef,
    DoubleRef,
    StringRef,
    VariantRef,
    HandleRef,
};

// The variant type of a value of the type on the wire (kVtByRef | type for the references).
ComVarType ComTypeVarType(ComType type);
// The type as the interface description spells it ("VARIANT_BOOL", "OLE_XPOS_PIXELS", "BSTR*").
const char* ComTypeIdlName(ComType type);
// True for the by-reference (out-parameter) types.
bool ComTypeIsReference(ComType type);

enum class ComMemberKind : std::uint8_t {
    Method,
    Property,            // get and put
    ReadOnlyProperty,    // get only; a put fails with kDispMemberNotFound
};

constexpr std::size_t kComMaxParams = 8;

struct ComParamInfo {
    const char* name = nullptr;
    ComType type = ComType::Void;
};

// What one handler takes and answers (deduced from the C++ function it calls, see com_dispatch_map.h).
struct ComSignature {
    ComType result = ComType::Void;
    std::array<ComType, kComMaxParams> params{};
    std::uint8_t paramCount = 0;
};

class ComArgs;
// Runs one handler on object with the arguments in call order; writes the result into result (may be
// null: the result is then freed). The index of a refused argument goes to failedArg.
using ComInvokeFn = ComResult (*)(void* object, ComArgs& args, ComVariant* result);

struct ComHandler {
    ComInvokeFn invoke = nullptr;
    ComSignature signature;
};

struct ComMemberInfo {
    ComDispId dispId = 0;
    const char* name = nullptr;
    ComMemberKind kind = ComMemberKind::Method;
    ComType result = ComType::Void;   // a method's result, a property's type
    std::array<ComParamInfo, kComMaxParams> params{};
    ComHandler call{};   // a method, or a property's get
    ComHandler put{};    // a property's put

    std::uint32_t ParamCount() const;
};

// An interface: its identifier, name, help string and members.
struct ComInterfaceInfo {
    ComGuid iid;
    const char* name = nullptr;
    const char* helpString = nullptr;
    std::span<const ComMemberInfo> members;
};

// The member of the DISPID, or of the name (ASCII case ignored); null when there is none.
const ComMemberInfo* ComFindMember(std::span<const ComMemberInfo> members, ComDispId dispId);
const ComMemberInfo* ComFindMember(std::span<const ComMemberInfo> members, std::string_view name);

// The signature the table declares for the member's get or method (the result and the parameters), and for
// its put (no result; one parameter of the property's type).
ComSignature ComDeclaredSignature(const ComMemberInfo& member);
ComSignature ComDeclaredPutSignature(const ComMemberInfo& member);
// True when the two take and answer the same variant types on the wire, and agree on which strings are
// file-system paths.
bool ComSameWireSignature(const ComSignature& a, const ComSignature& b);
