// KuiMacro: the process-wide macro recorder of the UI layer, as the objects of the layer call it. UI
// objects report each action they perform (a push, a check, a choice, a menu step, a key step) through
// its hooks; the base recorder records nothing: it is never recording, never echoing, and every hook does
// nothing. The calling convention: a programmatic activation first calls Played(1, 0), then asks Echoes
// and calls its hook only when that answers non-zero; toolkit callbacks ask IsRecording before a hook.
#pragma once

class KuiBase;

class KuiMacro {
public:
    virtual ~KuiMacro() = default;

    virtual void Played(int /*kind*/, int /*flag*/) {}
    virtual int IsRecording() { return 0; }
    virtual int Echoes() { return 0; }
    virtual int OnPushButton(KuiBase* /*button*/) { return 0; }
    virtual int OnCheckBox(KuiBase* /*box*/, int /*state*/) { return 0; }
    virtual int OnScaleBar(KuiBase* /*bar*/, int /*value*/) { return 0; }
    virtual int OnButtonList(KuiBase* /*list*/, int /*state*/, int /*index*/) { return 0; }
    virtual int OnListBox(KuiBase* /*box*/, int /*value*/) { return 0; }
    virtual int OnMenu(KuiBase* /*menu*/, int /*item*/) { return 0; }
    virtual int OnActivate(KuiBase* /*object*/) { return 0; }
    virtual int OnDeactivate(KuiBase* /*object*/) { return 0; }
    virtual int OnWindowText(KuiBase* /*window*/, const char* /*text*/) { return 0; }
};

// The current recorder (a base recorder unless another was installed).
KuiMacro* KuiGetMacro();
// Installs a recorder (null restores the base one); the caller keeps ownership.
void KuiSetMacro(KuiMacro* recorder);
