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

#include "session_test.h"

namespace {

namespace fs = std::filesystem;
using namespace shelltest;


class CreateSession : public shelltest::CommandFileSession {
protected:
    CreateSession() : CommandFileSession("create") {}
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
