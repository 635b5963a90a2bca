// The core's ten callbacks become the control's events 1 to 10 with their typed arguments, received by a
// host's sink through the control's connection point; a sink connected later gets only later events.
#include "viewer/control/tests/hbv_test_support.h"

#include "platform/com/com_object.h"
#include "viewer/control/hbv_ids.h"

#include <gtest/gtest.h>

namespace {

struct Callbacks {
    HbvTextCallback outputStr = nullptr;
    HbvTextCallback outputFile = nullptr;
    HbvTextCallback compSelected = nullptr;
    HbvTextCallback pinSelected = nullptr;
    HbvExposeCallback endExpose = nullptr;
    HbvNotifyCallback canvasUpdated = nullptr;
    HbvButtonCallback doubleClicked = nullptr;
    HbvNotifyCallback selPinUpdated = nullptr;
    HbvButtonCallback buttonUp = nullptr;
    HbvNotifyCallback rulerMode = nullptr;
};

Callbacks registered;

// The recording core that also keeps the callbacks the control registers.
HbvCore callbackCore()
{
    HbvCore core = RecordingCore();
    core.SetOutputStrCallback = [](KhbvContext*, HbvTextCallback f) { registered.outputStr = f; };
    core.SetOutputFileCallback = [](KhbvContext*, HbvTextCallback f) { registered.outputFile = f; };
    core.SetCompSelectedCallback = [](KhbvContext*, HbvTextCallback f) { registered.compSelected = f; };
    core.SetPinSelectedCallback = [](KhbvContext*, HbvTextCallback f) { registered.pinSelected = f; };
    core.SetEndExposeCallback = [](KhbvContext*, HbvExposeCallback f) { registered.endExpose = f; };
    core.SetCanvasUpdatedCallback = [](KhbvContext*, HbvNotifyCallback f) { registered.canvasUpdated = f; };
    core.SetDoubleClickedCallback = [](KhbvContext*, HbvButtonCallback f) { registered.doubleClicked = f; };
    core.SetSelPinUpdatedCallback = [](KhbvContext*, HbvNotifyCallback f) { registered.selPinUpdated = f; };
    core.SetButtonUpCallback = [](KhbvContext*, HbvButtonCallback f) { registered.buttonUp = f; };
    core.SetRulerModeCallback = [](KhbvContext*, HbvNotifyCallback f) { registered.rulerMode = f; };
    return core;
}

// A host's sink: records each event as "DISPID(arguments)" with the arguments' types (strings in UTF-8).
class EventSink final : public ComObject<EventSink, ComSinkDispatch> {
public:
    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t, ComDispParams* params, ComVariant*,
                     ComExcepInfo*, std::uint32_t*) override
    {
        std::string text = std::to_string(member) + "(";
        for (std::uint32_t i = params->argCount; i-- > 0;) {   // first argument last in args
            const ComVariant& arg = params->args[i];
            if (i + 1 != params->argCount)
                text += ",";
            if (arg.vt == kVtString)
                text += "'" + ComBytesFromString(arg.bstrVal, kComCodePageUtf8) + "'";
            else if (arg.vt == kVtI4)
                text += std::to_string(arg.lVal);
            else
                text += "vt" + std::to_string(arg.vt);
        }
        events.push_back(text + ")");
        return kComOk;
    }
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch};

    std::vector<std::string> events;
};

} // namespace

TEST(HbvEvents, CoreCallbacksReachTheSinkAsTypedEvents)
{
    static const HbvCore core = callbackCore();
    HbvControl* control = new HbvControl(
        core, [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);

    // Events raised before any sink is connected are lost.
    registered.outputStr("lost", reinterpret_cast<std::intptr_t>(control));

    ComConnectionPoint* point = nullptr;
    ASSERT_EQ(control->FindConnectionPoint(kHbvEventsIid, &point), kComOk);
    EventSink* sink = new EventSink;
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<ComDispatch*>(sink), &cookie), kComOk);

    const auto host = reinterpret_cast<std::intptr_t>(control);
    const std::int32_t box[4] = {1, 2, 30, 40};
    // A text is in the control's code page (1252: a-umlaut is one byte), a file path is UTF-8 as named.
    registered.outputStr("(\xE4", host);
    registered.outputFile("/tmp/\xE5\x9F\xBA/hbv_out.txt", host);
    registered.compSelected("U1", host);
    registered.pinSelected("3", host);
    EXPECT_EQ(registered.endExpose(box, host), 0);
    registered.canvasUpdated(host);
    registered.buttonUp(100, -200, 1, nullptr, host);
    registered.doubleClicked(5, 6, 3, "U1 3", host);
    registered.selPinUpdated(host);
    registered.rulerMode(host);

    const std::vector<std::string> expected = {
        "1('(\xC3\xA4')", "2('/tmp/\xE5\x9F\xBA/hbv_out.txt')", "3('U1')", "4('3')", "5(81,1,2,30,40)", "6(81)",
        "7(81,100,-200,1,'')",   // no text from the core: an empty string
        "8(81,5,6,3,'U1 3')", "9()", "10()",
    };
    EXPECT_EQ(sink->events, expected);

    ASSERT_EQ(point->Unadvise(cookie), kComOk);
    registered.selPinUpdated(host);
    EXPECT_EQ(sink->events.size(), expected.size());
    sink->Release();
    point->Release();
    control->Release();
}
