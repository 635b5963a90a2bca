// The sink of the control's events: an object with a dispatch interface that the control view connects to
// the control's event connection point. It handles three events and ignores the others:
//   1  OutputStrChange(text)          a text for the output window
//   2  OutputStrChangeByFile(path)    a file whose text goes to the output window
//   10 RulerModeSwitched()            the ruler was switched on or off
// The view gives the handlers; Disconnect (or the view's end) unhooks the sink from the control.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class CViewerCtl;
class ComConnectionPoint;
class ViewerEventSinkObject;

struct ViewerEventHandlers {
    std::function<void(const QString&)> outputText;
    std::function<void(const QString&)> outputFile;
    std::function<void()> rulerModeSwitched;
};

class ViewerEventSink {
public:
    explicit ViewerEventSink(ViewerEventHandlers handlers);
    ~ViewerEventSink();
    ViewerEventSink(const ViewerEventSink&) = delete;
    ViewerEventSink& operator=(const ViewerEventSink&) = delete;

    // Connects to the control's events; false when the control has no event point.
    bool Connect(const CViewerCtl& control);
    void Disconnect();

private:
    ViewerEventSinkObject* object_;
    ComConnectionPoint* point_ = nullptr;
    std::uint32_t cookie_ = 0;
};
