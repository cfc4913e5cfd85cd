// Models of several bodies in line-mode sessions of the program: an interface file of three
// bodies read, then every list and print of their matrices, points and transfer functions, and
// the matrices changed and printed body by body from each current data set.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session_test.h"

namespace {

using namespace shelltest;

// Whether a console line is the echo of a command of the files here.
bool Command(const std::string& line) {
    for (const char* verb : {"PRINT ", "DISPLAY ", "CHANGE ", "SELECT ", "FILE ", ".."})
        if (line.rfind(verb, 0) == 0) return true;
    return false;
}

class Bodies : public CommandFileSession {
protected:
    Bodies() : CommandFileSession("bodies") {}
    void SetUp() override {
        CommandFileSession::SetUp();
        WriteBodiesKif(dir_ / "three.KIF", 3, {0.0f, 90.0f});
    }
    // Reads the file, then runs the commands; the exit code, the console in console_.
    int Session(const std::string& commands) {
        std::ofstream(dir_ / "s.cmd") << "FILE READ KIF-FORMATTED ./ three\n" << commands << "FILE EXIT\n";
        const int code = Run("b_", "s.cmd");
        console_ = ReadFile(dir_ / "b_console.txt");
        return code;
    }
    // The words of the lines that follow the n-th (from 0) echo of the command, up to the next
    // command's echo.
    std::vector<std::vector<std::string>> After(const std::string& command, int n = 0) const {
        std::size_t at = 0;
        for (int k = 0; k <= n; ++k) {
            at = console_.find("\n" + command + "\n", k == 0 ? 0 : at + 1);
            if (at == std::string::npos) return {};
        }
        std::istringstream in(console_.substr(at + command.size() + 2));
        std::vector<std::vector<std::string>> lines;
        for (std::string line; std::getline(in, line) && !Command(line);) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (!w.empty()) lines.push_back(w);
        }
        return lines;
    }
    // Element (row, column) of the n-th full matrix printed by the command: "" when not printed.
    std::string Element(const std::string& command, int row, int column, int n = 0) const {
        for (const auto& w : After(command, n))
            if (w.size() == 7 && w[0] == std::to_string(row)) return w[static_cast<std::size_t>(column)];
        return "";
    }
    // The names or numbers a "?" lists after the command.
    std::vector<std::string> Listed(const std::string& command) const {
        std::vector<std::string> all;
        for (const auto& w : After(command + " ?"))
            if (w[0] != "Available") all.insert(all.end(), w.begin(), w.end());
        return all;
    }
    std::string console_;
};

// The form of a print's element: "%10.3E".
std::string E(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.3E", v);
    return s;
}

const std::vector<std::string> kBodiesAndPairs = {"BODY1",       "BODY2",       "BODY3",
                                                  "BODY1-BODY2", "BODY1-BODY3", "BODY2-BODY1",
                                                  "BODY2-BODY3", "BODY3-BODY1", "BODY3-BODY2"};

