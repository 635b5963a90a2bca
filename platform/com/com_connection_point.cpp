// Connection points: sinks connected by cookie, events fired to a snapshot of them.
#include "platform/com/com_connection_point.h"

#include <algorithm>

ComEventSource::~ComEventSource()
{
    DisconnectAll();
}

ComResult ComEventSource::QueryInterface(const ComGuid& iid, void** object)
{
    if (!object)
        return kComPointer;
    if (iid == kIidUnknown || iid == kIidConnectionPoint) {
        *object = static_cast<ComConnectionPoint*>(this);
        // This counts on the owner, so a caller holding the point keeps the whole object alive.
        AddRef();
        return kComOk;
    }
    *object = nullptr;
    return kComNoInterface;
}

ComResult ComEventSource::GetConnectionInterface(ComGuid* iid)
{
    if (!iid)
        return kComPointer;
    *iid = eventIid_;
    return kComOk;
}

ComResult ComEventSource::Advise(ComUnknown* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return kComPointer;
    *cookie = 0;
    // Whichever interface answers, the pointer is later used as a ComDispatch, so an event
    // interface must itself be a dispatch interface.
    void* dispatch = nullptr;
    // A sink answers to the event interface itself or to the plain dispatch interface.
    if (ComFailed(sink->QueryInterface(eventIid_, &dispatch)) && ComFailed(sink->QueryInterface(kIidDispatch, &dispatch)))
        return kConnectCannotConnect;
    *cookie = nextCookie_++;
    // The reference gained from QueryInterface passes to the list; Unadvise or DisconnectAll gives
    // it back.
    sinks_.push_back({*cookie, static_cast<ComDispatch*>(dispatch)});
    return kComOk;
}

ComResult ComEventSource::Unadvise(std::uint32_t cookie)
{
    const auto found = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const Sink& s) { return s.cookie == cookie; });
    if (found == sinks_.end())
        return kConnectNoConnection;
    // The entry goes before the Release, which may end the sink and run code that calls back into
    // this list.
    ComDispatch* sink = found->sink;
    sinks_.erase(found);
    sink->Release();
    return kComOk;
}

void ComEventSource::Fire(ComDispId event, ComVariant* argsFirstToLast, std::uint32_t argCount)
{
    const std::vector<Sink> snapshot = sinks_;
    for (const Sink& entry : snapshot) {
        // The snapshot holds no references, so this test must come before entry.sink is touched.
        // Cookies are compared because one sink may be connected twice.
        const bool stillConnected = std::any_of(sinks_.begin(), sinks_.end(),
                                                [&entry](const Sink& s) { return s.cookie == entry.cookie; });
        if (!stillConnected)
            continue;
        // Hold the sink while it runs, in case it disconnects itself.
        entry.sink->AddRef();
        ComVariant ignored;
        ComInvoke(entry.sink, event, kDispatchMethod, argsFirstToLast, argCount, &ignored);
        ComVariantClear(&ignored);
        entry.sink->Release();
    }
}

void ComEventSource::DisconnectAll()
{
    // Emptying the member first means that a Release which calls back in here finds no sink to
    // release again.
    std::vector<Sink> sinks;
    sinks.swap(sinks_);
    for (const Sink& entry : sinks)
        entry.sink->Release();
}
