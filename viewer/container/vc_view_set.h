// The canvas settings dialog (CViewSet): the control's canvas mirroring (horizontal, vertical) and the
// reversal of the layer display order. OK sends the three to the control; Cancel sends nothing.
#pragma once

#include <QDialog>

class CViewerCtl;
class QCheckBox;

class CViewSet : public QDialog {
public:
    CViewSet(CViewerCtl& control, QWidget* parent);

    void OnInitDialog();
    void OnOK();
    QCheckBox* Box(int index) const { return boxes_[index]; }

private:
    CViewerCtl& control_;
    QCheckBox* boxes_[3];
};
