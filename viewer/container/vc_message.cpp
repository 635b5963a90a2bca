// Message boxes, or the hook that stands in for them.
#include "viewer/container/vc_message.h"

namespace {

// Answers each request either through one hook shared by the whole process or, while that hook is
// empty, with a modal box. The hook is a function-local static, created on first use.
ViewerMessageHook& hook()
{
    static ViewerMessageHook installed;
    return installed;
}

} // namespace

QMessageBox::StandardButton ViewerMessage(QWidget* parent, const ViewerMessageRequest& request)
{
    if (hook())
        return hook()(request);
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, parent);
    box.setDefaultButton(request.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ViewerSetMessageHook(ViewerMessageHook hook_)
{
    hook() = std::move(hook_);
}
