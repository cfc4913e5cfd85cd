// The program itself in line mode on command files: its console output and its journal against
// golden files, the replay of a journal, and the exit codes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QUILLANE_SOURCE_DIR) / "wendix/linemode/tests/data";

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The journal without the lines that name the build and the machine.
std::string stable_journal(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%% Program", 0) != 0 && line.rfind("%% Computer", 0) != 0) out += line + "\n";
    return out;
}
std::string commands_of(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

void expect_golden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, read_file(golden)) << "golden file " << name;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lmdrv_program_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(kData / "program.cmd", dir_ / "program.cmd");
        fs::copy_file(kData / "error.cmd", dir_ / "error.cmd");
        fs::copy_file(kData / "expr.cmd", dir_ / "expr.cmd");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the folder with the arguments on the test menu; the console (both
    // streams) is kept.
    int run(const std::string& args) {
        return run_builtin("/MENUFILE='" + (kData / "session.men").string() + "' " + args);
    }
    // The same on the program's own menus.
    int run_builtin(const std::string& args) {
        std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                              QUILLANE_EXE + "' -L " + args + " </dev/null >console.txt 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

TEST_F(Program, SessionFromACommandFile) {
    EXPECT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    expect_golden(read_file(dir_ / "console.txt"), "program.console");
    expect_golden(stable_journal(read_file(dir_ / "run1_demo.jnl")), "program.jnl");
}

TEST_F(Program, TheJournalReplaysTheSession) {
    ASSERT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    ASSERT_EQ(run("/PREFIX=run2_ /NAME=demo /STATUS=New /COMMAND-FILE=run1_demo.jnl"), 0);
    const std::string first = commands_of(read_file(dir_ / "run1_demo.jnl"));
    EXPECT_NE(first.find("RUN CALCULATE 5 'a b $x$ !echo no'\n"), std::string::npos) << first;
    EXPECT_EQ(commands_of(read_file(dir_ / "run2_demo.jnl")), first);
}

// The journal this session writes, given as its command file (the replay of a session on the
// folder, prefix and name that wrote it), is refused: the start kept the old one as ".bak" and
// the new one holds nothing yet. The refusal names the kept one, which is left as it was.
TEST_F(Program, TheSessionsOwnJournalIsRefusedAsItsCommandFile) {
    ASSERT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    const std::string first = read_file(dir_ / "run1_demo.jnl");
    for (const char* status : {"New", "Old"}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(run(std::string("/PREFIX=run1_ /NAME=demo /STATUS=") + status + " /COMMAND-FILE=run1_demo.jnl"), 1);
        const std::string console = read_file(dir_ / "console.txt");
        EXPECT_NE(console.find("run1_demo.jnl is the journal this session writes: it cannot be read as a command "
                               "file."),
                  std::string::npos)
            << console;
        EXPECT_EQ(console.find("Reading from file: run1_demo.jnl"), std::string::npos) << console;
        // A new journal names the one it replaced; one appended to replaced none.
        const bool names_kept =
            console.find("The journal it replaced at the start is kept as run1_demo.jnl.bak: read that one") !=
            std::string::npos;
        EXPECT_EQ(names_kept, std::string(status) == "New") << console;
        EXPECT_EQ(read_file(dir_ / "run1_demo.jnl.bak"), first);
    }
}

TEST_F(Program, AnErrorInACommandFileExitsNonZero) {
    EXPECT_EQ(run("/PREFIX=run1_ /NAME=err /STATUS=New /COMMAND-FILE=error.cmd"), 1);
    expect_golden(read_file(dir_ / "console.txt"), "error.console");
}

TEST_F(Program, StartupValuesStayLiteral) {
    // Signs of the command language in the values neither run a command nor split the value.
    EXPECT_EQ(run("'/NAME=n !touch pwned $x' /STATUS=New /COMMAND-FILE=program.cmd"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_TRUE(fs::exists(dir_ / "n !touch pwned $x.jnl"));
}

// A prefix longer than the start-up dialog takes is refused, not cut: no journal is created under
// another name and the run fails.
TEST_F(Program, APrefixTooLongForItsFieldIsRefused) {
    EXPECT_EQ(run("/PREFIX=" + std::string(5000, 'd') + " /NAME=demo /STATUS=New /COMMAND-FILE=program.cmd"), 1);
    const std::string console = read_file(dir_ / "console.txt");
    EXPECT_NE(console.find("The value of /PREFIX has 5000 characters, more than the start-up dialog takes"),
              std::string::npos);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".jnl") << entry.path();
}

TEST_F(Program, ANewJournalKeepsTheOldOne) {
    std::ofstream(dir_ / "run1_demo.jnl") << "an earlier journal\n";
    EXPECT_EQ(run("/PREFIX=run1_ /NAME=demo /STATUS=New /COMMAND-FILE=error.cmd"), 1);
    EXPECT_EQ(read_file(dir_ / "run1_demo.jnl.bak"), "an earlier journal\n");
}

TEST_F(Program, ExpressionsHandValuesToTheCommand) {
    EXPECT_EQ(run("/PREFIX=x_ /NAME=demo /STATUS=New /COMMAND-FILE=expr.cmd"), 0);
    const std::string console = read_file(dir_ / "console.txt");
    const std::string journal = commands_of(read_file(dir_ / "x_demo.jnl"));
    // the value and the text the expressions insert complete the command
    EXPECT_NE(journal.find("% $ n = 2 $\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("RUN CALCULATE\n    % $ n ** 3 $\n    8\n    % $ \"'it''s'\" $\n    'it''s'\n"),
              std::string::npos)
        << journal;
    EXPECT_NE(console.find("  n = 2 is a variable\n"), std::string::npos) << console;
    // a failing expression drops the rest of its line
    EXPECT_NE(console.find("pi is a constant"), std::string::npos) << console;
    EXPECT_EQ(console.find("TSTREC(Run+Pin+Acc)"), std::string::npos) << console;
}

// A command file that opens another: the run does what both ask and ends with 0; one whose inner
// file cannot be read, or reads itself, has not done what was asked and ends with 1.
TEST_F(Program, NestedCommandFilesAndTheExitCode) {
    struct Case {
        const char* name;
        const char* outer;
        int code;
        const char* console;    // a part of the console output
        const char* commands;   // the journal's commands
    };
    const Case cases[] = {
        {"read", "RUN PING\n@inner.cmd\nRUN CALC 4 o\n", 0, "Closing input file: inner.cmd\n",
         "RUN PING\nRUN CALCULATE 5 i\nRUN CALCULATE 4 o\n"},
        {"missing", "RUN PING\n@nosuch.cmd\nRUN CALC 4 o\n", 1, "Cannot open file: nosuch.cmd\n",
         "RUN PING\n"},
        {"itself", "RUN PING\n@outer.cmd\nRUN CALC 4 o\n", 1,
         "outer.cmd  is already in use as an input file\n", "RUN PING\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir_ / "outer.cmd") << c.outer;
        std::ofstream(dir_ / "inner.cmd") << "RUN CALC 5 i\n";
        EXPECT_EQ(run("/PREFIX=n_ /NAME=demo /STATUS=New /COMMAND-FILE=outer.cmd"), c.code);
        const std::string console = read_file(dir_ / "console.txt");
        EXPECT_NE(console.find(c.console), std::string::npos) << console;
        EXPECT_EQ(commands_of(read_file(dir_ / "n_demo.jnl")), c.commands);
    }
}

// A parent process on loopback that sends commands and reads the answers, as the event protocol
// has it: every record is answered by a reply record (event 0), every block by a reply with its
// count.
class Parent {
public:
    struct Record {
        std::int32_t event = 0, count = 0;
        char key[32] = {};
    };
    Parent() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 1);
        socklen_t n = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Parent() {
        close();
        ::close(listen_);
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool accept_one() {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1) return false;
        fd_ = ::accept(listen_, nullptr, nullptr);
        return fd_ >= 0;
    }
    bool io(bool out, void* data, std::size_t n) {
        auto* b = static_cast<char*>(data);
        for (std::size_t done = 0; done < n;) {
            if (!out) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 10000) != 1) return false;
            }
            ssize_t k = out ? ::send(fd_, b + done, n - done, MSG_NOSIGNAL)
                            : ::recv(fd_, b + done, n - done, 0);
            if (k <= 0) return false;
            done += static_cast<std::size_t>(k);
        }
        return true;
    }
    bool send_record(std::int32_t event, std::int32_t count, const std::string& key = "") {
        Record r{event, count, {}};
        std::memcpy(r.key, key.data(), std::min<std::size_t>(key.size(), 31));
        Record reply;
        return io(true, &r, sizeof r) && io(false, &reply, sizeof reply) && reply.event == 0;
    }
    bool reply(std::int32_t count) {
        Record r{0, count, {}};
        return io(true, &r, sizeof r);
    }
    // The next record from the program, answered.
    bool get(Record& r) { return io(false, &r, sizeof r) && reply(0); }
    bool send_command(const std::string& text) {
        const auto n = static_cast<std::int32_t>(text.size() + 1);
        Record ack;
        return send_record(107, 1, "Commandtext") && send_record(109, n) &&
               io(true, const_cast<char*>(text.c_str()), static_cast<std::size_t>(n)) &&
               io(false, &ack, sizeof ack) && ack.count == n && send_record(201, 0);
    }
    // The program's answer to a command: its TXT entries by key, then the event.
    bool answer(std::vector<std::pair<std::string, std::string>>& texts, std::int32_t& event) {
        for (;;) {
            Record r;
            if (!get(r)) return false;
            if (r.event != 107) {
                event = r.event;
                return true;
            }
            Record t;
            if (!get(t) || t.event != 109) return false;
            std::string bytes(static_cast<std::size_t>(t.count), '\0');
            if (t.count > 0 && (!io(false, bytes.data(), bytes.size()) || !reply(t.count))) return false;
            texts.emplace_back(r.key, bytes.c_str());
        }
    }
    int port = 0;

private:
    int listen_ = -1;
    int fd_ = -1;
};

