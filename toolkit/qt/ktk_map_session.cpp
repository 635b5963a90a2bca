// The Qt application session: start and end, the services behind KtkSession, command identifiers, menus,
// timers, sockets, idle processing and the modal bookkeeping.
#include "toolkit/qt/ktk_map_session.h"

#include "foundation/k_os_helpers.h"
#include "platform/gdi/gdi_objects.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_dock_state.h"
#include "toolkit/qt/ktk_map_fonts.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_palette.h"
#include "toolkit/qt/ktk_map_peer_factory.h"
#include "toolkit/qt/ktk_map_separate_info.h"
#include "toolkit/qt/ktk_map_window_base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>

#include <clocale>

namespace {

// Connects the portable toolkit session to Qt's event loop. The constructor makes the Qt
// application if needed, installs the platform objects, loads the panel placements and only then
// makes the toolkit session. From there Qt timers, socket notifiers and the dispatcher's
// about-to-block signal are turned into calls on that session, while maps keep the commands, menus
// and brushes that other toolkit code looks up. Cleanup undoes this, toolkit session first, and
// leaves the session pointer null, which the event handlers check before they dispatch. This
// pointer lets code without a session at hand reach the current one.
KtkMapSession* currentSession = nullptr;

// A Qt application for the toolkit when the program made none: it lives until the process ends.
void ensureApplication()
{
    // An application object the program already made is used as it is.
    if (QCoreApplication::instance())
        return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "hbviewer";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The break-key check of long computations: the keyboard is read through the event loop here, so
// there is nothing to drain and no break to report.
int checkBreakKey(void*) { return 0; }

// Indexed by the socket condition: 0 read, 1 write, 2 exception. The mask bit of a condition is 1
// shifted by the same number, so this order and the masks have to stay in step.
constexpr QSocketNotifier::Type kNotifierTypes[3] = {QSocketNotifier::Read, QSocketNotifier::Write,
                                                     QSocketNotifier::Exception};

}  // namespace

KtkMapSession* KtkMapSession::Get() { return currentSession; }

namespace {

// The window system's sizes the toolkit reads: the style's scroll bar and title bar extents, the classic
// thin borders and edges elsewhere.
void setSystemMetrics()
{
    QStyle* style = QApplication::style();
    const int scroll = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 19;
    KtkBorderWidth = KtkBorderHeight = 1;
    KtkDialogFrameWidth = KtkDialogFrameHeight = 3;
    KtkFrameWidth = KtkFrameHeight = 4;
    KtkCaptionHeight = title;
    // A title height of 19 gives a small caption of 15; a height of 4 or less is kept as it is, so
    // the result does not drop to zero or below.
    KtkSmallCaptionHeight = title > 4 ? title - 4 : title;
    KtkMenuHeight = 19;
    KtkDoubleMenuHeight = 2 * KtkMenuHeight;
    KtkHScrollArrowWidth = KtkHScrollHeight = KtkVScrollWidth = KtkVScrollArrowHeight = scroll;
    KtkEdgeWidth = KtkEdgeHeight = 2;
}

}  // namespace

KtkMapSession::KtkMapSession()
{
    ensureApplication();
    setSystemMetrics();
    // Set before the parts below are built, so that code run during their construction already
    // gets this session from Get().
    currentSession = this;
    palette_ = std::make_unique<KtkMapPalette>();
    fonts_ = std::make_unique<KtkMapFonts>();
    peers_ = std::make_unique<KtkMapPeerFactory>();
    // The platform receives plain pointers while this object keeps ownership, so they must stay
    // installed no longer than the members live.
    KtkInstallPlatform({peers_.get(), this, fonts_.get(), palette_.get()});
    // The placement store comes with the session and is loaded before the toolkit session starts, so
    // named dockable panels come back where they were and can be docked by dragging.
    MakePlacementStore();
    session_ = new KtkSession(QCoreApplication::applicationName().toLocal8Bit().constData());
}

KtkMapSession::~KtkMapSession()
{
    Cleanup();
    // Members are destroyed after this body, so the neutral platform is back in place before the
    // palette, fonts and peer factory go away.
    KtkInstallPlatform({});
    // If another session has registered itself since, its pointer is left alone.
    if (currentSession == this)
        currentSession = nullptr;
}

bool KtkMapSession::InitSession()
{
    std::setlocale(LC_ALL, "");
    // Must follow the LC_ALL call, which sets the number format too. With a decimal comma in
    // force, strtod would read "1.5" as 1 and printf would write "1,5".
    std::setlocale(LC_NUMERIC, "C");
    KSetInterruptHandler(checkBreakKey, nullptr);
    KtkOpenWindowStream();
    if (!session_)
        return false;
    // The window is shown before the start event, so start hooks run with it already shown; a
    // session without a top-level window goes straight to the event.
    if (KtkObjectBase* top = session_->GetFirstTopLevel())
        top->Show();
    return session_->DispatchSessionStart() != 0;
}

void KtkMapSession::ExitSession()
{
    // The end event is sent while the message stream is still open; closing the stream comes last.
    if (session_)
        session_->DispatchSessionEnd();
    KtkCloseWindowStream();
}

// The toolkit session first (its windows and timers end while the platform still serves them), then
// what the platform kept for it.
void KtkMapSession::Cleanup()
{
    delete session_;
    // The null pointer makes a second Cleanup harmless for the session, which matters because the
    // destructor calls it again after an explicit call.
    session_ = nullptr;
    if (placements_) {
        placements_->Save();     // after the panels recorded their last placement
        // The toolkit's pointer to the store is taken back before the store itself is freed.
        KtkSetSeparateInfo(nullptr);
        placements_.reset();
    }
    timers_.clear();
    commands_.clear();
    sockets_.clear();
    menus_.clear();
    // The colour names and fonts are emptied but their objects stay, because the installed
    // platform points to them until the destructor replaces it.
    palette_->GetColorNames().Clear();
    fonts_->Clear();
    brushes_.clear();
}

KtkSeparateInfo* KtkMapSession::MakePlacementStore()
{
    // Further calls return the same store without loading it again; after Cleanup has dropped it,
    // the next call makes and loads a new one.
    if (!placements_) {
        placements_ = std::make_unique<KtkSeparateInfo>();
        placements_->Load();
        KtkSetSeparateInfo(placements_.get());
    }
    return placements_.get();
}

int KtkMapSession::RunLoop() { return QApplication::exec(); }
void KtkMapSession::PostQuit() { QCoreApplication::exit(0); }
void KtkMapSession::Beep() { QApplication::beep(); }

int KtkMapSession::GetScreenWidth()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int KtkMapSession::GetScreenHeight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void KtkMapSession::GetCursorPosition(KgeoPoint& position)
{
    const QPoint p = QCursor::pos();
    position = {p.x(), p.y()};
}

void KtkMapSession::BeginWaitCursor()
{
    // Qt keeps override cursors on a stack. A repeated begin replaces the top entry instead of
    // pushing another, so begins do not nest and a single EndWaitCursor restores the earlier
    // cursor after any number of them.
    if (waitCursorShown_)
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursorShown_ = true;
}

void KtkMapSession::EndWaitCursor()
{
    if (waitCursorShown_)
        QApplication::restoreOverrideCursor();
    waitCursorShown_ = false;
}

void KtkMapSession::SwapMouseButtons(bool swap) { buttonsSwapped_ = swap; }

void KtkMapSession::ClientToScreen(KtkWidgetBase* widget, KgeoPoint& point)
{
    // A widget that has no window leaves the point unchanged.
    if (QWidget* window = KtkMapObjectBase::WindowOf(widget)) {
        const QPoint p = window->mapToGlobal(QPoint(point.x, point.y));
        point = {p.x(), p.y()};
    }
}

void KtkMapSession::ScreenToClient(KtkWidgetBase* widget, KgeoPoint& point)
{
    if (QWidget* window = KtkMapObjectBase::WindowOf(widget)) {
        const QPoint p = window->mapFromGlobal(QPoint(point.x, point.y));
        point = {p.x(), p.y()};
    }
}

// ---- Idle ----

void KtkMapSession::SetIdleEnabled(bool enabled)
{
    idleEnabled_ = enabled;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // The connection is made once and stays; switching idle off only clears the flag that OnIdle
    // checks. When there is no dispatcher yet, idleConnected_ stays false and the next enabling
    // call tries again.
    if (enabled && !idleConnected_ && dispatcher) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (OnIdle())
                QTimer::singleShot(0, this, [] {});     // wakes the loop for another idle pass
        });
        idleConnected_ = true;
    }
}

