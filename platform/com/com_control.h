// The interface through which a host embeds a control: it gives the control a parent window to create its
// own window in (in-place activation), places it, runs its verbs, and asks the class queries of an
// embeddable object. Windows are the host's window objects, opaque here (in this system Qt widgets).
#pragma once

#include "platform/com/com_string.h"
#include "platform/com/com_unknown.h"

using ComWindow = void*;

// The verb that shows an object's property pages.
constexpr std::int32_t kComVerbProperties = -7;

class ComControl : public ComUnknown {
public:
    // Creates the control's window as a child of parent, at the rectangle; kComFail when it cannot.
    virtual ComResult CreateControlWindow(ComWindow parent, std::int32_t left, std::int32_t top, std::int32_t right,
                                          std::int32_t bottom) = 0;
    virtual ComResult DestroyControlWindow() = 0;
    virtual ComResult SetObjectRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    virtual ComResult GetControlWindow(ComWindow* window) = 0;
    virtual ComResult DoVerb(std::int32_t verb) = 0;
    virtual ComResult GetClassID(ComGuid* clsid) = 0;
    virtual ComResult GetMiscStatus(std::uint32_t* status) = 0;
    // The type name as a new string.
    virtual ComResult GetUserTypeName(ComString* name) = 0;
    // The class identifiers of the property pages (at most max); count receives how many there are.
    virtual ComResult GetPropertyPages(ComGuid* pages, std::uint32_t max, std::uint32_t* count) = 0;

protected:
    ~ComControl() = default;
};
