// Pictures of bitmaps: loading, standard icons, the four drawing looks and the label; the bitmap widget;
// cursors.
#include "toolkit/qt/ktk_map_bitmap.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/qt/ktk_map_bmp_reader.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_fonts.h"
#include "toolkit/qt/ktk_map_opaque_image.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Keeps the destination where the source is white and paints the brush where it is black.
constexpr std::uint32_t kRopBrushWhereBlack = 0x00B8074A;

// A missing colour counts as black. The mask keeps only the low 24 bits, so the result holds
// nothing but red, green and blue.
GdiColor gdiColour(KtkColor* colour) { return colour ? colour->GetPacked() & 0xFFFFFF : kGdiBlack; }

GdiColor systemColour(int index)
{
    const KtkNamedColor c = KtkMapSystemColor(index);
    return GdiRgb(static_cast<unsigned>(c.red), static_cast<unsigned>(c.green), static_cast<unsigned>(c.blue));
}

constexpr int kColorButtonFace = 15;
constexpr int kColorButtonShadow = 16;
constexpr int kColorGrayText = 17;
constexpr int kColorButtonHighlight = 20;

// The file a bitmap name stands for: ".bmp" added to a name without extension; an extension under which
// no file can be read is replaced by ".bmp".
std::string bitmapFileName(const char* path)
{
    std::string name = path;
    // "open" becomes "open.bmp" without looking at the disk. "pics/open.ico" stays as it is while
    // it can be read and otherwise becomes "pics/open.bmp".
    if (!KtkPathHasExtension(path, static_cast<int>(name.size())))
        return name + ".bmp";
    if (access(path, R_OK) == 0)
        return name;
    // The check above has found a "." in the last component, so rfind succeeds and cuts there, not
    // inside a directory name.
    return name.substr(0, name.rfind('.')) + ".bmp";
}

}  // namespace

bool KtkPathHasExtension(const char* path, int length)
{
    // The scan runs backwards, so whichever of "." and a separator comes last decides: "a.b/c"
    // meets the "/" first and has no extension. A null path or a length of 0 gives false.
    for (int i = length - 1; path && i >= 0; --i) {
        if (path[i] == '.')
            return true;
        if (path[i] == '/' || path[i] == '\\')
            return false;
    }
    return false;
}

KtkMapBitmapData::KtkMapBitmapData(KtkObjectBase* owner) : KtkMapPeer<KtkImagePeer>(owner)
{
    // Draw places the label with this height. It stays 0 when the owner has no font or the
    // platform has none for its spec.
    KtkFont* font = owner->GetFont();
    const GdiFont* gdi = font ? KtkGetPlatformFonts()->GetFont(font->GetSpec()) : nullptr;
    lineHeight_ = gdi ? KtkMapMeasureText(*gdi, "ABC", 3).y : 0;
}

KtkMapBitmapData::~KtkMapBitmapData() = default;

KtkBitmap* KtkMapBitmapData::bitmap() const { return static_cast<KtkBitmap*>(GetOwner()); }

void KtkMapBitmapData::SetPicture(std::unique_ptr<GdiSurface> picture, bool icon)
{
    // Size and monochrome flag are copies taken from the picture, so a new picture has to come in
    // through here. A null picture sets both sides to 0.
    picture_ = std::move(picture);
    width_ = picture_ ? picture_->Width() : 0;
    height_ = picture_ ? picture_->Height() : 0;
    monochrome_ = picture_ && picture_->IsMono();
    icon_ = icon;
}

bool KtkMapBitmapData::LoadFile(const char* path)
{
    // The old picture goes first, so a load that fails leaves the bitmap empty and does not keep
    // showing the previous file.
    SetPicture(nullptr, false);
    if (!path)
        return false;
    KtkMapBmpPicture picture;
    if (!KtkMapReadBmpFile(bitmapFileName(path).c_str(), picture, nullptr))
        return false;
    KgrPlatformPalette* palette = KgrGetPlatformPalette();
    // Black is left out of the allocation. The pixels already hold full colours from the reader,
    // so the palette entries do not alter the picture.
    for (GdiColor c : picture.colourTable) {
        if (c != kGdiBlack)
            palette->AllocRGB(static_cast<int>(GdiRed(c)), static_cast<int>(GdiGreen(c)), static_cast<int>(GdiBlue(c)));
    }
    SetPicture(std::move(picture.surface), false);
    return true;
}

