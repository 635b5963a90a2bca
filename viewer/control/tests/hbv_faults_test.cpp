// Regression tests of faults mended in the dispatch members: arrays given by the host stay the host's
// (never freed by the member), a variant that holds no string array is refused as a type mismatch, an
// out-variant's old array is released, names handed out come back as the same bytes, and bitmap and
// label results mean what they say.
#include "viewer/control/tests/hbv_test_support.h"

#include "platform/com/com_safe_array.h"

#include <gtest/gtest.h>

namespace {

ComVariant pinArray(std::initializer_list<const char16_t*> pins)
{
    ComVariant v;
    v.vt = kVtArray | kVtString;
    v.parray = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(pins.size()));
    std::int32_t i = 0;
    for (const char16_t* pin : pins) {
        ComString s = ComAllocString(pin);
        ComSafeArrayPutElement(v.parray, &i, s);
        ComFreeString(s);
        ++i;
    }
    return v;
}

class FaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearTestLog();
        ResetTestScript();
        control_ = MakeTestControl();
    }
    void TearDown() override { control_->Release(); }

    HbvControl* control_ = nullptr;
};

} // namespace

TEST_F(FaultTest, ArraysGivenByTheHostStayTheHosts)
{
    // Each member receives the same array by value; the caller frees it once at the end (a member that
    // freed it too would make the sanitizer report a double free).
    ComVariant pins = pinArray({u"U1 3", u"U2 1"});
    ComVariant args[2] = {pins, ComVariantFromBool(true)};
    ComVariant result;
    for (const ComDispId member : {61, 64}) {
        ASSERT_EQ(ComInvoke(control_, member, kDispatchMethod, args, 2, &result), kComOk);
        EXPECT_EQ(result.boolVal, kComTrue);
    }
    for (const ComDispId member : {43, 65}) {
        ASSERT_EQ(ComInvoke(control_, member, kDispatchMethod, &pins, 1, &result), kComOk);
    }
    EXPECT_EQ(pins.vt, kVtArray | kVtString);   // still the caller's, untouched
    EXPECT_EQ(ComSafeArrayElementCount(pins.parray), 2u);
    EXPECT_NE(TestLogText().find("SelectPins(ctx,[U1 3,U2 1],1)"), std::string::npos);
    ComVariantClear(&pins);
}

TEST_F(FaultTest, VariantsWithoutAStringArrayAreRefused)
{
    ComVariant notArrays[] = {ComVariantFromLong(5), ComVariantFromString(u"U1 3"), ComVariant{}};
    ComVariant numbers;
    numbers.vt = kVtArray | kVtI4;
    numbers.parray = ComSafeArrayCreateVector(kVtI4, 0, 2);
    ComVariant result;
    for (const ComDispId member : {43, 65}) {
        for (ComVariant& bad : notArrays) {
            std::uint32_t argError = 9;
            ComDispParams params{&bad, nullptr, 1, 0};
            EXPECT_EQ(control_->Invoke(member, kIidNull, 0, kDispatchMethod, &params, &result, nullptr, &argError),
                      kDispTypeMismatch)
                << member;
            EXPECT_EQ(argError, 0u);
        }
        EXPECT_EQ(ComInvoke(control_, member, kDispatchMethod, &numbers, 1, &result), kDispTypeMismatch);
    }
    EXPECT_EQ(TestLogText().find("Pins"), std::string::npos);   // nothing reached the core
    ComVariantClear(&numbers);
    for (ComVariant& v : notArrays)
        ComVariantClear(&v);

    // An array of variants holding strings is read as the strings.
    ComVariant mixed;
    mixed.vt = kVtArray | kVtVariant;
    mixed.parray = ComSafeArrayCreateVector(kVtVariant, 0, 1);
    ComVariant element = ComVariantFromString(u"U5 2");
    std::int32_t index = 0;
    ComSafeArrayPutElement(mixed.parray, &index, &element);
    ComVariantClear(&element);
    ClearTestLog();
    ASSERT_EQ(ComInvoke(control_, 65, kDispatchMethod, &mixed, 1, &result), kComOk);
    EXPECT_EQ(TestLogText(), "CancelPins(ctx,[U5 2])");
    ComVariantClear(&mixed);
}

