// The style database: the three kui.rsc files and their order, class values over general ones, the style
// stack, the look-up cache, the completion of the global style, and every report of a faulty file.
#include "ui/kui_session.h"
#include "ui/kui_style.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Components have 16 bits; the tests write an 8-bit value v as v * 257, so 255 gives 65535.
int red(const KuiColor* color)
{
    int r = 0, g = 0, b = 0;
    color->GetRGB(r, g, b);
    return r;
}
int blue(const KuiColor* color)
{
    int r = 0, g = 0, b = 0;
    color->GetRGB(r, g, b);
    return b;
}

// A missing string becomes a visible text, so a failed look-up shows as a mismatch instead of a
// null dereference.
std::string text(const KString* s) { return s ? s->Text() : "(null)"; }

// Class and attribute texts that live as long as the process, as the stack requires.
constexpr char kPushButton[] = "pushbutton";
constexpr char kLabel[] = "label";
constexpr char kBackground[] = "background";
constexpr char kCaption[] = "caption";

}  // namespace

class StyleFiles : public UiTest {
protected:
    // Local root, system path (its second entry has the file) and home directory, each with a kui.rsc.
    void WriteTrio()
    {
        // Only this file declares attributes. The other two set values for them, which works
        // because this one is read first; otherwise they would be reported as unknown attribute
        // names.
        WriteFile("local/ksys/info/kui.rsc", "Attribute background color\n"
                                             "Attribute caption string\n"
                                             "Attribute font font\n"
                                             "SetGui mswindows\n"
                                             "SetStyle Global\n"
                                             "background red\n"
                                             "pushbutton.background red\n"
                                             "caption local\n");
        // "global" differs from "Global" only in case and so adds to the same style: its
        // background replaces the general red, but not the value for pushbutton. Bright has a
        // general background alone, with no value for any class.
        WriteFile("sys/info/kui.rsc", "SetGui mswindows\n"
                                      "SetStyle global\n"
                                      "background blue\n"
                                      "caption system\n"
                                      "SetStyle Bright\n"
                                      "background grey\n");
        WriteFile("ksys/kui.rsc", "SetGui MSWindows\nSetStyle GLOBAL\ncaption home\n");
        // Both variables have to be set before StartSession, which looks for the files. The first
        // entry of the semicolon list does not exist and is passed over without a message.
        env.Set("KLOCALROOT", (env.Directory() + "/local").c_str());
        env.Set("KSYSPATH", (env.Directory() + "/missing;" + env.Directory() + "/sys").c_str());
    }
    KuiStyleStack* Stack() { return KuiGetSession()->GetStyleStack(); }
};

TEST_F(StyleFiles, HomeOverSystemPathOverLocalRootAndClassOverGeneral)
{
    // The rank of a file decides only between values of the same kind. The general background ends
    // up blue from the system path, yet a pushbutton stays red, because a class value beats a
    // general one even when it comes from a lower file.
    WriteTrio();
    StartSession();
    KuiStyleStack* stack = Stack();
    EXPECT_EQ(text(stack->GetString(nullptr, kCaption)), "home");
    EXPECT_EQ(blue(stack->GetColor(kLabel, kBackground)), 65535);        // the system path's general value
    EXPECT_EQ(red(stack->GetColor(kPushButton, kBackground)), 65535);    // the local root's class value
    // Blue is 0 here, which rules out white or a mix: the general value has no part in the result.
    EXPECT_EQ(blue(stack->GetColor(kPushButton, kBackground)), 0);

    // A style pushed later wins over both values of a lower style.
    KuiGetSession()->PushStyle("Bright");
    // Fetched again, since a stack is a snapshot: the push leads to another object, and `stack`
    // keeps answering for the earlier content.
    KuiStyleStack* bright = Stack();
    EXPECT_NE(bright, stack);
    // Grey is 0x80 in each component, 0x80 * 257 = 32896. Bright's general value wins here over
    // the lower style's class value for pushbutton, so the order of styles counts before the
    // class.
    EXPECT_EQ(red(bright->GetColor(kPushButton, kBackground)), 0x80 * 257);
    EXPECT_EQ(red(bright->GetColor(kLabel, kBackground)), 0x80 * 257);
    EXPECT_STREQ(KuiGetSession()->GetStyleName(), "Bright");
    KuiGetSession()->PopStyle();
    EXPECT_EQ(Stack(), stack);   // the snapshot of an earlier content is shared
    EXPECT_EQ(KuiGetSession()->GetStyleName(), nullptr);
    KuiGetSession()->PopStyle();   // the bottom style stays
    EXPECT_EQ(Stack()->Count(), 1);
    // Also shows that neither the absent directory nor the surplus PopStyle is reported.
    EXPECT_EQ(TakeMessages(), "");
}

