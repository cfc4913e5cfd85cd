// The start-up dialog window over the headless window layer: WdCreateJnlDbs with and without a
// dialog, with missing buttons, on the command line's values and as a modal window answered by a
// script (OK, OK refused once, Cancel in a child process), and the window's geometry.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "wendix/windows/tests/witest.h"
#include "wendix/items/jnldbs.h"
#include "wendix/items/tests/itemtests.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/journal.h"
#include "wendix/linemode/ttydriver.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/services/sysserv.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/wistartup.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using witest::read_file;
using witest::kData;
using namespace win;

struct Exited {
    int code;
};

// What the start-up callback saw, and what it answers next (one refusal at most).
std::vector<std::string> calls;
std::optional<std::string> dump;   // the window tree while the dialog runs, when asked for
Rect dialog_rect;                   // the dialog's window rectangle then
int refusals = 0;
int status_answer = 0;

std::string value(const char* key) {
    int st = 0;
    WdText v = WdAiGetValAsText(key, WD_FT_TEXT, st);
    return v ? *v : std::string("-");
}

void init_callback(std::string_view action, std::int32_t& status) {
    calls.push_back(std::string(action) + " Prefix=[" + value("Prefix") + "] Model=[" + value("Model") +
                    "] Status=[" + value("Status") + "]");
    if (dump && dump->empty()) {
        *dump = DumpTree(WiStartupWindow());
        dialog_rect = WindowRect(WiStartupWindow());
    }
    if (refusals > 0) {
        --refusals;
        status = 1;
        return;
    }
    status = status_answer;
}

const char* const kWithDialog =
    "QUILLANE:\nTarvoJnl ActTxt \"Initiate\" CbkAcc PCINIT\n"
    "MenuBar\n{ PullDownMenu \"Run\" { MenuButton \"Ping\" ActTxt \"Run+Pin\" } }\n";
const char* const kWithoutDialog = "QUILLANE:\nMenuBar\n{ PullDownMenu \"Run\" { MenuButton \"Ping\" } }\n";

WdText dbs_filename() { return WdJnlDbsFilename(); }
WdText dbs_status() { return WdJnlDbsStatus(); }

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        dir_ = fs::temp_directory_path() / ("wistartup_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_dir_ = fs::current_path();
        fs::current_path(dir_);
        calls.clear();
        dump.reset();
        refusals = 0;
        status_answer = 0;
    }
    void TearDown() override {
        ResetAll();
        WdSetItemWindowHook(nullptr);
        SySetExitHandler(nullptr);
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }
    static void ResetAll() {
        WdJnlResetForTests();
        WiDialogResetForTests();
        WiMainResetForTests();
        WdMsgResetForTests();
        WdProtocolResetForTests();
        WdItemsResetForTests();
        WdJnlDbsResetForTests();
        CmdLineReset();
        ResetForTests();
    }
    // Loads the menu text (with the command line's ARGS first) and makes the main window.
    void Load(const char* menu, const std::vector<std::pair<const char*, const char*>>& args = {}) {
        testing_support::start_item_types(&WdValueTypesRegister);
        WdSetItemWindowHook(&WiItemWindowOps);
        WdJnlDbsSetWindowed(true);
        WdCbkRegistry(WdRoutine(&init_callback), "PCINIT", 1);
        WdJnlDbsAccess access;
        access.exists = &WdJnlDbsExists;
        access.filename = &dbs_filename;
        access.status = &dbs_status;
        access.upper_case = &WdJnlDbsUpperCase;
        WdJnlSetDbsAccess(access);
        for (const auto& [name, v] : args) SetKnownArg(name, v);
        const fs::path file = dir_ / "startup.men";
        std::ofstream(file) << menu;
        SetKnownArg("MENUFILE", file.string());
        testing::internal::CaptureStdout();
        WdLoadMenuDescription(WdMainItem());
        testing::internal::GetCapturedStdout();
        main_ = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        WiBuildContents();
        SetShowState(main_, kShowNormal);
        WdMsgSetDisplay([](int kind, std::intptr_t, const std::string& text) {
            shown_.push_back(std::to_string(kind) + ":" + text);
            return true;
        });
        shown_.clear();
        SySetExitHandler([](std::int32_t code) { throw Exited{code}; });
    }
    // WdCreateJnlDbs under the script; the exit code when the program ended, else none.
    std::optional<int> Create(std::string_view script, int& result) {
        LoadScriptText(script, "startup script");
        try {
            result = WdCreateJnlDbs("QUILLANE  7.3-03");
        } catch (const Exited& e) {
            return e.code;
        }
        return std::nullopt;
    }
    static std::string Shown() {
        std::string out;
        for (const std::string& s : shown_) out += s;
        return out;
    }
    // The start-up dialog windows made so far ("#dialog" windows owned by the main window).
    static int DialogsMade() {
        int n = 0;
        for (Handle w : Children(0))
            if (IsDialog(w)) ++n;
        return n;
    }
    fs::path dir_, old_dir_;
    Handle main_ = 0;
    static std::vector<std::string> shown_;
};
std::vector<std::string> Startup::shown_;

