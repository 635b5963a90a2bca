// The pin selection dialog.
#include "viewer/container/vc_pin_sel.h"

#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr std::uint32_t kDialog = 141;
}

CPinSel::CPinSel(CViewerCtl& control, QWidget* parent) : QDialog(parent), control_(control), list_(new QListWidget(this))
{
    setWindowTitle(ViewerDialogText(kDialog, 0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ViewerDialogText(kDialog, 1008), this));
    layout->addWidget(list_);
    auto* close = new QPushButton(ViewerDialogText(kDialog, 1), this);
    close->setDefault(true);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A choice of the user selects an entry; the current entry that the list sets when it takes the focus
    // selects nothing, so opening the dialog searches no pin.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangePins(); });
    resize(190, 240);
    OnInitDialog();
}

void CPinSel::OnInitDialog()
{
    list_->clear();
    if (const std::optional<QStringList> pins = control_.GetAllPins())
        list_->addItems(*pins);
}

void CPinSel::OnSelChangePins()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty())
        control_.SearchPin(selected.front()->text(), false);
}