TEST_F(StyleFiles, MissesAreCachedByPointerIdentity)
{
    WriteTrio();
    StartSession();
    KuiStyleStack* stack = Stack();
    // Static, so that its address stays the same: the cache tells attributes by pointer and not by
    // their characters.
    static const char kTrough[] = "trough";
    // This first miss is what puts the null into the cache; without it the look-up after Replace
    // would find the new value.
    EXPECT_EQ(stack->Lookup(nullptr, kTrough), nullptr);
    KuiStyle* global = nullptr;
    KuiGetSession()->GetStyleTable().Find(KuiNameKey("global"), &global);
    ASSERT_NE(global, nullptr);
    // Puts the value straight into the style, past the stack, which therefore keeps its cached
    // answer.
    global->Replace(new KuiAttribStr(KString("trough"), KString("deep")));
    EXPECT_EQ(stack->Lookup(nullptr, kTrough), nullptr);                  // the cached miss
    // Has the same characters at another address, so the cache has no entry for it and the style
    // is searched.
    const std::string sameText = "trough";
    EXPECT_EQ(text(stack->GetString(nullptr, sameText.c_str())), "deep");   // another pointer looks again
}

TEST_F(StyleFiles, CompletionFallbacksAndBooleans)
{
    // Background, caption and font are declared but get no value, so the global style is completed
    // with defaults for them. The flag has a general value and one for label, to tell both texts
    // apart in GetBool.
    WriteFile("ksys/kui.rsc", "Attribute background color\nAttribute caption string\nAttribute font font\n"
                              "Attribute flag string\n"
                              "SetGui mswindows\nSetStyle Global\nflag On\nlabel.flag yes\n");
    StartSession();
    KuiStyleStack* stack = Stack();
    // Declared but absent from the global style: the completion values.
    EXPECT_EQ(red(stack->GetColor(kLabel, kBackground)), 10 * 257);      // the toolkit's default foreground
    EXPECT_STREQ(stack->GetFont(kLabel, "font")->Spec(), "System/10/Normal");
    EXPECT_EQ(text(stack->GetString(kLabel, kCaption)), "Default");
    // Never declared: the session's defaults by attribute.
    EXPECT_EQ(red(stack->GetColor(kLabel, "trough")), 10 * 257);     // DefaultForeground
    // The expected value is read from the toolkit, so the check holds whatever colour it uses for
    // the focus.
    int focusRed = 0, g = 0, b = 0;
    toolkit->GetDefaultColor("DefaultFocus")->GetRGB(focusRed, g, b);
    EXPECT_EQ(red(stack->GetColor(kLabel, "focusitem")), focusRed);  // DefaultFocus
    EXPECT_EQ(red(stack->GetColor(kLabel, "dark")), 40 * 257);       // DefaultBottomShadow
    // A pushbutton has no flag of its own and takes the general "On", which is true. For label the
    // class value "yes" is found first, and it does not count as true.
    EXPECT_EQ(stack->GetBool(kPushButton, "flag"), 1);
    EXPECT_EQ(stack->GetBool(kLabel, "flag"), 0);
    EXPECT_EQ(TakeMessages(), "");
}

TEST_F(StyleFiles, ColourModifiersShadeAndKeepTheirText)
{
    // The number after a colour shades it. With 0.5 red moves halfway to white: red stays 65535
    // and green rises from 0 to 65535 / 2, rounded up to 32768. With -1 it becomes black. 1.5 is
    // not accepted and causes the message checked at the end.
    WriteFile("ksys/kui.rsc", "Attribute background color\nAttribute foreground color\nAttribute dark color\n"
                              "SetGui mswindows\nSetStyle Global\n"
                              "background red 0.5\nforeground red -1\ndark red 1.5\n");
    StartSession();
    KuiAttrib* background = Stack()->Lookup(nullptr, kBackground);
    ASSERT_NE(background, nullptr);
    // The attribute's text joins the colour and its modifier with a slash, although the file has a
    // blank between them.
    EXPECT_STREQ(background->Value().Text(), "red/0.5");
    int r = 0, g = 0, b = 0;
    background->GetColor()->GetRGB(r, g, b);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 32768);
    EXPECT_EQ(red(Stack()->GetColor(nullptr, "foreground")), 0);
    EXPECT_NE(TakeMessages().find("Invalid color modifier."), std::string::npos);
}