TEST_F(FaultTest, GetAllRefsReleasesWhatBothOutputsHeld)
{
    TestScript().names = {"U1", "1"};
    TestScript().flags = {1, -1};
    ComVariant refs = pinArray({u"old"});
    ComVariant placed = pinArray({u"old", u"older"});   // would leak if only overwritten
    ComVariant args[2];
    args[0].vt = kVtByRef | kVtVariant;
    args[0].pvarVal = &refs;
    args[1].vt = kVtByRef | kVtVariant;
    args[1].pvarVal = &placed;
    ComVariant result;
    ASSERT_EQ(ComInvoke(control_, 5, kDispatchMethod, args, 2, &result), kComOk);
    EXPECT_EQ(result.ulVal, 2u);
    EXPECT_EQ(placed.vt, kVtArray | kVtI4);
    ComVariantClear(&refs);
    ComVariantClear(&placed);

    // A locked out-array cannot be cleared: nothing is stored and the answer is 0.
    ComVariant locked = pinArray({u"held"});
    ComSafeArrayLock(locked.parray);
    args[0].pvarVal = &locked;
    ComVariant fresh;
    args[1].pvarVal = &fresh;
    ASSERT_EQ(ComInvoke(control_, 5, kDispatchMethod, args, 2, &result), kComOk);
    EXPECT_EQ(result.ulVal, 0u);
    EXPECT_EQ(fresh.vt, kVtEmpty);
    ComSafeArrayUnlock(locked.parray);
    ComVariantClear(&locked);
}

TEST_F(FaultTest, NamesHandedOutComeBackAsTheSameBytes)
{
    // A Japanese net name goes out and comes back in one code page, whatever the thread's is.
    const int saved = ComThreadCodePage();
    ComSetThreadCodePage(kComCodePageJapanese);
    TestScript().names = {"\x83\x6C\x83\x62\x83\x67" "1"};   // "ネット1" in Shift-JIS
    ComVariant nets;
    ComVariant ref;
    ref.vt = kVtByRef | kVtVariant;
    ref.pvarVal = &nets;
    ComVariant result;
    ASSERT_EQ(ComInvoke(control_, 7, kDispatchMethod, &ref, 1, &result), kComOk);
    std::int32_t index = 0;
    ComString name = nullptr;
    ComSafeArrayGetElement(nets.parray, &index, &name);
    EXPECT_EQ(ComStringView(name), u"\u30CD\u30C3\u30C81");
    ComVariant args[2] = {ComVariantTakeString(name), ComVariantFromBool(false)};
    ClearTestLog();
    ASSERT_EQ(ComInvoke(control_, 6, kDispatchMethod, args, 2, &result), kComOk);
    EXPECT_EQ(TestLogText(), "SearchNet(ctx,\"\x83\x6C\x83\x62\x83\x67" "1\",0)");
    ComVariantClear(&args[0]);
    ComVariantClear(&nets);
    ComSetThreadCodePage(saved);
}

