// The bar peers: slider, scroll bar, tool bar with the control-bar identifiers, status bar, progress bar.
#include "toolkit/qt/ktk_map_bars.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

#include <array>
#include <ostream>
#include <cstring>

namespace {

// Backs the toolkit's sliders, scroll bars, tool bars, status bars and progress bars with Qt
// widgets. Each CreatePeerWindow makes the widget, registers it with setWindow and only then
// pushes the owner's state, because the setters look the widget up again. User scrolling goes from
// Qt's signals through ScaleWidget to OnScroll, which changes the portable bar and dispatches the
// event. Tool bars take their identifiers from the tables here, shared by the whole process: named
// bars use slots that can be given back, unnamed ones a counter that only rises.
constexpr int kNamedBase = 0xE89B;
constexpr int kSlots = 100;
// One below kNamedBase, so the two ranges meet without overlapping. The named range has 100
// identifiers, 0xE89B to 0xE8FE.
constexpr int kLastUnnamed = 0xE89A;
std::array<int, kSlots> slotTaken{};
// Where the search for a free slot starts; a free slot below it is found first and moves it back.
int nextSlot = 0;
// Raised before it is returned, so the first unnamed bar gets 0xE825 and the last possible one
// 0xE89A, 118 in all.
int unnamedCounter = 0xE824;

void tooManyBars()
{
    KtkMessageStream << "Error : Too many Controlbars !" << std::endl;
}

// A scale bar's control: each of its actions goes to the peer with the window system's code.
template <class Base>
class ScaleWidget : public Base, public KtkMapPeerLink {
public:
    // Links the peer and connects three signals. Steps, pages and jumps to an end come through
    // actionTriggered, while dragging reports code 5 for each move and code 4 at the release. The
    // release sends sliderPosition because, with tracking off, the control's value has not caught
    // up yet at that moment.
    ScaleWidget(KtkMapScaleBar* peer, Qt::Orientation orientation, QWidget* parent) : Base(orientation, parent)
    {
        linkedPeer = peer;
        QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { onAction(action); });
        QObject::connect(this, &QAbstractSlider::sliderMoved, this, [this](int position) { report(5, position); });
        QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] { report(4, this->sliderPosition()); });
    }

protected:
    void report(int code, int position)
    {
        // The peer may be gone while the widget still lives; the action is then dropped.
        if (linkedPeer)
            static_cast<KtkMapScaleBar*>(linkedPeer)->OnScroll(code, position);
    }
    void onAction(int action)
    {
        // The control does not move itself: the portable bar decides the value.
        const int position = this->sliderPosition();
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            report(0, position);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            report(1, position);
            break;
        case QAbstractSlider::SliderPageStepSub:
            report(2, position);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            report(3, position);
            break;
        case QAbstractSlider::SliderToMinimum:
            report(6, position);
            break;
        case QAbstractSlider::SliderToMaximum:
            report(7, position);
            break;
        // Moves made by dragging also arrive as actions. They are left out here because
        // sliderMoved and sliderReleased already report them.
        default:
            return;
        }
        // Tested again because the report above has run handlers that may have detached the peer.
        // Qt takes the slider position as the new value once this signal returns, so setting it
        // here replaces Qt's own step with the value the portable bar settled on.
        if (linkedPeer) {
            const int value = static_cast<KtkScaleBarBase*>(linkedPeer->GetOwner())->GetValue();
            this->setSliderPosition(value);
        }
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (linkedPeer)
            linkedPeer->SendFocusIn();
        Base::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (linkedPeer)
            linkedPeer->SendFocusOut();
        Base::focusOutEvent(e);
    }
};

// Draws through a surface the toolkit's own routines can paint on. The callback ignores the device
// context it is offered, since PaintInto makes one from the surface. Without a peer nothing is
// painted.
class ProgressWidget : public QWidget, public KtkMapPeerLink {
public:
    ProgressWidget(KtkMapProgressBar* peer, QWidget* parent) : QWidget(parent) { linkedPeer = peer; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* peer = static_cast<KtkMapProgressBar*>(linkedPeer);
        if (peer)
            KtkMapPaintWidget(this, KtkMapSysGdiColor(KtkMapColorMenu), [peer](GdiDC&, GdiSurface& s) { peer->PaintInto(s); });
    }
};

}  // namespace

// ---- Control-bar identifiers ----

