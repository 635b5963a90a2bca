// The peers of menus and menu bars: a Qt menu per toolkit menu (commands, check and radio items,
// cascades, headings, separators, pictures, accelerator texts) and the frame's menu bar. A chosen entry is
// posted as its command and becomes the MenuCommand event; a chosen check item toggles and a chosen radio
// item becomes its menu's set one. Key strokes matching an item's accelerator are found through the bar.
// Changes to a visible bar are redrawn once per burst.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <QPointer>

#include <memory>

class KtkKey;
class QAction;
class QMenu;
class QMenuBar;

class KtkMapMenu : public KtkMapPeer<KtkMenuPeer> {
public:
    explicit KtkMapMenu(KtkObjectBase* owner);
    ~KtkMapMenu() override;

    void InsertItem(KtkMenuItem* item, int position) override;
    void DeleteItem(int position) override;
    void EnableItem(int position, bool enabled) override;
    void CheckItem(int position, bool checked, bool radio) override;
    void UpdateAccelerator(KtkMenuItem* item, int position) override;
    int Popup(KtkWidgetBase* widget) override;
    void InsertMenu(KtkMenu*, int) override {}
    void RemoveMenu(int) override {}
    int EnableMenu(int, bool) override { return -1; }
    void SetEnabled(bool enabled) override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase*) override {}

    QMenu* GetMenu() const { return menu_; }
    // A chosen check item toggles, a chosen radio item becomes the set one.
    void OnItemChosen(KtkMenuItem* item);
    // The item whose accelerator the key stroke is (searched into enabled cascades): its MenuCommand
    // is sent; false when none matches.
    bool DispatchAccelerator(int modifiers, const KtkKey* key);

private:
    KtkMenu* menu() const;
    QAction* actionAt(int position) const;

    QMenu* menu_;
};

class KtkMapMenuBar : public KtkMapPeer<KtkMenuPeer> {
public:
    explicit KtkMapMenuBar(KtkObjectBase* owner);
    ~KtkMapMenuBar() override;

    void InsertItem(KtkMenuItem*, int) override {}
    void DeleteItem(int) override {}
    void EnableItem(int, bool) override {}
    void CheckItem(int, bool, bool) override {}
    void UpdateAccelerator(KtkMenuItem*, int) override {}
    int Popup(KtkWidgetBase*) override { return 0; }
    void InsertMenu(KtkMenu* menu, int position) override;
    void RemoveMenu(int position) override;
    int EnableMenu(int position, bool enabled) override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase*) override {}

    QMenuBar* GetMenuBar() const;
    bool DispatchAccelerator(int modifiers, const KtkKey* key);
    int GetRedrawCount() const { return redraws_; }

private:
    // One redraw of the visible bar for any number of changes in a burst.
    void requestRedraw();

    QPointer<QWidget> bar_;     // the Qt menu bar (the frame owns it once it shows it)
    // The receiver of the posted redraw: ending with the peer, it takes a request still queued along.
    std::unique_ptr<QObject> redrawContext_;
    int redrawPending_ = 0;
    int redraws_ = 0;
};

// The menu bar of a window's frame: put in place (or taken away with null).
void KtkMapPlaceMenuBar(QWidget* frame, KtkMenuBar* menuBar);
