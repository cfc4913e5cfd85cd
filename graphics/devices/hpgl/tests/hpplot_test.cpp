// Tests of the HP-GL pen-plotter driver: replies, pairs and line types, the open and the page
// set-up by model, describe and requests, drawing, arcs, labels and markers, the end sequence,
// write failures and bad input, exchanges with a simulated plotter on a socket pair (and what
// happens when it goes away), the installation, and golden one-way files read back by hp2xx.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/hp_state.h"
#include "graphics/devices/hpgl/hpgl.h"
#include "graphics/vecdrv/testkit/harness.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using hp_detail::S;
using vdtest::Harness;
using vdtest::Slurp;

const std::string kEsc = "\x1b";
const std::string kOneWay7550Start = kEsc + ".(" + kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc +
                                     ".M;0;10:DFAP7CA5DT\x07VS;CV0;";

fs::path DataDir() { return fs::path(QUILLANE_SOURCE_DIR) / "graphics/devices/hpgl/tests/data"; }

std::vector<std::int32_t> sleeps;
void RecordSleep(std::int32_t ms) { sleeps.push_back(ms); }

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A plotter of our own at the other end of a socket pair: it records what it receives and
// answers each request ("OS;", "OD;", "OH;", "OO;", ESC ".O", ESC ".L") with the next line of
// its script for that request, or with the request's standing answer when the script is used
// up. After `answers` replies it closes its sending side (the driver then reads end of input)
// and goes on recording.
class SimPlotter {
public:
    explicit SimPlotter(std::map<std::string, std::deque<std::string>> script, int answers = 1 << 30)
        : script_(std::move(script)), answers_left_(answers) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) fds_[0] = fds_[1] = -1;
        thread_ = std::thread([this] { Run(); });
    }
    ~SimPlotter() {
        ::shutdown(fds_[0], SHUT_RDWR);
        thread_.join();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int fd() const { return fds_[0]; }
    // What it received of all that the driver has written so far.
    std::string Received() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                int unread = 0;
                if (::ioctl(fds_[1], FIONREAD, &unread) != 0 || unread == 0) return received_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    void Run() {
        static const std::map<std::string, std::string> standing = {
            {"OS;", "4"}, {"OD;", "0,0,0"}, {"OH;", "0,0,10900,7650"}, {"OO;", "0,1,0,0,1,0,0,0,1"},
            {kEsc + ".O", "8"}, {kEsc + ".L", "1024"}};
        char chunk[256];
        std::size_t scan = 0;
        // Bytes are read and recorded under the lock, so that Received() sees either unread
        // bytes in the socket or all of them recorded.
        for (;;) {
            pollfd ready{fds_[1], POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            const ssize_t got = ::read(fds_[1], chunk, sizeof chunk);
            if (got <= 0) return;
            received_.append(chunk, static_cast<std::size_t>(got));
            for (;;) {
                std::size_t first = std::string::npos;
                std::string request;
                for (const auto& [name, answer] : standing) {
                    const std::size_t at = received_.find(name, scan);
                    if (at < first) first = at, request = name;
                }
                if (first == std::string::npos) break;
                scan = first + request.size();
                if (answers_left_ <= 0) continue;
                std::string line = standing.at(request);
                auto& queue = script_[request];
                if (!queue.empty()) {
                    line = queue.front();
                    queue.pop_front();
                }
                line += "\n";
                (void)!::write(fds_[1], line.data(), line.size());
                if (--answers_left_ == 0) ::shutdown(fds_[1], SHUT_WR);
            }
        }
    }

    std::map<std::string, std::deque<std::string>> script_;
    int answers_left_;
    int fds_[2] = {-1, -1};
    std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

class HpPlot : public ::testing::Test {
protected:
    void SetUp() override {
        HpResetForTests();
        sleeps.clear();
        previous_ = HpSetSleep(RecordSleep);
        ASSERT_GE(out_.fd(), 0);
    }
    void TearDown() override {
        HpSetSleep(previous_);
        EXPECT_TRUE(h_.Problems().empty()) << h_.Problems().front();
    }
    // Opens device code `code` with option words 1.. (missing ones 0); the status report.
    std::int32_t Open(std::int32_t code, const std::vector<std::int32_t>& words) {
        h_.Prepare();
        VxControlArea& c = VxControl();
        c.driver_status = 0;
        c.param.fill(0);
        c.param[2] = code * 256 + 2;
        for (std::size_t k = 0; k < words.size() && k < 10; ++k) c.param[6 + k] = words[k];
        h_.Control(16 * 256);
        return h_.Status();
    }
    // One-way into the scratch file: 80 on A3 (s = 10870), 4 on A4 (s = 7721).
    void OneWay(std::int32_t code, std::int32_t paper = 3) {
        ASSERT_EQ(Open(code, {out_.fd(), 0, 1, paper}), 0);
        Since();
    }
    std::string Since() {
        h_.Flush();
        return out_.Fresh();
    }
    // A normalised coordinate that lands on plotter unit u (the middle of the unit).
    static float N(float u) { return (u + 0.5f) / S().kx; }
    void Move(float x, float y) { h_.Move(N(x), N(y)); }
    void Draw(float x, float y) { h_.Draw(N(x), N(y)); }
    void Label(float x, float y, float ex, float ey, float ux, float uy, const std::string& text) {
        h_.Text(N(x), N(y), N(ux), N(uy), N(ex), N(ey), text);
    }

    Harness h_{HPDRV};
    vdtest::ScratchFile out_{"hpplot"};
    HpSleepFn previous_ = nullptr;
};

// ---------------------------------------------------------------- replies, pairs, line types

TEST_F(HpPlot, RepliesDecodeByTheirEndingCharacters) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    S().fd = fds[0];
    const struct {
        const char* reply;
        std::int32_t status;
        std::array<std::int32_t, 3> position;
        std::array<std::int32_t, 4> area;
    } cases[] = {
        {"24\n", 24, {9, 9, 9}, {9, 9, 9, 9}},
        {"24\r\n", 0, {9, 9, 9}, {9, 9, 9, 9}},   // a carriage return ends the number
        {"\n", 0, {9, 9, 9}, {9, 9, 9, 9}},
        {"\x06" "12\n", 0, {9, 9, 9}, {9, 9, 9, 9}},   // ACK: empty
        {"-5\n", -5, {9, 9, 9}, {9, 9, 9, 9}},
        {"100,-200,1\n", 0, {100, -200, 1}, {9, 9, 9, 9}},
        {"-10,20,30,-40\n", 0, {9, 9, 9}, {-10, 20, 30, -40}},
        {"ab\n", 0, {0, 0, 0}, {9, 9, 9, 9}},      // no numbers: zeros
        {"1,2,3,4,5,6,7,8\n", 1, {9, 9, 9}, {9, 9, 9, 9}},   // beyond four: dropped
        {"123456789012\n", 12345678, {9, 9, 9}, {9, 9, 9, 9}},
        {"99999999999,-99999999999,1\n", 0, {99999999, -99999999, 1}, {9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        S().reported = {9, 9, 9};
        S().area = {9, 9, 9, 9};
        ASSERT_EQ(::write(fds[1], c.reply, std::strlen(c.reply)), static_cast<ssize_t>(std::strlen(c.reply)));
        std::int32_t status = -99;
        HPREPL(status);
        EXPECT_EQ(status, c.status) << c.reply;
        EXPECT_EQ(S().reported, c.position) << c.reply;
        EXPECT_EQ(S().area, c.area) << c.reply;
    }
    // A reply longer than the buffer keeps its first 80 codes.
    const std::string line = std::string(100, ',') + "\n";
    ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    std::int32_t status = -99;
    HPREPL(status);
    EXPECT_EQ(S().reply_count, 80);
    EXPECT_EQ(status, 0);
    ::close(fds[1]);
    HPREPL(status);   // end of input
    EXPECT_EQ(status, 0);
    EXPECT_EQ(S().reply_count, 0);
    ::close(fds[0]);
}

TEST_F(HpPlot, PairsByCoordinateMode) {
    const struct {
        std::int32_t mode, pen_down, x, y, p;
        const char* text;
        std::int32_t mode_after;
    } cases[] = {
        {1, 0, 100, 200, 0, "PA100,200", 2},
        {2, 0, 150, 260, 1, "PDPR50,60", 0},
        {0, 1, 150, 300, 1, ",50,100", 0},
        {0, 1, 110, 200, 0, "PU,10,0", 0},
        {1, 1, -7, 0, 0, "PUPA-7,0", 2},
        {2, 5, 0, 0, 1, "PUPR-100,-200", 0},   // a reported pen state above 1 counts as down
    };
    for (const auto& c : cases) {
        HpResetForTests();
        S().mode = c.mode;
        S().pen_down = c.pen_down;
        S().emit_x = 100;
        S().emit_y = 200;
        HPPAIR(c.x, c.y, c.p);
        EXPECT_EQ(HpPendingForTests(), c.text) << c.text;
        EXPECT_EQ(S().mode, c.mode_after) << c.text;
        EXPECT_EQ(S().emit_x, c.x);
    }
    // One sequence: a move and two draws.
    HpResetForTests();
    S().mode = 1;
    HPPAIR(100, 200, 0);
    HPPAIR(150, 260, 1);
    HPPAIR(150, 300, 1);
    EXPECT_EQ(HpPendingForTests(), "PA100,200PDPR50,60,0,40");
}

TEST_F(HpPlot, LineTypeStrings) {
    const struct {
        std::int32_t model;
        bool long_pattern;
        std::int32_t code;
        float scale;
        const char* text;
    } cases[] = {
        {7475, true, 33, 1, "LT1,3.0"},    {7475, true, 3, 1, "LT1,.812"},
        {7475, true, 4, 1, "LT2,1.623"},   {7475, true, 7, 1, "LT4,3.246"},
        {7475, false, 7, 1, "LT4,1.623"},  {7550, true, 105, 1, "LT-5,3.246"},
        {7550, true, 125, 1, "LT-5,2.0"},  {7475, true, 125, 1, "LT5,12.0"},
        {7475, true, 1, 1, "LT"},          {7475, true, 2, 1, "LT"},
        {7475, true, -3, 1, "LT"},         {7475, true, 9, 1, "LT"},
        {7475, true, 6, 2, "LT3,3.246"},   {7475, true, 8, 0.5f, "LT6,1.623"},
        {7475, true, 23, 2, "LT1,2.0"},    // a length from the tens is not scaled
    };
    for (const auto& c : cases) {
        HpResetForTests();
        S().model = c.model;
        S().long_pattern = c.long_pattern;
        S().pattern_factor = 1.623f;
        S().pattern_scale = c.scale;
        S().mode = 0;
        hp_detail::WriteLineType(c.code);
        EXPECT_EQ(HpPendingForTests(), c.text) << c.model << " " << c.code;
        EXPECT_EQ(S().mode, 2);
        EXPECT_EQ(S().last_line_type, c.code);
    }
}

// ---------------------------------------------------------------- open, page set-up, describe

TEST_F(HpPlot, OneWay7550OpenWritesTheHandshakeAndSetsThePage) {
    ASSERT_EQ(Open(80, {out_.fd(), 0, 1, 3}), 0);
    EXPECT_EQ(out_.Fresh(), kOneWay7550Start);
    EXPECT_EQ(S().area, (std::array<std::int32_t, 4>{0, 0, 15970, 10870}));
    EXPECT_EQ(S().kx, 10870.0f);
    EXPECT_EQ(S().pattern_factor, 1.099f);
    EXPECT_EQ(VxControl().param[3], 0);
    EXPECT_EQ(VxControl().param[4], 1);
    EXPECT_EQ(VxControl().param[5], 1);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(HpPlot, OneWayModelsAndPapers) {
    const struct {
        std::int32_t code;
        std::vector<std::int32_t> words;   // option words 2..6
        std::int32_t model;
        bool sheet_feed;
        std::array<std::int32_t, 4> area;
    } cases[] = {
        {18, {0, 1, 0, 9001}, 9001, true, {-22790, -16340, 22790, 16340}},
        {18, {0, 1, 0, 7580}, 7580, false, {-15720, -11360, 15720, 11360}},
        {18, {0, 1, 1215, 7580}, 7580, false, {-2400, -3000, 2400, 3000}},
        {18, {0, 1, 2, 7580}, 7580, false, {-10880, -7860, 10880, 7860}},
        {18, {0, 1, 2, 7585}, 7585, false, {-7475, -11385, 7475, 11385}},
        {18, {0, 1, -4, -7586}, 7586, false, {-15720, -11360, 15720, 11360}},
        {18, {0, 1, 4, 7586}, 7586, true, {-3300, -5430, 3300, 5430}},
        {18, {0, 1, 3, 1}, 7580, false, {-7380, -5430, 7380, 5430}},
        {4, {0, 1, 4}, 7475, false, {0, 0, 11040, 7721}},
        {4, {0, 1, 0}, 7475, false, {0, 0, 16158, 11040}},
        {80, {0, 1, 9}, 7550, false, {0, 0, 10870, 7600}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> words{out_.fd()};
        words.insert(words.end(), c.words.begin(), c.words.end());
        ASSERT_EQ(Open(c.code, words), 0);
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.words.back()));
        EXPECT_EQ(S().model, c.model);
        EXPECT_EQ(S().sheet_feed, c.sheet_feed);
        EXPECT_EQ(S().area, c.area);
        if (c.model >= 7580) {
            EXPECT_EQ(S().gx, c.area[0]);
            EXPECT_EQ(S().gy, c.area[1]);
        }
    }
    // The pattern-length factor of a large plotter follows the sheet's diagonal: on A1,
    // 50 / |(78.6 - 3, 56.8 - 3)|.
    ASSERT_EQ(Open(18, {out_.fd(), 0, 1, 1, 7580}), 0);
    EXPECT_NEAR(S().pattern_factor, 50.0 / std::hypot(75.6, 53.8), 1e-5);
    ASSERT_EQ(Open(18, {out_.fd(), 0, 1, 1, 7580, 1}), 0);   // option word 6: no long patterns
    EXPECT_EQ(S().pattern_factor, 2.0f);
}

TEST_F(HpPlot, DescribeAnswersByModel) {
    std::vector<std::int32_t> words;
    std::vector<float> reals;
    ASSERT_EQ(Open(9, {out_.fd(), 0, 1}), 0);
    h_.Describe(30, 3, words, reals);
    const std::vector<std::int32_t> expected{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                             33, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::int32_t>(words.begin(), words.begin() + 24), expected);
    EXPECT_EQ(words[24], -7) << "more than 24 words answered";
    EXPECT_EQ(std::vector<float>(reals.begin(), reals.begin() + 3),
              (std::vector<float>{1.424f, 1.0f, 10000.0f}));
    EXPECT_EQ(VxBuffer()[kVxRealAnswer + 3], -7) << "more than 3 reals answered";
    ASSERT_EQ(Open(80, {out_.fd(), 0, 1, 3}), 0);
    h_.Describe(24, 6, words, reals);
    EXPECT_EQ(words[14], 1);
    EXPECT_EQ(words[17], 8);
    EXPECT_FLOAT_EQ(reals[0], 15970.0f / 10870.0f);
    EXPECT_FLOAT_EQ(reals[3], 2.5e-5f * 10870.0f);
    EXPECT_FLOAT_EQ(reals[4], 1.0f / 10870.0f);
    EXPECT_FLOAT_EQ(reals[5], 0.6f);
    // The 7440 says "AA" only with its arc flag (option word 4 = 1 one-way).
    ASSERT_EQ(Open(83, {out_.fd(), 0, 1, 0}), 0);
    h_.Describe(24, 0, words, reals);
    EXPECT_EQ(words[14], 0);
    ASSERT_EQ(Open(83, {out_.fd(), 0, 1, 1}), 0);
    h_.Describe(24, 0, words, reals);
    EXPECT_EQ(words[14], 1);
}

TEST_F(HpPlot, EndSequenceByModelAndEscapes) {
    OneWay(80);
    h_.Release();
    EXPECT_EQ(out_.Fresh(), "SPPG;" + kEsc + ".)");
    OneWay(4);
    h_.Release();
    EXPECT_EQ(out_.Fresh(), "SPPA0,0;" + kEsc + ".)");
    ASSERT_EQ(Open(83, {out_.fd(), 0, 1}), 0);
    EXPECT_EQ(out_.Fresh(), kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc + ".M;0;10:DFDT\x07VS;");
    h_.Release();
    EXPECT_EQ(out_.Fresh(), "SPPR0,0;");   // no ESC sequences on a 7440
    ASSERT_EQ(Open(18, {out_.fd(), 0, 1, 0, 9001}), 0);
    out_.Fresh();
    h_.Release();
    EXPECT_EQ(out_.Fresh(), "SPAH;" + kEsc + ".)");
    ASSERT_EQ(Open(18, {out_.fd(), 0, 1, 0, 7585}), 0);
    out_.Fresh();
    h_.Release();
    EXPECT_EQ(out_.Fresh(), "SPNR;" + kEsc + ".)");
    // Pen speed on a 7475 and on a 7550; raw output.
    OneWay(4);
    h_.Escape(2316, {}, {12.7f});
    EXPECT_EQ(Since(), "VS12;");
    OneWay(80);
    h_.Escape(2316, {}, {12.7f, 3.9f});
    EXPECT_EQ(Since(), "VS12AS3;");
    h_.Escape(2324, {'I', 'N', ';'}, {});
    EXPECT_EQ(out_.Fresh(), "IN;");
    EXPECT_TRUE(sleeps.empty());
}

// ---------------------------------------------------------------- drawing

TEST_F(HpPlot, OneWayPictureOfOneLine) {
    ASSERT_EQ(Open(80, {out_.fd(), 0, 1, 3}), 0);
    h_.Command(10, 1, 0);
    h_.Move(0.1f, 0.1f);
    h_.Draw(0.5f, 0.1f);
    h_.Command(10, 0, 0);
    h_.Release();
    EXPECT_EQ(out_.Fresh(), kOneWay7550Start + "SP1PA1087,1087LTPDPR4348,0PU;SPPG;" + kEsc + ".)");
}

TEST_F(HpPlot, DrawsDotsAndPatternScale) {
    OneWay(80);
    h_.Command(10, 1, 0);
    Move(100, 200);
    Draw(150, 260);
    Draw(150, 300);
    EXPECT_EQ(Since(), "SP1PA100,200LTPDPR50,60,0,40");
    h_.Command(8, 1, 2);   // points only: a dot at each drawn point
    Draw(160, 300);
    EXPECT_EQ(Since(), "PU,10,0PD,0,0");
    h_.Command(8, 1, 4);
    Draw(170, 300);
    EXPECT_EQ(Since(), "LT2,1.099PR10,0");   // "LT" ends the relative list
    h_.Command(12, 3, 20);   // a new pattern scale writes the pattern again
    Draw(180, 300);
    EXPECT_EQ(Since(), "LT2,2.198PR10,0");
    h_.Command(12, 3, 0);    // 0 is 1.0
    EXPECT_EQ(S().pattern_scale, 1.0f);
    h_.Command(8, 4, 255);   // a last page end: ignored
    h_.Command(8, 4, 300);
    EXPECT_FALSE(S().pending_change);
    Draw(190, 300);
    EXPECT_EQ(Since(), "LT2,1.099PR10,0");
    h_.Command(8, 4, 1);     // a sheet change on the next point
    Move(0, 0);
    EXPECT_EQ(Since(), "PUPG1;");
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(HpPlot, Arcs) {
    OneWay(80);
    h_.Command(10, 1, 0);
    auto arc = [this](float sx, float sy, float ex, float ey, float cx, float cy, int direction) {
        Move(sx, sy);
        h_.Point(5, N(ex), N(ey));
        h_.Point(9, N(cx), N(cy));
        h_.Command(8, 8, direction);
        return Since();
    };
    EXPECT_EQ(arc(1000, 1000, 2000, 2000, 2000, 1000, 0), "SP1PA1000,1000LTPDAA2000,1000,270.0,5.0");
    EXPECT_EQ(arc(1000, 1000, 2000, 2000, 2000, 1000, 1), "PUPA1000,1000PDAA2000,1000,-90.0,5.0");
    EXPECT_EQ(arc(1000, 1000, 1000, 1000, 5000, 1000, 1), "PUPA1000,1000PDAA5000,1000,360.0,2.0");
    EXPECT_EQ(arc(1000, 1000, 1000, 1000, 1000, 1000, 0), "PUPA1000,1000PD");   // dropped
    // On a 7475 a centre beyond 32767 becomes a line to the end point.
    OneWay(4, 4);
    h_.Command(10, 1, 0);
    EXPECT_EQ(arc(100, 100, 200, 100, 40000, 100, 0), "PA0,0SP1PR100,100LTPDPR100,0");
    // A 7470 draws no arcs: the pen moves to the end point.
    ASSERT_EQ(Open(9, {out_.fd(), 0, 1}), 0);
    Since();
    h_.Command(10, 1, 0);
    EXPECT_EQ(arc(100, 100, 200, 100, 150, 100, 0), "PA0,3820SP1");
    Draw(300, 100);
    EXPECT_EQ(Since(), "PR200,-3720LTPDPR100,0");
}

// ---------------------------------------------------------------- labels and markers

TEST_F(HpPlot, Labels) {
    OneWay(4, 4);
    h_.Command(4, 7, 0, {0.5f, 1.0f});   // the width factor stays 0.67 below the 7550
    h_.Command(10, 1, 0);
    Label(0, 0, 800, 0, 0, 200, "AB");   // the pen change first, then the label
    EXPECT_EQ(Since(), "PA0,0SP1CS32PR0,0SI.67,.5DI127.0,.0LBAB\x07");
    // The same again: nothing but the label; the next one starts where this one ended.
    h_.Command(5, 9, 0, {N(800), N(200)});
    h_.Command(5, 5, 0, {N(1600), N(0)});
    h_.Execute({7 + 16 + 256 * 2, 'C' * 256 + 'D'});
    EXPECT_EQ(Since(), "LBCD\x07");
    // Slanted; then a baseline shorter than a unit, and a label without characters: nothing.
    Label(0, 0, 800, 0, 400, 400, "AB");
    EXPECT_EQ(Since(), "PA0,0SI.67,1.0SL1.0LBAB\x07");
    Label(0, 0, 0, 0, 0, 400, "AB");
    Label(0, 0, 800, 0, 0, 400, "");
    EXPECT_EQ(Since(), "PA0,0PA0,0");
    // National characters of HP set 3 on a 7470 (index 3); "#" only in the sets 8 and 9.
    ASSERT_EQ(Open(9, {out_.fd(), 0, 1}), 0);
    h_.Command(10, 1, 0);
    Move(0, 0);
    Since();
    h_.Command(8, 12, 3);
    Label(0, 0, 800, 0, 0, 200, "[{_#a");
    EXPECT_EQ(Since(), "CS3PR0,-3820SI.268,.5DI127.0,.0LBA{a} _#a\x07");
    h_.Command(8, 12, 9);
    Label(0, 0, 800, 0, 0, 200, "#~");
    EXPECT_EQ(Since(), "CS4PA0,0SI.67,.5LB  \x07");   // row 7: "~" is a blank
    // An index outside 1-11 is 1 (no national set).
    h_.Command(8, 12, 0);
    Label(0, 0, 800, 0, 0, 200, "[_");
    EXPECT_EQ(Since(), "CS0PA0,0LB[_\x07");
}

TEST_F(HpPlot, LabelsOnA7550) {
    OneWay(80);
    // No character factors yet: the height factor is 0, so no "ES" (it divides by it).
    Label(0, 0, 800, 0, 0, 200, "AB");
    EXPECT_EQ(Since(), "CS32PA0,0SI.67,.0DI127.0,.0LBAB\x07");
    h_.Command(4, 7, 0, {0.5f, 1.0f});
    Label(0, 0, 800, 0, 0, 200, "AB");
    EXPECT_EQ(Since(), "PA0,0SI.5,.5ES.333,-.5LBAB\x07");
    // A marker after it takes the alternate set; the next label leaves it.
    h_.Command(4, 6, 0, {0.0f});
    Move(500, 500);
    h_.Command(8, 0, 15);
    EXPECT_EQ(Since(), "PA500,500SASI.3,.4LBO\x07");   // "DI" stands at a rise of 0
    h_.Command(8, 0, 14);
    EXPECT_EQ(Since(), "PA500,500LBM\x07");
    Label(0, 0, 800, 0, 0, 200, "AB");
    EXPECT_EQ(Since(), "PA0,0SSSI.5,.5LBAB\x07");
}

TEST_F(HpPlot, StrokeMarkersOnTheSmallPlotters) {
    OneWay(4, 4);
    h_.Command(10, 1, 0);
    Move(0, 0);
    Since();
    h_.Command(4, 6, 0, {0.0f});   // below 5 units: 80
    h_.Command(8, 1, 4);
    Move(1000, 1000);
    h_.Command(8, 0, 8);
    // A plus, then a diagonal cross, on a grid of step 20 around the centre.
    EXPECT_EQ(Since(), "LTPR1000,960PD,0,80PU,-40,-40PD,80,0PU,-80,-40PD,80,80PU,-80,0PD,80,-80");
    Draw(1100, 1000);   // the line type comes back; the pen goes back to the centre first
    EXPECT_EQ(Since(), "PU,-40,40LT2,1.623PDPR100,0");
    h_.Command(8, 0, 99);   // unknown types draw the small square
    EXPECT_EQ(Since(), "LTPUPR-20,-20PD,0,40,40,0,0,-40,-40,0");
}

// ---------------------------------------------------------------- failures and bad input

TEST_F(HpPlot, WriteFailureIsReportedOnceAndStopsWriting) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(Open(80, {full, 0, 1, 3}), kH2WriteFailed);
    EXPECT_EQ(h_.Status(), 0);
    h_.Command(10, 1, 0);
    for (int i = 0; i < 200; ++i) h_.Draw(0.001f * static_cast<float>(i), 0.5f);
    h_.Command(10, 0, 0);
    EXPECT_EQ(h_.Status(), 0);
    ::close(full);
    EXPECT_EQ(Open(80, {out_.fd(), 0, 1, 3}), 0);
    EXPECT_EQ(out_.Fresh(), kOneWay7550Start);
}

TEST_F(HpPlot, BadInputIsIgnored) {
    OneWay(80);
    h_.Command(10, 1, 0);
    Move(10, 10);
    Since();
    const std::vector<std::vector<std::int32_t>> commands = {
        {1}, {3}, {6}, {9}, {13}, {14}, {15}, {2 + 16 * 3, 0},
        {5 + 16 * 12, VxRealWord(0.5f), VxRealWord(0.5f)},   // point sub-types from 12 on
        {5 + 16 * 15, VxRealWord(0.5f), VxRealWord(0.5f)},
        {8 + 16 * 15}, {8 + 16 * 11}, {11 + 16 * 1, 1, 2, 3}, {12 + 16 * 2 + 256 * 5},
        {4 + 16 * 3, 0}, {static_cast<std::int32_t>(0xfffffff0u | 13)},
    };
    for (const auto& words : commands) h_.Execute(words);
    h_.ExecuteDeclared({5 + 16 * 3, VxRealWord(0.5f), VxRealWord(0.5f)}, 2);
    h_.ExecuteDeclared({11, 5}, 1);
    h_.ExecuteDeclared({7 + 16 + 256 * 6, 0x4142, 0x4344}, 3);
    h_.ExecuteDeclared({4 + 16 * 10, 0, 0, 0, 0}, 4);
    h_.ExecuteDeclared({4, 0}, -5);
    h_.ExecuteDeclared({4, 0}, 1 << 30);
    for (int code : {2, 4, 5, 10, 11, 63}) h_.Control(code);
    EXPECT_EQ(Since(), "");
    // A huge point is held to eight digits; a negative pen and one beyond the carousel are 1.
    h_.Draw(1e30f, -1e30f);
    EXPECT_EQ(Since(), "PA10,10LTPDPR99999989,-99999999");
    h_.Command(11, 0, 0, {-3});
    h_.Move(0.1f, 0.1f);
    h_.Command(11, 0, 0, {12});
    h_.Move(0.1f, 0.1f);
    EXPECT_EQ(Since(), "PU");
    EXPECT_EQ(S().pen, 1);
    // The digitize request of a one-way stream finds nothing.
    VxControl().param[1] = 1;
    VxBuffer()[1] = 513;
    h_.Control(6);
    EXPECT_EQ(VxControl().param[2], 0);
}

// ---------------------------------------------------------------- a simulated plotter

TEST_F(HpPlot, Interactive7475FirstPointChangesSheetAndPen) {
    SimPlotter plotter({{"OS;", {"0", "16", "20"}}, {"OD;", {"120,340,0"}}});
    ASSERT_EQ(Open(4, {plotter.fd()}), 0);
    EXPECT_EQ(plotter.Received(), kEsc + ".(" + kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc +
                                      ".M;0;10:DFDT\x07VS;OH;");
    EXPECT_EQ(sleeps, (std::vector<std::int32_t>{500, 500, 500}));
    EXPECT_EQ(S().area, (std::array<std::int32_t, 4>{0, 0, 10900, 7650}));
    EXPECT_EQ(S().kx, 7650.0f);
    h_.Command(10, 1, 0);
    Move(10, 20);
    Draw(30, 20);
    h_.Command(10, 0, 0);
    const std::string after_open = plotter.Received().substr(plotter.Received().find("OH;") + 3);
    EXPECT_EQ(after_open, "PA0,0DP;OS;OS;OS;OD;PA0,0SP1PR10,20LTPDPR20,0PU;");
    EXPECT_EQ(S().reported, (std::array<std::int32_t, 3>{120, 340, 0}));
    EXPECT_EQ(sleeps.size(), 6u);   // one wait before each status poll
    // The digitized point comes back in the device's units.
    VxControl().driver_status = 513;
    h_.Control(8);
    EXPECT_EQ(VxBuffer()[1], 0);
    EXPECT_FLOAT_EQ(VxWordReal(VxBuffer()[kVxRealAnswer]), 120.0f / 7650.0f);
    EXPECT_EQ(h_.Status(), 0);
}

TEST_F(HpPlot, Interactive7470PenChangeByHand) {
    SimPlotter plotter({});
    ASSERT_EQ(Open(9, {plotter.fd()}), 0);
    h_.Command(10, 1, 0);
    h_.Command(11, 0, 0, {3});   // beyond the two stalls: inserted by hand
    Move(10, 20);
    h_.Command(11, 0, 0, {2});   // the hand-inserted pen comes out first
    Move(10, 20);
    Draw(30, 20);
    h_.Flush();
    const std::string sent = plotter.Received();
    EXPECT_EQ(sent.substr(sent.find("VS;") + 3),
              "PA0,0DP;OS;OD;PA0,3820SPDP;OS;OD;PA0,3820DP;OS;OD;SP2PA10,20LTPDPR20,0");
    EXPECT_FALSE(S().manual_pen);
}

TEST_F(HpPlot, Interactive7580LoadsTheNextSheetAndPolls) {
    SimPlotter plotter({{kEsc + ".O", {"8", "0", "24", "8"}},
                        {"OH;", {"-15720,-11360,15720,11360"}}});
    ASSERT_EQ(Open(18, {plotter.fd()}), 0);
    const std::string opened = plotter.Received();
    EXPECT_EQ(opened, kEsc + ".(" + kEsc + ".I30;;17:" + kEsc + ".N;19;:" + kEsc +
                          ".M;0;10:DFAP7CA5DT\x07VS;" + kEsc + ".O");
    EXPECT_FALSE(S().sheet_feed);
    EXPECT_TRUE(S().sheet_request);
    sleeps.clear();
    h_.Command(10, 1, 0);
    h_.Move(0.5f, 0.5f);
    h_.Draw(0.6f, 0.5f);
    h_.Flush();
    EXPECT_EQ(plotter.Received().substr(opened.size()),
              "NR;" + kEsc + ".L" + kEsc + ".O" + kEsc + ".O" + kEsc + ".OOH;SP1PA-4360,0LTPDPR2273,0");
    EXPECT_EQ(sleeps, (std::vector<std::int32_t>{500, 500}));
    EXPECT_EQ(S().gx, -15720);
    EXPECT_EQ(S().kx, 22720.0f);
}

// The plotter answers the open and then goes away: the operator wait gives up after 120 empty
// replies, says so on the error unit, and the next status report answers 232; drawing goes on.
TEST_F(HpPlot, WaitGivesUpWhenThePlotterHasGone) {
    SimPlotter plotter({}, 1);
    ASSERT_EQ(Open(4, {plotter.fd()}), 0);
    testing::internal::CaptureStdout();
    h_.Command(10, 1, 0);
    Move(10, 20);
    Draw(30, 20);
    std::fflush(stdout);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("while waiting for the operator's ENTER; the wait is given up"), std::string::npos)
        << said;
    EXPECT_EQ(Count(said, "\n"), 1u);
    h_.Flush();
    const std::string sent = plotter.Received();
    EXPECT_EQ(Count(sent, "OS;"), 120u);
    EXPECT_EQ(Count(sent, "OD;"), 0u);
    EXPECT_NE(sent.find("OS;PA0,0SP1PR10,20LTPDPR20,0"), std::string::npos);
    EXPECT_EQ(h_.Status(), kH2WriteFailed);
    EXPECT_EQ(h_.Status(), 0);
}

// ---------------------------------------------------------------- installation, golden files

TEST_F(HpPlot, InstalledUnderTheFiveDriverNumbers) {
    VxResetForTests();
    std::int32_t answer = 0;
    INQDRV(80, answer);
    EXPECT_EQ(answer, -1);
    HpInstallDrivers();
    for (std::int32_t code : {4, 9, 18, 80, 83, 93}) {
        INQDRV(code, answer);
        EXPECT_EQ(answer, 1) << code;
    }
    VxResetForTests();
}

struct Golden {
    const char* file;
    std::int32_t code;
    std::vector<std::int32_t> words;   // option words 2..6
    const char* stream;
};
const Golden kGolden[] = {{"plotter_7550.hpgl", 80, {0, 1, 3}, "plotter.stream"},
                          {"plotter_7475.hpgl", 4, {0, 1, 4}, "plotter.stream"}};

TEST_F(HpPlot, GoldenFiles) {
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.file);
        out_.Empty();
        std::vector<std::int32_t> words{out_.fd()};
        words.insert(words.end(), g.words.begin(), g.words.end());
        ASSERT_EQ(Open(g.code, words), 0);
        h_.Replay((DataDir() / g.stream).string(), out_.fd());
        h_.Release();
        const std::string written = out_.Contents();
        if (std::getenv("QUILLANE_UPDATE_GOLDEN"))
            std::ofstream(DataDir() / g.file, std::ios::binary) << written;
        EXPECT_EQ(written, Slurp(DataDir() / g.file));
    }
}