// The standard icons are the style's message-box icons, drawn over the owner's background colour (their
// transparent pixels take it, as the drawing look of a colour picture then leaves them out).
bool KtkMapBitmapData::SetStandardIcon(int kind)
{
    static constexpr QStyle::StandardPixmap kIcons[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
    // An unknown kind, or an application without a style, changes nothing; the result then tells
    // whether the present picture is an icon.
    if (kind < 0 || kind > 3 || !QApplication::style())
        return icon_;
    const QPixmap pixmap = QApplication::style()->standardIcon(kIcons[kind]).pixmap(32, 32);
    if (pixmap.isNull())
        return false;
    // This format stores four bytes a pixel in the order red, green, blue, filler, and the row
    // copies below pass them on unchanged.
    QImage image(pixmap.size(), QImage::Format_RGBX8888);
    const GdiColor background = gdiColour(bitmap()->GetBackground());
    image.fill(QColor(static_cast<int>(GdiRed(background)), static_cast<int>(GdiGreen(background)),
                      static_cast<int>(GdiBlue(background))));
    QPainter(&image).drawPixmap(0, 0, pixmap);
    // The surface takes the image's own size, because an icon may return a pixmap of another size
    // than the 32 by 32 asked for.
    auto surface = GdiSurface::Create(image.width(), image.height(), 32);
    if (!surface)
        return false;
    // Each row is copied through both sides' own row pointers, so the two images need not have the
    // same distance between rows.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(surface->Row32(y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    SetPicture(std::move(surface), true);
    return true;
}

KgeoPoint KtkMapBitmapData::MeasureLabel(const char* text)
{
    if (!text || !*text)
        return {0, 0};
    KtkFont* font = GetOwner()->GetFont();
    return KtkMapMeasureTextBox(text, font ? font->GetSpec() : nullptr, -1);
}

// Compares the 32-bit copy with the background and yields one bit a pixel: 1 for a see-through
// pixel, 0 for one to draw. The result is null when no surface can be made, so callers test it
// before use.
std::unique_ptr<GdiSurface> KtkMapBitmapData::maskAgainst(const GdiSurface& work, GdiColor background) const
{
    auto mask = GdiSurface::Create(width_, height_, 1);
    if (mask) {
        GdiDC dc(mask.get());
        // A colour source against a mono target: 1 where the source has the background colour.
        dc.SetBkColor(background);
        dc.BitBlt(0, 0, width_, height_, work, 0, 0, kGdiSrcCopy);
    }
    return mask;
}

void KtkMapBitmapData::Draw(GdiDC& dc, int x, int y, bool enabled)
{
    // Disabled is tested first because drawDisabled takes colour and monochrome pictures alike.
    // Without a picture this part is skipped, but the label is still drawn.
    if (picture_) {
        if (!enabled)
            drawDisabled(dc, x, y);
        else if (monochrome_)
            drawMonochrome(dc, x, y);
        else
            drawTransparent(dc, x, y);
    }
    KtkBitmap* owner = bitmap();
    const char* label = owner->GetLabelText();
    KtkFont* font = owner->GetFont();
    const GdiFont* gdi = font ? KtkGetPlatformFonts()->GetFont(font->GetSpec()) : nullptr;
    if (!label || !*label || !gdi)
        return;
    const GdiFont* oldFont = dc.SelectFont(gdi);
    const GdiBkMode oldMode = dc.SetBkMode(GdiBkMode::Transparent);
    const GdiColor oldText = dc.SetTextColor(enabled ? gdiColour(owner->GetLabelColor()) : systemColour(kColorGrayText));
    const int labelX = x + owner->GetLabelDx();
    // The text line ends level with the picture's bottom edge, and a positive dy raises it. With y
    // 10, height 32, dy 4 and line height 16 its top is at 10 + 32 - 4 - 16 = 22; the ascent added
    // below turns that into the baseline.
    const int labelY = y + height_ - owner->GetLabelDy() - lineHeight_;
    dc.TextOut(labelX, labelY + gdi->Ascent(), label, static_cast<int>(std::strlen(label)));
    // The device context belongs to the caller, so colour, mode and font are put back as they were
    // found.
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
}

// Combines two halves that are black where the other one counts: the picture with its background
// blanked, and the destination with the picture's shape blanked. An OR then joins them. For a red
// pixel the destination is ANDed to 0 and ORed to red; for a background pixel the destination is
// kept and ORed with 0.
void KtkMapBitmapData::drawTransparent(GdiDC& dc, int x, int y)
{
    const GdiColor background = gdiColour(bitmap()->GetBackground());
    auto work = GdiSurface::Create(width_, height_, 32);
    if (!work)
        return;
    GdiDC workDC(work.get());
    // The work is done on a copy, since the blanking below would otherwise destroy the stored
    // picture.
    workDC.BitBlt(0, 0, width_, height_, *picture_, 0, 0, kGdiSrcCopy);
    auto mask = maskAgainst(*work, background);
    if (!mask)
        return;
    // When a mono source meets a colour target, its 1 bits take the background colour and its 0
    // bits the text colour. These settings thus turn see-through pixels black in the copy and keep
    // the others.
    workDC.SetBkColor(kGdiBlack);
    workDC.SetTextColor(kGdiWhite);
    workDC.BitBlt(0, 0, width_, height_, *mask, 0, 0, kGdiSrcAnd);
    // The colours are now the other way round: the same mask keeps the destination where the
    // picture is see-through and clears it to black under the shape, ready for the OR.
    const GdiColor oldBk = dc.SetBkColor(kGdiWhite);
    const GdiColor oldText = dc.SetTextColor(kGdiBlack);
    dc.BitBlt(x, y, width_, height_, *mask, 0, 0, kGdiSrcAnd);
    dc.BitBlt(x, y, width_, height_, *work, 0, 0, kGdiSrcPaint);
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
}

void KtkMapBitmapData::drawMonochrome(GdiDC& dc, int x, int y)
{
    KtkBitmap* owner = bitmap();
    const GdiBrush brush = GdiBrush::Solid(gdiColour(owner->GetForeground()));
    const GdiBrush* oldBrush = dc.SelectBrush(&brush);
    // Black text and white background make the mono bits expand to pure black and white, which the
    // brush operation below needs to tell shape from surroundings.
    GdiColor oldText = dc.SetTextColor(kGdiBlack);
    GdiColor oldBk = dc.SetBkColor(kGdiWhite);
    if (owner->HasNoBackground()) {
        dc.BitBlt(x, y, width_, height_, *picture_, 0, 0, kRopBrushWhereBlack);
    } else {
        // With a background wanted, a plain copy does the colouring: 0 bits come out in the
        // owner's foreground and 1 bits in its background.
        dc.SetTextColor(gdiColour(owner->GetForeground()));
        dc.SetBkColor(gdiColour(owner->GetBackground()));
        dc.BitBlt(x, y, width_, height_, *picture_, 0, 0, kGdiSrcCopy);
    }
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    // The brush is a local that the context refers to by pointer, so the old one has to be
    // selected again before this function returns.
    dc.SelectBrush(oldBrush);
}

// Embosses the picture's outline: a highlight copy, then a shadow copy over it, both built in a
// work surface. That surface is then merged into the destination with the same mask, AND and OR
// steps as in drawTransparent.
void KtkMapBitmapData::drawDisabled(GdiDC& dc, int x, int y)
{
    const GdiColor background = gdiColour(bitmap()->GetBackground());
    auto work = GdiSurface::Create(width_, height_, 32);
    if (!work)
        return;
    GdiDC workDC(work.get());
    workDC.BitBlt(0, 0, width_, height_, *picture_, 0, 0, kGdiSrcCopy);
    auto mask = maskAgainst(*work, background);
    auto shape = GdiSurface::Create(width_, height_, 1);
    if (!mask || !shape)
        return;
    if (!monochrome_) {
        GdiDC maskDC(mask.get());
        // ANDing the mask with itself moved by (1, 1) leaves a pixel see-through only if its upper
        // left neighbour is too. The drawn area so grows by one pixel right and down, making room
        // for the shifted highlight. A monochrome picture skips this, as its highlight is not
        // shifted.
        maskDC.BitBlt(1, 1, width_ - 1, height_ - 1, *mask, 0, 0, kGdiSrcAnd);
    }
    {
        // The shape is taken anew from the copy because the mask may have been widened above. It
        // must happen before the copy is painted over with the face colour.
        GdiDC shapeDC(shape.get());
        shapeDC.SetBkColor(background);
        shapeDC.BitBlt(0, 0, width_, height_, *work, 0, 0, kGdiSrcCopy);
    }
    const GdiBrush face = GdiBrush::Solid(systemColour(kColorButtonFace));
    const GdiBrush highlight = GdiBrush::Solid(systemColour(kColorButtonHighlight));
    const GdiBrush shadow = GdiBrush::Solid(systemColour(kColorButtonShadow));
    workDC.SelectBrush(&face);
    workDC.PatBlt(0, 0, width_, height_, kGdiPatCopy);
    workDC.SetTextColor(kGdiBlack);
    workDC.SetBkColor(kGdiWhite);
    workDC.SelectBrush(&highlight);
    if (monochrome_)
        workDC.BitBlt(0, 0, width_, height_, *shape, 0, 0, kRopBrushWhereBlack);
    else
        workDC.BitBlt(1, 1, width_ - 1, height_ - 1, *shape, 0, 0, kRopBrushWhereBlack);
    // The shadow goes on last and unshifted, so of a colour picture's highlight only the rim at
    // the lower right stays visible.
    workDC.SelectBrush(&shadow);
    workDC.BitBlt(0, 0, width_, height_, *shape, 0, 0, kRopBrushWhereBlack);
    // The three brushes are declared after workDC and so are destroyed before it; dropping the
    // selection keeps it from holding a pointer to a dead brush.
    workDC.SelectBrush(nullptr);
    workDC.SetBkColor(kGdiBlack);
    workDC.SetTextColor(kGdiWhite);
    workDC.BitBlt(0, 0, width_, height_, *mask, 0, 0, kGdiSrcAnd);
    const GdiColor oldBk = dc.SetBkColor(kGdiWhite);
    const GdiColor oldText = dc.SetTextColor(kGdiBlack);
    dc.BitBlt(x, y, width_, height_, *mask, 0, 0, kGdiSrcAnd);
    dc.BitBlt(x, y, width_, height_, *work, 0, 0, kGdiSrcPaint);
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
}

// ---- The bitmap widget ----

namespace {

class KtkMapBitmapWidget : public QWidget, public KtkMapPeerLink {
public:
    KtkMapBitmapWidget(KtkMapBitmap* peer, QWidget* parent) : QWidget(parent) { linkedPeer = peer; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A widget with a side of 0 still gets a surface at least one pixel wide and high.
        auto surface = GdiSurface::Create(width() > 0 ? width() : 1, height() > 0 ? height() : 1, 32);
        if (!surface || !linkedPeer)
            return;
        surface->Fill(palette().color(QPalette::Button).rgb() & 0xFFFFFF);
        static_cast<KtkMapBitmap*>(linkedPeer)->PaintInto(*surface);
        QPainter(this).drawImage(0, 0, opaque.CopyOf(*surface));
    }

private:
    KtkMapOpaqueImage opaque;
};

}  // namespace

KtkMapBitmap::KtkMapBitmap(KtkObjectBase* owner) : KtkMapPeer<KtkPeer>(owner) {}

void KtkMapBitmap::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* widget = new KtkMapBitmapWidget(this, ParentWindowFor(parent, &geometryOffset_));
    setWindow(widget);
    baseSetGeometry(*GetOwner()->GetGeometryBox());
    widget->setEnabled(GetOwner()->IsEnabledFlag());
}

