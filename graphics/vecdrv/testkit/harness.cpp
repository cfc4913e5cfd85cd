// graphics/vecdrv/testkit/harness.cpp: the vector-file drivers' test harness.
#include "graphics/vecdrv/testkit/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quillane::vdtest {

// Turns test calls and replayed script lines into the four entry operations: 1 prepares, 2
// executes, 3 releases and 4 controls. Control requests travel in VxControl(), with VxBuffer()
// holding the longer arguments and replies, while drawing commands go through VxBuffer() and meet
// in ExecuteDeclared, which checks the answer word. Replay parses a stream and calls the same
// public methods, so scripted and coded tests share one path. ScratchFile supplies the output
// descriptor and hands back what was written since the last look.
std::vector<std::int32_t> PackText(std::string_view text) {
    std::vector<std::int32_t> words;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Plain char may be signed, so without the cast a byte of 0x80 or above would set the high
        // bits of the word. "Hi!" packs to 0x4869, 0x2100; the odd last character leaves bits 0-7
        // zero.
        std::int32_t w = static_cast<unsigned char>(text[i]) << 8;
        if (i + 1 < text.size()) w |= static_cast<unsigned char>(text[i + 1]);
        words.push_back(w);
    }
    return words;
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ScratchFile::ScratchFile(std::string_view stem) {
    // One counter serves all objects, so two files with the same stem differ within a process; the
    // process id keeps parallel test runs apart.
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            (std::string(stem) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    // A failed open does not throw: fd_ is then negative, which the destructor tests before
    // closing.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

ScratchFile::~ScratchFile() {
    if (fd_ >= 0) ::close(fd_);
    // The error_code overloads keep a missing file, such as a .bak that was never made, from
    // throwing inside the destructor.
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    // A driver opening the file by name keeps the empty one it found as <name>.bak.
    std::filesystem::remove(std::filesystem::path(path_.string() + ".bak"), ec);
}

void ScratchFile::Empty() {
    // Truncation leaves the descriptor's offset where it was; without the rewind the next write
    // would land there and put a gap of zero bytes in front.
    if (::ftruncate(fd_, 0) == 0) ::lseek(fd_, 0, SEEK_SET);
    seen_ = 0;
}

std::string ScratchFile::Fresh() {
    const std::string all = Contents();
    // With 10 bytes seen and 14 in the file this yields the last 4. The min covers a file that has
    // become shorter than seen_, where substr would throw; the result is then empty.
    std::string fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
}

void Harness::Prepare() {
    std::int32_t op = 1;
    entry_(op);
}

void Harness::Release() {
    std::int32_t op = 3;
    entry_(op);
}

void Harness::Control(std::int32_t control_word) {
    VxControl().control_word = control_word;
    std::int32_t op = 4;
    entry_(op);
}

std::int32_t Harness::Open(const std::vector<std::int32_t>& options, std::int32_t variant) {
    Prepare();
    VxControlArea& c = VxControl();
    // driver_status carries the variant in, so it is set after Prepare and just before the open
    // request. The value returned comes from the separate status request.
    c.driver_status = variant;
    c.param.fill(0);
    c.param[2] = 90 * 256 + 2;
    // Option word 1 lands in param[6] and word 10 in param[15]. Missing options stay 0 from the
    // fill, and words past the tenth are dropped.
    for (std::size_t k = 0; k < options.size() && k < 10; ++k) c.param[6 + k] = options[k];
    Control(16 * 256 + 0);
    return Status();
}

std::int32_t Harness::Status() {
    // Cleared first so that a value left by an earlier request, such as the variant from Open,
    // cannot pass for the driver's report.
    VxControl().driver_status = 0;
    Control(1 * 256 + 3);
    return VxControl().driver_status;
}

void Harness::Flush() {
    VxControl().driver_status = 0;
    Control(7);
}

void Harness::Describe(std::int32_t words, std::int32_t reals, std::vector<std::int32_t>& out_words,
                       std::vector<float>& out_reals) {
    std::int32_t* b = VxBuffer();
    // Presets the whole buffer so that words the driver leaves unwritten show up as -7 in
    // out_words.
    std::fill(b, b + kVxBufferWords, -7);
    VxControlArea& c = VxControl();
    c.driver_status = words;
    c.param[1] = 1;
    c.param[2] = reals;
    c.param[3] = kVxRealAnswer;
    Control(4 * 256 + 1);
    // The request goes out unclamped, but the copy stops before the reals begin, and a negative
    // count gives an empty list. The reals are likewise limited to 40.
    out_words.assign(b + 1, b + 1 + std::clamp(words, 0, kVxRealAnswer - 1));
    out_reals.clear();
    for (int i = 0; i < std::clamp(reals, 0, 40); ++i)
        out_reals.push_back(VxWordReal(b[kVxRealAnswer + i]));
}

void Harness::Escape(std::int32_t function, const std::vector<std::int32_t>& ints,
                     const std::vector<float>& reals) {
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    c.driver_status = function;
    c.param.fill(0);
    c.param[1] = static_cast<std::int32_t>(ints.size());
    c.param[3] = static_cast<std::int32_t>(reals.size());
    // Integers start at word 1 and reals at kVxRealAnswer. Other buffer words keep their earlier
    // contents, so the counts in param[1] and param[3] mark what belongs to this call.
    for (std::size_t i = 0; i < ints.size(); ++i) b[1 + i] = ints[i];
    for (std::size_t i = 0; i < reals.size(); ++i) b[kVxRealAnswer + i] = VxRealWord(reals[i]);
    Control(9);
}

void Harness::ExecuteDeclared(const std::vector<std::int32_t>& words, std::int32_t declared) {
    std::int32_t* b = VxBuffer();
    // Word 0 holds the declared count, leaving kVxBufferWords - 1 places; words beyond that are
    // not copied. The declared count is sent as given.
    const std::size_t n = std::min<std::size_t>(words.size(), kVxBufferWords - 1);
    b[0] = declared;
    std::copy(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), b + 1);
    // Reset before each execute, so a nonzero value afterwards stems from this call. It is
    // recorded rather than thrown, and a test has to look at Problems().
    VxAnswer() = 0;
    std::int32_t op = 2;
    entry_(op);
    if (VxAnswer() != 0)
        problems_.push_back("answer word " + std::to_string(VxAnswer()) + " after command word " +
                            std::to_string(words.empty() ? 0 : words[0]));
}

void Harness::Execute(const std::vector<std::int32_t>& words) {
    ExecuteDeclared(words, static_cast<std::int32_t>(words.size()));
}

void Harness::Command(std::int32_t opcode, std::int32_t subtype, std::int32_t value,
                      const std::vector<Operand>& operands) {
    // Opcode and sub-type must each stay within 0-15, since the sum carries into the next field
    // otherwise. A draw, opcode 5 with sub-type 3, gives 5 + 48 = 53.
    std::vector<std::int32_t> words{opcode + 16 * subtype + 256 * value};
    for (const Operand& o : operands) {
        if (const auto* i = std::get_if<std::int32_t>(&o))
            words.push_back(*i);
        else
            words.push_back(VxRealWord(std::get<float>(o)));
    }
    Execute(words);
}

void Harness::Point(std::int32_t subtype, float x, float y, float z) {
    Command(5, subtype, 0, {x, y, z});
}

void Harness::Window(const float (&box)[6]) {
    Command(4, 10, 0, {box[0], box[1], box[2], box[3], box[4], box[5]});
}

void Harness::Viewport(const float (&box)[6]) {
    Command(4, 8, 0, {box[0], box[1], box[2], box[3], box[4], box[5]});
}

void Harness::Text(float x, float y, float ux, float uy, float ex, float ey,
                   std::string_view text) {
    Move(x, y);
    Point(9, ux, uy);
    Point(5, ex, ey);
    // Opcode 7, sub-type 1, with the byte count as value, because the packed words alone cannot
    // tell an odd length from an even one. "Hi!" gives 23 + 768 = 791 and two text words.
    std::vector<std::int32_t> words{7 + 16 + 256 * static_cast<std::int32_t>(text.size())};
    for (std::int32_t w : PackText(text)) words.push_back(w);
    Execute(words);
}

void Harness::PresenceInquiry() { Execute({0}); }

void Harness::Replay(const std::string& path, std::int32_t fd) {
    std::ifstream in(path);
    if (!in) {
        problems_.push_back("cannot read " + path);
        return;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++number;
        // Cuts at the first '#' anywhere, so a text command cannot contain that character.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        std::vector<std::string> args;
        for (std::string a; words >> a;) args.push_back(a);
        // Missing arguments read as 0; malformed ones throw and reach the catch below.
        auto real = [&](std::size_t i) { return i < args.size() ? std::stof(args[i]) : 0.0f; };
        auto integer = [&](std::size_t i) { return i < args.size() ? std::stoi(args[i]) : 0; };
        try {
            if (verb == "open") {
                std::vector<std::int32_t> options;
                for (const std::string& a : args) options.push_back(a == "fd" ? fd : std::stoi(a));
                Open(options);
            } else if (verb == "describe") {
                std::vector<std::int32_t> w;
                std::vector<float> r;
                Describe(integer(0), integer(1), w, r);
            } else if (verb == "status") {
                Status();
            } else if (verb == "flush") {
                Flush();
            } else if (verb == "prepare") {
                Prepare();
            } else if (verb == "release") {
                Release();
            } else if (verb == "inquiry") {
                PresenceInquiry();
            } else if (verb == "escape") {
                std::vector<std::int32_t> ints;
                std::vector<float> reals;
                // Reads tag and value pairs after the function number; an unpaired last word or a
                // tag other than i or r is ignored.
                for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
                    if (args[i] == "i") ints.push_back(integer(i + 1));
                    if (args[i] == "r") reals.push_back(real(i + 1));
                }
                Escape(integer(0), ints, reals);
            } else if (verb == "move" || verb == "draw" || verb == "endpoint" ||
                       verb == "centre") {
                const std::int32_t sub = verb == "move" ? 0 : verb == "draw" ? 3
                                       : verb == "endpoint" ? 5 : 9;
                Point(sub, real(0), real(1));
            } else if (verb == "window" || verb == "viewport") {
                const float box[6] = {real(0), real(1), real(2), real(3), real(4), real(5)};
                if (verb == "window")
                    Window(box);
                else
                    Viewport(box);
            } else if (verb == "markersize") {
                Command(4, 6, 0, {real(0)});
            } else if (verb == "text") {
                std::string text;
                // Rejoins the words with single spaces, so runs of blanks in the stream collapse
                // to one.
                for (std::size_t i = 6; i < args.size(); ++i) text += (i > 6 ? " " : "") + args[i];
                Text(real(0), real(1), real(2), real(3), real(4), real(5), text);
            } else if (verb == "cmd") {
                std::vector<Operand> operands;
                for (std::size_t i = 3; i < args.size(); ++i) {
                    // The spelling picks the type: "5" is sent as an integer, "5.0" and "5e0" as
                    // reals.
                    if (args[i].find_first_of(".eE") != std::string::npos)
                        operands.emplace_back(std::stof(args[i]));
                    else
                        operands.emplace_back(static_cast<std::int32_t>(std::stoi(args[i])));
                }
                Command(integer(0), integer(1), integer(2), operands);
            } else {
                problems_.push_back(path + ":" + std::to_string(number) + ": unknown " + verb);
            }
        } catch (const std::exception&) {
            problems_.push_back(path + ":" + std::to_string(number) + ": unreadable");
        }
    }
}

}  // namespace quillane::vdtest
