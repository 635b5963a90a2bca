// The control's window system on Qt: the control window and its events, the tool bar, the embedded
// canvas, timers, posted messages and the small template dialogs.
#include "viewer/control/hbv_qt_platform.h"

#include "platform/res/res_ui.h"
#include "toolkit/grid/qt/ktk_map_widget_ext.h"
#include "toolkit/ktk_object.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "ui/kui_session.h"
#include "viewer/control/hbv_control.h"
#include "viewer/control/hbv_qt_preview.h"
#include "viewer/control/hbv_qt_template_dialog.h"
#include "viewer/control/hbv_resources.h"
#include "viewer/control/hbv_tool_bar.h"

#include <QAction>
#include <QHideEvent>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

namespace {

// The control window: it hands its size, show and hide events to the control.
class HbvControlWindow final : public QWidget {
public:
    HbvControlWindow(HbvControl& control, QWidget* parent) : QWidget(parent), control_(control) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        control_.OnSize(event->size().width(), event->size().height());
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Qt sends this when the window becomes visible on screen, so under a hidden parent it
        // comes later than the show() in CreateWindow. It can come many times in the window's
        // life, and OnShowWindow must cope with repeats.
        control_.OnShowWindow(true);
    }
    void hideEvent(QHideEvent* event) override
    {
        // Deleting the window does not come through here: by the time QWidget's own destructor
        // runs, this override is gone, so the control hears nothing from it.
        QWidget::hideEvent(event);
        control_.OnShowWindow(false);
    }

private:
    HbvControl& control_;
};

// The canvas windows' 32-bit handles, given out in order: the window system's own identifiers are wider.
std::uint32_t nextCanvasHandle()
{
    // The counter is shared by all platforms in the process, so two controls get different
    // handles. It is raised before use: the first handle is 0x10001, and 0 stays free as
    // EmbedCanvas's failure value.
    static std::uint32_t next = 0x10000;
    return ++next;
}

