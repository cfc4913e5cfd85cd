// Tests of the file utilities: paths, status words, the ".bak" rule, direct access, the message
// log opener, I/O status texts and text packing.
#include <fstream>
#include <sstream>

#include "platform/recio/recio.h"
#include "support/auxlib/tests/auxtest.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

using auxtest::AuxTest;
using auxtest::Stopped;

// A missing file and an empty file both give an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next call.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

using FileTest = AuxTest;

TEST_F(FileTest, JoinsPaths) {
    std::string path(40, ' ');
    // A blank directory adds no separator, and trailing blanks are removed from each part before
    // joining.
    FILNAM("   ", "RESULT  ", ".MLG", path);
    EXPECT_EQ(path.substr(0, 11), "RESULT.MLG ");
    FILNAM("/work/  ", "RESULT", ".MLG", path);
    EXPECT_EQ(path.substr(0, 17), "/work/RESULT.MLG ");
    // FILNAM itself cuts a path that is too long: six characters hold the name and lose the
    // extension. The open routines refuse such a path, as a later test shows.
    std::string small(6, ' ');
    FILNAM("", "RESULT", ".MLG", small);
    EXPECT_EQ(small, "RESULT");
}

TEST_F(FileTest, NewMovesTheOldFileAside) {
    const std::string file = Dir() + "A.MOD";
    WriteFile(file, "first\n");
    // The odd start value proves that the call sets iostat to 0.
    int iostat = -7;
    FILOPN(21, Dir(), "A", ".MOD", "NEW", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    recio::write_line(21, "second");
    FILCLS(21, iostat);
    EXPECT_EQ(ReadFile(file + ".bak"), "first\n");
    EXPECT_EQ(ReadFile(file), "second\n");
    // Only one older copy is kept: "first" is gone after this open, and "second" takes its place
    // in the .bak file.
    FILOPF(21, Dir(), "A", ".MOD", "NEW", iostat);  // PRINT: the previous .bak is replaced
    ASSERT_EQ(iostat, 0);
    FILCLS(21, iostat);
    EXPECT_EQ(ReadFile(file + ".bak"), "second\n");
    EXPECT_EQ(ReadFile(file), "");
}

TEST_F(FileTest, StatusWords) {
    const std::string file = Dir() + "B.TXT";
    WriteFile(file, "one\ntwo\n");
    int iostat = -7;
    // APPEND keeps the position at the end.
    FILOPN(22, Dir(), "B", ".TXT", "APPEND", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    recio::write_line(22, "three");
    FILCLS(22, iostat);
    EXPECT_EQ(ReadFile(file), "one\ntwo\nthree\n");
    // OLD on a unit already open on the file starts again at its beginning.
    FILOPN(22, Dir(), "B", ".TXT", "OLD", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    // Two reads leave the unit placed before "three". Getting "one" after the second open
    // therefore proves that the position went back to the start.
    std::string record;
    recio::read_line(22, record);
    recio::read_line(22, record);
    FILOPN(22, Dir(), "B", ".TXT", "OLD", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    recio::read_line(22, record);
    EXPECT_EQ(record, "one");
    FILCLS(22, iostat);
    // READ is read-only; OLD of a missing file fails; an unknown word opens nothing.
    FILOPR(22, Dir(), "B", ".TXT", "OLD", "FORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_NE(recio::write_line(22, "x"), 0);
    FILCLS(22, iostat);
    FILOPN(22, Dir(), "MISSING", "", "OLD", "FORMATTED", iostat);
    EXPECT_EQ(iostat, recio::kFileNotFound);
    // An unknown status word leaves iostat as it was, so the marker must survive the call.
    iostat = 12345;
    FILOPN(22, Dir(), "B", ".TXT", "SHARED", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 12345);
}

TEST_F(FileTest, FormOptionGivesRecordLengthAndUnformatted) {
    int iostat = -7;
    // The number after the equals sign becomes the record length, and the word before it sets the
    // form.
    FILOPN(23, Dir(), "C", ".BIN", "NEW", "UNFORMATTED=1024", iostat);
    ASSERT_EQ(iostat, 0);
    recio::Inquiry inq;
    recio::inquire_unit(23, inq);
    EXPECT_EQ(inq.form, "UNFORMATTED");
    EXPECT_EQ(inq.recl, 1024);
    FILCLS(23, iostat);
    // The prefixed form is accepted too, and the unit reports plain UNFORMATTED.
    FILOPN(23, Dir(), "D", ".BIN", "NEW", "IEEE-UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    recio::inquire_unit(23, inq);
    EXPECT_EQ(inq.form, "UNFORMATTED");
    FILCLS(23, iostat);
}

TEST_F(FileTest, OverLongPathIsRefusedNotCut) {
    // The first 255 characters of the path name an existing file that must stay untouched.
    const std::string name(255 - Dir().size(), 'n');
    // Directory and name together are exactly 255 characters, and ".EXT" makes 259. If the path
    // were cut to 255, NEW would move this very file aside.
    WriteFile(Dir() + name, "keep\n");
    // The refusal is reported on standard error as well as through iostat, so the text is captured
    // to check both.
    testing::internal::CaptureStderr();
    int iostat = 0;
    FILOPN(24, Dir(), name, ".EXT", "NEW", "FORMATTED", iostat);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(iostat, 43);
    EXPECT_NE(err.find("longer than 255"), std::string::npos);
    EXPECT_EQ(ReadFile(Dir() + name), "keep\n");
    EXPECT_FALSE(std::filesystem::exists(Dir() + name + ".bak"));
    // Direct-access opens apply the same limit and return the same status.
    DIROPN(24, Dir(), name, ".EXT", "NEW", 4, "UNFORMATTED", iostat);
    EXPECT_EQ(iostat, 43);
}

TEST_F(FileTest, RenameStatuses) {
    WriteFile(Dir() + "old", "x");
    int status = 9;
    FILREN(Dir() + "old", Dir() + "new", status);
    EXPECT_EQ(status, 0);
    // The first call already moved the source away, so the repeat finds nothing to rename and
    // gives 1.
    FILREN(Dir() + "old", Dir() + "new", status);
    EXPECT_EQ(status, 1);
    // A name of 256 characters is over the limit and gives its own status. The check after it
    // shows that the target outlived both failures.
    FILREN(std::string(256, 'a'), Dir() + "new", status);
    EXPECT_EQ(status, -2);
    EXPECT_TRUE(std::filesystem::exists(Dir() + "new"));
}

TEST_F(FileTest, DirectAccess) {
    int iostat = -7;
    // The record length of 2 counts 32-bit words, so a record has 8 bytes.
    DIROPN(25, Dir(), "E", ".DAT", "NEW", 2, "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    std::int32_t out[2] = {7, -8}, in[2] = {0, 0};
    int status = -7;
    // Record 3 is written with 1 and 2 never written. The file still spans all three, hence the 24
    // bytes checked at the end.
    DIRRW("W", 25, 3, out, 2, status);
    EXPECT_EQ(status, 0);
    DIRRW("R", 25, 3, in, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(in[1], -8);
    // Record 4 lies past the end and gives -3; an unknown operation letter gives -999.
    DIRRW("R", 25, 4, in, 2, status);
    EXPECT_EQ(status, -3);
    DIRRW("X", 25, 1, in, 2, status);
    EXPECT_EQ(status, -999);
    DIRCLS(25, iostat);
    EXPECT_EQ(std::filesystem::file_size(Dir() + "E.DAT"), 24u);
}

TEST_F(FileTest, MessageLogByOutname) {
    // The value NOOPEN makes MLGOPN leave the unit closed.
    std::string value = "NOOPEN";
    PARSTO("PUT", "OUTNAME", value);
    MLGOPN(Dir() + "PROG", 26);
    recio::Inquiry inq;
    recio::inquire_unit(26, inq);
    EXPECT_FALSE(inq.opened);
    value = Dir() + "LOG.MLG";
    PARSTO("PUT", "OUTNAME", value);
    // A path in OUTNAME takes the place of the name passed in, so the log is LOG.MLG and not a
    // file named after PROG.
    MLGOPN("PROG", 26);
    recio::inquire_unit(26, inq);
    EXPECT_TRUE(inq.opened);
    int iostat = 0;
    FILCLS(26, iostat);
    EXPECT_TRUE(std::filesystem::exists(Dir() + "LOG.MLG"));
    // A log that cannot be opened stops the program after its message (batch: no box).
    value = Dir() + "no/such/dir/LOG.MLG";
    PARSTO("PUT", "OUTNAME", value);
    value = "ON";
    PARSTO("PUT", "BATCH", value);
    // In these tests a stop surfaces as the exception Stopped, so the test process itself goes on.
    EXPECT_THROW(MLGOPN("PROG", 26), Stopped);
}

TEST_F(FileTest, IoStatusTexts) {
    // A known number is set to the right in six columns before its text. An unknown one gets the
    // general message with the number in seven columns: 29 + 7 = 36 characters, so a string of 30
    // shows no digits.
    const struct {
        std::int32_t number;
        int size;
        const char* text;
    } cases[] = {
        {29, 30, "    29:FILE NOT FOUND         "},
        {600, 30, "   600:ACCESS NOT ALLOWED     "},
        {9999, 40, "OPERATING SYSTEM MESSAGE NO.:   9999    "},
        {9999, 30, "OPERATING SYSTEM MESSAGE NO.: "},
        {58, 36, "OPERATING SYSTEM MESSAGE NO.:     58"},
    };
    for (const auto& c : cases) {
        std::string text(static_cast<std::size_t>(c.size), '#');
        IOSTXT(c.number, text);
        EXPECT_EQ(text, std::string(c.text).substr(0, c.size)) << c.number;
    }
}

TEST_F(FileTest, PackAndUnpack) {
    std::int32_t words[2] = {0, 0};
    CHPACK(words, "ABCDE", 2);
    // Four characters go into each word with the first in the highest byte, whatever the byte
    // order of the machine. The second word holds only E and is filled with blanks.
    EXPECT_EQ(words[0], ('A' << 24) | ('B' << 16) | ('C' << 8) | 'D');
    EXPECT_EQ(words[1], ('E' << 24) | (' ' << 16) | (' ' << 8) | ' ');
    // Two words hold eight characters but the string takes five, so the padding blanks are not
    // copied out.
    std::string text(5, '#');
    CHUNPK(text, words, 2);
    EXPECT_EQ(text, "ABCDE");
}

TEST_F(FileTest, ScratchPrefixAndEnvironment) {
    setenv("QUILLANE_TEST_VAR", "value", 1);
    std::string value(10, '#');
    ENVGET("QUILLANE_TEST_VAR", value);
    EXPECT_EQ(value, "value     ");
    // An unset variable gives blanks, so nothing from the earlier value remains.
    ENVGET("QUILLANE_NOT_SET_VAR", value);
    EXPECT_EQ(value, "          ");
    setenv("TMPDIR", "/scratch", 1);
    SyFixedFacts facts;
    facts.user = "smith";
    SySetFixedFacts(&facts);
    std::string prefix(80, ' ');
    TMPNAM(prefix);
    SySetFixedFacts(nullptr);
    // The 14 characters of "/scratch/smith" are followed by four more.
    EXPECT_EQ(LENSTR(prefix), 18);
    EXPECT_EQ(prefix.substr(0, 14), "/scratch/smith");
    std::string again(80, ' ');
    // The prefix is fixed by the first call, so the new TMPDIR must have no effect.
    setenv("TMPDIR", "/other", 1);
    TMPNAM(again);
    EXPECT_EQ(again, prefix);
    unsetenv("TMPDIR");
}

// A TMPDIR that leaves no room for the rest of the prefix is not cut into another directory's
// name: it is not used (the scratch files go where they go without TMPDIR).
TEST_F(FileTest, ScratchPrefixNeverCutsTheDirectory) {
    SyFixedFacts facts;
    facts.user = "smith";
    SySetFixedFacts(&facts);
    // After the directory come a slash and nine characters, "smith" and four more. A length of 70
    // gives 70 + 1 + 9 = 80 and just fills the string; 71 would need 81, so that directory is not
    // used.
    struct Case { std::size_t dir_length; bool used; };
    for (const Case c : {Case{70, true}, Case{71, false}, Case{79, false}, Case{80, false}, Case{300, false}}) {
        // Without the reset each case would get the prefix kept from the case before.
        AuxlibResetForTests();
        // The slash counts towards the length, so one 'd' fewer is added.
        const std::string dir = "/" + std::string(c.dir_length - 1, 'd');
        setenv("TMPDIR", dir.c_str(), 1);
        std::string prefix(80, ' ');
        TMPNAM(prefix);
        const std::string got(prefix.substr(0, static_cast<std::size_t>(LENSTR(prefix))));
        if (c.used) {
            EXPECT_EQ(got.substr(0, dir.size() + 6), dir + "/smith") << c.dir_length;
        } else {
            EXPECT_EQ(got.substr(0, 5), "smith") << "TMPDIR of " << c.dir_length << " gave " << got;
        }
        // An unused directory leaves just the nine characters, with no slash before them.
        EXPECT_EQ(got.size(), (c.used ? dir.size() + 1 : 0) + 9) << c.dir_length;
    }
    SySetFixedFacts(nullptr);
    unsetenv("TMPDIR");
}

}  // namespace
}  // namespace quillane