int KtkMapAllocBarId(const char* dockName)
{
    // A null and an empty dock name both mean unnamed. Failure in either range is reported on the
    // message stream and returned as 0, which KtkMapFreeBarSlot ignores.
    if (!dockName || !*dockName) {
        // Identifiers past the unnamed range would be those of named bars: none is given then.
        if (unnamedCounter >= kLastUnnamed) {
            tooManyBars();
            return 0;
        }
        return ++unnamedCounter;
    }
    // Takes the lowest slot that was given back. With slots 0 to 2 taken and slot 1 freed,
    // nextSlot goes from 3 to 1 and the bar gets 0xE89C.
    for (int i = 0; i < nextSlot; ++i) {
        if (!slotTaken[static_cast<std::size_t>(i)]) {
            nextSlot = i;
            break;
        }
    }
    // After a slot was reused, nextSlot can stand on a taken one. In the same example it is 2 on
    // the next call, steps on to 3, and the bar gets 0xE89E.
    while (nextSlot < kSlots && slotTaken[static_cast<std::size_t>(nextSlot)])
        ++nextSlot;
    if (nextSlot >= kSlots) {
        tooManyBars();
        return 0;
    }
    slotTaken[static_cast<std::size_t>(nextSlot)] = 1;
    return kNamedBase + nextSlot++;
}

void KtkMapFreeBarSlot(int id)
{
    // Only named identifiers have a slot. The range test lets the tool bar's destructor pass
    // whatever it holds, including 0 and unnamed identifiers, without writing outside the table.
    if (id >= kNamedBase && id < kNamedBase + kSlots)
        slotTaken[static_cast<std::size_t>(id - kNamedBase)] = 0;
}

// ---- Slider and scroll bar ----

KtkMapScaleBar::KtkMapScaleBar(KtkObjectBase* owner) : KtkMapBarBase(owner) {}

KtkMapScaleBar::~KtkMapScaleBar()
{
    // The session can be gone before the peer, and commandId_ is set only in CreatePeerWindow, so
    // a bar that was never created has nothing to unregister.
    if (KtkMapSession* session = KtkMapSession::Get(); session && commandId_)
        session->UnregisterCommand(commandId_);
}

// One peer class serves both sliders and scroll bars; this choice decides the widget, its
// thickness, and whether ticks or a page size apply.
bool KtkMapScaleBar::isSlider() const { return GetOwnerKind() == KtkKind::SliderBar; }

void KtkMapScaleBar::AdjustSize(KgeoPoint& size)
{
    auto* bar = static_cast<KtkScaleBarBase*>(GetOwner());
    const int length = bar->GetLength();
    // A nonzero orientation is horizontal, and the length runs along it. A length of 0 means none
    // was set, and three arrow lengths are used: a vertical scroll bar of length 200 is
    // KtkVScrollWidth by 200, one of length 0 is 3 * KtkVScrollArrowHeight high.
    if (bar->GetOrientation() != 0) {
        size.x = length ? length : 3 * KtkHScrollArrowWidth;
        size.y = isSlider() ? KtkDoubleMenuHeight : KtkHScrollHeight;
    } else {
        size.x = isSlider() ? KtkDoubleMenuHeight : KtkVScrollWidth;
        size.y = length ? length : 3 * KtkVScrollArrowHeight;
    }
}

void KtkMapScaleBar::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* bar = static_cast<KtkScaleBarBase*>(GetOwner());
    const Qt::Orientation orientation = bar->GetOrientation() != 0 ? Qt::Horizontal : Qt::Vertical;
    QWidget* parentWindow = ParentWindowFor(parent, &geometryOffset_);
    QAbstractSlider* w;
    if (isSlider()) {
        auto* slider = new ScaleWidget<QSlider>(this, orientation, parentWindow);
        slider->setTickPosition(QSlider::TicksBothSides);
        w = slider;
    } else {
        w = new ScaleWidget<QScrollBar>(this, orientation, parentWindow);
    }
    w->setFocusPolicy(Qt::StrongFocus);
    // With tracking off the value stays put during a drag and changes at the release, in step with
    // codes 5 and 4 in OnScroll.
    w->setTracking(false);
    setWindow(w);
    commandId_ = KtkAllocCommandId(bar, nullptr);
    // GetSize fills size before its result is compared, and && evaluates the left side first, so
    // size.y is read only after it was set. A bar without a size gets its natural one.
    if (KgeoPoint size; bar->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        bar->Resize(size);
    }
    baseSetGeometry(*bar->GetGeometryBox());
    w->setEnabled(bar->IsEnabledFlag() != 0);
    // The range goes in before the position because Qt holds a value inside the current range. A
    // new control runs from 0 to 99, so a value of 150 set first would end up as 99.
    SetRange(bar->GetMinimum(), bar->GetMaximum());
    if (isSlider())
        SetTickFrequency(static_cast<KtkSliderBar*>(bar)->GetTickFrequency());
    else
        SetPageSize(static_cast<KtkScrollBar*>(bar)->GetPageSize());
    SetPosition(bar->GetValue());
}

