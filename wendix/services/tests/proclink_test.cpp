// Tests of the process link: records and their attributes, the console path without a parent,
// and the event protocol with a parent on loopback, including parents that break it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/services/proclink.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// The lines waiting in the message buffer (emptied).
std::vector<std::string> buffered_messages() {
    std::vector<std::string> lines;
    // MSGGET hands out one message a call and sets a negative length when none is left. A length
    // of zero is an empty message and is kept in the list.
    for (;;) {
        // Filled with blanks anew for each call to give MSGGET room to write; the text is cut to
        // the reported length afterwards.
        std::string text(200, ' ');
        std::int32_t length = 0;
        MSGGET(text, length);
        if (length < 0) break;
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        lines.push_back(text);
    }
    return lines;
}
// Gives only the value of the current status; the kind that STAGET also sets is dropped.
std::int32_t status_value() {
    std::int32_t value = 0, kind = 0;
    STAGET(value, kind);
    return value;
}

// A parent process played by the test: listens on 127.0.0.1, talks the event protocol.
class Parent {
public:
    // Listening starts here, in the thread of the test and before the peer thread exists. The
    // program can therefore connect at once, and the connection waits until accept_one takes it.
    Parent() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one. It is read back with getsockname
        // below, and tests that run side by side do not compete for a fixed port.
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
        close_link();
        ::close(listen_);
    }
    // Waits at most five seconds for the program to connect, so that the peer thread ends, and can
    // be joined, even when no connection comes.
    bool accept_one() {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        fd_ = ::accept(listen_, nullptr, nullptr);
        // Limits each later receive to five seconds as well; when the time is up, recv fails and
        // recv_bytes returns false.
        timeval tv{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        return fd_ >= 0;
    }
    // May be called twice, by the peer thread and again by the destructor: the -1 keeps the same
    // descriptor from being closed a second time.
    void close_link() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool send_bytes(const void* data, std::size_t n) {
        // MSG_NOSIGNAL turns a send on a link that the program has closed into an error result.
        // Without it the signal SIGPIPE would end the whole test program. A send of only part of
        // the bytes counts as failed.
        return ::send(fd_, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    }
    // A stream socket may deliver fewer bytes than asked for, so the parts are collected until n
    // bytes are there. A closed link, an error or the time limit gives false.
    bool recv_bytes(void* data, std::size_t n) {
        std::size_t done = 0;
        while (done < n) {
            ssize_t r = ::recv(fd_, static_cast<char*>(data) + done, n - done, 0);
            if (r <= 0) return false;
            done += static_cast<std::size_t>(r);
        }
        return true;
    }
    // The record goes out as its bytes in memory. This works because both ends use the same
    // PrTlkEvent in the same process.
    bool send_record(std::int32_t event, std::int32_t count, const std::string& key = "") {
        PrTlkEvent r;
        r.event = event;
        r.count = count;
        // At most 31 bytes of the key are copied, so a longer key is cut.
        std::memcpy(r.key, key.data(), std::min<std::size_t>(key.size(), 31));
        return send_bytes(&r, sizeof r);
    }
    bool recv_record(PrTlkEvent& r) { return recv_bytes(&r, sizeof r); }
    // A record the program must answer with a reply.
    bool put(std::int32_t event, std::int32_t count, const std::string& key = "") {
        // Success needs the reply with event 0 and count 0; other replies, or none, count as a
        // refusal.
        PrTlkEvent reply;
        return send_record(event, count, key) && recv_record(reply) && reply.event == 0 &&
               reply.count == 0;
    }
    // Sends a command the way a parent does: the TXT entry "Commandtext", then event 201.
    bool send_command(const std::string& text) {
        // The count includes the zero byte at the end: "PRINT ALL" has 9 characters, so 10 is
        // announced, 10 bytes are sent and the acknowledgement must carry 10.
        const std::int32_t n = static_cast<std::int32_t>(text.size()) + 1;
        PrTlkEvent ack;
        // The steps depend on each other: entry name, text length, bytes, acknowledgement, then
        // the event that hands the command over. The chain stops at the first one that fails.
        return put(107, 1, "Commandtext") && put(109, n) && send_bytes(text.c_str(), text.size() + 1) &&
               recv_record(ack) && ack.event == 0 && ack.count == n && put(201, 0);
    }
    // Receives a record of the program and answers it.
    bool get(PrTlkEvent& r) { return recv_record(r) && send_record(0, 0); }
    // Receives a block of n bytes and acknowledges it with the unit count.
    bool get_block(void* data, std::size_t bytes, std::int32_t units) {
        // The answer counts values and not bytes: two doubles are 16 bytes and are acknowledged
        // with 2.
        return recv_bytes(data, bytes) && send_record(0, units);
    }
    int port = 0;

private:
    int listen_ = -1;
    int fd_ = -1;
};

// Messages, status, buffers and process records are cleared before each test. The tests compare
// whole message lists, so a line left by an earlier test would make them fail.
class ProcLink : public testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
        MSGCLR();
        STACLR();
        BfResetAll();
        PrTlkResetForTests();
        PrChanSetTimeout(2000);
        dir_ = fs::temp_directory_path() / ("quillane_link_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        PrTlkResetForTests();
        fs::remove_all(dir_);
    }
    // The order matters: PrTlkSet selects the record, the attributes go into the selected record,
    // and PrTlkOpen then uses them. The result of opening is not returned, so callers ask
    // PrTlkIsOpen.
    void link_to(int port, const std::string& node = "127.0.0.1") {
        PrTlkSet("Parent");
        PrTlkSetInt(std::string("net-address"), port);
        PrTlkSetText(std::string("parent-node"), node);
        PrTlkOpen();
    }
    // Links to the parent that peer plays, asks for a command and expects none: the link ends.
    void expect_link_ends(int port, std::thread& peer) {
        link_to(port);
        // Kept in a variable instead of leaving with a fatal assertion, so that the join below is
        // always reached. Destroying a thread that is still joinable would end the test program.
        const bool opened = PrTlkIsOpen() == 1;
        EXPECT_TRUE(opened);
        if (opened) {
            EXPECT_EQ(PrTlkReceiveCommand(std::string("> ")), std::nullopt);
            EXPECT_EQ(PrTlkIsOpen(), 0);
        }
        peer.join();
    }
};

