// KuiBitmap: the UI layer's image: a bitmap file, or one of the system's built-in icons (0 information,
// 1 warning, 2 error, 3 question), with optional foreground and background colours and a text. It shows on
// its own as a toolkit bitmap widget, and it is the image source of bitmap buttons, list items, cursors,
// window icons and menu items, which ask it for a fresh toolkit bitmap (CreateWidget) whenever they make a
// widget. The settings describe the bitmap; setters update only the widget of the latest realisation, so
// widgets made earlier keep what they were made with.
#pragma once

#include "ui/kui_color.h"
#include "ui/kui_object.h"

#include <memory>

class KtkBitmap;

class KuiBitmap : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-bitmap";

    KuiBitmap() = default;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    int FreeSlot(int slot, int release) override;
    // The current widget's natural size (realising slot 0 first when there is no current widget).
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override;
    void Realize(KtkObjectBase* parent, int slot) override;
    KuiColor* GetForeground() override;
    KuiColor* GetBackground() override;
    // Image file, colours by name (empty: none), size. A null file does nothing.
    virtual void SetImage(const char* file, const char* foregroundName, const char* backgroundName, int width,
                          int height);
    virtual void LoadFile(const char* file);
    // Kinds 1, 2 and 3 stay, any other gives 0; the image file is forgotten.
    virtual void SetBuiltin(int kind);
    virtual void SetText(const char* text, int x, int y, int unused);

    // A new toolkit bitmap made from the settings, not kept in the widget table.
    KtkBitmap* CreateWidget() const;
    int BuiltinKind() const { return builtin_; }
    const char* ImageFile() const { return imageFile_.Length() ? imageFile_.Text() : nullptr; }

private:
    void applySettings(KtkBitmap* widget) const;

    KtkBitmap* current_ = nullptr;    // the widget of the latest realisation; not owned
    KString text_;
    bool hasText_ = false;
    KString imageFile_;
    int builtin_ = 0;
    int textX_ = 0;
    int textY_ = 0;
    std::unique_ptr<KuiColor> foreground_;
    std::unique_ptr<KuiColor> background_;
    int width_ = 0;
    int height_ = 0;
};

// 1 when a line of the file (read in lines of up to 255 characters) begins with "/* XPM */" as the pattern
// "/* %s */" reads it; 0 at the end of the file, or when the path is no regular file that can be read.
int KuiIsXpmFile(const char* path);