constexpr const char* kAborted = "102:Program aborted\n";
constexpr const char* kFatal = "102:FATAL ERROR found in WdCreateJnlDbs\nTarvoJnl/Dbs dialog box has not been initialized\n";

TEST_F(Startup, CreateJnlDbsCases) {
    struct Case {
        const char* name;
        const char* menu;
        const char* status_arg;    // STATUS on the command line, or none
        bool drop_buttons;
        int answer;                // the callback's status
        const char* script;
        int result;                // WdCreateJnlDbs's answer when the program goes on
        std::optional<int> exit_code;
        std::string shown;         // the messages, in order
        int callback_calls;
        bool journal;
    };
    const Case cases[] = {
        {"no dialog", kWithoutDialog, nullptr, false, 0, "", 0, std::nullopt, "", 0, false},
        {"buttons missing", kWithDialog, nullptr, true, 0, "key return\n", 0, 1,
         std::string(kFatal) + kAborted, 0, false},
        {"buttons missing, command line", kWithDialog, "New", true, 0, "", 0, 1,
         std::string(kFatal) + kAborted, 0, false},
        {"command line, accepted", kWithDialog, "New", false, 0, "", 1, std::nullopt, "", 1, true},
        {"command line, refused", kWithDialog, "New", false, 1, "", 0, 1, kAborted, 1, false},
        {"window, OK", kWithDialog, nullptr, false, 0, "key return\n", 1, std::nullopt, "", 1, true},
        {"window, script used up", kWithDialog, nullptr, false, 0, "", 0, 1, kAborted, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        calls.clear();
        fs::remove(dir_ / "QUILLANE.jnl");
        std::vector<std::pair<const char*, const char*>> args;
        if (c.status_arg) args.push_back({"STATUS", c.status_arg});
        Load(c.menu, args);
        status_answer = c.answer;
        if (c.drop_buttons) {
            for (WdMenuItem* child = WdJnlDbsDialog()->child; child; child = child->next) {
                if (child->type == WD_IT_FINALBUTTONS) {
                    WdMenuItemUnlink(child);
                    break;
                }
            }
        }
        const int dialogs_before = DialogsMade();
        int result = -1;
        const std::optional<int> exit_code = Create(c.script, result);
        EXPECT_EQ(exit_code, c.exit_code);
        if (!c.exit_code) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(static_cast<int>(calls.size()), c.callback_calls);
        EXPECT_EQ(WdJnlIsOpen(), c.journal);
        EXPECT_EQ(fs::exists(dir_ / "QUILLANE.jnl"), c.journal);
        // the window's lifetime is the modal run: none is left, none for the command line
        EXPECT_EQ(DialogsMade(), dialogs_before);
        WdJnlResetForTests();
    }
}

TEST_F(Startup, OkRunsTheAcceptCallbackWithTheDialogsValues) {
    Load(kWithDialog);
    int result = 0;
    EXPECT_EQ(Create("key return\n", result), std::nullopt);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Initiate+Acc Prefix=[-] Model=[QUILLANE] Status=[Old]"}));
    // the item keeps its values after the window went; the journal was made under them
    EXPECT_EQ(WdJnlDbsStatus(), "Old");
    EXPECT_EQ(WdJnlPath(), "QUILLANE.jnl");
    EXPECT_EQ(WiStartupWindow(), 0);
}

// By keys alone: Tab goes Prefix, Name, "...", Device, the Status group (on its checked button),
// OK, Cancel; an arrow chooses the other status; Space presses the button with the focus.
TEST_F(Startup, TheDialogIsFinishedByKeysAlone) {
    const struct {
        const char* keys;
        const char* call;   // the callback's call, or none when the dialog was cancelled
    } cases[] = {
        {"type run1_\nkey tab\nkey tab\nkey tab\nkey tab\nkey up\nkey tab\nkey space\n",
         "Initiate+Acc Prefix=[run1_] Model=[QUILLANE] Status=[New]"},
        // backwards from Prefix: Cancel, then OK
        {"key tab shift\nkey tab shift\nkey space\n", "Initiate+Acc Prefix=[-] Model=[QUILLANE] Status=[Old]"},
        // the arrows go round the group: down from Old is New
        {"key tab\nkey tab\nkey tab\nkey tab\nkey down\nkey return\n",
         "Initiate+Acc Prefix=[-] Model=[QUILLANE] Status=[New]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetAll();
        calls.clear();
        Load(kWithDialog);
        int result = 0;
        EXPECT_EQ(Create(c.keys, result), std::nullopt);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(calls, (std::vector<std::string>{c.call}));
        WdJnlResetForTests();
    }
}

TEST_F(Startup, StatusAloneRunsOkAtOnceWithTheOtherDefaults) {
    Load(kWithDialog, {{"STATUS", "New"}});
    int result = 0;
    EXPECT_EQ(Create("", result), std::nullopt);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Initiate+Acc Prefix=[ ] Model=[QUILLANE] Status=[New]"}));
}

TEST_F(Startup, RefusedOkKeepsTheDialogOpenWithItsValues) {
    Load(kWithDialog);
    refusals = 1;
    int result = 0;
    // "New" chosen, OK refused; the second Return is taken by the same dialog with the same values
    EXPECT_EQ(Create("click */\"New\"\nkey return\nkey return\n", result), std::nullopt);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], calls[1]);
    EXPECT_NE(calls[0].find("Status=[New]"), std::string::npos) << calls[0];
    EXPECT_EQ(WdJnlDbsStatus(), "New");
}

