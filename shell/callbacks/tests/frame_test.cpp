// Tests of the command callback frame: the directory bracket on every way out, the comparison
// of action codes, the refusal of a code under each callback's name, and the FILE READ option
// dialogs.
#include <string>

#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "wendix/model/bridge.h"

namespace quillane::shelltest {
namespace {

// What the test branches saw.
struct Seen {
    int branch = -1;
    std::int32_t directory = -1;
};
Seen seen;

template <int I>
void Record(std::string_view, std::int32_t& status) {
    seen.branch = I;
    PCDIRG(seen.directory);
    status = 0;
}
// Goes into directory 3 on its own, then fails on an item the data buffer does not hold.
void FailMidway(std::string_view, std::int32_t& status) {
    seen.branch = 9;
    std::int32_t st = 0;
    PCDIRS(3, st);
    PCDIRG(seen.directory);
    std::int32_t value = 0;
    XSGINT("NoSuchItem", value, st);
    if (PcBufferFailed(st, status)) return;
    status = 0;
}

constexpr PcBranch kBranches[] = {
    {"Tst+One+Acc", false, &Record<0>},
    {"Tst+Two+Upd", true, &Record<1>},
    {"Tst+Bad+Acc", true, &FailMidway},
};

class Frame : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        seen = Seen{};
    }
    // A model file with data-set directories 2 and 3; directory 2 current.
    void ModelWithDataSets() {
        NewModel();
        NewDataSetDirectory(2);
        NewDataSetDirectory(3);
        MakeCurrent(2);
    }
    // The message lines issued since the last call.
    static std::string Issued() {
        std::string all;
        for (const std::string& m : Messages()) all += m;
        Messages().clear();
        return all;
    }
};

TEST_F(Frame, CodesAreComparedBlankPaddedAndCaseSensitive) {
    ModelWithDataSets();
    struct Case {
        const char* action;
        int branch;   // -1 refused
    };
    const Case cases[] = {
        {"Tst+One+Acc", 0},   {"Tst+One+Acc      ", 0}, {"Tst+Two+Upd", 1},  {"tst+one+acc", -1},
        {"Tst+One+ACC", -1},  {" Tst+One+Acc", -1},     {"Tst+One+Ac", -1},  {"Tst+One+Acc+", -1},
        {" ", -1},
    };
    for (const Case& c : cases) {
        seen = Seen{};
        std::int32_t status = -7;
        PcFrame("PCTEST", c.action, status, kBranches);
        EXPECT_EQ(seen.branch, c.branch) << '"' << c.action << '"';
        EXPECT_EQ(status, c.branch < 0 ? 1 : 0) << '"' << c.action << '"';
        EXPECT_EQ(Current(), 2) << '"' << c.action << '"';
        const std::string issued = Issued();
        EXPECT_EQ(issued.find("Callback to S/R PCTEST is illegal. Action code:") != std::string::npos,
                  c.branch < 0)
            << '"' << c.action << '"' << issued;
    }
}

TEST_F(Frame, CommonDataIsCurrentOnlyWhereTheBranchOrTheCallbackSaysSo) {
    ModelWithDataSets();
    struct Case {
        const char* action;
        PcBracket bracket;
        std::int32_t inside;
    };
    const Case cases[] = {
        {"Tst+One+Acc", PcBracket::kPerBranch, 2},
        {"Tst+Two+Upd", PcBracket::kPerBranch, 1},
        {"Tst+One+Acc", PcBracket::kAlways, 1},
    };
    for (const Case& c : cases) {
        std::int32_t status = -7;
        PcFrame("PCTEST", c.action, status, kBranches, c.bracket);
        EXPECT_EQ(seen.directory, c.inside) << c.action;
        EXPECT_EQ(Current(), 2) << c.action;
    }
}

TEST_F(Frame, AFailureInMidBranchLeavesTheDirectoryFound) {
    ModelWithDataSets();
    std::int32_t status = -7;
    PcFrame("PCTEST", "Tst+Bad+Acc", status, kBranches);
    EXPECT_EQ(seen.branch, 9);
    EXPECT_EQ(seen.directory, 3);   // the branch had moved on before it failed
    EXPECT_EQ(status, 1);           // the data buffer's own status becomes 1
    EXPECT_EQ(Current(), 2);
}

