#include "ui/kui_cell_field.h"

#include "toolkit/ktk_object.h"
#include "ui/kui_code_cvt.h"
#include "ui/kui_object.h"

namespace {

KuiCellEditFactory g_factory = nullptr;
// Set while a change is being reported, so that a change made by the report is not reported again.
bool g_inChange = false;

// A window that is not there: every operation does nothing.
class NoWindow : public KuiCellEditPeer {
public:
    bool Create(KtkWidgetBase*, int) override { return false; }
    bool HasWindow() const override { return false; }
    void SetText(const char*) override {}
    KString Text() const override { return KString(); }
    void SetFocus() override {}
    void CaretToEnd() override {}
    void Show() override {}
    void Hide() override {}
    void Move(const KuiBox&) override {}
    void SetFont(const char*, int, bool) override {}
    void SetLimit(int) override {}
    void SendChar(int) override {}
    void Paste() override {}
    int CharAtCaret() const override { return 0; }
    void SendKeyToParent(KuiCellKey) override {}
    void PostToParent(int) override {}
    bool PointerInsideParent() const override { return true; }
    void MapToParent(int*, int*) const override {}
};

}  // namespace

void KuiSetCellEditFactory(KuiCellEditFactory factory)
{
    g_factory = factory;
}

// ---- KuiMapCellField -------------------------------------------------------------------------------

KuiMapCellField::KuiMapCellField(KuiCellField* owner, KtkWidgetBase* parent, std::unique_ptr<KuiCellEditPeer> peer)
    : owner_(owner), parent_(parent), peer_(std::move(peer))
{
}

KuiMapCellField::~KuiMapCellField()
{
    if (peer_->HasWindow() && !peer_->PointerInsideParent())
        peer_->PostToParent(kKuiCellLeftOnDestroy);
}

bool KuiMapCellField::Create(int style)
{
    return peer_->Create(parent_, style == 1 ? 1 : 0);
}

bool KuiMapCellField::OnKeyDown(KuiCellKey key)
{
    int handle = 1;
    switch (key) {
    case KuiCellKey::Return: handle = owner_->OnReturn(); break;
    case KuiCellKey::Escape: handle = owner_->OnEscape(); break;
    case KuiCellKey::PageUp:
    case KuiCellKey::PageDown:
        peer_->SendKeyToParent(key);
        return false;
    case KuiCellKey::Left: handle = owner_->OnLeftRight(1); break;
    case KuiCellKey::Up: handle = owner_->OnUpDown(1); break;
    case KuiCellKey::Right: handle = owner_->OnLeftRight(0); break;
    case KuiCellKey::Down: handle = owner_->OnUpDown(0); break;
    case KuiCellKey::Other: break;
    }
    if (handle == 0)
        return false;
    modified = 1;
    return true;
}

bool KuiMapCellField::OnChar(int character)
{
    if (owner_->AcceptChar(character & 0xFF) != 1)
        return false;
    modified = 1;
    return true;
}

void KuiMapCellField::OnChange()
{
    if (g_inChange)
        return;
    g_inChange = true;
    owner_->OnChange();
    g_inChange = false;
}

void KuiMapCellField::OnLButtonDblClk(int x, int y)
{
    if (parent_ == nullptr)
        return;
    peer_->MapToParent(&x, &y);
    if (parent_->GetKind() == 70)
        owner_->OnDoubleClick(x, y);
}

bool KuiMapCellField::WindowProc(KuiCellMessage message)
{
    switch (message) {
    case KuiCellMessage::Cut:
    case KuiCellMessage::Paste:
    case KuiCellMessage::Clear:
        modified = 1;
        return true;
    case KuiCellMessage::ReturnRequest:
        owner_->OnReturn();
        return false;
    case KuiCellMessage::EscapeRequest:
        owner_->OnEscape();
        return false;
    case KuiCellMessage::Other:
        return true;
    }
    return true;
}

// ---- KuiCellField ----------------------------------------------------------------------------------

KuiCellField::KuiCellField(KuiObject* parent, int style, const char* text)
{
    KtkWidgetBase* parentWidget = parent != nullptr ? dynamic_cast<KtkWidgetBase*>(parent->GetWidget(0)) : nullptr;
    std::unique_ptr<KuiCellEditPeer> peer(g_factory != nullptr ? g_factory() : nullptr);
    if (peer == nullptr)
        peer = std::make_unique<NoWindow>();
    edit_ = std::make_unique<KuiMapCellField>(this, parentWidget, std::move(peer));
    edit_->Create(style);
    if (text != nullptr)
        SetText(text);
}

KuiCellField::~KuiCellField() = default;

const char* KuiCellField::GetText(int refresh)
{
    if (refresh == 1 && edit_->Peer()->HasWindow())
        edit_->text = edit_->Peer()->Text();
    return edit_->text.Text();
}

void KuiCellField::SetText(const char* text)
{
    edit_->Peer()->SetText(text);
    edit_->text.Assign(text);
}

void KuiCellField::Focus()
{
    edit_->Peer()->SetFocus();
    edit_->Peer()->CaretToEnd();
}

void KuiCellField::Show()
{
    KuiCellEditPeer* peer = edit_->Peer();
    peer->Show();
    if (peer->HasWindow() && !peer->PointerInsideParent())
        peer->PostToParent(kKuiCellLeftOnShow);
}

void KuiCellField::Hide()
{
    edit_->Peer()->Hide();
}

void KuiCellField::Move(const KuiBox& box)
{
    edit_->Peer()->Move(box);
}

void KuiCellField::SetFont(const char* face, int height)
{
    edit_->Peer()->SetFont(face, height, KuiAnsiCodePage() == 932);
}

void KuiCellField::SetLimit(int characters)
{
    limit_ = characters;
    edit_->Peer()->SetLimit(characters);
}

void KuiCellField::SendChar(int character)
{
    edit_->Peer()->SendChar(character);
    edit_->modified = 1;
}

void KuiCellField::Paste()
{
    edit_->Peer()->Paste();
    edit_->modified = 1;
}

void KuiCellField::ClearText()
{
    edit_->text.Assign("");
    edit_->Peer()->SetText("");
    edit_->modified = 1;
}

int KuiCellField::CharAtCaret() const
{
    return edit_->Peer()->CharAtCaret();
}
