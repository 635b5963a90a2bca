// The peers of the toolkit's standard dialogs: file, folder, colour and font selection on Qt's own
// dialogs. None keeps a window: showing the toolkit popup runs the Qt dialog modally (the other toolkit
// windows disabled, socket input suspended), writes the outcome into the toolkit object and answers with
// an event to the popup's handler and callback alone: Accept (17) when confirmed, Cancel (19) otherwise.
// Qt's dialogs are used in their portable form (never the desktop's native one), so that a program can
// reach the running dialog: KtkMapSetDialogScript gives tests a hook that answers it.
#pragma once

#include "toolkit/qt/ktk_map_window_base.h"

#include <functional>
#include <string>

class KtkColorDialog;
class KtkDirSelectBox;
class KtkFileSelectBox;
class KtkFontDialog;
class KtkPopup;
class QDialog;

// Called with each common dialog once it shows, inside its modal run (null: none).
void KtkMapSetDialogScript(std::function<void(QDialog*)> script);
// Runs a dialog of the binding modally (exec), the script above answering it when one is set.
int KtkMapExecDialog(QDialog& dialog);

// The filter text of a file box: "name|pattern|" per filter and one more "|", or the text for all files.
std::string KtkMapFileFilterText(const KtkFileSelectBox& box);

class KtkMapCommonDialog : public KtkMapWindowBase {
public:
    explicit KtkMapCommonDialog(KtkPopup* owner);
    void CreatePeerWindow(KtkObjectBase*) override {}
    void Hide() override {}

protected:
    // Runs a dialog modally with the toolkit's bookkeeping; true when it was accepted.
    bool runModal(QDialog& dialog);
    // Delivers Accept or Cancel to the owner's handler and callback.
    void answer(bool accepted);
    QWidget* ownerWindow() const;
};

class KtkMapFileSelectBox : public KtkMapCommonDialog {
public:
    explicit KtkMapFileSelectBox(KtkFileSelectBox* owner);
    void Show() override;
};

class KtkMapDirSelectBox : public KtkMapCommonDialog {
public:
    explicit KtkMapDirSelectBox(KtkDirSelectBox* owner);
    void Show() override;
};

class KtkMapColorDialog : public KtkMapCommonDialog {
public:
    explicit KtkMapColorDialog(KtkColorDialog* owner);
    void Show() override;
};

class KtkMapFontDialog : public KtkMapCommonDialog {
public:
    explicit KtkMapFontDialog(KtkFontDialog* owner);
    void Show() override;
};
