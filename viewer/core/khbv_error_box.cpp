// The error message box of the viewer core: see khbv_error_box.h.
#include "viewer/core/khbv_error_box.h"

#include "toolkit/ktk_message_box.h"

namespace {

void ShowToolkitBox(const char* text)
{
    KtkShowMessage(nullptr, nullptr, text, nullptr, KtkMessageError, nullptr);
}

KhbvErrorBoxHandler& Handler()
{
    // The handler is set on the first call, so another file's static initialiser can already use
    // it.
    static KhbvErrorBoxHandler handler = ShowToolkitBox;
    return handler;
}

}  // namespace

void KhbvShowErrorBox(const char* text)
{
    if (text != nullptr)
        Handler()(text);
}

KhbvErrorBoxHandler KhbvSetErrorBoxHandler(KhbvErrorBoxHandler handler)
{
    const KhbvErrorBoxHandler old = Handler();
    // Null is replaced here, so the stored pointer is never null and KhbvShowErrorBox calls it
    // unchecked.
    Handler() = handler != nullptr ? handler : ShowToolkitBox;
    return old;
}