TEST_F(FaultTest, BitmapAndLabelAnswersMeanWhatTheySay)
{
    // Before the window has been shown there are no overlays: no identifier, and FALSE.
    HbvControl* unshown = new HbvControl(
        RecordingCore(), [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    unshown->CreateControlWindow(nullptr, 0, 0, 400, 250);   // shown, but the posted message has not run
    std::int32_t id = 99;
    EXPECT_EQ(unshown->LoadBitmap("a.bmp", "", &id), kComFalseBool);
    EXPECT_EQ(id, -1);
    unshown->Release();

    TestScript().answers["LoadBitmap"] = -1;
    EXPECT_EQ(control_->LoadBitmap("missing.bmp", "", &id), kComFalseBool);
    EXPECT_EQ(id, -1);
    TestScript().answers["LoadBitmap"] = 0;
    EXPECT_EQ(control_->LoadBitmap("a.bmp", "mask.bmp", &id), kComTrue);
    EXPECT_EQ(id, 0);

    // Any true value of draw draws the label at once, as every other boolean argument counts.
    ClearTestLog();
    control_->AppendDrawingLabel("X", 0, 0, 3, 1);
    control_->AppendDrawingLabel("X", 0, 0, 3, kComTrue);
    control_->AppendDrawingLabel("X", 0, 0, 3, 0);
    control_->AppendDrawingLabel("", 0, 0, 3, kComTrue);    // empty text: refused
    control_->AppendDrawingLabel("X", 0, 0, 152, kComTrue); // colour past the palette: refused
    EXPECT_EQ(TestLogText(), "AppendDrawingLabel(ctx,\"X\",0,0,3,1) AppendDrawingLabel(ctx,\"X\",0,0,3,1) "
                             "AppendDrawingLabel(ctx,\"X\",0,0,3,0)");

    // SetDispLayer without a context reports that nothing was done.
    HbvControl* windowless = MakeTestControl(false);
    ComVariant layers = pinArray({u"Silk"});
    ComVariant result;
    ASSERT_EQ(ComInvoke(windowless, 43, kDispatchMethod, &layers, 1, &result), kComOk);
    EXPECT_EQ(result.boolVal, kComFalseBool);
    ComVariantClear(&layers);
    windowless->Release();
}

TEST_F(FaultTest, AnArrayThatCannotBeLockedIsAnsweredFalse)
{
    // Locked as often as it can be: no member reads it, each answers FALSE, and the array stays the
    // caller's (a locked array cannot be freed; the caller frees it once unlocked).
    ComVariant pins = pinArray({u"U1 3"});
    pins.parray->lockCount = kComSafeArrayMaxLocks;
    ComVariant withFlag[2] = {pins, ComVariantFromBool(true)};
    ComVariant result;
    for (const ComDispId member : {43, 61, 64, 65}) {
        const bool takesFlag = member == 61 || member == 64;
        ASSERT_EQ(ComInvoke(control_, member, kDispatchMethod, takesFlag ? withFlag : &pins, takesFlag ? 2 : 1,
                            &result),
                  kComOk)
            << member;
        EXPECT_EQ(result.boolVal, kComFalseBool) << member;
    }
    EXPECT_EQ(TestLogText().find("Pins"), std::string::npos);
    EXPECT_EQ(TestLogText().find("SetLayerAttrs"), std::string::npos);
    EXPECT_EQ(pins.parray->lockCount, kComSafeArrayMaxLocks);
    pins.parray->lockCount = 0;
    ComVariantClear(&pins);
}

TEST_F(FaultTest, RulerParametersWaitForTheOverlays)
{
    HbvControl* unshown = new HbvControl(
        RecordingCore(), [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    unshown->CreateControlWindow(nullptr, 0, 0, 400, 250);   // shown, but the posted message has not run
    TestScript().answers["GetRulerParam"] = 1;
    TestScript().answers["GetRulerParam.out"] = 3;
    ComBool flags[6] = {7, 7, 7, 7, 7, 7};
    double pitch = -7, height = -7;
    auto get = [&](HbvControl* control) {
        control->GetRulerParam(&flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5], &pitch, &height);
    };
    ClearTestLog();
    get(unshown);
    unshown->SetRulerParam(true, true, true, true, true, true, 2, 2);
    EXPECT_EQ(TestLogText().find("RulerParam"), std::string::npos) << TestLogText();
    EXPECT_EQ(flags[0], 7);
    EXPECT_EQ(pitch, -7);
    unshown->Release();

    // With overlays, a core that has no answer still leaves the caller's values; its answer is written.
    TestScript().answers["GetRulerParam"] = 0;
    get(control_);
    EXPECT_EQ(flags[5], 7);
    EXPECT_EQ(height, -7);
    TestScript().answers["GetRulerParam"] = 1;
    get(control_);
    EXPECT_EQ(flags[5], kComTrue);
    EXPECT_EQ(height, 3);
}
