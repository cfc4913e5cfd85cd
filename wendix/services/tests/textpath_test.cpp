// Tests of the text and path routines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "wendix/services/textpath.h"

namespace quillane {
namespace {

// Checks the path and text routines on small literal inputs, with the "none" results kept apart
// from empty texts. The path cases run through one table, so the four path routines are compared
// on the same inputs; file access is tried on a real temporary file.
TEST(TextPath, PathsSplitAtEitherSeparator) {
    struct Case { const char* path; WdText dir; WdText base; int last; int dot; };
    // The last two columns are indexes from 0. In the first path the second backslash is at 7, the
    // name starts at 8 and its first dot is at 13. A dot in a directory name does not count, as
    // "dir.d/file" shows.
    const Case cases[] = {
        {"D:\\runs\\model.old.jnl", "D:\\runs\\", "model", 7, 13},
        {"/runs/model.old.jnl", "/runs/", "model", 5, 11},
        {"D:\\runs\\", "D:\\runs\\", "", 7, -1},
        {"model.jnl", std::nullopt, "model", -1, 5},
        {".profile", std::nullopt, std::nullopt, -1, 0},
        {"dir.d/file", "dir.d/", "file", 5, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WdFileDirPart(c.path), c.dir) << c.path;
        EXPECT_EQ(WdFileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(WdLastBackslash(c.path), c.last) << c.path;
        EXPECT_EQ(WdExtDotPos(c.path), c.dot) << c.path;
    }
}

TEST(TextPath, TextsConcatTrimCase) {
    EXPECT_EQ(WdStrTrim("   "), std::nullopt);
    EXPECT_EQ(WdStrTrim(" a b\t"), WdText("a b"));
    EXPECT_EQ(WdStrConcat(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(WdStrConcat(std::nullopt, WdText("b")), WdText("b"));
    WdText held;
    WdStrAppend(held, "ab");
    WdStrAppend(held, "c");
    EXPECT_EQ(held, WdText("abc"));
    std::string s = "MiXed";
    WdStrCase(s, 'l');
    EXPECT_EQ(s, "mixed");
    WdStrCase(s, 'U');
    EXPECT_EQ(s, "MIXED");
    // An unknown letter leaves the text as it was.
    WdStrCase(s, 'x');
    EXPECT_EQ(s, "MIXED");
    EXPECT_TRUE(WdGetCwd().has_value());
}

TEST(TextPath, FileAccess) {
    auto file = std::filesystem::temp_directory_path() / "quillane_access_test.txt";
    std::ofstream(file) << "x";
    // Only reading is left, so "RW" must fail on its write half.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    if (::geteuid() != 0) {   // root may write anyway
        EXPECT_EQ(WdFileAccess(file.string(), "RW"), 0);
    }
    EXPECT_EQ(WdFileAccess(file.string(), "R"), 1);
    // Without letters only existence is asked.
    EXPECT_EQ(WdFileAccess(file.string(), ""), 1);
    EXPECT_EQ(WdFileAccess("/nonexistent/x", ""), 0);
    EXPECT_EQ(WdFileAccess("", "R"), 0);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace quillane
