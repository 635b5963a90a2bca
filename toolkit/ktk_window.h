// Toolkit windows, the top-level objects of the tree: the window base with its three forms, the application
// window (a main frame with menu bar, status bar and tool bars), the popup and the dialog (a popup that may
// be modal). A window holds one content object (a panel), a title, a menu bar, a stack of cursors (the top
// one is the pointer shape; the last is never popped) and the buttons that Enter and Escape press. Like
// every object it keeps its state and forwards to its window peer, which makes the frame on the first show.
#pragma once

#include "toolkit/ktk_object.h"

class KtkBitmap;
class KtkButton;
class KtkCursor;
class KtkMenuBar;
class KtkStatusBar;
class KtkToolBar;
class KtkWindowPeer;

class KtkWindowBase : public KtkObjectBase {
public:
    // Without a position the window stands at (-1, -1): the peer chooses the place.
    KtkWindowBase(const KgeoPoint* position, const KgeoPoint* size, int resizable);
    ~KtkWindowBase() override;

    // Deletes the old content; the new one (never null) becomes a non-dockable child.
    virtual void SetContent(KtkObjectBase* panel);
    virtual void AddChild(KtkObjectBase* object);
    virtual void SetResizable(int flag) { resizable_ = flag; }
    virtual void SetTitle(const char* title);
    virtual void SetIconFile(const char* path);
    virtual void SetIconBitmap(KtkBitmap* bitmap);
    // Answers the previous bar, which the caller owns from now on (null when the bar did not change).
    virtual KtkMenuBar* SetMenuBar(KtkMenuBar* menuBar);
    virtual KtkStatusBar* SetStatusBar(KtkStatusBar*) { return nullptr; }
    virtual KtkObjectBase* GetContent() const { return content_; }
    // Content moved elsewhere is no longer this window's, nor are the Enter and Escape buttons in it.
    void ForgetChild(KtkObjectBase* child) override;
    virtual void GetContentSize(KgeoPoint& size) const;
    virtual void SetClientGeometry(const KgeoBox& box);
    virtual void SetClientSize(const KgeoPoint& size);
    // Only push buttons are taken; anything else is ignored.
    virtual void SetDefaultButton(KtkButton* button);
    virtual KtkButton* GetDefaultButton() const { return defaultButton_; }
    virtual void SetCancelButton(KtkButton* button);
    virtual KtkButton* GetCancelButton() const { return cancelButton_; }
    virtual void Maximize();
    virtual void Minimize();
    virtual void Restore();
    virtual void PushCursor(KtkCursor* cursor);
    // Answers the removed cursor, which the caller owns; null when only one cursor is left.
    virtual KtkCursor* PopCursor();
    virtual int Raise();
    virtual void Lower();
    virtual void SetDockingId(KtkElement* id) { dockingId_ = id; }
    virtual KtkElement* GetDockingId() const { return dockingId_; }
    virtual void SetFrameValue(int value);
    virtual void SetPlacement(int horizontal, int vertical);
    virtual void SetTransparency(int value);
    virtual void SetSizeLimits(int width, int height);

    void Show() override;
    int IsKindOf(int kind) const override;

    const char* GetTitle() const { return title_.Text(); }
    int IsResizable() const { return resizable_; }
    KtkMenuBar* GetMenuBar() const { return menuBar_; }
    KtkCursor* GetCursorTop() const { return cursorTop_; }
    int GetFrameValue() const { return frameValue_; }
    int GetHorizontalPlacement() const { return horizontalPlacement_; }
    int GetVerticalPlacement() const { return verticalPlacement_; }

protected:
    KtkWindowPeer* windowPeer() const;
    void forgetButtonsIn(KtkObjectBase* object);

    KtkObjectBase* content_ = nullptr;
    KString title_;
    int resizable_;
    KtkButton* defaultButton_ = nullptr;
    KtkButton* cancelButton_ = nullptr;
    KtkMenuBar* menuBar_ = nullptr;
    KtkCursor* cursorTop_ = nullptr;
    KtkElement* dockingId_ = nullptr;
    int frameValue_ = 0;
    int horizontalPlacement_ = 4;
    int verticalPlacement_ = 4;
};

class KtkAppWindow : public KtkWindowBase {
public:
    KtkAppWindow(const char* title, const KgeoPoint* position, const KgeoPoint* size, int resizable);
    ~KtkAppWindow() override;

    virtual void AddToolBar(KtkToolBar* bar);
    virtual void RemoveToolBar(KtkToolBar* bar);
    virtual void DockToolBar(KtkToolBar* bar, int side);
    virtual void SaveBarState();
    virtual void LoadBarState();
    virtual void SetRegistryKey(const char* key, const char* profile);
    virtual void AcceptDroppedFiles(int flag);
    // Answers the previous bar, hidden and unlinked (the caller owns it).
    KtkStatusBar* SetStatusBar(KtkStatusBar* bar) override;
    int IsKindOf(int kind) const override;

    KtkStatusBar* GetStatusBar() const { return statusBar_; }
    KtkToolBar* GetFirstToolBar() const { return firstToolBar_; }

private:
    void setRegistryFirst();

    KtkStatusBar* statusBar_ = nullptr;
    KtkToolBar* firstToolBar_ = nullptr;
    KString registryKey_;
    KString registryProfile_;
    bool hasRegistryKey_ = false;
    bool hasRegistryProfile_ = false;
};

class KtkPopup : public KtkWindowBase {
public:
    KtkPopup(const char* title, const KgeoPoint* position, const KgeoPoint* size);
    void Show() override;
    int IsKindOf(int kind) const override;
};

class KtkDialog : public KtkPopup {
public:
    KtkDialog(const char* title, const KgeoPoint* position, const KgeoPoint* size, int modal);
    void Show() override;
    int IsKindOf(int kind) const override;
    int IsModal() const { return modal_ == 1; }

private:
    int modal_;
};

extern "C" {
KtkAppWindow* KtkCreateAppWindow(const char* title, const KgeoPoint* position, const KgeoPoint* size, int resizable);
KtkAppWindow* KtkNewAppWindow(const char* title, const KgeoPoint* position, const KgeoPoint* size, int resizable);
KtkDialog* KtkCreateDialog(const char* title, const KgeoPoint* position, const KgeoPoint* size, int modal);
KtkDialog* KtkNewDialog(const char* title, const KgeoPoint* position, const KgeoPoint* size, int modal);
}
