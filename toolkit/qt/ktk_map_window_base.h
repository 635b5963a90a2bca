// KtkMapWindowBase: the peer base of every toolkit window (application window, popup, dialog). It keeps
// the frame's extra size (the window less its client area: menu bar, status and tool bars), the minimum
// tracking size, transparency, icons and the window's cursor; places windows inside the screen's work
// area; converts client sizes to window sizes; and turns the window's input into toolkit events. Its key
// handling runs before any widget sees a key: Escape and Enter reach the focused edit or the window's
// cancel and default buttons, Tab moves the focus, and everything else becomes a key press of the window.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <QIcon>

class KtkEventDispatcher;
class KtkWindowBase;
class QKeyEvent;

class KtkMapWindowBase : public KtkMapPeer<KtkWindowPeer> {
public:
    // The height a menu bar or a status bar adds to a frame that has no window yet.
    static constexpr int kBarHeight = 20;

    explicit KtkMapWindowBase(KtkWindowBase* owner);
    ~KtkMapWindowBase() override;

    KtkWindowBase* GetOwnerWindow() const;

    void Resize(const KgeoPoint& size) override;
    void MoveTo(const KgeoPoint& position) override;
    void SetGeometry(const KgeoBox& box) override;

    bool IsMinimized() override;
    void SetIconFile(const char* path) override;
    void SetIconBitmap(KtkBitmap* bitmap) override;
    void AttachMenuBar(KtkMenuBar* menuBar) override;
    void SetStatusBar(KtkStatusBar* statusBar) override;
    void SetClientGeometry(const KgeoBox& clientBox) override;
    void SetClientSize(const KgeoPoint& clientSize) override;
    void Maximize() override;
    void Minimize() override;
    void Restore() override;
    void Raise() override;
    void Lower() override;
    // The window's cursor shows over its client area.
    void SetCursor(KtkCursor* cursor) override;
    void SetFrameValue(int) override {}
    void SetTransparency(int alpha) override;
    void SetMinimumSize(int width, int height) override;
    void AddToolBar(KtkToolBar*) override {}
    void DockToolBar(KtkToolBar*, int) override {}
    void SaveBarState() override {}
    void LoadBarState() override {}
    void AcceptDroppedFiles(bool) override {}

    // ---- Input turned into toolkit events ----
    void OnResize(int width, int height);
    void OnMove();
    void OnButtonPress(int button, const KgeoPoint& point);
    void OnButtonRelease(int button, const KgeoPoint& point);
    void OnMotion(const KgeoPoint& point);
    int OnKeyPress(const KtkKey& key);
    int OnKeyRelease(const KtkKey& key);
    void OnExpose();
    int OnQueryClose();
    void OnOpened();
    // The system asked to close the window: hidden when the owner answers the close query with 1.
    virtual void OnCloseRequest();
    // The key handling that runs before the window's widgets: true when the key was used up.
    bool TranslateAccelerator(QKeyEvent& event);
    // Disables the window and its child windows while a modal dialog runs (true), or restores them.
    void SetModalDisabled(bool disable);

    KtkCursor* GetCursor() const { return cursor_; }
    int GetFrameExtraWidth() const { return frameExtraWidth_; }
    int GetFrameExtraHeight() const { return frameExtraHeight_; }
    KgeoPoint GetMinimumTrackSize() const { return {minTrackWidth_, minTrackHeight_}; }
    int GetAlpha() const { return alpha_; }
    bool IsInSizeMove() const { return inSizeMove_; }
    void SetInSizeMove(bool flag) { inSizeMove_ = flag; }
    const QIcon& GetIcon() const { return icon_; }
    // The default icon: $KLOCALROOT/ksys/pix/other/koral.ico when it can be read, else the application's.
    static QIcon LoadDefaultIcon();

    // The owner's geometry box keeps its top-left corner and takes the size (no peer call).
    void SetOwnerSize(int width, int height);
    void MoveOwnerTo(int x, int y);

protected:
    // The window's outer size for a content size (menu and bars added); subclasses add their frames.
    void applyIcon();
    void applyTransparency();
    // Activates a push button as a click would.
    static void activateButton(KtkObjectBase* button);

    int frameExtraWidth_ = 0;
    int frameExtraHeight_ = 0;
    int minTrackWidth_ = 0;
    int minTrackHeight_ = 0;
    bool inSizeMove_ = false;
    bool savedEnabled_ = true;
    bool modalDisabled_ = false;
    int alpha_ = 255;
    KgeoPoint lastPointer_{0, 0};
    KtkCursor* cursor_ = nullptr;
    QIcon icon_;
};
