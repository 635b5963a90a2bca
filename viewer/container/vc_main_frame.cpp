// The main frame: window creation, opening and closing designs, the modeless windows, the menus and the
// routing of commands and accelerators.
#include "viewer/container/vc_main_frame.h"

#include "viewer/container/vc_commands.h"
#include "viewer/container/vc_contents.h"
#include "viewer/container/vc_hbv_view.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_output.h"
#include "viewer/container/vc_pin_sel.h"
#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_ruler_dlg.h"
#include "viewer/container/vc_text.h"
#include "viewer/container/vc_view_set.h"
#include "viewer/container/vc_vis_lay_grp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QTreeWidget>

namespace {

// DISPIDs of the properties the frame sets at creation.
constexpr ComDispId kStructureAssyMode = 103;
constexpr ComDispId kEnableRuler = 92;
constexpr ComDispId kPrintWholeData = 94;
// The frame only reads this property and the two below: the ruler mode for the ruler dialog and
// the RulerData rule, the other two for the Notice rule and its check mark.
constexpr ComDispId kRulerMode = 87;
constexpr ComDispId kShowNotice = 45;
constexpr ComDispId kShowHaveANotice = 48;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

CMainFrame::CMainFrame(AppHandlers handlers) : handlers_(std::move(handlers))
{
    setWindowTitle(appTitle());
}

CMainFrame::~CMainFrame()
{
    // The filter goes first, so that no key pressed during the teardown is routed to a command of
    // a half-destroyed frame.
    qApp->removeEventFilter(this);
    // The modeless windows, then the control with its window (a child of the view), then the view, whose
    // sink lets go of the control's events last.
    delete m_pOutputBar;
    // The dialogs are deleted here and not left to the base class, because m_ctl, a member, ends
    // before the base class deletes the child widgets. A dialog that was never opened is null,
    // which delete accepts.
    delete m_pRulerDlg;
    delete m_pVisLayGrpDlg;
    m_ctl.Destroy();
    delete hbvView_;
    hbvView_ = nullptr;
}

QString CMainFrame::appTitle() const
{
    return ViewerText(kStrAppName);
}

bool CMainFrame::Create()
{
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    infoView_ = new CInfoView(m_ctl, {[this](const QString& footprint) { onFootprintShown(footprint); }},
                              m_wndSplitter);
    // Both handlers may be called as soon as the view connects its sink, before the output window
    // exists. AppendOutput and SyncRulerDialog therefore test their window for null and do nothing
    // without it.
    hbvView_ = new CHbvView(m_ctl, {[this](const QString& text) { AppendOutput(text); }, [this] { SyncRulerDialog(); }},
                            m_wndSplitter);
    m_wndSplitter->addWidget(infoView_);
    m_wndSplitter->addWidget(hbvView_);
    // Only the control view has a stretch factor, so it takes the extra width when the window
    // grows.
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({200, 100});
    setCentralWidget(m_wndSplitter);
    if (!hbvView_->OnCreate())
        return false;

    if (!m_pOutputBar) {
        m_pOutputBar = new COutputBar(this);
        m_pOutputBar->hide();
    }
    setAcceptDrops(true);
    // The properties can be set only now, since OnCreate above has created the control.
    m_ctl.SetBool(kStructureAssyMode, true);
    m_ctl.SetBool(kEnableRuler, true);
    m_ctl.SetBool(kPrintWholeData, false);
    buildMenus();
    // The accelerator table is translated before any widget of the frame sees the key.
    qApp->installEventFilter(this);
    return true;
}

void CMainFrame::buildMenus()
{
    QMenu* menus[5] = {};
    // The titles are consecutive texts: menu 0 uses kMenuTitleBase + 1 and menu 4 uses
    // kMenuTitleBase + 5. The same index is the numeric value of ViewerMenu, so the enumerators,
    // the texts and this array must keep one order.
    for (int i = 0; i < 5; ++i)
        menus[i] = new QMenu(ViewerText(kMenuTitleBase + 1 + static_cast<std::uint32_t>(i)), this);
    for (const ViewerCommand& command : ViewerCommands()) {
        if (command.menu == ViewerMenu::None)
            continue;
        QMenu* menu = menus[static_cast<int>(command.menu)];
        QAction* action = menu->addAction(ViewerMenuText(command.id));
        action->setCheckable(command.check != ViewerCheck::None);
        const std::uint32_t id = command.id;
        // The signal is triggered and not toggled: setChecked in UpdateCommandUI emits toggled but
        // not triggered, so refreshing the check marks never runs a command.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        actions_[id] = action;
        // A Ruler command's separator goes after the submenu, in the View menu.
        if (command.separatorAfter)
            (command.menu == ViewerMenu::Ruler ? menus[2] : menu)->addSeparator();
        // The Ruler submenu follows Options and its separator.
        if (command.id == kCmdOptions)
            menus[2]->addMenu(menus[3]);
    }
    // Menu 3, the Ruler menu, is left out of the bar because it hangs inside the View menu.
    for (int i : {0, 1, 2, 4}) {
        menuBar()->addMenu(menus[i]);
    }
    // The states are not pushed when something changes; they are read afresh each time a menu is
    // about to open.
    for (QMenu* menu : menus)
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    UpdateCommandUI();
}

QAction* CMainFrame::CommandAction(std::uint32_t id) const
{
    // A command without a menu has no action, so callers must expect null.
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

// The tests go from cheap to specific: an unknown id is disabled, an Always rule needs no control,
// then the open mode and the open flag decide. Two rules also need a property of the control to be
// true, which is read only once the general rule has passed.
bool CMainFrame::IsCommandEnabled(std::uint32_t id)
{
    const ViewerCommand* command = ViewerFindCommand(id);
    if (!command)
        return false;
    if (command->rule == ViewerRule::Always)
        return true;
    const std::uint32_t mode = m_ctl.OpenMode();
    if (!ViewerRuleEnabled(command->rule, mode, m_bOpen))
        return false;
    if (command->rule == ViewerRule::RulerData)
        return m_ctl.GetBool(kRulerMode);
    if (command->rule == ViewerRule::Notice)
        return m_ctl.GetBool(kShowHaveANotice);
    return true;
}

bool CMainFrame::IsCommandChecked(std::uint32_t id)
{
    const ViewerCommand* command = ViewerFindCommand(id);
    if (!command)
        return false;
    switch (command->check) {
    case ViewerCheck::None:
        return false;
    case ViewerCheck::Property:
        return m_ctl.GetBool(command->dispId);
    case ViewerCheck::VisLayGrpShown:
        return m_pVisLayGrpDlg && m_pVisLayGrpDlg->isVisible();
    case ViewerCheck::RulerDlgShown:
        // This tests the wish to show the dialog, not its visibility, so the mark stays while
        // SyncRulerDialog has hidden the dialog because the ruler is off.
        return m_pRulerDlg && m_bShowRulerDlg;
    case ViewerCheck::OutputShown:
        return m_pOutputBar && m_pOutputBar->isVisible();
    case ViewerCheck::NoticeShown:
        return m_bOpen && m_ctl.GetBool(kShowNotice);
    }
    return false;
}

void CMainFrame::UpdateCommandUI()
{
    for (const auto& [id, action] : actions_) {
        action->setEnabled(IsCommandEnabled(id));
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(id));
    }
}

bool CMainFrame::RunCommand(std::uint32_t id)
{
    const ViewerCommand* command = ViewerFindCommand(id);
    // The rule is tested again here because accelerators arrive without passing through a menu
    // action, and an action's enabled state may date from the last time a menu opened.
    if (!command || !IsCommandEnabled(id))
        return false;
    switch (command->action) {
    case ViewerAction::Method:
        m_ctl.CallMethod(command->dispId);
        break;
    case ViewerAction::Toggle:
        // The new value comes from the control's present state and not from the action's check
        // mark, which Qt has already flipped when the command came from a menu.
        m_ctl.SetBool(command->dispId, !m_ctl.GetBool(command->dispId));
        break;
    case ViewerAction::Frame:
        runFrameCommand(id);
        break;
    }
    return true;
}

void CMainFrame::runFrameCommand(std::uint32_t id)
{
    switch (id) {
    case kCmdFileOpen: OnFileOpen(); break;
    case kCmdFileClose: OnFileClose(); break;
    // Exit goes through closeEvent, so it asks the same question as the window's close button.
    case kCmdExit: close(); break;
    case kCmdVisLayerGroups: OnVisLayerGroups(); break;
    case kCmdCanvasSettings: OnCanvasSettings(); break;
    case kCmdRulerParam: OnRulerParam(); break;
    case kCmdPinSelect: OnPinSelect(); break;
    case kCmdOutput: OnViewOutput(); break;
    case kCmdClearOutput: OnClearOutput(); break;
    case kCmdHelp:
        if (handlers_.help)
            handlers_.help();
        break;
    case kCmdAbout:
        if (handlers_.about)
            handlers_.about();
        break;
    case kCmdNextPane:
    case kCmdPrevPane: switchPane(); break;
    default: break;
    }
}

void CMainFrame::switchPane()
{
    // Two panes: the next and the previous pane are the same, the one without the focus.
    QWidget* focus = QApplication::focusWidget();
    // Without a focused widget, or with the focus in another window, this is false and the focus
    // goes to the contents tree.
    const bool inContents = focus && infoView_ && infoView_->isAncestorOf(focus);
    if (inContents) {
        if (QWidget* window = m_ctl.ControlWindow())
            window->setFocus();
        else
            hbvView_->setFocus();
    } else if (infoView_) {
        infoView_->Tree()->setFocus();
    }
}

void CMainFrame::OpenPath(const QString& path)
{
    // Without the design system's path check: it refuses a blank and every byte above 126, so that no
    // file in a folder named in the user's language (UTF-8) could be opened. The file system takes any
    // name the user can pick, and the path is opened read-only, never handed to a shell.
    m_bOpen = m_ctl.DBOpen(path, false);
    // The title starts as the bare program name, so a failed open also removes the former design's
    // path from it.
    QString title = appTitle();
    // The filter is cleared before the refresh, so that a filter typed for the former design is
    // gone by then. Both steps run after a failed open too.
    infoView_->SetFilter(QString());
    infoView_->RefreshContents();
    if (m_bOpen) {
        // The open mode is a set of bits, hence the mask. With footprint data the ruler dialog
        // stays disabled until onFootprintShown enables it for a footprint on view.
        if (m_ctl.OpenMode() & kOpenModeFootprints) {
            if (m_pRulerDlg)
                m_pRulerDlg->EnableControls(false);
            if (m_pVisLayGrpDlg)
                m_pVisLayGrpDlg->hide();
        } else if (m_pRulerDlg) {
            m_pRulerDlg->EnableControls(true);
        }
        if (m_pVisLayGrpDlg)
            m_pVisLayGrpDlg->FillGroups();
        title = QString::fromStdString(ViewerTitle(utf8(title), utf8(path), true));
    }
    setWindowTitle(title);
}

void CMainFrame::SetUnit(int unit)
{
    // Kept as well as passed on, because the dialogs ask for the unit through Unit().
    m_nUnit = unit;
    m_ctl.SetUnit(unit);
}

void CMainFrame::AppendOutput(const QString& text)
{
    // A null text is dropped, while an empty one that is not null is passed on.
    if (!m_pOutputBar || text.isNull())
        return;
    m_pOutputBar->Append(text);
}

void CMainFrame::SyncRulerDialog()
{
    if (!m_pRulerDlg)
        return;
    // The dialog follows the ruler without changing m_bShowRulerDlg. If the user has it open and
    // turns the ruler off, it hides; when the ruler goes on again, the flag is still true and it
    // comes back. After ClearShowRulerDlg it stays hidden.
    const bool on = m_ctl.GetBool(kRulerMode);
    if (on && m_bShowRulerDlg)
        m_pRulerDlg->show();
    else if (!on && m_pRulerDlg->isVisible())
        m_pRulerDlg->hide();
}

void CMainFrame::OnFileOpen()
{
    // Asked for a URL, which keeps the bytes of a name that is not UTF-8 (a file name string does not).
    const QUrl url = QFileDialog::getOpenFileUrl(
        this, QString(), QUrl(),
        "PCB Files (*.pcb);;Panel Files (*.pnl);;Footprint Files (*.ftp);;Data Files (*.pcb *.pnl *.ftp)",
        nullptr, QFileDialog::Options(), {QStringLiteral("file")});
    // Cancelling the dialog gives an empty URL, which names no file, so the present design stays
    // open.
    OpenUrl(url);
}

void CMainFrame::OpenUrl(const QUrl& url)
{
    const QString path = ViewerPathFromUrl(url);
    if (!path.isEmpty())
        OpenPath(path);
}

void CMainFrame::OnFileClose()
{
    m_ctl.DBClose();
    // The flag is cleared before the menus can next ask for it, since the rules and the notice
    // check mark depend on it.
    m_bOpen = false;
    infoView_->RefreshContents();
    setWindowTitle(appTitle());
    if (m_pRulerDlg)
        m_pRulerDlg->EnableControls(false);
    if (m_pVisLayGrpDlg)
        m_pVisLayGrpDlg->hide();
}

void CMainFrame::OnRulerParam()
{
    if (!m_pRulerDlg)
        m_pRulerDlg = new CRulerPrmDlg(this, this);
    // Visibility decides the direction, and the flag is set along with it so that SyncRulerDialog
    // agrees with the user's last choice. A dialog made just above is not yet visible, so the
    // first call shows it.
    if (m_pRulerDlg->isVisible()) {
        m_pRulerDlg->hide();
        m_bShowRulerDlg = false;
    } else {
        m_pRulerDlg->show();
        m_bShowRulerDlg = true;
    }
}

void CMainFrame::OnVisLayerGroups()
{
    // Made on first use and then only hidden and shown again. OpenPath refills its groups even
    // while it is hidden.
    if (!m_pVisLayGrpDlg)
        m_pVisLayGrpDlg = new CVisLayGrp(m_ctl, this);
    m_pVisLayGrpDlg->setVisible(!m_pVisLayGrpDlg->isVisible());
}

void CMainFrame::OnViewOutput()
{
    if (m_pOutputBar)
        m_pOutputBar->setVisible(!m_pOutputBar->isVisible());
}

void CMainFrame::OnClearOutput()
{
    if (m_pOutputBar)
        m_pOutputBar->Clear();
}

void CMainFrame::OnCanvasSettings()
{
    // The dialog is modal and lives on the stack: exec returns when the user closes it, and it
    // ends with this function. OnPinSelect works the same way.
    CViewSet dialog(m_ctl, this);
    dialog.exec();
}

void CMainFrame::OnPinSelect()
{
    CPinSel dialog(m_ctl, this);
    dialog.exec();
}

void CMainFrame::onFootprintShown(const QString& footprint)
{
    // The new title is built from the current one, so this relies on OpenPath having set the title
    // for the open design.
    setWindowTitle(QString::fromStdString(ViewerTitleWithFootprint(utf8(windowTitle()), utf8(footprint))));
    if (m_pRulerDlg)
        m_pRulerDlg->EnableControls(true);
}

bool CMainFrame::ConfirmClose()
{
    // Yes is the default button, so Enter quits; Escape answers No.
    return ViewerMessage(this, {ViewerText(kStrQuit), ViewerText(kStrConfirm), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Question, QMessageBox::Yes}) == QMessageBox::Yes;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (ConfirmClose()) {
        event->accept();
        qApp->quit();
    } else {
        event->ignore();
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the drop only if the drag was accepted here. Whether a URL names a local file is
    // decided later, in OpenUrl.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    OnDropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

void CMainFrame::OnDropFiles(const QList<QUrl>& urls)
{
    if (!urls.isEmpty())
        OpenUrl(urls.front());
}

bool CMainFrame::event(QEvent* event)
{
    // The base class handles the event first, so that the focus test below sees the focus as Qt's
    // own activation has left it. With no focused widget isAncestorOf gets null and returns false,
    // which leads to the same fallback.
    const bool handled = QMainWindow::event(event);
    // The frame itself takes no focus: when it is activated with none of its widgets focused, the focus
    // goes to the control's own window (or, without one, to the pane that holds it).
    if (event->type() == QEvent::WindowActivate && !isAncestorOf(QApplication::focusWidget())) {
        if (QWidget* window = m_ctl.ControlWindow())
            window->setFocus();
        else if (hbvView_)
            hbvView_->setFocus();
    }
    return handled;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees the events of every object. A key press also
    // passes through the native window object, which is not a widget; skipping it keeps a command
    // from running twice and makes the cast below valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The output window and the dialogs are windows of their own, so keys pressed there are
        // left to them, such as Escape in the output window.
        if (widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            // An id of 0 means that the key is no accelerator, and it then goes on to the widget.
            if (const std::uint32_t id = ViewerAcceleratorCommand(key->key(), key->modifiers())) {
                // Translated: the key is the command's now, also when no handler takes it.
                RunCommand(id);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
