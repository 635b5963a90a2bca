// Test support for the control peers: a modeless dialog whose content is a row panel, shown offscreen,
// and a log of the toolkit events the peers send (kind, target, item and value of each).
#pragma once

#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_object_base.h"

#include <QWidget>

#include <algorithm>
#include <vector>

struct KtkMapSeenEvent {
    int kind;
    void* target;
    void* item;
    int value;
};

class KtkMapPeerTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        KtkMapTest::SetUp();
        KtkGetSession()->AddHook(&KtkMapPeerTest::hook, this);
        const KgeoPoint size{400, 300};
        dialog = KtkCreateDialog("peers", nullptr, &size, 0);
        content = KtkCreateAlignPanel(1, 4, nullptr);
        dialog->SetContent(content);
    }
    void TearDown() override
    {
        delete dialog;
        KtkMapTest::TearDown();
    }
    // Adds the object to the dialog's row, shows the dialog and answers the object's window.
    QWidget* ShowWith(KtkObjectBase* object)
    {
        content->Add(object);
        dialog->Show();
        object->Show();     // the dialog may be up already
        content->Layout();
        Settle();
        return KtkMapObjectBase::WindowOf(object);
    }
    std::vector<KtkMapSeenEvent> Of(int kind) const
    {
        std::vector<KtkMapSeenEvent> found;
        std::copy_if(seen.begin(), seen.end(), std::back_inserter(found), [kind](const KtkMapSeenEvent& e) { return e.kind == kind; });
        return found;
    }
    int Count(int kind) const { return static_cast<int>(Of(kind).size()); }

    KtkDialog* dialog = nullptr;
    KtkAlignPanel* content = nullptr;
    std::vector<KtkMapSeenEvent> seen;

private:
    static void hook(void* data, KtkEvent* e)
    {
        static_cast<KtkMapPeerTest*>(data)->seen.push_back({e->kind, e->target, e->item, e->value});
    }
};
