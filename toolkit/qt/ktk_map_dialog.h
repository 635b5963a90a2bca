// KtkMapDialog: the peer of a popup or dialog (and of the message boxes), on a Qt dialog. A modeless
// dialog is made by its first Show and shown and hidden from then on. A modal one runs a nested event
// loop in Show until Hide ends it: around the loop every other top-level window (or the modal dialog it
// was opened from) is disabled, socket notifications are suspended, and the dialog is the current modal
// window; modal loops nest and each restores the one it interrupted.
#pragma once

#include "toolkit/qt/ktk_map_window_base.h"

class KtkPopup;
class QDialog;

class KtkMapDialog : public KtkMapWindowBase {
public:
    explicit KtkMapDialog(KtkPopup* owner);
    ~KtkMapDialog() override;

    void CreatePeerWindow(KtkObjectBase* parent) override;
    void Show() override;
    void Hide() override;
    void AdjustSize(KgeoPoint& size) override;
    void OnCloseRequest() override;

    bool IsOwnerModal() const;
    // The nesting depth of modal loops running now.
    static int GetModalDepth();

private:
    QDialog* dialog() const;
    void placeOnScreen(KgeoPoint& position, const KgeoPoint& size) const;
    void runModal();
};