void KtkMapBitmap::PaintInto(GdiSurface& surface)
{
    auto* owner = static_cast<KtkBitmap*>(GetOwner());
    // The picture lives in the peer of the bitmap's data object. If that is absent or of another
    // type, the surface is left as it came.
    auto* data = dynamic_cast<KtkMapBitmapData*>(owner->GetData());
    if (!data)
        return;
    const KgeoPoint image = data->GetPictureSize();
    // A label reaching left (negative dx) or up (positive dy) pushes the picture the other way.
    // With dx -20, a picture 32 wide in a window of 100 starts at 20 + 34 = 54, and its label at
    // 34.
    const int x0 = owner->GetLabelDx() < 0 ? -owner->GetLabelDx() : 0;
    const int y0 = owner->GetLabelDy() > 0 ? owner->GetLabelDy() : 0;
    GdiDC dc(&surface);
    data->Draw(dc, x0 + (surface.Width() - image.x) / 2, y0 + (surface.Height() - image.y) / 2, true);
}

// ---- Cursors ----

void KtkMapApplyCursor(QWidget* widget, KtkObjectBase* cursor)
{
    if (!widget)
        return;
    auto* peer = cursor ? dynamic_cast<KtkMapCursor*>(cursor->GetPeer()) : nullptr;
    // The cursor is built when first shown. If Realize cannot make one, HasCursor stays false and
    // the arrow is used below.
    if (peer && !peer->HasCursor())
        peer->Realize();
    widget->setCursor(peer && peer->HasCursor() ? peer->GetCursor() : QCursor(Qt::ArrowCursor));
}

