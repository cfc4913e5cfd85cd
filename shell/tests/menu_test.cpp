// The built-in menu description as assembled from the fragments: the header first, then every
// named list, then the menu bars, so that an item names only a list defined before it; and the
// shell's list and dialogs in it.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "wendix/menu/menudesc.h"

namespace {

std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const char* const* l = quillane::WdBuiltinMenuLines(); *l != nullptr; ++l) lines.emplace_back(*l);
    return lines;
}

TEST(BuiltInMenu, NamedListsComeBetweenTheHeaderAndTheFirstMenuBar) {
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[0], "QUILLANE:");
    EXPECT_EQ(lines[1].rfind("TarvoDbs", 0), 0U);
    std::size_t first_bar = lines.size(), lists = 0, last_list = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("MenuBar", 0) == 0 && first_bar == lines.size()) first_bar = i;
        if (lines[i].rfind("DefineList", 0) == 0) {
            ++lists;
            last_list = i;
            EXPECT_GT(i, 1U) << lines[i];
        }
    }
    ASSERT_LT(first_bar, lines.size());
    EXPECT_GT(lists, 20U);
    EXPECT_LT(last_list, first_bar) << lines[last_list];
    // The shell's list keeps its continuation line, and its dialogs follow the menu bars.
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    const std::size_t froude = all.find("DefineList \"Froude number\" Ident \"FroudeList\" Type \"Real\"\n"
                                        "  ActTxt \"Froude\" CbkFil PCLSTF\n");
    EXPECT_NE(froude, std::string::npos);
    for (const char* text : {"MenuButton \"Exit\" ActTxt \"Fil+Exit\" CbkAcc PCEXIT Exit",
                             "ActTxt \"Fil+Opt\"", "ActTxt \"Fil+Sb\"", "ActTxt \"Sel+Dat\"",
                             "ActTxt \"Run+Equ\"", "\"Angular Frequency\"", "Bounds [1:16]"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
}

// An interval is written without blanks and ends with its closing token: anything else inside
// one has no rule in the scanner, which echoes it onto the console at every start.
TEST(BuiltInMenu, IntervalsHoldOnlyWhatTheScannerReads) {
    const std::regex interval(R"(^[\[<*][-+0-9.]*:[-+0-9.]*[\]>*]$|^\*:\*$|^[\[<][-+0-9.]*:\*$)");
    int seen = 0;
    for (const std::string& line : Lines()) {
        for (std::size_t at = line.find("Bounds "); at != std::string::npos; at = line.find("Bounds ", at + 1)) {
            std::istringstream rest(line.substr(at + 7));
            std::string token;
            rest >> token;
            if (token.empty() || token[0] == '(') continue;
            ++seen;
            EXPECT_TRUE(std::regex_match(token, interval)) << line;
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
