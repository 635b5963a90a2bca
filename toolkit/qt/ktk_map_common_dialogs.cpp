// File, folder, colour and font dialogs run for the toolkit's standard dialogs.
#include "toolkit/qt/ktk_map_common_dialogs.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_std_dialogs.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QTimer>

namespace {

// Runs Qt's own selection dialogs on behalf of toolkit popups. Each Show reads its settings from
// the owning toolkit object, builds a Qt dialog on the stack, runs it through runModal, writes the
// outcome back into the owner and calls answer last, so that whoever handles the Accept or Cancel
// event finds the result already stored. The hook kept here is shared by all of them:
// KtkMapExecDialog consults it before each run.
std::function<void(QDialog*)> dialogScript;

}  // namespace

void KtkMapSetDialogScript(std::function<void(QDialog*)> script) { dialogScript = std::move(script); }

int KtkMapExecDialog(QDialog& dialog)
{
    // The zero timer can fire only when an event loop runs, which is the one inside exec, so the
    // script meets a running dialog. The dialog is the timer's context object: if it is destroyed
    // first, the call is dropped.
    if (dialogScript)
        QTimer::singleShot(0, &dialog, [&dialog] { dialogScript(&dialog); });
    return dialog.exec();
}

// Two filters, Text with *.txt and Logs with *.log, give "Text|*.txt|Logs|*.log||"; the last bar
// closes the list.
std::string KtkMapFileFilterText(const KtkFileSelectBox& box)
{
    if (box.GetFilterCount() == 0)
        return "All Files (*.*)|*.*||";
    std::string text;
    for (int i = 0; i < box.GetFilterCount(); ++i)
        text += std::string(box.GetFilterName(i)) + "|" + box.GetFilterPattern(i) + "|";
    return text + "|";
}

KtkMapCommonDialog::KtkMapCommonDialog(KtkPopup* owner) : KtkMapWindowBase(owner) {}

// The popup has no window of its own here (CreatePeerWindow does nothing), so the Qt dialog is
// parented to the window of the popup's parent object.
QWidget* KtkMapCommonDialog::ownerWindow() const { return WindowOf(GetOwner()->GetParentObject()); }

// The hold taken before the run must be handed back after it, whatever the outcome; it carries
// what KtkMapLeaveModal needs to undo the entry.
bool KtkMapCommonDialog::runModal(QDialog& dialog)
{
    const KtkMapModalHold hold = KtkMapEnterModal(&dialog);
    const bool accepted = KtkMapExecDialog(dialog) == QDialog::Accepted;
    KtkMapLeaveModal(hold, ownerWindow());
    return accepted;
}

// Without a session no event is delivered. The event lives on the stack and is gone once
// DispatchToHandler returns.
void KtkMapCommonDialog::answer(bool accepted)
{
    KtkEvent event(accepted ? KtkEv::Accept : KtkEv::Cancel);
    event.target = GetOwner();
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->DispatchToHandler(&event);
}

// ---- Files ----

KtkMapFileSelectBox::KtkMapFileSelectBox(KtkFileSelectBox* owner) : KtkMapCommonDialog(owner) {}

