// UI cursors: the pointer shapes that the session makes current and that windows and canvases keep on
// their cursor stacks. A cursor wraps one toolkit cursor and carries a foreground and a background colour
// (given by name, else the style's "cursor" colours, else the session's defaults).
//   KuiCursorStandard: a standard shape (0 none, 1 arrow, 2 cross, 3 wait, 4 text beam, 5 no entry);
//     another kind makes a cursor without a toolkit cursor.
//   KuiCursorBitmap: made of an image and a mask (UI bitmaps, referenced) as the toolkit's kind 8.
// A copy (the second constructors) shares the bitmaps and the colour names of the cursor it copies but
// owns a toolkit cursor of its own. The toolkit cursor dies with the UI cursor unless the toolkit has
// taken it into its tree (a canvas's cursor stack) or made it its current cursor; then the toolkit keeps it.
#pragma once

#include "ui/kui_base.h"
#include "ui/kui_color.h"
#include "ui/kui_session.h"

class KtkCursor;
class KuiBitmap;

class KuiCursor : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-cursor";

    ~KuiCursor() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    virtual KuiColor* GetForeground() { return &foreground_; }
    virtual KuiColor* GetBackground() { return &background_; }

    KtkCursor* GetToolkitCursor() const { return toolkitCursor_; }

protected:
    // Empty or null names take the style's colours of the class "cursor".
    KuiCursor(const char* foregroundName, const char* backgroundName);

    KtkCursor* toolkitCursor_ = nullptr;

private:
    KuiColor foreground_;
    KuiColor background_;
    KuiStyleStackRef styles_;
};

class KuiCursorStandard : public KuiCursor {
public:
    static constexpr char kTypeName[] = "kui-cursor-standard";

    explicit KuiCursorStandard(int kind);
    explicit KuiCursorStandard(const KuiCursorStandard& other) : KuiCursorStandard(other.kind_) {}
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiCursor::IsA(name); }
    int Kind() const { return kind_; }

private:
    int kind_;
};

class KuiCursorBitmap : public KuiCursor {
public:
    static constexpr char kTypeName[] = "kui-cursor-bitmap";

    // image and mask may be null; each is referenced.
    KuiCursorBitmap(KuiBitmap* image, KuiBitmap* mask, const char* foregroundName, const char* backgroundName);
    // A copy: the other's colour names, its image and mask referenced again, a new toolkit cursor.
    explicit KuiCursorBitmap(KuiCursorBitmap& other);
    ~KuiCursorBitmap() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiCursor::IsA(name); }
    KuiBitmap* Image() const { return image_; }
    KuiBitmap* Mask() const { return mask_; }

private:
    KuiBitmap* image_;   // counted
    KuiBitmap* mask_;    // counted
};

// The cursor to push onto a cursor stack: the cursor itself, or a new copy (unreferenced) when its toolkit
// cursor already belongs to a window or canvas, which a toolkit cursor can only do once.
KuiCursor* KuiCursorForPush(KuiCursor* cursor);
