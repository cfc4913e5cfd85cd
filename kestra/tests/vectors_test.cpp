// Tests of the data vector store and its readers: storing, replacing and deleting vectors,
// reading numbers and labels back by id, and the value ranges of curves in the selected graph.
#include <cstring>
#include <limits>
#include <map>
#include <optional>

#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Kes;

// Words whose bits must come back unchanged: a signalling NaN, -0 and a denormal among them.
float Word(std::uint32_t bits) {
    float f;
    // Copying the bytes keeps the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
// The seed changes the NaN and denormal words from one vector to the next, so words read from the
// wrong place in the pool show up. With seed 1 the third word has the bits 1002, far below the
// smallest normal float.
std::vector<float> Words(std::int32_t n, std::uint32_t seed) {
    std::vector<float> v;
    for (std::int32_t k = 0; k < n; ++k)
        v.push_back(k % 3 == 0 ? Word(0x7f800001u + seed) : k % 3 == 1 ? Word(0x80000000u) : Word(seed * 1000 + k));
    return v;
}

// Starts each test on an initialized store and gives access to it from two sides: Ids and Firsts
// look straight into the table, while ExpectContents goes through the public reader. A move inside
// the pool must change the first and leave the second as it was.
class VectorsTest : public KestraTest {
protected:
    void SetUp() override {
        KestraTest::SetUp();
        Init();
    }
    // The store's table in order: ids and first words.
    static std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> ids;
        for (std::int32_t k = 0; k < Kes().store.entries; ++k) ids.push_back(Kes().store.table[k].id);
        return ids;
    }
    // Positions count from 1. An empty vector has the same first word as the entry behind it, as
    // in {1, 4, 5, 5}, where the third entry holds nothing. Label vectors count in their own
    // character pool, so their positions can repeat those of number vectors.
    static std::vector<std::int32_t> Firsts() {
        std::vector<std::int32_t> f;
        for (std::int32_t k = 0; k < Kes().store.entries; ++k) f.push_back(Kes().store.table[k].first);
        return f;
    }
    // Every vector the model holds reads back bit for bit by its id.
    static void ExpectContents(const std::map<std::int32_t, std::vector<float>>& model, const std::string& step) {
        for (const auto& [id, words] : model) {
            // One word more than the vector holds is asked for, so the count coming back proves
            // the stored length; it also keeps the buffer from being empty for a vector of no
            // words.
            std::vector<float> got(words.size() + 1);
            std::int32_t count = static_cast<std::int32_t>(got.size()), status = -9;
            DWWGVR(id, 1, count, got.data(), status);
            ASSERT_EQ(status, 0) << step << " id " << id;
            ASSERT_EQ(count, static_cast<std::int32_t>(words.size())) << step << " id " << id;
            // Bytes are compared because a NaN is unequal to itself and -0 equals 0 as floats.
            EXPECT_EQ(std::memcmp(got.data(), words.data(), sizeof(float) * words.size()), 0) << step << " id " << id;
        }
    }
};

