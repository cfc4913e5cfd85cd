// database/ds/tests/ds_damage_session_test.cpp: damaged copies of a small model file, each
// opened by a fresh process of the program that PRINTs from it. Words of the data pages are
// overwritten; each run either works or stops (exit code not 0) saying that the model file is
// damaged and naming the page or RECORD, leaves the copy byte for byte as it was, and never
// calls the damage a fault of the program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "database/ds/ds.h"

namespace {

namespace fs = std::filesystem;
using quillane::DS_ABSENT;
using quillane::JLNFRC;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::int32_t> ReadWords(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

void WriteWords(const fs::path& p, const std::vector<std::int32_t>& words) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}

// Runs the program in line mode on DIR's model file (t_model.MOD) with the command file TEXT; a
// run still going after a minute is stopped (exit code 124).
int RunProgram(const fs::path& dir, const std::string& status, const std::string& text, std::string& console) {
    std::ofstream(dir / "run.cmd") << text;
    const std::string command = "cd '" + dir.string() + "' && TZ=UTC QUILLANE_TEST_NOW=1700000000 timeout 60 '" +
                                QUILLANE_EXE + "' -L /PREFIX=t_ /NAME=model /STATUS=" + status +
                                " /COMMAND-FILE=run.cmd </dev/null >console.txt 2>&1";
    const int code = std::system(command.c_str());
    console = ReadText(dir / "console.txt");
    return WIFEXITED(code) ? WEXITSTATUS(code) : -1;
}

// The file records that hold data pages, read from the directory entries and the page maps
// (header word 3: first entry word, word 4: words an entry, word 27: entries; entry: first
// record of the control area, its length in words, the directory's size in words).
std::vector<std::int32_t> DataRecords(const std::vector<std::int32_t>& file) {
    std::vector<std::int32_t> records;
    const std::int32_t nd = file[26];
    for (std::int32_t d = 1; d <= nd; ++d) {
        const std::int64_t e = std::int64_t(file[2]) + std::int64_t(file[3]) * (d - 1);
        const std::int32_t dbdir = file[e], szddt = file[e + 1], msdir = file[e + 2];
        if (dbdir <= 0) continue;
        const std::int64_t map = (std::int64_t(dbdir) - 1) * JLNFRC + szddt;
        for (std::int32_t b = 0; b < (msdir - 1) / JLNFRC + 1; ++b) {
            const std::int32_t r = file[map + b];
            if (r != DS_ABSENT) records.push_back(r);
        }
    }
    return records;
}

// Every command is saved when it completes (the first save also writes what the reopen changed):
// after each print, a copy of the file as that save left it.
const std::string kPrint =
    "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 90 )\n"
    "! cp t_model.MOD saved1.MOD\n"
    "PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( SEA1 SEA2 SEA3 )\n"
    "! cp t_model.MOD saved2.MOD\n"
    "FILE EXIT\n";

// The words of the sound model file as the saves after each print of kPrint left it.
std::vector<std::vector<std::int32_t>>& SoundSaves() {
    static std::vector<std::vector<std::int32_t>> saves;
    return saves;
}

// DAMAGED as a save that SOUND became AFTER would leave it: the words that save wrote, but
// the damaged one (at DAMAGE), which memory holds as the file gave it.
std::vector<std::int32_t> AsSaved(const std::vector<std::int32_t>& damaged, const std::vector<std::int32_t>& sound,
                                  const std::vector<std::int32_t>& after, std::size_t damage) {
    std::vector<std::int32_t> file = damaged;
    file.resize(std::max(file.size(), after.size()));
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i != damage && (i >= sound.size() || sound[i] != after[i])) file[i] = after[i];
    return file;
}

// A fresh folder DIR with a small model file (a body from WAMIT results and three wave
// spectra) that prints; its words as the first session wrote them (it ends on the body, so
// that kPrint need not select it).
std::vector<std::int32_t> SoundModel(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string wamit = std::string(QUILLANE_SOURCE_DIR) + "/examples/data/wamit/cylinder/";
    std::string console;
    EXPECT_EQ(RunProgram(dir, "New",
                  "FILE READ WAMIT-RESULTS " + wamit + " cylinder\n"
                  "SELECT DATA-SET COMMON\n"
                  "CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2\n"
                  "SELECT DATA-SET BODY1\n"
                  "FILE EXIT\n",
                  console),
              0)
        << console;
    std::vector<std::int32_t> sound = ReadWords(dir / "t_model.MOD");
    EXPECT_EQ(RunProgram(dir, "Old", kPrint, console), 0) << console;
    SoundSaves() = {ReadWords(dir / "saved1.MOD"), ReadWords(dir / "saved2.MOD")};
    return sound;
}

