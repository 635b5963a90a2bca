// The ruler parameter dialog on the stand-in control: the lengths' text per unit, the plain-number test,
// the dependent lists, the angle lock, the step of the up-down controls, and typed values.
#include "viewer/container/tests/container_test_support.h"
#include "viewer/container/vc_frame_access.h"
#include "viewer/container/vc_ruler_dlg.h"
#include "viewer/container/vc_viewer_ctl.h"
#include "viewer/control/hbv_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TEST(ViewerFormatLength, DecimalsByUnit)
{
    // Only the low 16 bits choose the decimals, so 0x10003 formats like unit 3. 0.125 is exact in
    // binary and lies halfway, and it rounds to the even digit, giving "0.12". Large values get no
    // exponent.
    struct Case {
        double value;
        int unit;
        const char* text;
    } cases[] = {
        {2.5, 0, "2.50000"},   {2.5, 1, "2.50000"},   {2.5, 2, "2.500000"}, {2.5, 3, "2.500"},
        {2.5, 4, "2.50"},      {2.5, 5, "2.50000"},   {2.5, 0x10003, "2.500"},   // the low 16 bits
        {0.125, 4, "0.12"},    {1e6, 3, "1000000.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewerFormatLength(c.value, c.unit), c.text) << c.value << " unit " << c.unit;
}

TEST(ViewerIsPlainNumber, DigitsAndPointsOnly)
{
    // The test looks at characters, not at whether they form a number, so the empty text, a lone
    // point and "1.2.3" pass.
    for (const char* yes : {"", "0", "12.5", "1.2.3", "."})
        EXPECT_TRUE(ViewerIsPlainNumber(yes)) << yes;
    // The last entry is a full-width digit one: a digit in Unicode, but not accepted here. It
    // needs the UTF-8 conversion below.
    for (const char* no : {"1e3", "-2", "+1", " 1", "1,5", "0x10", "１"})
        EXPECT_FALSE(ViewerIsPlainNumber(QString::fromUtf8(no))) << no;
}

namespace {

// The fixture is itself the frame that the dialog sees: tests pass this, and the dialog reaches
// the control and the unit through the overrides, without a main frame.
class RulerDlgTest : public FakeControlTest, public ViewerFrameAccess {
protected:
    void SetUp() override
    {
        FakeControlTest::SetUp();
        ASSERT_EQ(control_.Create(kHbvControlClassId, &host_), kComOk);
    }
    void TearDown() override
    {
        // Members are destroyed only after TearDown, so the control is released by hand while the
        // base fixture is still in place.
        control_.Destroy();
        FakeControlTest::TearDown();
    }

    CViewerCtl& Control() override { return control_; }
    int Unit() const override { return unit_; }
    void ClearShowRulerDlg() override { cleared_ = true; }

    QWidget host_;
    CViewerCtl control_;
    int unit_ = 0;
    bool cleared_ = false;
};

} // namespace

TEST_F(RulerDlgTest, ListsFollowSearchAndSnapAndEveryChangeIsSentThenReloaded)
{
    // The dialog loads the fake's defaults: flags 111100, pitch 1.0 and height 0.5. Search and the
    // second flag are on, so both dependent lists are enabled.
    CRulerPrmDlg dialog(this, nullptr);
    EXPECT_TRUE(dialog.SnapList()->isEnabled());
    EXPECT_TRUE(dialog.TextShapeList()->isEnabled());
    EXPECT_EQ(dialog.PitchEdit()->text(), "1.00000");

    dialog.SnapList()->setCurrentIndex(1);   // Centre
    dialog.OnSnapChanged();
    // The six digits are the ruler flags in order, followed by pitch and height. Choosing Centre
    // clears the second flag, so 111100 becomes 101100 and the text shape list is disabled.
    EXPECT_EQ(fake().calls.back(), "SetRulerParam 101100 1.000000 0.500000");
    EXPECT_TRUE(dialog.SnapList()->isEnabled());
    EXPECT_FALSE(dialog.TextShapeList()->isEnabled());
    EXPECT_FALSE(dialog.TextShapeLabel()->isEnabled());

    dialog.SearchBox()->setChecked(false);
    dialog.OnSearchClicked();
    EXPECT_FALSE(dialog.SnapList()->isEnabled());
    EXPECT_FALSE(dialog.SnapLabel()->isEnabled());
    EXPECT_FALSE(dialog.TextShapeList()->isEnabled());

    // Angle lock: X sends xlock alone, None neither.
    dialog.AngleLockList()->setCurrentIndex(1);
    dialog.OnAngleLockChanged();
    // Search off has cleared the first flag, giving 001100. X then sets the fifth, and None clears
    // it again while the others stay.
    EXPECT_EQ(fake().calls.back(), "SetRulerParam 001110 1.000000 0.500000");
    dialog.AngleLockList()->setCurrentIndex(0);
    dialog.OnAngleLockChanged();
    EXPECT_EQ(fake().calls.back(), "SetRulerParam 001100 1.000000 0.500000");

    // Disabled controls come back with the control's settings.
    dialog.EnableControls(false);
    EXPECT_FALSE(dialog.XYDistBox()->isEnabled());
    // The setting changes in the control while the dialog is disabled. Enabling must reload it, so
    // the search box is checked again although it was cleared above.
    fake().rulerFlags[0] = true;
    dialog.EnableControls(true);
    EXPECT_TRUE(dialog.SearchBox()->isChecked());
    EXPECT_TRUE(dialog.SnapList()->isEnabled());
    EXPECT_FALSE(dialog.TextShapeList()->isEnabled());   // still Centre
}

TEST_F(RulerDlgTest, UpDownStepsByTheFirstPitchAndTypedTextMustBeAPlainNumber)
{
    CRulerPrmDlg dialog(this, nullptr);
    // The step is the pitch first loaded, 1.0, so three steps give 2, 3 and 4. A step that
    // followed the pitch would double it to 2, 4 and 8.
    for (int i = 0; i < 3; ++i)
        dialog.OnPitchDelta(-1);   // the up arrow
    EXPECT_DOUBLE_EQ(fake().rulerPitch, 4.0);
    EXPECT_DOUBLE_EQ(dialog.Step(), 1.0);   // not the new pitch
    // The height moves by the same step as the pitch, from 0.5 to 1.5 and back.
    dialog.OnHeightDelta(-1);
    EXPECT_DOUBLE_EQ(fake().rulerHeight, 1.5);
    dialog.OnHeightDelta(1);
    EXPECT_DOUBLE_EQ(fake().rulerHeight, 0.5);

    // Rejected text is not sent, and the field returns to the control's value, shown with the five
    // decimals of unit 0.
    for (const char* rejected : {"1e3", "-2"}) {
        dialog.PitchEdit()->setText(rejected);
        dialog.OnPitchEdited();
        EXPECT_DOUBLE_EQ(fake().rulerPitch, 4.0) << rejected;
        EXPECT_EQ(dialog.PitchEdit()->text(), "4.00000");
    }
    dialog.PitchEdit()->setText("2.25");
    dialog.OnPitchEdited();
    EXPECT_DOUBLE_EQ(fake().rulerPitch, 2.25);
    // Empty text passes the plain-number test and is sent as 0.
    dialog.HeightEdit()->setText("");
    dialog.OnHeightEdited();
    EXPECT_DOUBLE_EQ(fake().rulerHeight, 0.0);
}

TEST_F(RulerDlgTest, WithoutAFrameNothingIsReadOrSent)
{
    // With a null frame there is no control to reach, so the handlers must return without a call
    // and the fields stay empty.
    CRulerPrmDlg dialog(nullptr, nullptr);
    dialog.OnPitchDelta(-1);
    dialog.OnSearchClicked();
    EXPECT_EQ(fake().calls, std::vector<std::string>{});
    EXPECT_EQ(dialog.PitchEdit()->text(), "");
}
