// Push buttons, check boxes and radio buttons.
#include "toolkit/ktk_button.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <new>

// Builds the three button kinds on one deferred constructor, which sets the kind, alignment and
// bitmap but attaches no peer. Each public constructor then finishes its own setup and attaches a
// single button peer. Label, state and toggle calls go straight to that peer, and without one they
// do nothing. The object itself holds only the bitmap it owns, the alignment, the margins and the
// latch.
KtkButton::KtkButton(KtkBitmap* bitmap, int alignment, KtkDeferPeer) : alignment_(alignment)
{
    SetKind(KtkKind::Button);
    bitmap_ = bitmap;
}

// Margins are set before the peer is made, so the peer can already read them. A null label becomes
// an empty text, because a null text is what the bitmap constructors pass.
KtkButton::KtkButton(const char* label, int alignment) : KtkButton(nullptr, alignment, KtkDeferPeer{})
{
    SetMargins(5, 5);
    AttachPeer(KtkGetPeerFactory()->MakeButtonPeer(this, label ? label : ""));
}

// The base gets a null bitmap and bitmap_ is filled in after the peer exists, so GetBitmap answers
// null while MakeButtonPeer runs. Bitmap check boxes and radio buttons have theirs in place by
// then.
KtkButton::KtkButton(KtkBitmap* bitmap, int alignment) : KtkButton(nullptr, alignment, KtkDeferPeer{})
{
    AttachPeer(KtkGetPeerFactory()->MakeButtonPeer(this, nullptr));
    bitmap_ = bitmap;
}

KtkButton::~KtkButton()
{
    if (bitmap_)
        bitmap_->DeleteSelf();
}

// The cast holds because the constructors attach only what MakeButtonPeer returns.
KtkButtonPeer* KtkButton::buttonPeer() const { return static_cast<KtkButtonPeer*>(GetPeer()); }

void KtkButton::SetLabel(const char* text)
{
    if (GetPeer())
        GetPeer()->SetText(text);
}

void KtkButton::SetState(int state)
{
    if (buttonPeer())
        buttonPeer()->SetState(state);
}

// The state is not mirrored here; it is asked from the peer each time, and is 0 without one.
int KtkButton::GetState() { return buttonPeer() ? buttonPeer()->GetState() : 0; }

void KtkButton::SetToggle(int toggle)
{
    if (buttonPeer())
        buttonPeer()->SetToggle(toggle);
}

// Latching also sets the state: SetLatched(1) presses the button and SetLatched(0) releases it.
// The state is sent while latched_ still has its old value.
void KtkButton::SetLatched(int latched)
{
    SetState(latched);
    latched_ = latched;
}

int KtkButton::IsKindOf(int kind) const { return kind == KtkKind::Button || KtkWidgetBase::IsKindOf(kind); }

// The peer is made here and not in the base constructor, because during the base constructor the
// object's virtual calls, IsKindOf among them, would still answer as a plain button.
KtkCheckBox::KtkCheckBox(const char* label, int alignment) : KtkButton(nullptr, alignment, KtkDeferPeer{})
{
    SetKind(KtkKind::CheckBox);
    AttachPeer(KtkGetPeerFactory()->MakeButtonPeer(this, label ? label : ""));
}

KtkCheckBox::KtkCheckBox(KtkBitmap* bitmap, int alignment) : KtkButton(bitmap, alignment, KtkDeferPeer{})
{
    SetKind(KtkKind::CheckBox);
    AttachPeer(KtkGetPeerFactory()->MakeButtonPeer(this, nullptr));
}

// A check box also answers yes to Button, so code that tells the kinds apart must test for
// CheckBox first.
int KtkCheckBox::IsKindOf(int kind) const { return kind == KtkKind::CheckBox || KtkButton::IsKindOf(kind); }

KtkRadioButton::KtkRadioButton(const char* label) : KtkButton(nullptr, 4, KtkDeferPeer{})
{
    SetKind(KtkKind::RadioButton);
    AttachPeer(KtkGetPeerFactory()->MakeButtonPeer(this, label ? label : ""));
}

KtkRadioButton::KtkRadioButton(KtkBitmap* bitmap) : KtkButton(bitmap, 4, KtkDeferPeer{})
{
    SetKind(KtkKind::RadioButton);
    AttachPeer(KtkGetPeerFactory()->MakeButtonPeer(this, nullptr));
}

int KtkRadioButton::IsKindOf(int kind) const { return kind == KtkKind::RadioButton || KtkButton::IsKindOf(kind); }

extern "C" {

// C linkage allows no overloads, so each constructor gets its own function name. The New functions
// allocate and answer null when memory runs out; the Create functions forward to them.
KtkButton* KtkNewButton(const char* label, int alignment) { return new (std::nothrow) KtkButton(label, alignment); }
KtkButton* KtkCreateButton(const char* label, int alignment) { return KtkNewButton(label, alignment); }

KtkButton* KtkNewBitmapButton(KtkBitmap* bitmap, int alignment)
{
    return new (std::nothrow) KtkButton(bitmap, alignment);
}

KtkButton* KtkCreateBitmapButton(KtkBitmap* bitmap, int alignment) { return KtkNewBitmapButton(bitmap, alignment); }

KtkCheckBox* KtkNewCheckBox(const char* label, int alignment)
{
    return new (std::nothrow) KtkCheckBox(label, alignment);
}

KtkCheckBox* KtkCreateCheckBox(const char* label, int alignment) { return KtkNewCheckBox(label, alignment); }

KtkCheckBox* KtkNewBitmapCheckBox(KtkBitmap* bitmap, int alignment)
{
    return new (std::nothrow) KtkCheckBox(bitmap, alignment);
}

KtkCheckBox* KtkCreateBitmapCheckBox(KtkBitmap* bitmap, int alignment)
{
    return KtkNewBitmapCheckBox(bitmap, alignment);
}

KtkRadioButton* KtkNewRadioButton(const char* label) { return new (std::nothrow) KtkRadioButton(label); }
KtkRadioButton* KtkCreateRadioButton(const char* label) { return KtkNewRadioButton(label); }
KtkRadioButton* KtkNewBitmapRadioButton(KtkBitmap* bitmap) { return new (std::nothrow) KtkRadioButton(bitmap); }
KtkRadioButton* KtkCreateBitmapRadioButton(KtkBitmap* bitmap) { return KtkNewBitmapRadioButton(bitmap); }
}
