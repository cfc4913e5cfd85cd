// Fuzz harness: a WAMIT result file from outside. The first byte chooses the writer, the rest is
// the file: it is first read as the reference file (directions and frequencies, WDRESREF records
// on a scratch interface file), then handed to the writer of excitation forces, motions, added
// mass and damping, panel pressures, field points, fluid pressures, fluid velocities (the same
// text on all three axes) or mean drift (horizontal, six modes). A stop is a finding, and so is
// a writer of excitation forces or motions that succeeds while a (period, heading) pair of the
// reference list has no record (a cut file taken as a shorter one).
#include <cstdio>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "import/wamit/tests/fuzz/library_start.h"
#include "import/rif/rif.h"
#include "import/wamit/wamit.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/messag/messag.h"

using namespace quillane;

namespace {


void Library() { wamit_testing::StartLibrary(fuzz::Scratch(), 200000); }

bool Open(int unit, const std::string& path) {
    recio::OpenOptions o;
    o.file = path;
    o.status = "OLD";
    o.action = "READ";
    return recio::open(unit, o) == 0;
}

void Convert(int writer, std::string_view text) {
    const std::string a = fuzz::WriteScratch("in.a", text), b = fuzz::WriteScratch("in.b", text),
                      c = fuzz::WriteScratch("in.c", text);
    std::string status = "SCRATCH";
    OPEN73(1, fuzz::Scratch().string() + "/", "conv", ".kin", status);
    std::int32_t in = 1, out = 1, st = 0;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
    RIFDEF(st);
    if (!Open(36, a)) return;
    std::int32_t references = 0;
    RWRREF(36, 1.0f, 0.001f, references, st);
    recio::rewind(36);
    RWDIMI(1025.0f, 1.0f, 1.0f, 9.81f, 1.0f);
    const float dt = 1.0f, ft = 0.001f;
    const char* type = nullptr;
    switch (writer) {
        case 0: RW1EXF(36, references, dt, ft, st); type = "W1EXFORC"; break;
        case 1: RW1MOT(36, references, dt, ft, st); type = "W1MOTION"; break;
        case 2: RW1MAT(36, "W1MATRIX", references, dt, ft, st); break;
        case 3: RW1PAP(36, "W1PANPRE", references, dt, ft, st); break;
        case 4: RWFKPT(36, st); break;
        case 5: RWFLPR(36, "WFLUIDKN", references, dt, ft, st); break;
        case 6:
            if (Open(37, b) && Open(38, c)) RWFLVE(36, 37, 38, "WFLUIDKN", references, dt, ft, st);
            break;
        case 7: RW2HDR(36, "W2HDRIFT", references, dt, ft, st); break;
        default: RW2MDR(36, "W2MDRIFT", references, dt, ft, st); break;
    }
    if (type && st == 0) {
        std::vector<float> words(40);
        for (std::int32_t r = 1; r <= references; ++r) {
            const std::int32_t keys[2] = {1, r};
            std::int32_t n = 0, gs = 0;
            GRES73(type, n, keys, 2, words.data(), 40, gs);
            if (gs != 0) {
                fuzz::Finding("a WAMIT file without every (period, heading) pair was taken", r);
                break;
            }
        }
    }
    std::int32_t closed = 0;
    CLOS73(0, closed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("wamit_files");
    if (size < 1 || size > 16384) return 0;
    try {
        Library();
        Convert(data[0] % 9, fuzz::Text(data + 1, size - 1));
    } catch (const fuzz::Stopped& s) {
        fuzz::Finding("the WAMIT conversion stopped the program", s.code);
    }
    DhsResetForTests();
    recio::reset();
    return 0;
}

// Small valid files for every writer: the selector byte, then the lines.
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    const std::string forces = "  0.157E+01  0.0E+00  1  1.0  2.0  0.5 -0.25\n 1.57 0 2 1 2 0.5 0.25\n 1.57, 45., 1, 1, 2, 1D0, 2d0\n"
                               " 1.57 45 2 1 2 1 2\n 3.14 0 1 1 2 1 2\n 3.14 0 2 1 2 1 2\n 3.14 45 1 1 2 1 2\n 3.14 45 2 1 2 1 2\n";
    // The same cut at a line end inside its last pair, and a line with text after its values.
    const std::string cut = forces.substr(0, forces.rfind('\n', forces.size() - 2) + 1);
    const std::string junk = " 1.57 0 1 1 2 0.5 0.25NaN\n 1.57 0 2 1 2 0.5 0.25 1.0 2.0\n";
    const std::string points = "1 0.0 0.0 -1.0\n2 1.0 0.0 -1.0\n";
    const std::string matrix = " -1.0 1 1 11.0\n 0.0 1 1 13.0\n 1.57 1 1 1.5 2.5\n 1.57 3 5 3.0 4.0\n 3.14 7 7 1 1\n";
    const std::string field = "1.57 0.0 1 5 0 3.0 4.0\n1.57 0.0 2 5 0 1.0 2.0\n1.57 0.0 3 5 0 1.0 2.0\n";
    const std::string drift = " 1.57 0 0 1 1 0 2.0 0\n 1.57 0 0 2 1 0 3.0 0\n 1.57 0 0 6 1 0 4.0 0\n 1.57 0 0 -4 1 0 4.0 0\n";
    const std::pair<int, const std::string*> seeds[] = {{0, &forces}, {1, &forces}, {2, &matrix}, {3, &forces},
                                                       {4, &points}, {5, &field}, {6, &field}, {7, &drift}, {8, &drift},
                                                       {0, &cut},    {1, &junk},   {5, &cut},    {8, &cut}};
    int n = 0;
    for (const auto& [writer, text] : seeds) {
        const std::string bytes = std::string(1, static_cast<char>(writer)) + *text;
        fuzz::WriteFile(std::string(dir) + "/seed" + std::to_string(++n), bytes);
    }
}
