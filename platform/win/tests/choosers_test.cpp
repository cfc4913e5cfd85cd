// The choosers driven by scripted clicks and typing over a small folder tree.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/win/choosers.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

namespace fs = std::filesystem;

// Runs the file and folder choosers over a real folder tree in the temporary directory and
// compares the path they return. The tree is named after the process id, so test processes running
// side by side do not share it, and it is rebuilt for each test. A test queues a script or an
// answer first and then calls the chooser, which returns only when the dialog has been closed or
// the answer taken. Request supplies the common settings, with the main window as owner.
class ChoosersTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        dir = fs::temp_directory_path() / ("win_choosers_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        // The folder sub must exist by now, since opening a stream does not create folders. The
        // extensions differ in letter case so that the filter is tested for ignoring it.
        for (const char* f : {"a.jnl", "B.JNL", "c.txt", "sub/d.jnl"}) std::ofstream(dir / f) << "x";
        main = Top("Main", {0, 0, 400, 300});
    }
    void TearDown() override {
        fs::remove_all(dir);
        WinTest::TearDown();
    }
    FileChooserRequest Request(bool must_exist) {
        FileChooserRequest r;
        r.owner = main;
        r.title = "Open";
        r.filters = {{"Journal file (*.JNL)", "*.jnl"}, {"All files (*.*)", "*.*"}};
        r.folder = dir.string();
        r.default_extension = "jnl";
        r.file_must_exist = must_exist;
        return r;
    }
    fs::path dir;
    Handle main = 0;
};

TEST_F(ChoosersTest, FileChooser) {
    std::string d = dir.string();
    struct Case {
        const char* name;
        std::string script;
        bool must_exist;
        // No value means the chooser was cancelled.
        std::optional<std::string> expected;
        std::size_t boxes;
    };
    // the list: "..", "sub/", then the files the filter admits, letter case ignored
    std::vector<Case> cases = {
        {"a file picked", "select \"Open\"/#202 2\nclick \"Open\"/#1\n", true, d + "/B.JNL", 0},
        {"a double click takes it", "dblselect \"Open\"/#202 3\n", true, d + "/a.jnl", 0},
        {"into a folder and pick", "select \"Open\"/#202 1\nkey return\nselect \"Open\"/#202 1\nkey return\n", true,
         d + "/sub/d.jnl", 0},
        {"the other filter", "select \"Open\"/#204 1\nselect \"Open\"/#202 4\nkey return\n", true, d + "/c.txt", 0},
        {"typed name gets the default extension", "type a\nkey return\n", true, d + "/a.jnl", 0},
        {"must exist: refused, then cancelled", "type nothere\nkey return\nkey return\nclick \"Open\"/#2\n", true,
         std::nullopt, 1},
        {"need not exist", "type new.jnl\nkey return\n", false, d + "/new.jnl", 0},
        {"escape cancels", "key escape\n", true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        std::size_t reports = ScriptReports().size();
        LoadScriptText(c.script);
        EXPECT_EQ(ChooseFile(Request(c.must_exist)), c.expected);
        // A script line that cannot be carried out adds a report, so an unchanged count shows that
        // the windows and lines named in the script were found.
        EXPECT_EQ(ScriptReports().size(), reports);
        ASSERT_EQ(Boxes().size(), c.boxes);
        // The first Return is refused with this box, the second closes the box, and the click on
        // #2 then cancels the chooser itself.
        if (c.boxes) {
            EXPECT_NE(Boxes()[0].text.find("File not found"), std::string::npos);
        }
        EXPECT_EQ(Children(0), std::vector<Handle>{main});
    }
}

TEST_F(ChoosersTest, LongTypedPathIsReturnedWhole) {
    fs::path deep = dir;
    // Six folder names of 60 characters give a path well over 300, while each single name stays
    // short enough for common file systems.
    for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(deep);
    std::string file = (deep / "run.jnl").string();
    std::ofstream(file) << "x";
    ASSERT_GT(file.size(), 300u);
    LoadScriptText("type " + file + "\nkey return\n");
    EXPECT_EQ(ChooseFile(Request(true)), file);
}

TEST_F(ChoosersTest, MissingStartFolderOpensTheCurrentFolder) {
    // The file need not exist, because x.jnl is typed only to make the returned path reveal the
    // folder the chooser opened.
    FileChooserRequest r = Request(false);
    r.folder = (dir / "no such folder").string();
    LoadScriptText("type x.jnl\nkey return\n");
    EXPECT_EQ(ChooseFile(r), (fs::current_path() / "x.jnl").string());
}

TEST_F(ChoosersTest, FolderChooserEndsWithASlash) {
    std::string d = dir.string();
    LoadScriptText("click \"Pick\"/#1\n");
    EXPECT_EQ(ChooseFolder(main, "Pick", d), d + "/");
    // The first Return enters the selected folder, the second takes the folder now shown.
    LoadScriptText("select \"Pick\"/#202 1\nkey return\nkey return\n");
    EXPECT_EQ(ChooseFolder(main, "Pick", d), d + "/sub/");
    LoadScriptText("type " + d + "/sub\nkey return\n");
    EXPECT_EQ(ChooseFolder(main, "Pick", "/"), d + "/sub/");
    LoadScriptText("click \"Pick\"/#2\n");
    EXPECT_EQ(ChooseFolder(main, "Pick", d), "");
    // scripted answers are taken without the dialog
    PushAnswer({kIdOk, "/data/runs"});
    EXPECT_EQ(ChooseFolder(main, "Pick", d), "/data/runs/");
    PushAnswer({kIdCancel, ""});
    EXPECT_EQ(ChooseFolder(main, "Pick", d), "");
    // headless, without answer or script: cancelled
    EXPECT_EQ(ChooseFile(Request(true)), std::nullopt);
}

}  // namespace
}  // namespace quillane::win
