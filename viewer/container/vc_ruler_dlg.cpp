// The ruler parameter dialog: its controls, the reading and sending of the settings, and the lengths'
// text form.
#include "viewer/container/vc_ruler_dlg.h"

#include "viewer/container/vc_frame_access.h"
#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// Edits the ruler settings that the control holds, reached through the frame. Each reaction stores
// its widget's value in a member, then ApplyParams sends the whole set and calls LoadParams, which
// reads the settings back into members and widgets. The members are therefore a working copy, and
// the control has the last word on each value. List choices are passed by index, so the order of
// the entries added in the constructor must agree with the index tests in the reactions and in
// LoadParams.
constexpr std::uint32_t kDialog = 101;

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding the button down repeats clicked, and each repeat steps the value and sends it.
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    return button;
}

} // namespace

std::string ViewerFormatLength(double value, int unit)
{
    const char* format = "%.5f";
    // Only the low 16 bits choose, so 0x10003 is formatted like 3: 2.54 becomes "2.540", while
    // under unit 1 it becomes "2.54000".
    switch (unit & 0xFFFF) {
    case 2: format = "%.6f"; break;
    case 3: format = "%.3f"; break;
    case 4: format = "%.2f"; break;
    default: break;
    }
    char text[64];
    // The size argument makes snprintf cut a very long number to 63 characters and end it with a
    // null.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool ViewerIsPlainNumber(const QString& text)
{
    for (const QChar c : text) {
        // Signs, exponents, spaces and commas are refused, so "-1" and "1e3" both fail.
        if (!(c.unicode() >= u'0' && c.unicode() <= u'9') && c != u'.')
            return false;
    }
    return true;
}

CRulerPrmDlg::CRulerPrmDlg(ViewerFrameAccess* frame, QWidget* owner) : QDialog(owner, Qt::Tool), frame_(frame)
{
    setWindowTitle(ViewerDialogText(kDialog, 0));
    // The widget pointers hold no value until this has run, so it precedes everything that touches
    // the lists.
    buildControls();
    // The lists' entries, then the control's settings.
    snap_->addItems({ViewerText(kStrEdge), ViewerText(kStrCentre)});
    textShape_->addItems({ViewerText(kStrActualShape), ViewerText(kStrCircumscribed)});
    // The entry's index is the value of m_nAngleLock: 0 none, 1 X, 2 Y.
    angleLock_->addItems({ViewerText(kStrLockNone), ViewerText(kStrLockX), ViewerText(kStrLockY)});
    // Comes last because setCurrentIndex can select only entries that already exist.
    LoadParams();
}

void CRulerPrmDlg::buildControls()
{
    search_ = new QCheckBox(ViewerDialogText(kDialog, 1018), this);
    snapLabel_ = new QLabel(ViewerDialogText(kDialog, 1019), this);
    snap_ = new QComboBox(this);
    textShapeLabel_ = new QLabel(ViewerDialogText(kDialog, 1020), this);
    textShape_ = new QComboBox(this);
    auto* lockLabel = new QLabel(ViewerDialogText(kDialog, 1024), this);
    angleLock_ = new QComboBox(this);
    xyDist_ = new QCheckBox(ViewerDialogText(kDialog, 1023), this);
    auto* pitchLabel = new QLabel(ViewerDialogText(kDialog, 1026), this);
    pitch_ = new QLineEdit(this);
    auto* heightLabel = new QLabel(ViewerDialogText(kDialog, 1027), this);
    height_ = new QLineEdit(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(search_, 0, 0, 1, 2);
    layout->addWidget(snapLabel_, 1, 0);
    layout->addWidget(snap_, 1, 1);
    layout->addWidget(textShapeLabel_, 2, 0);
    layout->addWidget(textShape_, 2, 1);
    layout->addWidget(lockLabel, 3, 0);
    layout->addWidget(angleLock_, 3, 1);
    layout->addWidget(xyDist_, 4, 0, 1, 2);
    // onDelta is a pointer to a member function, so one lambda builds both length rows and ties
    // each to its own reaction.
    const auto lengthRow = [&](int row, QLabel* label, QLineEdit* edit, auto onDelta) {
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        QToolButton* up = arrowButton(Qt::UpArrow, this);
        QToolButton* down = arrowButton(Qt::DownArrow, this);
        arrows->addWidget(up);
        arrows->addWidget(down);
        box->addLayout(arrows);
        layout->addWidget(label, row, 0);
        layout->addLayout(box, row, 1);
        connect(up, &QToolButton::clicked, this, [this, onDelta] { (this->*onDelta)(-1); });
        connect(down, &QToolButton::clicked, this, [this, onDelta] { (this->*onDelta)(1); });
        // Brings the edit's focus loss and arrow keys to eventFilter.
        edit->installEventFilter(this);
    };
    lengthRow(5, pitchLabel, pitch_, &CRulerPrmDlg::OnPitchDelta);
    lengthRow(6, heightLabel, height_, &CRulerPrmDlg::OnHeightDelta);

    // clicked and activated are emitted for the user's actions only, not for setChecked or
    // setCurrentIndex. LoadParams can therefore refill the widgets without starting another round
    // of ApplyParams.
    connect(search_, &QCheckBox::clicked, this, [this] { OnSearchClicked(); });
    connect(snap_, &QComboBox::activated, this, [this] { OnSnapChanged(); });
    connect(textShape_, &QComboBox::activated, this, [this] { OnTextShapeChanged(); });
    connect(angleLock_, &QComboBox::activated, this, [this] { OnAngleLockChanged(); });
    connect(xyDist_, &QCheckBox::clicked, this, [this] { OnXYDistClicked(); });
}

void CRulerPrmDlg::LoadParams()
{
    if (!frame_)
        return;
    const ViewerRulerParams params = frame_->Control().GetRulerParam();
    m_bSearch = params.search;
    m_bEdge = params.edge;
    m_bTextShape = params.textShape;
    m_bXYDist = params.xyDist;
    m_dPitch = params.pitch;
    m_dHeight = params.height;
    // The step starts at -1 and is taken from the pitch until a positive one has been read; a
    // pitch of 0 leaves it open for the next load. Later pitch changes do not alter it.
    if (!(m_dStep > 0))
        m_dStep = m_dPitch;
    // Two flags become one index; X wins if both are set.
    m_nAngleLock = params.xLock ? 1 : params.yLock ? 2 : 0;

    search_->setChecked(m_bSearch);
    const bool search = search_->isChecked();
    snap_->setCurrentIndex(m_bEdge ? 0 : 1);
    snap_->setEnabled(search);
    snapLabel_->setEnabled(search);
    textShape_->setCurrentIndex(m_bTextShape ? 0 : 1);
    // The text shape can be chosen only while search is on and the snap list stands at edge.
    textShape_->setEnabled(search && m_bEdge);
    textShapeLabel_->setEnabled(search && m_bEdge);
    angleLock_->setCurrentIndex(m_nAngleLock);
    xyDist_->setChecked(m_bXYDist);
    // The unit is asked at each load, so a changed unit shows in the texts after the next
    // LoadParams.
    pitch_->setText(QString::fromStdString(ViewerFormatLength(m_dPitch, frame_->Unit())));
    height_->setText(QString::fromStdString(ViewerFormatLength(m_dHeight, frame_->Unit())));
}

void CRulerPrmDlg::ApplyParams()
{
    if (!frame_)
        return;
    // The values go by position, so their order must match the members of ViewerRulerParams. Both
    // lock flags come from one index, so at most one is true.
    frame_->Control().SetRulerParam({m_bSearch, m_bEdge, m_bTextShape, m_bXYDist, m_nAngleLock == 1,
                                     m_nAngleLock == 2, m_dPitch, m_dHeight});
    LoadParams();
}

void CRulerPrmDlg::EnableControls(bool enable)
{
    for (QObject* child : children()) {
        // children() also returns the layout, which is no widget and must not be cast to one.
        if (child->isWidgetType())
            static_cast<QWidget*>(child)->setEnabled(enable);
    }
    // The loop has enabled every child widget; loading again disables those that the search and
    // edge settings rule out.
    if (enable)
        LoadParams();
}

void CRulerPrmDlg::OnSearchClicked()
{
    m_bSearch = search_->isChecked();
    ApplyParams();
}

void CRulerPrmDlg::OnSnapChanged()
{
    m_bEdge = snap_->currentIndex() == 0;
    ApplyParams();
}

void CRulerPrmDlg::OnTextShapeChanged()
{
    m_bTextShape = textShape_->currentIndex() == 0;
    ApplyParams();
}

void CRulerPrmDlg::OnAngleLockChanged()
{
    m_nAngleLock = angleLock_->currentIndex();
    ApplyParams();
}

void CRulerPrmDlg::OnXYDistClicked()
{
    m_bXYDist = xyDist_->isChecked();
    ApplyParams();
}

void CRulerPrmDlg::OnPitchDelta(int delta)
{
    // Subtracts because the up arrow reports -1: with pitch and step both 1.27, delta -1 gives
    // 2.54.
    m_dPitch -= delta * m_dStep;
    ApplyParams();
}

void CRulerPrmDlg::OnHeightDelta(int delta)
{
    m_dHeight -= delta * m_dStep;
    ApplyParams();
}

void CRulerPrmDlg::OnPitchEdited()
{
    const QString text = pitch_->text();
    // Refused text leaves m_dPitch alone, and ApplyParams then replaces it in the edit with the
    // control's value. An empty edit passes and counts as 0.
    if (ViewerIsPlainNumber(text))
        m_dPitch = std::strtod(text.toLatin1().constData(), nullptr);
    ApplyParams();
}

void CRulerPrmDlg::OnHeightEdited()
{
    const QString text = height_->text();
    if (ViewerIsPlainNumber(text))
        m_dHeight = std::strtod(text.toLatin1().constData(), nullptr);
    ApplyParams();
}

bool CRulerPrmDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pitch_ || watched == height_) {
        const bool pitch = watched == pitch_;
        if (event->type() == QEvent::FocusOut) {
            // Leaving the edit is what commits typed text; typing alone sends nothing.
            pitch ? OnPitchEdited() : OnHeightEdited();
        } else if (event->type() == QEvent::KeyPress) {
            // The up-down controls take the arrow keys of their edits.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                const int delta = key == Qt::Key_Up ? -1 : 1;
                pitch ? OnPitchDelta(delta) : OnHeightDelta(delta);
                // Reports the key as handled, so the edit itself does not get it.
                return true;
            }
        }
    }
    // Focus loss is passed on too, since the edit still needs it for its own state.
    return QDialog::eventFilter(watched, event);
}

void CRulerPrmDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Caught before QDialog, whose own handling would reject the dialog on Escape or press a
    // default button on Enter. Here both only hide it, so it can be shown again with its state.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (frame_)
            frame_->ClearShowRulerDlg();
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CRulerPrmDlg::closeEvent(QCloseEvent* event)
{
    // A close that arrives while another window is active does not call ClearShowRulerDlg.
    if (frame_ && isActiveWindow())
        frame_->ClearShowRulerDlg();
    QDialog::closeEvent(event);
}
