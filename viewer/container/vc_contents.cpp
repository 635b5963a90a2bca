// The contents pane: building the tree from the control's lists, the filter, and the reactions to a
// selection.
#include "viewer/container/vc_contents.h"

#include "foundation/k_glob.h"
#include "platform/com/com_string.h"
#include "viewer/container/vc_commands.h"
#include "viewer/container/vc_icons.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_text.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// Image indices of the tree's image list.
enum : int {
    // These numbers go to ViewerTreeImage and are stored with the item, so they must stay in step
    // with the order of the images there.
    kImagePartsFolder = 0,
    kImageNetsFolder = 1,
    kImagePlaced = 2,
    kImagePlacedOther = 3,
    kImageUnplaced = 4,
    kImageNet = 5,
    kImageFootprintsFolder = 6,
    kImageFootprint = 7,
    kImagePin = 8,
    kImageAssemblyFolder = 9,
    kImageAssembly = 10,
    kImagePanelAssembly = 11,
};

// In the list from GetAllRefs this state marks an entry as a pin of the component that precedes
// it, not as a component.
constexpr std::int32_t kPinState = -1;

// State 0 is unplaced, 1 is placed, and other values share the third image. kPinState does not get
// here, because insertRefsAndNets takes pins out first.
int componentImage(std::int32_t state)
{
    return state == 0 ? kImageUnplaced : state == 1 ? kImagePlaced : kImagePlacedOther;
}

// Relies on the role set by ViewerMakeItem. An item made without it would read as 0, which is
// Folder, and selecting it would do nothing.
ViewerItemKind kindOf(const QTreeWidgetItem* item)
{
    return static_cast<ViewerItemKind>(item->data(0, kViewerKindRole).toInt());
}

// Names are matched as bytes of the program's code set, as the pattern is.
std::string bytesOf(const QString& text)
{
    return ViewerBytes(text, ComThreadCodePage());
}

// The item after item among its siblings, or null.
QTreeWidgetItem* nextSibling(QTreeWidgetItem* item, int index)
{
    // The caller passes the item's own position, which spares a search through the siblings at
    // each step of a walk.
    if (QTreeWidgetItem* parent = item->parent())
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    QTreeWidget* tree = item->treeWidget();
    return tree && index + 1 < tree->topLevelItemCount() ? tree->topLevelItem(index + 1) : nullptr;
}

int indexOf(QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        return parent->indexOfChild(item);
    return item->treeWidget() ? item->treeWidget()->indexOfTopLevelItem(item) : -1;
}

} // namespace

// "A:X" gives A and X, and "::A::X:Y" gives the same two parts. "A:" has one part and returns
// false; on false the outputs are left untouched.
bool ViewerSplitAssemblyName(const QString& name, QString* first, QString* second)
{
    const QStringList parts = name.split(u':', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    if (first)
        *first = parts[0];
    if (second)
        *second = parts[1];
    return true;
}

// The item has no owner yet. The caller must attach it to a parent or to the tree, which then
// deletes it.
QTreeWidgetItem* ViewerMakeItem(ViewerItemKind kind, const QString& text, int image)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, kViewerKindRole, static_cast<int>(kind));
    item->setData(0, kViewerImageRole, image);
    item->setIcon(0, ViewerTreeImage(image));
    return item;
}

// ---- CContentsTree ----

CContentsTree::CContentsTree(CInfoView& view, QWidget* parent) : QTreeWidget(parent), view_(view)
{
    // The view is still being constructed at this point, since its initializer list creates the
    // tree before the zoom box. This constructor may keep the reference but must not call through
    // it.
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelChanged(); });
}

void CContentsTree::selectTargetBoard(QTreeWidgetItem* item)
{
    // The nearest assembly above the item wins: a component under A:X, which itself lies under A,
    // selects A:X. The search starts at the parent, so the item's own kind does not matter.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        if (kindOf(up) == ViewerItemKind::BoardAssembly) {
            view_.ApplyTargetBoard(up->text(0));
            return;
        }
    }
    view_.ApplyTargetBoard(QString());
}

