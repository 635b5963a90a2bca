// Path syntax: components, base and directory names, the canonical form, the separator rule and the
// file-name check.
#include "foundation/k_path_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Checks how KPathName takes paths apart, joins them and brings them into canonical form, mostly
// through tables of input and expected text. Both slash kinds, drive letters and "//host/share"
// prefixes are accepted, whatever the platform. Most checks work on the text alone; only
// MakeAbsoluteAndFileKind depends on the working directory and on real files, which it creates and
// removes itself.
TEST(KPathName, Normalize)
{
    // Relative results start with "./" unless they start with ".." or are just ".". In
    // "a/./b/../c" the "." is dropped and ".." cancels "b", which leaves "./a/c". A ".." with
    // nothing to cancel is kept in a relative path but dropped at the root, so "/../a" becomes
    // "/a".
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a/b", "./a/b"},
        {"/x/../y", "/y"},
        {"C:\\dir\\.\\f", "C:/dir/f"},
        {"\\\\srv\\share\\a\\b", "//srv/share/a/b"},
        {"\\\\srv\\share", "//srv/share"},   // nothing after the share: the prefix alone
        {"a/./b/../c", "./a/c"},
        {"../../x", "../../x"},
        {"/../a", "/a"},
        {"a//b/", "./a/b"},
        {"", "."},
        {"/", "/"},
        {"a/..", "."},
        {"./..", ".."},
    };
    for (const Case& c : cases) {
        KPathName path(c.text);
        path.Normalize();
        EXPECT_STREQ(path.Text(), c.expected) << c.text;
    }
}

TEST(KPathName, DirNameAndBaseName)
{
    // A root keeps its form as a directory: "/" and "C:/" retain their slash, and "//host/share"
    // counts as a root as a whole, so its base name is empty. A name without any directory yields
    // ".".
    struct Case {
        const char* text;
        const char* dir;
        const char* base;
    } cases[] = {
        {"file", ".", "file"},
        {"/file", "/", "file"},
        {"C:/file", "C:/", "file"},
        {"a/b\\c", "a/b", "c"},
        {"//host/share", "//host/share", ""},
        {"//host/share/f.pcb", "//host/share", "f.pcb"},
        {"", ".", ""},
    };
    for (const Case& c : cases) {
        const KPathName path(c.text);
        EXPECT_STREQ(path.DirName().Text(), c.dir) << c.text;
        EXPECT_STREQ(path.BaseName().Text(), c.base) << c.text;
    }
    // The suffix is removed only on an exact match, including case.
    EXPECT_STREQ(KPathName("/d/board.pcb").BaseName(".pcb").Text(), "board");
    EXPECT_STREQ(KPathName("/d/board.pcb").BaseName(".PCB").Text(), "board.pcb");
}

TEST(KPathName, ExtensionAndComponents)
{
    EXPECT_STREQ(KPathName("dir/a.b/c.pcb").Extension(), ".pcb");
    // Only the last component is searched, so the dot in "dir.x" does not count. A missing
    // extension is a null pointer, not an empty string.
    EXPECT_EQ(KPathName("dir.x/c").Extension(), nullptr);
    EXPECT_EQ(KPathName("").Extension(), nullptr);
    KPathName path("dir/file.pnl");
    path.RemoveExtension();
    EXPECT_STREQ(path.Text(), "dir/file");

    // Joining puts in "/" when neither side brings a separator, although Separator() answers a
    // backslash for a name without one. An empty left side adds nothing, so "b" does not turn into
    // the absolute "/b".
    struct Case {
        const char* path;
        const char* component;
        const char* expected;
    } cases[] = {
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"a", "/b", "a/b"},
        {"a\\", "\\b", "a\\b"},   // one of the two separators is dropped
        {"", "b", "b"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ((KPathName(c.path) / c.component).Text(), c.expected);
    EXPECT_STREQ(KPathName("dir", "f").Text(), "dir/f");
    KPathName joined("x");
    joined /= "y";
    // Append adds its text directly, whereas "/=" inserts a separator.
    joined.Append(".z");
    EXPECT_STREQ(joined.Text(), "x/y.z");
}

TEST(KPathName, SeparatorAndUncNames)
{
    // In these cases "/" is the answer only for a path that contains a slash and no backslash;
    // everything else gives a backslash.
    EXPECT_EQ(KPathName("").Separator(), '\\');
    EXPECT_EQ(KPathName("a/b\\c").Separator(), '\\');
    EXPECT_EQ(KPathName("C:x").Separator(), '\\');
    EXPECT_EQ(KPathName("a/b").Separator(), '/');
    EXPECT_EQ(KPathName("ab").Separator(), '\\');
    EXPECT_EQ(KPathName::IsUncName("//h/s"), 1);
    EXPECT_EQ(KPathName::IsUncName("\\\\h\\s"), 1);
    // A host without a share is not enough, and the two leading separators must be the same
    // character.
    EXPECT_EQ(KPathName::IsUncName("//h"), 0);
    EXPECT_EQ(KPathName::IsUncName("/\\h/s"), 0);
    EXPECT_EQ(KPathName::IsUncName("//hs\\"), 0);
}

TEST(KPathName, MakeAbsoluteAndFileKind)
{
    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // "sub" need not exist, since ".." is resolved in the text and not on disk.
    KPathName path("sub/../f");
    path.MakeAbsolute();
    EXPECT_EQ(std::string(path.Text()), std::string(cwd) + "/f");
    KPathName absolute("/a/./b");
    absolute.MakeAbsolute();
    EXPECT_STREQ(absolute.Text(), "/a/b");

    // A writable array, because mkdtemp replaces the X characters in place.
    char directory[] = "/tmp/kpathXXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const KPathName dir(directory);
    const KPathName plain = dir / "plain";
    const KPathName hidden = dir / ".hidden";
    std::fclose(std::fopen(plain.Text(), "w"));
    std::fclose(std::fopen(hidden.Text(), "w"));
    // The kinds are 1 for a directory, 2 for a file, 3 for a file whose name starts with a dot and
    // 0 for a missing one.
    EXPECT_EQ(dir.FileKind(), 1);
    EXPECT_EQ(plain.FileKind(), 2);
    EXPECT_EQ(hidden.FileKind(), 3);
    EXPECT_EQ((dir / "missing").FileKind(), 0);
    // The files go first, as rmdir removes only an empty directory.
    std::remove(plain.Text());
    std::remove(hidden.Text());
    rmdir(directory);
}

TEST(KPathName, ValidFileNames)
{
    // Spaces, "?" and bytes above 127 are refused. The colon passes after a drive letter in
    // "C:/dir/file.pcb" but not in "a:b", where no separator follows it.
    struct Case {
        const char* text;
        int valid;
    } cases[] = {
        {"C:/dir/file.pcb", 1},
        {"dir/file name", 0},
        {"dir/what?", 0},
        {"$KSYSROOT/x", 0},
        {"dir$/x", 1},          // a "$" before a separator is no variable reference
        {"a\x82\xa0", 0},
        {"", 0},
        {nullptr, 0},
        {"a:b", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KIsValidPathName(c.text), c.valid) << (c.text ? c.text : "(null)");
}