// hp2xx reads the one-way files (passing over the ESC "." sequences, "AP" and "CV") without an
// unexpected event, over the range the picture covers.
TEST_F(HpPlot, Hp2xxReadsTheOneWayFiles) {
    if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx not installed";
    const struct {
        const char* file;
        double x0, y0, x1, y1;
    } cases[] = {{"plotter_7550.hpgl", 1087, 1087, 9783, 9239.6}, {"plotter_7475.hpgl", 772, 772, 6948, 6562}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string command = "cd " + fs::temp_directory_path().string() +
                                    " && hp2xx -m svg -f /dev/null " + (DataDir() / c.file).string() +
                                    " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string report;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) report.append(chunk, n);
        EXPECT_EQ(::pclose(pipe), 0) << report;
        EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(Coordinate range: \((-?[\d.]+), (-?[\d.]+)\) \.\.\. \((-?[\d.]+), (-?[\d.]+)\))")))
            << report;
        EXPECT_NEAR(std::stod(m[1]), c.x0, 0.5);
        EXPECT_NEAR(std::stod(m[2]), c.y0, 0.5);
        EXPECT_NEAR(std::stod(m[3]), c.x1, 0.5);
        EXPECT_NEAR(std::stod(m[4]), c.y1, 0.5);
    }
}

}  // namespace
}  // namespace quillane