void CContentsTree::OnSelChanged()
{
    // Clearing and refilling the tree can change the selection; without this test a rebuild could
    // start searches in the control.
    if (view_.IsRebuilding())
        return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Losing the selection is also notified, and then there is nothing to look up.
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.front();
    const QString text = item->text(0);
    const QCheckBox* zoomBox = view_.ZoomBox();
    const bool zoom = zoomBox && zoomBox->checkState() != Qt::Unchecked;
    CViewerCtl& control = view_.Control();
    bool found = true;
    switch (kindOf(item)) {
    case ViewerItemKind::Folder:
        return;
    // The target board is set before the search, so that the control already has it when SearchRef
    // or SearchNet runs. The empty second argument asks for the component itself, not for a pin.
    case ViewerItemKind::Component:
        selectTargetBoard(item);
        found = control.SearchRef(text, QString(), zoom);
        break;
    case ViewerItemKind::Net:
        selectTargetBoard(item);
        found = control.SearchNet(text, zoom);
        break;
    case ViewerItemKind::Pin:
        selectTargetBoard(item);
        // A pin's own text is just the pin name; the component name comes from its parent item.
        found = control.SearchRef(item->parent() ? item->parent()->text(0) : QString(), text, zoom);
        break;
    case ViewerItemKind::BoardAssembly:
        found = control.SearchBoardAssy(text, zoom);
        break;
    // Returns past the message below, since no search result exists here. The hook runs after
    // OpenFoot so that it sees the control with the footprint requested.
    case ViewerItemKind::Footprint:
        control.OpenFoot(text);
        if (view_.HookFunctions().footprintShown)
            view_.HookFunctions().footprintShown(text);
        return;
    }
    if (!found)
        ViewerMessage(this, {ViewerText(kStrNotVisible), QString(), QMessageBox::Ok, QMessageBox::NoIcon,
                             QMessageBox::Ok});
}

// ---- CInfoView ----

CInfoView::CInfoView(CViewerCtl& control, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      control_(control),
      hooks_(std::move(hooks)),
      tree_(new CContentsTree(*this, this)),
      contentsLabel_(new QLabel("Contents:", this)),
      filterEdit_(new QLineEdit(this)),
      filterLabel_(new QLabel("Filter:", this)),
      execute_(new QPushButton(this)),
      zoomBox_(new QCheckBox("Zoom", this))
{
    execute_->setIcon(ViewerIcon(150));
    execute_->setIconSize(QSize(16, 16));
    execute_->setToolTip("Execute");
    connect(execute_, &QPushButton::clicked, this, [this] { ApplyFilter(); });
    // Key events go first to the widget with the focus, so the pane has to watch its children to
    // notice Enter. The two labels are left out.
    for (QWidget* child : std::initializer_list<QWidget*>{tree_, filterEdit_, execute_, zoomBox_})
        child->installEventFilter(this);
    resize(200, 100);
}

// Defined here, where KGlob is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
CInfoView::~CInfoView() = default;

// Places the children by fixed offsets from the bottom and right edges. At 200 by 100 the tree is
// 197 by 23 at (3, 20), the filter field is 130 wide at y 48, the button is at x 175 and the zoom
// box at y 73. The lower bound of 0 keeps sizes from going negative in a tiny pane.
void CInfoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    contentsLabel_->setGeometry(3, 3, 57, 15);
    tree_->setGeometry(3, 20, std::max(0, cx - 3), std::max(0, cy - 77));
    zoomBox_->setGeometry(3, cy - 27, 60, 16);
    filterLabel_->setGeometry(3, cy - 50, 40, 15);
    filterEdit_->setGeometry(40, cy - 52, std::max(0, cx - 70), 19);
    execute_->setGeometry(cx - 25, cy - 52, 20, 20);
}

void CInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

