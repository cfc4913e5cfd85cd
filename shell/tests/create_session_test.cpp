// The CREATE menu in a line-mode session of the program: wave spectra made through the
// built-in dialog, and the journal of the session replayed to the same commands and results.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command lines of a journal (its "%%" header and trailer left out).
std::string Commands(const std::string& journal) {
    std::istringstream in(journal);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("%%", 0) != 0) out += line + "\n";
    return out;
}

class CreateSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("shell_create_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Run(const std::string& prefix, const std::string& commands) const {
        const std::string command = "cd '" + dir_.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 '" +
                                    QUILLANE_EXE + "' -L /PREFIX=" + prefix + " /NAME=model /STATUS=New" +
                                    " /COMMAND-FILE=" + commands + " </dev/null >" + prefix +
                                    "console.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

TEST_F(CreateSession, WaveSpectraAndTheirJournal) {
    std::ofstream(dir_ / "create.cmd")
        << "% Wave spectra over the start-up frequency range.\n"
           "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\n"
           "CREATE WAVE-SPECTRUM JS8 'Design sea' JONSWAP SINGLE HS-TZ 4 8 3.3 0.07 0.09\n"
           "CREATE WAVE-SPECTRUM U1 ' ' USER-SPECIFIED ?\n..\n"
           "FILE EXIT\n";
    ASSERT_EQ(Run("a_", "create.cmd"), 0) << ReadFile(dir_ / "a_console.txt");
    const std::string console = ReadFile(dir_ / "a_console.txt");
    for (const char* said : {"Creating full range of Pierson Moskowitz spectra named",
                             "from SEA1 (Tz = 6.0) to SEA3 (Tz = 10.0)",
                             "Created Jonswap spectrum JS8 with Hs = 4.0 and Tz = 8.0"})
        EXPECT_NE(console.find(said), std::string::npos) << said << "\n" << console;
    // The journal repeats the session.
    ASSERT_EQ(Run("b_", "a_model.JNL"), 0) << ReadFile(dir_ / "b_console.txt");
    const std::string again = ReadFile(dir_ / "b_console.txt");
    EXPECT_NE(again.find("Created Jonswap spectrum JS8"), std::string::npos) << again;
    EXPECT_EQ(Commands(ReadFile(dir_ / "b_model.JNL")), Commands(ReadFile(dir_ / "a_model.JNL")));
}

}  // namespace
