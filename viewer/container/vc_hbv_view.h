// The control view (CHbvView): the right-hand pane of the frame. Creating it creates the control by its
// class identifier through the frame's wrapper, with the control's window as the pane's child filling
// it; the pane then sinks three of the control's events: output text, output files, and the ruler
// switched on or off.
#pragma once

#include "viewer/container/vc_event_sink.h"

#include <QWidget>

#include <functional>
#include <memory>

class CViewerCtl;

class CHbvView : public QWidget {
public:
    struct Sinks {
        std::function<void(const QString&)> appendOutput;   // the frame's AppendOutput
        std::function<void()> rulerModeSwitched;             // the frame's SyncRulerDialog
    };

    CHbvView(CViewerCtl& control, Sinks sinks, QWidget* parent = nullptr);
    ~CHbvView() override;

    // Creates the control and connects the sinks; false (after the message box) when it cannot be made.
    bool OnCreate();

    void OnOutputStrChange(const QString& text);
    void OnOutputStrChangeByFile(const QString& path);
    void OnRulerModeSwitched();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CViewerCtl& control_;
    Sinks sinks_;
    std::unique_ptr<ViewerEventSink> sink_;
};