// The idle hook answers 1 when it is done; any other answer asks for more idle time.
bool KtkMapSession::OnIdle()
{
    if (!idleEnabled_ || !session_)
        return false;
    return session_->DispatchIdle() != 1;
}

// ---- Timers ----

bool KtkMapSession::StartTimer(int id, int milliseconds)
{
    auto& timer = timers_[id];
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // The toolkit timer is looked up by its identifier when the time is up, not captured here, so
    // one that the session no longer finds is simply not fired.
    QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] {
        if (KtkTimer* t = session_ ? session_->FindTimer(id) : nullptr)
            t->Fire();
    });
    // Negative times count as 0, which fires as soon as the event loop gets to it.
    timer->start(milliseconds < 0 ? 0 : milliseconds);
    return true;
}

void KtkMapSession::StopTimer(int id)
{
    auto found = timers_.find(id);
    if (found == timers_.end())
        return;
    // Stopped first, because deleteLater leaves the object alive until control is back in the
    // event loop and it must not fire in between. Releasing it keeps the erase below from deleting
    // it at once.
    found->second->stop();
    found->second.release()->deleteLater();     // the timer may be the one whose signal runs now
    timers_.erase(found);
}

// ---- Sockets ----

void KtkMapSession::selectSocket(std::intptr_t socket, SocketRecord& record, bool on)
{
    for (int condition = 0; condition < 3; ++condition) {
        auto& notifier = record.notifiers[condition];
        // A mask of 5 wants conditions 0 and 2, read and exception. A notifier is made when its
        // condition is first wanted and after that only switched on or off.
        const bool wanted = on && (record.mask & (1 << condition));
        if (wanted && !notifier) {
            notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(socket), kNotifierTypes[condition]);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, this,
                             [this, socket, condition] { OnSocketEvent(socket, condition); });
        }
        if (notifier)
            notifier->setEnabled(wanted);
    }
}