TEST_F(ProcLink, AttributesAreMatchedByAbbreviation) {
    // No record is selected yet, so the call only gives a message and status -4.
    PrTlkSetInt(std::string("NET"), 5);
    EXPECT_EQ(buffered_messages(),
              (std::vector<std::string>{"Cannot get integer attribute: NET, no process is selected"}));
    EXPECT_EQ(status_value(), -4);
    STACLR();
    PrTlkSet("Parent");
    PrTlkSetInt(std::string("net-address"), 5);
    EXPECT_EQ(PrTlkSelected()->net_address, 5);
    // "NET" stands for net-address in either case, so the 5 set above becomes 6.
    PrTlkSetInt(std::string("NET"), 6);
    EXPECT_EQ(PrTlkSelected()->net_address, 6);
    PrTlkSetInt(std::string("XYZ"), 7);
    EXPECT_EQ(buffered_messages(), (std::vector<std::string>{"There is no integer attribute named: XYZ"}));
    EXPECT_EQ(status_value(), -11);

    PrTlkSetText(std::string("ARG-ADD"), std::string(" -x "));
    PrTlkSetText(std::string("PROGRAM"), std::string("  child  "));
    // The program name is set after the first argument and still comes first in the list. Blanks
    // around the values are dropped, so "-x" finds the argument given as " -x ", and "child" and
    // "-y" remain.
    PrTlkSetText(std::string("ARG-ADD"), std::string("-y"));
    PrTlkSetText(std::string("ARG-DELETE"), std::string("-x"));
    EXPECT_EQ(PrTlkSelected()->program, WdText("child"));
    EXPECT_EQ(PrTlkSelected()->arguments, (std::vector<std::string>{"child", "-y"}));
}

