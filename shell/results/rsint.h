// shell/results/rsint.h: the rule every result access routine follows, in one place: field
// handles resolved again on a change of directory, names on the key width, the tolerance
// settings read on every call, the pair index of a control record (found, appended,
// replaced), the degree conversions, and the distinct lists. The routine families are built
// from these pieces (rsfamily.cpp, rsmatrix.cpp, rswork.cpp, rs2nd.cpp).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::rs {

// The replace operation of the dynamic-array routines: stored values dropped, then appended.
inline constexpr std::int32_t kReplace = 5;
// A control record's pair limit: its direction list is read up to this many entries.
inline constexpr std::int32_t kMaxPairs = 360;
// Reading capacities of the stored lists.
inline constexpr std::int32_t kMaxList = 100000;
inline constexpr std::int32_t kMaxStoreFroude = 99999;
// The single-precision factors of the direction conversions.
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.295776f;

// A field resolved through the catalogue of the directory current when it was resolved.
struct Handle {
    std::int32_t table = 0;
    std::int32_t field = 0;
    bool ok = false;
};

// The handles of the fields one routine uses. Resolve() asks for the current directory and
// looks the names up again only when it differs from the one the handles belong to.
class FieldSet {
public:
    FieldSet(std::initializer_list<std::string_view> names);
    explicit FieldSet(std::vector<std::string> names);
    void Resolve();
    const Handle& operator[](std::size_t i) const { return handles_[i]; }
    std::int32_t Table(std::size_t i) const { return handles_[i].table; }
    std::int32_t Field(std::size_t i) const { return handles_[i].field; }
    bool AllOk() const;

private:
    std::vector<std::string> names_;
    std::vector<Handle> handles_;
    std::int32_t directory_ = -1;
    std::int32_t generation_ = 0;
};

// Makes every routine resolve its handles again at its next call (tests that start a new
// model file).
void ForgetHandles();

// The name as the key field compares it: cut or blank-padded to the width.
std::string KeyText(std::string_view name, std::size_t width = 8);
std::string_view Trim(std::string_view text);
bool ModeIs(std::string_view mode, std::string_view word);

// The record of the name in the key field (handle), -1 when there is none (or the table is not
// in the current directory).
std::int32_t FindByName(const Handle& key, std::string_view name, std::size_t width = 8);
// A new record of the table with its dynamic arrays prepared, the name in its key field; -1
// when the engine could not create one (it reports that itself).
std::int32_t CreateNamed(const Handle& key, std::string_view name, std::size_t width = 8);

// The tolerance settings, read on every call; a key the settings store does not have leaves
// the value read last (0 before the first read).
struct Tolerances {
    float direction = 0.0f;   // "TOLER DIR DEG", degrees
    float froude = 0.0f;      // "TOLER FROUDE"
    float frequency = 0.0f;   // "TOLERANCE FR"
    void Read(bool with_frequency);
};

// The module's scratch: stored lists are read here; nothing stays between calls.
struct Scratch {
    std::vector<float> dir1 = std::vector<float>(kMaxPairs);
    std::vector<float> dir2 = std::vector<float>(kMaxPairs);
    std::vector<float> froude = std::vector<float>(kMaxList);
    std::vector<float> buffer = std::vector<float>(kMaxList);
    std::vector<std::int32_t> address = std::vector<std::int32_t>(kMaxList);
};
Scratch& Work();

// Dynamic-array reads of up to capacity values from position 1; the number read (0 for a
// capacity below 1: the engine would read everything).
std::int32_t ReadReals(const Handle& f, std::int32_t rec, std::int32_t capacity, float* values);
std::int32_t ReadInts(const Handle& f, std::int32_t rec, std::int32_t capacity, std::int32_t* values);
// A direction list read into values and converted to degrees.
std::int32_t ReadDirections(const Handle& f, std::int32_t rec, float* values);
// A direction in degrees as ReadDirections gives it back once stored in radians.
float StoredDirection(float degrees);
// Writes n values over the whole array: replaced when it holds values, else put from 1.
void WriteReals(const Handle& f, std::int32_t rec, std::int32_t n, const float* values);
std::int32_t StoredLength(const Handle& f, std::int32_t rec);
// Appends one value at position n + 1.
void AppendReal(const Handle& f, std::int32_t rec, float value);
void AppendInt(const Handle& f, std::int32_t rec, std::int32_t value);
void AppendText(const Handle& f, std::int32_t rec, std::string_view text);

// The pair index of a control record as read for one lookup.
struct PairIndex {
    std::int32_t directions = 0;   // entries of the (first) direction list read, at most 360
    std::int32_t directions2 = 0;  // of the second one (second order)
    std::int32_t froudes = 0;
    std::int32_t addresses = 0;
};

// Pair k (from 1) of the index that matches first, both comparisons inclusive; 0 for none.
// The loop runs up to `limit` entries, never past a list that was read.
std::int32_t FindPair(const PairIndex& index, std::int32_t limit, float direction1, float direction2,
                      bool two_directions, float froude, const Tolerances& tol);

// Appends the value to out[0..count) unless it lies within the tolerance of an entry already
// there (so the list keeps the order of first appearance); false when it would not fit.
bool AddDistinct(float value, float tolerance, std::span<float> out, std::int32_t& count);

// Messages: "$$$$$$$$" filled with the name, "$$$$G$$$" with reals, issued at severity 2.
void Say(std::initializer_list<std::string_view> lines, std::string_view name,
         std::initializer_list<float> reals = {}, std::int32_t severity = 2);

// The current directory of the model file and a switch to another one of the same file.
std::int32_t CurrentDirectory();
void SwitchDirectory(std::int32_t directory);

}  // namespace quillane::rs
