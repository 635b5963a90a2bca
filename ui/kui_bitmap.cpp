// The UI bitmap: settings, realisation and the toolkit bitmaps made for other widgets.
#include "ui/kui_bitmap.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_color.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// A toolkit colour of a UI colour's components, or none.
std::unique_ptr<KtkColor> toolkitColor(const KuiColor* color)
{
    if (!color)
        return nullptr;
    int r = 0, g = 0, b = 0;
    color->GetRGB(r, g, b);
    return std::make_unique<KtkColor>(r, g, b);
}

std::unique_ptr<KuiColor> namedColor(const char* name)
{
    return name && *name ? std::make_unique<KuiColor>(name) : nullptr;
}

}  // namespace

int KuiBitmap::FreeSlot(int slot, int release)
{
    // The pointer is dropped before the base class frees the slot, so that no later setter reaches
    // a freed widget through it.
    if (current_ && widgets_.Widget(slot) == current_)
        current_ = nullptr;
    return KuiObject::FreeSlot(slot, release);
}

KuiSizeRequest* KuiBitmap::GetNaturalSize(KuiSizeRequest* size)
{
    // Measuring needs a widget, so slot 0 is realised on demand; if there is still none, size goes
    // back as it came.
    if (!current_)
        Realize(nullptr, 0);
    KtkObjectBase* widget = current_ ? current_ : widgets_.FirstWidget();
    if (widget) {
        KgeoPoint natural{0, 0};
        widget->AdjustSize(natural);
        size->width = natural.x;
        size->height = natural.y;
    }
    return size;
}

void KuiBitmap::applySettings(KtkBitmap* widget) const
{
    if (hasText_)
        widget->SetLabel(text_.Text(), textX_, textY_, nullptr);
    if (imageFile_.Length()) {
        auto foreground = toolkitColor(foreground_.get());
        auto background = toolkitColor(background_.get());
        widget->Load(imageFile_.Text(), width_, height_, foreground.get(), background.get());
    } else {
        widget->SetStandardIcon(builtin_);
    }
}

void KuiBitmap::Realize(KtkObjectBase* /*parent*/, int slot)
{
    // A slot that is not reserved is left alone, so a repeated call makes no second widget. When
    // creation fails, SetWidget is not reached and the slot can be tried again.
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    current_ = KtkCreateBitmap();
    if (!current_)
        return;
    applySettings(current_);
    widgets_.SetWidget(slot, current_);
}

KtkBitmap* KuiBitmap::CreateWidget() const
{
    // The new widget is entered neither in widgets_ nor in current_, so it gets the settings of
    // this moment and no later ones.
    KtkBitmap* widget = KtkCreateBitmap();
    if (widget)
        applySettings(widget);
    return widget;
}

// The bitmap's own colour wins over the style's. SetImage replaces the own colour, which ends the
// life of a pointer answered earlier.
KuiColor* KuiBitmap::GetForeground() { return foreground_ ? foreground_.get() : GetStyleColor("foreground"); }

KuiColor* KuiBitmap::GetBackground() { return background_ ? background_.get() : GetStyleColor("background"); }

void KuiBitmap::SetImage(const char* file, const char* foregroundName, const char* backgroundName, int width,
                         int height)
{
    if (!file)
        return;
    imageFile_.Assign(file);
    // A null or empty name clears the colour, and GetForeground then goes back to the style.
    foreground_ = namedColor(foregroundName);
    background_ = namedColor(backgroundName);
    width_ = width;
    height_ = height;
    if (current_) {
        auto foreground = foreground_ ? std::make_unique<KtkColor>(foregroundName) : nullptr;
        auto background = background_ ? std::make_unique<KtkColor>(backgroundName) : nullptr;
        current_->Load(file, width, height, foreground.get(), background.get());
    }
}

void KuiBitmap::LoadFile(const char* file)
{
    if (!file)
        return;
    // Size and colours from an earlier SetImage stay, and applySettings combines them with this
    // file for widgets made later.
    imageFile_.Assign(file);
    if (current_)
        current_->LoadImage(file);
}

void KuiBitmap::SetBuiltin(int kind)
{
    builtin_ = kind >= 1 && kind <= 3 ? kind : 0;
    // applySettings prefers a file to an icon, so the name must go, or a widget made later would
    // load the old image.
    imageFile_.Assign("");
    if (current_)
        current_->SetStandardIcon(builtin_);
}

void KuiBitmap::SetText(const char* text, int x, int y, int /*unused*/)
{
    text_.Assign(text);
    // An empty text still counts as a label; only null drops it for widgets made later.
    hasText_ = text != nullptr;
    textX_ = x;
    textY_ = y;
    if (current_)
        current_->SetLabel(text, x, y, nullptr);
}

int KuiIsXpmFile(const char* path)
{
    struct stat info {};
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return 0;   // never wait on a FIFO or read a device
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return 0;
    char line[256];
    char word[256];
    int found = 0;
    // Lines are tried until one matches or the file ends. XPM must be followed by white space, or
    // the closing comment mark is read into word and strcmp fails. The width 255 leaves room for
    // the terminating null.
    while (!found && std::fgets(line, sizeof line, file))
        found = std::sscanf(line, "/* %255s */", word) == 1 && std::strcmp(word, "XPM") == 0;
    std::fclose(file);
    return found;
}