TEST_F(Startup, BrowseSetsTheStatusFromTheChosenFile) {
    // a file that can be read and written is "Old", one that does not exist "New", whatever
    // was chosen before
    // the name is entered without the extension its file is given when it is opened
    std::ofstream(dir_ / "old.jnl") << "x\n";
    std::ofstream(dir_ / "up.JNL") << "x\n";
    const struct {
        const char* file;
        const char* status;
        const char* name;
    } cases[] = {{"old.jnl", "Old", "old"}, {"fresh.jnl", "New", "fresh"}, {"up.JNL", "Old", "up"},
                 {"two.jnl.jnl", "New", "two.jnl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ResetAll();
        calls.clear();
        Load(kWithDialog);
        int result = 0;
        const std::string script =
            std::string("click */\"") + (*c.status == 'O' ? "New" : "Old") + "\"\nanswer-text " +
            (dir_ / c.file).string() + "\nclick */\"...\"\nkey return\n";
        EXPECT_EQ(Create(script, result), std::nullopt);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].find(std::string("Status=[") + c.status + "]"), std::string::npos) << calls[0];
        EXPECT_NE(calls[0].find(std::string("Model=[") + c.name + "]"), std::string::npos) << calls[0];
        WdJnlResetForTests();
    }
}

TEST_F(Startup, CancelOrTheCloseButtonEndsTheProcessWithZero) {
    for (const char* script : {"click */\" Cancel \"\n", "close *\n"}) {
        SCOPED_TRACE(script);
        ResetAll();
        Load(kWithDialog);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SySetExitHandler([](std::int32_t code) { ::_exit(code + 10); });
            LoadScriptText(script, "cancel");
            WdCreateJnlDbs("QUILLANE  7.3-03");
            ::_exit(99);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 10);   // SYEXIT(0)
        EXPECT_FALSE(fs::exists(dir_ / "QUILLANE.jnl"));
    }
}

TEST_F(Startup, TheDeviceNamesTheWindowSystem) {
    Load(kWithDialog);
    dump = std::string();
    int result = 0;
    Create("key return\n", result);
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("\"X Window System\""), std::string::npos) << *dump;
}

TEST_F(Startup, GeometryCentredOnTheMainWindow) {
    std::string out;
    for (const Rect& at : {Rect{204, 0, 804, 350}, Rect{10, 300, 510, 600}}) {
        ResetAll();
        calls.clear();
        Load(kWithDialog);
        Move(main_, at);
        dump = std::string();
        int result = 0;
        Create("key return\n", result);
        ASSERT_TRUE(dump);
        out += "--- main window at (" + std::to_string(at.left) + "," + std::to_string(at.top) + ")\n" + *dump;
        // centred: the same space left and right, above and below (within a pixel)
        const Rect m = WindowRect(main_);
        EXPECT_LE(std::abs((dialog_rect.left - m.left) - (m.right - dialog_rect.right)), 1);
        EXPECT_LE(std::abs((dialog_rect.top - m.top) - (m.bottom - dialog_rect.bottom)), 1);
        WdJnlResetForTests();
    }
    const fs::path golden = kData / "wistartup_geometry.txt";
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << out;
    EXPECT_EQ(out, read_file(golden));
}

}  // namespace
}  // namespace quillane
