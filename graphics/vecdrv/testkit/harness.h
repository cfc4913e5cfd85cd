// graphics/vecdrv/testkit/harness.h: drives a vector-file driver entry the way the graphics
// core does: it fills the control area and control buffer, calls the entry with operations 1
// to 4, and checks the driver's side of the protocol: the answer word in front of the control
// buffer stays 0 after every execute, and an execute whose command word is 0 (the core's
// presence inquiry) writes nothing.
//
// Command streams are text files, one command a line ('#' starts a comment):
//   open W1 .. W10         open with option words 1..10 (missing ones 0; "fd" stands for the
//                          descriptor given to Replay), then the status report
//   describe N R           describe asking for N words and R reals
//   status | flush | prepare | release
//   escape F [i V] [r X]   device escape F with an integer and/or a real value
//   move X Y | draw X Y | endpoint X Y | centre X Y      points (sub-types 0, 3, 5, 9)
//   window 6 reals | viewport 6 reals                    source box (4/10), target box (4/8)
//   markersize R           4/6
//   text X Y UX UY EX EY chars...   a move, the up point, the baseline end, then the text
//   cmd OP SUB VALUE [operands]     any command; an operand with '.' or 'e' is a real
//   inquiry                the presence inquiry (command word 0)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "graphics/core/voxa.h"

namespace quillane::vdtest {

using Operand = std::variant<std::int32_t, float>;

// Two characters a word, the first in bits 8-15, the second in bits 0-7.
std::vector<std::int32_t> PackText(std::string_view text);

// The whole file as bytes ("" when it cannot be read).
std::string Slurp(const std::filesystem::path& path);

// A driver's output file for a test: created empty in the temporary folder under the stem, the
// process id and a serial number, open for writing; closed and removed with the object (and the
// copy a driver keeps of it when it opens the name).
class ScratchFile {
public:
    explicit ScratchFile(std::string_view stem);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    std::string Contents() const { return Slurp(path_); }
    // The bytes added since the last call (or since the file was made or emptied).
    std::string Fresh();
    void Empty();   // cuts the file to nothing and rewinds its descriptor

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::size_t seen_ = 0;
};

class Harness {
public:
    explicit Harness(VxDriverEntry entry) : entry_(entry) {}

    void Prepare();
    void Release();
    // Opens with option words 1..10 and the device-code variant; returns the status that the
    // following status report gives.
    std::int32_t Open(const std::vector<std::int32_t>& options, std::int32_t variant = 0);
    std::int32_t Status();
    void Flush();
    // Describe: the integer words from control-buffer word 1 and the reals from word 81.
    void Describe(std::int32_t words, std::int32_t reals, std::vector<std::int32_t>& out_words,
                  std::vector<float>& out_reals);
    void Escape(std::int32_t function, const std::vector<std::int32_t>& ints,
                const std::vector<float>& reals);
    void Control(std::int32_t control_word);

    // Sends words (command word first) with word 0 = their number.
    void Execute(const std::vector<std::int32_t>& words);
    // Sends words but declares only `declared` of them in word 0.
    void ExecuteDeclared(const std::vector<std::int32_t>& words, std::int32_t declared);
    void Command(std::int32_t opcode, std::int32_t subtype, std::int32_t value,
                 const std::vector<Operand>& operands = {});
    void Point(std::int32_t subtype, float x, float y, float z = 0.0f);
    void Move(float x, float y) { Point(0, x, y); }
    void Draw(float x, float y) { Point(3, x, y); }
    void Window(const float (&box)[6]);     // size and centre of x, y, z
    void Viewport(const float (&box)[6]);
    void Text(float x, float y, float ux, float uy, float ex, float ey, std::string_view text);
    void PresenceInquiry();

    // Replays a stream file; fd replaces the word "fd" in open lines. Lines it cannot read are
    // recorded as problems.
    void Replay(const std::string& path, std::int32_t fd);

    // Protocol faults seen so far (empty when the driver kept to the protocol).
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    VxDriverEntry entry_;
    std::vector<std::string> problems_;
};

}  // namespace quillane::vdtest
