// Type information: what a host may ask about an interface at run time (its members, their kinds, types and
// names), answered from the interface's member table. Methods are the functions of the description,
// properties its variables, in table order.
#pragma once

#include "platform/com/com_member_table.h"
#include "platform/com/com_unknown.h"
#include "platform/com/com_variant.h"

enum class ComTypeKind : std::uint8_t { Dispatch, CoClass };

struct ComTypeAttr {
    ComGuid guid;
    ComTypeKind kind = ComTypeKind::Dispatch;
    std::uint16_t functionCount = 0;
    std::uint16_t variableCount = 0;
};

struct ComFuncDesc {
    ComDispId memberId = 0;
    ComVarType resultType = kVtVoid;
    std::uint16_t paramCount = 0;
    ComVarType paramTypes[kComMaxParams] = {};
};

struct ComVarDesc {
    ComDispId memberId = 0;
    ComVarType type = kVtEmpty;
    bool readOnly = false;
};

class ComTypeInfo : public ComUnknown {
public:
    virtual ComResult GetTypeAttr(ComTypeAttr* attr) = 0;
    // index counts the methods (functions) or the properties (variables) alone; kDispBadIndex past them.
    virtual ComResult GetFuncDesc(std::uint32_t index, ComFuncDesc* desc) = 0;
    virtual ComResult GetVarDesc(std::uint32_t index, ComVarDesc* desc) = 0;
    // The member's name, then its parameters' names, as new strings (at most max); count receives how many.
    virtual ComResult GetNames(ComDispId member, ComString* names, std::uint32_t max, std::uint32_t* count) = 0;
    virtual ComResult GetIDsOfNames(ComChar** names, std::uint32_t count, ComDispId* ids) = 0;
    // The interface's name and help string (member kDispIdUnknown) or a member's name.
    virtual ComResult GetDocumentation(ComDispId member, ComString* name, ComString* helpString) = 0;

protected:
    ~ComTypeInfo() = default;
};

// A new type information object of the interface (one reference held by the caller). The description must
// outlive it.
ComTypeInfo* ComCreateTableTypeInfo(const ComInterfaceInfo& info);
