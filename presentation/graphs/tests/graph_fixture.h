// Fixture of the graph kinds' tests: a new model file with its start-up settings and a data set,
// the display manager started on a captured hardcopy device with the displays "QUILLANE GRAPH"
// and "PHASE", and the DISPLAY callback's preparation of a graph around each kind's call; what
// was drawn is read back through the display manager's own readers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/core/testing/capture.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "presentation/graphs/graphs.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "shell/results/tests/second_order.h"

namespace quillane::graphtest {

using Lines = std::vector<std::string>;
using shelltest::Messages;

inline std::string Trim(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }
inline std::string Pad(std::string_view s, std::size_t n) {
    std::string t(s.substr(0, std::min(n, s.size())));
    t.resize(n, ' ');
    return t;
}

// One curve of a graph as the display manager holds it.
struct Drawn {
    std::string legend;
    std::vector<float> x, y;
};

class GraphKindTest : public shelltest::ModelTest {
protected:
    static constexpr std::int32_t kPrinter = 6;
    void SetUp() override {
        ModelTest::SetUp();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        PCSETI(14, st);
        ASSERT_EQ(st, 0);
        RSSUPP("COMMON", 0, 0, "Common", 0, 1, "01-JAN-2024", 0, st);
        RSSUPP("BODY1", 1, 1, "Body 1", 1, 2, "01-JAN-2024", 0, st);
        NewDataSetDirectory(2, true);   // with the function table of the response spectra
        MakeCurrent(2);

        VxResetForTests();
        capture::Reset();
        VxInstallDriver(VxDriverNumber(kPrinter), capture::CAPDRV);
        capture::For(VxDriverNumber(kPrinter)).describe_reals = {1.4142f, 1.0f, 1.0f, 0.2f, 0.0005f};
        KestraResetForTests();
        DWINIT("QUILLANE", "1.0", "", 18, st);
        ASSERT_EQ(st, 0);
        DWSDEV(kPrinter, st);
        ASSERT_EQ(st, 0);
        DWNDIS("GRAPH", "QUILLANE GRAPH", st);
        DWNDIS("GRAPH", "PHASE", st);
        ASSERT_EQ(st, 0);
        Messages().clear();
    }
    void TearDown() override {
        KestraResetForTests();
        VxResetForTests();
        capture::Reset();
        ModelTest::TearDown();
    }

    // The DISPLAY callback's preparation: curves and vectors emptied, the graph display
    // initialised, drawing begun and the display begun with adjusted axis limits.
    static void Begin() {
        DWKCUR(-1);
        DWKVEC(-1);
        std::int32_t st = 0;
        DWIDIS("GRAPH", "QUILLANE GRAPH", st);
        ASSERT_EQ(st, 0);
        DWBDRW(st);
        ASSERT_EQ(st, 0);
        DWBDIS("GRAPH", "QUILLANE GRAPH", st);
        ASSERT_EQ(st, 0);
        std::string adjust = "Adjust";
        DWOGAD("PUT", adjust);
    }
    static void End() {
        std::int32_t st = 0;
        DWEDIS(st);
        DWEDRW(st);
    }

    // A first-order transfer function (created when new) with values at the direction.
    static void Store(const char* name, float direction, const std::vector<float>& w,
                      const std::vector<float>& re, const std::vector<float>& im, float froude = 0.0f,
                      const char* type = "RES-VAR", const char* description = "A response",
                      std::int32_t complex_flag = 1) {
        std::string t = Pad(type, 16);
        std::string text[3] = {Pad(description, 46), Pad("Angular frequency (rad/s)", 46), Pad(" ", 46)};
        std::int32_t flag = complex_flag, st = 0, n = static_cast<std::int32_t>(w.size());
        float depth = 0.0f;
        RSTRCC("PUT", name, t, text, flag, depth, st);
        ASSERT_EQ(st, 0);
        RSTRDP(name, direction, froude, n, w.data(), re.data(), im.data(), st);
        ASSERT_EQ(st, 0);
    }

    // A second-order transfer function (created when new) with the frequency pairs (w1, w2, re, im)
    // at the direction pair.
    static void StoreSecondOrder(const char* name, float d1, float d2, const std::vector<std::array<float, 4>>& pairs,
                                 std::int32_t complex_flag = 1) {
        shelltest::StoreSecondOrder(name, "MOTION-DIF", "A second-order motion", d1, d2, pairs, complex_flag);
    }

    static std::int32_t Slot(std::string_view name) {
        std::int32_t type = 0, slot = 0, st = 0;
        DWWFND("GRAPH", name, type, slot, st);
        return slot;
    }
    static std::vector<float> Values(std::int32_t id) {
        std::int32_t n = DWWVLN(id), st = 0;
        std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
        if (n > 0) DWWGVR(id, 1, n, v.data(), st);
        return v;
    }
    // The curves of a graph display in the order they were added.
    static std::vector<Drawn> Curves(std::string_view display) {
        const kestra_detail::Graph& g = kestra_detail::Kes().graphs[static_cast<std::size_t>(Slot(display))];
        std::vector<Drawn> out;
        for (std::int32_t k = 0; k < g.curve_count; ++k) out.push_back(Curve(g.curve_ids[static_cast<std::size_t>(k)]));
        return out;
    }
    static Drawn Curve(std::int32_t id) {
        std::int32_t st = 0, x = -1, y = -1;
        DWWNCU(id, st);
        DWOARR("GET", "X", x);
        DWOARR("GET", "Y", y);
        std::string legend(60, ' ');
        DWOLEG("GET", legend);
        return {Trim(legend), Values(x), Values(y)};
    }
    static std::string Title(std::int32_t n) {
        std::string t(80, ' ');
        DWOTIT("GET", n, t);
        return Trim(t);
    }
    static std::string AxisTitle(std::string_view axis) {
        std::string t(60, ' ');
        DWOATI("GET", axis, t);
        return Trim(t);
    }
    struct Limits {
        bool fixed;
        float low, high, step;
    };
    static Limits AxisLimits(std::string_view axis) {
        Limits l{};
        DWOALM("GET", axis, l.fixed, l.low, l.high, l.step);
        return l;
    }
    static std::array<float, 4> Viewport(std::string_view display) {
        return kestra_detail::Kes().displays[1][static_cast<std::size_t>(Slot(display))].viewport;
    }
    static void Set(const char* key, std::int32_t value) { DACHIC(key, value); }

    // The messages since the last call, one entry a line, without the severity columns.
    static Lines Told() {
        Lines lines = shelltest::MessageLines();
        std::erase(lines, "Online printer connected");   // the captured printer's greeting at every opening
        return lines;
    }
};

}  // namespace quillane::graphtest