bool CInfoView::eventFilter(QObject* watched, QEvent* event)
{
    // Enter anywhere in the pane applies the filter; the key then goes on as usual.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            ApplyFilter();
    }
    return QWidget::eventFilter(watched, event);
}

void CInfoView::ApplyTargetBoard(const QString& board)
{
    control_.SetTargetBoardID((control_.OpenMode() & kOpenModePanel) ? board : QString());
}

// glob_ exists just during a rebuild with a non-empty filter; without it every name passes.
bool CInfoView::passes(const QString& name) const
{
    return !glob_ || glob_->Match(bytesOf(name).c_str()) != 0;
}

void CInfoView::addItem(QTreeWidgetItem* item, QTreeWidgetItem* parent)
{
    if (parent)
        parent->addChild(item);
    else
        tree_->addTopLevelItem(item);
}

void CInfoView::RefreshContents()
{
    // Set before clear(), which can already change the selection and so call OnSelChanged.
    rebuilding_ = true;
    tree_->clear();
    glob_.reset();
    if (!m_strFilter.isEmpty())
        glob_ = std::make_unique<KGlob>(bytesOf(m_strFilter).c_str());
    const std::uint32_t mode = control_.OpenMode();
    // The library bit is tested first and therefore wins over the panel bit. With neither bit, the
    // plain parts and nets layout is used, also when nothing is open.
    if (mode & kOpenModeFootprints) {
        fillFootprints();
    } else if (mode & kOpenModePanel) {
        std::optional<QStringList> names;
        std::optional<std::vector<bool>> flags;
        control_.GetBoardAssembly(names, flags);
        fillBoardAssemblies(names, flags);
    } else {
        fillRefsAndNets(true, std::nullopt, nullptr);
    }
    // The pattern is compiled again from m_strFilter on the next rebuild, so SetFilter has no
    // visible effect until RefreshContents runs.
    glob_.reset();
    rebuilding_ = false;
}

void CInfoView::fillRefsAndNets(bool withNets, const std::optional<QString>& target, QTreeWidgetItem* parent)
{
    // GetAllRefs and GetAllNets take no board argument, so the target has to be set before them.
    // An absent target leaves the control's property as it is, unlike an empty text, which clears
    // it.
    if (target)
        ApplyTargetBoard(*target);
    std::optional<QStringList> names;
    std::optional<std::vector<std::int32_t>> states;
    control_.GetAllRefs(names, states);
    std::optional<QStringList> nets;
    if (withNets)
        nets = control_.GetAllNets();
    // A null pointer means that nets were not asked for. Either that or a missing list gives no
    // Nets folder, while an empty list gives an empty one.
    insertRefsAndNets(names, states, withNets ? &nets : nullptr, parent);
}

