// Test support of the layout containers: a graphic object of a given natural size that realises as a
// toolkit spacer and records every box it is given, and a fixture that starts a UI session over the
// recording platform.
#pragma once

#include "toolkit/ktk_spacer.h"
#include "ui/kui_object.h"
#include "ui/tests/kui_test_fixture.h"

#include <cstdio>
#include <map>

class SizedObject : public KuiGO {
public:
    static constexpr char kTypeName[] = "kui-sized";

    SizedObject(int width, int height, int horizontalWeight = 0, int verticalWeight = 0)
        : natural_{width, height, horizontalWeight, verticalWeight}
    {
    }
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiGO::IsA(name); }
    KuiSizeRequest* GetNaturalSize(KuiSizeRequest* size) override
    {
        *size = natural_;
        return size;
    }
    void Realize(KtkObjectBase*, int slot) override
    {
        if (SlotState(slot) == KuiSlotState::Reserved)
            widgets_.SetWidget(slot, KtkCreateSpacer(natural_.width));
    }
    void SetGeometry(const KuiBox* box, int slot) override { boxes[slot] = *box; }

    KuiSizeRequest natural_;
    std::map<int, KuiBox> boxes;
};

inline bool operator==(const KuiBox& a, const KuiBox& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline std::ostream& operator<<(std::ostream& out, const KuiBox& b)
{
    return out << "{top " << b.top << ", left " << b.left << ", bottom " << b.bottom << ", right " << b.right << "}";
}

class LayoutTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
        TakeMessages();   // the session's complaints about missing style files
    }
    // Reserves a new slot in the object and realises it there; a widget without a parent is deleted when
    // the test ends, as a window would delete it.
    int RealizeNew(KuiObject* object, KtkObjectBase* parent = nullptr)
    {
        const int slot = object->NewSlot();
        object->Realize(parent, slot);
        if (KtkObjectBase* widget = object->GetWidget(slot); widget && !widget->GetParent())
            widgets_.push_back(widget);
        return slot;
    }
    // Runs what is due from the message loop: every toolkit timer started so far that has not fired.
    void RunDeferred()
    {
        std::vector<int> ids;
        for (const std::string& call : platform.log.calls) {
            int id = 0, ms = 0;
            if (std::sscanf(call.c_str(), "timer.Start %d %d", &id, &ms) == 2)
                ids.push_back(id);
        }
        platform.log.Clear();
        for (int id : ids)
            FireTimer(id);
    }
    // Holds the object for the test's life.
    template <class T>
    T* Held(T* object)
    {
        object->AddRef();
        held_.push_back(object);
        return object;
    }
    void TearDown() override
    {
        for (auto it = held_.rbegin(); it != held_.rend(); ++it)
            (*it)->Release();
        held_.clear();
        for (KtkObjectBase* widget : widgets_)
            widget->DeleteSelf();
        widgets_.clear();
        UiTest::TearDown();
    }

private:
    std::vector<KuiBase*> held_;
    std::vector<KtkObjectBase*> widgets_;
};