struct Damage {
    std::int32_t record, offset, value;
};
struct Outcome {
    int code = 0;
    std::string console;
    bool unchanged = true, journal_left = false;
};

// Runs kPrint on a copy of SOUND with each damage in turn, four copies at a time, each in a
// folder of its own under DIR.
std::vector<Outcome> RunDamaged(const fs::path& dir, const std::vector<std::int32_t>& sound,
                                const std::vector<Damage>& cases) {
    std::vector<Outcome> outcomes(cases.size());
    std::atomic<std::size_t> taken{0};
    auto worker = [&](int id) {
        const fs::path wdir = dir / ("w" + std::to_string(id));
        fs::create_directories(wdir);
        for (std::size_t i = taken++; i < cases.size(); i = taken++) {
            const auto& [record, offset, value] = cases[i];
            std::vector<std::int32_t> damaged = sound;
            const std::size_t at = static_cast<std::size_t>((std::int64_t(record) - 1) * JLNFRC + offset);
            damaged[at] = value;
            const fs::path copy = wdir / "t_model.MOD";
            fs::remove(copy);
            fs::remove(wdir / "t_model.MOD-journal");
            WriteWords(copy, damaged);
            Outcome& o = outcomes[i];
            o.code = RunProgram(wdir, "Old", kPrint, o.console);
            // As it was, or as the save after a print that came before the damage showed left it.
            const std::vector<std::int32_t> file = ReadWords(copy);
            o.unchanged = file == damaged;
            for (const std::vector<std::int32_t>& after : SoundSaves())
                o.unchanged = o.unchanged || file == AsSaved(damaged, sound, after, at);
            o.journal_left = fs::exists(wdir / "t_model.MOD-journal");
        }
    };
    std::vector<std::thread> pool;
    for (int id = 0; id < 4; ++id) pool.emplace_back(worker, id);
    for (auto& t : pool) t.join();
    return outcomes;
}

