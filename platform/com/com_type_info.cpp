// Type information answered from a member table.
#include "platform/com/com_type_info.h"

#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_object.h"

#include <vector>

namespace {

// Describes one interface to a host from its static member table. The constructor sorts the
// table's members into methods and properties, and the calls that take an index read those two
// lists. The calls that take a dispatch identifier or a name search the whole table instead, so an
// index and an identifier are not interchangeable. Nothing changes after construction, and the
// object keeps pointers into the table instead of copies.
class TableTypeInfo final : public ComObject<TableTypeInfo, ComTypeInfo> {
public:
    explicit TableTypeInfo(const ComInterfaceInfo& info) : info_(info)
    {
        // Table order is kept within each list: a table of method, property, method gives function
        // indices 0 and 1 for the first and third members and variable index 0 for the second.
        // Every kind other than Method counts as a property.
        for (const ComMemberInfo& member : info.members)
            (member.kind == ComMemberKind::Method ? methods_ : properties_).push_back(&member);
    }

    ComResult GetTypeAttr(ComTypeAttr* attr) override
    {
        if (!attr)
            return kComPointer;
        attr->guid = info_.iid;
        attr->kind = ComTypeKind::Dispatch;
        attr->functionCount = static_cast<std::uint16_t>(methods_.size());
        attr->variableCount = static_cast<std::uint16_t>(properties_.size());
        return kComOk;
    }

    ComResult GetFuncDesc(std::uint32_t index, ComFuncDesc* desc) override
    {
        if (!desc)
            return kComPointer;
        if (index >= methods_.size())
            return kDispBadIndex;
        const ComMemberInfo& member = *methods_[index];
        *desc = ComFuncDesc{};
        desc->memberId = member.dispId;
        desc->resultType = ComTypeVarType(member.result);
        desc->paramCount = static_cast<std::uint16_t>(member.ParamCount());
        // Entries from paramCount on keep the zero value they got from the reset above.
        for (std::uint32_t i = 0; i < desc->paramCount; ++i)
            desc->paramTypes[i] = ComTypeVarType(member.params[i].type);
        return kComOk;
    }

    ComResult GetVarDesc(std::uint32_t index, ComVarDesc* desc) override
    {
        if (!desc)
            return kComPointer;
        if (index >= properties_.size())
            return kDispBadIndex;
        const ComMemberInfo& member = *properties_[index];
        // All three fields are assigned, so the description needs no reset first.
        desc->memberId = member.dispId;
        desc->type = ComTypeVarType(member.result);
        desc->readOnly = member.kind == ComMemberKind::ReadOnlyProperty;
        return kComOk;
    }

    ComResult GetNames(ComDispId id, ComString* names, std::uint32_t max, std::uint32_t* count) override
    {
        if (!names || !count)
            return kComPointer;
        *count = 0;
        const ComMemberInfo* member = ComFindMember(info_.members, id);
        if (!member)
            return kTypeElementNotFound;
        // The identifier is checked before this, so max 0 still tells a known member (kComOk) from
        // an unknown one.
        if (max == 0)
            return kComOk;
        names[(*count)++] = ComStringFromBytes(member->name, kComCodePageUtf8);
        const std::uint32_t params = member->ParamCount();
        // The member's name already took one slot. With max 2 and three parameters, the loop
        // stores the first parameter's name and stops with *count at 2.
        for (std::uint32_t i = 0; i < params && *count < max; ++i)
            names[(*count)++] = ComStringFromBytes(member->params[i].name, kComCodePageUtf8);
        return kComOk;
    }

    ComResult GetIDsOfNames(ComChar** names, std::uint32_t count, ComDispId* ids) override
    {
        return ComDispatchGetIDsOfNames(info_.members, names, count, ids);
    }

    ComResult GetDocumentation(ComDispId id, ComString* name, ComString* helpString) override
    {
        const char* nameText = info_.name;
        const char* help = info_.helpString;
        // kDispIdUnknown selects the interface itself, so the texts set above stay in place.
        if (id != kDispIdUnknown) {
            const ComMemberInfo* member = ComFindMember(info_.members, id);
            if (!member)
                return kTypeElementNotFound;
            nameText = member->name;
            // Cleared so that the interface's help string is not reported as the member's.
            help = nullptr;
        }
        // Either out-pointer may be null when the caller wants only the other text. A missing name
        // becomes an empty string, while a missing help string becomes null.
        if (name)
            *name = ComStringFromBytes(nameText ? nameText : "", kComCodePageUtf8);
        if (helpString)
            *helpString = help ? ComStringFromBytes(help, kComCodePageUtf8) : nullptr;
        return kComOk;
    }

    static constexpr const ComGuid* kInterfaces[] = {&kIidTypeInfo};

private:
    // A reference, not a copy: the lists below point at members of this same description.
    const ComInterfaceInfo& info_;
    std::vector<const ComMemberInfo*> methods_;
    std::vector<const ComMemberInfo*> properties_;
};

} // namespace

ComTypeInfo* ComCreateTableTypeInfo(const ComInterfaceInfo& info)
{
    return new TableTypeInfo(info);
}
