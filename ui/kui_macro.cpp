// The base recorder's hooks: each one does nothing.
#include "ui/kui_macro.h"

#include "ui/kui_statics.h"

// This base recorder is the neutral default behind user actions: its hooks ignore what they are
// told and answer 0. A control fetches the recorder with KuiGetMacro, reports through Played and,
// if the recorder echoes, calls the hook for its kind, as KuiListBox::DoubleClickItem does. A
// derived recorder takes over once KuiSetMacro installs it.
void KuiMacro::Played(int, int) {}

// Other bits keep their value: with a mask of 5, switching bits 4 off leaves 1.
void KuiMacro::SetEventMask(std::uint32_t bits, int on)
{
    eventMask_ = on != 0 ? (eventMask_ | bits) : (eventMask_ & ~bits);
}

int KuiMacro::OnPushButton(KuiBase*)
{
    return 0;
}

int KuiMacro::OnCheckBox(KuiBase*, int)
{
    return 0;
}

int KuiMacro::OnFieldText(KuiTextField*, const char*, int)
{
    return 0;
}

int KuiMacro::OnPadText(KuiTextPad*, const char*, int, int)
{
    return 0;
}

int KuiMacro::OnPadDoubleClick(KuiTextPad*)
{
    return 0;
}

int KuiMacro::OnScaleBar(KuiBase*, int)
{
    return 0;
}

int KuiMacro::OnButtonList(KuiBase*, int, int)
{
    return 0;
}

// DoubleClickItem passes this 0 on as its own answer, the same value it gives when the recorder
// does not echo.
int KuiMacro::OnListBox(KuiBase*, int)
{
    return 0;
}

int KuiMacro::OnMenu(KuiBase*, int)
{
    return 0;
}

int KuiMacro::OnActivate(KuiBase*)
{
    return 0;
}

int KuiMacro::OnDeactivate(KuiBase*)
{
    return 0;
}

int KuiMacro::OnWindowAction(KuiBase*)
{
    return 0;
}

int KuiMacro::OnWindowPoint(KuiBase*, int, int)
{
    return 0;
}

int KuiMacro::OnWindowText(KuiBase*, const char*)
{
    return 0;
}


void KuiMacro::EchoButtonDown(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoButtonUp(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoDoubleClick(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoMouseMove(const char*, int, int, int, std::uint32_t) {}
void KuiMacro::EchoKeyInput(const char*, int, int, int, const char*) {}
void KuiMacro::EchoExpose(const char*, int, int, int, int) {}
void KuiMacro::EchoEnter(const char*, int, int) {}
void KuiMacro::EchoLeave(const char*, int, int) {}
void KuiMacro::EchoScroll(const char*, int, int, int, int, std::uint32_t) {}

// An installed recorder takes precedence over the default one held in the statics.
KuiMacro* KuiGetMacro()
{
    KuiStatics& statics = KuiStatics::Get();
    return statics.currentMacro != nullptr ? statics.currentMacro : statics.macro;
}

// Passing null brings the default recorder back. Only the pointer is stored, and the previous
// recorder is not deleted here.
void KuiSetMacro(KuiMacro* recorder)
{
    KuiStatics::Get().currentMacro = recorder;
}