TEST_F(VectorsTest, StoreOperationsKeepThePoolPackedAndIdsStable) {
    enum Op { kNew, kReplace, kKill };
    // Each row is one call and the whole table expected after it, so the rows depend on their
    // order. Replacing vector 2 of lengths 3, 4, 5 by 6 words closes its gap first: vector 3
    // slides from 8 to 4, and the new words start at 4 + 5 = 9, with 14 in use. The same closing
    // decides the limit: with 2 words held by vector 5, a replacement of 120000 - 2 fits and one
    // more does not.
    const struct {
        const char* step;
        Op op;
        std::int32_t id, n;
        // Status 1 is a bad count or no room, 2 an id that is not stored. A refused new vector
        // gives id 0, a refused replacement keeps its id. Both fields are ignored in kill rows.
        std::int32_t status, returned_id;
        std::vector<std::int32_t> ids, firsts;
        std::int32_t used;
    } steps[] = {
        {"new 3", kNew, 0, 3, 0, 1, {1}, {1}, 3},
        {"new 4", kNew, -5, 4, 0, 2, {1, 2}, {1, 4}, 7},
        {"new 5", kNew, 0, 5, 0, 3, {1, 2, 3}, {1, 4, 8}, 12},
        {"vector 2 longer moves behind 3", kReplace, 2, 6, 0, 2, {1, 3, 2}, {1, 4, 9}, 14},
        {"same length in place", kReplace, 1, 3, 0, 1, {1, 3, 2}, {1, 4, 9}, 14},
        {"shorter moves too", kReplace, 3, 1, 0, 3, {1, 2, 3}, {1, 4, 10}, 10},
        {"unknown id", kReplace, 9, 2, 2, 9, {1, 2, 3}, {1, 4, 10}, 10},
        {"negative count", kNew, 0, -1, 1, 0, {1, 2, 3}, {1, 4, 10}, 10},
        {"negative count on replace", kReplace, 1, -2, 1, 1, {1, 2, 3}, {1, 4, 10}, 10},
        {"empty vector", kNew, 0, 0, 0, 4, {1, 2, 3, 4}, {1, 4, 10, 11}, 10},
        {"kill the middle", kKill, 2, 0, 0, 0, {1, 3, 4}, {1, 4, 5}, 4},
        {"kill unknown", kKill, 42, 0, 0, 0, {1, 3, 4}, {1, 4, 5}, 4},
        {"ids not reused", kNew, 0, 2, 0, 5, {1, 3, 4, 5}, {1, 4, 5, 5}, 6},
        {"kill the empty one", kKill, 4, 0, 0, 0, {1, 3, 5}, {1, 4, 5}, 6},
        {"kill the first", kKill, 1, 0, 0, 0, {3, 5}, {1, 2}, 3},
        {"replace beyond the pool", kReplace, 3, 120000 - 1, 1, 3, {3, 5}, {1, 2}, 3},
        {"replace up to the pool", kReplace, 3, 120000 - 2, 0, 3, {5, 3}, {1, 3}, 120000},
        {"full pool takes no word", kNew, 0, 1, 1, 0, {5, 3}, {1, 3}, 120000},
        {"but an empty vector", kNew, 0, 0, 0, 6, {5, 3, 6}, {1, 3, 120001}, 120000},
        {"empty the store", kKill, -1, 0, 0, 0, {}, {}, 0},
        {"ids start again", kNew, 0, 120000, 0, 1, {1}, {1}, 120000},
    };
    // What the store should hold, by id. It changes only when a call succeeds, so a refused step
    // must leave every older vector readable.
    std::map<std::int32_t, std::vector<float>> model;
    std::uint32_t seed = 1;
    for (const auto& s : steps) {
        // Rows with a negative count get an empty buffer; the call below still receives the
        // negative number.
        const std::vector<float> words = Words(std::max(s.n, 0), seed++);
        std::int32_t id = s.id, status = -9;
        if (s.op == kKill) {
            DWKVEC(s.id);
            // A negative id deletes everything, and the next new vector gets id 1 again. Erasing
            // an id the map lacks does nothing, just as killing an unknown vector leaves the store
            // alone.
            if (s.id < 0) model.clear();
            model.erase(s.id);
        } else {
            DWNVEC(id, s.n, words.data(), status);
            EXPECT_EQ(status, s.status) << s.step;
            EXPECT_EQ(id, s.returned_id) << s.step;
            // The id is taken after the call, since for a new vector the store chooses it.
            if (status == 0) model[id] = words;
        }
        EXPECT_EQ(Ids(), s.ids) << s.step;
        EXPECT_EQ(Firsts(), s.firsts) << s.step;
        EXPECT_EQ(Kes().store.words_used, s.used) << s.step;
        ExpectContents(model, s.step);
    }
    EXPECT_EQ(Said(), "") << "the store speaks through its statuses only";
}

TEST_F(VectorsTest, TheHundredAndFirstVectorIsRefusedWithWordsLeft) {
    const float one = 1;
    // One word each uses only 100 of the pool's 120000, so the refusal that follows can come only
    // from the number of entries.
    for (std::int32_t k = 1; k <= 100; ++k) {
        std::int32_t id = 0, status = -9;
        DWNVEC(id, 1, &one, status);
        ASSERT_EQ(status, 0) << k;
        ASSERT_EQ(id, k);
    }
    std::int32_t id = 0, status = -9;
    DWNVEC(id, 1, &one, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Kes().store.entries, 100);
    // The refused call has not used up an id.
    EXPECT_EQ(Kes().store.next_id, 101);
    id = 100;
    const float two[2] = {2, 3};
    DWNVEC(id, 2, two, status);
    EXPECT_EQ(status, 0) << "a replacement needs no new entry";
    EXPECT_EQ(Ids().back(), 100);
}

