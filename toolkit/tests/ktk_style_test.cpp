// The style database from kui.rsc and button_action.rsc files placed on each search path: the grammar's
// edge cases, the lookup fallbacks, the search order, missing files and overlong paths.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_style_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes small resource files into a private directory, points environment variables at them and
// checks what the style database makes of them: values, modifiers, error messages in order and the
// path it chose. Most tests go through LoadStyles, which puts common declarations before the body
// and collects errors, and then ask by attribute, class and style. Tests of the search order place
// files themselves and load a fresh database for each step. A variable changed during a test must
// be set before the load, together with a reset of the configuration cache, which SetVar does.
class KtkStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IsolateToolkitEnvironment(env);
        // Both flags live outside the fixture. A test that left them at 1 would spoil the next one
        // that expects 0, so they are cleared here and again in TearDown.
        KtkSetButtonActionOnPress(0);
        KtkGridSetButtonActionOnPress(0);
    }
    void TearDown() override
    {
        KtkSetButtonActionOnPress(0);
        KtkGridSetButtonActionOnPress(0);
    }
    std::string Place(const std::string& relative, const std::string& text)
    {
        const std::string path = env.Directory() + "/" + relative;
        // An output stream does not create missing directories, so they are made first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void SetVar(const char* name, const std::string& value)
    {
        env.Set(name, value.c_str());
        KResetConfigVarCache();
    }
    // Loads a kui.rsc from $HOME/ksys with the attribute declarations most cases need.
    void LoadStyles(const std::string& body)
    {
        // Declarations come first, because assigning to an undeclared attribute is an error.
        Place("ksys/kui.rsc", "Attribute foreground color\nAttribute font font\nAttribute trough color\n"
                              "Attribute title string\n" +
                                  body);
        // The hook has to be set before Load, as errors are reported during parsing. The vector
        // reaches it through the data pointer.
        db.SetErrorHook(
            [](void* data, const char* message, int) { static_cast<std::vector<std::string>*>(data)->push_back(message); },
            &errors);
        // Load returns 1 even for bodies with faulty lines: those are reported and skipped, and
        // the rest still counts.
        EXPECT_EQ(db.Load(), 1);
    }
    std::string Value(const char* attribute, const char* guiClass, const char* style)
    {
        KtkAttribute* a = db.Lookup(attribute, guiClass, style);
        return a ? a->GetValue() : "(none)";
    }

    KTestEnvironment env;
    FakePlatform platform;
    // Members are destroyed in reverse order, so the database goes while the platform and the
    // environment still exist.
    KtkStyleDatabase db;
    std::vector<std::string> errors;
};

TEST_F(KtkStyleTest, KeywordsAndStyleNamesIgnoreCase)
{
    // The two SetStyle lines differ in case and open the same style. The second adds to the first,
    // which is why the list below holds a single entry.
    LoadStyles("SETGUI mswindows\nSETSTYLE Dialog\nforeground red\nsetstyle dialog\nlabel.foreground blue\n");
    EXPECT_EQ(Value("foreground", "default", "DIALOG"), "red");
    EXPECT_EQ(Value("FOREGROUND", "LABEL", "dialog"), "blue");
    EXPECT_STREQ(db.GetFirstStyle()->GetName(), "dialog");
    EXPECT_EQ(db.GetFirstStyle()->GetNext(), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(KtkStyleTest, OnlyTheSectionForThisGuiIsRead)
{
    LoadStyles("foreground red\n"                          // before any SetGui: ignored silently
               "SetGui motif\nSetStyle Global\nforeground blue\n"
               "SetGui mswindows\nSetStyle Global\nlabel.foreground red\n"
               "SetGui \"\"\nlabel.foreground blue\n");    // an empty name ends the section quietly
    EXPECT_EQ(Value("foreground", "label", "Global"), "red");
    // The motif section's default foreground must not show up here. Its SetGui line is also the
    // source of the single error below.
    EXPECT_EQ(Value("foreground", "default", "Global"), "(none)");
    EXPECT_EQ(errors, std::vector<std::string>{"unsupported GUI name."});
}

TEST_F(KtkStyleTest, DeclarationsAndAssignmentErrors)
{
    LoadStyles("Attribute shadow colour\n"
               "SetGui mswindows\nSetStyle Global\n"
               "shadow red\n"
               "pushbutton.foreground red 1.5\n"
               "label.foreground red -1\n"
               "field.foreground red#dark\n"
               "pushbutton.foreground blue\npushbutton.foreground grey\n"
               "pushbutton.foreground \\\n"
               "white 0.5\n"
               "Attribute\n"
               "title\n");
    // In order: "colour" is no class, so shadow stays undeclared and its assignment is unknown;
    // 1.5 lies outside the range; the bare Attribute line names nothing; title has no value. The
    // other lines pass without a message.
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid attribute-class name.", "Unknown attribute name given.",
                                                "Invalid color modifier.", "Missing attribute-type name.",
                                                "Attribute missing value."}));
    // -1 is an end of the allowed range and is accepted.
    EXPECT_FLOAT_EQ(db.Lookup("foreground", "label", "Global")->GetModifier(), -1.0f);
    // The # ends the colour name even without a blank, and the rest is taken as the modifier.
    EXPECT_FLOAT_EQ(db.Lookup("foreground", "field", "Global")->GetModifier(), 0.0f);   // atof("dark")
    // The later assignment replaces the earlier one, the continued line included.
    EXPECT_EQ(Value("foreground", "pushbutton", "Global"), "white");
    EXPECT_FLOAT_EQ(db.Lookup("foreground", "pushbutton", "Global")->GetModifier(), 0.5f);
}

