// wavespec/wavespecdb.h: the values of the environment objects that the wave-spectrum code
// reads and writes in the model file: the abscissae and ordinates of a function (FUN), the
// cells of a scatter diagram (WST) and the per-direction data of a directional wave spectrum
// (DWC with its DWF records). Kept apart from the library `wavespec`, which stays free of the
// database engine.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quillane {

// Most values of a function read, cells of a scatter diagram, directions of a spectrum.
inline constexpr std::int32_t kFunctionValues = 1001;
inline constexpr std::int32_t kScatterCells = 2500;
inline constexpr std::int32_t kSpectrumDirections = 360;

// FUN.FRQ and FUN.AMP of a function: at most 1001 values into x and y (each with room for
// 1001), n the number delivered. ierr 0, -1 no such function (no message).
void EFGFXY(std::string_view name, std::int32_t& n, float* x, float* y, std::int32_t& ierr);

// Stores n values as FUN.FRQ and FUN.AMP of the existing function, replacing what it held.
// ierr 0, -1 no such function (no message).
void EFPFXY(std::string_view name, std::int32_t n, const float* x, const float* y,
            std::int32_t& ierr);
// The same for the FUN record at address rec of the current directory, found by the caller
// (EFPFXY is the name's look-up and this). ierr 0, -1 the fields are not defined.
void EfPutFxyAt(std::int32_t rec, std::int32_t n, const float* x, const float* y, std::int32_t& ierr);

// The scatter diagram of a WST record: its distinct Hs values (within tolhs) into hs and Tz
// values (within toltz) into tz, both ascending, and prb(i, j) (leading dimension ld, column
// major) the probability of the cell at hs(i), tz(j); entries no cell meets are left as they
// were. hs and tz hold at most their sizes: more distinct values are reported (severity 2)
// with ierr -2 and the cells beyond them left out. ierr 0, -1 no such record (no message).
void EFGSCT(std::string_view name, std::int32_t ld, float tolhs, float toltz, std::int32_t& nhs,
            std::span<float> hs, std::int32_t& ntz, std::span<float> tz, float* prb,
            std::int32_t& ierr);

// Stores the n frequencies and densities of direction dir (degrees) of an existing
// directional wave spectrum: the first stored direction within "TOLER DIR DEG" is replaced,
// otherwise the direction is added. ierr 0; -1 no such spectrum; -2 the spectrum already holds
// 360 directions (reported, nothing stored).
void EFPDWS(std::string_view name, std::int32_t n, float dir, const float* f, const float* d,
            std::int32_t& ierr);

// The frequencies and densities of direction dir (degrees): n the number of values delivered,
// all that are stored up to the room of f and d (0 for a direction not stored). ierr 0, -1 no such
// spectrum.
void EFGDWS(std::string_view name, float dir, std::int32_t& n, std::span<float> f,
            std::span<float> d, std::int32_t& ierr);

// Forgets the resolved field handles (tests).
void WavespecDbResetForTests();

}  // namespace quillane
