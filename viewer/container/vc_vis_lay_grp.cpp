// The visible-layer group dialogs and their list box.
#include "viewer/container/vc_vis_lay_grp.h"

#include "platform/com/com_string.h"
#include "viewer/container/vc_commands.h"
#include "viewer/container/vc_icons.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_text.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dialog numbers for ViewerDialogText, which takes a second number for the item; 0 gives the
// window title.
constexpr std::uint32_t kGroupsDialog = 147;
constexpr std::uint32_t kNewDialog = 149;

// Draws an entry: bold for the user's groups, the highlight colours when selected, an amber frame
// (255, 208, 0) around the entry with the focus.
class GroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // An entry without a flag was not added by FillGroups and is left undrawn.
        if (!index.data(kViewerGroupFlagRole).isValid())
            return;
        // The font, pen and brush set below must not carry over to the next entry, hence the save
        // and the restore at the end.
        painter->save();
        QFont font = option.font;
        if (index.data(kViewerGroupFlagRole).toInt() == 1)
            font.setWeight(QFont::Bold);
        painter->setFont(font);
        const bool selected = option.state & QStyle::State_Selected;
        // The background goes first, since the base class is not asked to paint and the text would
        // otherwise land on old pixels.
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QColor(255, 208, 0));
            painter->setBrush(Qt::NoBrush);
            // A one-pixel pen draws past the right and bottom of its rectangle: for an entry of
            // 100 by 16 it would cover 101 by 17 pixels. Shrinking by one keeps the frame inside.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // One line of the list's own font.
        return {QStyledItemDelegate::sizeHint(option, index).width(), QFontMetrics(option.font).height()};
    }
};

// The parent widget owns the button and deletes it. The size equals the one that resizeEvent sets.
QToolButton* iconButton(std::uint32_t icon, std::uint32_t tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(ViewerIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(ViewerText(tip));
    button->resize(26, 24);
    return button;
}

// The limit counts bytes in the thread's code page, not characters: 40 characters of two bytes
// each make 80 and exceed 64.
int byteLength(const QString& text)
{
    return static_cast<int>(ViewerBytes(text, ComThreadCodePage()).size());
}

void warnParameterFile(QWidget* parent)
{
    ViewerMessage(parent, {ViewerText(kStrNoParamRight), "Warning", QMessageBox::Ok, QMessageBox::Warning,
                           QMessageBox::Ok});
}

} // namespace