TEST_F(ProcLink, WithoutParentTheConsoleGivesTheCommands) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    // A line longer than any buffer comes whole, never as pieces that run as lines of their own.
    const std::string long_line = "% " + std::string(2500, 'c') + " !touch x\n";
    std::fputs("first line\n", in);
    std::fputs(long_line.c_str(), in);
    // Takes reading back to the first line, as the console input is the file just written.
    std::rewind(in);
    PrTlkSetConsole(in, out);
    PrTlkSet("Parent");
    // The record has no address of a parent, so the link stays closed and commands are read from
    // the console files.
    PrTlkOpen();
    EXPECT_EQ(PrTlkIsOpen(), 0);
    EXPECT_EQ(PrTlkReceiveCommand(std::string("Prompt> ")), WdText("first line\n"));
    EXPECT_EQ(PrTlkReceiveCommand(std::string("Prompt> ")), WdText(long_line));
    // The end of the input gives an empty text, while a lost link gives no value at all.
    EXPECT_EQ(PrTlkReceiveCommand(std::string("Prompt> ")), WdText(""));
    std::rewind(out);
    // One byte less than the array is read, so the zero at the end stays. The three prompts take
    // 24 bytes, the last one written although the input had ended.
    char echoed[64] = {};
    std::fread(echoed, 1, sizeof echoed - 1, out);
    EXPECT_STREQ(echoed, "Prompt> Prompt> Prompt> ");
    std::fclose(in);
    std::fclose(out);

    // The buffer that goes with an event is written out instead, when there is one.
    testing::internal::CaptureStdout();
    // The buffer is empty, so nothing is written. The result is 0 because nothing crosses a link.
    EXPECT_EQ(PrTlkSendEvent(0, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    BfPutTxt("Prompt", std::string("MAIN>"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(PrTlkSendEvent(0, 1), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("MAIN>"), std::string::npos);
}

TEST_F(ProcLink, DebugFileAndRecordLifecycle) {
    const fs::path debug = dir_ / "1234.dbg";
    PrTlkSet("Parent");
    PrTlkSetText(std::string("DEBUG-FILE"), debug.string());
    // 999 is the result when the selected process has not been opened.
    EXPECT_EQ(PrTlkReceiveEvent(201), 999);
    // Record names are matched without regard to case. Deleting the selected record leaves none
    // selected, which the close below depends on.
    PrTlkDelete("parent");
    EXPECT_EQ(PrTlkSelected(), nullptr);
    std::stringstream text;
    text << std::ifstream(debug).rdbuf();
    EXPECT_EQ(text.str(), "PrTlkReceiveEvent start\nPrTlkReceiveEvent exit, process not opened\n");

    PrTlkClose();
    PrTlkDelete("Parent");
    EXPECT_EQ(buffered_messages(), (std::vector<std::string>{
                                       "Cannot close process, no process is selected",
                                       "Cannot delete process Parent, it does not exist"}));
    EXPECT_EQ(PrTlkSendEvent(-1, 0), 0);
    EXPECT_EQ(status_value(), -9);
}

TEST_F(ProcLink, ParentOffTheComputerIsRefused) {
    // Private network addresses are refused like any other computer, and an empty name is not
    // taken to mean this one.
    for (const char* node : {"10.1.2.3", "192.168.0.1", "example.org", ""}) {
        // Cleared for each node, so that the first line checked below belongs to this node.
        MSGCLR();
        PrTlkResetForTests();
        link_to(5000, node);
        EXPECT_EQ(PrTlkIsOpen(), 0) << node;
        std::vector<std::string> lines = buffered_messages();
        ASSERT_FALSE(lines.empty()) << node;
        EXPECT_NE(lines[0].find("must run on this computer"), std::string::npos) << lines[0];
    }
}

TEST_F(ProcLink, CommandsAndResultsCrossTheLink) {
    Parent parent;
    // The peer thread fills these variables and the test reads them only after the join, so they
    // need no lock.
    std::vector<PrTlkEvent> seen;
    std::string prompt_text;
    double values[2] = {};
    std::int32_t int_value = 0;
    std::thread peer([&] {
        if (!parent.accept_one()) return;
        if (!parent.send_command("PRINT ALL")) return;
        // The program's answer: its buffer entry by entry, then the status event.
        PrTlkEvent r;
        // What follows a record depends on its event: 107 is followed by a record with the text
        // length and then the text, 106 by doubles, 101 by one integer of four bytes. The status
        // event ends the loop.
        while (parent.get(r)) {
            seen.push_back(r);
            if (r.event == 107) {
                PrTlkEvent text;
                parent.get(text);
                std::string bytes(static_cast<std::size_t>(text.count), '\0');
                parent.get_block(bytes.data(), bytes.size(), text.count);
                // Going through c_str() drops the zero byte at the end of the block, which would
                // otherwise make the comparison fail.
                prompt_text = bytes.c_str();
            } else if (r.event == 106) {
                parent.get_block(values, sizeof values, 2);
            } else if (r.event == 101) {
                parent.get_block(&int_value, 4, 1);
            } else {
                break;
            }
        }
        parent.close_link();
    });
    link_to(parent.port, "localhost");
    ASSERT_EQ(PrTlkIsOpen(), 1);
    EXPECT_EQ(PrTlkReceiveCommand(std::string("> ")), WdText("PRINT ALL"));

    // Emptied so that only the three entries below cross the link. With the status event they make
    // the four records expected in seen; the inner record with the text length is not stored
    // there.
    BfBufClear();
    BfPutTxt("Prompt", std::string("QUILLANE> "));
    const double v[2] = {1.5, 2.5};
    BfPutDvc("Values", 2, v);
    // The key of 40 characters does not fit into a record and arrives cut to 31.
    BfPutInt(std::string(40, 'K'), 7);
    // The result is 1 when the event went over a link, and 0 on the console path.
    EXPECT_EQ(PrTlkSendEvent(0, 1), 1);

    // The parent has gone: the link ends with a message instead of waiting.
    EXPECT_EQ(PrTlkReceiveCommand(std::string("> ")), std::nullopt);
    peer.join();
    EXPECT_EQ(PrTlkIsOpen(), 0);
    EXPECT_EQ(buffered_messages(), (std::vector<std::string>{"Failed to receive event from Parent"}));

    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0].event, 107);
    EXPECT_STREQ(seen[0].key, "Prompt");
    EXPECT_EQ(prompt_text, "QUILLANE> ");
    EXPECT_EQ(seen[1].event, 106);
    EXPECT_EQ(seen[1].count, 2);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], 2.5);
    EXPECT_EQ(seen[2].event, 101);
    EXPECT_EQ(std::string(seen[2].key), std::string(31, 'K'));
    EXPECT_EQ(int_value, 7);
    EXPECT_EQ(seen[3].event, 0);
}

