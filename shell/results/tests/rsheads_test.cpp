// Tests of the heading and frequency lists of a results interface file: the distinct headings or
// frequencies of its "WDRESREF" records, the partners of one of them, the records that are
// skipped or refused, records whose entry count runs past their length, and the ascending order
// of a real list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "interface_file/library/library.h"
#include "interface_file/library/tests/library_start.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

using Record = std::vector<float>;

class Headings : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("rsheads-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        ASSERT_EQ(ombrix_testing::StartLibrary(dir_, 0), 0);
    }
    void TearDown() override {
        std::int32_t st = 0;
        CLOS73(0, st);
        DhsResetForTests();
        recio::reset();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // Writes the records (word 2 is the reference value) into a table of `size` reference
    // values on a new file, closes it and attaches it again "OLD" as the input file.
    void File(std::int32_t size, std::vector<Record> records) {
        std::string status = "NEW";
        const std::string name = "heads" + std::to_string(++files_);
        OPEN73(2, (dir_ / "").string(), name, ".kin", status);
        ASSERT_EQ(status.substr(0, 5), "EMPTY");
        const std::int32_t itab[3] = {size, 0, 0};
        std::int32_t st = -1;
        PTAB73("WDRESREF", itab, 1, st);
        ASSERT_EQ(st, 0);
        for (Record& r : records) {
            std::int32_t ndim = static_cast<std::int32_t>(r.size());
            PRES73("WDRESREF", ndim, r.data(), ndim, st);
            ASSERT_EQ(st, 0) << r[1];
        }
        CLOS73(0, st);
        ASSERT_EQ(st, 0);
        ObLibraryResetForTests();
        status = "OLD";
        OPEN73(1, (dir_ / "").string(), name, ".kin", status);
        ASSERT_EQ(status, "RESULTS");
        std::int32_t iref = 0;
        CSEL73(iref, st);
        ASSERT_EQ(st, 0);
    }

    fs::path dir_, old_;
    int files_ = 0;
};

// A result-case record pairing heading h (value hv) with frequency f (value fv).
Record Case(int ref, int h, float hv, int f, float fv) {
    return {10, float(ref), 1, 2, 1, float(h), hv, 2, float(f), fv};
}

struct List {
    std::int32_t status;
    std::vector<std::int32_t> numbers;
    std::vector<float> values;
    bool operator==(const List&) const = default;
};
std::ostream& operator<<(std::ostream& os, const List& l) {
    os << "status " << l.status << ":";
    for (std::size_t i = 0; i < l.numbers.size(); ++i) os << " " << l.numbers[i] << "/" << l.values[i];
    return os;
}

List Distinct(std::string_view mode, std::int32_t capacity = 10) {
    std::vector<std::int32_t> n(std::size_t(capacity) + 1, -7);
    std::vector<float> v(std::size_t(capacity) + 1, -7);
    std::int32_t count = -1, status = -9;
    RIFHFL(mode, capacity, count, n.data(), v.data(), status);
    EXPECT_EQ(n[std::size_t(capacity)], -7);   // nothing written beyond the capacity
    n.resize(std::size_t(count));
    v.resize(std::size_t(count));
    return {status, n, v};
}

List Partners(std::string_view mode, std::int32_t number, std::int32_t capacity = 10) {
    std::vector<std::int32_t> n(std::size_t(capacity) + 1, -7);
    std::vector<float> v(std::size_t(capacity) + 1, -7);
    std::int32_t count = -1, status = -9;
    RIFHFI(mode, number, capacity, count, n.data(), v.data(), status);
    EXPECT_EQ(n[std::size_t(capacity)], -7);
    n.resize(std::size_t(count));
    v.resize(std::size_t(count));
    return {status, n, v};
}

