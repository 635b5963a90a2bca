// The control view: creation of the control, its placement and the event sinks.
#include "viewer/container/vc_hbv_view.h"

#include "platform/com/com_string.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_output.h"
#include "viewer/container/vc_text.h"
#include "viewer/container/vc_viewer_ctl.h"
#include "viewer/control/hbv_ids.h"

#include <QResizeEvent>

CHbvView::CHbvView(CViewerCtl& control, Sinks sinks, QWidget* parent)
    : QWidget(parent), control_(control), sinks_(std::move(sinks))
{
    resize(100, 100);
}

CHbvView::~CHbvView()
{
    // The sink goes first, so that no event reaches a pane that is ending.
    sink_.reset();
}

bool CHbvView::OnCreate()
{
    if (ComFailed(control_.Create(kHbvControlClassId, this))) {
        ViewerMessage(nullptr, {"Cannot Create HB-Viewer ActiveX Control\n", QString(), QMessageBox::Ok,
                                QMessageBox::NoIcon, QMessageBox::Ok});
        return false;
    }
    sink_ = std::make_unique<ViewerEventSink>(ViewerEventHandlers{
        [this](const QString& text) { OnOutputStrChange(text); },
        [this](const QString& path) { OnOutputStrChangeByFile(path); },
        [this] { OnRulerModeSwitched(); }});
    sink_->Connect(control_);
    control_.Place(width(), height());
    return true;
}

void CHbvView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    control_.Place(event->size().width(), event->size().height());
}

void CHbvView::OnOutputStrChange(const QString& text)
{
    if (sinks_.appendOutput)
        sinks_.appendOutput(text);
}

void CHbvView::OnOutputStrChangeByFile(const QString& path)
{
    // The path arrives in the file-system encoding; the file's text is in the control's code set.
    const std::optional<std::string> text = ViewerReadOutputFile(ViewerPathBytes(path));
    if (text && sinks_.appendOutput)
        sinks_.appendOutput(ViewerFromBytes(*text, ComThreadCodePage()));
}

void CHbvView::OnRulerModeSwitched()
{
    if (sinks_.rulerModeSwitched)
        sinks_.rulerModeSwitched();
}