TEST_F(Program, AParentProcessDrivesCommandsOverTheLink) {
    Parent parent;
    int code = -1;
    std::thread program([&] {
        code = run("/PREFIX=p_ /NAME=demo /STATUS=New /PARENT-NETADDR=" + std::to_string(parent.port) +
                   " /PARENT-NODE=127.0.0.1");
    });
    std::vector<std::int32_t> events;
    std::vector<std::pair<std::string, std::string>> texts;
    if (parent.accept_one()) {
        Parent::Record ready;
        if (parent.get(ready)) events.push_back(ready.event);       // ready for commands
        for (const char* command : {"RUN CALC 4 'x'\n", "RUN PING\n"}) {
            std::int32_t event = -99;
            if (!parent.send_command(command) || !parent.answer(texts, event)) break;
            events.push_back(event);
        }
        std::int32_t event = -99;
        if (parent.send_command("%% END OF COMMAND INPUT FROM PARENT") && parent.answer(texts, event))
            events.push_back(event);                                // the program ends
    }
    program.join();
    EXPECT_EQ(code, 0);
    // ready, two commands answered, the end
    EXPECT_EQ(events, (std::vector<std::int32_t>{0, 0, 0, -1}));
    std::vector<std::pair<std::string, std::string>> expected{
        {"Commandtext", "RUN CALC 4 'x'\n"}, {"Prompt", "# "},
        {"Commandtext", "RUN PING\n"}, {"Prompt", "# "}};
    EXPECT_EQ(texts, expected);
    // the commands reached the journal as if typed
    const std::string journal = commands_of(read_file(dir_ / "p_demo.jnl"));
    EXPECT_NE(journal.find("RUN CALCULATE 4 'x'\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("RUN PING\n"), std::string::npos) << journal;
}

// A parent that cannot be linked, closes at once or breaks the protocol: the console says why,
// standard input never takes its place, and the run ends with 1.
TEST_F(Program, AFailedParentLinkEndsTheRunWithAnError) {
    struct Case {
        const char* name;
        const char* node;
        int behaviour;          // 0 no parent listens, 1 closes at once, 2 sends garbage
        const char* message;    // on the console
    };
    const Case cases[] = {
        {"not this computer", "192.0.2.1", 0, "Cannot link to 192.0.2.1: the parent must run on this computer"},
        {"nobody listens", "127.0.0.1", 0, "Cannot connect to 127.0.0.1 port"},
        {"closes at once", "127.0.0.1", 1, "Failed to send event: 0 to Parent"},
        {"garbage", "127.0.0.1", 2, "Process Parent broke the event protocol: event 4242 with 7 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int port = 0;
        int code = -1;
        auto start = [&] {
            code = run("/PREFIX=p_ /NAME=demo /STATUS=New /PARENT-NETADDR=" + std::to_string(port) +
                       " /PARENT-NODE=" + c.node);
        };
        if (c.behaviour == 0) {
            port = Parent().port;   // closed again: nobody listens there
            start();
        } else {
            Parent parent;
            port = parent.port;
            std::thread program(start);
            if (c.behaviour == 1) {
                parent.accept_one();
            } else if (c.behaviour == 2 && parent.accept_one()) {
                Parent::Record ready, answer;
                parent.get(ready);
                Parent::Record garbage{4242, 7, {}};
                parent.io(true, &garbage, sizeof garbage);
                parent.io(false, &answer, sizeof answer);
            }
            parent.close();
            program.join();
        }
        EXPECT_EQ(code, 1);
        const std::string console = read_file(dir_ / "console.txt");
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        EXPECT_NE(console.find("the program ends"), std::string::npos) << console;
    }
}

// The bundled demo on the built-in menus: its journal holds the comments of the command file and
// the commands that ran, and reading it back repeats them (what the README says).
// A session that stores far more than a new model file holds: the file grows record by record
// and a second session finds the first and the last of what was stored.
TEST_F(Program, TheModelFileGrowsInASession) {
    const auto session = [this](const std::string& name, const std::string& status, const std::string& commands) {
        std::ofstream(dir_ / (name + ".cmd")) << commands << "FILE EXIT\n";
        return run_builtin("/PREFIX=g_ /NAME=" + name + " /STATUS=" + status + " /COMMAND-FILE=" + name + ".cmd");
    };
    const auto printed_to = [](const std::string& file) {
        return "SET PRINT DESTINATION CSV-FILE\nSET PRINT FILE g_ " + file +
               "\nPRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( SEA1 SEA300 )\n";
    };
    ASSERT_EQ(session("small", "New", "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 1 1 1\n"), 0);
    ASSERT_EQ(session("grown", "New",
                      "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 1 300 1\n" +
                          printed_to("first")),
              0)
        << read_file(dir_ / "console.txt");
    // Many more records than a new file's (a record is 4096 words).
    EXPECT_GT(fs::file_size(dir_ / "g_grown.MOD"), fs::file_size(dir_ / "g_small.MOD") + 100 * 4096 * 4);
    ASSERT_EQ(session("grown", "Old", printed_to("again")), 0) << read_file(dir_ / "console.txt");
    const std::string first = read_file(dir_ / "g_first.csv");
    EXPECT_NE(first.find(" SEA1    ;1.000E+00;  1.000; 4.461\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" SEA300  ;1.000E+00;300.000; 0.015\n"), std::string::npos) << first;
    EXPECT_EQ(read_file(dir_ / "g_again.csv"), first);
}

// A print refused at its start ends the command file as a failed command does: the console
// names what was refused, the run ends with 1, the commands after it do not run, and no print
// file holds the table.
TEST_F(Program, ARefusedPrintEndsTheCommandFile) {
    std::ofstream(dir_ / "plain") << "a file where a folder should be\n";
    struct Case {
        const char* name;
        std::string commands;
        std::string message;   // on the console
        const char* table;     // a line of the table, nowhere on the console
    };
    const Case cases[] = {
        {"missing folder", "SET PRINT DESTINATION FILE\nSET PRINT FILE missing/ out\nPRINT LIMITATIONS\n",
         "   ** Print table POINTS is not printed: the print file cannot be opened:\n      missing/out.LIS\n"
         "      FILE NOT FOUND\n",
         "Limitations in version:"},
        {"a file for the folder",
         "SET PRINT DESTINATION CSV-FILE\nSET PRINT FILE plain/ out\nPRINT OVERVIEW ALL-RESULTS\n",
         "   ** Print table GLOBOV is not printed: the print file cannot be opened:\n      plain/out.csv\n"
         "      OPEN FAILURE\n",
         "Global overview"},
        {"environment table",
         "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 1 1 1\n"
         "SET PRINT DESTINATION FILE\nSET PRINT FILE missing/ out\n"
         "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( SEA1 )\n",
         "   ** Print table WSPFUN is not printed: the print file cannot be opened:\n      missing/out.LIS\n"
         "      FILE NOT FOUND\n",
         "Significant wave height"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "refused" + std::to_string(++n);
        std::ofstream(dir_ / (name + ".cmd")) << c.commands << "SET PRINT DESTINATION SCREEN\nFILE EXIT\n";
        EXPECT_EQ(run_builtin("/PREFIX=r_ /NAME=" + name + " /STATUS=New /COMMAND-FILE=" + name + ".cmd"), 1);
        const std::string console = read_file(dir_ / "console.txt");
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        EXPECT_EQ(console.find(c.table), std::string::npos) << console;
        const std::string journal = commands_of(read_file(dir_ / ("r_" + name + ".jnl")));
        EXPECT_EQ(journal.find("SET PRINT DESTINATION SCREEN"), std::string::npos) << journal;
        EXPECT_FALSE(fs::exists(dir_ / "missing"));
        EXPECT_TRUE(fs::is_regular_file(dir_ / "plain"));
    }
}

// A command file that ends inside a command (a list or a text left open, a dialog short of its
// last values) or holds a line with a NUL byte fails the run, naming the file, the line and the
// command; the commands before it are done, the unfinished one is not.
TEST_F(Program, ACommandLeftUnfinishedFailsTheRun) {
    const std::string first = "CREATE SPECIFIC-POINT P1 'a' 1 2 3\n";
    struct Case {
        const char* name;
        std::string rest;     // lines 2 on
        int code;
        std::string message;  // on the console, whitespace as it stands
        std::string inner;    // inner.cmd, read by "@inner.cmd"
    };
    const std::string ended = "The input ended in the middle of a command: it is not done.\nFile cut.cmd, line 2: ";
    const Case cases[] = {
        {"complete", "CREATE SPECIFIC-POINT P2 'b' 1 2 3\n", 0, "END OF INPUT  --  FORCED EXIT OF PROGRAM"},
        {"open list", "CREATE WAVE-SPECTRUM U1 'x' USER-SPECIFIED ( 0.5 1 1.0 2\n", 1,
         ended + "CREATE WAVE-SPECTRUM U1 'x' USER-SPECIFIED ( 0.5 1 1.0 2\n"},
        {"open text", "CREATE SPECIFIC-POINT P2 'abc\n", 1, ended + "CREATE SPECIFIC-POINT P2 'abc\n"},
        {"last value missing", "CREATE SPECIFIC-POINT P2 'b' 1 2\n", 1, ended + "CREATE SPECIFIC-POINT P2 'b' 1 2\n"},
        {"no newline at the end", "CREATE SPECIFIC-POINT P2 'b' 1", 1, ended + "CREATE SPECIFIC-POINT P2 'b' 1\n"},
        // The next command's first word is taken for the missing value: both lines are named.
        {"next line taken", "CREATE SPECIFIC-POINT P2 'b' 1 2\nCREATE SPECIFIC-POINT P3 'c' 1 2 3\n", 1,
         "File cut.cmd, line 3: CREATE SPECIFIC-POINT P3 'c' 1 2 3\n"
         "The command began on line 2: CREATE SPECIFIC-POINT P2 'b' 1 2\n"},
        {"NUL byte", std::string("\0CREATE SPECIFIC-POINT P2 'b' 1 2 3\n", 36), 1,
         "Line 2 of cut.cmd holds a NUL byte at column 1: it cannot be read."},
        // A file read from the command file ends inside a command: the next line of the outer
        // file is not taken for the missing value.
        {"inner file cut", "@inner.cmd\nCREATE SPECIFIC-POINT P3 'c' 1 2 3\n", 1,
         "The command file ended in the middle of a command: it is not done.\n"
         "File inner.cmd, line 1: CREATE SPECIFIC-POINT P2 'b' 1 2\n",
         "CREATE SPECIFIC-POINT P2 'b' 1 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir_ / "cut.cmd", std::ios::binary) << first << c.rest;
        std::ofstream(dir_ / "inner.cmd") << c.inner;
        fs::remove(dir_ / "c_cut.JNL");
        EXPECT_EQ(run_builtin("/PREFIX=c_ /NAME=cut /STATUS=New /COMMAND-FILE=cut.cmd"), c.code);
        const std::string console = read_file(dir_ / "console.txt");
        EXPECT_NE(console.find(c.message), std::string::npos) << console;
        const std::string journal = commands_of(read_file(dir_ / "c_cut.JNL"));
        EXPECT_EQ(journal, first + (c.code == 0 ? c.rest : "")) << journal;
    }
}

TEST_F(Program, TheDemoJournalHoldsTheDemoCommands) {
    // The demo's WAMIT step reads the bundled cylinder relative to demo-output/: here it gets the
    // absolute folder of the source tree.
    const fs::path data = fs::path(QUILLANE_SOURCE_DIR) / "examples" / "data";
    const fs::path demo = dir_ / "demo.cmd";
    std::string wamit_command, qtf_command;   // the two reads of bundled data, in order
    {
        std::istringstream in(read_file(fs::path(QUILLANE_SOURCE_DIR) / "examples/demo.cmd"));
        std::ofstream out(demo);
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("../examples/data/");
            if (at != std::string::npos) {
                line = line.substr(0, at) + data.string() + "/" + line.substr(at + 17);
                (wamit_command.empty() ? wamit_command : qtf_command) = line + "\n";
            }
            out << line << '\n';
        }
    }
    ASSERT_FALSE(wamit_command.empty()) << "the demo imports no WAMIT output";
    ASSERT_EQ(run_builtin("/PREFIX=demo_ /NAME=quillane /STATUS=New /COMMAND-FILE=" + demo.string()), 0);
    EXPECT_NE(read_file(dir_ / "console.txt").find("Transfer of body data completed"), std::string::npos)
        << read_file(dir_ / "console.txt");
    const std::string first = commands_of(read_file(dir_ / "demo_quillane.JNL"));
    std::string commands;
    std::istringstream in(first);
    // A command longer than the journal's line width goes on indented lines (the length of the
    // data folder's path decides where): they are joined back to one line for the comparison.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("%", 0) == 0) continue;
        if (line.rfind("    ", 0) == 0 && !commands.empty()) {
            commands.back() = ' ';
            commands += line.substr(line.find_first_not_of(' ')) + "\n";
        } else {
            commands += line + "\n";
        }
    }
    // EXIT ends the session and is not journaled; a replay ends at the end of the journal.
    EXPECT_EQ(commands, "FILE READ-OPTIONS NO 4\n" + wamit_command + "SELECT DATA-SET COMMON\n"
                        "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\n"
                        "CREATE WAVE-SPECTRUM JON1 'JONSWAP, gamma 3.3' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09\n"
                        "CREATE WAVE-SPECTRUM JON2 'JONSWAP, gamma 2' JONSWAP SINGLE HS-TZ 4 8 2 0.07 0.09\n"
                        "DISPLAY WAVE-SPECTRUM ( INCLUDE JON1 JON2 )\n"
                        "SET PLOT FORMAT SVG\n"
                        "SET PLOT FILE demo_ jonswap\n"
                        "PLOT\n"
                        "DISPLAY SN-CURVE ( INCLUDE ZEVC-I )\n"
                        "SET PLOT FORMAT POSTSCRIPT\n"
                        "SET PLOT FILE demo_ sncurve\n"
                        "PLOT\n"
                        "CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2\n"
                        "DISPLAY WAVE-SPREADING-FUNCTION COS2 30\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( INCLUDE SEA1 SEA2 SEA3 JON1 JON2 )\n"
                        "PRINT WAVE-STATISTICS ( INCLUDE ZEV-NA )\n"
                        "SET PRINT DESTINATION FILE\n"
                        "PRINT WAVE-SPREADING-FUNCTION COS2 30\n"
                        "PRINT SN-CURVE ( INCLUDE ZEVC-I )\n"
                        "SELECT DATA-SET BODY1\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "SET PRINT FILE demo_ results\n"
                        "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 90 )\n"
                        "SET PRINT DESTINATION FILE\n"
                        "DEFINE PRESENTATION-OPTION SINGLE PERIOD PHASE-AMPLITUDE DEGREES FIRST-DIRECTION\n"
                        "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( ONLY 90 )\n"
                        "DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY PHASE-AMPLITUDE RADIANS FIRST-DIRECTION\n"
                        "SET PLOT FORMAT POSTSCRIPT\n"
                        "SET PLOT FILE demo_ heave\n"
                        "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )\n"
                        "PLOT\n"
                        "SET PLOT FORMAT SVG\n"
                        "SET PLOT FILE demo_ roll\n"
                        "DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY AMPLITUDE RADIANS FIRST-DIRECTION\n"
                        "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY ROLL ) ( ONLY 0 90 )\n"
                        "PLOT\n"
                        "SELECT DATA-SET COMMON\n"
                        "ASSIGN WAVE-STATISTICS 0.0 ZEV-NA\n"
                        "ASSIGN WAVE-STATISTICS 90.0 ZEV-NA\n"
                        "ASSIGN WAVE-DIRECTION-PROBABILITY 0.0 0.5\n"
                        "ASSIGN WAVE-DIRECTION-PROBABILITY 90.0 0.5\n"
                        "SELECT DATA-SET BODY1\n"
                        "CREATE LONG-TERM-FATIGUE ( ONLY HEAVE ) ( ONLY 0 90 ) ZEV2010_D-AIR\n"
                        "CREATE WORKABILITY WHEAVE 'Heave below 1 m' ( ONLY HEAVE 1.0 ) ( ONLY 0 90 )\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "SET PRINT FILE demo_ longterm\n"
                        "PRINT LONG-TERM-FATIGUE RAYLEIGH ( ONLY HEAVE ) SUMMARY ( ONLY 3600 10800 )\n"
                        "PRINT WORKABILITY-ANALYSIS ( ONLY WHEAVE )\n"
                        "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE ) ( ONLY 0 90 )\n"
                        "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE ( ONLY HEAVE )\n"
                        "SET PLOT FORMAT SVG\n"
                        "SET PLOT FILE demo_ longterm\n"
                        "DISPLAY LONG-TERM-RESPONSE ( ONLY HEAVE ) LOG-Q ( ONLY 0 90 )\n"
                        "PLOT\n"
                        "PRINT LONG-TERM-FATIGUE WEIBULL ( ONLY HEAVE ) ZEV2010_D-AIR ( ONLY 3600 10800 )\n"
                        "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 90 ) ( ONLY SEA1 SEA2 SEA3 ) NONE\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "SET PRINT FILE demo_ spectra\n"
                        "PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 3 4 5 6 )\n"
                        "PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 0.583397\n"
                        "SET PLOT FORMAT SVG\n"
                        "SET PLOT FILE demo_ spectra\n"
                        "DISPLAY RESPONSE-SPECTRUM ( ONLY 1 2 3 4 5 6 )\n"
                        "PLOT\n"
                        "SET PLOT FILE demo_ addmass\n"
                        "DISPLAY ADDED-MASS ( ONLY 33 )\n"
                        "PLOT\n"
                        "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0 90 ) SEA 1 3 NONE\n"
                        "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 90 ) ( ONLY SEA3 ) NONE\n"
                        "PRINT SHORT-TERM-OPTION MAXIMUM YES 0 NO 0 NO 32\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "SET PRINT FILE demo_ shortterm\n"
                        "PRINT SHORT-TERM-RESPONSE ( ONLY 1 2 )\n"
                        "SET PRINT DESTINATION FILE\n"
                        "PRINT SHORT-TERM-STATISTICS RAYLEIGH SEA-STATE-DURATION ( INCLUDE 21600 ) ( ONLY 7 8 )\n"
                        "PRINT SHORT-TERM-FATIGUE ( INCLUDE 21600 ) ( ONLY 7 8 ) ZEVC-I\n"
                        "CREATE SPECIFIC-POINT BOW 'BODY1, bow at the waterline' 9.5 0.4 0\n"
                        "CREATE SPECIFIC-POINT DECK 'BODY1, top of the column' -1.5 2.6 6\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "SET PRINT FILE demo_ overview\n"
                        "PRINT OVERVIEW ALL-RESULTS\n"
                        "PRINT DATA-SET\n"
                        "PRINT LIMITATIONS\n"
                        "PRINT MOTION-REFERENCE-POINT MRP\n"
                        "SET PLOT FORMAT SVG\n"
                        "SET PLOT FILE demo_ points\n"
                        "DISPLAY SPECIFIC-POINT ( ONLY BOW DECK ) XY-PLANE\n"
                        "PLOT\n" + qtf_command +
                        "SET PRINT DESTINATION FILE\n"
                        "SET PRINT FILE demo_ qtf\n"
                        "PRINT SECOND-ORDER-STATISTICS ALL MOTDIF3 MOTSUM3 SECOND-ORDER-ONLY JON1 NONE 0.0 ( ONLY 0.5 0.01 ) 10800\n"
                        "SET PRINT DESTINATION CSV-FILE\n"
                        "PRINT RESPONSE-VARIABLE SECOND-ORDER ( ONLY MOTSUM3 MOTDIF3 ) ( ONLY 0.0 ) ( ONLY 0.0 )\n"
                        "DEFINE PRESENTATION-OPTION SINGLE ANGULAR-FREQUENCY AMPLITUDE RADIANS DIFFERENCE FIRST-DIRECTION\n"
                        "SET PLOT FORMAT POSTSCRIPT\n"
                        "SET PLOT FILE demo_ qtf\n"
                        "DISPLAY RESPONSE-VARIABLE SECOND-ORDER GRAPH ( ONLY MOTDIF3 ) ( ONLY 0.0 ) ( ONLY 0.0 ) 0.2\n"
                        "PLOT\n"
                        "TEST HELLO\n") << first;
    // The second-order statistics page at the fixed clock (its heading line, which names the
    // program's build date, left out), and the transfer functions of the CSV file read back by the
    // csv module: "Sum/Diff" is w1 + w2 for MOTSUM3, w1 - w2 for MOTDIF3.
    std::istringstream print_file(read_file(dir_ / "demo_qtf.LIS"));
    std::string statistics;
    bool paged = false;
    for (std::string line; std::getline(print_file, line);) {
        paged = paged || line.find('\f') != std::string::npos;
        if (paged && line.find("PROGRAM:") == std::string::npos) statistics += line + "\n";
    }
    expect_golden(statistics, "demo_2ostat.LIS");
    const std::string qtf_check = "python3 '" + (fs::path(QUILLANE_SOURCE_DIR) /
                                  "presentation/tables/tests/data/qtf_csv_check.py").string() + "' '" +
                                  (dir_ / "demo_qtf.csv").string() + "' > '" + (dir_ / "qtf.txt").string() + "'";
    EXPECT_EQ(std::system(qtf_check.c_str()), 0) << read_file(dir_ / "qtf.txt");
    EXPECT_EQ(read_file(dir_ / "qtf.txt"), "rows 200 sum 100 difference 100 negative 45\n");
    // The short-term maximum lists of the CSV file read back by the csv module: one list a
    // kind for HEAVE, each marked once on its largest level, and the design wave.
    const std::string check = "python3 '" + (fs::path(QUILLANE_SOURCE_DIR) /
                              "presentation/tables/tests/maxima_csv_check.py").string() + "' '" +
                              (dir_ / "demo_shortterm.csv").string() + "' > '" + (dir_ / "lists.txt").string() + "'";
    ASSERT_EQ(std::system(check.c_str()), 0) << check;
    const std::string lists = read_file(dir_ / "lists.txt");
    EXPECT_EQ(lists.rfind("direction HEAVE 2 ", 0), 0u) << lists;
    EXPECT_NE(lists.find("\nspectrum HEAVE 3 "), std::string::npos) << lists;
    EXPECT_NE(lists.find("\ndesign period "), std::string::npos) << lists;
    ASSERT_EQ(run_builtin("/PREFIX=again_ /NAME=quillane /STATUS=New /COMMAND-FILE=demo_quillane.JNL"), 0);
    EXPECT_EQ(commands_of(read_file(dir_ / "again_quillane.JNL")), first);
}

}  // namespace
