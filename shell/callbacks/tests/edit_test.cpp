// The DEFINE, DELETE and CHANGE callbacks on a model file: the probability levels and their
// notice, the contiguity rule of deleted response spectra, the element codes of a matrix and
// the change of one matrix element.
#include <gtest/gtest.h>

#include "shell/callbacks/callbacks.h"
#include "shell/callbacks/change.h"
#include "shell/results/tests/model_fixture.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::shelltest {
namespace {

class Edit : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        PcDeleteResetForTests();
        PcChangeResetForTests();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        std::vector<std::int32_t> zero(50, 0);
        DAPUIA("L_T_PROBABILITY", 50, zero.data(), 1, st);
        DAPUIA("MAX_RE_SPEC", 50, zero.data(), 1, st);
        NewDataSetDirectory(2, true);
        MakeCurrent(2);
        Messages().clear();
    }
    static std::string Told() {
        std::string all;
        for (const std::string& m : Messages()) all += m;
        Messages().clear();
        return all;
    }
    static std::vector<std::int32_t> Ints(const char* key) {
        std::int32_t count = 0;
        int status = 0;
        std::vector<std::int32_t> out;
        auto v = WdAiGetVecAsText(key, WD_FT_INTEGER, count, status);
        if (status == 0 && v)
            for (const WdText& t : *v) out.push_back(std::stoi(t.value_or("0")));
        return out;
    }
};

TEST_F(Edit, ProbabilityLevels) {
    // Five levels at most: six are refused whole and the levels stored before stay.
    const struct {
        std::vector<std::int32_t> entered;
        std::int32_t status;
        std::vector<std::int32_t> stored;
    } cases[] = {
        {{2, 4, 6, 8}, 0, {2, 4, 6, 8, 0}},
        {{3, 5, 7, 9, 11}, 0, {3, 5, 7, 9, 11}},
        {{2, 4, 6, 8, 10, 12}, 1, {3, 5, 7, 9, 11}},
    };
    for (const auto& c : cases) {
        BfResetAll();
        std::int32_t out = 0, st = 0, status = -9;
        XSPIVC("Prob", c.entered.data(), static_cast<std::int32_t>(c.entered.size()), out, st);
        PCDEFF("Def+LTP+Acc", status);
        EXPECT_EQ(status, c.status);
        std::int32_t levels[5] = {}, n = 5;
        DAGEIA("L_T_PROBABILITY", 5, 1, n, levels, st);
        EXPECT_EQ(std::vector<std::int32_t>(levels, levels + 5), c.stored);
        EXPECT_EQ(Told().find("Probability levels: 6 values given, more than the limit of 5.") !=
                      std::string::npos,
                  c.status == 1)
            << Told();
    }
    // Shown: the leading levels that are not 0.
    const std::int32_t two_then_zero[5] = {2, 4, 0, 8, 10};
    std::int32_t st = 0, status = -9;
    DAPUIA("L_T_PROBABILITY", 5, two_then_zero, 1, st);
    BfResetAll();
    PCDEFF("Def+LTP+Upd", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Ints("Prob"), (std::vector<std::int32_t>{2, 4}));
    PCDEFF("Def+XYZ+Upd", status);
    EXPECT_EQ(status, 1);
}

TEST_F(Edit, DeleteRefusals) {
    std::int32_t status = -9;
    BfResetAll();
    PCDELF("Del+SPD+Nam+Fil", status);
    EXPECT_EQ(status, 1);   // nothing can be deleted: a command file stops there
    EXPECT_NE(Told().find("The delete action: Del+SPD+Nam+Fil is not implemented."), std::string::npos);
    // Response spectra 1 to 5: only a closed run up to the highest number may go.
    std::int32_t st = 0;
    const std::int32_t highest = 5;
    DAPUIA("MAX_RE_SPEC", 1, &highest, 2, st);
    const struct {
        std::vector<std::int32_t> chosen;
        bool refused;
    } cases[] = {{{3}, true}, {{3, 5}, true}, {{4, 5}, false}};
    for (const auto& c : cases) {
        BfResetAll();
        std::int32_t out = 0;
        XSPIVC("Numb", c.chosen.data(), static_cast<std::int32_t>(c.chosen.size()), out, st);
        PCDELF("Del+RSp+Acc", status);
        const std::string told = Told();
        // A closed run is tried, but none of these spectra is stored: each that cannot be
        // deleted is said, and fails the command too.
        EXPECT_EQ(status, 1) << told;
        EXPECT_EQ(told.find("Cannot perform this delete operation.") != std::string::npos, c.refused) << told;
        if (!c.refused) {
            EXPECT_NE(told.find("** Cannot delete Response Spectrum:        4"), std::string::npos) << told;
        }
    }
}

TEST_F(Edit, MatrixElements) {
    std::int32_t status = -9;
    for (std::int32_t modes : {6, 12}) {
        RsImport().modes = modes;
        BfResetAll();
        PCCHAF("Cha+Mat+BEl+Fil", status);
        ASSERT_EQ(status, 0);
        const std::vector<std::int32_t> codes = Ints("BElem");
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(modes * modes));
        EXPECT_EQ(codes.front(), modes == 6 ? 11 : 101);
        EXPECT_EQ(codes[1], modes == 6 ? 12 : 102);
        EXPECT_EQ(codes.back(), modes == 6 ? 66 : 1212);
    }
    // Element 23 of the body mass matrix changed alone.
    RsImport().modes = 6;
    std::string text[2] = {std::string(72, ' '), std::string(72, ' ')};
    float par[8] = {};
    std::int32_t st = 0;
    std::int32_t np = 8;
    RSMACC("PUT", "        ", "BODYMASS", text, np, par, st);
    std::vector<float> m(36);
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = static_cast<float>(k);
    RSMADP("        ", "BODYMASS", 0.0f, 6, 6, m.data(), st);
    ASSERT_EQ(st, 0);
    BfResetAll();
    XSPTXT("MatTyp", "Body Matrix", st);
    XSPINT("BElem", 23, st);
    XSPREA("BVal", 5.0f, st);
    PCCHAF("Cha+Mat+Acc", status);
    ASSERT_EQ(status, 0) << Told();
    std::vector<float> back(36);
    std::int32_t rows = 6, columns = 6;
    RSMADG("        ", "BODYMASS", 0.0f, rows, columns, back.data(), st);
    ASSERT_EQ(st, 0);
    for (std::size_t k = 0; k < back.size(); ++k)
        EXPECT_EQ(back[k], k == 13 ? 5.0f : static_cast<float>(k)) << "element " << k;   // row 2, column 3
}

}  // namespace
}  // namespace quillane::shelltest
