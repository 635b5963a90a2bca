// The comment list dialog (template 205): the design's comments as the core has them when the dialog
// opens; picking one shows its number, user and host and makes the core jump to it on the canvas while the
// dialog stays open. OK closes it; the close box acts as cancel.
#include "viewer/control/hbv_qt_platform.h"

#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_qt_template_dialog.h"

#include <QApplication>
#include <QListWidget>

#include "viewer/core/api/khbv_entry_arrays.h"

void HbvQtPlatform::RunCommentList(const HbvCore& core, KhbvContext* context)
{
    if (!context)
        return;
    HbvTemplateDialog dialog(205);
    KhbvCommentEntryArray comments;
    core.GetComments(context, comments);
    QListWidget* list = dialog.ListBox(203);
    if (!list)
        return;
    for (int i = 0; i < comments.Count(); ++i)
        list->addItem(dialog.FromBytes(comments.At(i).text.Text() ? comments.At(i).text.Text() : ""));
    const auto pick = [&](int row) {
        if (row < 0 || row >= comments.Count())
            return;
        const KhbvCommentEntry& entry = comments.At(row);
        dialog.SetText(204, std::to_string(entry.number));
        dialog.SetText(205, entry.userName.Text() ? entry.userName.Text() : "");
        dialog.SetText(206, entry.hostName.Text() ? entry.hostName.Text() : "");
        core.JumpToComment(context, entry.number);
    };
    // A click picks, also the comment already picked (it jumps again); keys pick as they move.
    QObject::connect(list, &QListWidget::itemClicked, &dialog, [&](QListWidgetItem* item) { pick(list->row(item)); });
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int row) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            pick(row);
    });
    dialog.exec();
}
