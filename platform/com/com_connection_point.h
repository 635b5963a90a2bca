// Connection points: how an object's events reach the sinks that hosts connect.
//
// A host asks the object's connection point container for the point of an event interface, then Advises
// its sink (an object with a dispatch interface) and keeps the cookie to Unadvise later. The point holds
// a reference on each sink while it is connected. Firing an event calls every connected sink's Invoke
// with the event's DISPID, synchronously and in connection order; what a sink answers is ignored. A sink
// may disconnect itself (or others) while an event is being fired: each firing walks a snapshot of the
// sinks, and a sink disconnected during it is no longer called.
#pragma once

#include "platform/com/com_dispatch.h"
#include "platform/com/com_object.h"

#include <vector>

class ComConnectionPoint : public ComUnknown {
public:
    virtual ComResult GetConnectionInterface(ComGuid* iid) = 0;
    // sink is asked for the dispatch interface; cookie receives the connection's number (never 0).
    virtual ComResult Advise(ComUnknown* sink, std::uint32_t* cookie) = 0;
    // kConnectNoConnection for an unknown cookie.
    virtual ComResult Unadvise(std::uint32_t cookie) = 0;

protected:
    ~ComConnectionPoint() = default;
};

class ComConnectionPointContainer : public ComUnknown {
public:
    // The point of the event interface iid (one reference for the caller), or kConnectNoConnection.
    virtual ComResult FindConnectionPoint(const ComGuid& iid, ComConnectionPoint** point) = 0;

protected:
    ~ComConnectionPointContainer() = default;
};

// The connection point of one event interface, owned by the object that fires the events (it refers to
// the owner for its own lifetime: the owner's reference count covers the point).
class ComEventSource final : public ComConnectionPoint {
public:
    ComEventSource(ComUnknown& owner, const ComGuid& eventIid) : owner_(owner), eventIid_(eventIid) {}
    ~ComEventSource();
    ComEventSource(const ComEventSource&) = delete;
    ComEventSource& operator=(const ComEventSource&) = delete;

    ComResult QueryInterface(const ComGuid& iid, void** object) override;
    std::uint32_t AddRef() override { return owner_.AddRef(); }
    std::uint32_t Release() override { return owner_.Release(); }
    ComResult GetConnectionInterface(ComGuid* iid) override;
    ComResult Advise(ComUnknown* sink, std::uint32_t* cookie) override;
    ComResult Unadvise(std::uint32_t cookie) override;

    // Calls every sink with the event's arguments given first to last (they stay the caller's).
    void Fire(ComDispId event, ComVariant* argsFirstToLast, std::uint32_t argCount);
    std::size_t SinkCount() const { return sinks_.size(); }
    // Releases every sink (the owner ends).
    void DisconnectAll();

private:
    struct Sink {
        std::uint32_t cookie;
        ComDispatch* sink;
    };

    ComUnknown& owner_;
    ComGuid eventIid_;
    std::vector<Sink> sinks_;
    std::uint32_t nextCookie_ = 1;
};
