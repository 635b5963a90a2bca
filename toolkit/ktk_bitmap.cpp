// Bitmaps (picture, label, own colours, preferred size) and cursors.
#include "toolkit/ktk_bitmap.h"

#include "toolkit/ktk_color.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_session.h"

#include <new>

// Wraps an image peer that is made in the constructor and released in the destructor, separate
// from the window peer that the first Show attaches. Loading goes to the image peer, falls back to
// the question icon when it fails, and ends by telling a parent panel to update this child's size.
// Colours are private copies registered with the session's palette, so callers keep their own
// objects. A cursor attaches an image peer of its own and owns up to two bitmaps.
KtkBitmap::KtkBitmap()
{
    SetKind(KtkKind::Bitmap);
    data_ = KtkGetPeerFactory()->MakeImagePeer(this);
}

KtkBitmap::~KtkBitmap()
{
    if (data_)
        data_->Destroy();
}

// Called after each picture change. IsKindOf guards the cast, so a parent that is no panel is left
// alone.
void KtkBitmap::tellParentPanel()
{
    KtkObjectBase* parent = GetParentObject();
    if (parent && parent->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(parent)->UpdateChildSize(this);
}

// Colours and hot spot are set first and stay set even if the file fails to load. A null colour
// here leaves the present one unchanged, whereas SetForeground or SetBackground with null drops
// it.
int KtkBitmap::Load(const char* path, int hotX, int hotY, KtkColor* foreground, KtkColor* background)
{
    if (foreground)
        SetForeground(foreground);
    if (background)
        SetBackground(background);
    hotSpot_ = {hotX, hotY};
    if (!data_ || !path || !data_->LoadFile(path)) {
        // SetStandardIcon tells the parent panel itself, so this path must not do it again.
        SetStandardIcon(KtkIconQuestion);
        return 0;
    }
    tellParentPanel();
    return 1;
}

int KtkBitmap::LoadImage(const char* path)
{
    if (!data_ || !path || !data_->Load(path)) {
        SetStandardIcon(KtkIconQuestion);
        return 0;
    }
    tellParentPanel();
    return 1;
}

int KtkBitmap::SetStandardIcon(int kind)
{
    const int answer = data_ ? data_->SetStandardIcon(kind) : 0;
    tellParentPanel();
    return answer;
}

// Assigning into an existing slot keeps the KtkColor object, so pointers handed out by the getters
// stay valid. Without a session the copy is kept but not registered.
void KtkBitmap::keepColor(std::unique_ptr<KtkColor>& slot, const KtkColor& color)
{
    if (slot)
        slot->Assign(color);
    else
        slot = std::make_unique<KtkColor>(color);
    if (KtkSession* session = KtkGetSession())
        session->GetPalette()->AllocColor(*slot);
}

void KtkBitmap::SetLabel(const char* text, int dx, int dy, KtkColor* color)
{
    labelColor_.reset();
    keepColor(labelColor_, color ? *color : *GetForeground());
    labelDx_ = dx;
    labelDy_ = dy;
    labelText_.Assign(text);
}

void KtkBitmap::SetForeground(KtkColor* color)
{
    if (color)
        keepColor(foreground_, *color);
    else
        foreground_.reset();
}

// With null, GetBackground falls back to the widget's colour, so noBackground_ is what tells that
// the bitmap has none of its own.
void KtkBitmap::SetBackground(KtkColor* color)
{
    if (color) {
        keepColor(background_, *color);
        noBackground_ = 0;
    } else {
        background_.reset();
        noBackground_ = 1;
    }
}

void KtkBitmap::Show()
{
    if (!GetPeer())
        AttachPeer(KtkGetPeerFactory()->MakePlainPeer(this));
    KtkWidgetBase::Show();
}

// The picture and the label together: the label may stand left of the picture (negative dx) and above it.
void KtkBitmap::AdjustSize(KgeoPoint& size)
{
    KgeoPoint label{0, 0};
    if (data_ && labelText_.Length() > 0)
        label = data_->MeasureLabel(labelText_.Text());
    const KgeoPoint picture = data_ ? data_->GetPictureSize() : KgeoPoint{0, 0};
    // The label's bottom edge lies labelDy_ above the picture's bottom edge, and the size is the
    // box around both. With a 32 by 32 picture, a 50 by 12 label, dx -10 and dy 30, right is 40,
    // left -10, bottom 32 and top -10, which gives 50 by 42.
    const int right = label.x + labelDx_ > picture.x ? label.x + labelDx_ : picture.x;
    const int left = labelDx_ <= 0 ? labelDx_ : 0;
    const int bottom = picture.y - labelDy_ > picture.y ? picture.y - labelDy_ : picture.y;
    const int top = picture.y - labelDy_ - label.y <= 0 ? picture.y - labelDy_ - label.y : 0;
    size = {right - left, bottom - top};
}

int KtkBitmap::IsKindOf(int kind) const { return kind == KtkKind::Bitmap || KtkWidgetBase::IsKindOf(kind); }

KtkColor* KtkBitmap::GetForeground() { return foreground_ ? foreground_.get() : KtkWidgetBase::GetForeground(); }

KtkColor* KtkBitmap::GetBackground() { return background_ ? background_.get() : KtkWidgetBase::GetBackground(); }

KtkColor* KtkBitmap::GetLabelColor() { return labelColor_ ? labelColor_.get() : GetForeground(); }

KtkCursor::KtkCursor(int kind, KtkBitmap* image, KtkBitmap* mask) : kind_(kind), image_(image), mask_(mask)
{
    SetKind(KtkKind::Cursor);
    AttachPeer(KtkGetPeerFactory()->MakeImagePeer(this));
}

KtkCursor::~KtkCursor()
{
    // One bitmap may serve as both image and mask, so it must be deleted only once.
    if (mask_ && mask_ != image_)
        mask_->DeleteSelf();
    if (image_)
        image_->DeleteSelf();
}

void KtkCursor::Realize()
{
    if (GetPeer())
        static_cast<KtkImagePeer*>(GetPeer())->Realize();
}

int KtkCursor::IsKindOf(int kind) const { return kind == KtkKind::Cursor || KtkObjectBase::IsKindOf(kind); }

extern "C" {

KtkBitmap* KtkNewBitmap() { return new (std::nothrow) KtkBitmap(); }
KtkBitmap* KtkCreateBitmap() { return KtkNewBitmap(); }

KtkCursor* KtkNewCursor(int kind, KtkBitmap* image, KtkBitmap* mask)
{
    return new (std::nothrow) KtkCursor(kind, image, mask);
}

KtkCursor* KtkCreateCursor(int kind, KtkBitmap* image, KtkBitmap* mask) { return KtkNewCursor(kind, image, mask); }

KtkCursor* KtkNewNamedCursor(const char* path)
{
    // Starts as a user cursor without bitmaps; the peer takes the picture from the file. A null
    // path leaves the cursor without one.
    auto* cursor = new (std::nothrow) KtkCursor(KtkCursorUser, nullptr, nullptr);
    if (cursor && cursor->GetPeer() && path)
        static_cast<KtkImagePeer*>(cursor->GetPeer())->Load(path);
    return cursor;
}

KtkCursor* KtkCreateNamedCursor(const char* path) { return KtkNewNamedCursor(path); }
}
