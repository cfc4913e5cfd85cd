// cmake/fuzz/replay.cpp: the main of a harness built as a plain program. It replays every file of
// the folders (and files) it is given through the harness, in name order, once each, so a test
// run repeats the corpus deterministically. With --seeds DIR it first lets the harness write its
// seed files into DIR and replays them too. Exit 0 when every input came back; a harness that
// finds a fault aborts. An input that takes over 10 s is reported and fails the run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc) {
            fs::path dir = fs::absolute(argv[++i]);
            if (QuillaneFuzzSeeds) {
                std::error_code ec;
                fs::remove_all(dir, ec);
                fs::create_directories(dir, ec);
                QuillaneFuzzSeeds(dir.c_str());   // (in the harness's scratch folder, where it stays)
                roots.push_back(dir.string());
            }
            continue;
        }
        roots.push_back(fs::absolute(a).string());
    }
    for (const std::string& r : roots) {
        std::error_code ec;
        if (fs::is_directory(r, ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(r, ec))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::exists(r, ec)) {
            inputs.emplace_back(r);
        } else {
            std::fprintf(stderr, "replay: %s: no such file or folder\n", r.c_str());
            return 2;
        }
    }

    // The readers' own messages go to standard output; keep them out of the way unless asked for.
    const bool verbose = std::getenv("QUILLANE_FUZZ_VERBOSE") != nullptr;
    if (!verbose) {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    int slow = 0;
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay: %s\n", p.c_str());
        const auto t0 = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s > 10.0) {
            std::fprintf(stderr, "replay: %s took %.1f s (a hang)\n", p.c_str(), s);
            ++slow;
        }
    }
    std::fprintf(stderr, "replay: %zu inputs replayed, %d too slow\n", inputs.size(), slow);
    return slow == 0 ? 0 : 1;
}
