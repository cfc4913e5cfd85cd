// The program's sessions end to end, in line mode on the built-in menus: a new model file and
// EXIT, the reopen, the reopen after a killed session, a second session on a model file that is
// open, and a failed start; console output and journals against golden files (clock, user and
// computer fixed), and the exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "session_test.h"
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace shelltest;
using namespace quillane;

// The journal without the lines that name the build and the machine.
std::string StableJournal(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%% Program", 0) != 0 && line.rfind("%% Computer", 0) != 0) out += line + "\n";
    return out;
}

// The console without the start banner's lines that name the build, the machine and the system.
std::string StableConsole(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string body = start == std::string::npos ? std::string() : line.substr(start);
        bool volatile_line = false;
        for (const char* head : {"Program id", "Release date", "Access time", "User id", "Installation"})
            if (body.rfind(head, 0) == 0) volatile_line = true;
        if (!volatile_line) out += line + "\n";
    }
    return out;
}

class Sessions : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("shell_sessions_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "exit.cmd") << "% A session that ends with EXIT.\nFILE READ-OPTIONS NO 4\n"
                                            "SELECT DATA-SET ?\n..\nFILE EXIT\n";
    }
    void TearDown() override {
        if (held_ > 0) {
            ::kill(held_, SIGKILL);
            ::waitpid(held_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    std::string Command(const std::string& state, const std::string& name) const {
        return "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + QUILLANE_EXE +
               "' -L /PREFIX=t_ /NAME=" + name + " /STATUS=" + state;
    }
    // A session on a command file; its exit code. The console goes to the file.
    int Run(const std::string& state, const std::string& console, const std::string& name = "model",
            const std::string& commands = "exit.cmd") {
        const std::string command = Command(state, name) + " /COMMAND-FILE=" + commands + " </dev/null >" +
                                    console + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A session on t_model.MOD copied to a disk with `room` KB more than the file: its input
    // redirection (from the test's folder, one level up), its console into the file there; the
    // exit code, or -1.
    int RunOnFillingDisk(int room, const std::string& input, const std::string& console) {
        const fs::path disk = dir_ / "disk";
        fs::create_directories(disk);
        const int kilobytes = static_cast<int>(fs::file_size(dir_ / "t_model.MOD") / 1024) + room;
        int status = 0;
        if (!RunOnSmallDisk(disk, kilobytes,
                            "cp ../t_model.MOD .\nTZ=UTC QUILLANE_TEST_NOW=1700000000 '" + std::string(QUILLANE_EXE) +
                                "' -L /PREFIX=t_ /NAME=model /STATUS=Old " + input + " >../" + console +
                                " 2>&1\ncode=$?\ncp t_model.MOD* ..\nexit $code",
                            status))
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A line-mode session started with those arguments after "-L" in the test's folder, reading
    // its commands from a pipe (write_end_) and writing its console to held.txt; held_ is its
    // process. fixed_now: the run facts fixed, as for the golden consoles.
    void Start(const std::vector<std::string>& args, bool fixed_now) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        held_ = ::fork();
        ASSERT_GE(held_, 0);
        if (held_ == 0) {
            ::dup2(fds[0], 0);
            ::close(fds[1]);
            if (::chdir(dir_.c_str()) != 0) ::_exit(127);
            const int out = ::open("held.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::setenv("TZ", "UTC", 1);
            if (fixed_now) ::setenv("QUILLANE_TEST_NOW", "1700000000", 1);
            std::vector<char*> argv{const_cast<char*>(QUILLANE_EXE), const_cast<char*>("-L")};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(QUILLANE_EXE, argv.data());
            ::_exit(127);
        }
        ::close(fds[0]);
        write_end_ = fds[1];
    }
    // A session that reads its commands from a pipe nobody writes to: it holds the model file
    // open until it is killed. Returns once the session has started and given its first prompt
    // (its start is saved by then).
    // state empty: no start-up values on the command line, so the start-up dialog waits for them;
    // ready: a text at which to return instead (such as the start-up dialog's first question).
    void Hold(const std::string& state, const char* ready = nullptr) {
        if (state.empty())
            Start({}, true);
        else
            Start({"/PREFIX=t_", "/NAME=model", "/STATUS=" + state}, true);
        for (int i = 0; i < 400; ++i) {
            const std::string held = ReadFile(dir_ / "held.txt");
            const std::size_t started = held.find("Current Graphics Device");
            if (started != std::string::npos && held.find("\n# ", started) != std::string::npos) return;
            // Or, where the caller names a text, as soon as that shows.
            if (ready != nullptr && held.find(ready) != std::string::npos) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        FAIL() << "the held session did not start:\n" << ReadFile(dir_ / "held.txt");
    }
    // SIGINT and SIGTERM to the held session at once (SIGINT first, the lower number, when it
    // goes on); it ends with the code of the second one handled, whichever the system delivered
    // first. Its console.
    std::string TwoSignals() {
        ::kill(held_, SIGSTOP);
        ::kill(held_, SIGINT);
        ::kill(held_, SIGTERM);
        ::kill(held_, SIGCONT);
        int status = 0;
        ::waitpid(held_, &status, 0);
        held_ = 0;
        ::close(write_end_);
        const std::string held = ReadFile(dir_ / "held.txt");
        EXPECT_TRUE(WIFEXITED(status)) << held;
        EXPECT_TRUE(WEXITSTATUS(status) == 128 + SIGTERM || WEXITSTATUS(status) == 128 + SIGINT)
            << WEXITSTATUS(status);
        return held;
    }
    void Kill() {
        ::kill(held_, SIGKILL);
        ::waitpid(held_, nullptr, 0);
        held_ = 0;
        ::close(write_end_);
    }
    std::string Console(const std::string& file) const { return StableConsole(ReadFile(dir_ / file)); }

    fs::path dir_;
    pid_t held_ = 0;
    int write_end_ = -1;
};

TEST_F(Sessions, ANewModelFileAndExit) {
    EXPECT_EQ(Run("New", "new.txt"), 0);
    EXPECT_TRUE(fs::exists(dir_ / "t_model.MOD"));
    EXPECT_TRUE(fs::exists(dir_ / "QUILLANE.MLG"));
    ExpectGolden(Console("new.txt"), "new.console");
    ExpectGolden(StableJournal(Console("t_model.JNL")), "new.jnl");
}

TEST_F(Sessions, TheModelFileReopens) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    EXPECT_EQ(Run("Old", "old.txt"), 0);
    ExpectGolden(Console("old.txt"), "reopen.console");
    // A new file over the old one keeps the old as ".bak".
    EXPECT_EQ(Run("New", "again.txt"), 0);
    EXPECT_TRUE(fs::exists(dir_ / "t_model.MOD.bak"));
}

TEST_F(Sessions, AKilledSessionIsReopenedWithTheEnginesNotice) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    Hold("Old");
    Kill();
    EXPECT_EQ(Run("Old", "after.txt"), 0);
    ExpectGolden(Console("after.txt"), "killed.console");
}

TEST_F(Sessions, ASecondSessionOnAnOpenModelFileFailsToStart) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    Hold("Old");
    EXPECT_EQ(Run("Old", "second.txt"), 1);
    Kill();
    ExpectGolden(Console("second.txt"), "second.console");
}

TEST_F(Sessions, AFailedStartEndsWithCodeOne) {
    EXPECT_EQ(Run("Old", "failed.txt", "missing"), 1);
    EXPECT_FALSE(fs::exists(dir_ / "t_missing.MOD"));
    ExpectGolden(Console("failed.txt"), "failed.console");
}

// A model file whose first session ended before COMMON was saved, made by the storage engine
// itself: a bare file, and a file whose first directory holds nothing. Reopening either says what
// the file lacks and ends with 1, never a system error.
TEST_F(Sessions, AModelFileWithoutCommonIsRefusedWithAClearMessage) {
    static const bool started = [] {
        DSINIT(51, JNBYIN, JNBYRE, JNBYDP, 5, 6, 6, 0);
        return true;
    }();
    (void)started;
    for (bool with_directory : {false, true}) {
        SCOPED_TRACE(with_directory ? "an empty first directory" : "a bare file");
        fs::remove(dir_ / "t_model.MOD");
        std::int32_t directories = 50, status = 0;
        DSDBFO(21, JNEW, (dir_ / "t_model.MOD").string(), directories, status);
        ASSERT_EQ(status, 0);
        if (with_directory) {
            std::string name = "Directory 1 for Common Data";
            name.resize(80, ' ');
            std::int32_t mxtab = 96, mxfld = 288, msdir = 0;
            DSDIRO(21, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
            ASSERT_EQ(status, 0);
            DSDIRU(21, 1, 0, " ", status);
            ASSERT_EQ(status, 0);
        }
        DSDBFS(21, 0, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(Run("Old", "nocommon.txt"), 1) << Console("nocommon.txt");
        const std::string console = Console("nocommon.txt");
        EXPECT_NE(console.find("The model file holds no data sets, not even COMMON"), std::string::npos) << console;
        for (const char* noise : {"SYSTEM ERROR", "FATAL", "WALKBACK", "non-existing"})
            EXPECT_EQ(console.find(noise), std::string::npos) << noise << "\n" << console;
    }
}

// A new-model session on a command file whose files may not grow beyond limit bytes (the
// process's file size limit, SIGXFSZ ignored: a write beyond it fails with EFBIG, as one on a
// full disk fails with ENOSPC). Its wait status; the console goes to the file.
int RunLimited(const fs::path& dir, const std::string& name, const std::string& commands, rlim_t limit,
               const std::string& console) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::setenv("TZ", "UTC", 1);
        ::setenv("QUILLANE_TEST_NOW", "1700000000", 1);
        const std::string model = "/NAME=" + name, file = "/COMMAND-FILE=" + commands;
        ::execl(QUILLANE_EXE, QUILLANE_EXE, "-L", "/PREFIX=t_", model.c_str(), "/STATUS=New", file.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Waits until the held session has done a command, so its start (and the first save of a new
// model file) is behind it.
void AwaitCommandDone(const fs::path& console, int write_end) {
    const std::string line = "SELECT DATA-SET ?\n..\n";
    ASSERT_EQ(::write(write_end, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    for (int i = 0; i < 400; ++i) {
        if (ReadFile(console).find("COMMON   ") != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    FAIL() << "the held session did not answer:\n" << ReadFile(console);
}

// However a first session ends (killed, or ended by a signal while it waits for a command),
// its model file reopens with COMMON; a signal ends it as EXIT would, with 128 + its number.
TEST_F(Sessions, AFirstSessionEndedByASignalLeavesAModelThatReopens) {
    for (int sig : {SIGKILL, SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        fs::remove(dir_ / "t_model.MOD");
        fs::remove(dir_ / "held.txt");  // the last round's console must not pass for this one's
        Hold("New");
        AwaitCommandDone(dir_ / "held.txt", write_end_);
        ::kill(held_, sig);
        int status = 0;
        ::waitpid(held_, &status, 0);
        held_ = 0;
        ::close(write_end_);
        const std::string held = ReadFile(dir_ / "held.txt");
        if (sig == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << "\n" << held;
            EXPECT_EQ(WEXITSTATUS(status), 128 + sig) << held;
            EXPECT_NE(held.find("RECEIVED  --  EXIT OF PROGRAM"), std::string::npos) << held;
            EXPECT_NE(held.find("Your QUILLANE session is terminated"), std::string::npos) << held;
        }
        EXPECT_EQ(Run("Old", "after.txt"), 0) << Console("after.txt");
        const std::string after = Console("after.txt");
        EXPECT_NE(after.find("Your Current Body/Data Set is COMMON"), std::string::npos) << after;
        EXPECT_EQ(after.find("SYSTEM ERROR"), std::string::npos) << after;
    }
}

// A second signal before the first was acted upon ends the program at once, saying that the
// model file keeps its last save; it does.
TEST_F(Sessions, ASecondSignalEndsAtOnceAndTheLastSaveHolds) {
    Hold("New");
    AwaitCommandDone(dir_ / "held.txt", write_end_);
    const std::string held = TwoSignals();
    EXPECT_NE(held.find("Interrupted again: the program ends at once. The model file keeps its last save."),
              std::string::npos) << held;
    EXPECT_EQ(Run("Old", "after.txt"), 0) << Console("after.txt");
    EXPECT_NE(Console("after.txt").find("Your Current Body/Data Set is COMMON"), std::string::npos);
}

// The names the console lists after the echo of a command file's line that asks for them (the
// first line after it that is neither empty nor the heading of the list); empty when the line
// is not there.
std::vector<std::string> ListedAfter(const std::string& console, const std::string& asked) {
    std::vector<std::string> names;
    std::size_t at = console.find("\n" + asked + "\n");
    if (at == std::string::npos) return names;
    std::istringstream rest(console.substr(at + asked.size() + 2));
    std::string line;
    while (std::getline(rest, line) &&
           (line.find_first_not_of(' ') == std::string::npos || line.find("Available values") != std::string::npos)) {
    }
    std::istringstream words(line);
    for (std::string name; words >> name;) names.push_back(name);
    return names;
}

std::string ImportLines() {
    const fs::path cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    return "FILE READ-OPTIONS NO 4\nFILE READ WAMIT-RESULTS " + cylinder.string() + " cylinder\n";
}

// A session killed after an import, first or reopened, leaves a model file that takes the next
// import: nothing is reported fatal, and the data-set list names each data set once.
TEST_F(Sessions, AKilledSessionAfterAnImportTakesTheNextImport) {
    const std::string import = ImportLines();
    std::ofstream(dir_ / "again.cmd") << import << "SELECT DATA-SET ?\n..\nFILE EXIT\n";
    for (const std::string state : {"New", "Old"}) {
        SCOPED_TRACE(state);
        fs::remove(dir_ / "held.txt");
        Hold(state);
        ASSERT_EQ(::write(write_end_, import.data(), import.size()), static_cast<ssize_t>(import.size()));
        bool done = false;
        for (int i = 0; i < 1200 && !done; ++i) {
            done = ReadFile(dir_ / "held.txt").find("Transfer of body data completed") != std::string::npos;
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        Kill();
        ASSERT_TRUE(done) << ReadFile(dir_ / "held.txt");
        const std::string console = "again_" + state + ".txt";
        EXPECT_EQ(Run("Old", console, "model", "again.cmd"), 0) << ReadFile(dir_ / console);
        const std::string again = ReadFile(dir_ / console);
        EXPECT_EQ(again.find("DIRECTORY ALREADY"), std::string::npos) << again;
        EXPECT_EQ(again.find("FATAL"), std::string::npos) << again;
        EXPECT_NE(again.find("Transfer of body data completed"), std::string::npos) << again;
        std::vector<std::string> names = ListedAfter(again, "SELECT DATA-SET ?");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << again;
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "BODY1")) << again;
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "COMMON")) << again;
    }
}

// Prompts the console of a line-mode session shows at the start of a line.
int Prompts(const std::string& console) {
    int n = console.rfind("# ", 0) == 0 ? 1 : 0;
    for (std::size_t at = console.find("\n# "); at != std::string::npos; at = console.find("\n# ", at + 1)) ++n;
    return n;
}

// Kills at random moments of a reopened session that imports and creates spectra, its commands
// typed one at a time (each after the prompt that follows the last): after each kill the model
// file opens, holds every command whose prompt came back (and at most the one that was running
// besides), and takes the next import.
TEST_F(Sessions, KillsAtRandomMomentsKeepEveryCompletedCommand) {
    ASSERT_EQ(Run("New", "new.txt"), 0);
    fs::copy_file(dir_ / "t_model.MOD", dir_ / "base.MOD");
    const std::string spectrum = " 'Sea' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09\n";
    const std::vector<std::string> commands = {ImportLines(), "CREATE WAVE-SPECTRUM S1" + spectrum,
                                               "CREATE WAVE-SPECTRUM S2" + spectrum, ImportLines(),
                                               "CREATE WAVE-SPECTRUM S3" + spectrum};
    // What command k (from 1) adds: a data set (an import) or a spectrum.
    auto bodies_after = [&](int k) {
        int n = 0;
        for (int i = 0; i < k; ++i) n += commands[i].rfind("FILE", 0) == 0;
        return n;
    };
    std::ofstream(dir_ / "check.cmd") << "SELECT DATA-SET ?\n..\nPRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ?\n..\n..\n"
                                      << ImportLines() << "SELECT DATA-SET ?\n..\nFILE EXIT\n";
    std::mt19937 random(20261218);
    std::chrono::milliseconds started{0}, whole{0};
    int kills = 0, inside = 0;
    for (int round = 0; round <= 32; ++round) {
        SCOPED_TRACE(round);
        fs::remove(dir_ / "t_model.MOD-journal");
        fs::copy_file(dir_ / "base.MOD", dir_ / "t_model.MOD", fs::copy_options::overwrite_existing);
        fs::remove(dir_ / "held.txt");
        Start({"/PREFIX=t_", "/NAME=model", "/STATUS=Old"}, false);
        // Round 0 runs to the end and measures the start and the commands; every fourth round
        // is killed within the start, the others within the commands.
        const auto start = std::chrono::steady_clock::now();
        auto deadline = start + std::chrono::seconds(120);
        if (round > 0 && round % 4 == 0) deadline = start + std::chrono::milliseconds(random() % (started.count() + 1));
        int sent = 0, completed = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            const int prompts = Prompts(ReadFile(dir_ / "held.txt"));
            completed = std::max(0, prompts - 1);
            if (completed == static_cast<int>(commands.size())) break;
            if (prompts > sent && sent < static_cast<int>(commands.size())) {
                if (sent == 0) {
                    const auto now = std::chrono::steady_clock::now();
                    if (round == 0) started = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
                    else if (round % 4 != 0) deadline = now + std::chrono::milliseconds(random() % (whole.count() + 1));
                }
                ASSERT_EQ(::write(write_end_, commands[sent].data(), commands[sent].size()),
                          static_cast<ssize_t>(commands[sent].size()));
                ++sent;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (round == 0) {
            ASSERT_EQ(completed, static_cast<int>(commands.size())) << ReadFile(dir_ / "held.txt");
            whole = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start) -
                    started;
        }
        Kill();
        if (round > 0) ++kills;
        if (sent > completed) ++inside;
        const std::string console = "check.txt";
        const int code = Run("Old", console, "model", "check.cmd");
        const std::string check = ReadFile(dir_ / console);
        ASSERT_EQ(code, 0) << check;
        EXPECT_EQ(check.find("FATAL"), std::string::npos) << check;
        // The data sets before the import of the check, and the spectra.
        const std::vector<std::string> sets = ListedAfter(check, "SELECT DATA-SET ?");
        const int bodies = static_cast<int>(sets.size()) - 1;
        const int running = std::min(sent, completed + 1);
        EXPECT_GE(bodies, bodies_after(completed)) << check;
        EXPECT_LE(bodies, bodies_after(running)) << check;
        std::vector<std::string> spectra = ListedAfter(check, "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ?");
        for (int i = 0; i < running; ++i) {
            if (commands[i].rfind("CREATE", 0) != 0) continue;
            const std::string name = commands[i].substr(21, 2);
            const bool there = std::find(spectra.begin(), spectra.end(), name) != spectra.end();
            if (i < completed) EXPECT_TRUE(there) << name << "\n" << check;
        }
        EXPECT_NE(check.find("Transfer of body data completed"), std::string::npos) << check;
    }
    std::printf("%d kills, %d while a command ran (start %lld ms, commands %lld ms)\n", kills, inside,
                static_cast<long long>(started.count()), static_cast<long long>(whole.count()));
    EXPECT_GE(kills, 30);
    EXPECT_GE(inside, 10);
}

// Two signals while the start-up waits for its values: the program ends at once and does not
// claim a save this session never made.
TEST_F(Sessions, ASecondSignalDuringTheStartClaimsNoSave) {
    Hold("", "Database File Prefix?");
    const std::string held = TwoSignals();
    EXPECT_NE(held.find("Interrupted again during the start: the program ends at once. This session saved nothing."),
              std::string::npos) << held;
    EXPECT_EQ(held.find("keeps its last save"), std::string::npos) << held;
}

// A disk that fills during the first session (the file size limit of the process stands in for
// it: writes fail the same way, with EFBIG for ENOSPC): the import that could not be written is
// not reported completed, the run does not end with 0, and the model file still opens with its
// last save.
TEST_F(Sessions, AFullDiskFailsTheCommandAndTheExitAndKeepsTheLastSave) {
    const fs::path cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    std::ofstream(dir_ / "import.cmd") << "FILE READ-OPTIONS NO 4\nFILE READ WAMIT-RESULTS " << cylinder.string()
                                       << " cylinder\nFILE EXIT\n";
    // The sizes the model file has after the first save alone and after the import.
    ASSERT_EQ(Run("New", "alone.txt", "alone"), 0);
    const std::string full = Command("New", "full") + " /COMMAND-FILE=import.cmd </dev/null >full.txt 2>&1";
    ASSERT_EQ(std::system(full.c_str()), 0) << ReadFile(dir_ / "full.txt");
    const auto alone_size = fs::file_size(dir_ / "t_alone.MOD"), full_size = fs::file_size(dir_ / "t_full.MOD");
    ASSERT_LT(alone_size + 4 * 16384, full_size);
    const int status = RunLimited(dir_, "model", "import.cmd", (alone_size + full_size) / 2, "limited.txt");
    const std::string limited = ReadFile(dir_ / "limited.txt");
    ASSERT_TRUE(WIFEXITED(status)) << limited;
    EXPECT_NE(WEXITSTATUS(status), 0) << limited;
    EXPECT_EQ(limited.find("Transfer of body data completed"), std::string::npos) << limited;

    EXPECT_EQ(Run("Old", "after.txt"), 0) << Console("after.txt");
    EXPECT_NE(Console("after.txt").find("Your Current Body/Data Set is COMMON"), std::string::npos)
        << Console("after.txt");
}

// The demo's commands with the bundled data read from the source tree, written to the file.
void WriteDemo(const fs::path& file) {
    std::string demo = ReadFile(fs::path(QUILLANE_SOURCE_DIR) / "examples/demo.cmd");
    for (std::size_t at; (at = demo.find("../examples/data/")) != std::string::npos;)
        demo.replace(at, 17, (fs::path(QUILLANE_SOURCE_DIR) / "examples/data").string() + "/");
    std::ofstream(file) << demo;
}

// The demo's first session on a disk of 800 KB to 1800 KB that fills on the way: the run does not
// end with 0, nothing is reported completed after the first failed write, and the model file
// (with its journal, taken to a disk with room) reopens, unless the start itself could not save
// it, which the reopen then says plainly.
TEST_F(Sessions, TheDemoOnASmallDiskFailsAndKeepsAModelThatOpens) {
    WriteDemo(dir_ / "demo.cmd");
    for (int kilobytes : {800, 1300, 1800}) {
        SCOPED_TRACE(std::to_string(kilobytes) + " KB");
        const std::string k = std::to_string(kilobytes);
        const fs::path disk = dir_ / ("disk" + k), kept = dir_ / ("kept" + k);
        fs::create_directories(disk);
        fs::create_directories(kept);
        const std::string console = (dir_ / ("demo" + k + ".txt")).string();
        int status = 0;
        const bool ran = RunOnSmallDisk(disk, kilobytes,
            "TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + std::string(QUILLANE_EXE) +
            "' -L /PREFIX=t_ /NAME=model /STATUS=New /COMMAND-FILE='" + (dir_ / "demo.cmd").string() +
            "' </dev/null >'" + console + "' 2>&1\ncode=$?\ncp t_model.MOD* '" + kept.string() +
            "/'\nexit $code", status);
        if (!ran) GTEST_SKIP() << "no small file system can be mounted here (unshare -rm or -m and a tmpfs)";
        const std::string text = ReadFile(console);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        ASSERT_NE(WEXITSTATUS(status), 125) << "the small disk was not mounted";
        EXPECT_NE(WEXITSTATUS(status), 0) << text;
        const std::size_t failed = std::min(text.find("NO SPACE LEFT ON DEVICE"), text.find("could not be saved"));
        ASSERT_NE(failed, std::string::npos) << "the disk never filled:\n" << text;
        // (the refusal's own "the command is not completed", over a continuation line or not)
        const std::string after_failure =
            std::regex_replace(text.substr(failed), std::regex("not( &\\n *&)? completed"), "not done");
        EXPECT_EQ(after_failure.find("completed"), std::string::npos) << text.substr(failed);

        for (const auto& entry : fs::directory_iterator(kept)) fs::copy(entry.path(), dir_ / entry.path().filename(),
                                                                        fs::copy_options::overwrite_existing);
        const int reopened = Run("Old", "reopen" + k + ".txt");
        const std::string after = Console("reopen" + k + ".txt");
        if (text.find("The model file cannot be created") != std::string::npos) {
            EXPECT_EQ(reopened, 1) << after;
            EXPECT_NE(after.find("The model file holds no data sets, not even COMMON"), std::string::npos) << after;
        } else {
            EXPECT_EQ(reopened, 0) << after;
            // COMMON, or the body, when the import was saved before the disk filled
            EXPECT_TRUE(std::regex_search(after, std::regex("Your Current Body/Data Set is (COMMON|BODY1) *\n"))) << after;
        }
        EXPECT_EQ(after.find("SYSTEM ERROR"), std::string::npos) << after;
        for (const char* name : {"t_model.MOD", "t_model.MOD-journal", "t_model.JNL"}) fs::remove(dir_ / name);
    }
}

// The demo typed (piped to the prompt, no command file) on a disk that fills on the way: the
// session goes on as a typed one does, but a command that could not finish says so, and the
// run, ended by FILE EXIT, does not end with 0.
TEST_F(Sessions, ATypedSessionOnAFullDiskDoesNotEndWithZero) {
    WriteDemo(dir_ / "typed.cmd");
    for (int kilobytes : {800, 1300, 1800}) {
        SCOPED_TRACE(std::to_string(kilobytes) + " KB");
        const fs::path disk = dir_ / ("typed" + std::to_string(kilobytes));
        fs::create_directories(disk);
        const std::string console = (dir_ / ("typed" + std::to_string(kilobytes) + ".txt")).string();
        int status = 0;
        const bool ran = RunOnSmallDisk(disk, kilobytes,
            "TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + std::string(QUILLANE_EXE) +
            "' -L /PREFIX=t_ /NAME=model /STATUS=New <'" + (dir_ / "typed.cmd").string() + "' >'" + console +
            "' 2>&1", status);
        if (!ran) GTEST_SKIP() << "no small file system can be mounted here (unshare -rm or -m and a tmpfs)";
        const std::string text = ReadFile(console);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        ASSERT_NE(WEXITSTATUS(status), 125) << "the small disk was not mounted";
        const std::size_t failed = text.find("NO SPACE LEFT ON DEVICE");
        ASSERT_NE(failed, std::string::npos) << "the disk never filled:\n" << text;
        EXPECT_NE(WEXITSTATUS(status), 0) << text.substr(failed);
        const bool said = text.find("The command could not finish", failed) != std::string::npos ||
                          text.find("the command is not completed", failed) != std::string::npos ||
                          text.find("could not be saved", failed) != std::string::npos ||
                          text.find("The model file cannot be", failed) != std::string::npos;
        EXPECT_TRUE(said) << text.substr(failed);
    }
}

// An import on a disk that fills part-way stops at the write that failed: one report of what it
// could not store, not one per direction and function, and no report of completion.
TEST_F(Sessions, AnImportCutByAFullDiskStopsAtTheFailedWrite) {
    ASSERT_EQ(Run("New", "first.txt"), 0) << Console("first.txt");
    std::ofstream(dir_ / "read.cmd") << "FILE READ WAMIT-RESULTS " << QUILLANE_SOURCE_DIR
                                     << "/examples/data/wamit/cylinder/ cylinder\nFILE EXIT\n";
    // Room for the body's directory, not for its functions.
    EXPECT_EQ(RunOnFillingDisk(500, "/COMMAND-FILE=../read.cmd </dev/null", "read.txt"), 1);
    const std::string text = Console("read.txt");
    ASSERT_NE(text.find("NO SPACE LEFT ON DEVICE"), std::string::npos) << "the disk never filled:\n" << text;
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_LE(count("does not exist"), 1u) << text;
    EXPECT_EQ(count("No matrix data stored"), 0u) << text;
    EXPECT_EQ(count("Transfer of body data completed"), 0u) << text;
    EXPECT_NE(text.find("Transferring data for body BODY1"), std::string::npos) << text;
    EXPECT_NE(text.find("the command is not"), std::string::npos) << text;
}

// Response spectra typed on a disk that fills part-way: the command stops at the write that
// failed (one notice of it, none reported created after it), says it could not finish, and the
// session does not end with 0.
TEST_F(Sessions, ResponseSpectraCutByAFullDiskAreNotReportedCreated) {
    std::ofstream(dir_ / "body.cmd") << "FILE READ WAMIT-RESULTS " << QUILLANE_SOURCE_DIR
                                     << "/examples/data/wamit/cylinder/ cylinder\nSELECT DATA-SET COMMON\n"
                                        "CREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ FULL-RANGE 4 12 1\nFILE EXIT\n";
    ASSERT_EQ(Run("New", "body.txt", "model", "body.cmd"), 0) << Console("body.txt");
    // Every motion in every direction and sea: 6 x 19 x 9 spectra, far more than the room left.
    std::ofstream(dir_ / "spectra.cmd")
        << "SELECT DATA-SET BODY1\nCREATE RESPONSE-SPECTRUM ( ONLY SURGE SWAY HEAVE ROLL PITCH YAW ) ( ONLY 0 10 20 30 40 "
           "50 60 70 80 90 100 110 120 130 140 150 160 170 180 ) ( ONLY SEA1 SEA2 SEA3 SEA4 SEA5 SEA6 SEA7 SEA8 SEA9 ) NONE\nFILE EXIT\n";
    const int code = RunOnFillingDisk(400, "<../spectra.cmd", "spectra.txt");
    const std::string text = Console("spectra.txt");
    const std::size_t failed = text.find("NO SPACE LEFT ON DEVICE");
    ASSERT_NE(failed, std::string::npos) << "the disk never filled:\n" << text;
    EXPECT_NE(text.find("  Number:"), std::string::npos) << text;   // some were made before
    EXPECT_EQ(text.find("  Number:", failed), std::string::npos) << text.substr(failed);
    EXPECT_EQ(text.find("NO SPACE LEFT ON DEVICE", failed + 1), std::string::npos) << text.substr(failed);
    EXPECT_NE(text.find("The command could not finish", failed), std::string::npos) << text.substr(failed);
    EXPECT_EQ(code, 1) << text.substr(failed);
}

// A model file to be made, or opened, in a folder whose disk has no free space: the start
// fails naming the file and the cause, not as a fault of the program.
TEST_F(Sessions, AModelFileOnAFullDiskIsNamedWithTheCause) {
    ASSERT_EQ(Run("New", "first.txt"), 0) << Console("first.txt");
    const fs::path disk = dir_ / "disk";
    fs::create_directories(disk);
    int status = 0;
    const std::string run = "TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + std::string(QUILLANE_EXE) + "' -L ";
    const bool ran = RunOnSmallDisk(disk, 1024,
        "cp ../t_model.MOD .\ndd if=/dev/zero of=fill bs=4k count=1000 2>/dev/null\ncd ..\n" + run +
        "/PREFIX=disk/t_ /NAME=model /STATUS=Old /COMMAND-FILE=exit.cmd </dev/null >old.txt 2>&1\n"
        "echo $? >codes\n" + run +
        "/PREFIX=disk/ /NAME=new /STATUS=New /COMMAND-FILE=exit.cmd </dev/null >new.txt 2>&1\necho $? >>codes", status);
    if (!ran) GTEST_SKIP() << "no small file system can be mounted here (unshare -rm or -m and a tmpfs)";
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 125) << "the small disk was not mounted";
    EXPECT_EQ(ReadFile(dir_ / "codes"), "1\n1\n");
    for (const auto& [console, said] : {std::pair{"old.txt", "The model file cannot be opened:\n      disk/t_model.MOD\n"},
                                        std::pair{"new.txt", "The model file cannot be created:\n      disk/new.MOD\n"}}) {
        const std::string text = Console(console);
        EXPECT_NE(text.find(said), std::string::npos) << text;
        EXPECT_NE(text.find("The disk that holds its folder has no free space:"), std::string::npos) << text;
        EXPECT_EQ(text.find("representative"), std::string::npos) << text;
    }
    // A new model file on a disk that fills while the start writes its libraries.
    for (int kilobytes : {300, 400, 500}) {
        SCOPED_TRACE(std::to_string(kilobytes) + " KB");
        const std::string k = std::to_string(kilobytes);
        fs::create_directories(dir_ / ("small" + k));
        ASSERT_TRUE(RunOnSmallDisk(dir_ / ("small" + k), kilobytes,
                                   "cd ..\n" + run + "/PREFIX=small" + k + "/ /NAME=new /STATUS=New /COMMAND-FILE=exit.cmd"
                                   " </dev/null >small" + k + ".txt 2>&1", status));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string text = Console("small" + k + ".txt");
        EXPECT_NE(text.find("The model file cannot be created:\n      small" + k + "/new.MOD\n"
                            "      The disk that holds its folder has no free space:"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("representative"), std::string::npos) << text;
        EXPECT_EQ(text.find("Reading from file"), std::string::npos) << text;
    }
}

// A family of spectra cut off part-way by a disk that fills: the command fails, and the model
// file, taken to a disk with room, holds what it held before the command and none of the family.
TEST_F(Sessions, AFamilyCutByAFullDiskLeavesTheModelAsBefore) {
    std::ofstream(dir_ / "sea.cmd") << "CREATE WAVE-SPECTRUM SEA 'x' PIERSON-MOSKOWITZ SINGLE 4 8\nFILE EXIT\n";
    ASSERT_EQ(Run("New", "sea.txt", "model", "sea.cmd"), 0) << Console("sea.txt");
    std::ofstream(dir_ / "family.cmd") << "CREATE WAVE-SPECTRUM X 'x' PIERSON-MOSKOWITZ FULL-RANGE 1 2000 1\nFILE EXIT\n";
    EXPECT_EQ(RunOnFillingDisk(2048, "/COMMAND-FILE=../family.cmd </dev/null", "family.txt"), 1);
    const std::string text = Console("family.txt");
    ASSERT_NE(text.find("NO SPACE LEFT ON DEVICE"), std::string::npos) << "the disk never filled:\n" << text;
    EXPECT_NE(text.find("The command could not finish"), std::string::npos) << text;
    std::ofstream(dir_ / "print.cmd") << "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( SEA )\n"
                                         "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( X1 )\nFILE EXIT\n";
    EXPECT_EQ(Run("Old", "print.txt", "model", "print.cmd"), 1);
    const std::string after = Console("print.txt");
    EXPECT_NE(after.find("SEA      4.000E+00   8.000"), std::string::npos) << after;
    EXPECT_NE(after.find("Cannot match: X1"), std::string::npos) << after;
}

// A scratch folder (TMPDIR) whose disk is full: the run fails, and the report names the folder.
TEST_F(Sessions, AFullScratchFolderIsNamed) {
    const fs::path tmp = dir_ / "tmp";
    fs::create_directories(tmp);
    const fs::path cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    std::ofstream(dir_ / "import.cmd") << "FILE READ WAMIT-RESULTS " << cylinder.string() << " cylinder\nFILE EXIT\n";
    int status = 0;
    const bool ran = RunOnSmallDisk(tmp, 16,
        "dd if=/dev/zero of=fill bs=4k count=4 2>/dev/null\ncd ..\nTMPDIR='" + tmp.string() +
        "' TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + std::string(QUILLANE_EXE) +
        "' -L /PREFIX=t_ /NAME=model /STATUS=New /COMMAND-FILE=import.cmd </dev/null >tmp.txt 2>&1", status);
    if (!ran) GTEST_SKIP() << "no small file system can be mounted here (unshare -rm or -m and a tmpfs)";
    const std::string text = ReadFile(dir_ / "tmp.txt");
    ASSERT_TRUE(WIFEXITED(status)) << text;
    ASSERT_NE(WEXITSTATUS(status), 125) << "the small disk was not mounted";
    EXPECT_NE(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("The file is a scratch file in " + tmp.string() + " (TMPDIR, else /tmp): that disk is full."),
              std::string::npos) << text;
}

// A working folder the program cannot write: the run ends with 1 and says why.
TEST_F(Sessions, AMessageLogThatCannotBeMadeIsReported) {
    const fs::path ro = dir_ / "ro";
    fs::create_directories(ro);
    bool mounted = false;
    if (::geteuid() == 0) {
        mounted = std::system(("mount -t tmpfs -o size=1m,ro tmpfs '" + ro.string() + "' 2>/dev/null").c_str()) == 0;
        if (!mounted) GTEST_SKIP() << "no read-only folder can be made here";
    } else {
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::string command = "cd '" + ro.string() + "' && '" + QUILLANE_EXE +
                                "' -L /PREFIX=t_ /NAME=model /STATUS=New /COMMAND-FILE=../exit.cmd </dev/null >'" +
                                (dir_ / "ro.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (mounted) (void)std::system(("umount '" + ro.string() + "'").c_str());
    else fs::permissions(ro, fs::perms::owner_all);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string said = ReadFile(dir_ / "ro.txt");
    EXPECT_NE(said.find("The message log QUILLANE.MLG cannot be created in the folder " + ro.string()), std::string::npos)
        << said;
    // The cause is the folder that takes no file, not a file that is not there.
    EXPECT_NE(said.find("ACCESS NOT ALLOWED"), std::string::npos) << said;
    EXPECT_EQ(said.find("FILE NOT FOUND"), std::string::npos) << said;
}

// ---------------------------------------------------------------- kills in command files, replays

// Every name listed after the echo of a command file's line that asks for them, over all the
// lines of the list; only names that match the pattern (a list may be a sentence saying there is
// none).
std::vector<std::string> AllListedAfter(const std::string& console, const std::string& asked, const std::regex& name) {
    std::vector<std::string> names;
    const std::size_t at = console.find("\n" + asked + "\n");
    if (at == std::string::npos) return names;
    std::istringstream rest(console.substr(at + asked.size() + 2));
    bool listing = false;
    for (std::string line; std::getline(rest, line);) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (listing) break;
            continue;
        }
        listing = true;
        std::istringstream words(line);
        for (std::string w; words >> w;)
            if (std::regex_match(w, name)) names.push_back(w);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kSpectrum = " 'Sea' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09\n";
const char* const kCheck = "SELECT DATA-SET ?\n..\nPRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ?\n..\n..\nFILE EXIT\n";

std::vector<std::string> Spectra(const std::string& check) {
    return AllListedAfter(check, "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ?", std::regex("S[0-9]+"));
}
std::vector<std::string> DataSets(const std::string& check) {
    return AllListedAfter(check, "SELECT DATA-SET ?", std::regex("[A-Z][A-Z0-9]*"));
}

// The console with the lines a message broke (" &", "& ") joined again; the journal with its
// continuation lines joined to their commands.
std::string Unbroken(const std::string& text) { return std::regex_replace(text, std::regex(" &\n +& "), " "); }
std::string Joined(const std::string& journal) { return std::regex_replace(journal, std::regex("\n    "), " "); }

// Waits (up to a minute) until the held session's console shows the text (after the first
// AFTER, when given).
bool AwaitText(const fs::path& console, const std::string& text, const std::string& after = "") {
    for (int i = 0; i < 12000; ++i) {
        const std::string now = ReadFile(console);
        const std::size_t from = now.find(after);
        if (from != std::string::npos && now.find(text, from) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A kill while a command file's line runs long (a shell escape, an import) keeps every command
// before it, however quickly they followed one another, in the model file and in the journal
// alike; the killed line is in neither.
TEST_F(Sessions, AKillDuringALongLineOfACommandFileKeepsEveryCommandBeforeIt) {
    std::ofstream(dir_ / "check.cmd") << kCheck;
    const std::string import = ImportLines();
    std::string before = import + "SELECT DATA-SET COMMON\n";
    for (int i = 1; i <= 5; ++i) before += "CREATE WAVE-SPECTRUM S" + std::to_string(i) + kSpectrum;
    const std::vector<std::string> spectra = {"S1", "S2", "S3", "S4", "S5"};
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a shell escape", "! sleep 30\n"}, {"an import", import.substr(import.find('\n') + 1)}};
    for (const auto& [what, line] : cases) {
        SCOPED_TRACE(what);
        for (const char* f : {"t_model.MOD", "t_model.MOD-journal", "t_model.JNL", "held.txt"}) fs::remove(dir_ / f);
        std::ofstream(dir_ / "long.cmd") << before << line << "! sleep 30\nCREATE WAVE-SPECTRUM S9" << kSpectrum
                                         << "FILE EXIT\n";
        Start({"/PREFIX=t_", "/NAME=model", "/STATUS=New", "/COMMAND-FILE=long.cmd"}, true);
        const bool begun = AwaitText(dir_ / "held.txt", "\n" + line, "CREATE WAVE-SPECTRUM S5");
        Kill();
        ASSERT_TRUE(begun) << ReadFile(dir_ / "held.txt");
        ASSERT_EQ(Run("Old", "check.txt", "model", "check.cmd"), 0) << ReadFile(dir_ / "check.txt");
        const std::string check = ReadFile(dir_ / "check.txt");
        EXPECT_EQ(Spectra(check), spectra) << check;
        // The import may have ended before the kill came: then it is there whole, and journalled.
        const std::vector<std::string> sets = DataSets(check);
        const bool imported = sets == std::vector<std::string>{"BODY1", "BODY2", "COMMON"};
        if (!imported) EXPECT_EQ(sets, (std::vector<std::string>{"BODY1", "COMMON"})) << check;
        EXPECT_TRUE(!imported || line.rfind("FILE", 0) == 0) << check;
        // The journal holds what the model file holds. (The check session appended its own
        // commands after them.)
        const std::string journal = Commands(ReadFile(dir_ / "t_model.JNL"));
        EXPECT_EQ(Joined(journal.substr(0, journal.find("SELECT DATA-SET ?"))), Commands(before) + (imported ? line : ""))
            << journal;
    }
}

// Kills at random moments of a command file of bursts of quick commands, each burst followed by a
// short shell escape: the model file holds every command whose successor had begun (its line
// echoed), and nothing that had not begun; every command the journal holds is in the model file.
TEST_F(Sessions, KillsAfterBurstsOfQuickCommandsKeepEveryCommandWhoseSuccessorBegan) {
    std::ofstream(dir_ / "check.cmd") << kCheck;
    std::vector<std::string> lines;
    for (int burst = 0; burst < 3; ++burst) {
        for (int i = 1; i <= 4; ++i) lines.push_back("CREATE WAVE-SPECTRUM S" + std::to_string(4 * burst + i) + kSpectrum);
        lines.push_back("! sleep 0." + std::to_string(2 + burst) + "\n");
    }
    lines.push_back("! sleep 30\n");
    {
        std::ofstream out(dir_ / "bursts.cmd");
        for (const std::string& l : lines) out << l;
    }
    std::mt19937 random(20261219);
    int within = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        for (const char* f : {"t_model.MOD", "t_model.MOD-journal", "t_model.JNL", "held.txt"}) fs::remove(dir_ / f);
        Start({"/PREFIX=t_", "/NAME=model", "/STATUS=New", "/COMMAND-FILE=bursts.cmd"}, true);
        ASSERT_TRUE(AwaitText(dir_ / "held.txt", "Reading from file: bursts.cmd")) << ReadFile(dir_ / "held.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1100));
        Kill();
        const std::string held = ReadFile(dir_ / "held.txt");
        auto begun = [&](std::size_t k) { return k < lines.size() && held.find("\n" + lines[k]) != std::string::npos; };
        if (!begun(lines.size() - 1)) ++within;
        ASSERT_EQ(Run("Old", "check.txt", "model", "check.cmd"), 0) << ReadFile(dir_ / "check.txt");
        const std::string check = ReadFile(dir_ / "check.txt");
        const std::vector<std::string> spectra = Spectra(check);
        const std::string journal = Joined(Commands(ReadFile(dir_ / "t_model.JNL")));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].rfind("CREATE", 0) != 0) continue;
            const std::string name = lines[k].substr(21, lines[k].find(' ', 21) - 21);
            const bool stored = std::binary_search(spectra.begin(), spectra.end(), name);
            if (begun(k + 1)) EXPECT_TRUE(stored) << name << "\n" << held << check;
            if (!begun(k)) EXPECT_FALSE(stored) << name << "\n" << held << check;
            if (journal.find(lines[k]) != std::string::npos) EXPECT_TRUE(stored) << name << "\n" << journal << check;
        }
    }
    // Most kills came before the last line, within the bursts and their escapes.
    EXPECT_GE(within, 6);
}

// A journal written over three sessions (the second killed during a shell escape, the later two
// on the reopened model file, each appending to the journal) replays in one run, in a folder of
// its own, to the same model and the same print files: what a reopen reset (the print destination
// back to the screen, the page height) the journal holds where the session began.
TEST_F(Sessions, AJournalOfSeveralSessionsReplaysInOneRunToTheSameModelAndFiles) {
    const std::string prints = "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( ONLY ";
    std::ofstream(dir_ / "one.cmd") << ImportLines() << "SELECT DATA-SET COMMON\nCREATE WAVE-SPECTRUM S1" << kSpectrum
                                    << "SET PRINT DESTINATION CSV-FILE\nSET PRINT FILE m_ one\n"
                                    << prints << "S1 )\nFILE EXIT\n";
    std::ofstream(dir_ / "two.cmd") << prints << "S1 )\nCREATE WAVE-SPECTRUM S2" << kSpectrum
                                    << "SET PRINT DESTINATION FILE\nSET PRINT FILE m_ two\nSET PRINT PAGE-HEIGHT 30\n"
                                    << prints << "S1 S2 )\n! sleep 30\nFILE EXIT\n";
    std::ofstream(dir_ / "three.cmd") << prints << "S2 )\nCREATE WAVE-SPECTRUM S3" << kSpectrum
                                      << "SET PRINT DESTINATION FILE\nSET PRINT FILE m_ three\n"
                                      << prints << "S1 S2 S3 )\nFILE EXIT\n";
    std::ofstream(dir_ / "check.cmd") << kCheck;
    ASSERT_EQ(Run("New", "one.txt", "model", "one.cmd"), 0) << ReadFile(dir_ / "one.txt");
    Start({"/PREFIX=t_", "/NAME=model", "/STATUS=Old", "/COMMAND-FILE=two.cmd"}, true);
    const bool escaped = AwaitText(dir_ / "held.txt", "! sleep 30\n");
    Kill();
    ASSERT_TRUE(escaped) << ReadFile(dir_ / "held.txt");
    ASSERT_EQ(Run("Old", "three.txt", "model", "three.cmd"), 0) << ReadFile(dir_ / "three.txt");
    const std::string journal = ReadFile(dir_ / "t_model.JNL");
    // The reopens' resets, each after its session's header.
    EXPECT_NE(journal.find("%% \nSET PRINT DESTINATION SCREEN\n" + prints + "S1 )\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("%% \nSET PRINT DESTINATION SCREEN\nSET PRINT PAGE-HEIGHT 60\n" + prints + "S2 )\n"),
              std::string::npos)
        << journal;

    const fs::path replay = dir_ / "replay";
    fs::create_directories(replay);
    fs::copy_file(dir_ / "t_model.JNL", replay / "sessions.jnl");
    const std::string run = "cd '" + replay.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + QUILLANE_EXE +
                            "' -L /PREFIX=t_ /NAME=model /STATUS=New /COMMAND-FILE=sessions.jnl </dev/null >replay.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << ReadFile(replay / "replay.txt");
    // the print files, byte for byte
    for (const char* file : {"m_one.csv", "m_two.LIS", "m_three.LIS"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(dir_ / file));
        EXPECT_EQ(ReadFile(replay / file), ReadFile(dir_ / file));
    }
    // the model: its data sets, its spectra and their statistics, read by the same check
    const std::string check_run = "cd '" + replay.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" + QUILLANE_EXE +
                                  "' -L /PREFIX=t_ /NAME=model /STATUS=Old /COMMAND-FILE=../check.cmd </dev/null "
                                  ">check.txt 2>&1";
    ASSERT_EQ(Run("Old", "check.txt", "model", "check.cmd"), 0) << ReadFile(dir_ / "check.txt");
    ASSERT_EQ(std::system(check_run.c_str()), 0) << ReadFile(replay / "check.txt");
    const std::string original = ReadFile(dir_ / "check.txt"), replayed = ReadFile(replay / "check.txt");
    EXPECT_EQ(Spectra(original), (std::vector<std::string>{"S1", "S2", "S3"})) << original;
    EXPECT_EQ(Spectra(replayed), Spectra(original)) << replayed;
    EXPECT_EQ(DataSets(replayed), DataSets(original)) << replayed;
    EXPECT_EQ(DataSets(original), (std::vector<std::string>{"BODY1", "COMMON"})) << original;
}

// A FILE READ of files read before (in the session or an earlier one, by the same or another
// path) says which data sets hold them and reads them again; other files say nothing.
TEST_F(Sessions, AReadOfFilesReadBeforeNamesTheDataSetsThatHoldThem) {
    const fs::path cylinder = fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder/";
    const std::string read = "FILE READ WAMIT-RESULTS " + cylinder.string() + " cylinder\n";
    const std::string other = "FILE READ WAMIT-RESULTS " + (cylinder / "../cylinder/").string() + " cylinder\n";
    const std::string said = " were read before:";
    struct Case {
        const char* what;
        std::string first, second;   // the first session's reads, then those of a reopen
        std::vector<std::string> named;   // the data sets the last read names
    };
    const std::vector<Case> cases = {
        {"once", read, "", {}},
        {"twice in a session", read + read, "", {"BODY1"}},
        {"by another path", read + other, "", {"BODY1"}},
        {"in a later session", read, read, {"BODY1"}},
        {"a third time", read + read, other, {"BODY1", "BODY2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"t_model.MOD", "t_model.JNL"}) fs::remove(dir_ / f);
        std::ofstream(dir_ / "first.cmd") << "FILE READ-OPTIONS NO 4\n" << c.first << "FILE EXIT\n";
        std::ofstream(dir_ / "second.cmd") << c.second << kCheck;
        ASSERT_EQ(Run("New", "first.txt", "model", "first.cmd"), 0) << ReadFile(dir_ / "first.txt");
        ASSERT_EQ(Run("Old", "second.txt", "model", "second.cmd"), 0) << ReadFile(dir_ / "second.txt");
        const std::string console = Unbroken(ReadFile(dir_ / "first.txt") + ReadFile(dir_ / "second.txt"));
        const std::size_t at = console.rfind(said);
        if (c.named.empty()) {
            EXPECT_EQ(at, std::string::npos) << console;
        } else {
            ASSERT_NE(at, std::string::npos) << console;
            std::string sets;
            for (const std::string& n : c.named) sets += (sets.empty() ? "" : ", ") + n;
            const std::string expected = (c.named.size() == 1 ? "data set " : "data sets ") + sets +
                                         (c.named.size() == 1 ? " holds" : " hold") + " what they bring. They are read again";
            EXPECT_EQ(console.find(expected, at), console.find('\n', at) + 7) << console;
        }
        // every read made its data set
        const std::size_t reads = c.named.size() + 1;
        EXPECT_EQ(DataSets(ReadFile(dir_ / "second.txt")).size(), reads + 1) << ReadFile(dir_ / "second.txt");
    }
}

}  // namespace
