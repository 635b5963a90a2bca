// The context messages of the viewer: see khbv_context.h. The "clientMessage." operations answer as a
// message client expects; undo, redo and check work on the comments of the open design.
#include "viewer/core/khbv_context.h"

#include "foundation/k_error_stack.h"
#include "viewer/core/khbv_context_comments.h"
#include "ui/kapp_messages.h"

#include <cstring>

int KhbvContext::OnContextMessage(KMessage* message, std::uint32_t*)
{
    auto* named = dynamic_cast<KBaseMessage*>(message);
    const char* name = named != nullptr ? named->name.Text() : nullptr;
    if (name == nullptr)
        return 0;
    auto is = [&](const char* operation) { return std::strcmp(name, operation) == 0; };
    if (is("clientMessage.start") || is("clientMessage.send") || is("clientMessage.stop")) {
        named->SetBool(1);
        return 0;
    }
    if (is("clientMessage.receive")) {
        KErrorStack::Clear();
        named->SetBool(0);
        return 1;
    }
    if (is("clientMessage.undo") || is("clientMessage.redo") || is("clientMessage.check")) {
        KhbvCommentMgr& comments = Comments().Manager();
        named->SetBool(is("clientMessage.undo") ? comments.Undo() : is("clientMessage.redo") ? comments.Redo() : comments.Check());
        return 1;
    }
    if (is("clientMessage.append") || is("clientMessage.getAllMessage"))
        named->SetBool(0);
    return 0;
}
