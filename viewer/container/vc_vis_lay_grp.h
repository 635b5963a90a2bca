// The visible-layer group dialogs: CVisLayGrp (modeless) lists the named groups of visible layers that the
// control knows, selects one, makes a new group from the layers visible now (through CNewVisLayGrp) and
// deletes groups. Each entry records whether the group is the user's (flag 1: made in the viewer and kept
// in the design's parameter file; drawn bold, the only ones that can be deleted) or the design's own
// (flag 0).
#pragma once

#include <QDialog>
#include <QListWidget>

class CViewerCtl;
class QLineEdit;
class QToolButton;

// The item data role of an entry's flag.
constexpr int kViewerGroupFlagRole = Qt::UserRole;
// The longest group name, in bytes of the program's code set.
constexpr int kViewerGroupNameMaxBytes = 64;

// The list box: entries of one line in the order of insertion, the user's groups in bold, the entry with
// the focus framed in amber.
class CVisLayGrpLBox : public QListWidget {
public:
    explicit CVisLayGrpLBox(QWidget* parent);
};

class CVisLayGrp : public QDialog {
public:
    CVisLayGrp(CViewerCtl& control, QWidget* owner);

    void FillGroups();
    void ClearGroups();
    void UpdateControls();
    void UpdateDeleteButton();
    void OnSelChangeGroups();
    void OnCreateGroup();
    void OnDeleteGroup();

    CVisLayGrpLBox* List() const { return list_; }
    QToolButton* CreateButton() const { return create_; }
    QToolButton* DeleteButton() const { return delete_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The selected entry, or null.
    QListWidgetItem* selectedGroup() const;

    CViewerCtl& control_;
    CVisLayGrpLBox* list_;
    QToolButton* create_;
    QToolButton* delete_;
};

class CNewVisLayGrp : public QDialog {
public:
    CNewVisLayGrp(CViewerCtl& control, QWidget* parent);

    // Checks the name, makes the group and ends the dialog, or says why not and stays open.
    void OnOK();
    QLineEdit* NameEdit() const { return name_; }

private:
    CViewerCtl& control_;
    QLineEdit* name_;
};