// A scroll bar's thumb is one page long and reaches the maximum at its far end.
void KtkMapScaleBar::SetRange(int minimum, int maximum)
{
    if (auto* w = static_cast<QAbstractSlider*>(GetWindow())) {
        // Signals are blocked in these setters so that a change made by the program is not
        // reported as scrolling by the user, which would lead back into OnScroll.
        const QSignalBlocker quiet(w);
        w->setRange(minimum, maximum);
    }
}

void KtkMapScaleBar::SetPageSize(int pageSize)
{
    if (auto* w = static_cast<QAbstractSlider*>(GetWindow())) {
        const QSignalBlocker quiet(w);
        w->setPageStep(pageSize);
    }
}

void KtkMapScaleBar::SetPosition(int position)
{
    if (auto* w = static_cast<QAbstractSlider*>(GetWindow())) {
        const QSignalBlocker quiet(w);
        // Both are needed: with tracking off, moving the thumb leaves the value behind, and the
        // next step would start from the old one.
        w->setSliderPosition(position);
        w->setValue(position);
    }
}

void KtkMapScaleBar::SetTickFrequency(int frequency)
{
    // The cast gives null for a scroll bar, which has no ticks, and also before the window exists;
    // the call then has no effect.
    if (auto* slider = qobject_cast<QSlider*>(GetWindow()))
        slider->setTickInterval(frequency);
}

// Codes 0 and 1 step, 2 and 3 page, 4 sets the position where a drag ended, 6 and 7 go to the
// ends. The portable bar makes the change, and the ScrollTo event goes out after it. An unknown
// code still sends the event, with the value unchanged.
void KtkMapScaleBar::OnScroll(int code, int position)
{
    auto* bar = static_cast<KtkScaleBarBase*>(GetOwner());
    KtkEvent event(KtkEv::ScrollTo);
    event.target = bar;
    event.horizontal = bar->GetOrientation() != 0 ? 1 : 0;
    switch (code) {
    case 0:
        bar->StepBack();
        break;
    case 1:
        bar->StepForward();
        break;
    case 2:
        bar->PageBack();
        break;
    case 3:
        bar->PageForward();
        break;
    case 4:
        bar->SetValue(position);
        break;
    case 5:
        // A drag in progress only informs: at position 37 the ScrollTrack event carries 37 while
        // the bar keeps its old value until code 4 arrives.
        event.kind = KtkEv::ScrollTrack;
        event.value = position;
        dispatch(event);
        return;
    case 6:
        bar->ToMinimum();
        break;
    case 7:
        bar->ToMaximum();
        break;
    default:
        break;
    }
    // Read back from the bar and not taken from the argument, so listeners get the value the bar
    // really holds.
    event.value = bar->GetValue();
    dispatch(event);
}

// ---- Tool bars ----

KtkMapToolBar::KtkMapToolBar(KtkObjectBase* owner) : KtkMapBarBase(owner) {}

KtkMapToolBar::~KtkMapToolBar()
{
    KtkMapFreeBarSlot(barId_);
    // addWidget places client_ under the tool bar, and then Qt deletes it along with its parent.
    // It is deleted by hand only if it sits elsewhere, as otherwise it would be freed twice.
    if (QWidget* w = GetWindow(); w && client_ && client_->parentWidget() != w)
        delete client_;
}

// Adds the children along the bar and takes the largest across it, with a border of margin plus 6
// on every side. With margin 2 the border is 8: children of 20 by 22 and 30 by 18 on a top bar
// give 16 + 20 + 30 = 66 wide and 22 + 16 = 38 high.
void KtkMapToolBar::AdjustSize(KgeoPoint& size)
{
    auto* bar = static_cast<KtkToolBar*>(GetOwner());
    const int m = bar->GetMargin() + 6;
    const int side = bar->GetSide();
    size = {2 * m, 2 * m};
    KgeoPoint record{0, 0};
    for (KtkElement* e = bar->GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* widget = e->AsObject();
        if (!widget)
            continue;
        widget->AdjustSize(record);
        if (side == KtkSideTop || side == KtkSideBottom) {
            size.y = std::max(size.y, record.y + 2 * m);
            size.x += record.x;
        } else if (side == KtkSideLeft || side == KtkSideRight) {
            size.x = std::max(size.x, record.x + 2 * m);
            size.y += record.y;
        }
    }
}

