// Fuzz harness: a set of WAMIT files from outside, through the whole conversion (geometry file,
// the look-up of the files, the reference file, every writer in its order, the refusals, the
// scaling). The input holds the files one after another, each after a line "@@<extension>"
// (".gdf", ".1" ... ".9"); they are written as "set<extension>" into a folder of this input
// alone. The settings come from a model file made once. A stop is a finding.
#include <filesystem>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "import/wamit/tests/fuzz/library_start.h"
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "import/wamit/wamit.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "support/messag/messag.h"

using namespace quillane;

namespace {

namespace fs = std::filesystem;
constexpr std::int32_t kModelUnit = 9;

const char* const kExtensions[] = {".gdf", ".GDF", ".1", ".2", ".3", ".4", ".5p", ".fpt", ".6",
                                   ".7x", ".7y", ".7z", ".8", ".9"};

// The settings store on a model file of the scratch folder, once a process.
void Settings() {
    static bool done = false;
    if (done) return;
    done = true;
    DSINIT(51, 4, 4, 8, 5, 6, 6, 2097152);
    std::int32_t nd = 50, st = 0;
    DSDBFO(kModelUnit, JNEW, (fuzz::Scratch() / "fuzz.MOD").string(), nd, st);
    std::string name = "Common Data";
    name.resize(80, ' ');
    std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
    DSDIRO(kModelUnit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, st);
    DEDIDT(st);
    DEDYDF(st);
    DADADM(st);
    DADCTB(st);
    DSDIRU(kModelUnit, 1, 0, " ", st);
    DEDCID(st);
    std::int32_t one = 1;
    DASDIR("INSTALL", one);
    DADFRC("TOLER DIR DEG", 0.005f, " ", st);
    DADFRC("TOLERANCE FR", 0.001f, " ", st);
    DADFRC("WATER DENSITY", 1025.0f, " ", st);
    DADFRC("GRAVITY", 9.81f, " ", st);
}

void Library() { wamit_testing::StartLibrary(fuzz::Scratch(), 200000); }

// The files of the input into a fresh folder; text before the first "@@" line is not a file.
void WriteSet(const fs::path& folder, std::string_view text) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    std::string extension, body;
    auto flush = [&] {
        for (const char* e : kExtensions)
            if (extension == e) fuzz::WriteFile(folder / ("set" + extension), body);
        body.clear();
    };
    while (!text.empty()) {
        const auto [line, rest] = fuzz::SplitFirstLine(text);
        const bool last = rest.empty() && text.back() != '\n';
        if (line.substr(0, 2) == "@@") {
            flush();
            extension = std::string(line.substr(2));
        } else {
            body += line;
            if (!last) body += '\n';
        }
        text = rest;
    }
    flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("wamit_conversion");
    if (size > 65536) return 0;
    const fs::path folder = fuzz::Scratch() / "set";
    try {
        Settings();
        Library();
        WriteSet(folder, fuzz::Text(data, size));
        std::int32_t slot = 0, status = 0, st = 0;
        RWCONV(folder.string() + "/", "set", slot, status);
        CLOS73(0, st);
    } catch (const fuzz::Stopped& s) {
        fuzz::Finding("the WAMIT conversion stopped the program", s.code);
    }
    DhsResetForTests();
    recio::reset();
    return 0;
}

// Small sets: two headings and two periods with every writer's file, and the same set with
// the limit marks and reordered lines.
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    std::string three, four, nine, one = " -1.0 1 1 11.0\n 0.0 1 1 13.0\n";
    for (const char* per : {"10.0", "5.0"}) {
        for (const char* beta : {"0.0", "45.0"})
            for (int mode = 1; mode <= 6; ++mode) {
                const std::string m = std::to_string(mode);
                three += std::string(" ") + per + " " + beta + " " + m + " 1.0 0.0 0.5 -0.25\n";
                four += std::string(" ") + per + " " + beta + " " + m + " 1.0 0.0 2.0 " + m + "\n";
                nine += std::string(" ") + per + " " + beta + " " + beta + " " + m + " 1 0 0.1 0\n";
            }
        one += std::string(" ") + per + " 1 1 1.5 2.5\n " + per + " 3 5 3.0 4.0\n";
    }
    const std::string field = "@@.fpt\n1 0.5 1.5 -2.0\n@@.6\n10.0 0.0 1 5 0 3.0 4.0\n";
    const std::string sets[] = {
        "@@.gdf\ntitle\n 2.5 9.80665\n@@.3\n" + three + "@@.4\n" + four + "@@.9\n" + nine + "@@.1\n" + one + field,
        "@@.4\n -1.0 0.0 1 1 0 1 0\n" + four + "@@.1\n" + one,
        "@@.3\n" + three.substr(three.size() / 2) + three.substr(0, three.size() / 2) + "@@.4\n 10.0 0.0 1 NaN 0 1 0\n",
    };
    int n = 0;
    for (const std::string& s : sets) fuzz::WriteFile(std::string(dir) + "/seed" + std::to_string(++n), s);
}
