// Short-term Rice and Rayleigh statistics: levels, exceedances, class tables and the messages
// written to the text unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

constexpr int kUnit = 47;

// Runs RICEST with its messages going to a scratch file, and returns the lines written.
struct RiceRun {
    std::vector<float> prob = std::vector<float>(210, -1.0f);
    std::vector<float> xmid = std::vector<float>(210, -1.0f);
    float pexc = -1, xlev = -1;
    int icopar;
    std::string text;
};
RiceRun ricest(float stesig, int nsig, float m0, float eps, int icopar, float x, float prcent) {
    RiceRun r;
    r.icopar = icopar;
    const std::string path = testing::TempDir() + "ricest.txt";
    recio::OpenOptions options;
    options.file = path;
    options.status = "REPLACE";
    EXPECT_EQ(recio::open(kUnit, options), 0);
    RICEST(stesig, nsig, m0, eps, r.icopar, x, prcent, r.prob.data(), r.xmid.data(), r.pexc,
           r.xlev, kUnit);
    recio::close(kUnit);
    std::FILE* f = std::fopen(path.c_str(), "r");
    char buffer[256];
    while (f != nullptr && std::fgets(buffer, sizeof buffer, f) != nullptr) r.text += buffer;
    if (f != nullptr) std::fclose(f);
    return r;
}

double rayleigh(double x, double m0) { return std::exp(-x * x / (2 * m0)); }
double gaussian(double x, double m0) { return 0.5 * (1 - std::erf(x / std::sqrt(2 * m0))); }

TEST(Ricest, LevelsAndExceedances) {
    const struct {
        const char* what;
        float m0, eps, x, prcent;
        double pexc, xlev;
    } cases[] = {
        {"Rayleigh", 1.0f, 0.05f, 2.0f, 1.0f, rayleigh(2.0, 1.0), 3.0349},
        {"Rayleigh at 0.1", 4.0f, 0.1f, 3.0f, 10.0f, rayleigh(3.0, 4.0), 2 * std::sqrt(2 * std::log(10.0))},
        {"Gaussian peaks", 1.0f, 1.0f, 1.5f, 5.0f, gaussian(1.5, 1.0), 1.6449},
        {"Gaussian, Newton from 0.9 sigma", 1.0f, 1.0f, 1.0f, 20.0f, gaussian(1.0, 1.0), 0.841621},
        {"Gaussian, bisection", 4.0f, 1.0f, 1.0f, 16.0f, gaussian(1.0, 4.0), 2 * 0.994458},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RiceRun r = ricest(0.5f, 20, c.m0, c.eps, 7, c.x, c.prcent);
        EXPECT_NEAR(r.pexc, c.pexc, 1e-5);
        EXPECT_NEAR(r.xlev, c.xlev, 2e-3);
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.prob[0], 0.0f);  // mode 7 computes no class table
    }
    // Just above 0.1 the Rice form takes over.
    const RiceRun rice = ricest(0.5f, 10, 1.0f, 0.1001f, 5, 2.0f, 1.0f);
    EXPECT_GT(std::fabs(rice.pexc - rayleigh(2.0, 1.0)), 1e-4);
    EXPECT_NEAR(rice.pexc, rayleigh(2.0, 1.0), 1e-2);
}

TEST(Ricest, ClassTable) {
    const RiceRun r = ricest(0.5f, 12, 1.0f, 0.05f, 1, 0, 0);
    double sum = 0;
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(r.xmid[i], 0.25f + 0.5f * i);
        EXPECT_NEAR(r.prob[i], rayleigh(0.5 * i, 1) - rayleigh(0.5 * (i + 1), 1), 1e-6);
        sum += r.prob[i];
    }
    EXPECT_NEAR(sum, 1.0 - rayleigh(6.0, 1.0), 1e-6);
    EXPECT_EQ(r.prob[12], -1.0f);
    EXPECT_EQ(r.pexc, 0.0f);
    EXPECT_EQ(r.xlev, 0.0f);
}

TEST(Ricest, InputErrorsAndWarnings) {
    // Too many classes for the caller's arrays: reported, and nothing is written to them.
    RiceRun r = ricest(0.5f, 250, 1.0f, 0.5f, 4, 1.0f, 10.0f);
    EXPECT_NE(r.text.find("E R R O R"), std::string::npos);
    EXPECT_NE(r.text.find("NSIG IS TOO BIG"), std::string::npos);
    EXPECT_EQ(r.prob[0], -1.0f);
    EXPECT_EQ(r.xmid[0], -1.0f);
    EXPECT_EQ(r.pexc, 0.0f);
    EXPECT_EQ(r.xlev, 0.0f);
    // Too few classes: a warning, and the table still ends at NSIG * STESIG.
    r = ricest(0.5f, 10, 4.0f, 0.05f, 1, 0, 0);
    EXPECT_NE(r.text.find("WARNING"), std::string::npos);
    EXPECT_NE(r.text.find("THE HIGHER VALUES OF THE VARIABLE WILL BE MISSING"), std::string::npos);
    EXPECT_FLOAT_EQ(r.xmid[9] + 0.25f, 5.0f);
    // An illegal mode is replaced by 1: the class table only.
    r = ricest(0.5f, 12, 1.0f, 0.05f, 9, 1.0f, 10.0f);
    EXPECT_EQ(r.icopar, 1);
    EXPECT_NE(r.text.find("ICOPAR HAS AN ILLEGAL VALUE."), std::string::npos);
    EXPECT_GT(r.prob[0], 0.0f);
    EXPECT_EQ(r.pexc, 0.0f);
    EXPECT_EQ(r.xlev, 0.0f);
    // The other checks only report.
    r = ricest(-0.5f, 12, 1.0f, 1.5f, 5, 1.0f, 120.0f);
    for (const char* line : {"STESIG HAS BEEN GIVEN A NEGATIVE VALUE",
                             "EPSLON IS NEGATIVE OR GREATER THAN ONE",
                             "  PRCENT IS NEGATIVE OR GREATER THAN 100"}) {
        EXPECT_NE(r.text.find(line), std::string::npos) << line;
    }
}

TEST(Newtit, StatusesOfOneStep) {
    // Converges on x^2 - 2 with the absolute test.
    float x = 1.0f;
    int maxit = 20, istat = 0;
    do {
        NEWTIT(x, x * x - 2.0f, 2.0f * x, 1e-6f, maxit, istat);
    } while (istat == 1);
    EXPECT_EQ(istat, 2);
    EXPECT_NEAR(x, 1.4142135f, 1e-6f);
    EXPECT_LE(maxit, 6);
    // Zero derivative, and the step limit.
    x = 1.0f;
    maxit = 5;
    istat = 0;
    NEWTIT(x, 1.0f, 0.0f, 1e-6f, maxit, istat);
    EXPECT_EQ(istat, 5);
    x = 1.0f;
    maxit = 2;
    istat = -1;
    do {
        NEWTIT(x, 1.0f, 1e6f, 1e-9f, maxit, istat);
    } while (istat == 1);
    EXPECT_EQ(istat, 3);
}

}  // namespace
}  // namespace quillane
