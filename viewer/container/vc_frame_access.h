// What the frame's dialogs and panes ask of the frame: the control, the display unit of the command line,
// and the frame's wish to show the ruler parameter dialog while the ruler is on. The dialogs hold the
// frame only through this, so that a test can stand in for it.
#pragma once

class CViewerCtl;

class ViewerFrameAccess {
public:
    virtual CViewerCtl& Control() = 0;
    // 0 (unset), 1 mm, 2 inch, 3 mil, 4 micron.
    virtual int Unit() const = 0;
    // The user closed the ruler parameter dialog: it is no longer shown by itself when the ruler goes on.
    virtual void ClearShowRulerDlg() = 0;

protected:
    ~ViewerFrameAccess() = default;
};