void CInfoView::insertRefsAndNets(const std::optional<QStringList>& names,
                                  const std::optional<std::vector<std::int32_t>>& states,
                                  const std::optional<QStringList>* nets, QTreeWidgetItem* parent)
{
    // Each folder is filled before it joins the tree, so that the view takes its items in one step.
    QTreeWidgetItem* parts = ViewerMakeItem(ViewerItemKind::Folder, ViewerText(kStrParts), kImagePartsFolder);
    // Components and their pins arrive in one flat list. Names R1, 1, 2, C1, 1 with states 1, -1,
    // -1, 0, -1 become a placed R1 with pins 1 and 2 and an unplaced C1 with pin 1.
    if (names && states) {
        QList<QTreeWidgetItem*> components;
        QList<QTreeWidgetItem*> pins;
        QTreeWidgetItem* last = nullptr;
        // last keeps pointing at the latest component that passed, even after one is filtered out.
        // This flag stops the pins of the rejected component from landing on it: with filter R*,
        // pin 1 of C1 is dropped rather than added to R1.
        bool lastFilteredOut = false;
        const auto flushPins = [&] {
            if (last && !pins.isEmpty())
                last->addChildren(pins);
            pins.clear();
        };
        // The shorter list sets the limit, so a name without a state is ignored and neither list
        // is read past its end.
        const qsizetype count = std::min<qsizetype>(names->size(), static_cast<qsizetype>(states->size()));
        for (qsizetype i = 0; i < count; ++i) {
            const QString& name = (*names)[i];
            const std::int32_t state = (*states)[static_cast<std::size_t>(i)];
            if (state == kPinState) {
                // Pins listed before any component have no owner and are skipped.
                if (last && !lastFilteredOut)
                    pins.append(ViewerMakeItem(ViewerItemKind::Pin, name, kImagePin));
                continue;
            }
            // Must come before last changes, or the collected pins would go to the next component.
            flushPins();
            if (passes(name)) {
                last = ViewerMakeItem(ViewerItemKind::Component, name, componentImage(state));
                components.append(last);
                lastFilteredOut = false;
            } else {
                lastFilteredOut = true;
            }
        }
        // No further component follows the last one to trigger the flush, so its pins are added
        // here.
        flushPins();
        parts->addChildren(components);
    }
    // The Parts folder appears even when the control gave no list.
    addItem(parts, parent);
    if (nets && nets->has_value()) {
        QTreeWidgetItem* folder = ViewerMakeItem(ViewerItemKind::Folder, ViewerText(kStrNets), kImageNetsFolder);
        QList<QTreeWidgetItem*> items;
        for (const QString& net : **nets) {
            if (passes(net))
                items.append(ViewerMakeItem(ViewerItemKind::Net, net, kImageNet));
        }
        folder->addChildren(items);
        addItem(folder, parent);
    }
    // Undoes the disabling by fillFootprints when another kind of design is shown after a library.
    zoomBox_->setEnabled(true);
}

void CInfoView::fillFootprints()
{
    const std::optional<QStringList> names = control_.GetAllFoots();
    QTreeWidgetItem* folder =
        ViewerMakeItem(ViewerItemKind::Folder, ViewerText(kStrFootprints), kImageFootprintsFolder);
    if (names) {
        QList<QTreeWidgetItem*> items;
        for (const QString& name : *names) {
            if (passes(name))
                items.append(ViewerMakeItem(ViewerItemKind::Footprint, name, kImageFootprint));
        }
        folder->addChildren(items);
    }
    tree_->addTopLevelItem(folder);
    // Choosing a footprint ignores the zoom setting, so the box is disabled.
    zoomBox_->setEnabled(false);
}

void CInfoView::fillBoardAssemblies(const std::optional<QStringList>& names,
                                    const std::optional<std::vector<bool>>& flags)
{
    if (!names || !flags)
        return;
    QTreeWidgetItem* folder =
        ViewerMakeItem(ViewerItemKind::Folder, ViewerText(kStrBoardAssembly), kImageAssemblyFolder);
    // The folder joins the tree before it is filled, because insertBoardAssembly starts its lookup
    // from the tree's first root item.
    tree_->addTopLevelItem(folder);
    std::vector<BoardEntry> topLevel;
    QStringList children;
    // Names are sorted into two groups first, so a child may be listed before its parent. From
    // A:X, A, B come the top-level entries A and B and the child A:X. A name with no flag counts
    // as not a panel.
    for (qsizetype i = 0; i < names->size(); ++i) {
        const QString& name = (*names)[i];
        if (ViewerSplitAssemblyName(name))
            children.append(name);
        else
            topLevel.push_back({name, static_cast<std::size_t>(i) < flags->size() && (*flags)[static_cast<std::size_t>(i)]});
    }
    for (const BoardEntry& entry : topLevel)
        insertBoardAssembly(entry, folder, children);
    // The loop leaves the target on the last assembly handled. It is emptied so that the Parts
    // folder at the root is filled for the panel itself.
    control_.SetTargetBoardID(QString());
    fillRefsAndNets(false, std::nullopt, nullptr);
}

