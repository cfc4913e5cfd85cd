// support/auxlib/auxfiles.cpp: opening, closing and renaming the files of the computational code
// (status words, the ".bak" rule, direct access), the message log and input file openers, the
// scratch-name prefix, environment lookup, text packing and the I/O status texts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// Longest name accepted by PathTooLong, FILREN and ENVGET, and the number of characters TMPNAM
// reads from TMPDIR. A name of exactly 255 characters still passes.
constexpr std::size_t kMaxPath = 255;
// I/O status returned for a path that is too long to be opened as given.
constexpr int kFileNameError = 43;

// Cache for TMPNAM: the prefix is built on the first call and reused until AuxFilesReset replaces
// the whole record.
struct FileState {
    bool tmp_done = false;
    std::string tmp_prefix;  // 80 characters once computed
};
FileState state;

// LENSTR skips trailing NULs as well as blanks, so an all-blank text becomes an empty view. The
// result points into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
    std::size_t n = static_cast<std::size_t>(LENSTR(s));
    return s.substr(0, n);
}

// Keeps the fixed length of out: with size 5, "AB" becomes "AB" and three blanks; with size 1 it
// becomes "A". An empty out stays empty, so the caller must size it first.
void Fill(std::string& out, std::string_view value) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < value.size() ? value[i] : ' ';
}

// No separator is put between the parts, so the directory must end with its own slash: "/tmp" and
// "LOG" would give "/tmpLOG". Leading blanks of a part are kept.
std::string Joined(std::string_view d, std::string_view n, std::string_view e) {
    std::string p;
    p.append(Trim(d)).append(Trim(n)).append(Trim(e));
    return p;
}

// Refuses a path that FILNAM would cut (a cut path names another file).
bool PathTooLong(const std::string& joined, int& iostat) {
    if (joined.size() <= kMaxPath) return false;
    WdMsgQueue("File name longer than 255 characters, not opened:\n");
    WdMsgQueue(joined.substr(0, 72) + "...\n");
    WdMsgOut(2);
    iostat = kFileNameError;
    return true;
}

struct Entry {
    int number;
    const char* text;
};
// The numbers have gaps (58, 65 and 604 are absent), so IOSTXT searches the table by number
// instead of indexing it.
constexpr Entry kIoTexts[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"}, {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"}, {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"}, {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"}, {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"}, {30, "OPEN FAILURE"}, {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"}, {33, "ENDFILE ERROR"}, {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"}, {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"}, {38, "ERROR DURING WRITE"}, {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"}, {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"}, {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"}, {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"}, {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO RECORD I/O LIBRARY"}, {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"}, {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"}, {53, "NO CURRENT RECORD"}, {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"}, {56, "UNLOCK ERROR"}, {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"}, {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"}, {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"}, {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"}, {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"}, {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"}, {602, "FILE NOT FOUND"}, {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"}, {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"}, {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};

