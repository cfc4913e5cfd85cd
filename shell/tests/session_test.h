// shell/tests/session_test.h: what the tests that run the program on the built-in menus share:
// the golden-file folder, reading a file whole, comparing with a golden file, the command lines of
// a journal, and a fixture that runs one new-model session on a command file in a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(QUILLANE_SOURCE_DIR) / "shell/tests/data";

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares with the golden file (QUILLANE_UPDATE_GOLDEN set: writes it first).
inline void ExpectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / name;
    if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
    EXPECT_EQ(actual, ReadFile(golden)) << "golden file " << name;
}

// The command lines of a journal (its "%%" header and trailer left out).
inline std::string Commands(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

// A scratch folder per test ("shell_<stem>_<pid>_<test>") in which Run starts a new-model session
// of the program in line mode on a command file, at a fixed clock.
class CommandFileSession : public ::testing::Test {
protected:
    explicit CommandFileSession(std::string stem) : stem_(std::move(stem)) {}
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("shell_" + stem_ + "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The bundled cylinder's WAMIT files, copied under the short folder "cyl" of the test's folder.
    void CopyCylinder() const {
        fs::create_directories(dir_ / "cyl");
        for (const auto& e : fs::directory_iterator(fs::path(QUILLANE_SOURCE_DIR) / "examples/data/wamit/cylinder"))
            fs::copy_file(e.path(), dir_ / "cyl" / e.path().filename());
    }
    // The exit code; the console goes to "<prefix>console.txt". With state "Old" the session
    // opens the model file of an earlier Run of the prefix.
    int Run(const std::string& prefix, const std::string& commands, const std::string& state = "New") const {
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=" + prefix + " /NAME=model /STATUS=" + state +
                                    " /COMMAND-FILE=" + commands + " </dev/null >" + prefix +
                                    "console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;

private:
    std::string stem_;
};

// A results interface file (KIF) of several bodies, written as text: the record definitions of
// the bundled examples/data/qtf/heave.KIF, then the records, each value "E16.8", four a line.
// Frequencies 1.0, 0.6 and 0.2 rad/s at the given headings (degrees). Body b (1..bodies): heave
// motion amplitude 3 b w-factor; body-mass matrix base 1000 b, restoring 10000 b, added mass at
// 1.0 (base 200 b) and 0.6 (300 b), and for body 2 also at 0.2 (base 500), potential damping at
// 1.0 (10 b), viscous damping (50 b), so a total damping at 1.0 (their sum); coupled added mass
// of bodies 1 and 2 at 1.0 (base 12000, and 21000 the other way). Element (i, j) of a matrix is
// its base + 6 (j - 1) + (i - 1) (a total twice that offset).
inline void WriteBodiesKif(const fs::path& file, int bodies, const std::vector<float>& headings) {
    std::ifstream in(fs::path(QUILLANE_SOURCE_DIR) / "examples/data/qtf/heave.KIF");
    std::ofstream out(file);
    for (std::string line; std::getline(in, line);) {
        // the definitions give a negative first value; the first data record ends them
        if (line.size() > 9 && line[0] != ' ' && line.rfind("IRECSIZE", 0) != 0 && line[9] != '-') break;
        out << line << "\n";
    }
    auto record = [&](const std::string& type, std::vector<float> words) {
        words.insert(words.begin(), static_cast<float>(words.size() + 1));
        std::string line = type;
        line.resize(8, ' ');
        for (std::size_t k = 0; k < words.size(); ++k) {
            if (k > 0 && k % 4 == 0) {
                out << line << "\n";
                line.assign(8, ' ');
            }
            char value[32];
            std::snprintf(value, sizeof value, "%16.8E", static_cast<double>(words[k]));
            line += value;
        }
        out << line << "\n";
    };
    const float omega[3] = {1.0f, 0.6f, 0.2f};
    const int nh = static_cast<int>(headings.size());
    auto ref = [&](int h, int f) { return static_cast<float>(h * 3 + f + 1); };
    record("WGLOBDEF", {9.81f, 1025.0f, 1, 250.0f});
    record("WMRPOINT", {1, 1.0f, 2.0f, 3.0f});
    for (int h = 0; h < nh; ++h)
        for (int f = 0; f < 3; ++f)
            record("WDRESREF", {ref(h, f), 1, 2, 1, static_cast<float>(h + 1), headings[h] * 3.14159265f / 180.0f, 2,
                                static_cast<float>(f + 1), omega[f]});
    for (int b = 1; b <= bodies; ++b) {
        const float fb = static_cast<float>(b);
        record("WBODCON", {fb, fb, 1, 1, 1, 0});
        std::vector<float> wbody = {fb, 100.0f};
        for (int k = 4; k <= 32; ++k) wbody.push_back(static_cast<float>(k));
        wbody.push_back(6);
        record("WBODY", wbody);
        for (int h = 0; h < nh; ++h)
            for (int f = 0; f < 3; ++f) {
                std::vector<float> force = {fb, ref(h, f), 0}, motion = {fb, ref(h, f), 1};
                for (int j = 1; j <= 6; ++j) {
                    force.push_back(100.0f * fb + static_cast<float>(j));
                    motion.push_back(fb * omega[f] * static_cast<float>(j));
                    motion.push_back(0.0f);
                }
                record("W1EXFORC", force);
                record("W1MOTION", motion);
            }
    }
    int k = 1;
    auto matrix = [&](int a, int b, float ref_word, int code, float base) {
        std::vector<float> w = {static_cast<float>(k++), static_cast<float>(a), static_cast<float>(b), ref_word,
                                static_cast<float>(code)};
        for (int e = 0; e < 36; ++e) w.push_back(base + static_cast<float>(e));
        record("W1MATRIX", w);
    };
    for (int b = 1; b <= bodies; ++b) {
        const float fb = static_cast<float>(b);
        matrix(b, b, 0, 11, 1000 * fb);
        matrix(b, b, 0, 31, 10000 * fb);
        matrix(b, b, ref(0, 0), 12, 200 * fb);
        matrix(b, b, ref(0, 1), 12, 300 * fb);
        if (b == 2) matrix(b, b, ref(0, 2), 12, 500);
        matrix(b, b, ref(0, 0), 21, 10 * fb);
        matrix(b, b, 0, 22, 50 * fb);
    }
    if (bodies >= 2) {
        matrix(1, 2, ref(0, 0), 12, 12000);
        matrix(2, 1, ref(0, 0), 12, 21000);
    }
    out << "IEND                0.00\n";
}

// Runs the script with sh in a mount namespace of its own in which folder is a small tmpfs of
// the given size; false when no such namespace or mount can be made here (not root and no user
// namespaces, or no unshare). Its wait status in status.
inline bool RunOnSmallDisk(const fs::path& folder, int kilobytes, const std::string& script, int& status) {
    static const char* const kWays[] = {"unshare -rm", "unshare -m"};
    static int way = -1;
    const std::string mount = "mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k tmpfs '" +
                              folder.string() + "'";
    if (way < 0) {
        for (int w = 0; w < 2 && way < 0; ++w) {
            const std::string probe = std::string(kWays[w]) + " sh -c \"" + mount + "\" >/dev/null 2>&1";
            if (std::system(probe.c_str()) == 0) way = w;
        }
        if (way < 0) way = 2;
    }
    if (way > 1) return false;
    const fs::path file = folder.parent_path() / "disk.sh";
    std::ofstream(file) << "set -u\n" << mount << " || exit 125\ncd '" << folder.string() << "' || exit 125\n"
                        << script << "\n";
    status = std::system((std::string(kWays[way]) + " sh '" + file.string() + "'").c_str());
    return true;
}

}  // namespace shelltest