TEST(DsDamagedModelFile, PrintStopsSayingWhereTheFileIsDamaged) {
    const fs::path dir = fs::temp_directory_path() / ("ds_damage_" + std::to_string(::getpid()));
    const std::vector<std::int32_t> sound = SoundModel(dir);
    ASSERT_GT(sound.size(), std::size_t(JLNFRC));
    const std::vector<std::int32_t> records = DataRecords(sound);
    ASSERT_GE(records.size(), 3u);

    // Words of the block headers and the RECORDs behind them, of each data page in turn, with
    // values a damaged disc or a stray write leaves.
    const std::int32_t values[] = {0, -1, 7, 123456789, 2147483647, -2147483647, 40000, 32768 * 3 + 8};
    const std::int32_t offsets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 20, 33, 64, 200};
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // The chain links (words 1 and 2) of the first RECORD, out of the directory; entries of the
    // key index on the tenth data page (as this model is laid out); then drawn cases.
    std::vector<Damage> cases = {{records[0], 2, 0},         {records[0], 2, 123456789},
                                 {records[0], 1, 2147483647}, {records[9], 5, 0},
                                 {records[9], 6, 123456789}};
    // The second data page begins with a key index block that every open searches: each word
    // of its header, of its entries in use, of the first empty slots and its tail.
    const std::int64_t index_block = (std::int64_t(records[1]) - 1) * JLNFRC;
    const std::int32_t index_length = sound[index_block + 4];
    ASSERT_GT(index_length, 8);
    const std::int32_t swept[] = {0, -1, 123456789, 2147483647};
    for (std::int32_t w = 0; w < index_length; ++w) {
        const bool in_use = w < 5 || w == index_length - 1 || sound[index_block + w - 2] != -1;
        if (in_use) cases.push_back({records[1], w, swept[w % 4]});
    }
    for (const std::int32_t v : swept) cases.push_back({records[1], 5, v});
    // The first word of a page, its first block's own address, names the page's file record
    // to the save (the session writes the second page): every data page with a stray address,
    // one of another page, or none; the first six pages with each of these.
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::int32_t own = sound[(std::int64_t(records[r]) - 1) * JLNFRC];
        const std::int32_t stray[] = {123456789, 2147483647, 0, own + 32768, own - 1};
        for (std::size_t k = 0; k < 5; ++k)
            if (r < 6 || k == r % 5) cases.push_back({records[r], 0, stray[k]});
    }
    for (int c = 0; c < 60; ++c) {
        const std::int32_t record = records[next(static_cast<std::uint32_t>(records.size()))];
        const std::int32_t offset = offsets[next(sizeof offsets / sizeof offsets[0])];
        cases.push_back({record, offset, values[next(sizeof values / sizeof values[0])]});
    }

    const std::vector<Outcome> outcomes = RunDamaged(dir, sound, cases);

    int stopped = 0, worked = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [record, offset, value] = cases[i];
        if (sound[(std::int64_t(record) - 1) * JLNFRC + offset] == value) continue;
        SCOPED_TRACE("record " + std::to_string(record) + " word " + std::to_string(offset) + " := " +
                     std::to_string(value));
        const Outcome& o = outcomes[i];
        const std::string& console = o.console;
        EXPECT_EQ(console.find("PROGRAMMING ERROR"), std::string::npos) << console;
        EXPECT_EQ(console.find("INTERNAL DS ERROR"), std::string::npos) << console;
        if (o.code == 0) {
            ++worked;
            continue;
        }
        ++stopped;
        EXPECT_NE(console.find("The model file is damaged: "), std::string::npos) << console;
        EXPECT_NE(console.find("t_model.MOD"), std::string::npos) << console;
        EXPECT_NE(console.find("At page "), std::string::npos) << console;
        EXPECT_NE(console.find("(file record "), std::string::npos) << console;
        EXPECT_NE(console.find("nothing was saved"), std::string::npos) << console;
        EXPECT_TRUE(o.unchanged) << "the damaged copy was written to";
        EXPECT_FALSE(o.journal_left);
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(worked, 0);
    fs::remove_all(dir);
}

// A header whose word sizes or page length no model file has, and a file that is empty or cut
// short: the start refuses it, saying that the model file is damaged or truncated, what is wrong
// and which file, and leaves it as it was.
TEST(DsDamagedModelFile, AHeaderOrACutFileIsNamedDamagedOrTruncated) {
    const fs::path dir = fs::temp_directory_path() / ("ds_header_" + std::to_string(::getpid()));
    const std::vector<std::int32_t> sound = SoundModel(dir);
    ASSERT_GT(sound.size(), std::size_t(4 * JLNFRC));
    struct Case {
        const char* what;
        std::vector<std::int32_t> words;
        const char* said;
    };
    std::vector<Case> cases = {
        {"bytes of an integer", sound, "Its header holds word sizes or a page length that no model file has"},
        {"page length", sound, "Its header holds word sizes or a page length that no model file has"},
        {"empty", {}, "It is empty, shorter than its header says, or a part of it does not read back."},
        {"cut to its half", std::vector<std::int32_t>(sound.begin(), sound.begin() + sound.size() / 2),
         "It is empty, shorter than its header says, or a part of it does not read back."},
    };
    cases[0].words[10] = 8;
    cases[1].words[15] = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "t_model.MOD-journal");
        WriteWords(dir / "t_model.MOD", c.words);
        std::string console;
        EXPECT_NE(RunProgram(dir, "Old", kPrint, console), 0) << console;
        EXPECT_NE(console.find("The model file is damaged or truncated; it is not opened and is left as it was:\n"
                               "      t_model.MOD\n      " + std::string(c.said)),
                  std::string::npos)
            << console;
        EXPECT_EQ(console.find("representative"), std::string::npos) << console;
        EXPECT_EQ(ReadWords(dir / "t_model.MOD"), c.words);
    }
    fs::remove_all(dir);
}

