// The one table of the control's dispatch interface (106 members: DISPID, kind, parameters, result and the
// handlers that run them) and of its event interface (10 events). The dispatch map, the type information
// and the IDL of the type library all come from these tables.
#pragma once

#include "platform/com/com_idl.h"
#include "platform/com/com_member_table.h"

#include <span>

std::span<const ComMemberInfo> HbvDispatchMembers();
std::span<const ComMemberInfo> HbvEventMembers();
const ComInterfaceInfo& HbvDispatchInterface();
const ComInterfaceInfo& HbvEventInterface();
// The type library: the two interfaces and the control's class.
const ComLibraryInfo& HbvTypeLibrary();