// A parent that sends no command within the stated time is given up, with a message that says so.
TEST_F(ProcLink, ASilentParentIsGivenUp) {
    PrChanSetCommandWait(200);
    Parent parent;
    std::thread peer([&] {
        if (!parent.accept_one()) return;
        PrTlkEvent nothing;
        parent.recv_record(nothing);   // waits until the program closes the link
        parent.close_link();
    });
    expect_link_ends(parent.port, peer);
    // The wait of 200 milliseconds is reported as 1 second, not as 0.
    EXPECT_EQ(buffered_messages(),
              (std::vector<std::string>{"Process Parent sent no command for 1 seconds: the link is given up",
                                        "Failed to receive event from Parent"}));
    // Puts the usual wait back, so that later tests do not give up a parent after 200
    // milliseconds.
    PrChanSetCommandWait(kPrCommandWaitMs);
}

TEST_F(ProcLink, ParentBreakingTheProtocolEndsTheLink) {
    struct Case {
        const char* name;
        std::vector<char> bytes;   // what the parent sends before falling silent
        const char* first_message;
    };
    PrTlkEvent unknown;
    unknown.event = 4242;
    PrTlkEvent unterminated;
    // Event and count are in order here, so the key, filled to its last byte without a zero, is
    // the only thing wrong.
    unterminated.event = 201;
    std::memset(unterminated.key, 'A', sizeof unterminated.key);
    PrTlkEvent huge;
    huge.event = 106;
    // 1 << 30 is the 1073741824 of the expected message; as doubles that would be 8 GiB.
    huge.count = 1 << 30;
    std::strcpy(huge.key, "Values");
    auto bytes_of = [](const PrTlkEvent& r) {
        const char* p = reinterpret_cast<const char*>(&r);
        return std::vector<char>(p, p + sizeof r);
    };
    const Case cases[] = {
        {"unknown event", bytes_of(unknown), "Process Parent broke the event protocol: event 4242 with 0 values"},
        {"key without end", bytes_of(unterminated), "Process Parent broke the event protocol: event 201 with 0 values"},
        {"huge count", bytes_of(huge), "Process Parent broke the event protocol: event 106 with 1073741824 values"},
        {"part of a record", std::vector<char>(10, 'x'), "Failed to receive event from Parent"},
    };
    // Kept short because the case with part of a record ends only when the program stops waiting
    // for the rest.
    PrChanSetTimeout(200);
    for (const Case& c : cases) {
        PrTlkResetForTests();
        PrChanSetTimeout(200);
        MSGCLR();
        Parent parent;
        std::thread peer([&] {
            if (!parent.accept_one()) return;
            parent.send_bytes(c.bytes.data(), c.bytes.size());
            PrTlkEvent answer;
            parent.recv_record(answer);   // the refusal, or nothing once the link is dropped
            parent.close_link();
        });
        // Names the case in failures reported from inside expect_link_ends, which all cases share.
        SCOPED_TRACE(c.name);
        expect_link_ends(parent.port, peer);
        std::vector<std::string> lines = buffered_messages();
        ASSERT_FALSE(lines.empty()) << c.name;
        // Only the first line is compared, as the end of the link may add further messages.
        EXPECT_EQ(lines[0], c.first_message) << c.name;
    }
}