// A directory whose control area is damaged is refused when it is opened; a session that
// could not start on the file leaves it as it found it, counters included.
TEST(DsDamagedModelFile, RefusedDirectoryLeavesTheFileAsFound) {
    const fs::path dir = fs::temp_directory_path() / ("ds_refused_" + std::to_string(::getpid()));
    const std::vector<std::int32_t> sound = SoundModel(dir);
    ASSERT_GT(sound.size(), std::size_t(JLNFRC));
    // Directory 1's entry: the first record of its control area; its record access entries.
    const std::int32_t area = sound[sound[2]];
    const std::int64_t p = (std::int64_t(area) - 1) * JLNFRC;
    const std::int32_t access = 29 * sound[p] - 1 + 31 * sound[p + 1] + 21;
    // The control table's count of TABLEs, a field descriptor's key sub-table, a stored
    // declaration that no longer matches the program's (refused by the description check), a
    // field link that turns a TABLE's chain of fields into a loop; the level count of TABLE 2,
    // the key index of the catalogue's 223 RECORDs in blocks of 100: none, one, too many; no last
    // RECORD in the chain of TABLE 4's one RECORD.
    const std::vector<Damage> cases = {{area, 0, 0},
                                       {area, 176, 0},
                                       {area, 66, 123456789},
                                       {area, 3124, 0},
                                       {area, access + 10 * 2 + 7, -1},
                                       {area, access + 10 * 2 + 7, 1},
                                       {area, access + 10 * 2 + 7, 3},
                                       {area, access + 10 * 4 + 2, -1}};
    const std::vector<Outcome> outcomes = RunDamaged(dir, sound, cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("word " + std::to_string(cases[i].offset) + " := " + std::to_string(cases[i].value));
        const Outcome& o = outcomes[i];
        EXPECT_NE(o.code, 0) << o.console;
        const bool description = cases[i].offset == 66;
        EXPECT_NE(o.console.find(description ? "description errors detected" : "The model file is damaged: "),
                  std::string::npos)
            << o.console;
        if (description) {
            EXPECT_NE(o.console.find("The model file is damaged or truncated; it is not opened and is left as it was:\n"
                                     "      t_model.MOD\n      The table and field descriptions of the data set named"),
                      std::string::npos)
                << o.console;
            EXPECT_EQ(o.console.find("representative"), std::string::npos) << o.console;
        }
        if (!description)
            EXPECT_NE(o.console.find("In the control area of directory 1 (file records 2 to "), std::string::npos)
                << o.console;
        if (cases[i].offset == access + 10 * 2 + 7)
            EXPECT_NE(o.console.find("Field 1 has an index of " + std::to_string(cases[i].value) + " levels for 223 records"),
                      std::string::npos)
                << o.console;
        EXPECT_NE(o.console.find("t_model.MOD"), std::string::npos) << o.console;
        EXPECT_EQ(o.console.find("PROGRAMMING ERROR"), std::string::npos) << o.console;
        EXPECT_TRUE(o.unchanged) << "the refused copy was written to";
        EXPECT_FALSE(o.journal_left);
    }
    fs::remove_all(dir);
}

// A word of a control area, with the name the report gives it.
struct AreaWord {
    Damage damage;
    std::string name;
};

// The words of the control areas of FILE that the engine reads as numbers: the control table, the
// descriptor words of each TABLE and FIELD in use (not their names and texts), the record access
// entries of the TABLEs in use and the page maps' entries, each with one of four values in turn
// (from the value number TURN on).
std::vector<AreaWord> ControlAreaWords(const std::vector<std::int32_t>& file, int turn) {
    const std::int32_t swept[] = {0, -1, 123456789, 2147483647};
    std::vector<AreaWord> words;
    for (std::int32_t d = 1; d <= file[26]; ++d) {
        const std::int64_t e = std::int64_t(file[2]) + std::int64_t(file[3]) * (d - 1);
        const std::int32_t dbdir = file[e], szddt = file[e + 1], msdir = file[e + 2];
        if (dbdir <= 0) continue;
        const std::int64_t p = (std::int64_t(dbdir) - 1) * JLNFRC;
        const std::int32_t mxtab = file[p], mxfld = file[p + 1];
        const std::int64_t oftab = 1, offld = 29LL * mxtab - 1, ofrca = offld + 31LL * mxfld + 21;
        auto add = [&](std::int64_t k, const std::string& name) {
            const Damage damage{dbdir + static_cast<std::int32_t>(k / JLNFRC), static_cast<std::int32_t>(k % JLNFRC),
                                swept[turn++ % 4]};
            words.push_back({damage, "directory " + std::to_string(d) + " " + name});
        };
        for (int k = 0; k < quillane::WDDCT; ++k) add(k, "control word " + std::to_string(k));
        for (std::int32_t t = 1; t <= mxtab; ++t) {
            if (file[p + oftab + 29LL * t + 1] == 0) continue;
            const std::string table = "table " + std::to_string(t);
            for (int k = 0; k < 7; ++k) add(oftab + 29LL * t + k, table + " word " + std::to_string(k));
            for (int k = 0; k < 10; ++k) add(ofrca + 10LL * t + k, table + " access word " + std::to_string(k));
        }
        for (std::int32_t f = 1; f <= mxfld; ++f)
            if (file[p + offld + 31LL * f] != 0)
                for (int k = 0; k < 9; ++k)
                    add(offld + 31LL * f + k, "field " + std::to_string(f) + " word " + std::to_string(k));
        for (std::int32_t b = 0; b < (msdir - 1) / quillane::JLNPAG + 1; ++b)
            if (file[p + szddt + b] != DS_ABSENT) add(std::int64_t(szddt) + b, "page map entry " + std::to_string(b));
    }
    return words;
}

