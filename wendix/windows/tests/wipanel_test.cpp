// The command panel's choice list: the order of its entries and the default's selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wendix/windows/wipanel.h"

namespace quillane {
namespace {

using Entries = std::vector<std::string>;

TEST(Panel, ChoiceListEntriesMoveExitLastAfterTheSeparator) {
    const std::string sep = kWiChoiceSeparator;
    const struct {
        Entries choices;
        int default_index;
        Entries entries;
        int selected;
    } cases[] = {
        {{"FILE", "RUN"}, 1, {"FILE", "RUN"}, 1},                          // no EXIT: no separator
        {{"FILE", "RUN"}, -1, {"FILE", "RUN"}, -1},
        {{"EXIT", "FILE", "RUN"}, 1, {"FILE", "RUN", sep, "EXIT"}, 0},     // default follows its entry
        {{"FILE", "exit", "RUN"}, 1, {"FILE", "RUN", sep, "exit"}, 3},     // any letter case
        {{"Exit-Now", "RUN"}, -1, {"RUN", sep, "Exit-Now"}, -1},
        {{"EXI", "TEXIT"}, 0, {"EXI", "TEXIT"}, 0},                          // only a leading EXIT counts
        {{}, -1, {}, -1},
        {{"RUN"}, 5, {"RUN"}, -1},                                           // a default beyond the list
    };
    for (const auto& c : cases) {
        int selected = -2;
        EXPECT_EQ(WiPanelListEntries(c.choices, c.default_index, selected), c.entries) << c.entries.size();
        EXPECT_EQ(selected, c.selected) << c.entries.size();
    }
}

}  // namespace
}  // namespace quillane
