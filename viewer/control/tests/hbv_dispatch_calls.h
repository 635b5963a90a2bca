// Calling the control's members through its dispatch interface, as a host does: the arguments in the
// order of the member's parameters, each cleared after the call.
#pragma once

#include "platform/com/com_dispatch.h"
#include "platform/com/com_variant.h"

#include <string>
#include <vector>

// The member's result; the call itself must be answered kComOk.
ComVariant HbvCall(ComDispatch* control, ComDispId member, std::vector<ComVariant> args = {});
// A string argument in the western code page, and a BOOL argument.
ComVariant HbvText(const std::string& value);
ComVariant HbvFlag(bool value);
// DBOpen of a design, with the path check off; whether it opened.
bool HbvOpenDesign(ComDispatch* control, const std::string& design);
