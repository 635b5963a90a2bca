// Member tables: the types' wire and description forms, look-ups, and declared signatures.
#include "platform/com/com_member_table.h"

namespace {

// Only A to Z change and the locale plays no part, so the bytes of a multi-byte character compare
// as they are.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The lengths are compared first, which lets the loop index b with positions taken from a.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The mapping cannot be reversed: the pixel types and Handle share kVtI4 with Long, and Path
// shares kVtString with String. Code that must tell a path from a plain string has to look at the
// ComType itself, as sameOnTheWire does.
ComVarType ComTypeVarType(ComType type)
{
    switch (type) {
    case ComType::Void: return kVtVoid;
    case ComType::Bool: return kVtBool;
    case ComType::Long: case ComType::XPosPixels: case ComType::YPosPixels: case ComType::Handle: return kVtI4;
    case ComType::ULong: return kVtUi4;
    case ComType::Double: return kVtR8;
    case ComType::String: case ComType::Path: return kVtString;
    case ComType::Variant: return kVtVariant;
    case ComType::HResult: return kVtHResult;
    case ComType::BoolRef: return kVtByRef | kVtBool;
    case ComType::LongRef: case ComType::HandleRef: return kVtByRef | kVtI4;
    case ComType::DoubleRef: return kVtByRef | kVtR8;
    case ComType::StringRef: return kVtByRef | kVtString;
    case ComType::VariantRef: return kVtByRef | kVtVariant;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // with switch warnings enabled can point out an enumerator that lacks a case.
    return kVtEmpty;
}

const char* ComTypeIdlName(ComType type)
{
    switch (type) {
    case ComType::Void: return "void";
    case ComType::Bool: return "VARIANT_BOOL";
    case ComType::Long: return "long";
    case ComType::ULong: return "unsigned long";
    case ComType::Double: return "double";
    case ComType::String: case ComType::Path: return "BSTR";
    case ComType::Variant: return "VARIANT";
    case ComType::XPosPixels: return "OLE_XPOS_PIXELS";
    case ComType::YPosPixels: return "OLE_YPOS_PIXELS";
    case ComType::Handle: return "OLE_HANDLE";
    case ComType::HResult: return "HRESULT";
    case ComType::BoolRef: return "VARIANT_BOOL*";
    case ComType::LongRef: return "long*";
    case ComType::DoubleRef: return "double*";
    case ComType::StringRef: return "BSTR*";
    case ComType::VariantRef: return "VARIANT*";
    case ComType::HandleRef: return "OLE_HANDLE*";
    }
    return "void";
}

bool ComTypeIsReference(ComType type)
{
    return (ComTypeVarType(type) & kVtByRef) != 0;
}

// The first entry without a name ends the list, so parameters must be filled from the front
// without gaps. A member with all eight named has no such end mark, and the kComMaxParams test,
// made first, stops the read there.
std::uint32_t ComMemberInfo::ParamCount() const
{
    std::uint32_t count = 0;
    while (count < kComMaxParams && params[count].name)
        ++count;
    return count;
}

const ComMemberInfo* ComFindMember(std::span<const ComMemberInfo> members, ComDispId dispId)
{
    for (const ComMemberInfo& member : members) {
        if (member.dispId == dispId)
            return &member;
    }
    return nullptr;
}

// Each name passed on the way is turned into a string_view, so no member of the table may have a
// null name. With duplicates the first one in table order wins.
const ComMemberInfo* ComFindMember(std::span<const ComMemberInfo> members, std::string_view name)
{
    for (const ComMemberInfo& member : members) {
        if (equalsIgnoringCase(member.name, name))
            return &member;
    }
    return nullptr;
}

ComSignature ComDeclaredSignature(const ComMemberInfo& member)
{
    ComSignature signature;
    signature.result = member.result;
    signature.paramCount = static_cast<std::uint8_t>(member.ParamCount());
    for (std::uint32_t i = 0; i < signature.paramCount; ++i)
        signature.params[i] = member.params[i].type;
    return signature;
}

// The result stays at its default, Void, and the member's own parameters do not appear: for a Bool
// property the signature is one Bool parameter.
ComSignature ComDeclaredPutSignature(const ComMemberInfo& member)
{
    ComSignature signature;
    signature.paramCount = 1;
    signature.params[0] = member.result;
    return signature;
}

namespace {

// Long and Handle match here because both travel as kVtI4. String and Path do not, although both
// are kVtString, because their text crosses in different encodings.
bool sameOnTheWire(ComType a, ComType b)
{
    return ComTypeVarType(a) == ComTypeVarType(b) && (a == ComType::Path) == (b == ComType::Path);
}

} // namespace

bool ComSameWireSignature(const ComSignature& a, const ComSignature& b)
{
    // The counts must agree before the loop, which reads both parameter arrays up to a's count.
    if (!sameOnTheWire(a.result, b.result) || a.paramCount != b.paramCount)
        return false;
    for (std::uint32_t i = 0; i < a.paramCount; ++i) {
        if (!sameOnTheWire(a.params[i], b.params[i]))
            return false;
    }
    return true;
}
