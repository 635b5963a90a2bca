// The raster font: a GDI font of a fixed pixel size made from a face specification ("Lucida Console/14/
// Normal": the face name, the size, a style word that is not used), written at device pixels through the
// window device's text output. Height = size, average width = size / 2 until the font is measured on a
// window.
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "foundation/kgeo_round.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_xwindow.h"
#include "geometry/kgeo_vector_text.h"
#include "platform/gdi/gdi_font.h"

namespace {

// The longest specification read; a longer one is cut there.
constexpr std::size_t kSpecLimit = 511;
// The size of a specification without a number.
constexpr int kDefaultSize = 12;

// Face name and size of a specification: blanks in the face are kept, "/" separates the fields.
void ParseSpec(const std::string& spec, std::string* face, int* size)
{
    std::string copy = spec.substr(0, kSpecLimit);
    for (char& c : copy)
        c = c == ' ' ? '*' : c == '/' ? ' ' : c;
    std::istringstream fields(copy);
    *size = kDefaultSize;
    fields >> *face;
    int number = 0;
    if (fields >> number && number > 0)
        *size = number;
    for (char& c : *face)
        c = c == '*' ? ' ' : c;
}

int LineLength(const char* p)
{
    const char* end = std::strchr(p, '\n');
    return end != nullptr ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
}

}  // namespace

KgrRastFont::KgrRastFont(const char* faceSpec) : KgrFont(faceSpec, nullptr) {}

KgrRastFont::~KgrRastFont() = default;

int KgrRastFont::Realize()
{
    if (font_ != nullptr)
        return 1;
    int size = kDefaultSize;
    ParseSpec(PrimaryName(), &face_, &size);
    GdiFontSpec spec;
    spec.family = face_;
    spec.pixelHeight = size;
    font_ = GdiFont::Create(spec);
    averageWidth_ = size / 2;
    height_ = size;
    return font_ != nullptr ? 1 : 0;
}

void KgrRastFont::GetTextExtent(const char* text, int* width, int* height) const
{
    *width = GetTextWidth(text);
    *height = GetTextHeight(text);
}

int KgrRastFont::GetTextWidth(const char* text) const
{
    // Long texts in large fonts go past the int range: the width saturates.
    return text != nullptr ? KgeoClamp32(static_cast<std::int64_t>(std::strlen(text)) * averageWidth_) : 0;
}

void KgrRastFont::AttachToDevice(KgrDevice*)
{
    // Our raster engine measures without a window: the metrics are the font's own.
    if (font_ == nullptr)
        return;
    averageWidth_ = font_->TextWidth("x", 1);
    height_ = font_->Height();
}

// Each line of the string written at the point (its baseline), the next one line height lower.
void KgrRastFont::DrawLinesAt(KgrDevice* device, int x, int y, const char* string) const
{
    KgrXWindow* window = device->AsWindow();
    if (window == nullptr || string == nullptr)
        return;
    for (const char* p = string;; p += LineLength(p) + 1) {
        window->BackText(font_.get(), x, y, p, LineLength(p));
        y = KgeoClamp32(std::int64_t{y} + GetLineHeight());
        if (p[LineLength(p)] == 0)
            break;
    }
}

void KgrRastFont::DrawText(KgrDevice* device, const KgeoText& text)
{
    const auto* vector = dynamic_cast<const KgeoVectorText*>(&text);
    const char* string = vector != nullptr ? vector->String() : nullptr;
    if (string == nullptr)
        return;
    KgeoPoint origin;
    device->TransformPoint(&origin, text.origin);
    std::int64_t x = origin.x, y = origin.y;
    const int width = GetTextWidth(string), height = GetTextHeight(string);
    if (text.alignment & 8)
        y += height;
    if ((text.alignment & 2) && device->IsFlippedX() == 0)
        x -= width;
    if (text.alignment & 1)
        x -= width / 2;
    if (text.alignment & 4)
        y += height / 2;
    DrawLinesAt(device, KgeoClamp32(x), KgeoClamp32(y), string);
}

void KgrRastFont::DrawTextRecord(KgrDevice* device, const KgrText& record)
{
    KgeoPoint p;
    device->TransformPoint(&p, KgeoPoint{record.originX, record.originY});
    DrawLinesAt(device, p.x, p.y, record.String());
}