// Walks the children in chain order and places each after the one before it, starting at margin
// plus 3. It needs the side to be stored in the owner already, since both this and AdjustSize read
// it from there.
void KtkMapToolBar::Layout()
{
    auto* bar = static_cast<KtkToolBar*>(GetOwner());
    const int a = bar->GetMargin();
    const int side = bar->GetSide();
    KgeoPoint natural{0, 0};
    AdjustSize(natural);
    KgeoPoint at{a + 3, a + 3};
    for (KtkElement* e = bar->GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* widget = e->AsObject();
        if (!widget)
            continue;
        // A separator takes 3 by 3 here, whatever size it has itself.
        KgeoPoint size{3, 3};
        if (widget->GetKind() != KtkKind::Separator)
            widget->GetSize(size);
        if (side == KtkSideTop || side == KtkSideBottom) {
            // Centres the child across the bar; the 3 already in the start point is taken off
            // again. In a bar 38 high with margin 2, a child 22 high has top 16 / 2 - 3 = 5 and
            // lies from y 10 to 32.
            const int top = (natural.y - size.y) / 2 - 3;
            widget->SetGeometry(KgeoBox(at.x, top + at.y, at.x + size.x, top + at.y + size.y));
            at.x += size.x;
        } else if (side == KtkSideLeft || side == KtkSideRight) {
            widget->SetGeometry(KgeoBox(at.x, at.y, at.x + size.x, at.y + size.y));
            at.y += size.y;
        }
    }
    // The fixed size makes Qt's tool bar give the client exactly its natural size, neither
    // stretched nor squeezed. Before the window is created there is no client to size.
    if (client_)
        client_->setFixedSize(natural.x, natural.y);
}

namespace {

// A side that is none of the four, such as that of a floating bar, starts in the top area. For the
// four real sides this and sideOfArea must stay each other's inverse.
Qt::ToolBarArea areaOfSide(int side)
{
    switch (side) {
    case KtkSideLeft:
        return Qt::LeftToolBarArea;
    case KtkSideRight:
        return Qt::RightToolBarArea;
    case KtkSideBottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

int sideOfArea(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea:
        return KtkSideLeft;
    case Qt::RightToolBarArea:
        return KtkSideRight;
    case Qt::BottomToolBarArea:
        return KtkSideBottom;
    case Qt::TopToolBarArea:
        return KtkSideTop;
    default:
        return -1;
    }
}

}  // namespace

// The bar lives in its application window's frame, which docks it at any side or lets it float; the
// widgets are laid out on a client widget of the natural size inside it.
void KtkMapToolBar::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* bar = static_cast<KtkToolBar*>(GetOwner());
    if (KgeoPoint size; bar->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        bar->Resize(size);
    }
    // The identifier also becomes the object name, written in decimal: 0xE825 is named 59429.
    barId_ = KtkMapAllocBarId(bar->GetDockName());
    QWidget* parentWindow = WindowOf(parent);
    // The parent may be a widget inside the frame, so its top-level window is taken. If that is
    // not a main window, the tool bar is made without a parent and is not docked.
    auto* frame = qobject_cast<QMainWindow*>(parentWindow ? parentWindow->window() : nullptr);
    auto* toolBar = new QToolBar(KtkMapText(bar->GetTitle()), frame);
    toolBar->setObjectName(QString::number(barId_));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    client_ = new QWidget;
    toolBar->addWidget(client_);
    setWindow(toolBar);
    if (frame)
        frame->addToolBar(areaOfSide(bar->GetSide()), toolBar);
    // The tool bar is the context of the connection, so the connection ends with it. Without a
    // frame the handler gets -1, which OnAreaChanged ignores.
    QObject::connect(toolBar, &QToolBar::orientationChanged, toolBar, [this, toolBar, frame](Qt::Orientation) {
        OnAreaChanged(frame ? sideOfArea(frame->toolBarArea(toolBar)) : -1);
    });
    for (KtkElement* e = bar->GetFirstChild(); e; e = e->GetNext())
        if (KtkObjectBase* widget = e->AsObject())
            widget->Show();
    toolBar->setEnabled(bar->IsEnabledFlag() != 0);
    // Comes after the children are shown, so that their geometry is set on windows that exist.
    Layout();
}

