// The event sink object and its connection to the control.
#include "viewer/container/vc_event_sink.h"

#include "platform/com/com_connection_point.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_object.h"
#include "viewer/container/vc_text.h"
#include "viewer/container/vc_viewer_ctl.h"
#include "viewer/control/hbv_ids.h"

class ViewerEventSinkObject final : public ComObject<ViewerEventSinkObject, ComSinkDispatch> {
public:
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch, &kHbvEventsIid};

    explicit ViewerEventSinkObject(ViewerEventHandlers handlers) : handlers_(std::move(handlers)) {}
    // The owner ends before the connection point lets go of the object: no handler runs after that.
    void Forget() { handlers_ = {}; }

    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t, ComDispParams* params, ComVariant*,
                     ComExcepInfo*, std::uint32_t*) override
    {
        switch (member) {
        case kHbvEventOutputStrChange:
            if (handlers_.outputText)
                handlers_.outputText(textArgument(params));
            return kComOk;
        case kHbvEventOutputStrChangeByFile:
            if (handlers_.outputFile)
                handlers_.outputFile(textArgument(params));
            return kComOk;
        case kHbvEventRulerModeSwitched:
            if (handlers_.rulerModeSwitched)
                handlers_.rulerModeSwitched();
            return kComOk;
        default:
            return kComOk;   // the other events are not handled
        }
    }

private:
    // The one string argument of an event (empty when there is none or it is no string).
    static QString textArgument(const ComDispParams* params)
    {
        if (!params || params->argCount < 1 || !params->args)
            return {};
        ComVariant text;
        if (ComFailed(ComVariantChangeType(&text, &params->args[params->argCount - 1], kVtString)))
            return {};
        QString result = ViewerQString(text.bstrVal);
        ComVariantClear(&text);
        return result;
    }

    ViewerEventHandlers handlers_;
};

ViewerEventSink::ViewerEventSink(ViewerEventHandlers handlers) : object_(new ViewerEventSinkObject(std::move(handlers)))
{
}

ViewerEventSink::~ViewerEventSink()
{
    Disconnect();
    object_->Forget();
    object_->Release();
}

bool ViewerEventSink::Connect(const CViewerCtl& control)
{
    Disconnect();
    point_ = control.EventPoint();
    if (!point_)
        return false;
    if (ComFailed(point_->Advise(static_cast<ComDispatch*>(object_), &cookie_))) {
        ComReleaseAndClear(point_);
        return false;
    }
    return true;
}

void ViewerEventSink::Disconnect()
{
    if (!point_)
        return;
    point_->Unadvise(cookie_);
    ComReleaseAndClear(point_);
    cookie_ = 0;
}