// A parent that announces the most values a record may carry and sends one: the program refuses
// the block and ends the link, having held no more than what arrived.
TEST_F(ProcLink, AClaimedCountCostsOnlyWhatArrives) {
    for (std::int32_t type : {BF_IVC, BF_DVC, BF_TVC}) {
        SCOPED_TRACE(type);
        PrTlkResetForTests();
        PrChanSetTimeout(200);
        MSGCLR();
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        Parent parent;
        std::thread peer([&] {
            if (!parent.accept_one()) return;
            // 1 << 24 is 16777216 values. The program must accept this announcement; the failure
            // comes only with the block after it.
            if (!parent.put(100 + type, 1 << 24, "Values")) return;
            // A text entry needs one more record, with the length of the text, before its bytes.
            if (type == BF_TVC) {
                parent.send_record(PR_EV_TEXT, 1 << 24);
                parent.send_bytes("x", 1);
            } else {
                const double one = 1.0;
                parent.send_bytes(&one, sizeof one);
            }
            // Closing the link ends the block early, with only a few bytes of it sent.
            parent.close_link();
        });
        expect_link_ends(parent.port, peer);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is the peak of the process in kilobytes on Linux, so the limit is 32 MiB. Room
        // for all the announced doubles, once filled, would take 128 MiB.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes more at the peak";
        const std::vector<std::string> lines = buffered_messages();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("Failed to receive", 0) == 0; }),
                  lines.end());
    }
}

}  // namespace
}  // namespace quillane