TEST_F(VectorsTest, NumbersAreReadByIdWithTheRunClipped) {
    const std::vector<float> a{1, 2, 3, 4, 5}, b{10, 20, 30};
    std::int32_t first_id = 0, id = 0, status = 0;
    DWNVEC(first_id, 5, a.data(), status);
    DWNVEC(id, 3, b.data(), status);
    DWKVEC(first_id);   // id 2 now sits at table position 1
    // The count goes in as the number wanted and comes back as the number read. A first position
    // below 1 is taken as 1 without shortening the run, so 0 with count 2 still gives 10 and 20. A
    // start past the end is no error: status 0 and nothing read, even at the largest integer,
    // where adding the count would overflow.
    const struct {
        std::int32_t id, first, count;
        std::int32_t status, got;
        std::vector<float> values;
    } cases[] = {
        {2, 1, 3, 0, 3, {10, 20, 30}},
        {2, 0, 2, 0, 2, {10, 20}},
        {2, -7, 9, 0, 3, {10, 20, 30}},
        {2, 3, 5, 0, 1, {30}},
        {2, 4, 5, 0, 0, {}},
        {2, 2147483647, 5, 0, 0, {}},
        {2, 1, -4, 0, 0, {}},
        {1, 1, 3, 2, 0, {}},
        {3, 1, 3, 2, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<float> got(8, -1);
        std::int32_t count = c.count, st = -9;
        DWWGVR(c.id, c.first, count, got.data(), st);
        EXPECT_EQ(st, c.status) << c.id << " from " << c.first;
        // This must stop the test on a mismatch, because the count then bounds the iterators and
        // indexes the buffer.
        ASSERT_EQ(count, c.got) << c.id << " from " << c.first;
        EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + count), c.values) << c.id << " from " << c.first;
        EXPECT_EQ(got[count], -1) << "nothing written beyond the count";
    }
    EXPECT_EQ(DWWVLN(2), 3);
    EXPECT_EQ(DWWVLN(1), 0);
}