void KtkMapSession::AddSocket(std::intptr_t socket, int condition, bool holdWhileSuspended)
{
    if (condition < 0 || condition > 2)
        return;
    // A socket already listed keeps its record and the hold flag of its first call; a later call
    // only adds its condition to the mask.
    auto [found, added] = sockets_.try_emplace(socket);
    SocketRecord& record = found->second;
    if (added)
        record.holdWhileSuspended = holdWhileSuspended;
    record.mask |= 1 << condition;
    // During a suspension a held socket is only recorded; the resume that ends the suspension
    // turns on what the mask asks for.
    if (socketSuspendCount_ != 0 && record.holdWhileSuspended)
        return;
    selectSocket(socket, record, true);
}

void KtkMapSession::RemoveSocket(std::intptr_t socket)
{
    auto found = sockets_.find(socket);
    if (found == sockets_.end())
        return;
    selectSocket(socket, found->second, false);
    sockets_.erase(found);
}

void KtkMapSession::SuspendSocketNotify()
{
    if (sockets_.empty())
        return;
    if (socketSuspendCount_++ == 0) {
        for (auto& [socket, record] : sockets_)
            selectSocket(socket, record, false);
    }
}

void KtkMapSession::ResumeSocketNotify()
{
    if (sockets_.empty() || socketSuspendCount_ == 0)
        return;
    // Suspensions nest: after two of them the first resume only lowers the count from 2 to 1, and
    // the second reaches 0 and turns the notifiers on again.
    if (--socketSuspendCount_ == 0) {
        for (auto& [socket, record] : sockets_)
            selectSocket(socket, record, true);
    }
}

int KtkMapSession::GetSocketMask(std::intptr_t socket) const
{
    auto found = sockets_.find(socket);
    return found == sockets_.end() ? 0 : found->second.mask;
}

void KtkMapSession::OnSocketEvent(std::intptr_t socket, int condition)
{
    auto found = sockets_.find(socket);
    if (found == sockets_.end() || !session_)
        return;
    if (socketSuspendCount_ != 0 && found->second.holdWhileSuspended)
        return;
    session_->DispatchInput(socket, condition);
}

// ---- Registry key and bar state ----

void KtkMapSession::SetRegistryKey(const char* key, const char* profile)
{
    // A std::string cannot be assigned from a null pointer, so null is stored as an empty string.
    registryKey_ = key ? key : "";
    profile_ = profile ? profile : "";
}

