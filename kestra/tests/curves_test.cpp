// Tests of the curve table and of the curve slots of the selected graph.
#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

// The helpers fill the two tables the tests draw on: vectors in the store and curves in the curve
// table.
class CurvesTest : public GraphTest {
protected:
    static std::int32_t NewVector(std::int32_t n) {
        // The values do not matter to the tests that use this, just that the store has a vector
        // under the id returned.
        std::vector<float> v(static_cast<std::size_t>(n), 1.0f);
        std::int32_t id = 0, status = 0;
        DWNVEC(id, n, v.data(), status);
        return id;
    }
    static std::int32_t NewCurve() {
        // An id of -1 asks DWWNCU for a new curve, and -9 is no status it answers with, so the 0
        // below must have been set.
        std::int32_t id = -1, status = -9;
        DWWNCU(id, status);
        EXPECT_EQ(status, 0);
        return id;
    }
};

TEST_F(CurvesTest, CurveIdsRunToAHundredAndAreCurrentOnRequest) {
    for (std::int32_t k = 1; k <= 100; ++k) ASSERT_EQ(NewCurve(), k);
    std::int32_t id = -1, status = -9;
    // A full table is not reported through the status, which is 0; the caller sees it by the id
    // still being -1.
    DWWNCU(id, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(id, -1) << "the 101st curve is not made";
    // The request that failed leaves no curve current, though a curve that is made becomes
    // current, as the vector and legend tests rely on.
    EXPECT_EQ(Kes().curve_table.current, 0);

    // The rows build on each other: 7 becomes current, 0 leaves none current, and the ids refused
    // in the last two rows keep the 100 chosen before them.
    const struct {
        std::int32_t id, status, current;
    } cases[] = {{7, 0, 7}, {0, 0, 0}, {100, 0, 100}, {101, 1, 100}, {250, 1, 100}};
    for (const auto& c : cases) {
        id = c.id;
        DWWNCU(id, status);
        EXPECT_EQ(status, c.status) << c.id;
        EXPECT_EQ(id, c.id) << c.id;
        EXPECT_EQ(Kes().curve_table.current, c.current) << c.id;
    }
    // A negative id empties the whole table and numbering starts again at 1.
    DWKCUR(-1);
    EXPECT_EQ(NewCurve(), 1) << "emptied";
    DWKCUR(0);
    EXPECT_EQ(Said(), Msg(2, {"DWKCUR currently only supports an ID input value", "less than 0"}));
    EXPECT_EQ(NewCurve(), 2) << "an id of 0 deletes nothing";
    // Curve 5 existed before the table was emptied, and just 1 and 2 have been made since.
    id = 5;
    DWWNCU(id, status);
    EXPECT_EQ(status, 1) << "curves of the emptied table are gone";
}

TEST_F(CurvesTest, VectorIdsBySelectorOfTheCurrentCurve) {
    const std::int32_t stored = NewVector(2);
    // 17 is there to be overwritten: the -1 expected below has to come from the call.
    std::int32_t none = 17;
    DWOARR("GET", "X", none);
    EXPECT_EQ(none, -1) << "no curve current";
    DWOARR("PUT", "X", none = stored);
    NewCurve();
    // A selector is one letter or the whole word in either case, and a trailing blank does no
    // harm. XY shows that a right first letter is not enough.
    const struct {
        const char* selector;
        int vector;   // kestra_detail::CurveVector, -1 none
    } cases[] = {{"X", 0}, {"y", 1}, {"Z ", 2}, {"Label", 3}, {"l", 3}, {"Awidth", 4}, {"a", 4},
                 {"XY", -1}, {"", -1}, {"W", -1}};
    for (const auto& c : cases) {
        std::int32_t id = stored;
        // "put" in small letters does store here, unlike in DWOTYP, where it reads.
        DWOARR("put", c.selector, id);
        std::int32_t got = 0;
        DWOARR("Get", c.selector, got);
        EXPECT_EQ(got, c.vector < 0 ? -1 : stored) << c.selector;
    }
    // The five valid selectors reach five different places, so by now each of them holds the id.
    EXPECT_EQ(Kes().curve_table.curves[1].vectors, (std::array<std::int32_t, 5>{stored, stored, stored, stored, stored}));
    // The store has a single vector, so the next id belongs to none; -1 is tried as well. Neither
    // may replace what the curve has.
    std::int32_t unknown = stored + 1;
    DWOARR("PUT", "X", unknown);
    unknown = -1;
    DWOARR("PUT", "Y", unknown);
    EXPECT_EQ(Kes().curve_table.curves[1].vectors[0], stored) << "ids not in the store are ignored";
    EXPECT_EQ(Kes().curve_table.curves[1].vectors[1], stored);
    EXPECT_EQ(Said(), "");
    DWOARR("Delete", "X", unknown);
    EXPECT_EQ(Said(), Msg(5, {"DWOARR called with unimplemented option: Delete"}));
}

TEST_F(CurvesTest, LegendOfTheCurrentCurve) {
    std::string legend = Fixed("kept", 60);
    DWOLEG("GET", legend);
    EXPECT_EQ(legend, std::string(60, ' ')) << "blank without a current curve";
    // Without a current curve there is nowhere to put this legend, and the call passes without a
    // message.
    legend = "lost";
    DWOLEG("PUT", legend);
    NewCurve();
    // A legend holds 60 characters, so ten of these 70 are cut off.
    legend = std::string(70, 'L');
    DWOLEG("p", legend);
    // The buffer is longer than a legend, and its last five characters must come back blank
    // instead of as question marks.
    std::string got(65, '?');
    DWOLEG("g", got);
    EXPECT_EQ(got, std::string(60, 'L') + std::string(5, ' '));
    DWOLEG("X", got);
    EXPECT_EQ(Said(), Msg(5, {"DWOLEG called with unimplemented option: X"}));
}

TEST_F(CurvesTest, CurvesAreDefinedFromStoredVectorsOnly) {
    const std::int32_t x = NewVector(3), y = NewVector(3);
    std::int32_t cid = 0, status = -9;
    // Neither 0 nor y + 5 is the id of a stored vector. The curve is made all the same, with -1 in
    // those places.
    DWNCUR(x, y, 0, y + 5, "Heave", cid, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cid, 1);
    EXPECT_EQ(Kes().curve_table.curves[1].vectors, (std::array<std::int32_t, 5>{x, y, -1, -1, -1}));
    EXPECT_EQ(Kes().curve_table.curves[1].legend, Fixed("Heave", 60));
    // Curve 1 exists already, so these 99 fill the table and the next request has no room.
    for (int k = 2; k <= 100; ++k) DWNCUR(x, y, -1, -1, "", cid, status);
    DWNCUR(x, y, -1, -1, "too many", cid, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cid, -1);
    EXPECT_EQ(Kes().curve_table.curves[100].legend, std::string(60, ' ')) << "the last curve is not touched";
    EXPECT_EQ(Said(), "") << "a full table gives no message";
    // cid is -1 after the failed request, and DWOCUR turns it away with status 2 as no curve at
    // all.
    DWOCUR("ADD", cid, "Points", status);
    EXPECT_EQ(status, 2);
}

// Statuses seen here: 1 for a graph that is full, 2 for a curve that does not exist, 3 when no
// graph is selected. A bad option or curve type gives a message but status 0.
TEST_F(CurvesTest, AddingCurvesToTheSelectedGraph) {
    const std::int32_t c1 = NewCurve(), c2 = NewCurve();
    const struct {
        const char* option;
        std::int32_t id;
        const char* type;
        std::int32_t status, count, type_code;
        std::string said;
    } cases[] = {
        {"ADD", c1, "Points", 0, 1, 1, ""},
        {"add", c2, "hist", 0, 2, 2, ""},
        {"A", c1, "bar2", 0, 3, 3, ""},
        {"ADD", c2, "Bar", 0, 4, 1, Msg(2, {"DWOCTY called with illegal curve type: Bar"})},
        {"DELETE", c1, "Points", 0, 4, 1, Msg(5, {"DWOCUR called with unimplemented option: DELETE"})},
        {"ADD", 0, "Points", 2, 4, 1, ""},
        {"ADD", c2 + 1, "Points", 2, 4, 1, ""},
    };
    // The count runs on from row to row. "Bar" is no type, yet the curve is added and keeps type
    // 1, Points, so the count still rises to 4.
    for (const auto& c : cases) {
        std::int32_t status = -9;
        DWOCUR(c.option, c.id, c.type, status);
        EXPECT_EQ(status, c.status) << c.option << " " << c.id << " " << c.type;
        EXPECT_EQ(Plot().curve_count, c.count) << c.option << " " << c.id << " " << c.type;
        // The curve added last is in slot count - 1; rows that add nothing see the slot of the row
        // before.
        EXPECT_EQ(Plot().slots[Plot().curve_count - 1].curve_type, c.type_code) << c.option << " " << c.type;
        EXPECT_EQ(Said(), c.said) << c.option << " " << c.type;
    }
    EXPECT_EQ(Plot().curve_ids[0], c1);
    EXPECT_EQ(Plot().curve_ids[2], c1) << "the same curve may be added twice";
    EXPECT_EQ(Plot().slots[0].curve_type, 1) << "the second slot of a curve takes its own type";

    // A graph takes 50 curves, and adding the same one repeatedly fills it without making more.
    for (std::int32_t k = Plot().curve_count; k < 50; ++k) {
        std::int32_t status = -9;
        DWOCUR("ADD", c1, "Points", status);
        ASSERT_EQ(status, 0);
    }
    std::int32_t status = -9;
    DWOCUR("ADD", c1, "Points", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Plot().curve_count, 50);

    // A display that is not a graph has no curve slots, so adding is refused there.
    Create("2D", "MESH");
    Select("2D", "MESH");
    Said();
    DWOCUR("ADD", c1, "Points", status);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWOCUR", "No graph display is selected"}));
}

TEST_F(CurvesTest, CurveTypesAndTheirDefaultFills) {
    // Three different defaults, so that a type taking its fill from the wrong one is noticed.
    Kes().fill_histogram = 1;
    Kes().fill_bar = 2;
    Kes().fill_pie = 0;
    const struct {
        const char* type;
        std::int32_t fill_before, code, fill_after;
        const char* name;
    } cases[] = {
        {"HISTOGRAM", -1, 2, 1, "Histogram"}, {"bar3d", -1, 4, 2, "Bar3D"},  {"Bar2D", -1, 3, 2, "Bar2D"},
        {"pie", -1, 5, 0, "Pie2D"},           {"Pie2D", 1, 5, 1, "Pie2D"},   {"Surf", -1, 11, -1, "Surface"},
        {"contour", -1, 12, -1, "Contour"},   {"Points", -1, 1, -1, "Points"},
    };
    const std::int32_t cid = NewCurve();
    for (const auto& c : cases) {
        std::int32_t status = 0;
        // DWIDIS comes first in each row so that the curve added next is found in slot 0.
        DWIDIS("GRAPH", "PLOT", status);
        DWOCUR("ADD", cid, "Points", status);
        // A fill of -1 means not chosen and is replaced by the type's default; a chosen one stays,
        // as 1 does for Pie2D although the pie default is 0. Surface, Contour and Points have no
        // default and leave -1.
        Plot().slots[0].fill_type = c.fill_before;
        std::string type = c.type;
        DWOCTY("PUT", cid, type);
        EXPECT_EQ(Plot().slots[0].curve_type, c.code) << c.type;
        EXPECT_EQ(Plot().slots[0].fill_type, c.fill_after) << c.type;
        std::string name(12, '?');
        DWOCTY("GET", cid, name);
        EXPECT_EQ(name, Fixed(c.name, 12)) << c.type;
    }
    EXPECT_EQ(Said(), "");
    // 7 is a code no type name stands for, so reading it gives blanks.
    Plot().slots[0].curve_type = 7;
    std::string name = "?";
    DWOCTY("GET", cid, name);
    EXPECT_EQ(name, " ") << "a code without a name";
    name = "Histogram";
    DWOCTY("PUT", cid + 1, name);
    EXPECT_EQ(Plot().slots[0].curve_type, 7) << "a curve not in the graph";
    DWOCTY("SET", cid, name);
    EXPECT_EQ(Said(), Msg(2, {"DWOCTY called with unimplemented option: SET"}));
}

TEST_F(CurvesTest, AnXYCurveInOneCall) {
    const float x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    std::int32_t xid = 0, yid = 0, cid = 0, status = -9;
    // Without points nothing is made: the ids are -1, the store stays empty and the first curve id
    // is still free, yet the status is 0.
    DWACUR(0, x, y, "none", "Points", xid, yid, cid, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ((std::array<std::int32_t, 3>{xid, yid, cid}), (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(Kes().store.entries, 0);
    EXPECT_EQ(Kes().curve_table.next_id, 1);

    DWACUR(3, x, y, "Roll", "Histogram", xid, yid, cid, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ((std::array<std::int32_t, 3>{xid, yid, cid}), (std::array<std::int32_t, 3>{1, 2, 1}));
    EXPECT_EQ(Plot().curve_count, 1);
    EXPECT_EQ(Plot().slots[0].curve_type, 2);
    EXPECT_EQ(Kes().curve_table.curves[1].legend, Fixed("Roll", 60));

    // The three x and three y values of Roll are already stored, so the first copy of these 119991
    // values brings the total to 119997 and fits, while the second does not.
    std::vector<float> big(120000 - 9, 0.0f);
    DWACUR(static_cast<std::int32_t>(big.size()), big.data(), big.data(), "", "Points", xid, yid, cid, status);
    EXPECT_EQ(status, 1) << "the second vector does not fit";
    // xid is handed back although the call failed, so a caller must look at each id and not take
    // all three as missing.
    EXPECT_EQ(xid, 3);
    EXPECT_EQ(yid, -1);
    EXPECT_EQ(cid, -1);
}

}  // namespace
}  // namespace quillane::ktest
