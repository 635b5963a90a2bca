// The main frame (CMainFrame): the program's only top-level window. A splitter holds the contents pane
// (left) and the control view (right); the frame owns the control's wrapper and three modeless windows
// (the output window, made with the frame and hidden; the ruler parameter and visible-layer group
// dialogs, made on first use). It opens and closes designs, keeps the title, and routes every menu
// command and accelerator, enabling each by its rule on the control's open mode (vc_commands.h).
//
// States: no design (m_bOpen false: at start, after Close or a failed open; title "HB-Viewer") and design
// open (after a successful OpenPath; the title shows the path).
#pragma once

#include "viewer/container/vc_frame_access.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <map>

class CHbvView;
class CInfoView;
class COutputBar;
class CRulerPrmDlg;
class CVisLayGrp;
class QAction;
class QMenu;
class QSplitter;

class CMainFrame : public QMainWindow, public ViewerFrameAccess {
public:
    struct AppHandlers {
        std::function<void()> help;
        std::function<void()> about;
    };

    explicit CMainFrame(AppHandlers handlers = {});
    ~CMainFrame() override;

    // Creates the panes, the control and the output window; false when the control cannot be made.
    bool Create();

    // Opens a design by a path string (vc_text.h: a file name's bytes, exactly).
    void OpenPath(const QString& path);
    // Opens the file that a URL picked in the Open dialog or dropped on the window names; a URL that names
    // no local file is ignored.
    void OpenUrl(const QUrl& url);
    void SetUnit(int unit);
    void AppendOutput(const QString& text);
    void SyncRulerDialog();

    // Runs a command when its rule enables it; false when it is disabled or unknown.
    bool RunCommand(std::uint32_t id);
    bool IsCommandEnabled(std::uint32_t id);
    bool IsCommandChecked(std::uint32_t id);
    // Brings every menu item's enabled state and check mark up to date.
    void UpdateCommandUI();

    void OnFileOpen();
    void OnFileClose();
    // Opens the first dropped file; the others are ignored, and so is an empty path.
    void OnDropFiles(const QList<QUrl>& urls);
    void OnRulerParam();
    void OnVisLayerGroups();
    void OnViewOutput();
    void OnClearOutput();
    void OnCanvasSettings();
    void OnPinSelect();
    // Asks whether to quit; true when the frame may close.
    bool ConfirmClose();

    // ViewerFrameAccess
    CViewerCtl& Control() override { return m_ctl; }
    int Unit() const override { return m_nUnit; }
    void ClearShowRulerDlg() override { m_bShowRulerDlg = false; }

    bool IsOpen() const { return m_bOpen; }
    bool ShowRulerDlg() const { return m_bShowRulerDlg; }
    CInfoView* InfoView() const { return infoView_; }
    CHbvView* HbvView() const { return hbvView_; }
    COutputBar* OutputBar() const { return m_pOutputBar; }
    CRulerPrmDlg* RulerDlg() const { return m_pRulerDlg; }
    CVisLayGrp* VisLayGrpDlg() const { return m_pVisLayGrpDlg; }
    QAction* CommandAction(std::uint32_t id) const;
    QSplitter* Splitter() const { return m_wndSplitter; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void runFrameCommand(std::uint32_t id);
    void switchPane();
    void onFootprintShown(const QString& footprint);
    QString appTitle() const;

    AppHandlers handlers_;
    CViewerCtl m_ctl;
    QSplitter* m_wndSplitter = nullptr;
    CInfoView* infoView_ = nullptr;
    CHbvView* hbvView_ = nullptr;
    COutputBar* m_pOutputBar = nullptr;
    CRulerPrmDlg* m_pRulerDlg = nullptr;
    CVisLayGrp* m_pVisLayGrpDlg = nullptr;
    bool m_bOpen = false;
    bool m_bShowRulerDlg = false;
    int m_nUnit = 0;
    bool closeConfirmed_ = false;
    std::map<std::uint32_t, QAction*> actions_;
};
