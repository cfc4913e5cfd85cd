// WAVESP loaded by name from the shared library, as another program would.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "wavespec/wavespec.h"

namespace {

using WavespC = void (*)(const std::int32_t*, const std::int32_t*, const float*, float*, float*,
                         float*, float*, float*, const float*, const float*, const float*,
                         const float*, const float*, std::int32_t*);

// One in-process call supplies the expected numbers; the loop then repeats it through each
// exported name, passing every argument by pointer as the function type above requires.
TEST(WavespExport, LoadableByBothNames) {
    // RTLD_NOW resolves undefined functions during the load, so a missing dependency fails here
    // and not at the first call. RTLD_LOCAL keeps the library's symbols out of later lookups by
    // other objects.
    void* lib = dlopen(WAVESP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    const std::vector<float> w = {0.4f, 0.6f, 0.8f};
    std::vector<float> reference(3);
    float hs = 4, period = 8, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
    quillane::WAVESP(2, 3, w.data(), reference.data(), hs, period, alpha, wp, 0, 3.3f, 0.07f,
                     0.09f, 9.81f, ierr);
    for (const char* name : {"WAVESP", "wavesp_"}) {
        SCOPED_TRACE(name);
        auto wavesp = reinterpret_cast<WavespC>(dlsym(lib, name));
        ASSERT_NE(wavesp, nullptr);
        const std::int32_t code = 2, n = 3;
        const float u = 0, gamma = 3.3f, sa = 0.07f, sb = 0.09f, g = 9.81f;
        float h = 4, t = 8, a = 0, p = 0;
        std::int32_t e = 0;
        // Outputs and status are declared anew for each name, so the second one cannot pass on
        // values left by the first.
        std::vector<float> s(3);
        wavesp(&code, &n, w.data(), s.data(), &h, &t, &a, &p, &u, &gamma, &sa, &sb, &g, &e);
        // Equality is exact: both routes must give the same floats, with no tolerance for
        // rounding.
        EXPECT_EQ(s, reference);
        EXPECT_EQ(p, wp);
        EXPECT_EQ(a, alpha);
        // A spectrum code of 9 must be refused through the status argument.
        const std::int32_t unknown = 9;
        wavesp(&unknown, &n, w.data(), s.data(), &h, &t, &a, &p, &u, &gamma, &sa, &sb, &g, &e);
        EXPECT_EQ(e, -1);
    }
    dlclose(lib);
}

// The library shows other programs the routine and nothing else: its dynamic symbol table
// defines exactly the two names (listed by the binary tools, when installed).
TEST(WavespExport, ExportsOnlyTheTwoNames) {
    const std::string command =
        std::string("nm -D --defined-only --format=just-symbols '") + WAVESP_LIBRARY + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        // A set ignores the order in which the tool lists the symbols.
        if (!name.empty()) names.insert(name);
    }
    const int status = pclose(pipe);
    // Skipping needs both a failed command and an empty list. An empty list after a successful run
    // still reaches the comparison and fails there.
    if (status != 0 && names.empty()) GTEST_SKIP() << "nm is not available";
    EXPECT_EQ(names, (std::set<std::string>{"WAVESP", "wavesp_"}));
}

}  // namespace