TEST_F(Frame, WithoutAModelFileNothingIsSwitched) {
    // Before the session start no directory is current: a switch to "Common Data" would be a
    // fatal engine error. The callback still works and refuses.
    DSINIT(51, 4, 4, 8, 5, 6, 6, 2097152);
    for (PcBracket bracket : {PcBracket::kPerBranch, PcBracket::kAlways}) {
        std::int32_t status = -7;
        EXPECT_NO_THROW(PcFrame("PCTEST", "Tst+Two+Upd", status, kBranches, bracket));
        EXPECT_EQ(status, 0);
        EXPECT_NO_THROW(PcFrame("PCTEST", "Tst+Six+Upd", status, kBranches, bracket));
        EXPECT_EQ(status, 1);
    }
    EXPECT_EQ(Current(), 0);
}

TEST_F(Frame, TheStartUpDialogStillCompletes) {
    for (const char* code : {"Initiate+Upd", "Initiate+Acc   "}) {
        std::int32_t status = -7;
        PCINIT(code, status);
        EXPECT_EQ(status, 0) << code;
    }
}

// ---------------------------------------------------------------- FILE READ options

class ReadOptions : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        PcOptionsStart();
    }
    static void Item(const char* key, const char* text) {
        std::int32_t st = 0;
        if (text) XSPTXT(key, text, st);
    }
};

TEST_F(ReadOptions, OptionsDialog) {
    struct Case {
        const char* action;
        const char* kinematics;   // nullptr: no such item
        std::int32_t size;        // 0: no such item
        std::int32_t status;      // 42: untouched
        std::int32_t include_kinematics, storage_size;
    };
    const Case cases[] = {
        {"Fil+Opt+Acc", "No", 7, 0, 0, 7},
        {"Fil+Opt+Acc   ", "Yes", 3, 0, 1, 3},
        {"Xxx+Yyy+Acc", "No", 4, 0, 0, 4},      // only characters 9 to 11 count
        {"Fil+Opt+Upd", "No", 7, 42, 1, 1},
        {"Fil+Opt+ACC", "No", 7, 42, 1, 1},
        {"Fil+Opt+Ac", "No", 7, 42, 1, 1},
        {"Fil+Opt+Acc", "Nay", 5, 0, 1, 5},     // neither: kept, and the size still read
        {"Fil+Opt+Acc", "yes", 5, 0, 1, 5},
        {"Fil+Opt+Acc", "No", 0, 1, 0, 1},      // the size cannot be read
        {"Fil+Opt+Acc", nullptr, 5, 1, 1, 1},   // nor the kinematics: nothing more is read
        {"Fil+Opt+Acc", "Maybe", 5, 1, 1, 1},   // cut by the buffer (its status -4): failed
    };
    for (const Case& c : cases) {
        PcOptionsStart();
        BfResetAll();
        Item("KinMatI", c.kinematics);
        std::int32_t st = 0;
        if (c.size) XSPINT("StoSiz", c.size, st);
        std::int32_t status = 42;
        PCRDOP(c.action, status);
        EXPECT_EQ(status, c.status) << c.action << " " << (c.kinematics ? c.kinematics : "-");
        EXPECT_EQ(RsFileRead().include_kinematics, c.include_kinematics) << c.action;
        EXPECT_EQ(RsFileRead().storage_size, c.storage_size) << c.action;
    }
    for (const std::string& m : Messages())   // never refuses a code
        EXPECT_EQ(m.find("is illegal"), std::string::npos) << m;
}

TEST_F(ReadOptions, SubBodyDialog) {
    struct Case {
        const char* action;
        const char* answer;
        std::int32_t status;
        std::int32_t as_bodies;
    };
    const Case cases[] = {
        {"Fil+Sb+Acc", "Yes", 0, 1},     {"Fil+Sb+Acc  ", "Yes", 0, 1}, {"Fil+Sb+Acc", "No", 0, 0},
        {"Fil+Sb+Acc", "YES", 0, 0},     {"Fil+Sb+Upd", "Yes", 42, 0},  {"Fil+Sb+acc", "Yes", 42, 0},
        {"Fil+Sb+Acc", nullptr, 1, 0},   {"Fil+Opt+Acc", "Yes", 42, 0},
        {"Fil+Sb+Acc", "Maybe", 1, 0},   // the buffer's own status (-4) becomes 1
    };
    for (const Case& c : cases) {
        PcOptionsStart();
        BfResetAll();
        Item("SubBdI", c.answer);
        std::int32_t status = 42;
        PCRDSB(c.action, status);
        EXPECT_EQ(status, c.status) << c.action << " " << (c.answer ? c.answer : "-");
        EXPECT_EQ(RsFileRead().subbodies_as_bodies, c.as_bodies) << c.action;
    }
}

}  // namespace
}  // namespace quillane::shelltest
