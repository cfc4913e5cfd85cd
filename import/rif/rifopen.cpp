// import/rif/rifopen.cpp: opening a results interface file for the import, and the record types
// such a file holds. Whatever kind the user names, the readers afterwards see one direct-access
// file on slot 1, as both the library's current input and output file.
#include <array>
#include <string>

#include "database/dalib/dalib.h"
#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "interface_file/library/library.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

struct RecordType {
    const char* name;
    std::int32_t keys;
};
// The record types of a results interface file, in declaration order, with their number of
// key indices.
constexpr std::array<RecordType, 27> kTypes = {{
    {"WGLOBDEF", 0}, {"WBODCON", 1},  {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2},
    {"WBODY", 1},    {"WSECTION", 2}, {"W1SFORCE", 3}, {"W1EXFORC", 2}, {"W1MOTION", 2},
    {"W2HDRIFT", 2}, {"W2MDRIFT", 2}, {"W1MATRIX", 1}, {"WGRESPON", 3}, {"WSCATTER", 2},
    {"W2EXFDIF", 2}, {"W2EXFSUM", 2}, {"W1PANPRE", 3}, {"WPANPRE", 3},  {"IDENT", 0},
    {"WMRPOINT", 1}, {"WRMPOINT", 2}, {"W1RELMOT", 3}, {"W2FLUDIF", 2}, {"W2FLUSUM", 2},
    {"W1SMATRX", 1}, {"W1SEXFRC", 3},
}};

constexpr std::int32_t kSlot = 1;

// A failure to open: the text, then the file's path, at severity 2.
void Refuse(std::string_view text, std::string_view path, std::int32_t& status) {
    MSGPUT(text);
    MSGPUT(rif::Fixed(path, 90));
    MSGUSE(2);
    status = -1;
}

void MakeSlotCurrent() {
    std::int32_t in = kSlot, out = kSlot, st = 0;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
}

// Copies the records of the source (the current input file) to slot 1 up to "IEND". A record
// the source cannot deliver with a positive status is left out and reported; a negative read
// or write status ends the copy with -1.
void CopyRecords(std::int32_t& status) {
    std::vector<float> buffer(rif::kBufferWords);
    for (;;) {
        std::string name(8, ' ');
        std::int32_t words = 0, capacity = rif::kBufferWords, st = 0;
        GREC73(name, words, buffer.data(), capacity, st);
        if (rif::Trim(name) == "IEND") return;
        if (st < 0) {
            status = -1;
            return;
        }
        if (st != 0) {
            MSGPUT("Record $$$$$$$$ of the Result Interface File is not copied, read status $$$$$");
            MSGFTX(rif::Fixed(name, 8));
            MSGFIN(st);
            MSGUSE(2);
            continue;
        }
        std::int32_t ndim = words, put = 0;
        PRES73(name, words, buffer.data(), ndim, put);
        if (put < 0) {
            status = -1;
            return;
        }
    }
}

}  // namespace

void RIFDEF(std::int32_t& status) {
    status = 0;
    const std::int32_t ranges[3] = {10, 12, 10};
    for (const RecordType& t : kTypes) {
        std::int32_t st = 0;
        PTAB73(t.name, ranges, t.keys, st);
        if (st < 0) {
            status = st;
            return;
        }
    }
}

void RIFOPN(std::string_view prefix, std::string_view name, std::string_view kind,
            std::int32_t& slot, std::int32_t& status) {
    status = 0;
    slot = kSlot;
    std::int32_t unit = 0;
    DAGEIC("SCRATCH RIF", unit);
    const std::string code = rif::Fixed(kind, 3);
    const std::string extension = "." + code;
    std::string path(90, ' ');
    FILNAM(prefix, name, extension, path);

    if (code == "KIN") {
        std::string word = "OLD";
        OPEN73(kSlot, rif::Trim(prefix), rif::Trim(name), extension, word);
        if (rif::Trim(word) == "EMPTY" || rif::Trim(word) == "ERROR") {
            Refuse("Cannot open Results Interface File", path, status);
            return;
        }
        std::int32_t set = 0, st = 0;
        CSEL73(set, st);
        if (st != 0) {
            Refuse("Cannot set current Result Interface File", path, status);
            return;
        }
        MakeSlotCurrent();
        return;
    }
    if (code != "KIF" && code != "KIU") {
        MSGPUT("Result file $$$ type does not exist");
        MSGFTX(code);
        MSGUSE(2);
        status = -1;
        return;
    }

    const std::string_view mode = code == "KIF" ? "FORMATTED" : "UNFORMATTED";
    int iostat = 0;
    FILOPR(unit, prefix, name, extension, "OLD", mode, iostat);
    if (iostat != 0) {
        Refuse("Cannot open Result Interface File", path, status);
        return;
    }
    // The source is read once: it is detached and closed on every way out.
    auto close_source = [&] {
        std::int32_t detached = -unit, keep = 0, st = 0;
        OBCDIR(detached, mode, keep, "DEFAULT", 0, st);
        int io = 0;
        UNICLS(unit, io);
    };
    std::string word = "SCRATCH";
    OPEN73(kSlot, "", "", ".KIN", word);
    if (rif::Trim(word) == "ERROR") {
        close_source();
        MSGPUT("Cannot open scratch kin file");
        MSGUSE(2);
        status = -1;
        return;
    }
    std::int32_t in = unit, out = kSlot, st = 0;
    OBCDIR(in, mode, out, "OMBRIX", 0, st);
    RIFDEF(st);
    if (st < 0) {
        close_source();
        status = -1;
        return;
    }
    CopyRecords(status);
    close_source();
    MakeSlotCurrent();
    if (status != 0) {
        MSGPUT("Result Interface File cannot be read to its end");
        MSGPUT(rif::Fixed(path, 90));
        MSGUSE(2);
    }
}

}  // namespace quillane