// Every list of the matrix, point and transfer-function dialogs holds what the three bodies
// hold, and the prints and displays of each body's matrices run.
TEST_F(Bodies, EveryMatrixPointAndTransferFunctionListOfThreeBodies) {
    std::string commands;
    const std::vector<std::string> queries = {
        "PRINT MATRIX ADDED-MASS",
        "PRINT MATRIX POTENTIAL-DAMPING",
        "PRINT MATRIX ADDED-MASS BODY3 FULL-MATRIX",
        "PRINT MATRIX POTENTIAL-DAMPING BODY1 FULL-MATRIX",
        "PRINT MATRIX ADDED-MASS BODY1 SINGLE-ELEMENT",
        "PRINT MATRIX TOTAL-DAMPING",
        "PRINT MATRIX TOTAL-DAMPING BODY2 FULL-MATRIX",
        "DISPLAY ADDED-MASS",
        "DISPLAY POTENTIAL-DAMPING",
        "DISPLAY TOTAL-DAMPING",
        "CHANGE MATRIX",
        "CHANGE MATRIX BODY2 RESTORING",
        "PRINT MOTION-REFERENCE-POINT",
        "PRINT RESPONSE-VARIABLE FIRST-ORDER",
        "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE )",
    };
    for (const std::string& q : queries) commands += q + " ?\n..\n";
    const std::vector<std::string> prints = {
        "PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 1",
        "PRINT MATRIX ADDED-MASS BODY3 FULL-MATRIX 0.6",
        "PRINT MATRIX ADDED-MASS BODY1-BODY2 FULL-MATRIX 1",
        "PRINT MATRIX ADDED-MASS BODY2-BODY1 FULL-MATRIX 1",
        "PRINT MATRIX POTENTIAL-DAMPING BODY2 FULL-MATRIX 1",
        "PRINT MATRIX ADDED-MASS BODY2 SINGLE-ELEMENT 33",
        "DISPLAY ADDED-MASS ( BODY2 BODY1-BODY2 ) ( 11 33 )",
        "DISPLAY POTENTIAL-DAMPING ( BODY1 BODY3 ) ( 11 )",
        "PRINT MATRIX TOTAL-DAMPING BODY3 FULL-MATRIX 1",
        "PRINT MATRIX VISCOUS-DAMPING",
        "DISPLAY TOTAL-DAMPING ( BODY2 BODY3 ) ( 11 )",
        "PRINT MOTION-REFERENCE-POINT MRP",
        "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )",
    };
    for (const std::string& p : prints) commands += p + "\n";
    ASSERT_EQ(Session(commands), 0) << console_;

    for (const char* q : {"PRINT MATRIX ADDED-MASS", "PRINT MATRIX POTENTIAL-DAMPING", "PRINT MATRIX TOTAL-DAMPING",
                          "DISPLAY ADDED-MASS", "DISPLAY POTENTIAL-DAMPING", "DISPLAY TOTAL-DAMPING", "CHANGE MATRIX"})
        EXPECT_EQ(Listed(q), kBodiesAndPairs) << q;
    // Before a body is picked the frequencies of every body's matrix are offered (BODY2's
    // added mass alone holds 0.2); the print checks them against the body picked.
    EXPECT_EQ(Listed("PRINT MATRIX ADDED-MASS BODY3 FULL-MATRIX"), (std::vector<std::string>{"1.0", "0.6", "0.2"}));
    EXPECT_EQ(Listed("PRINT MATRIX POTENTIAL-DAMPING BODY1 FULL-MATRIX"), (std::vector<std::string>{"1.0"}));
    EXPECT_EQ(Listed("PRINT MATRIX ADDED-MASS BODY1 SINGLE-ELEMENT").size(), 36u);
    EXPECT_EQ(Listed("CHANGE MATRIX BODY2 RESTORING").size(), 36u);
    EXPECT_EQ(Listed("PRINT MOTION-REFERENCE-POINT"), (std::vector<std::string>{"MRP"}));
    EXPECT_FALSE(Listed("PRINT RESPONSE-VARIABLE FIRST-ORDER").empty());
    EXPECT_EQ(Listed("PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE )"), (std::vector<std::string>{"0.0", "90.0"}));

    EXPECT_EQ(Element(prints[0], 1, 1), E(200));
    EXPECT_EQ(Element(prints[1], 2, 3), E(900 + 12 + 1));
    EXPECT_EQ(Element(prints[2], 1, 1), E(12000));
    EXPECT_EQ(Element(prints[3], 6, 6), E(21035));
    EXPECT_EQ(Element(prints[4], 1, 1), E(20));
    EXPECT_EQ(Listed("PRINT MATRIX TOTAL-DAMPING BODY2 FULL-MATRIX"), (std::vector<std::string>{"1.0"}));
    // The total of body 3 at 1.0: potential (base 30) and viscous (base 150) damping.
    EXPECT_EQ(Element("PRINT MATRIX TOTAL-DAMPING BODY3 FULL-MATRIX 1", 1, 1), E(180));
    EXPECT_EQ(Element("PRINT MATRIX TOTAL-DAMPING BODY3 FULL-MATRIX 1", 2, 3), E(180 + 2 * (12 + 1)));
    // The viscous damping of the current body, the last one read.
    EXPECT_EQ(Element("PRINT MATRIX VISCOUS-DAMPING", 6, 6), E(150 + 35));
    // One element over the frequencies of BODY2's added mass: 1.0, 0.6 and 0.2.
    std::vector<std::string> values;
    for (const auto& w : After(prints[5]))
        if (w.size() == 4 && w[0].find('.') != std::string::npos) values.push_back(w[0] + " " + w[1]);
    EXPECT_EQ(values, (std::vector<std::string>{"1.000 " + E(414), "0.600 " + E(614), "0.200 " + E(514)}))
        << console_;
}