KtkMapCursor::KtkMapCursor(KtkObjectBase* owner) : KtkMapPeer<KtkImagePeer>(owner) {}

bool KtkMapCursor::LoadFile(const char* path)
{
    if (!path)
        return false;
    std::string name = path;
    if (!KtkPathHasExtension(path, static_cast<int>(name.size())))
        name += ".ani";
    const QPixmap pixmap(QString::fromLocal8Bit(name.c_str()));
    if (pixmap.isNull())
        return false;
    cursor_ = QCursor(pixmap);
    // Setting both flags makes Realize return at once, so the owner's kind does not replace a
    // loaded file. A failed load returns earlier and leaves any previous cursor in place.
    hasCursor_ = loaded_ = true;
    return true;
}

void KtkMapCursor::Realize()
{
    if (loaded_ && hasCursor_)
        return;
    // A cursor that was not loaded is built again on each call. Clearing the flag first means that
    // every early return below leaves the peer without one.
    hasCursor_ = false;
    auto* owner = static_cast<KtkCursor*>(GetOwner());
    // Entry 0 only fills the place so that the kind can index the table directly: kind 3, for
    // example, gives the wait cursor.
    static constexpr Qt::CursorShape kShapes[] = {Qt::ArrowCursor, Qt::ArrowCursor,     Qt::CrossCursor,   Qt::WaitCursor,
                                                  Qt::IBeamCursor, Qt::ForbiddenCursor, Qt::SplitVCursor, Qt::SplitHCursor};
    const int kind = owner->GetCursorKind();
    if (kind >= 1 && kind <= 7) {
        cursor_ = QCursor(kShapes[kind]);
        hasCursor_ = true;
        return;
    }
    if (kind != KtkCursorUser || !owner->GetImage())
        return;
    auto* image = dynamic_cast<KtkMapBitmapData*>(owner->GetImage()->GetData());
    GdiSurface* picture = image ? image->GetPicture() : nullptr;
    if (!picture)
        return;
    // The image's black pixels (in its colour plane against its foreground) are the cursor's shape; the
    // mask's white pixels are transparent.
    KtkMapBitmapData* maskData =
        owner->GetMask() ? dynamic_cast<KtkMapBitmapData*>(owner->GetMask()->GetData()) : nullptr;
    GdiSurface* mask = maskData ? maskData->GetPicture() : nullptr;
    QImage shape(picture->Width(), picture->Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            // Without a mask no pixel is transparent. The value 0 written below has zero alpha,
            // while the others get full alpha and the picture's own colour.
            const bool transparent = mask && GdiSurface::MonoOf(mask->Pixel(x, y)) == 1;
            const GdiColor c = picture->Pixel(x, y);
            shape.setPixel(x, y, transparent ? 0 : qRgba(static_cast<int>(GdiRed(c)), static_cast<int>(GdiGreen(c)),
                                                         static_cast<int>(GdiBlue(c)), 255));
        }
    }
    // The hot spot comes from the image bitmap; the mask contributes only transparency.
    const KgeoPoint hot = owner->GetImage()->GetHotSpot();
    cursor_ = QCursor(QPixmap::fromImage(shape), hot.x, hot.y);
    hasCursor_ = true;
}