void CInfoView::insertBoardAssembly(const BoardEntry& entry, QTreeWidgetItem* folder, const QStringList& children)
{
    if (ViewerSplitAssemblyName(entry.name))
        return;
    QTreeWidgetItem* item = ViewerMakeItem(ViewerItemKind::BoardAssembly, entry.name,
                                           entry.panel ? kImagePanelAssembly : kImageAssembly);
    // Attached before the next call, which finds this item again by walking the tree.
    folder->addChild(item);
    // Children go in ahead of the assembly's own lists, so their folder stands above Parts and
    // Nets. They also move the target board, which the following call sets back to this assembly.
    insertChildAssemblies(children, entry.name, tree_->topLevelItem(0));
    fillRefsAndNets(!entry.panel, entry.name, item);
}

void CInfoView::insertChildAssemblies(const QStringList& children, const QString& name, QTreeWidgetItem* first)
{
    // Created on the first matching child and then reused, so an assembly without children gets no
    // empty folder.
    QTreeWidgetItem* subFolder = nullptr;
    for (const QString& child : children) {
        QString parentName;
        if (!ViewerSplitAssemblyName(child, &parentName) || parentName != name)
            continue;
        if (!subFolder) {
            QTreeWidgetItem* assembly = FindAssemblyItem(first, name);
            if (!assembly)
                return;
            subFolder =
                ViewerMakeItem(ViewerItemKind::Folder, ViewerText(kStrBoardAssembly), kImageAssemblyFolder);
            assembly->addChild(subFolder);
        }
        insertChildAssembly(child, subFolder);
    }
}

// The full name serves as both the item text and the target board. Nesting ends here: A:X:Y also
// has A as its first part, so it is placed beside A:X and not below it.
void CInfoView::insertChildAssembly(const QString& child, QTreeWidgetItem* folder)
{
    QTreeWidgetItem* item = ViewerMakeItem(ViewerItemKind::BoardAssembly, child, kImageAssembly);
    folder->addChild(item);
    fillRefsAndNets(true, child, item);
}

QTreeWidgetItem* CInfoView::FindAssemblyItem(QTreeWidgetItem* first, const QString& text)
{
    // The walk goes along siblings and, past the last one, down to that one's first child.
    QTreeWidgetItem* item = first;
    // index follows the item's position among its siblings: it grows by one on each step sideways
    // and returns to 0 on the step down.
    int index = item ? indexOf(item) : -1;
    while (item) {
        if (kindOf(item) == ViewerItemKind::BoardAssembly && item->text(0) == text)
            return item;
        if (QTreeWidgetItem* next = nextSibling(item, index)) {
            item = next;
            ++index;
        } else {
            // Children of an item that has a later sibling are not visited. From the root folder
            // holding A and B, the walk sees the folder, A, B and then B's first child. That
            // suffices for a newly added assembly, which is the last in its folder.
            item = item->childCount() > 0 ? item->child(0) : nullptr;
            index = 0;
        }
    }
    return nullptr;
}

// Text typed in the field takes effect here and not before. The rebuild leaves the new items
// collapsed, hence the expansion afterwards; starting at the first root item covers the other
// roots as its siblings.
void CInfoView::ApplyFilter()
{
    m_strFilter = filterEdit_->text();
    RefreshContents();
    if (tree_->topLevelItemCount() > 0)
        expandAll(tree_->topLevelItem(0));
}

void CInfoView::expandAll(QTreeWidgetItem* item)
{
    // Components stay collapsed, so their pins stay hidden.
    for (int index = indexOf(item); item; item = nextSibling(item, index++)) {
        // continue still runs the loop's step, so the siblings after a component are visited.
        if (kindOf(item) == ViewerItemKind::Component)
            continue;
        item->setExpanded(true);
        // Passing the first child is enough, as the called loop goes through the rest of that
        // level.
        if (item->childCount() > 0)
            expandAll(item->child(0));
    }
}
