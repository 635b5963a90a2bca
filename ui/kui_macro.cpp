// The base recorder's hooks: each one does nothing.
#include "ui/kui_macro.h"

#include "ui/kui_statics.h"

void KuiMacro::Played(int, int) {}

void KuiMacro::SetEventMask(std::uint32_t bits, int on)
{
    eventMask_ = on != 0 ? (eventMask_ | bits) : (eventMask_ & ~bits);
}

void KuiMacro::OnPushButton(KuiBase*) {}
void KuiMacro::OnCheckBox(KuiBase*, int) {}
void KuiMacro::OnFieldText(KuiTextField*, const char*, int) {}
void KuiMacro::OnPadText(KuiTextPad*, const char*, int, int) {}
void KuiMacro::OnPadDoubleClick(KuiTextPad*) {}
void KuiMacro::OnScaleBar(KuiBase*, int) {}
void KuiMacro::OnButtonList(KuiBase*, int, int) {}
void KuiMacro::OnListBox(KuiBase*, int) {}
void KuiMacro::OnMenu(KuiBase*, int) {}
void KuiMacro::OnActivate(KuiBase*) {}
void KuiMacro::OnDeactivate(KuiBase*) {}
void KuiMacro::OnWindowAction(KuiBase*) {}
void KuiMacro::OnWindowPoint(KuiBase*, int, int) {}
void KuiMacro::OnWindowText(KuiBase*, const char*) {}

void KuiMacro::EchoButtonDown(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoButtonUp(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoDoubleClick(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoMouseMove(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoKeyInput(const char*, int, int, int, const char*) {}
void KuiMacro::EchoExpose(const char*, int, int, int, int) {}
void KuiMacro::EchoEnter(const char*, int, int) {}
void KuiMacro::EchoLeave(const char*, int, int) {}
void KuiMacro::EchoScroll(const char*, int, int, int, int, std::uint32_t) {}

KuiMacro* KuiCurrentMacro()
{
    return KuiStatics::Get().macro;
}

KuiMacro* KuiSetCurrentMacro(KuiMacro* recorder)
{
    KuiMacro* previous = KuiStatics::Get().macro;
    KuiStatics::Get().macro = recorder;
    return previous;
}
