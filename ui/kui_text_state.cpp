/*
 * Turns focus events into the control's focus actions and recorder calls, and converts ranges of
 * the 16-bit buffer to bytes for a cache that a change invalidates.
 */
#include "ui/kui_text_state.h"

#include "toolkit/ktk_event.h"
#include "ui/kui_action.h"
#include "ui/kui_control.h"
#include "ui/kui_macro.h"

int KuiTextFocusEvent(KuiControl* control, KtkEvent* event)
{
    const bool in = event->kind == KtkEv::FocusIn;
    if (!in && event->kind != KtkEv::FocusOut)
        return 0;
    if (KuiAction* action = in ? control->GetFocusInAction() : control->GetFocusOutAction())
        event->result = action->Run();
    KuiMacro* macro = KuiGetMacro();
    if (macro->IsRecording() != 0) {
        if (in)
            macro->OnActivate(control);
        else
            macro->OnDeactivate(control);
    }
    return 1;
}

char* KuiBufferBytes(WCharBuffer& buffer, int start, int count)
{
    WString view;
    buffer.Text(view, start, count);
    int n = 0;
    char* bytes = KuiWideToBytes(view.Data(), view.Length(), &n);
    // Callers always get an array to delete[], holding an empty string when the conversion yields
    // null.
    if (bytes == nullptr)
        bytes = new char[1]{'\0'};
    return bytes;
}

const char* KuiTextState::Bytes()
{
    if (!Has(kKuiTextCached) || cached == nullptr) {
        cached.reset(KuiBufferBytes(buffer, 0, -1));
        Set(kKuiTextCached);
    }
    return cached.get();
}

void KuiTextState::Changed()
{
    Set(kKuiTextModified);
    // Only the flag drops here; the old array lives until Bytes next converts.
    Clear(kKuiTextCached);
}