// CHANGE MATRIX and PRINT MATRIX act on the body they name whatever data set is current, also
// "Common Data"; each change is read back by a print of the body's own matrices.
TEST_F(Bodies, ChangeAndPrintMatrixOfEachBodyFromEachCurrentDataSet) {
    const std::vector<std::string> currents = {"BODY1", "BODY2", "BODY3", "COMMON"};
    struct Case {
        std::string current;
        int body;
        int mass, restoring;   // the new values of elements 33 and 44
    };
    std::vector<Case> cases;
    std::string commands;
    for (std::size_t c = 0; c < currents.size(); ++c)
        for (int b = 1; b <= 3; ++b) {
            const Case k{currents[c], b, 100 * static_cast<int>(c + 1) + b, 5000 + 100 * static_cast<int>(c + 1) + b};
            const std::string body = "BODY" + std::to_string(b);
            commands += "SELECT DATA-SET " + k.current + "\n";
            commands += "CHANGE MATRIX " + body + " BODY-MATRIX 33 " + std::to_string(k.mass) + "\n";
            commands += "CHANGE MATRIX " + body + " RESTORING 44 " + std::to_string(k.restoring) + "\n";
            commands += "PRINT MATRIX ADDED-MASS " + body + " FULL-MATRIX 0.6\n";
            commands += "PRINT MATRIX POTENTIAL-DAMPING " + body + " FULL-MATRIX 1\n";
            commands += "PRINT MATRIX ADDED-MASS BODY2 FULL-MATRIX 0.2\n";
            commands += "SELECT DATA-SET " + body + "\nPRINT MATRIX BODY-MASS\nPRINT MATRIX RESTORING\n";
            cases.push_back(k);
        }
    ASSERT_EQ(Session(commands), 0) << console_;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& k = cases[n];
        const int i = static_cast<int>(n);
        const double b = k.body;
        const std::string body = "BODY" + std::to_string(k.body);
        SCOPED_TRACE(body + " from " + k.current);
        EXPECT_EQ(Element("PRINT MATRIX ADDED-MASS " + body + " FULL-MATRIX 0.6", 1, 1, i / 3), E(300 * b));
        EXPECT_EQ(Element("PRINT MATRIX POTENTIAL-DAMPING " + body + " FULL-MATRIX 1", 2, 1, i / 3), E(10 * b + 1));
        EXPECT_EQ(Element("PRINT MATRIX ADDED-MASS BODY2 FULL-MATRIX 0.2", 1, 1, i), E(500));
        EXPECT_EQ(Element("PRINT MATRIX BODY-MASS", 3, 3, i), E(k.mass));
        EXPECT_EQ(Element("PRINT MATRIX BODY-MASS", 3, 4, i), E(1000 * b + 20));   // its neighbour kept
        EXPECT_EQ(Element("PRINT MATRIX RESTORING", 4, 4, i), E(k.restoring));
        EXPECT_EQ(Element("PRINT MATRIX RESTORING", 1, 1, i), E(10000 * b));
    }
}

// What names no body, and a frequency the named body's matrix is not stored for, are refused:
// the command file ends with a non-zero exit code and the commands after it are not run.
TEST_F(Bodies, NamesOfNoBodyAndFrequenciesOfAnotherBodyAreRefused) {
    const struct {
        const char* command;
        const char* said;
    } cases[] = {
        {"CHANGE MATRIX COMMON BODY-MATRIX 33 1", "COMMON does not match"},
        {"CHANGE MATRIX BODY1-BODY9 BODY-MATRIX 33 1", "BODY1-BODY9 does not match"},
        {"CHANGE MATRIX BODY1-BODY2 BODY-MATRIX 33 1", "Body mass matrix does not exist"},
        {"PRINT MATRIX ADDED-MASS BODY1 FULL-MATRIX 0.2", "Added mass matrix for frequency"},
        {"PRINT MATRIX ADDED-MASS BODY9 FULL-MATRIX 1", "BODY9 does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_NE(Session("SELECT DATA-SET BODY2\n" + std::string(c.command) + "\nPRINT MATRIX BODY-MASS\n"), 0)
            << console_;
        EXPECT_NE(console_.find(c.said), std::string::npos) << console_;
        EXPECT_EQ(Element("PRINT MATRIX BODY-MASS", 1, 1), "") << console_;
    }
}

}  // namespace