void KtkMapToolBar::OnAreaChanged(int side)
{
    if (side < 0)
        return;
    // The new side must be stored before Layout runs, because the direction of the row and the
    // natural size both depend on it.
    static_cast<KtkToolBar*>(GetOwner())->SetSide(side);
    Layout();
}

void KtkMapToolBar::Show()
{
    baseShow();
    // The window is looked up after baseShow, so one made by that call gets its title too. An
    // empty title leaves the window's title alone; the title itself must not be null.
    if (QWidget* w = GetWindow(); w && static_cast<KtkToolBar*>(GetOwner())->GetTitle()[0])
        w->setWindowTitle(KtkMapText(static_cast<KtkToolBar*>(GetOwner())->GetTitle()));
}

// ---- Status bars ----

KtkMapStatusBar::KtkMapStatusBar(KtkObjectBase* owner) : KtkMapBarBase(owner) {}

void KtkMapStatusBar::CreatePeerWindow(KtkObjectBase* parent)
{
    QWidget* parentWindow = WindowOf(parent);
    auto* frame = qobject_cast<QMainWindow*>(parentWindow ? parentWindow->window() : nullptr);
    // In a main window the bar starts without a parent because setStatusBar below takes it over.
    // Elsewhere it is an ordinary child of the parent's window.
    auto* bar = new QStatusBar(frame ? nullptr : ParentWindowFor(parent, &geometryOffset_));
    bar->setSizeGripEnabled(false);
    message_ = new QLabel(bar);
    bar->addWidget(message_);
    setWindow(bar);
    if (frame)
        frame->setStatusBar(bar);
    rebuild();
    bar->setEnabled(GetOwner()->IsEnabledFlag() != 0);
}

void KtkMapStatusBar::rebuild()
{
    auto* owner = static_cast<KtkStatusBar*>(GetOwner());
    auto* bar = static_cast<QStatusBar*>(GetWindow());
    // removeWidget only takes the label out of the bar and hides it, so each label is deleted as
    // well. The list is cleared before new labels go in, which leaves no pointer to a deleted one.
    for (QLabel* pane : panes_) {
        bar->removeWidget(pane);
        delete pane;
    }
    panes_.clear();
    for (int i = 0; i < owner->GetPaneCount(); ++i) {
        auto* pane = new QLabel(bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(pane);
        panes_.push_back(pane);
    }
    SetText(owner->GetText());
    // A second loop, run once every label exists: SetPane calls rebuild for an index past the
    // list, so filling panes while the list is still growing could come back here without end.
    for (int i = 0; i < owner->GetPaneCount(); ++i)
        if (KtkPaneInfo* info = owner->PaneAt(i))
            SetPane(i, info->text.Text(), info->enabled != 0);
}

QLabel* KtkMapStatusBar::GetPaneLabel(int index) const
{
    // Gives null for an index outside the list, which lets SetPaneEnabled ignore such panes.
    return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)] : nullptr;
}

bool KtkMapStatusBar::SetText(const char* text)
{
    if (!message_)
        return false;
    message_->setText(KtkMapText(text ? text : ""));
    // The minimum follows the current text, so the message can become narrower again, unlike the
    // panes. A null text shows nothing and resets the width to 0.
    message_->setMinimumWidth(text ? KtkMapMeasureOwnerText(GetOwner(), text, -1).x : 0);
    return true;
}

// A pane past the bar's panes makes the bar again from the owner; a pane never narrows.
bool KtkMapStatusBar::SetPane(int index, const char* text, bool enabled)
{
    if (!message_)
        return false;
    if (index >= static_cast<int>(panes_.size())) {
        // The rebuilt pane takes its text from the owner and not from the arguments, so the owner
        // must have stored the new pane before it calls this.
        rebuild();
        return true;
    }
    QLabel* pane = panes_[static_cast<std::size_t>(index)];
    pane->setText(KtkMapText(text ? text : ""));
    if (text)
        pane->setMinimumWidth(std::max(pane->minimumWidth(), KtkMapMeasureOwnerText(GetOwner(), text, -1).x));
    // Writes the label again from the owner's pane record, or empties it if disabled. The text
    // argument therefore mainly settles the width, and a disabled pane still reserves room for its
    // text.
    SetPaneEnabled(index, enabled);
    return true;
}