TEST_F(KtkStyleTest, AModifierThatIsNoNumberInRangeIsRefused)
{
    // atof reads these as not-a-number or infinity: none lies in [-1, 1].
    LoadStyles("SetGui mswindows\nSetStyle Global\n"
               "label.foreground red nan\nfield.foreground red inf\nlist.foreground red -NAN\n");
    // Not-a-number compares false with both bounds, so a test for "below -1 or above 1" would let
    // it through. A refused modifier drops the whole assignment, as the lookups below show.
    EXPECT_EQ(errors, std::vector<std::string>(3, "Invalid color modifier."));
    EXPECT_EQ(Value("foreground", "label", "Global"), "(none)");
    EXPECT_EQ(Value("foreground", "list", "Global"), "(none)");
}

TEST_F(KtkStyleTest, AColourOnALastLineWithoutLineEndLacksItsModifier)
{
    // The text stops right after "red". The same line with a line end is accepted in the next
    // test, where the modifier may be left out.
    LoadStyles("SetGui mswindows\nSetStyle Global\nlabel.foreground red");
    EXPECT_EQ(errors, std::vector<std::string>{"Syntax error."});
    EXPECT_EQ(Value("foreground", "label", "Global"), "(none)");
}

TEST_F(KtkStyleTest, AColourOnALastLineWithLineEndIsAccepted)
{
    LoadStyles("SetGui mswindows\nSetStyle Global\nlabel.foreground red\n");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Value("foreground", "label", "Global"), "red");
}

TEST_F(KtkStyleTest, AssignmentsNeedAStyle)
{
    LoadStyles("SetGui mswindows\nforeground red\nSetStyle\n");
    // The first error comes from an assignment in the right GUI section but outside a style; that
    // line is dropped. The second comes from the bare SetStyle.
    EXPECT_EQ(errors, (std::vector<std::string>{"Attribute given before SetStyle.", "SetStyle missing style name."}));
}

TEST_F(KtkStyleTest, LookupFallsBackThroughDefaultAndGlobal)
{
    // The two styles overlap so that each lookup below can be answered from one place: the global
    // default class, a global widget class, or the dialog style itself.
    LoadStyles("SetGui mswindows\nSetStyle Global\ntrough red\nlistbox.foreground grey\n"
               "SetStyle dialog\nlabel.foreground blue\ntitle Dialogue\n");
    EXPECT_EQ(Value("trough", "listbox", "dialog"), "red");          // global default
    EXPECT_EQ(Value("foreground", "listbox", "dialog"), "grey");     // global class
    EXPECT_EQ(Value("foreground", "label", "dialog"), "blue");
    EXPECT_EQ(Value("title", "label", "dialog"), "Dialogue");        // the dialog's default class
    // The global style has a trough value, but an unknown style name does not fall back to it.
    EXPECT_EQ(Value("trough", "listbox", "nosuchstyle"), "(none)");  // unknown style: nothing at all
    // The kind of an attribute follows its declaration. The class "x" appears nowhere, so the
    // global default class answers.
    EXPECT_TRUE(db.Lookup("title", "default", "dialog")->IsString());
    EXPECT_TRUE(db.Lookup("trough", "x", "Global")->IsColor());
}

