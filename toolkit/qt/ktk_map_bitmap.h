// The Qt binding's images: KtkMapBitmapData holds the picture of one KtkBitmap (a colour or monochrome
// raster, or a standard icon rendered to one) and draws it with its label in four looks: a colour picture
// whose background-coloured pixels are transparent, a monochrome picture in the owner's colours, an icon,
// and the disabled (embossed) look. KtkMapBitmap shows a bitmap as a widget. KtkMapCursor makes the Qt
// cursor of a KtkCursor: a standard shape, one built from the image and mask bitmaps, or a cursor file.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "toolkit/qt/ktk_map_object_base.h"

#include <QCursor>

#include <memory>

class GdiDC;
class GdiSurface;
class KtkBitmap;

// Shows a toolkit cursor (the top of a cursor stack) over a widget: its Qt cursor, made when needed; the
// arrow for an object that is no cursor or has none.
void KtkMapApplyCursor(QWidget* widget, KtkObjectBase* cursor);

// True when the last path component has a "." (a "." in a directory name does not count).
bool KtkPathHasExtension(const char* path, int length);

class KtkMapBitmapData : public KtkMapPeer<KtkImagePeer> {
public:
    explicit KtkMapBitmapData(KtkObjectBase* owner);
    ~KtkMapBitmapData() override;

    void CreatePeerWindow(KtkObjectBase*) override {}
    // A bitmap file (the name gets ".bmp" when it has no extension, or in place of an extension under
    // which no file can be read); its colours enter the session palette.
    bool LoadFile(const char* path) override;
    bool Load(const char* path) override { return LoadFile(path); }
    bool SetStandardIcon(int kind) override;
    KgeoPoint GetPictureSize() override { return {width_, height_}; }
    KgeoPoint MeasureLabel(const char* text) override;
    void Realize() override {}
    const GdiSurface* Picture() const override { return picture_.get(); }

    // Draws the picture at (x, y) and the label beside it; a disabled picture is embossed.
    void Draw(GdiDC& dc, int x, int y, bool enabled);
    void SetPicture(std::unique_ptr<GdiSurface> picture, bool icon);
    GdiSurface* GetPicture() const { return picture_.get(); }
    bool IsMonochrome() const { return monochrome_; }
    bool IsIcon() const { return icon_; }

private:
    KtkBitmap* bitmap() const;
    void drawTransparent(GdiDC& dc, int x, int y);
    void drawMonochrome(GdiDC& dc, int x, int y);
    void drawDisabled(GdiDC& dc, int x, int y);
    std::unique_ptr<GdiSurface> maskAgainst(const GdiSurface& work, GdiColor background) const;

    std::unique_ptr<GdiSurface> picture_;
    int width_ = 0;
    int height_ = 0;
    int lineHeight_ = 0;
    bool monochrome_ = false;
    bool icon_ = false;
};

// The widget of a bitmap shown on its own: the picture centred in its window, the label beside it.
class KtkMapBitmap : public KtkMapPeer<KtkPeer> {
public:
    explicit KtkMapBitmap(KtkObjectBase* owner);
    void CreatePeerWindow(KtkObjectBase* parent) override;
    // Paints into a surface of the window's size (the widget shows it).
    void PaintInto(GdiSurface& surface);
};

class KtkMapCursor : public KtkMapPeer<KtkImagePeer> {
public:
    explicit KtkMapCursor(KtkObjectBase* owner);
    void CreatePeerWindow(KtkObjectBase*) override {}
    // A cursor file (".ani" appended to a name without extension): an image Qt reads.
    bool LoadFile(const char* path) override;
    bool Load(const char* path) override { return LoadFile(path); }
    bool SetStandardIcon(int) override { return false; }
    KgeoPoint GetPictureSize() override { return {0, 0}; }
    KgeoPoint MeasureLabel(const char*) override { return {0, 0}; }
    // Makes the cursor for the owner's kind, unless a loaded one is kept.
    void Realize() override;

    bool HasCursor() const { return hasCursor_; }
    const QCursor& GetCursor() const { return cursor_; }
    bool IsLoaded() const { return loaded_; }

private:
    QCursor cursor_;
    bool hasCursor_ = false;
    bool loaded_ = false;
};
