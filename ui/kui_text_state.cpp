#include "ui/kui_text_state.h"

char* KuiBufferBytes(WCharBuffer& buffer, int start, int count)
{
    WString view;
    buffer.Text(view, start, count);
    int n = 0;
    char* bytes = KuiWideToBytes(view.Data(), view.Length(), &n);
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
    Clear(kKuiTextCached);
}