TEST_F(KtkStyleTest, ColourAndFontValuesAreMadeOnceAndShaded)
{
    // The quotes keep the # inside the value. Unquoted, it would split off a modifier, as in
    // red#dark.
    LoadStyles("SetGui mswindows\nSetStyle Global\npushbutton.foreground \"#808080\" 0.2\nlabel.font helvetica/12/bold\n"
               "foreground red 0\n");
    auto* shaded = static_cast<KtkAttribColor*>(db.Lookup("foreground", "pushbutton", "Global"));
    KtkColor* color = shaded->GetColor();
    // The second call returns the same object, so the colour is made once and then kept.
    EXPECT_EQ(shaded->GetColor(), color);
    int r, g, b;
    color->GetRGB(r, g, b);
    // A positive modifier moves the colour that share of the way to full intensity: 128 * 257 =
    // 32896, plus 0.2 * (65535 - 32896) = 6527.8, gives 39423.8, rounded to 39424.
    EXPECT_EQ(r, KtkRoundHalfAway((128 * 257 / 65535.0f + 0.2f * (1 - 128 * 257 / 65535.0f)) * 65535));
    auto* plain = static_cast<KtkAttribColor*>(db.Lookup("foreground", "default", "Global"));
    plain->GetColor()->GetRGB(r, g, b);
    // A modifier of 0 leaves the colour as named.
    EXPECT_EQ(r, 65535);
    auto* font = static_cast<KtkAttribFont*>(db.Lookup("font", "label", "Global"));
    EXPECT_STREQ(font->GetFont()->GetSpec(), "helvetica/12/bold");
}

TEST_F(KtkStyleTest, WidgetsKeepTheStyleCurrentAtTheirConstruction)
{
    LoadStyles("SetGui mswindows\nSetStyle Global\nforeground red\nSetStyle dialog\nforeground blue\n");
    // The session has a style database of its own. It is created after the file was written, so it
    // finds the same styles as db.
    KtkSession session("");
    KtkStyleDatabase* styles = session.GetStyleDatabase();
    // A widget takes its style name when it is constructed. The pop below does not change
    // inDialog; it affects widgets made later.
    styles->PushTempStyle("dialog");
    FixedWidget inDialog(1, 1);
    styles->PopTempStyle();
    styles->PopTempStyle();     // an empty stack: nothing
    FixedWidget after(1, 1);
    EXPECT_STREQ(inDialog.GetStyleName(), "dialog");
    EXPECT_STREQ(after.GetStyleName(), "Global");
    int r, g, b;
    inDialog.GetForeground()->GetRGB(r, g, b);
    EXPECT_EQ(b, 65535);
    after.GetForeground()->GetRGB(r, g, b);
    EXPECT_EQ(r, 65535);
    styles->PushTempStyle(nullptr);
    EXPECT_EQ(styles->GetCurrentStyleName(), nullptr);
    FixedWidget unnamed(1, 1);
    // With a null style pushed, the current name is null, but the widget reports an empty string.
    EXPECT_STREQ(unnamed.GetStyleName(), "");
}

TEST_F(KtkStyleTest, FilesAreSearchedAlongTheirPathsInOrder)
{
    // kui.rsc: $HOME/ksys, each directory of KSYSPATH (empty pieces skipped), $KLOCALROOT/ksys/info.
    const char* declare = "Attribute title string\nSetGui mswindows\nSetStyle Global\n";
    // Starts with the last place in the search order. Each later step adds a file that comes
    // earlier, while the old ones stay in place and must lose.
    Place("local/ksys/info/kui.rsc", std::string(declare) + "title local\n");
    SetVar("KLOCALROOT", env.Directory() + "/local");
    {
        KtkStyleDatabase styles;
        EXPECT_EQ(styles.Load(), 1);
        EXPECT_EQ(std::string(styles.Lookup("title", "x", "Global")->GetValue()), "local");
    }
    Place("sys2/info/kui.rsc", std::string(declare) + "title second\n");
    // sys1 comes before sys2 in the path, so this directory is met first and has to be passed
    // over.
    std::filesystem::create_directories(env.Directory() + "/sys1/info/kui.rsc");     // a directory is no file
    // Splits into an empty piece, sys1, another empty piece and sys2. In each directory the file
    // is looked for under info.
    SetVar("KSYSPATH", ";" + env.Directory() + "/sys1;;" + env.Directory() + "/sys2");
    {
        KtkStyleDatabase styles;
        styles.Load();
        EXPECT_EQ(std::string(styles.Lookup("title", "x", "Global")->GetValue()), "second");
        EXPECT_EQ(std::string(styles.GetPath()), env.Directory() + "/sys2/info/kui.rsc");
    }
    Place("ksys/kui.rsc", std::string(declare) + "title home\n");
    KtkStyleDatabase styles;
    styles.Load();
    EXPECT_EQ(std::string(styles.Lookup("title", "x", "Global")->GetValue()), "home");
}

