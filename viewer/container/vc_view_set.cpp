// The canvas settings dialog.
#include "viewer/container/vc_view_set.h"

#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows three canvas switches of the control as check boxes and writes them back only on OK. The
// constructor creates the boxes and then has OnInitDialog fill them from the control; OnOK sends
// all three in one call before it closes the dialog, and rejecting sends nothing.
constexpr std::uint32_t kDialog = 142;
}

CViewSet::CViewSet(CViewerCtl& control, QWidget* parent) : QDialog(parent), control_(control)
{
    setWindowTitle(ViewerDialogText(kDialog, 0));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        // Text ids 1012 to 1014 follow the box index, so reordering the boxes also changes their
        // captions.
        boxes_[i] = new QCheckBox(ViewerDialogText(kDialog, 1012 + static_cast<std::uint32_t>(i)), this);
        layout->addWidget(boxes_[i]);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(ViewerDialogText(kDialog, 2), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    OnInitDialog();
}

void CViewSet::OnInitDialog()
{
    const ViewerViewSettings settings = control_.GetViewSettings();
    boxes_[0]->setChecked(settings.horizontal);
    boxes_[1]->setChecked(settings.vertical);
    boxes_[2]->setChecked(settings.reverse);
}

void CViewSet::OnOK()
{
    // Passed by position: horizontal, vertical, reverse, the same box order that OnInitDialog
    // uses.
    control_.SetViewSettings({boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked()});
    accept();
}