TEST_F(VectorsTest, LabelsAreReadCutOrPaddedAndDeletedFromTheirOwnPool) {
    const float x[2] = {1, 2};
    std::int32_t xid = 0, lid = 0, later = 0, status = 0;
    DWNVEC(xid, 2, x, status);
    // Three labels of four characters, packed without separators: "ONE ", "TWO " and "THRE". They
    // share the id sequence with number vectors, hence id 2 after the vector above.
    KestraStoreLabelsForTests(3, 4, "ONE TWO THRE", lid, status);
    ASSERT_EQ(status, 0);
    KestraStoreLabelsForTests(2, 2, "abcd", later, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(lid, 2);
    EXPECT_EQ(DWWVLN(lid), 3) << "a label vector's length is its label count";

    // The length is the size of each returned text: longer than the label pads with blanks, and
    // shorter cuts with status 4, though the texts still come back. A number vector read as labels
    // gives status 2.
    const struct {
        std::int32_t id, first, count, length;
        std::int32_t status;
        std::vector<std::string> texts;
    } cases[] = {
        {2, 1, 3, 6, 0, {"ONE   ", "TWO   ", "THRE  "}},
        {2, 0, 2, 4, 0, {"ONE ", "TWO "}},
        {2, 2, 9, 2, 4, {"TW", "TH"}},
        {2, 4, 1, 4, 0, {}},
        {3, 2, 1, 3, 0, {"cd "}},
        {1, 1, 2, 4, 2, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts(4, "?");
        std::int32_t count = c.count, st = -9;
        DWWGVT(c.id, c.first, count, texts.data(), c.length, st);
        EXPECT_EQ(st, c.status) << c.id << " from " << c.first;
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + count), c.texts) << c.id << " from " << c.first;
    }
    float value = 0;
    std::int32_t count = 1;
    DWWGVR(lid, 1, count, &value, status);
    EXPECT_EQ(status, 2) << "labels are no numbers";

    // Twelve of the sixteen characters go, and the later labels slide from character 13 to the
    // front; reading them again below proves that their entry followed.
    DWKVEC(lid);
    EXPECT_EQ(Kes().store.chars_used, 4);
    EXPECT_EQ(Kes().store.words_used, 2) << "the word pool is not touched";
    std::vector<std::string> texts(2);
    count = 2;
    DWWGVT(later, 1, count, texts.data(), 2, status);
    EXPECT_EQ(texts, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(Firsts(), (std::vector<std::int32_t>{1, 1}));
}

// Value ranges through the selected graph's curve slots.
class RangesTest : public VectorsTest {
protected:
    void SetUp() override {
        VectorsTest::SetUp();
        Create("GRAPH", "PLOT");
        ASSERT_EQ(Select("GRAPH", "PLOT"), 0);
        // Messages from creating and selecting the graph are taken off, so that the test can
        // expect none at its end.
        Said();
    }
    // A fresh graph holding one curve of the type made of the vectors given (a vector stored
    // and deleted first, so that ids and table positions differ); its curve id.
    static std::int32_t Curve(const char* type, const std::vector<float>& x, const std::vector<float>& y,
                              const std::optional<std::vector<float>>& widths = std::nullopt) {
        std::int32_t status = 0;
        DWIDIS("GRAPH", "PLOT", status);
        DWKCUR(-1);
        // Emptying the store restarts the ids: the dummy gets 1, X gets 2 and Y gets 3. Once the
        // dummy is gone, X sits at the first table position with id 2, so a lookup that confused
        // id and position would fail.
        DWKVEC(-1);
        std::int32_t gone = 0, xid = 0, yid = 0, wid = 0, cid = 0;
        const float dummy = 99;
        DWNVEC(gone, 1, &dummy, status);
        DWNVEC(xid, static_cast<std::int32_t>(x.size()), x.data(), status);
        DWNVEC(yid, static_cast<std::int32_t>(y.size()), y.data(), status);
        DWKVEC(gone);
        DWNCUR(xid, yid, -1, -1, "curve", cid, status);
        // No widths and an empty widths vector are different cases: only the second attaches a
        // vector, one with no words in it.
        if (widths) {
            DWNVEC(wid, static_cast<std::int32_t>(widths->size()), widths->data(), status);
            DWOARR("PUT", "Awidth", wid);
        }
        DWOCUR("ADD", cid, type, status);
        EXPECT_EQ(status, 0);
        return cid;
    }
};

TEST_F(RangesTest, RangesByCurveTypeAndAxis) {
    // A range without any usable value comes back inverted, with the minimum at +big and the
    // maximum at -big.
    const float big = 1.7014118E38f;
    std::vector<float> many(85);
    // The plain values run from 0 to 6, so missing either of the two planted below would show in
    // the range. 85 values make chunks of 40, 40 and 5.
    for (int k = 0; k < 85; ++k) many[k] = static_cast<float>(k % 7);
    many[84] = -3;   // in the last, short chunk
    many[40] = 12;   // first word of the second chunk
    // Exactly two full chunks, with the maximum in the very last word.
    std::vector<float> eighty(80, 1.0f);
    eighty[79] = 4;
    // Undefined values (1e30 and up, NaN) on every lane and in the tail are left out.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> gaps(19, 2.0f);
    gaps[0] = 1e30f, gaps[3] = nan, gaps[6] = -inf, gaps[9] = 2e38f, gaps[12] = -1.5f, gaps[17] = 6.5f, gaps[18] = nan;
    const std::vector<float> none = {nan, 1e30f, inf, -inf, 3e38f, nan, nan, nan, 1e31f, nan};
    // Bars and histograms stretch Y to include 0, but bars leave X alone. Histogram X runs to the
    // outer edges: for 1, 2, 4 that is 1 - 1/2 = 0.5 and 4 + 2/2 = 5, half the neighbouring gap
    // each side. Widths 2, 1, 3 give 1 - 2/2 = 0 and 4 + 3/2 = 5.5 instead. A single value without
    // a width counts as 1 wide.
    const struct {
        const char* name;
        const char* type;
        const char* axis;
        std::vector<float> x, y;
        std::optional<std::vector<float>> widths;
        float minimum, maximum;
        std::int32_t status;
    } cases[] = {
        {"points Y", "Points", "Y", {1, 2, 3}, {3, -2, 7}, {}, -2, 7, 0},
        {"points Y of one sign stays", "Points", "Y", {1, 2}, {2, 5}, {}, 2, 5, 0},
        {"empty vector", "Points", "Y", {1}, {}, {}, big, -big, 0},
        {"chunks of 40", "Points", "Y", many, many, {}, -3, 12, 0},
        {"a last chunk of 0", "Points", "X", eighty, eighty, {}, 1, 4, 0},
        {"undefined values left out", "Points", "Y", gaps, gaps, {}, -1.5f, 6.5f, 0},
        {"only undefined values", "Points", "Y", none, none, {}, big, -big, 0},
        {"bar up to 0", "Bar2D", "Y", {1, 2}, {2, 5}, {}, 0, 5, 0},
        {"bar down to 0", "Bar3D", "Y", {1, 2}, {-3, -1}, {}, -3, 0, 0},
        {"bar across 0", "Bar2D", "Y", {1, 2}, {-1, 4}, {}, -1, 4, 0},
        {"histogram Y to 0", "Histogram", "Y", {1, 2}, {2, 5}, {}, 0, 5, 0},
        {"bar X not stretched", "Bar2D", "X", {2, 5}, {1, 1}, {}, 2, 5, 0},
        {"histogram edges", "Histogram", "X", {1, 2, 4}, {1, 1, 1}, {}, 0.5f, 5, 0},
        {"histogram widths", "Histogram", "X", {1, 2, 4}, {1, 1, 1}, std::vector<float>{2, 1, 3}, 0, 5.5f, 0},
        {"histogram empty widths", "Histogram", "X", {1, 2, 4}, {1, 1, 1}, std::vector<float>{}, 0.5f, 5, 0},
        {"histogram of one", "Histogram", "X", {3}, {1}, {}, 2.5f, 3.5f, 0},
        {"histogram of one with width", "Histogram", "X", {3}, {1}, std::vector<float>{4}, 1, 5, 0},
        {"histogram of none", "Histogram", "X", {}, {}, {}, big, -big, 0},
        {"lower-case axis", "Points", "x", {1, 2}, {1, 2}, {}, 9, 9, 2},
        {"no Z vector", "Points", "Z", {1, 2}, {1, 2}, {}, 9, 9, 2},
        {"other letter", "Points", "W", {1, 2}, {1, 2}, {}, 9, 9, 2},
    };
    for (const auto& c : cases) {
        const std::int32_t cid = Curve(c.type, c.x, c.y, c.widths);
        float minimum = 9, maximum = 9;
        std::int32_t status = -9;
        DWWVRG(c.axis, cid, minimum, maximum, status);
        EXPECT_EQ(status, c.status) << c.name;
        // Rows that expect status 2 carry 9 as a filler, and their limits are not compared.
        if (c.status == 0 || c.minimum != 9) {
            EXPECT_FLOAT_EQ(minimum, c.minimum) << c.name;
            EXPECT_FLOAT_EQ(maximum, c.maximum) << c.name;
        }
    }
    EXPECT_EQ(Said(), "");
}

TEST_F(RangesTest, ACurveOutsideTheGraphOrALabelVectorHasNoRange) {
    const std::int32_t cid = Curve("Points", {1, 2}, {3, 4});
    float minimum = 9, maximum = 9;
    std::int32_t status = -9;
    // No slot of the selected graph holds this id, which gives status 2, as a missing vector does.
    DWWVRG("Y", cid + 1, minimum, maximum, status);
    EXPECT_EQ(status, 2) << "a curve made but not added";

    std::int32_t lid = 0, st = 0;
    KestraStoreLabelsForTests(2, 1, "ab", lid, st);
    std::int32_t current = cid;
    // DWOARR names no curve and works on the current one, so the curve is made current first.
    DWWNCU(current, st);
    DWOARR("PUT", "Y", lid);
    DWWVRG("Y", cid, minimum, maximum, status);
    // Labels have no range: status 1 with both limits 0, unlike an empty number vector, which
    // gives status 0 and the inverted range.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);

    Kes().graphs[2].slots[0].drawable = false;
    DWWVRG("X", cid, minimum, maximum, status);
    EXPECT_EQ(status, 0) << "a slot is found whether drawable or not";

    // Selecting a display of another kind leaves no graph selected, so even a curve id that was
    // just found gives status 2.
    Create("2D", "MESH");
    Select("2D", "MESH");
    DWWVRG("X", cid, minimum, maximum, status);
    EXPECT_EQ(status, 2) << "no graph selected";
}

}  // namespace
}  // namespace quillane::ktest
