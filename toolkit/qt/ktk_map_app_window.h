// KtkMapAppWindow: the peer of an application window, on a Qt main window whose central area holds the
// windows of the window's children. The window is made on the first Show (placed at the pointer by the
// owner's placement modes, or clamped into the work area), reports itself opened once shown, asks the
// owner before it closes (only the answer 1 hides it), follows the pointer between its windows every
// 200 ms so that canvases learn when the pointer left them, and reports dropped files. Its tool bars and
// status bar (their docking layout and its saving under "CTRLBAR") are kept by name (ktk_map_dock_state.h).
#pragma once

#include "toolkit/qt/ktk_map_dock_state.h"
#include "toolkit/qt/ktk_map_window_base.h"

#include <memory>
#include <string>
#include <vector>

class KtkAppWindow;
class KtkMapFrame;

class KtkMapAppWindow : public KtkMapWindowBase {
public:
    // The narrowest frame the window system draws.
    static constexpr int kMinimumWidth = 112;

    explicit KtkMapAppWindow(KtkAppWindow* owner);
    ~KtkMapAppWindow() override;

    void CreatePeerWindow(KtkObjectBase* parent) override;
    QWidget* GetClientWindow() const override;
    void Show() override;
    void Hide() override;
    void AdjustSize(KgeoPoint& size) override;

    void SetStatusBar(KtkStatusBar* statusBar) override;
    void AddToolBar(KtkToolBar* bar) override;
    void DockToolBar(KtkToolBar* bar, int side) override;
    void SaveBarState() override;
    void LoadBarState() override;
    void AcceptDroppedFiles(bool accept) override;

    // The layout of the tool bars now, and the layout applied by name (bars the state does not name keep
    // their place; names without a bar are passed over).
    void FillDockState(KtkMapDockState& state);
    void ApplyDockState(KtkMapDockState& state);
    KtkToolBar* FindToolBarByName(const char* name) const;
    // The identifier of a tool bar, handed out when the window first docks it (0 before).
    std::uint32_t GetToolBarId(const KtkToolBar* bar) const;

    // Files dropped on the window at a client point: the FilesDropped event, names joined by ";" in its
    // text and the list itself in its item (names that cannot be read are left out but counted).
    void OnFilesDropped(const std::vector<std::string>& names, int count, const KgeoPoint& point);

    KtkAppWindow* GetAppWindow() const;
    KtkMapFrame* GetFrame() const;
    bool AcceptsDroppedFiles() const { return acceptDrops_; }

private:
    void placeAtPointer();
    // The size tool bars add: the highest measured as horizontal bars, the widest as vertical ones.
    KgeoPoint measureToolBars();

    bool acceptDrops_ = false;
    std::vector<std::pair<const KtkToolBar*, std::uint32_t>> barIds_;
};

// A command of a toolkit menu item (by its command identifier): the MenuCommand event with the menu, the
// item, its position and its name; false for identifiers of no menu item.
bool KtkMapSendMenuCommand(int commandId);
// A submenu is about to open (the menu registered for the platform menu, or the submenu of the item
// registered under it): the PopupOpening event; false when nothing is registered or the menu is disabled.
bool KtkMapSendMenuOpened(const void* platformMenu);

// The pointer moved over window (null: off every toolkit window): the window it left gets the
// pointer-left message, the new one the pointer-entered message.
void KtkMapTrackPointerWindow(QWidget* window, const QPoint& screenPoint);
