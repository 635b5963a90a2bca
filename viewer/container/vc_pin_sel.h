// The pin selection dialog (CPinSel): lists the pin names the control offers; choosing one makes the
// control find that pin without zooming.
#pragma once

#include <QDialog>

class CViewerCtl;
class QListWidget;

class CPinSel : public QDialog {
public:
    CPinSel(CViewerCtl& control, QWidget* parent);

    void OnInitDialog();
    void OnSelChangePins();
    QListWidget* PinList() const { return list_; }

private:
    CViewerCtl& control_;
    QListWidget* list_;
};
