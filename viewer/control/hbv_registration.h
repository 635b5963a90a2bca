// What makes the control known and creatable: its registration entries (per user, com_registration.h),
// the class factories of the control and of its property page, and the property page itself. The
// library's four exported entry points (hbv_server.cpp) call these.
//
// Registration, in order: the type library (its file is the control library itself, which serves the
// type information from its member tables), then the two classes; a failure of the first answers
// kSelfRegTypeLib, of the others kSelfRegClass. Unregistering removes the same entries.
#pragma once

#include "platform/com/com_unknown.h"

#include <string>

// libraryPath: the absolute path of the control library.
ComResult HbvRegisterServer(const std::string& libraryPath);
ComResult HbvUnregisterServer();

// The property page: an empty page of 250 by 62 dialog units (template 200) that shows and changes no
// property; it exists so that the Properties verb has a page to show.
ComUnknown* HbvCreatePropPage();