void KtkMapSession::RemoveBarState(const char* dockName, const char* registryKey, const char* profile,
                                   KtkWidgetBase* window)
{
    KtkMapRemoveBarState(dockName, registryKey, profile, window);
}

void KtkMapSession::DeleteBarState(const char* registryKey, const char* profile)
{
    KtkMapDeleteBarState(registryKey, profile);
}

KtkWidgetBase* KtkMapSession::GetActiveWidget() { return KtkMapGetActiveWidget(); }

// Only posted update requests are delivered, so pending repaints happen now while other posted
// events stay queued. DeliverPendingMessages runs the whole event loop once and can therefore
// re-enter toolkit code through input, timers or sockets.
void KtkMapSession::FlushPaintMessages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void KtkMapSession::DeliverPendingMessages() { QCoreApplication::processEvents(); }

bool KtkMapSession::WriteOutput(const char* text, int length)
{
    if (!output_)
        return false;
    output_(text, length);
    return true;
}

const GdiBrush* KtkMapSession::GetColorBrush(KtkColor* color)
{
    if (!color)
        return nullptr;
    // The whole packed value is the key, but only its low 24 bits make the colour, so two values
    // that differ in the top byte get separate brushes of the same colour. The returned pointer
    // stays good until Cleanup empties the map.
    const unsigned packed = color->GetPacked();
    auto& brush = brushes_[packed];
    if (!brush)
        brush = std::make_unique<GdiBrush>(GdiBrush::Solid(packed & 0xFFFFFF));
    return brush.get();
}

// ---- Command identifiers and menus ----

void KtkMapSession::RegisterCommand(KtkObjectBase* owner, void* item, int id) { commands_[id] = {owner, item}; }

void KtkMapSession::UnregisterCommand(int id) { commands_.erase(id); }

bool KtkMapSession::FindCommandTarget(int id, KtkObjectBase*& menu, void*& item) const
{
    // Both results are cleared first, so a false answer leaves no values from an earlier call in
    // them.
    menu = nullptr;
    item = nullptr;
    auto found = commands_.find(id);
    if (found == commands_.end() || !found->second.owner || !found->second.owner->IsKindOf(KtkKind::Menu))
        return false;
    menu = found->second.owner;
    item = found->second.item;
    return true;
}

KtkObjectBase* KtkMapSession::IsCommandIdUsed(int id) const
{
    auto found = commands_.find(id);
    // An identifier registered with a null owner answers null as well, although AllocCommandId,
    // which looks for the entry itself, still skips it.
    return found == commands_.end() ? nullptr : found->second.owner;
}

int KtkMapSession::AllocCommandId(KtkObjectBase* owner, void* item)
{
    // Every identifier is tried once at most: with all 0xFFFF in use the answer is 0 (none).
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        // After 0xFFFF comes 1, so 0 is not handed out and can mean "none". With the counter at 7
        // and identifier 8 taken, the second try returns 9.
        commandCounter_ = commandCounter_ == 0xFFFF ? 1 : static_cast<std::uint16_t>(commandCounter_ + 1);
        if (commands_.find(commandCounter_) == commands_.end()) {
            RegisterCommand(owner, item, commandCounter_);
            return commandCounter_;
        }
    }
    return 0;
}

void KtkMapSession::RegisterMenu(KtkObjectBase* menu, const void* platformMenu) { menus_[platformMenu] = menu; }

void KtkMapSession::UnregisterMenu(const void* platformMenu) { menus_.erase(platformMenu); }

KtkObjectBase* KtkMapSession::FindMenu(const void* platformMenu) const
{
    auto found = menus_.find(platformMenu);
    return found == menus_.end() ? nullptr : found->second;
}

void KtkMapSession::SetModalDisabled(bool disable)
{
    if (!session_)
        return;
    for (KtkElement* e = session_->GetFirstTopLevel(); e; e = e->GetNext()) {
        // Top-level elements whose peer is missing or is not a KtkMapWindowBase fail the cast and
        // are passed over.
        if (auto* peer = dynamic_cast<KtkMapWindowBase*>(KtkMapObjectBase::Of(e->AsObject())))
            peer->SetModalDisabled(disable);
    }
}

int KtkAllocCommandId(KtkObjectBase* owner, void* item)
{
    KtkMapSession* session = KtkMapSession::Get();
    // Without a session the answer is 0, the same as when no identifier is free.
    return session ? session->AllocCommandId(owner, item) : 0;
}
