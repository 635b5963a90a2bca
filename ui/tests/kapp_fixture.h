// Test support of the application framework: handlers that log what they receive, and a fixture that
// gives each test a UI session on the recording platform, UI canvases with window devices, and a clean
// application object and UI statics.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"
#include "graphics/kgr_device.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "ui/kapp_app.h"
#include "ui/kapp_context.h"
#include "ui/kapp_event.h"
#include "ui/kapp_event_handler.h"
#include "ui/kcad_context.h"
#include "ui/kui_graphics.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A handler that logs every operation it gets, and answers `answer` to the event operations.
class LogHandler : public KCadEventHandler {
public:
    LogHandler(KAppContext* context, std::vector<std::string>* log, std::uint16_t kind = kCadEventHandler)
        : KCadEventHandler(context, nullptr, 0, kind), log(log)
    {
    }
    ~LogHandler() override { Add("deleted"); }

    int answer = 1;
    std::vector<std::string>* log;

    void Add(const std::string& what) { log->push_back(what); }
    int Event(const char* what, KEvent* e)
    {
        Add(std::string(what) + " " + std::to_string(e->type) + " " + std::to_string(e->x) + "," + std::to_string(e->y));
        return answer;
    }

    int OnPush(std::uint32_t*) override { return Add("push"), 0; }
    int OnPop(std::uint32_t*) override { return Add("pop"), 0; }
    int OnActivate(std::uint32_t*) override { return Add("activate"), 0; }
    int OnDeactivate(std::uint32_t*) override { return Add("deactivate"), 0; }
    int OnHandlerMessage(KMessage*, std::uint32_t*) override { return Add("message"), 7; }
    int OnButtonDown(KEvent* e, std::uint32_t*) override { return Event("down", e); }
    int OnButtonUp(KEvent* e, std::uint32_t*) override { return Event("up", e); }
    int OnButtonDbClick(KEvent* e, std::uint32_t*) override { return Event("dbclick", e); }
    int OnMouseMove(KEvent* e, std::uint32_t*) override { return Event("move", e); }
    int OnKeyInput(KEvent* e, std::uint32_t*) override { return Event("key", e); }
    int OnExpose(KEvent* e, std::uint32_t*) override { return Event("expose", e); }
    int OnEnter(KEvent* e, std::uint32_t*) override { return Event("enter", e); }
    int OnLeave(KEvent* e, std::uint32_t*) override { return Event("leave", e); }
    int OnMenuEvent9(KEvent* e, std::uint32_t*) override { return Event("menu9", e); }
    int OnMenuEvent10(KEvent* e, std::uint32_t*) override { return Event("menu10", e); }
    int OnScroll(KEvent* e, std::uint32_t*) override { return Event("scroll", e); }
    int OnWheel(KEvent* e, std::uint32_t*) override { return Event("wheel", e); }
    int OnPress(KEvent* e, std::uint32_t*) override { return Event("press", e); }
    int OnDragEnd(KEvent* e, std::uint32_t*) override { return Event("dragend", e); }
    int OnClick(KEvent* e, std::uint32_t*) override { return Event("click", e); }
    int OnDragStart(KEvent* e, std::uint32_t*) override { return Event("dragstart", e); }
    int OnStrokeBegin(KEvent* e) override { return Event("strokebegin", e); }
    int OnStrokeEnd(KEvent* e) override { return Event("strokeend", e); }
    int OnPointAction(KEvent* e, std::uint32_t*) override { return Event("point", e); }
};

class KappTest : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();   // the session's complaints about a missing style file
        graphics = MakeCanvas();
        g1 = MakeCanvas();
        g2 = MakeCanvas();
        g3 = MakeCanvas();
    }
    void TearDown() override
    {
        KApp::Instance()->RemoveAllContexts();
        for (KuiGraphics* canvas : canvases_) {
            if (KtkGraphics* widget = canvas->Widget()) {
                canvas->FreeSlot(0, 1);
                widget->DeleteSelf();
            }
            canvas->Release();
        }
        UiTest::TearDown();
    }

    // A UI canvas with its window device, held by the fixture (unrealised: its scroll model is its own).
    KuiGraphics* MakeCanvas()
    {
        auto* canvas = new KuiGraphics(nullptr, 200, 200, 0, 0);
        canvas->AddRef();
        canvas->AttachWindowDevice();
        canvases_.push_back(canvas);
        return canvas;
    }
    // Makes the canvas's trail of the right button since its press span width by height pixels; the
    // canvas is realised with a stroke pattern on the first call, as a toolkit canvas traces strokes only
    // then.
    void Trail(KuiGraphics* canvas, int width, int height)
    {
        if (canvas->Widget() == nullptr) {
            std::string pattern = "65 1 1 23 1\n";
            for (int cell = 0; cell < 625; ++cell)
                pattern += cell / 25 == 1 && cell % 25 >= 1 && cell % 25 <= 23 ? "1 " : "0 ";
            canvas->AddPatternFile(WriteFile("strokes.txt", pattern + "\n").c_str());
            canvas->Realize(nullptr, canvas->NewSlot());
        }
        KtkEvent press(KtkEv::ButtonPress);
        press.button = 3;
        canvas->Widget()->OnButtonPress(&press);
        KtkEvent drag(KtkEv::Drag);
        drag.button = 3;
        drag.position = {width, height};
        canvas->Widget()->OnDrag(&drag);
    }

    // A registered context of class C with one canvas named "MainCanvas" on `graphics`.
    template <typename C>
    C* MakeContext(KuiGraphics* graphics, const char* canvasName = "MainCanvas")
    {
        auto* context = new C("test", 0);
        std::uint32_t status = 0;
        context->AddToApp(&status);
        if (graphics != nullptr)
            KApp::Instance()->AddCanvas(context, new KAppCanvas(graphics, canvasName), &status);
        return context;
    }

    // Sends a message through the application object as every sender does.
    static int Send(KMessage* message) { return KApp::Instance()->Dispatch(message, &message->flags); }

    std::vector<std::string> log;
    KuiGraphics* graphics = nullptr;
    KuiGraphics* g1 = nullptr;
    KuiGraphics* g2 = nullptr;
    KuiGraphics* g3 = nullptr;

private:
    std::vector<KuiGraphics*> canvases_;
};

// A toolkit record for events made from input.
struct Input {
    explicit Input(int button = 1, int modifiers = 0)
    {
        record.button = button;
        record.modifiers = modifiers;
    }
    KtkEvent record;
};