TEST_F(Headings, ListsAndPartners) {
    // Reference 5 is not written (skipped); 6 counts for the lists but not for the partners
    // (its word 3 is not 1); 7 names frequency 1 first; 8 carries no entry.
    File(9, {Case(1, 1, 0, 1, 0.5f), Case(2, 1, 0, 2, 1.0f), Case(3, 2, 90, 1, 0.5f), Case(4, 2, 90, 2, 1.0f),
             {10, 6, 3, 2, 1, 3, 180, 2, 3, 1.5f}, {10, 7, 1, 2, 2, 1, 0.5f, 1, 3, 180}, {4, 8, 1, 0},
             Case(9, 1, 0, 2, 1.0f)});
    const struct {
        const char* what;
        List got, want;
    } cases[] = {
        {"headings", Distinct("HEAD"), {0, {1, 2, 3}, {0, 90, 180}}},
        {"frequencies", Distinct("FREQ"), {0, {1, 2, 3}, {0.5f, 1.0f, 1.5f}}},
        {"unknown word keeps FREQ", Distinct("BOTH"), {0, {1, 2, 3}, {0.5f, 1.0f, 1.5f}}},
        {"capacity 1", Distinct("HEAD", 1), {1, {1}, {0}}},
        {"capacity reached at the end", Distinct("HEAD", 3), {1, {1, 2, 3}, {0, 90, 180}}},
        {"capacity 0", Distinct("HEAD", 0), {1, {}, {}}},
        {"heading 2", Partners("HEAD", 2), {0, {3, 4}, {0.5f, 1.0f}}},
        {"heading 1", Partners("HEAD", 1), {0, {1, 2, 9}, {0.5f, 1.0f, 1.0f}}},
        {"heading 3 (word 3 not 1)", Partners("HEAD", 3), {0, {7}, {0.5f}}},
        {"frequency 1", Partners("FREQ", 1), {0, {1, 3, 7}, {0, 90, 180}}},
        {"unknown word keeps FREQ", Partners("XX", 2), {0, {2, 4, 9}, {0, 90, 0}}},
        {"partners full", Partners("HEAD", 1, 2), {1, {1, 2}, {0.5f, 1.0f}}},
        {"partners exactly at capacity are whole", Partners("HEAD", 1, 3), {0, {1, 2, 9}, {0.5f, 1.0f, 1.0f}}},
        {"no such heading", Partners("HEAD", 4), {0, {}, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(Headings, APartnerOfTheWrongKindIsRefused) {
    // 2: two headings; 4: a third kind beside a heading; 5: two frequencies.
    File(5, {Case(1, 1, 0, 1, 0.5f), {10, 2, 1, 2, 1, 7, 10, 1, 8, 20}, Case(3, 7, 10, 1, 0.5f),
             {10, 4, 1, 2, 3, 6, 10, 1, 9, 20}, {10, 5, 1, 2, 2, 5, 0.5f, 2, 6, 1.0f}});
    const struct {
        const char* what;
        List got, want;
    } cases[] = {
        {"heading 7", Partners("HEAD", 7), {-1, {}, {}}},
        {"heading 8: a first heading entry of another number skips the record", Partners("HEAD", 8), {0, {}, {}}},
        {"heading 9 beside kind 3", Partners("HEAD", 9), {-1, {}, {}}},
        {"frequency 5", Partners("FREQ", 5), {-1, {}, {}}},
        {"frequency 6", Partners("FREQ", 6), {0, {}, {}}},
        {"heading 1", Partners("HEAD", 1), {0, {1}, {0.5f}}},
        {"frequency 1", Partners("FREQ", 1), {0, {1, 3}, {0, 10}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A record whose entry count runs past its length is read only as far as its length: the
// words after it in the work buffer belong to the record read before.
TEST_F(Headings, EntriesBeyondARecordsLengthAreNotRead) {
    // Record 1 has no entries to count but leaves its words in the buffer; record 2 holds one
    // frequency and claims three entries; record 3 claims nine.
    File(3, {{13, 1, 1, 0, 2, 5, 2.5f, 2, 6, 3.0f, 1, 9, 45}, {7, 2, 1, 3, 2, 1, 0.5f}, {10, 3, 1, 9, 1, 4, 30, 2, 1, 0.5f}});
    EXPECT_EQ(Distinct("HEAD"), (List{0, {4}, {30}}));
    EXPECT_EQ(Distinct("FREQ"), (List{0, {1}, {0.5f}}));
    File(2, {Case(1, 1, 0, 1, 0.5f), {9, 2, 1, 2, 1, 1, 0, 2, 1}});   // too short for two entries
    EXPECT_EQ(Partners("HEAD", 1), (List{0, {1}, {0.5f}}));
}

// One walk gives, for every number, what a walk for that number alone gives: the lists, the
// refusal of a partner of the wrong kind, a full list.
TEST_F(Headings, AllListsInOneWalkAreThoseOfOneWalkEach) {
    const std::vector<std::vector<Record>> files = {
        {Case(1, 1, 0, 1, 0.5f), Case(2, 1, 0, 2, 1.0f), Case(3, 2, 90, 1, 0.5f), Case(4, 2, 90, 2, 1.0f),
         {10, 6, 3, 2, 1, 3, 180, 2, 3, 1.5f}, {10, 7, 1, 2, 2, 1, 0.5f, 1, 3, 180}, {4, 8, 1, 0},
         Case(9, 1, 0, 2, 1.0f)},
        {Case(1, 1, 0, 1, 0.5f), {10, 2, 1, 2, 1, 7, 10, 1, 8, 20}, Case(3, 7, 10, 1, 0.5f),
         {10, 4, 1, 2, 3, 6, 10, 1, 9, 20}, {10, 5, 1, 2, 2, 5, 0.5f, 2, 6, 1.0f}, Case(6, 7, 10, 2, 0.7f)},
    };
    for (const auto& records : files) {
        File(static_cast<std::int32_t>(records.size()) + 1, records);
        for (const char* mode : {"HEAD", "FREQ"}) {
            for (std::int32_t capacity : {1, 2, 10}) {
                std::map<std::int32_t, RifPartners> all;
                std::int32_t status = -9;
                RIFHFA(mode, capacity, all, status);
                ASSERT_EQ(status, 0);
                std::size_t met = 0;
                for (std::int32_t number = 0; number <= 10; ++number) {
                    const List alone = Partners(mode, number, capacity);
                    const auto it = all.find(number);
                    const List one = it == all.end() ? List{0, {}, {}}
                                                     : List{it->second.status, it->second.references, it->second.values};
                    EXPECT_EQ(one, alone) << mode << " " << number << " capacity " << capacity;
                    met += it != all.end();
                }
                EXPECT_EQ(met, all.size());
            }
        }
    }
}

TEST_F(Headings, NoInputFileGivesTheLibrarysStatus) {
    const List l = Distinct("HEAD");
    EXPECT_LT(l.status, 0);
    EXPECT_TRUE(l.numbers.empty());
}

TEST(Srtidx, AscendingOrderLaterEqualsFirst) {
    const struct {
        std::vector<float> values;
        std::vector<std::int32_t> index;
    } cases[] = {
        {{30, 10, 20}, {2, 3, 1}}, {{5, 5}, {2, 1}}, {{3, 1, 2, 1}, {4, 2, 3, 1}},
        {{1, 2, 3}, {1, 2, 3}},    {{-1}, {1}},      {{}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<float> before = c.values;
        std::vector<std::int32_t> index(c.values.size(), 0);
        SRTIDX(c.values.data(), static_cast<std::int32_t>(c.values.size()), index.data());
        EXPECT_EQ(index, c.index) << c.values.size();
        EXPECT_EQ(c.values, before);
    }
}

}  // namespace
}  // namespace quillane