// Reads the record length after "=" of a form option (four characters, blanks ignored).
int RecordLength(std::string_view digits) {
    int value = 0;
    bool negative = false;
    // Stopping after four characters bounds the value at 9999, so it cannot overflow: "12345"
    // gives 1234. Other characters are skipped, "1 2" gives 12, and a text without digits gives 0.
    for (char c : digits.substr(0, 4)) {
        if (c == '-') negative = true;
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

void BoxUnlessBatch(std::string_view text, bool batch) {
    if (!batch) AIMSGB(kWdMsgError, text, static_cast<std::int32_t>(text.size()));
}

}  // namespace

void FILNAM(std::string_view directory, std::string_view name, std::string_view extension,
            std::string& path) {
    // A path that does not fit is cut here without notice; the open routines therefore build
    // theirs with Joined and test its full length.
    Fill(path, Joined(directory, name, extension));
}

void FILOPN(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat) {
    const std::string path = Joined(directory, name, extension);
    const std::string_view word = Trim(status);
    const bool known = word == "OLD" || word == "READ" || word == "APPEND" || word == "NEW" ||
                       word == "PRINT" || word == "SCRATCH" || word == "UNKNOWN";
    // Tested before the path length, so an unknown word neither queues a message nor changes
    // iostat.
    if (!known) return;
    if (PathTooLong(path, iostat)) return;
    recio::OpenOptions options;
    std::string_view f = Trim(form);
    const std::size_t eq = f.find('=');
    // Splits "UNFORMATTED=512" into the record length 512 and the form "UNFORMATTED". The form is
    // not trimmed again after the split, so no blank may stand before the equals sign.
    if (eq != std::string_view::npos) {
        options.recl = RecordLength(f.substr(eq + 1));
        f = f.substr(0, eq);
    }
    options.form = f == "IEEE-UNFORMATTED" ? std::string("UNFORMATTED") : std::string(f);
    const bool batch = BATCHQ();
    options.file = path;
    if (word == "OLD") {
        options.status = "OLD";
    } else if (word == "READ") {
        options.status = "OLD";
        options.action = "READ";
    } else if (word == "APPEND") {
        options.status = "OLD";
        options.position = "APPEND";
    } else if (word == "NEW" || word == "PRINT") {
        options.status = "NEW";
        if (!path.empty()) {
            int renamed = 0;
            // The earlier file has to move away before the open with status NEW: "RUN.LOG" becomes
            // "RUN.LOG.bak", and FILREN first removes an older file of that name. Result 1 only
            // means that there was no earlier file, and the open goes ahead.
            FILREN(path, path + ".bak", renamed);
            if (renamed == -1) {
                std::string text = "RENAME FILE as .BAK FAILED: " + path;
                text.resize(90, ' ');
                BoxUnlessBatch(text, batch);
                // PRSTOP does not return, so the open below is not reached after a failed rename.
                PRSTOP(1);
            }
        }
    } else if (word == "SCRATCH") {
        options.status = "SCRATCH";
        // A scratch file is opened without a name; whatever the caller passed is dropped here.
        options.file.clear();
    } else {
        options.status = "UNKNOWN";
    }
    iostat = recio::open(unit, options);
    // Positions the unit at the start of the file. APPEND is left out because a rewind would undo
    // the position at the end, and a failed open leaves nothing to rewind.
    if (iostat == 0 && word != "APPEND") recio::rewind(unit);
}

void FILOPR(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat) {
    FILOPN(unit, directory, name, extension, Trim(status) == "OLD" ? "READ" : status, form, iostat);
}

void FILOPF(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, int& iostat) {
    // PRINT takes the same branch as NEW in FILOPN, so an earlier file is kept as ".bak" here too.
    FILOPN(unit, directory, name, extension, Trim(status) == "NEW" ? "PRINT" : status, "FORMATTED",
           iostat);
}

void FILCLS(std::int32_t unit, int& iostat) { iostat = recio::close(unit, "KEEP"); }
void UNICLS(std::int32_t unit, int& iostat) { iostat = recio::close(unit, "KEEP"); }

void FILREN(std::string_view old_name, std::string_view new_name, int& status) {
    const std::string_view o = Trim(old_name), n = Trim(new_name);
    if (o.size() > kMaxPath || n.size() > kMaxPath) {
        status = -2;
        return;
    }
    // The extra element keeps data() pointing at real storage even when a trimmed name is empty.
    std::vector<std::int32_t> ow(o.size() + 1), nw(n.size() + 1);
    SyToWords(o, ow.data());
    SyToWords(n, nw.data());
    std::int32_t result = 0;
    SYRENM(ow.data(), static_cast<std::int32_t>(o.size()), nw.data(),
           static_cast<std::int32_t>(n.size()), result);
    status = result;
}

void DIROPN(std::int32_t unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::int32_t record_words,
            std::string_view form, int& iostat) {
    const std::string path = Joined(directory, name, extension);
    const std::string_view word = Trim(status);
    const std::string_view f = Trim(form);
    recio::OpenOptions options;
    options.access = "DIRECT";
    options.form = std::string(f);
    // The unit of the length depends on the form: 128 gives 512 bytes for UNFORMATTED but stays
    // 128 characters for FORMATTED.
    options.recl = f == "UNFORMATTED" ? 4 * record_words : record_words;
    options.status = std::string(word);
    // A scratch file has no name, so the length check, the file name and the ".bak" step apply
    // only to the other status words.
    if (word != "SCRATCH") {
        if (PathTooLong(path, iostat)) return;
        options.file = path;
        if (word == "NEW" && !path.empty()) {
            int renamed = 0;
            FILREN(path, path + ".bak", renamed);
        }
    }
    iostat = recio::open(unit, options);
}

void DIRRW(std::string_view mode, std::int32_t unit, std::int32_t record, std::int32_t* data,
           std::int32_t nwords, int& status) {
    // A negative count is taken as zero; converted directly to the unsigned size it would become
    // an enormous byte count.
    const std::size_t bytes = 4u * static_cast<std::size_t>(std::max(nwords, 0));
    // Only the first letter counts, so "WRITE" acts as "W". An empty mode becomes a blank and ends
    // in the -999 branch.
    const char m = mode.empty() ? ' ' : mode[0];
    if (m == 'W') {
        status = recio::write_direct(unit, record, data, bytes);
    } else if (m == 'R') {
        status = recio::read_direct(unit, record, data, bytes);
        // Only the end-of-file status is translated; other read results reach the caller
        // unchanged.
        if (status == recio::kEndOfFile) status = -3;
    } else {
        status = -999;
    }
}

void DIRCLS(std::int32_t unit, int& iostat) { iostat = recio::close(unit, "KEEP"); }

// OUTNAME selects one of three ways: blank opens the program name with ".MLG", NOOPEN leaves the
// unit unopened, and any other text is the file name itself. The local file serves only the error
// messages.
void MLGOPN(std::string_view program_name, std::int32_t unit) {
    std::string outname(90, ' ');
    PARSTO("GET", "OUTNAME", outname);
    const std::string_view out = Trim(outname);
    std::string file;
    int iostat = 0;
    if (out.empty()) {
        file = std::string(Trim(program_name)) + ".MLG";
        FILOPF(unit, " ", program_name, ".MLG", "NEW", iostat);
    } else if (out == "NOOPEN") {
        return;
    } else {
        file = std::string(out);
        recio::Inquiry inq;
        recio::inquire_file(out, inq);
        // A log that is already open is left alone, because opening it again as NEW would first
        // rename the file in use to ".bak".
        if (inq.opened) return;
        FILOPF(unit, " ", out, " ", "NEW", iostat);
    }
    if (iostat == 0) return;
    const bool batch = BATCHQ();
    std::string text = "Error opening " + file;
    text.resize(90, ' ');
    BoxUnlessBatch(text, batch);
    std::string reason(90, ' ');
    IOSTXT(iostat, reason);
    BoxUnlessBatch(reason, batch);
    // A batch run shows no boxes: the reason the run ends goes to standard error.
    if (batch) {
        // With the error code argument, absolute reports a failure through ec instead of throwing,
        // so the message is still written and the stop below is reached.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
        std::fprintf(stderr, "The message log %s cannot be created in the folder %s (status %s)\n", file.c_str(),
                     folder.c_str(), std::string(Trim(reason)).c_str());
    }
    PRSTOP(1);
}

void INPOPN(std::string_view, std::int32_t unit) {
    // One character more than the path limit: a longer name still arrives with 256 characters and
    // is refused by FILOPN, instead of being cut to 255 and opening another file.
    std::string inpname(256, ' ');
    PARSTO("GET", "INPNAME", inpname);
    const std::string_view in = Trim(inpname);
    // Without INPNAME the unit stays unopened and the program goes on.
    if (in.empty()) return;
    int iostat = 0;
    FILOPN(unit, " ", in, " ", "READ", "FORMATTED", iostat);
    if (iostat == 0) return;
    std::string text = "Error opening " + std::string(in);
    text.resize(256, ' ');
    AIMSGB(kWdMsgError, text, static_cast<std::int32_t>(text.size()));
    IOSTXT(iostat, text);
    BoxUnlessBatch(text, BATCHQ());
    PRSTOP(1);
}

void TMPNAM(std::string& prefix) {
    if (!state.tmp_done) {
        constexpr std::size_t kPrefix = 80;
        std::string dir(kMaxPath, ' ');
        ENVGET("TMPDIR", dir);
        std::string user(20, ' ');
        USRNAM(user);
        if (LENSTR(user) == 0) Fill(user, "TMP");
        std::int32_t pid = 0;
        SYGPID(pid);
        char digits[16];
        // Ten digits with leading zeros make the last four start at offset 6: process id 12345
        // gives "0000012345", of which "2345" is used.
        std::snprintf(digits, sizeof digits, "%010d", pid);
        std::string directory(Trim(dir));
        if (!directory.empty()) directory += '/';
        // The limit covers all three parts. With user "TMP" and four digits, 73 characters remain
        // for the directory including its slash.
        if (Joined(directory, user, digits + 6).size() > kPrefix) {
            // Cut, the prefix would name files in another directory: the directory is not
            // used, as if TMPDIR were not set, and the user is told.
            WdMsgQueue("Scratch directory TMPDIR too long for the 80-character scratch prefix, not used:\n");
            WdMsgQueue(directory.substr(0, 72) + "...\n");
            WdMsgOut(2);
            directory.clear();
        }
        state.tmp_prefix.assign(kPrefix, ' ');
        FILNAM(directory, user, digits + 6, state.tmp_prefix);
        state.tmp_done = true;
    }
    // The caller's text keeps its own size, so one shorter than the prefix receives a cut prefix.
    Fill(prefix, Trim(state.tmp_prefix));
}

void ENVGET(std::string_view name, std::string& value) {
    // Blanking first makes the early return below look the same as a variable that is not set.
    Fill(value, "");
    const std::string_view n = Trim(name);
    if (n.size() > kMaxPath || value.empty()) return;
    std::vector<std::int32_t> nw(n.size() + 1), vw(value.size(), 0);
    SyToWords(n, nw.data());
    // Passed in as the room available in vw, then used after the call as the number of characters
    // to convert back.
    std::int32_t length = static_cast<std::int32_t>(value.size());
    SYGENV(nw.data(), static_cast<std::int32_t>(n.size()), vw.data(), length);
    Fill(value, SyFromWords(vw.data(), length));
}

void IOSTXT(std::int32_t iostat, std::string& text) {
    Fill(text, "");
    for (const Entry& e : kIoTexts) {
        if (e.number != iostat) continue;
        char entry[80];
        std::snprintf(entry, sizeof entry, "%6d:%s", e.number, e.text);
        Fill(text, entry);
        return;
    }
    std::string t = "OPERATING SYSTEM MESSAGE NO.:";
    // The message has 29 characters and the number 7 more, so the number is added only when all 36
    // fit.
    if (text.size() >= 36) {
        char number[16];
        std::snprintf(number, sizeof number, " %6d", iostat);
        // A number wider than six places is replaced by asterisks to keep the field at seven
        // characters: 1234567 gives a blank and "******".
        if (std::strlen(number) > 7) std::memset(number + 1, '*', 6), number[7] = '\0';
        t += number;
    }
    Fill(text, t);
}

// "ABCD" packs to 0x41424344, and places beyond the end of the text count as blanks, so "AB" gives
// 0x41422020. Dropping the eighth bit of each character also keeps every word non-negative.
void CHPACK(std::int32_t* words, std::string_view text, std::int32_t nwords) {
    for (std::int32_t i = 0; i < nwords; ++i) {
        std::uint32_t w = 0;
        for (int j = 0; j < 4; ++j) {
            const std::size_t p = static_cast<std::size_t>(4 * i + j);
            const unsigned char c = p < text.size() ? static_cast<unsigned char>(text[p]) : ' ';
            w = (w << 8) | (c % 128u);
        }
        words[i] = static_cast<std::int32_t>(w);
    }
}

void CHUNPK(std::string& text, const std::int32_t* words, std::int32_t nwords) {
    Fill(text, "");
    const std::int32_t len = static_cast<std::int32_t>(text.size());
    // Rounds the text length up to whole words so that no more words are read than the text can
    // hold: a length of 10 needs 3.
    const std::int32_t m = std::min(nwords, (len - 1) / 4 + 1);
    for (std::int32_t i = 0; i < m; ++i) {
        const std::uint32_t w = static_cast<std::uint32_t>(words[i]);
        for (int j = 0; j < 4; ++j) {
            const std::int32_t p = 4 * i + j;
            // The last word may fit only in part: with length 10, the third word supplies two
            // characters. All eight bits are taken, so words not made by CHPACK can give
            // characters above 127.
            if (p < len) text[static_cast<std::size_t>(p)] = static_cast<char>((w >> (24 - 8 * j)) & 0xFFu);
        }
    }
}

// After this, the next TMPNAM call reads TMPDIR, the user and the process id again. Open units are
// not touched.
void AuxFilesReset() { state = FileState{}; }

}  // namespace quillane
