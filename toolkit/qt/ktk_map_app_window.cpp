// The application window peer on a Qt main window: creation and placement, show and hide, sizes, input,
// dropped files, pointer tracking, and the tool bars' docking layout kept by name.
#include "toolkit/qt/ktk_map_app_window.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace {

// Backs a toolkit application window with a Qt main window. Show builds the frame the first time
// through CreatePeerWindow, which sizes and places it, docks the tool bars and applies settings
// stored earlier. The frame and its client area then pass Qt input to the peer's handlers, while
// the opened and close notices travel as posted events and so run from the event loop. The tool
// bar layout is written to and read from a dock state that finds bars by dock name. The pointer
// tracker below is shared by every frame, so a window left in one frame is noticed from another.
QPointer<QWidget> lastPointerWindow;

// Numbers the buttons 1 left, 2 middle, 3 right, and exchanges 1 and 3 when the session says the
// buttons are swapped: Qt::LeftButton then gives 3. Other buttons give 0. Without a session the
// buttons count as not swapped.
int mouseButton(Qt::MouseButton button)
{
    const bool swapped = KtkMapSession::Get() && KtkMapSession::Get()->AreMouseButtonsSwapped();
    switch (button) {
    case Qt::LeftButton:
        return swapped ? 3 : 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return swapped ? 1 : 3;
    default:
        return 0;
    }
}

}  // namespace

// Resolves the identifier through the session's command table to a menu and an item, then builds
// the event from them. The result tells whether a target was found, not whether the event was
// handled: it is true even when there is no toolkit session to dispatch to.
bool KtkMapSendMenuCommand(int commandId)
{
    KtkMapSession* session = KtkMapSession::Get();
    KtkObjectBase* owner = nullptr;
    void* item = nullptr;
    if (!session || !session->FindCommandTarget(commandId, owner, item))
        return false;
    auto* menu = static_cast<KtkMenu*>(owner);
    // The pointer comes back as void, and a cast from void adjusts nothing. Going through
    // KtkMenuItem first lets the compiler find the KtkElement base inside it; a direct cast would
    // give a wrong address if that base is not at the start.
    const int position = menu->IndexOfChild(static_cast<KtkElement*>(static_cast<KtkMenuItem*>(item)));
    KtkEvent event(KtkEv::MenuCommand);
    event.target = menu;
    event.item = item;
    event.value = position;
    event.SetText(menu->GetItemName(position));
    event.modifiers = KtkMapGetModifiers();
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->GetDispatcher()->Dispatch(&event);
    return true;
}

// The lookup returns a plain object, so its kind is checked before the cast to a menu. A disabled
// menu sends no event, and the caller gets the same false as for an unknown one.
bool KtkMapSendMenuOpened(const void* platformMenu)
{
    KtkMapSession* session = KtkMapSession::Get();
    KtkObjectBase* found = session ? session->FindMenu(platformMenu) : nullptr;
    if (!found || !found->IsKindOf(KtkKind::Menu))
        return false;
    auto* menu = static_cast<KtkMenu*>(found);
    if (!menu->IsEnabled())
        return false;
    KtkEvent event(KtkEv::PopupOpening);
    event.target = menu;
    event.SetText(menu->GetTitle());
    event.modifiers = KtkMapGetModifiers();
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->GetDispatcher()->Dispatch(&event);
    return true;
}

// Does nothing while the pointer stays in the same window, so each change gives one left and one
// entered message, in that order. The remembered window is a QPointer: if it was destroyed
// meanwhile it reads as null, and no message goes to a dead widget.
void KtkMapTrackPointerWindow(QWidget* window, const QPoint& screenPoint)
{
    if (window == lastPointerWindow.data())
        return;
    if (QWidget* last = lastPointerWindow.data()) {
        // An event on the stack is enough here because sendEvent delivers before it returns and
        // takes no ownership, unlike the postEvent calls elsewhere, which need a heap event.
        KtkMapPointEvent left(KtkMapPointerLeft, screenPoint);
        QCoreApplication::sendEvent(last, &left);
    }
    // Stored before the entered message goes out, so that a handler which leads back here with the
    // same window finds nothing left to do.
    lastPointerWindow = window;
    if (window) {
        KtkMapPointEvent entered(KtkMapPointerEntered, screenPoint);
        QCoreApplication::sendEvent(window, &entered);
    }
}

