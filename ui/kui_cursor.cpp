// UI cursors: colours, the toolkit cursor of each kind, copies, and who deletes the toolkit cursor.
#include "ui/kui_cursor.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_session.h"
#include "ui/kui_bitmap.h"

namespace {

// A colour by name, else the style colour of the class "cursor".
KuiColor cursorColor(const char* name, KuiStyleStack* styles, const char* attribute)
{
    if (name && *name)
        return KuiColor(name);
    // The style is asked only when no name was given. Without a style stack, or without an entry
    // in it, a default KuiColor is the answer; a styled colour is copied, so the cursor keeps no
    // pointer into the stack.
    const KuiColor* styled = styles ? styles->GetColor("cursor", attribute) : nullptr;
    return styled ? *styled : KuiColor();
}

KtkBitmap* toolkitBitmap(const KuiBitmap* bitmap) { return bitmap ? bitmap->CreateWidget() : nullptr; }

// The name text of a colour, or null when it has none.
const char* nameOf(const KuiColor* color) { return color->Name().Length() ? color->Name().Text() : nullptr; }

}  // namespace

// styles_ is declared after the two colours and is therefore not constructed yet when they are
// initialised, so each lookup uses a temporary reference of its own.
KuiCursor::KuiCursor(const char* foregroundName, const char* backgroundName)
    : foreground_(cursorColor(foregroundName, KuiStyleStackRef().get(), "foreground")),
      background_(cursorColor(backgroundName, KuiStyleStackRef().get(), "background"))
{
}

KuiCursor::~KuiCursor()
{
    if (!toolkitCursor_ || toolkitCursor_->GetParent())
        return;
    KtkSession* toolkit = KtkGetSession();
    // A cursor without a parent can still be the session's current one and is then left to it.
    // When there is no session, the cursor is deleted.
    if (toolkit && toolkit->GetCurrentCursor() == toolkitCursor_)
        return;
    toolkitCursor_->DeleteSelf();
}

KuiCursorStandard::KuiCursorStandard(int kind) : KuiCursor(nullptr, nullptr), kind_(kind)
{
    // Other kinds leave toolkitCursor_ null, so users of GetToolkitCursor have to allow for null.
    if (kind >= KtkCursorNone && kind <= KtkCursorNotAllowed)
        toolkitCursor_ = KtkCreateCursor(kind, nullptr, nullptr);
}

KuiCursorBitmap::KuiCursorBitmap(KuiBitmap* image, KuiBitmap* mask, const char* foregroundName,
                                 const char* backgroundName)
    : KuiCursor(foregroundName, backgroundName), image_(KuiAddRef(image)), mask_(KuiAddRef(mask))
{
    toolkitCursor_ = KtkCreateCursor(KtkCursorUser, toolkitBitmap(image_), toolkitBitmap(mask_));
}

// The constructor delegated to takes the references that the destructor releases. A colour without
// a name is passed as null and so is looked up in the style again instead of being copied.
KuiCursorBitmap::KuiCursorBitmap(KuiCursorBitmap& other)
    : KuiCursorBitmap(other.image_, other.mask_, nameOf(other.GetForeground()), nameOf(other.GetBackground()))
{
}

KuiCursorBitmap::~KuiCursorBitmap()
{
    KuiReleaseRef(image_);
    KuiReleaseRef(mask_);
}

KuiCursor* KuiCursorForPush(KuiCursor* cursor)
{
    KtkCursor* toolkit = cursor->GetToolkitCursor();
    if (!toolkit || !toolkit->GetParent())
        return cursor;
    // Comparing the addresses of the type names picks out exactly this class, where IsA would also
    // accept classes derived from it.
    if (cursor->TypeName() == KuiCursorBitmap::kTypeName)
        return new KuiCursorBitmap(*static_cast<KuiCursorBitmap*>(cursor));
    // Any other cursor that gets here is taken for a KuiCursorStandard, so a further concrete
    // class needs its own branch before this cast.
    return new KuiCursorStandard(*static_cast<KuiCursorStandard*>(cursor));
}