void KtkMapFileSelectBox::Show()
{
    auto* box = static_cast<KtkFileSelectBox*>(GetOwner());
    QStringList filters;
    // Qt wants the patterns in parentheses and separated by blanks: the name Images with
    // "*.png;*.jpg" becomes "Images (*.png *.jpg)".
    for (int i = 0; i < box->GetFilterCount(); ++i)
        filters << KtkMapText(box->GetFilterName(i)) + " (" + KtkMapText(box->GetFilterPattern(i)).replace(';', ' ') + ")";
    if (filters.isEmpty())
        filters << "All Files (*)";
    // The current directory is written into the box itself, so the owner sees it afterwards even
    // when the dialog is cancelled.
    if (!*box->GetDirectory())
        box->SetDirectory(QDir::currentPath().toLocal8Bit().constData());
    QFileDialog dialog(ownerWindow(), KtkMapText(box->GetTitle()), QString::fromLocal8Bit(box->GetDirectory()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(KtkMapText(box->GetDefaultExtension()));
    // Mode 1 opens existing files; every other value saves, where AnyFile also admits a name that
    // does not exist yet.
    if (box->GetMode() == 1) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(box->IsMultiSelect() == 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (*box->GetFileName())
        dialog.selectFile(QString::fromLocal8Bit(box->GetFileName()));
    // Reset before the run and set again only on acceptance, so that a cancelled dialog does not
    // pass on the path of an earlier one.
    box->SetResult(nullptr);
    const bool accepted = runModal(dialog);
    if (accepted) {
        std::vector<KString> paths;
        for (const QString& file : dialog.selectedFiles())
            paths.emplace_back(file.toLocal8Bit().constData());
        if (box->IsMultiSelect() == 1)
            box->SetResults(paths);
        else if (!paths.empty())
            box->SetResult(paths.front().Text());
    }
    answer(accepted);
}

// ---- Folders ----

KtkMapDirSelectBox::KtkMapDirSelectBox(KtkDirSelectBox* owner) : KtkMapCommonDialog(owner) {}

void KtkMapDirSelectBox::Show()
{
    auto* box = static_cast<KtkDirSelectBox*>(GetOwner());
    const bool japanese = KGetMbCodeSet() == KMbCodeSetSjis;
    QString title = KtkMapText(box->GetTitle());
    if (title.isEmpty())
        title = japanese ? QString::fromUtf8("ディレクトリの選択") : QString("Directory selection");
    QFileDialog dialog(ownerWindow(), title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, japanese ? QString::fromUtf8("ディレクトリ:") : QString("Directory:"));
    // A folder that is empty or no longer exists is not passed on; the dialog then keeps its own
    // starting directory.
    const QString initial = QString::fromLocal8Bit(box->GetPath());
    if (!initial.isEmpty() && QDir(initial).exists())
        dialog.setDirectory(initial);
    // Acceptance without a selected folder counts as a cancel. The path and the event below both
    // follow this flag, so an Accept comes with a path and a Cancel with an empty one.
    const bool accepted = runModal(dialog) && !dialog.selectedFiles().isEmpty();
    box->SetPath(accepted ? dialog.selectedFiles().front().toLocal8Bit().constData() : "");
    answer(accepted);
}

// ---- Colours ----

KtkMapColorDialog::KtkMapColorDialog(KtkColorDialog* owner) : KtkMapCommonDialog(owner) {}

void KtkMapColorDialog::Show()
{
    auto* box = static_cast<KtkColorDialog*>(GetOwner());
    int r, g, b;
    box->GetInitialColor().GetRGB(r, g, b);
    // 257 is 65535 / 255, so it maps 16-bit components to 8 bits and back: 65535 becomes 255 and
    // returns as 65535. Values between the steps lose their remainder: 32768 becomes 127, which
    // would return as 32639.
    QColorDialog dialog(QColor(r / 257, g / 257, b / 257), ownerWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool accepted = runModal(dialog);
    if (accepted) {
        const QColor chosen = dialog.currentColor();
        box->SetResultRGB(chosen.red() * 257, chosen.green() * 257, chosen.blue() * 257);
    } else {
        box->ClearResult();
    }
    answer(accepted);
}

// ---- Fonts ----

KtkMapFontDialog::KtkMapFontDialog(KtkFontDialog* owner) : KtkMapCommonDialog(owner) {}

void KtkMapFontDialog::Show()
{
    auto* box = static_cast<KtkFontDialog*>(GetOwner());
    QFont initial(KtkMapText(box->GetFontName()));
    if (box->GetFontSize() > 0)
        initial.setPixelSize(box->GetFontSize());
    QFontDialog dialog(initial, ownerWindow());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const bool accepted = runModal(dialog);
    if (accepted) {
        const QFont chosen = dialog.currentFont();
        // The size is stored in tenths of a point, rounded to the nearest: 10.5 points become 105.
        box->SetFont(KtkMapBytes(chosen.family()).c_str(), static_cast<int>(chosen.pointSizeF() * 10.0 + 0.5));
    } else {
        box->SetFont("", 0);
    }
    answer(accepted);
}