QRect toQRect(const HbvRect& r)
{
    // Right and bottom lie just outside the rectangle, while QRect wants a size: {10, 20, 110, 70}
    // becomes 100 by 50 at (10, 20).
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

HbvQtPlatform::HbvQtPlatform(HbvControl& control) : control_(control)
{
}

HbvQtPlatform::~HbvQtPlatform()
{
    // The preview frame is made without a parent widget, so deleting the control window would
    // leave it standing with callbacks into the control.
    ClosePreview();
    // After DestroyWindow the pointer is already null and this does nothing. Otherwise the tool
    // bar and the timers go with the window as its children, but OnDestroy is not called and the
    // canvas is not detached: that is DestroyWindow's work.
    delete window_.data();
}

QWidget* HbvQtPlatform::CanvasWindow() const
{
    return canvas_.data();
}

QToolBar* HbvQtPlatform::ToolBarWindow() const
{
    return toolBar_.data();
}

HbvPreviewFrame* HbvQtPlatform::PreviewFrame() const
{
    return preview_.data();
}

bool HbvQtPlatform::CreateWindow(void* parent, const HbvRect& rect)
{
    // A second call keeps the existing window and ignores the new parent and rectangle.
    if (window_)
        return true;
    // The window is stored and sized before OnCreate, because CreateToolBarWindow, EmbedCanvas,
    // StartTimer and ClientRect all need window_ and give up without it.
    window_ = new HbvControlWindow(control_, static_cast<QWidget*>(parent));
    window_->setGeometry(toQRect(rect));
    // A negative result means the control could not be set up. Deleting the window clears the
    // QPointer by itself, so HasWindow() is false again and a later call can start afresh.
    if (control_.OnCreate() < 0) {
        delete window_.data();
        return false;
    }
    window_->show();
    return true;
}

void HbvQtPlatform::DestroyWindow()
{
    if (!window_)
        return;
    // The control is told first, while its window, tool bar, canvas and timers still exist. Timers
    // it leaves running are deleted right after.
    control_.OnDestroy();
    for (auto& [id, timer] : timers_)
        delete timer.data();
    timers_.clear();
    // The canvas window is the context's: it leaves the control window before that goes.
    if (canvas_) {
        canvas_->hide();
        // canvas_ keeps pointing at the detached window, which is how EmbedCanvas recognizes it
        // and puts it into the next control window.
        canvas_->setParent(nullptr);
    }
    delete window_.data();
}

void* HbvQtPlatform::Window()
{
    return window_.data();
}

void HbvQtPlatform::SetWindowRect(const HbvRect& rect)
{
    if (window_)
        window_->setGeometry(toQRect(rect));
}

void HbvQtPlatform::ShowPropertyPage()
{
    // This is the same template that the registered property page object embeds. Here it runs as a
    // modal dialog over the control window, and its result is not used.
    HbvTemplateDialog page(200, window_);
    page.exec();
}

void HbvQtPlatform::StartUiSession()
{
    KuiInitSession();
    // The display dialogs' grids are drawing widgets: they need their Qt peers.
    KtkMapInstallWidgetExtPeers();
}

bool HbvQtPlatform::CreateToolBarWindow(HbvToolBar&)
{
    if (!window_)
        return false;
    // The bar starts empty. The first UpdateToolBarWindow finds fewer actions than items and
    // builds them. The icon size matches the pictures that rebuildToolBar cuts.
    toolBar_ = new QToolBar(window_);
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(false);
    toolBar_->setGeometry(0, 0, HbvToolBar::kInitialWidth, HbvToolBar::kHeight);
    return true;
}

void HbvQtPlatform::UpdateToolBarWindow(HbvToolBar& bar)
{
    if (!toolBar_)
        return;
    // The bar's items can be inserted and removed (the ruler's separator): the actions follow them.
    if (toolBar_->actions().size() != bar.ItemCount())
        rebuildToolBar(bar);
    // The list is read after a possible rebuild. Separators are actions too, so action i always
    // belongs to item i.
    const QList<QAction*> actions = toolBar_->actions();
    for (int i = 0; i < bar.ItemCount(); ++i) {
        const HbvToolBarItem& item = bar.Item(i);
        QAction* action = actions[i];
        action->setVisible(!(item.state & kHbvItemHidden));
        action->setEnabled(item.state & kHbvItemEnabled);
        if (item.checkBox) {
            // Qt ignores setChecked on an action that is not checkable, so this comes first.
            // Setting the check mark does not emit triggered, so an update never runs a command.
            action->setCheckable(true);
            action->setChecked(item.state & kHbvItemChecked);
        }
    }
    toolBar_->setVisible(bar.IsVisible());
}

void HbvQtPlatform::rebuildToolBar(HbvToolBar& bar)
{
    toolBar_->clear();
    // Without the bitmap the strip stays null and the buttons get empty icons, but every item
    // still gets its action, which keeps the two counts equal.
    QImage strip;
    if (const ResBlob* bitmap = HbvFindBitmap(4))
        strip = QImage::fromData(bitmap->bytes, static_cast<int>(bitmap->size), "BMP");
    int image = 0;   // buttons take the strip's 16-by-15 pictures in order
    for (int i = 0; i < bar.ItemCount(); ++i) {
        const std::uint16_t command = bar.Item(i).command;
        if (command == 0) {
            toolBar_->addSeparator();
            continue;
        }
        // The picture number advances for buttons alone: for button, separator, button the icons
        // are cut at x = 0 and x = 16.
        QAction* action = toolBar_->addAction(QPixmap::fromImage(strip.copy(16 * image++, 0, 16, 15)), QString());
        action->setToolTip(HbvQtText(HbvToolBar::ToolTip(command), HbvCurrentCodePage()));
        // The bar is captured by reference, so it must outlive these actions. Click decides
        // whether the command goes on to the control. With window_ as the context, the connection
        // ends with the control window.
        QObject::connect(action, &QAction::triggered, window_, [this, &bar, command] {
            if (bar.Click(command))
                control_.OnCommand(command);
        });
    }
}

void HbvQtPlatform::DestroyToolBarWindow()
{
    delete toolBar_.data();
}

std::uint32_t HbvQtPlatform::EmbedCanvas(void* canvasWidget)
{
    // The pointer must have been a KtkObjectBase* before it became void*, since the static_cast
    // merely reverses that step. A peer of another type gives null and ends in the 0 return.
    auto* peer = dynamic_cast<KtkMapGraphics*>(KtkMapObjectBase::Of(static_cast<KtkObjectBase*>(canvasWidget)));
    if (!window_ || !peer)
        return 0;
    // The canvas window outlives a control window that was destroyed: a new control window takes it back.
    if (canvas_ && canvas_ == peer->GetWindow())
        canvas_->setParent(window_);
    else
        peer->CreateInParent(window_);
    canvas_ = peer->GetWindow();
    if (!canvas_)
        return 0;
    canvas_->setWindowTitle("HB-Viewer-Control");
    canvas_->show();
    // A canvas that was taken back gets a new handle as well, so an earlier handle must not be
    // kept across calls.
    return nextCanvasHandle();
}

void HbvQtPlatform::PlaceChildren(const HbvRect& toolBar, const HbvRect& canvas)
{
    // A rectangle without width leaves its child where it was; the height is not tested. Both
    // rectangles are in the control window's coordinates.
    if (toolBar_ && toolBar.right > toolBar.left)
        toolBar_->setGeometry(toQRect(toolBar));
    if (canvas_ && canvas.right > canvas.left)
        canvas_->setGeometry(toQRect(canvas));
}

HbvRect HbvQtPlatform::ClientRect()
{
    if (!window_)
        return {};
    return {0, 0, window_->width(), window_->height()};
}

void HbvQtPlatform::StartTimer(std::uintptr_t id, int periodMs)
{
    // Starting an id again replaces its timer, so there is at most one per id. The old one is
    // stopped even when there is no window for a new one.
    StopTimer(id);
    if (!window_)
        return;
    auto* timer = new QTimer(window_);
    QObject::connect(timer, &QTimer::timeout, window_, [this, id] { control_.OnTimer(id); });
    timer->start(periodMs);
    timers_[id] = timer;
}

void HbvQtPlatform::StopTimer(std::uintptr_t id)
{
    const auto found = timers_.find(id);
    if (found == timers_.end())
        return;
    delete found->second.data();
    timers_.erase(found);
}

void HbvQtPlatform::Post(std::function<void()> message)
{
    // The queued connection makes the message run from the event loop, after the caller has
    // returned, even on the same thread.
    if (window_)
        QMetaObject::invokeMethod(window_, std::move(message), Qt::QueuedConnection);
}

void HbvQtPlatform::RunAboutBox()
{
    HbvTemplateDialog about(1, window_);
    about.exec();
}

bool HbvQtPlatform::RunCommentDialog(std::string& text)
{
    HbvTemplateDialog dialog(203);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The text comes back as bytes in the dialog's code page. On cancel the caller's string is
    // left as it was.
    text = dialog.Text(201);
    return true;
}

bool HbvQtPlatform::RunPageSetup(bool& landscape)
{
    HbvTemplateDialog dialog(233);
    // 207 stands for landscape and 205 for the other orientation. Radio buttons with the same
    // parent exclude each other, so reading 207 afterwards is enough.
    dialog.SetChecked(landscape ? 207 : 205, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    landscape = dialog.IsChecked(207);
    return true;
}
