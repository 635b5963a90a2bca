// The contents pane (CInfoView) and its tree (CContentsTree): what the open design contains, as the
// control lists it, narrowed by a wildcard filter; choosing an entry makes the control find and show it.
//
// Tree layout by open mode:
//   footprint library   Footprints > footprint...
//   panel               Board assembly > A > [Board assembly > A:X > Parts, Nets] Parts, Nets  (per top-level
//                       assembly; a panel-flagged one has Parts only), then the panel's own Parts at the root
//   board or nothing    Parts > component > pin...;  Nets > net...
// Each item carries its kind and image index (ViewerItemKind, Qt::UserRole and Qt::UserRole + 1). The
// filter (case-sensitive, whole name) applies to components, nets and footprints; a component filtered
// out takes its pins with it. A rebuild discards every item and expansion; only ApplyFilter expands.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CViewerCtl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

enum class ViewerItemKind : int { Folder = 0, Component = 1, Net = 2, Footprint = 3, Pin = 4, BoardAssembly = 5 };

constexpr int kViewerKindRole = Qt::UserRole;
constexpr int kViewerImageRole = Qt::UserRole + 1;

// True when name has two parts separated by runs of ':' (leading ':' skipped, a third part ignored); the
// parts go to first and second when given. Names of any length are split whole.
bool ViewerSplitAssemblyName(const QString& name, QString* first = nullptr, QString* second = nullptr);

class CInfoView;

class CContentsTree : public QTreeWidget {
public:
    CContentsTree(CInfoView& view, QWidget* parent);

    // The reaction to a new selection (connected to the tree's own notification).
    void OnSelChanged();

private:
    void selectTargetBoard(QTreeWidgetItem* item);

    CInfoView& view_;
};

class CInfoView : public QWidget {
public:
    struct Hooks {
        std::function<void(const QString&)> footprintShown;   // after OpenFoot: title and ruler dialog
    };

    CInfoView(CViewerCtl& control, Hooks hooks, QWidget* parent = nullptr);
    ~CInfoView() override;

    void RefreshContents();
    void ApplyFilter();
    // The filter in force (the frame empties it before the rebuild after an open).
    const QString& Filter() const { return m_strFilter; }
    void SetFilter(const QString& filter) { m_strFilter = filter; }

    CContentsTree* Tree() const { return tree_; }
    QLineEdit* FilterEdit() const { return filterEdit_; }
    QCheckBox* ZoomBox() const { return zoomBox_; }
    QPushButton* ExecuteButton() const { return execute_; }
    CViewerCtl& Control() const { return control_; }
    const Hooks& HookFunctions() const { return hooks_; }
    bool IsRebuilding() const { return rebuilding_; }

    // The control's TargetBoardID := board when a panel is open, else the empty text.
    void ApplyTargetBoard(const QString& board);
    static QTreeWidgetItem* FindAssemblyItem(QTreeWidgetItem* first, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BoardEntry {
        QString name;
        bool panel;
    };

    // parent null: at the root of the tree.
    void fillRefsAndNets(bool withNets, const std::optional<QString>& target, QTreeWidgetItem* parent);
    void insertRefsAndNets(const std::optional<QStringList>& names,
                           const std::optional<std::vector<std::int32_t>>& states,
                           const std::optional<QStringList>* nets, QTreeWidgetItem* parent);
    void fillFootprints();
    void fillBoardAssemblies(const std::optional<QStringList>& names, const std::optional<std::vector<bool>>& flags);
    void insertBoardAssembly(const BoardEntry& entry, QTreeWidgetItem* folder, const QStringList& children);
    void insertChildAssemblies(const QStringList& children, const QString& name, QTreeWidgetItem* folder);
    void insertChildAssembly(const QString& child, QTreeWidgetItem* folder);
    void addItem(QTreeWidgetItem* item, QTreeWidgetItem* parent);
    bool passes(const QString& name) const;
    void expandAll(QTreeWidgetItem* item);

    CViewerCtl& control_;
    Hooks hooks_;
    CContentsTree* tree_;
    QLabel* contentsLabel_;
    QLineEdit* filterEdit_;
    QLabel* filterLabel_;
    QPushButton* execute_;
    QCheckBox* zoomBox_;
    QString m_strFilter;
    std::unique_ptr<class KGlob> glob_;   // the filter compiled for one rebuild
    bool rebuilding_ = false;
};

// A new tree item of a kind with its text and image.
QTreeWidgetItem* ViewerMakeItem(ViewerItemKind kind, const QString& text, int image);
