// The ruler parameter dialog (CRulerPrmDlg): a modeless tool window that edits the control's ruler
// settings (six switches and two lengths). Every change is sent to the control at once, and the dialog
// then shows what the control holds. The two up-down controls step both lengths by the first positive
// pitch the dialog read; their up arrow (position change -1) raises the value by one step.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ViewerFrameAccess;

// The text of a length in a unit (by its low 16 bits): mm "%.5f", inch "%.6f", mil "%.3f", micron "%.2f";
// 0 and units above 4 as mm.
std::string ViewerFormatLength(double value, int unit);
// True when text holds only digits and points (also when it is empty).
bool ViewerIsPlainNumber(const QString& text);

class CRulerPrmDlg : public QDialog {
public:
    // frame may be null: the dialog then neither reads nor sends settings.
    CRulerPrmDlg(ViewerFrameAccess* frame, QWidget* owner);

    void LoadParams();
    void ApplyParams();
    void EnableControls(bool enable);

    // The reactions of the dialog's controls (also reachable by tests).
    void OnSearchClicked();
    void OnSnapChanged();
    void OnTextShapeChanged();
    void OnAngleLockChanged();
    void OnXYDistClicked();
    // delta: the up-down control's position change (-1 for its up arrow).
    void OnPitchDelta(int delta);
    void OnHeightDelta(int delta);
    void OnPitchEdited();
    void OnHeightEdited();

    QCheckBox* SearchBox() const { return search_; }
    QComboBox* SnapList() const { return snap_; }
    QComboBox* TextShapeList() const { return textShape_; }
    QComboBox* AngleLockList() const { return angleLock_; }
    QCheckBox* XYDistBox() const { return xyDist_; }
    QLineEdit* PitchEdit() const { return pitch_; }
    QLineEdit* HeightEdit() const { return height_; }
    QLabel* SnapLabel() const { return snapLabel_; }
    QLabel* TextShapeLabel() const { return textShapeLabel_; }
    double Step() const { return m_dStep; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    ViewerFrameAccess* frame_;
    QCheckBox* search_;
    QLabel* snapLabel_;
    QComboBox* snap_;
    QLabel* textShapeLabel_;
    QComboBox* textShape_;
    QComboBox* angleLock_;
    QCheckBox* xyDist_;
    QLineEdit* pitch_;
    QLineEdit* height_;

    bool m_bSearch = true;
    bool m_bEdge = true;
    bool m_bTextShape = true;
    bool m_bXYDist = true;
    int m_nAngleLock = 0;
    double m_dPitch = 0;
    double m_dHeight = 0;
    double m_dStep = -1.0;
};