TEST_F(StyleFiles, EveryFaultIsReportedWithItsFileAndLine)
{
    const std::string path = WriteFile("ksys/kui.rsc", "Attribute background color\n"   // 1
                                                       "Attribute\n"                    // 2
                                                       "Attribute x\n"                  // 3
                                                       "Attribute x number\n"           // 4
                                                       "SetGui\n"                       // 5
                                                       "SetGui xwindows\n"              // 6
                                                       "SetStyle Skipped\n"             // 7: off
                                                       "SetGui motif\n"                 // 8
                                                       "SetGui mswindows\n"             // 9
                                                       "background red\n"               // 10
                                                       "SetStyle\n"                     // 11
                                                       "SetStyle Global\n"              // 12
                                                       "nothing red\n"                  // 13
                                                       "background\n"                   // 14
                                                       "background red 'x\n"            // 15
                                                       "'open\n"                        // 16
                                                       "background red   # fine\n");    // 17
    StartSession();
    // Each report has two lines, the place and then the message indented by seven blanks; the
    // comparison covers the blanks too.
    auto report = [&](int line, const char* message) {
        return "Error: KuiSession: File " + path + " Line " + std::to_string(line) + ":\n       " + message + "\n";
    };
    const std::string expected = report(2, "Missing attribute-type name.") +
                                 report(2, "Missing attribute-class name.") +
                                 report(3, "Missing attribute-class name.") +
                                 report(4, "Invalid attribute-class name.") + report(5, "Syntax error.") +
                                 report(6, "unsupported GUI name.") + report(10, "Attribute given before SetStyle.") +
                                 report(11, "SetStyle missing style name.") +
                                 report(13, "Unknown attribute name given.") +
                                 report(14, "Attribute missing value.") + report(15, "Syntax error.") +
                                 report(16, "Syntax error.");
    EXPECT_EQ(TakeMessages(), expected);
    KuiStyle* skipped = nullptr;
    EXPECT_EQ(KuiGetSession()->GetStyleTable().Find(KuiNameKey("skipped"), &skipped), 0);
    EXPECT_EQ(red(Stack()->GetColor(nullptr, kBackground)), 65535);

    KuiGetSession()->PushStyle("Nope");
    EXPECT_EQ(TakeMessages(), "Error: KuiSession: PushStyle name \"Nope\" not found.\n");
    EXPECT_STREQ(KuiGetSession()->GetStyleName(), "Nope");   // the name is listed all the same
}

TEST_F(StyleFiles, NoFilesMeansNoGlobalStyleAndDefaults)
{
    StartSession();
    const char* defaults = "       Default system color and font attributes are used.\n";
    // Without any file the start itself gives three reports in this order. The last one appears
    // because the session pushes "Global" on its own, and no such style exists.
    EXPECT_EQ(TakeMessages(), std::string("Error: KuiSession: No \"global\" kui.rsc style defined.\n") + defaults +
                                  "Error: KuiSession: No attribute definitions in kui.rsc.\n" + defaults +
                                  "Error: KuiSession: PushStyle name \"Global\" not found.\n");
    // With nothing declared, the look-up falls through to the session's default for this
    // attribute.
    EXPECT_EQ(red(Stack()->GetColor(kLabel, kBackground)), 20 * 257);   // DefaultBackground
}

TEST_F(StyleFiles, ResetColorAttributesBlackensNamedColoursOnly)
{
    // Dark is declared without a value, so completion gives it a colour that has no name, while
    // background gets the named colour "red". The reset treats the two differently.
    WriteFile("ksys/kui.rsc", "Attribute background color\nAttribute dark color\n"
                              "SetGui mswindows\nSetStyle Global\nbackground red\n");
    StartSession();
    KuiGetSession()->ResetColorAttributes();
    KuiAttrib* background = Stack()->Lookup(nullptr, kBackground);
    EXPECT_EQ(red(background->GetColor()), 0);
    // Only the components are set to 0; the name stays, so the colour can still be told by it.
    EXPECT_STREQ(background->GetColor()->Name().Text(), "red");
    EXPECT_EQ(red(Stack()->GetColor(nullptr, "dark")), 10 * 257);   // completed, unnamed: unchanged
}