// A damaged word of a control area: the session works, or stops before it changed anything saying
// that the model file is damaged (or that its description does not match the program's), and
// never calls the damage a fault of the program, nor hangs. The test runs every twelfth word and
// those named below; QUILLANE_DAMAGE_SWEEP=all runs them all, QUILLANE_DAMAGE_TURN=k gives each
// word the value after the one it gets here.
TEST(DsDamagedModelFile, ControlAreaWordsAreRefusedOrWork) {
    const fs::path dir = fs::temp_directory_path() / ("ds_area_" + std::to_string(::getpid()));
    const std::vector<std::int32_t> sound = SoundModel(dir);
    ASSERT_GT(sound.size(), std::size_t(JLNFRC));
    const char* sweep = std::getenv("QUILLANE_DAMAGE_SWEEP");
    const char* turn = std::getenv("QUILLANE_DAMAGE_TURN");
    const bool all = sweep != nullptr && std::string(sweep) == "all";
    const std::vector<AreaWord> words = ControlAreaWords(sound, turn != nullptr ? std::atoi(turn) : 0);
    ASSERT_GT(words.size(), 1000u);
    // Words of each kind that once ended as a fault of the program or changed the file: the
    // words in use, a chain's first and last RECORD, a key index's form and root, the count of
    // RECORDs of a keyed TABLE, and a refused second directory (its file was saved at the close).
    const std::vector<std::string> named = {
        "directory 1 control word 4",          "directory 1 table 1 access word 1",
        "directory 1 table 4 access word 2",   "directory 1 table 2 access word 6",
        "directory 1 table 2 access word 8",   "directory 1 table 59 access word 8",
        "directory 1 table 7 access word 0",   "directory 2 table 1 word 2"};
    std::vector<Damage> cases;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool listed = std::find(named.begin(), named.end(), words[i].name) != named.end();
        if (!all && !listed && i % 12 != 0) continue;
        cases.push_back(words[i].damage);
        names.push_back(words[i].name);
    }

    const std::vector<Outcome> outcomes = RunDamaged(dir, sound, cases);

    int stopped = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [record, offset, value] = cases[i];
        if (sound[(std::int64_t(record) - 1) * JLNFRC + offset] == value) continue;
        SCOPED_TRACE(names[i] + " (record " + std::to_string(record) + " word " + std::to_string(offset) +
                     ") := " + std::to_string(value));
        const Outcome& o = outcomes[i];
        EXPECT_EQ(o.console.find("PROGRAMMING ERROR"), std::string::npos) << o.console;
        EXPECT_EQ(o.console.find("INTERNAL DS ERROR"), std::string::npos) << o.console;
        EXPECT_TRUE(o.code == 0 || o.code == 1) << o.code << "\n" << o.console;
        if (o.code == 0) continue;
        ++stopped;
        EXPECT_TRUE(o.console.find("The model file is damaged: ") != std::string::npos ||
                    o.console.find("description errors detected") != std::string::npos)
            << o.console;
        EXPECT_NE(o.console.find("t_model.MOD"), std::string::npos) << o.console;
        EXPECT_TRUE(o.unchanged) << "the damaged copy was written to";
        EXPECT_FALSE(o.journal_left);
    }
    EXPECT_GT(stopped, 0);
    fs::remove_all(dir);
}

}  // namespace