void KtkMapStatusBar::SetPaneEnabled(int index, bool enabled)
{
    if (QLabel* pane = GetPaneLabel(index)) {
        auto* owner = static_cast<KtkStatusBar*>(GetOwner());
        KtkPaneInfo* info = owner->PaneAt(index);
        pane->setText(enabled && info ? KtkMapText(info->text.Text()) : QString());     // a disabled pane shows no text
    }
}

// ---- Progress bars ----

KtkMapProgressBar::KtkMapProgressBar(KtkObjectBase* owner) : KtkMapBarBase(owner) {}

void KtkMapProgressBar::AdjustSize(KgeoPoint& size)
{
    auto* bar = static_cast<KtkProgressBar*>(GetOwner());
    // The height is one text line plus 8 pixels: a line of 13 gives 21. The width does not depend
    // on any text.
    size = {bar->GetPreferredWidth(), KtkMapMeasureOwnerText(bar, nullptr, 1).y + 8};
}

void KtkMapProgressBar::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* bar = static_cast<KtkProgressBar*>(GetOwner());
    auto* w = new ProgressWidget(this, ParentWindowFor(parent, &geometryOffset_));
    setWindow(w);
    if (KgeoPoint size; bar->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        bar->Resize(size);
    }
    baseSetGeometry(*bar->GetGeometryBox());
    w->setEnabled(bar->IsEnabledFlag() != 0);
    Repaint();
}

void KtkMapProgressBar::Repaint()
{
    // repaint draws at once, where update would wait for the event loop, so progress shows even
    // while the program is busy in a long step.
    if (QWidget* w = GetWindow())
        w->repaint();
}

// Multiplies in 64 bits before dividing: width 800 with 5000000 of 10000000 done passes through
// 4000000000, too large for a 32-bit int, and gives 400. A current value beyond the total fills
// the whole width, a negative one nothing, and a total of 0 or less returns before the division.
int KtkMapProgressBar::FillWidth(int width, int current, int total)
{
    if (total <= 0 || width <= 0)
        return 0;
    const std::int64_t fill = static_cast<std::int64_t>(width) * current / total;
    return static_cast<int>(std::clamp<std::int64_t>(fill, 0, width));
}

// The fill takes the bar's focus colour. Where no style file sets one, the session's default focus colour
// (the button face a little brighter) hardly differs from the bar's own face, so the system highlight
// fills instead and the progress shows.
GdiColor KtkMapProgressBar::FillColor() const
{
    KtkColor* focus = GetOwner()->GetFocus();
    KtkSession* session = KtkGetSession();
    // Compares the colour objects by address and not by shade, so a colour set on the bar is kept
    // even if it looks like the default.
    if (session && focus == session->GetDefaultColor("DefaultFocus"))
        return KtkMapSysGdiColor(KtkMapColorHighlight);
    return KtkMapGdiColorOf(focus);
}

void KtkMapProgressBar::PaintInto(GdiSurface& surface)
{
    auto* bar = static_cast<KtkProgressBar*>(GetOwner());
    bar->SetPainted();
    GdiDC dc(&surface);
    const int w = surface.Width();
    const int h = surface.Height();
    const char* text = bar->GetCaption();
    // While the bar runs, the step text replaces the caption. The fill is drawn first, the edge
    // over it and the text last, so neither edge nor text is covered.
    if (bar->IsRunning()) {
        KtkMapFillRect(dc, {0, 0, FillWidth(w, bar->GetCurrent(), bar->GetTotal()), h}, FillColor());
        text = bar->GetStepText();
    }
    KtkMapDrawEdge(dc, surface.Bounds(), KtkMapEdgeSunken);     // the client edge
    if (!text || !*text)
        return;
    const GdiFont* old = dc.SelectFont(KtkMapFontOf(bar));
    // The transparent mode keeps the fill visible behind the letters.
    dc.SetBkMode(GdiBkMode::Transparent);
    dc.SetTextColor(KtkMapGdiColorOf(bar->GetForeground()));
    const KgeoPoint extent = KtkMapMeasureOwnerText(bar, text, -1);
    // Centres the text in both directions: in a width of 200, a text 60 wide starts at 100 - 30 =
    // 70.
    KtkMapTextOutTop(dc, w / 2 - extent.x / 2, h / 2 - extent.y / 2, text, static_cast<int>(std::strlen(text)));
    // The earlier font is selected again before the device context goes out of scope, so it does
    // not end with the bar's font still selected.
    dc.SelectFont(old);
}
