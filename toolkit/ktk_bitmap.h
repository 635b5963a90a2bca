// KtkBitmap: the toolkit's image, both a widget that shows a picture with an optional one-line label and the
// image object that buttons, list items, window icons and cursors take. The picture lives in a platform
// image peer made with every bitmap; the widget's own window peer is made only when the bitmap is shown.
// KtkCursor: a mouse cursor of a standard shape, made from two bitmaps, or loaded from a cursor file.
#pragma once

#include "toolkit/ktk_object.h"

#include <memory>

class KtkImagePeer;

// Standard icons of SetStandardIcon.
enum : int { KtkIconInformation = 0, KtkIconWarning = 1, KtkIconError = 2, KtkIconQuestion = 3 };

// Cursor kinds.
enum : int {
    KtkCursorNone = 0,
    KtkCursorArrow = 1,
    KtkCursorCross = 2,
    KtkCursorWait = 3,
    KtkCursorText = 4,
    KtkCursorNotAllowed = 5,
    KtkCursorVSplit = 6,
    KtkCursorHSplit = 7,
    KtkCursorUser = 8,
};

class KtkBitmap : public KtkWidgetBase {
public:
    KtkBitmap();
    ~KtkBitmap() override;

    // Colours and hot spot, then the picture from a bitmap file. On failure the picture becomes the
    // question icon and the answer is 0.
    virtual int Load(const char* path, int hotX, int hotY, KtkColor* foreground, KtkColor* background);
    virtual int LoadImage(const char* path);
    virtual int SetStandardIcon(int kind);
    // The label drawn next to the picture; a null colour takes the foreground colour of this moment.
    virtual void SetLabel(const char* text, int dx, int dy, KtkColor* color);
    virtual void SetForeground(KtkColor* color);
    virtual void SetBackground(KtkColor* color);

    void Show() override;
    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;
    KtkColor* GetForeground() override;
    KtkColor* GetBackground() override;

    KtkImagePeer* GetData() const { return data_; }
    KtkColor* GetLabelColor();
    const char* GetLabelText() const { return labelText_.Text(); }
    int GetLabelDx() const { return labelDx_; }
    int GetLabelDy() const { return labelDy_; }
    int HasNoBackground() const { return noBackground_; }
    const KgeoPoint& GetHotSpot() const { return hotSpot_; }

private:
    void tellParentPanel();
    // Keeps a copy of color in slot (assigning an existing one) and registers it with the palette.
    void keepColor(std::unique_ptr<KtkColor>& slot, const KtkColor& color);

    KString labelText_;
    int labelDx_ = 0;
    int labelDy_ = 0;
    std::unique_ptr<KtkColor> labelColor_;
    std::unique_ptr<KtkColor> foreground_;
    std::unique_ptr<KtkColor> background_;
    int noBackground_ = 1;
    KgeoPoint hotSpot_{0, 0};
    KtkImagePeer* data_ = nullptr;   // owned
};

class KtkCursor : public KtkObjectBase {
public:
    // Takes over image and mask (which may be one object).
    KtkCursor(int kind, KtkBitmap* image, KtkBitmap* mask);
    ~KtkCursor() override;
    virtual void Realize();
    int IsKindOf(int kind) const override;
    int GetCursorKind() const { return kind_; }
    KtkBitmap* GetImage() const { return image_; }
    KtkBitmap* GetMask() const { return mask_; }

private:
    int kind_;
    KtkBitmap* image_;
    KtkBitmap* mask_;
};

extern "C" {
KtkBitmap* KtkCreateBitmap();
KtkBitmap* KtkNewBitmap();
KtkCursor* KtkCreateCursor(int kind, KtkBitmap* image, KtkBitmap* mask);
KtkCursor* KtkNewCursor(int kind, KtkBitmap* image, KtkBitmap* mask);
KtkCursor* KtkCreateNamedCursor(const char* path);
KtkCursor* KtkNewNamedCursor(const char* path);
}