// The client area of the frame: the children's windows live here; input that no child takes is the
// window's own.
class KtkMapClientArea : public QWidget {
public:
    // Without mouse tracking Qt reports moves only while a button is held, and OnMotion would miss
    // plain pointer movement.
    explicit KtkMapClientArea(KtkMapAppWindow* peer) : peer_(peer) { setMouseTracking(true); }
    KtkMapAppWindow* peer_;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        peer_->OnButtonPress(mouseButton(e->button()), {e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        peer_->OnButtonRelease(mouseButton(e->button()), {e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        peer_->OnMotion({e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The background goes down before OnExpose, since filling afterwards would cover anything
        // drawn there.
        painter.fillRect(rect(), palette().color(QPalette::Button));
        peer_->OnExpose();
    }
};

// The Qt side of the peer: it turns frame events into calls on the peer reached through
// linkedPeer. That link can be null, so the handlers that use it test it first and otherwise keep
// to Qt's own behaviour or do nothing.
class KtkMapFrame : public QMainWindow, public KtkMapPeerLink {
public:
    // With a parent the frame is still a window of its own, owned by the parent and not embedded
    // in it. The client area becomes the central widget, so the main window owns and deletes it.
    explicit KtkMapFrame(KtkMapAppWindow* peer, QWidget* parent)
        : QMainWindow(parent, parent ? Qt::Window : Qt::WindowFlags())
    {
        linkedPeer = peer;
        client_ = new KtkMapClientArea(peer);
        setCentralWidget(client_);
        trackTimer_.setInterval(200);
        // Polling notices a pointer that has left for a place that sends this program no mouse
        // events. widgetAt returns the innermost widget under the pointer, or null outside the
        // program's windows, so tracking works per child widget and not per frame.
        QObject::connect(&trackTimer_, &QTimer::timeout, [] {
            const QPoint p = QCursor::pos();
            KtkMapTrackPointerWindow(QApplication::widgetAt(p), p);
        });
        trackTimer_.start();
    }
    KtkMapAppWindow* peer() const { return static_cast<KtkMapAppWindow*>(linkedPeer); }
    QWidget* client() const { return client_; }

protected:
    bool event(QEvent* e) override
    {
        KtkMapAppWindow* p = peer();
        // The toolkit's message codes are not enumerators of QEvent::Type, hence the switch on the
        // plain number. Both messages count as handled even without a peer.
        switch (static_cast<int>(e->type())) {
        case KtkMapWindowOpened:
            if (p)
                p->OnOpened();
            return true;
        case KtkMapCloseRequest:
            if (p)
                p->OnCloseRequest();
            return true;
        default:
            return QMainWindow::event(e);
        }
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();     // the owner decides, after this event: the request is posted
        // Qt owns the posted event and drops it if the frame is destroyed first, so a late request
        // never reaches a deleted frame.
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(KtkMapCloseRequest)));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Accelerators are tried only when no modal window is up. A key that TranslateAccelerator
        // takes stops here; any other goes on to Qt's handling.
        if (!peer() || KtkMapGetModalWindow() || !peer()->TranslateAccelerator(*e))
            QMainWindow::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        // A held key arrives from Qt as repeated release and press pairs. Skipping the repeated
        // releases gives the owner one release, when the key really comes up.
        if (peer() && !e->isAutoRepeat())
            peer()->OnKeyRelease(KtkMapTranslateKey(*e));
        QMainWindow::keyReleaseEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QMainWindow::resizeEvent(e);
        // Reports the size of the client area and not the one in the event, because the frame's
        // size also covers the docked bars.
        if (peer())
            peer()->OnResize(client_->width(), client_->height());
    }
    void moveEvent(QMoveEvent* e) override
    {
        QMainWindow::moveEvent(e);
        if (peer())
            peer()->OnMove();
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // A drag that is not accepted here never becomes a drop, so this test also keeps dropEvent
        // from running for content without URLs.
        if (peer() && peer()->AcceptsDroppedFiles() && e->mimeData()->hasUrls())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!peer())
            return;
        std::vector<std::string> names;
        const QList<QUrl> urls = e->mimeData()->urls();
        for (const QUrl& url : urls) {
            // Only local files have a path to pass on, yet the count below takes in every URL: two
            // files and one web link give two names and a count of 3.
            if (url.isLocalFile())
                names.push_back(url.toLocalFile().toLocal8Bit().toStdString());
        }
        // The event's position is relative to the frame. With 30 pixels of bars above the client
        // area and none at its left, a drop at (50, 80) is reported as (50, 50).
        const QPoint p = client_->mapFrom(this, e->position().toPoint());
        peer()->OnFilesDropped(names, static_cast<int>(urls.size()), {p.x(), p.y()});
        e->acceptProposedAction();
    }

private:
    QWidget* client_;
    QTimer trackTimer_;
};

KtkMapAppWindow::KtkMapAppWindow(KtkAppWindow* owner) : KtkMapWindowBase(owner) {}

KtkMapAppWindow::~KtkMapAppWindow() = default;

KtkAppWindow* KtkMapAppWindow::GetAppWindow() const { return static_cast<KtkAppWindow*>(GetOwner()); }

// The cast is unchecked and relies on CreatePeerWindow being the place that sets the window,
// always to a KtkMapFrame. Before that the result is null, and GetClientWindow passes the null on.
KtkMapFrame* KtkMapAppWindow::GetFrame() const { return static_cast<KtkMapFrame*>(GetWindow()); }

QWidget* KtkMapAppWindow::GetClientWindow() const { return GetFrame() ? GetFrame()->client() : nullptr; }

// Tries each bar on a horizontal side (2) and a vertical one (1), then puts its own side back, so
// the result does not depend on where the bars are docked. The values are maxima, not sums: bars
// 24 and 30 high add 30.
KgeoPoint KtkMapAppWindow::measureToolBars()
{
    KgeoPoint extra{0, 0};
    for (KtkElement* e = GetAppWindow()->GetFirstToolBar(); e; e = e->GetNext()) {
        auto* bar = static_cast<KtkToolBar*>(e->AsObject());
        const int side = bar->GetSide();
        KgeoPoint size{0, 0};
        bar->SetSide(2);
        bar->AdjustSize(size);
        extra.y = size.y > extra.y ? size.y : extra.y;
        size = {0, 0};
        bar->SetSide(1);
        bar->AdjustSize(size);
        extra.x = size.x > extra.x ? size.x : extra.x;
        bar->SetSide(side);
    }
    return extra;
}

// Starts from the content's wish, widens it to the menu bar, then adds the room for the bars.
// Width never falls below kMinimumWidth: content 60 wide with no bars gives 112. The menu bar's
// own height is not taken from its measure but counted as kBarHeight below.
void KtkMapAppWindow::AdjustSize(KgeoPoint& size)
{
    KtkAppWindow* owner = GetAppWindow();
    if (KtkObjectBase* content = owner->GetContent())
        content->AdjustSize(size);
    if (KtkMenuBar* menuBar = owner->GetMenuBar()) {
        KgeoPoint menuSize{0, 0};
        menuBar->AdjustSize(menuSize);
        size.x = menuSize.x > size.x ? menuSize.x : size.x;
    }
    // With a window the running totals are used. SetStatusBar changes them as the status bar comes
    // and goes, and CreatePeerWindow adds the tool bars to them, so measuring here too would count
    // the same bars twice.
    if (GetWindow()) {
        size.x = size.x + frameExtraWidth_ > kMinimumWidth ? size.x + frameExtraWidth_ : kMinimumWidth;
        size.y += frameExtraHeight_;
        return;
    }
    int ex = 0;
    int ey = 0;
    if (owner->GetMenuBar())
        ey += kBarHeight;
    if (owner->GetStatusBar())
        ey += kBarHeight;
    const KgeoPoint bars = measureToolBars();
    ex += bars.x;
    ey += bars.y;
    size.x = size.x + ex > kMinimumWidth ? size.x + ex : kMinimumWidth;
    size.y += ey;
}

void KtkMapAppWindow::CreatePeerWindow(KtkObjectBase* parent)
{
    KtkAppWindow* owner = GetAppWindow();
    if (icon_.isNull())
        icon_ = LoadDefaultIcon();
    auto* frame = new KtkMapFrame(this, WindowOf(parent));
    // The window must be registered this early because AddToolBar, called further down, does
    // nothing without one.
    setWindow(frame);
    frame->setWindowTitle(KtkMapText(owner->GetTitle()));
    KgeoPoint size;
    owner->GetSize(size);
    // A size of 0 by 0 means the owner was given none. The computed one is stored as a box from
    // the owner's position: position (10, 20) and size 300 by 200 give 10, 20, 310, 220.
    if (size.x == 0 && size.y == 0) {
        AdjustSize(size);
        owner->SetGeometryBox(KgeoBox(owner->GetPosition()->x, owner->GetPosition()->y,
                                      owner->GetPosition()->x + size.x, owner->GetPosition()->y + size.y));
    }
    const KgeoBox area = KtkMapWorkArea();
    KgeoPoint position = *owner->GetPosition();
    // Position (-1, -1) asks for automatic placement. Each axis starts at the work area's corner
    // and moves to the pointer only under its own mode. In an area from 0 to 1920 with a window
    // 800 wide and the pointer at 1500, mode 0 gives the limit 1120; with the pointer at 500, mode
    // 1 gives 0 instead of -300.
    if (position.x == -1 && position.y == -1) {
        position = {area.x1, area.y1};
        const QPoint p = QCursor::pos();
        const KgeoPoint limit{area.x2 - size.x, area.y2 - size.y};
        if (owner->GetHorizontalPlacement() == 0)
            position.x = p.x() < limit.x ? p.x() : limit.x;
        else if (owner->GetHorizontalPlacement() == 1)
            position.x = p.x() - size.x > area.x1 ? p.x() - size.x : area.x1;
        if (owner->GetVerticalPlacement() == 2)
            position.y = p.y() < limit.y ? p.y() : limit.y;
        else if (owner->GetVerticalPlacement() == 3)
            position.y = p.y() - size.y > area.y1 ? p.y() - size.y : area.y1;
    } else {
        position = KtkMapClampToWorkArea(position, size, area);
    }
    frame->setGeometry(position.x, position.y, size.x, size.y);
    // Placement may have moved the window away from the position the owner asked for, so the
    // owner's box is written again.
    owner->SetGeometryBox(KgeoBox(position.x, position.y, position.x + size.x, position.y + size.y));
    const KgeoPoint bars = measureToolBars();
    for (KtkElement* e = owner->GetFirstToolBar(); e; e = e->GetNext())
        AddToolBar(static_cast<KtkToolBar*>(e->AsObject()));
    // Without tool bars the measure is (0, 0) and the saved layout is not asked for. With them it
    // is loaded after the loop above has shown every bar and given it an identifier.
    if (bars.x != 0 || bars.y != 0)
        owner->LoadBarState();
    frameExtraWidth_ += bars.x;
    frameExtraHeight_ += bars.y;
    applyIcon();
    if (KtkObjectBase* content = owner->GetContent())
        content->Show();
    minTrackWidth_ = size.x;
    minTrackHeight_ = size.y;
    // AcceptDroppedFiles may have been called before there was a frame; the stored choice takes
    // effect here.
    frame->setAcceptDrops(acceptDrops_);
    applyTransparency();
}

// Used when an existing window is shown again. The axes are independent, and one whose mode is
// neither of its two keeps its coordinate. With the pointer at x 500 and a width of 300, mode 1
// puts the left edge at 200.
void KtkMapAppWindow::placeAtPointer()
{
    KtkAppWindow* owner = GetAppWindow();
    const int horizontal = owner->GetHorizontalPlacement();
    const int vertical = owner->GetVerticalPlacement();
    if (horizontal != 0 && horizontal != 1 && vertical != 2 && vertical != 3)
        return;
    const QPoint p = QCursor::pos();
    KgeoPoint size;
    owner->GetSize(size);
    KgeoPoint position = *owner->GetPosition();
    if (horizontal == 0)
        position.x = p.x();
    else if (horizontal == 1)
        position.x = p.x() - size.x;
    if (vertical == 2)
        position.y = p.y();
    else if (vertical == 3)
        position.y = p.y() - size.y;
    owner->MoveTo(position);
}

void KtkMapAppWindow::Show()
{
    if (QWidget* frame = GetWindow()) {
        placeAtPointer();
        frame->show();
        if (GetOwner()->GetParent())
            frame->activateWindow();
        return;
    }
    CreatePeerWindow(GetOwner()->GetParentObject());
    GetWindow()->show();
    // Posted and not called, so OnOpened runs from the event loop after Show has returned. The
    // branch above posts nothing, so showing a hidden window again does not report it as opened
    // twice.
    QCoreApplication::postEvent(GetWindow(), new QEvent(static_cast<QEvent::Type>(KtkMapWindowOpened)));
}

void KtkMapAppWindow::Hide()
{
    KtkObjectBase* parent = GetOwner()->GetParentObject();
    // The parent is enabled first and activated next, both before this window disappears, so that
    // activation has somewhere to go. While a modal window is up the parent is left as it is.
    if (parent && !KtkMapGetModalWindow()) {
        parent->Enable();
        if (QWidget* w = WindowOf(parent))
            w->activateWindow();
    }
    baseHide();
}

// ---- Bars ----

void KtkMapAppWindow::SetStatusBar(KtkStatusBar* statusBar)
{
    // Compares the new bar with the one the owner still holds, so the owner must call this before
    // it stores the change. Replacing one bar by another alters no height; only the first arrival
    // or the removal moves it by kBarHeight.
    const bool had = GetAppWindow()->GetStatusBar() != nullptr;
    if (statusBar && !had) {
        frameExtraHeight_ += kBarHeight;
        if (GetWindow())
            minTrackHeight_ += kBarHeight;
    } else if (!statusBar && had) {
        frameExtraHeight_ -= kBarHeight;
        if (GetWindow())
            minTrackHeight_ -= kBarHeight;
    }
    if (statusBar && GetWindow())
        statusBar->Show();
}

std::uint32_t KtkMapAppWindow::GetToolBarId(const KtkToolBar* bar) const
{
    for (const auto& [b, id] : barIds_)
        if (b == bar)
            return id;
    return 0;
}

void KtkMapAppWindow::AddToolBar(KtkToolBar* bar)
{
    if (!GetWindow() || !bar)
        return;
    bar->Show();
    // 0 stands for no identifier yet, so adding a bar again keeps the one it has.
    if (GetToolBarId(bar) == 0)
        barIds_.emplace_back(bar, static_cast<std::uint32_t>(KtkAllocCommandId(bar, nullptr)));
}

void KtkMapAppWindow::DockToolBar(KtkToolBar* bar, int side)
{
    // The side is stored even without a window, and the bar's peer reads it when it is created, so
    // docking early is not lost.
    bar->SetSide(side);
    if (!GetWindow())
        return;
    bar->Show();
}

// Compares exactly, including case, and passes over bars without a dock name. If two bars share a
// name the first in the chain wins.
KtkToolBar* KtkMapAppWindow::FindToolBarByName(const char* name) const
{
    if (!name)
        return nullptr;
    for (KtkElement* e = GetAppWindow()->GetFirstToolBar(); e; e = e->GetNext()) {
        auto* bar = static_cast<KtkToolBar*>(e->AsObject());
        if (bar->GetDockName() && std::strcmp(bar->GetDockName(), name) == 0)
            return bar;
    }
    return nullptr;
}

// One record per tool bar, then one per side's dock bar listing its bars in chain order (a row of its own
// each: 0 opens the list).
void KtkMapAppWindow::FillDockState(KtkMapDockState& state)
{
    state.Clear();
    KtkMapBarInfo docks[4];
    for (int side = 0; side < 4; ++side) {
        docks[side].barId = KtkMapDockBarId(side);
        docks[side].horizontal = side >= 2;
        docks[side].bars.push_back(0);
    }
    for (KtkElement* e = GetAppWindow()->GetFirstToolBar(); e; e = e->GetNext()) {
        auto* bar = static_cast<KtkToolBar*>(e->AsObject());
        KtkMapBarInfo record;
        record.barId = GetToolBarId(bar);
        record.docking = true;
        // Any side outside 0 to 3 means floating; ApplyDockState uses 4 for it. The test also
        // guards the docks array, which is indexed by side below.
        record.floating = bar->GetSide() < 0 || bar->GetSide() > 3;
        record.horizontal = bar->GetSide() >= 2;
        record.visible = bar->IsVisible() != 0;
        record.position = *bar->GetPosition();
        record.barName = bar->GetDockName() ? bar->GetDockName() : "";
        if (!record.floating) {
            docks[bar->GetSide()].bars.push_back(record.barId);
            docks[bar->GetSide()].barNames.push_back(record.barName);
        }
        state.AddRecord(std::move(record));
    }
    for (KtkMapBarInfo& dock : docks) {
        // The empty name pairs with the 0 that opens the identifier list, so both lists line up:
        // 0, 7, 9 goes with an empty name, A, B. It is added last because the loop above appends.
        dock.barNames.insert(dock.barNames.begin(), std::string());
        state.AddRecord(std::move(dock));
    }
}

// Handles two sorts of record: a bar's own record matters only if it says floating, while a dock
// bar's record sends each bar it names to that side.
void KtkMapAppWindow::ApplyDockState(KtkMapDockState& state)
{
    for (KtkMapBarInfo& record : state.Records()) {
        if (!record.IsDockBar()) {
            KtkToolBar* bar = FindToolBarByName(record.barName.c_str());
            if (bar && record.floating)
                bar->SetSide(4);
            continue;
        }
        int side = -1;
        for (int s = 0; s < 4; ++s)
            if (KtkMapDockBarId(s) == record.barId)
                side = s;
        if (side < 0)
            continue;
        for (const std::string& name : record.barNames) {
            KtkToolBar* bar = name.empty() ? nullptr : FindToolBarByName(name.c_str());
            // A bar with a floating record stays floating even if a dock list names it too,
            // whichever record comes first.
            if (bar && !state.HasFloatingRecord(name.c_str()))
                bar->SetSide(side);
        }
    }
}

void KtkMapAppWindow::SaveBarState()
{
    KtkMapSession* session = KtkMapSession::Get();
    if (!session)
        return;
    KtkMapDockState state;
    FillDockState(state);
    state.screenSize = {session->GetScreenWidth(), session->GetScreenHeight()};
    // The callback turns an identifier back into a dock name, since identifiers are handed out
    // anew while names stay. It gives null for identifiers of no tool bar, such as the opening 0.
    // LoadBarState must use the same base path and the same section name.
    state.Save(KtkMapDockState::BasePath(session->GetRegistryKey(), session->GetRegistryProfile()), "CTRLBAR",
               [this](std::uint32_t id) -> const char* {
                   for (const auto& [bar, barId] : barIds_)
                       if (barId == id)
                           return bar->GetDockName();
                   return nullptr;
               });
}

void KtkMapAppWindow::LoadBarState()
{
    KtkMapSession* session = KtkMapSession::Get();
    if (!session)
        return;
    KtkMapDockState state;
    state.Load(KtkMapDockState::BasePath(session->GetRegistryKey(), session->GetRegistryProfile()), "CTRLBAR");
    ApplyDockState(state);
}

void KtkMapAppWindow::AcceptDroppedFiles(bool accept)
{
    acceptDrops_ = accept;
    if (QWidget* frame = GetWindow())
        frame->setAcceptDrops(accept);
}

void KtkMapAppWindow::OnFilesDropped(const std::vector<std::string>& names, int count, const KgeoPoint& point)
{
    std::string joined;
    // The separator goes in only once there is text before it, so three names give a;b;c with no
    // semicolon at either end.
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ";") + name;
    std::vector<std::string> list = names;
    KtkEvent event(KtkEv::FilesDropped);
    event.position = point;
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.value = count;
    event.modifiers = KtkMapGetModifiers();
    event.SetText(joined.c_str());
    // The event points at this local copy, which ends with the call. A handler that needs the
    // names later must copy them.
    event.item = &list;
    dispatch(event);
}
