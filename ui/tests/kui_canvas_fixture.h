// Test support of the UI canvas: a handler that writes every call it receives as one line, and a
// fixture that makes a canvas and realises it on the recording platform.
#pragma once

#include "toolkit/ktk_graphics.h"
#include "ui/kui_graphics.h"
#include "ui/tests/kui_test_fixture.h"

#include <string>
#include <vector>

class RecordingHandler : public KuiGraphicsHandler {
public:
    void OnMotion(KuiGraphics*, KuiEvent* e) override { add("Motion", e); }
    void OnButtonDown(KuiGraphics*, KuiEvent* e) override
    {
        add("ButtonDown", e);
        if (consume)
            e->SetHandled(1);
    }
    void OnButtonMotion(KuiGraphics*, KuiEvent* e) override { add("ButtonMotion", e); }
    void OnButtonUp(KuiGraphics*, KuiEvent* e) override { add("ButtonUp", e); }
    void OnKeyInput(KuiGraphics*, KuiEvent* e) override { add("Key", e); }
    void OnButtonDbClick(KuiGraphics*, KuiEvent* e) override { add("DoubleClick", e); }
    void OnEnter(KuiGraphics*, KuiEvent* e) override { add("Enter", e); }
    void OnLeave(KuiGraphics*, KuiEvent* e) override { add("Leave", e); }
    void OnWheel(KuiGraphics*, int up, KuiEvent* e) override { add("Wheel up=" + std::to_string(up), e); }
    void OnScroll(KuiGraphics*, int axis, int code) override
    {
        calls.push_back("Scroll axis=" + std::to_string(axis) + " code=" + std::to_string(code));
    }
    void OnMenuEvent(KuiGraphics*, KuiEvent* e) override { add("MenuEvent", e); }
    void OnMenuSignal(KuiGraphics*) override { calls.push_back("MenuSignal"); }
    void OnExpose(KuiGraphics*, const KuiBox* area, const KuiBox* exposed) override
    {
        calls.push_back("Expose " + box(*area) + " " + box(*exposed));
    }

    static std::string box(const KuiBox& b)
    {
        return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + "," +
               std::to_string(b.bottom) + ")";
    }

    std::vector<std::string> calls;
    bool consume = false;
    // The fields of the last event: type, button, key state, character, special flag and code, detail,
    // position.
    std::string last;

private:
    void add(const std::string& name, const KuiEvent* e)
    {
        calls.push_back(name);
        last = "type=" + std::to_string(e->Type()) + " button=" + std::to_string(e->Button()) +
               " state=" + std::to_string(e->KeyState()) + " char=" + std::to_string(e->Key().Character()) +
               " special=" + std::to_string(e->Key().IsSpecial()) + "/" + std::to_string(e->Key().SpecialCode()) +
               " detail=" + std::to_string(e->Detail()) + " at=" + std::to_string(e->Position().x) + "," +
               std::to_string(e->Position().y);
    }
};

class CanvasTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
        handler = new RecordingHandler;
        handler->AddRef();
    }
    void TearDown() override
    {
        ReleaseCanvas();
        handler->Release();
        UiTest::TearDown();
    }

    // A canvas (held by the test), unrealised.
    KuiGraphics* MakeCanvas(int width = 300, int height = 200, int verticalBar = 0, int horizontalBar = 0)
    {
        canvas = new KuiGraphics(handler, width, height, verticalBar, horizontalBar);
        canvas->AddRef();
        return canvas;
    }
    // Realises the canvas in a new slot; answers its toolkit canvas.
    KtkGraphics* Realize()
    {
        const int slot = canvas->NewSlot();
        canvas->Realize(nullptr, slot);
        slots.push_back(slot);
        widgets.push_back(canvas->Widget());
        return canvas->Widget();
    }
    // Frees the canvas's slots and deletes their toolkit canvases (their window tree's job), then the canvas.
    void ReleaseCanvas()
    {
        if (!canvas)
            return;
        for (int slot : slots)
            canvas->FreeSlot(slot, 1);
        for (KtkGraphics* w : widgets)
            w->DeleteSelf();
        slots.clear();
        widgets.clear();
        canvas->Release();
        canvas = nullptr;
    }
    // Dispatches a toolkit event to the latest toolkit canvas, as its window would.
    void Send(KtkEvent& event)
    {
        event.target = canvas->Widget();
        toolkit->GetDispatcher()->Dispatch(&event);
    }

    RecordingHandler* handler = nullptr;
    KuiGraphics* canvas = nullptr;
    std::vector<int> slots;
    std::vector<KtkGraphics*> widgets;
};