TEST_F(KtkStyleTest, WithoutFilesTheDatabaseIsEmptyAndObjectsUseTheDefaults)
{
    EXPECT_EQ(db.Load(), 0);
    EXPECT_EQ(db.GetFirstStyle(), nullptr);
    EXPECT_EQ(db.Lookup("foreground", "label", "Global"), nullptr);
    EXPECT_EQ(KtkGetButtonActionOnPress(), 0);
    KtkSession session("");
    FixedWidget widget(1, 1);
    // With no style to ask, the widget uses the session's own default colour object.
    EXPECT_EQ(widget.GetForeground(), session.GetDefaultColor("DefaultForeground"));
}

TEST_F(KtkStyleTest, ButtonActionFilesSwitchBothFlagsToActOnPress)
{
    // $HOME/mt6400/sys, then $MT6_PROJECT_ROOT/ksys/info, then $KSYSROOT/info.
    Place("root/info/button_action.rsc", "timingOfButtonAction: Up\n");
    SetVar("KSYSROOT", env.Directory() + "/root");
    // There is no kui.rsc here. The button action file is read all the same, so the result of Load
    // is not checked.
    db.Load();
    EXPECT_EQ(KtkGetButtonActionOnPress(), 0);
    // Key and value differ in case from the usual spelling and still match; the comment and the
    // blank line are skipped.
    Place("project/ksys/info/button_action.rsc", "# comment\n\nTIMINGOFBUTTONACTION: down\ntimingOfButtonAction: Up\n");
    SetVar("MT6_PROJECT_ROOT", env.Directory() + "/project");
    const std::string home = Place("mt6400/sys/button_action.rsc", "timingOfButtonAction: Up\n");
    KtkStyleDatabase first;
    // The project file already says "down", but the search stops at the first file found, the one
    // in $HOME.
    first.Load();
    EXPECT_EQ(KtkGetButtonActionOnPress(), 0);     // the file in $HOME comes first
    std::filesystem::remove(home);
    KtkStyleDatabase second;
    second.Load();
    EXPECT_EQ(KtkGetButtonActionOnPress(), 1);     // a later line cannot switch it back
    // One line in the file sets both flags.
    EXPECT_EQ(KtkGridGetButtonActionOnPress(), 1);
}

TEST_F(KtkStyleTest, OverlongEnvironmentValuesAreHandledWithoutOverflow)
{
    // Three names of 100 characters with two slashes make 302, enough to pass 256. A single name
    // of that length would exceed what common file systems accept.
    const std::string levels = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    const std::string deep = env.Directory() + "/" + levels;     // a HOME past 256 bytes
    Place(levels + "/ksys/kui.rsc", "Attribute title string\nSetGui mswindows\nSetStyle Global\ntitle deep\n");
    SetVar("HOME", deep);
    SetVar("KSYSPATH", std::string(40000, 'p'));    // longer than any configuration value: refused as unset
    KtkStyleDatabase styles;
    EXPECT_EQ(styles.Load(), 1);
    EXPECT_EQ(std::string(styles.Lookup("title", "x", "Global")->GetValue()), "deep");
    // KSYSPATH still holds the refused value and no other file was placed, so Load runs out of
    // candidates and returns 0.
    SetVar("HOME", std::string(5000, '/') + "x");  // a path the system cannot open: passed over
    KtkStyleDatabase none;
    EXPECT_EQ(none.Load(), 0);
}

}  // namespace
