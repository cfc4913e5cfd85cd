// Fuzz harness: the record structure of files from outside. The first byte chooses how the rest
// is opened: unformatted sequential (length markers, sub-records), or direct access, unformatted
// or formatted, with a record length from the next two bytes. Every record is then read (and some
// again after BACKSPACE or REWIND).
#include <cstring>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "platform/recio/recio.h"

using namespace quillane;

namespace {

constexpr int kUnit = 12;
constexpr int kMaxRecords = 256;

void ReadSequential(const std::string& path) {
    recio::OpenOptions o;
    o.file = path;
    o.status = "OLD";
    o.form = "UNFORMATTED";
    o.action = "READ";
    if (recio::open(kUnit, o) != 0) return;
    std::vector<std::byte> record;
    int n = 0;
    while (n < kMaxRecords && recio::read_record(kUnit, record) == 0) ++n;
    // Back over the last records, then read again into a small buffer.
    for (int k = 0; k < 3; ++k) recio::backspace(kUnit);
    char small[16];
    std::size_t length = 0;
    for (int k = 0; k < 4; ++k)
        if (recio::read_record_into(kUnit, small, sizeof small, length) != 0) break;
    recio::rewind(kUnit);
    if (recio::read_record_into(kUnit, small, sizeof small, length) == 0 && length < sizeof small) {
        std::vector<std::byte> again;
        recio::rewind(kUnit);
        if (recio::read_record(kUnit, again) == 0 && again.size() != length)
            fuzz::Finding("the same record read twice has two lengths", int(length));
    }
    recio::close(kUnit);
}

void ReadDirect(const std::string& path, bool formatted, int recl) {
    recio::OpenOptions o;
    o.file = path;
    o.status = "OLD";
    o.form = formatted ? "FORMATTED" : "UNFORMATTED";
    o.access = "DIRECT";
    o.recl = recl;
    o.action = "READ";
    if (recio::open(kUnit, o) != 0) return;
    std::vector<char> buffer(static_cast<std::size_t>(recl));
    std::string line;
    for (int r = 0; r <= kMaxRecords; ++r) {   // record 0 is refused, then 1, 2, ...
        const int st = formatted ? recio::read_direct_line(kUnit, r, line)
                                 : recio::read_direct(kUnit, r, buffer.data(), buffer.size());
        if (r > 0 && st != 0) break;
    }
    // A read longer than the record length, and one far past the end.
    std::vector<char> longer(static_cast<std::size_t>(recl) + 8);
    recio::read_direct(kUnit, 1, longer.data(), longer.size());
    recio::read_direct(kUnit, 2147483647, buffer.data(), buffer.size());
    recio::close(kUnit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("recio_records");
    if (size < 3) return 0;
    const int mode = data[0] % 3;
    const int recl = 1 + ((data[1] | (data[2] << 8)) % 4096);
    const std::string path = fuzz::WriteScratch("records.bin", fuzz::Text(data + 3, size - 3));
    if (mode == 0) ReadSequential(path);
    else ReadDirect(path, mode == 2, recl);
    return 0;
}

// Seeds made by the layer's own writers: an unformatted file of records of several lengths (also
// one cut into sub-records), and direct-access files of both forms.
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    fuzz::Start("recio_records");
    const std::string base(dir);
    auto seed = [&](const std::string& name, char mode, int recl, const std::string& file) {
        std::string bytes(1, mode);
        bytes += static_cast<char>((recl - 1) & 0xff);
        bytes += static_cast<char>(((recl - 1) >> 8) & 0xff);
        bytes += fuzz::ReadFile(file);
        fuzz::WriteFile(base + "/" + name, bytes);
    };
    for (int sub : {0, 8}) {
        recio::reset();
        if (sub) recio::set_max_subrecord_length(static_cast<std::size_t>(sub));
        recio::OpenOptions o;
        o.file = (fuzz::Scratch() / "seed.unf").string();
        o.status = "REPLACE";
        o.form = "UNFORMATTED";
        recio::open(kUnit, o);
        const char text[] = "WGLOBDEF record of twenty-nine";
        for (std::size_t n : {0u, 1u, 4u, 12u, 29u}) recio::write_record(kUnit, text, n);
        recio::close(kUnit);
        seed(sub ? "unformatted_subrecords" : "unformatted", 0, 1, o.file);
    }
    recio::reset();
    recio::set_max_subrecord_length(2147483639);
    for (bool formatted : {false, true}) {
        recio::OpenOptions o;
        o.file = (fuzz::Scratch() / "seed.dir").string();
        o.status = "REPLACE";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        o.access = "DIRECT";
        o.recl = 24;
        recio::open(kUnit, o);
        for (int r : {1, 2, 5}) {
            const std::string text = "record " + std::to_string(r);
            if (formatted) recio::write_direct_line(kUnit, r, text);
            else recio::write_direct(kUnit, r, text.data(), text.size());
        }
        recio::close(kUnit);
        seed(formatted ? "direct_formatted" : "direct_unformatted", formatted ? 2 : 1, 24, o.file);
    }
    recio::reset();
}