CVisLayGrpLBox::CVisLayGrpLBox(QWidget* parent) : QListWidget(parent)
{
    // The list does not take ownership of a delegate, so the delegate gets the list as its parent.
    setItemDelegate(new GroupDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The list and both buttons are made in the initialiser list, because resizeEvent uses all three.
// The control is held by reference and must outlive the dialog.
CVisLayGrp::CVisLayGrp(CViewerCtl& control, QWidget* owner)
    : QDialog(owner, Qt::Tool),
      control_(control),
      list_(new CVisLayGrpLBox(this)),
      create_(iconButton(148, kStrNewGroup, this)),
      delete_(iconButton(149, kStrDeleteGroup, this))
{
    setWindowTitle(ViewerDialogText(kGroupsDialog, 0));
    auto* label = new QLabel(ViewerDialogText(kGroupsDialog, 9001), this);
    label->move(7, 4);
    list_->move(7, 22);
    // Only a selection chooses a group: the current entry that the list sets when it takes the focus (as
    // when the dialog is shown) selects nothing and leaves the visible layers alone.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangeGroups(); });
    connect(create_, &QToolButton::clicked, this, [this] { OnCreateGroup(); });
    connect(delete_, &QToolButton::clicked, this, [this] { OnDeleteGroup(); });
    resize(288, 228);
    FillGroups();
    UpdateDeleteButton();
}

void CVisLayGrp::ClearGroups()
{
    // Signals are blocked so that losing the selection while clearing does not run
    // OnSelChangeGroups.
    list_->blockSignals(true);
    list_->clear();
    list_->blockSignals(false);
    UpdateControls();
}

void CVisLayGrp::FillGroups()
{
    ClearGroups();
    // ClearGroups has unblocked the signals again, so they are blocked anew while the entries are
    // added.
    list_->blockSignals(true);
    // The user's groups come first, then the design's own. With A and B from the user and C from
    // the design, the list reads A, B, C with flags 1, 1, 0. A half that cannot be read is
    // skipped.
    for (const bool org : {true, false}) {
        if (const std::optional<QStringList> names = control_.GetVisLayerGroups(org)) {
            for (const QString& name : *names) {
                auto* item = new QListWidgetItem(name);
                item->setData(kViewerGroupFlagRole, org ? 1 : 0);
                list_->addItem(item);
            }
        }
    }
    list_->blockSignals(false);
    UpdateControls();
    // This must follow UpdateControls, which enables the delete button by the open mode alone;
    // here it is narrowed to a selected group of the user.
    UpdateDeleteButton();
}

void CVisLayGrp::UpdateControls()
{
    // A control that does not answer gives mode 0, which disables the list and both buttons.
    const bool shown = (control_.OpenMode() & kOpenModeDisplayed) != 0;
    list_->setEnabled(shown);
    create_->setEnabled(shown);
    delete_->setEnabled(shown);
}

QListWidgetItem* CVisLayGrp::selectedGroup() const
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // The list allows a single selection, so the first entry is the only one.
    return selected.isEmpty() ? nullptr : selected.front();
}

void CVisLayGrp::UpdateDeleteButton()
{
    const QListWidgetItem* item = selectedGroup();
    delete_->setEnabled(item && item->data(kViewerGroupFlagRole).toInt() == 1);
}

void CVisLayGrp::OnSelChangeGroups()
{
    // The flag goes along with the name, as the same value with which FillGroups asked the control
    // for this entry. With nothing selected the control is left alone and only the button is
    // updated.
    if (const QListWidgetItem* item = selectedGroup())
        control_.SelectVisLayerGroup(item->text(), item->data(kViewerGroupFlagRole).toInt() == 1);
    UpdateDeleteButton();
}

void CVisLayGrp::OnCreateGroup()
{
    CNewVisLayGrp dialog(control_, this);
    // Accepted means that the control has made the group; after a cancel the list and its
    // selection stay as they are.
    if (dialog.exec() == QDialog::Accepted)
        FillGroups();
}

void CVisLayGrp::OnDeleteGroup()
{
    const QListWidgetItem* item = selectedGroup();
    // Checked here too and not just by the button's state, because this method is public and can
    // be called directly.
    if (!item || item->data(kViewerGroupFlagRole).toInt() != 1)
        return;
    // The name is copied now, since the entry must not be used after the message box: events run
    // while it is open, and a refill would delete the entry.
    const QString name = item->text();
    QString question = ViewerText(kStrDeleteQuestion);
    question.replace("%s", name);
    const QMessageBox::StandardButton answer =
        ViewerMessage(this, {question, ViewerText(kStrConfirm), QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Information, QMessageBox::Cancel});
    if (answer != QMessageBox::Ok)
        return;
    if (control_.DeleteVisLayerGroup(name) == 1)
        warnParameterFile(this);
    // The list is read again from the control instead of dropping the entry by hand, so it shows
    // what the control really holds, also after the warning.
    FillGroups();
}

void CVisLayGrp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // The list's right and bottom edges keep the distance of its client area from the dialog's left and
    // top edges (plus 14 pixels at the bottom, above the buttons).
    const QPoint origin = list_->pos();
    const QPoint client = list_->viewport()->mapTo(this, QPoint(0, 0));
    // With the list at (7, 22), a frame of one pixel and a dialog of 288 by 228, this gives
    // 288-8-7 = 273 by 228-23-14-22 = 169. The lower bound of 0 keeps a very small dialog from
    // asking for a negative size.
    list_->resize(std::max(0, cx - client.x() - origin.x()), std::max(0, cy - client.y() - 14 - origin.y()));
    // The buttons hang on the bottom right corner: in a dialog 288 by 228 they start at x 212 and
    // 251, both at y 192.
    create_->setGeometry(cx - 76, cy - 36, 26, 24);
    delete_->setGeometry(cx - 37, cy - 36, 26, 24);
}

CNewVisLayGrp::CNewVisLayGrp(CViewerCtl& control, QWidget* parent)
    : QDialog(parent), control_(control), name_(new QLineEdit(this))
{
    setWindowTitle(ViewerDialogText(kNewDialog, 0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ViewerDialogText(kNewDialog, 9001), this));
    layout->addWidget(new QLabel(ViewerDialogText(kNewDialog, 9002), this));
    layout->addWidget(name_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(ViewerDialogText(kNewDialog, 2), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // OK leads to OnOK and not straight to accept, so the dialog cannot end as accepted without a
    // group having been asked for.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CNewVisLayGrp::OnOK()
{
    const QString name = name_->text();
    const int length = byteLength(name);
    // Exactly 64 bytes still pass. On a refusal the dialog stays open with the text as typed.
    if (length == 0 || length > kViewerGroupNameMaxBytes) {
        ViewerMessage(this, {ViewerText(kStrGroupNameLength), "Error", QMessageBox::Ok, QMessageBox::Critical,
                             QMessageBox::Ok});
        return;
    }
    const std::int32_t answer = control_.CreateVisLayerGroup(name);
    // The name is taken, so the dialog stays open for another one.
    if (answer == -1) {
        ViewerMessage(this, {ViewerText(kStrGroupExists), "Error", QMessageBox::Ok, QMessageBox::Critical,
                             QMessageBox::Ok});
        return;
    }
    // The warning does not stop the dialog from being accepted, so CVisLayGrp still reads the
    // groups again.
    if (answer == 1)
        warnParameterFile(this);
    accept();
}
