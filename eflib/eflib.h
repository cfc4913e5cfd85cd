// eflib/eflib.h: the environment and fatigue library EFLIB as the rest of the program sees it:
// its version record and registration, the six command callbacks, the schema of the
// environment tables and the library's settings, typed access to the environment objects,
// the directory bracket, the shared growable text list, and the spectrum print and refresh.
//
// Texts: inputs are std::string_view; fixed-length outputs are std::string& whose size on
// entry is the declared length (filled blank-padded or cut to it). Arrays of texts are
// std::string* whose elements all have the element length as their size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- frame

// Version record: "EFLIB", "Environment and Fatigue module", "3.5-13", " ", " ", build date.
void VERSION_2(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// Registers EFCASS, EFCCRE, EFCDEL, EFCDIS, EFCPRI, EFCLST (kind 1) with the framework and
// installs EFSRT3 as the three-array sort of the wave-spectrum library.
void EFREGI();

// The command callbacks: status 0 done, 1 failed or refused (never -1). Every one works inside
// the directory bracket EFSDIR "EF" ... "RESET".
void EFCASS(std::string_view action, std::int32_t& status);   // ASSIGN and rainflow options
void EFCCRE(std::string_view action, std::int32_t& status);   // CREATE and CHANGE
void EFCDEL(std::string_view action, std::int32_t& status);   // DELETE
void EFCDIS(std::string_view action, std::int32_t& status);   // DISPLAY
void EFCPRI(std::string_view action, std::int32_t& status);   // PRINT
void EFCLST(std::string_view action, std::int32_t& status);   // fill of the named lists

// Directory bracket: "EF" makes the settings store's directory current (only the outermost
// call switches), "RESET" switches back to the directory remembered by that call, "INSTALL" is
// accepted and changes nothing. status 0; -1 "EF" with no library directory; -2 another option.
// The first call of a run (other than "INSTALL") stops the program when the settings store's
// directory was never installed.
void EFSDIR(std::string_view option, std::int32_t& status);

// ---------------------------------------------------------------- schema and settings

// Define the tables FUN, FWD, SNC, WST, DWC, DWF in the current directory; status 0.
void EFDFUN(std::int32_t& status);
void EFDFWD(std::int32_t& status);
void EFDSNC(std::int32_t& status);
void EFDWST(std::int32_t& status);
void EFDDWC(std::int32_t& status);
void EFDDWF(std::int32_t& status);

// Defines the library's 19 settings with their defaults; status 0, or 1 at the first failing
// definition (those before it stay defined).
void EFDPAR(std::int32_t& status);

// Key of a wave direction in FWD.DIR: nint((360 + degrees) x 100), halves away from zero.
std::int32_t EfDirectionKey(float degrees);

// ---------------------------------------------------------------- object access

// Whether a record of the table of the name field (such as "FUN.NAM") exists: blank type and
// name: any record; name: that record; type: a record whose type begins with it; type and
// name: the named record, when its type begins with it. False for an unknown field.
bool EFEXIS(std::string_view field, std::string_view type, std::string_view name);
// Removes the record of the name from the field's table (a command that stored part of what it
// was asked takes its records back); false when there is none.
bool EfRemoveRecord(std::string_view field, std::string_view name);

// Names of the records of the field's table whose type begins with the type (every record for
// a blank type), in key order (wave spectra of "FUN.NAM" with the type "WAV-SPC" in natural
// order). At most max_count; more are reported and left out. Bit 0 of mode: the names go into
// TEXTLIST (grown as needed) instead of names.
void EFFLNA(std::string_view field, std::string_view type, std::int32_t max_count,
            std::int32_t& count, std::string* names, std::int32_t mode);

// GET (any action but "PUT") or PUT of the control record of a FUN (EFFUNC) or DWC (EFDWCC)
// record: type, three text lines (text[0..2]), two scale integers, npar parameters. GET: npar
// becomes the number delivered (at most npar). Unknown name: EFFUNC reports it, npar 0,
// status -1; EFDWCC status 1 silently. PUT creates a new record.
void EFFUNC(std::string_view action, std::string_view name, std::string& type, std::string* text,
            std::int32_t* scale, std::int32_t& npar, float* par, std::int32_t& status);
// EFFUNC "PUT" followed by EFPFXY of the same name, with one look-up of the name: the control
// record and the n abscissae x and ordinates y. status 0, else as the failing step's.
void EfPutFunction(std::string_view name, std::string& type, std::string* text, std::int32_t* scale,
                   std::int32_t& npar, float* par, std::int32_t n, const float* x, const float* y,
                   std::int32_t& status);
void EFDWCC(std::string_view action, std::string_view name, std::string& type, std::string* text,
            std::int32_t* scale, std::int32_t& npar, float* par, std::int32_t& status);

// Wave directions of FWD in degrees (rounded to 0.01) in key order: at most max_count, the
// number left out in not_listed.
void EFFWDL(std::int32_t max_count, std::int32_t& count, float* directions,
            std::int32_t& not_listed);

// SN curve by name (16 characters): type, text, two option texts, npar parameters (when npar
// is above 0; npar becomes the number got), three thickness parameters. Unknown: reported,
// status -1.
void EFGSNC(std::string_view name, std::string& type, std::string& text, std::string* options,
            float* par, std::int32_t& npar, float* thickness, std::int32_t& status);
// A stamp of what a result was computed from: a 64-bit hash (FNV-1a) of the object's texts and
// values, as 16 hexadecimal digits. A result keeps the stamp of each object it was made from;
// a stamp that differs from the object's stamp now tells that the object was changed (or
// recreated) since.
class EfStamp {
public:
    EfStamp() = default;
    // One that appends the bytes it is given to *bytes in place of hashing them (see DigitsOf).
    explicit EfStamp(std::string* bytes) : bytes_(bytes) {}
    void Bytes(const void* data, std::size_t n);
    void Text(std::string_view text);   // trimmed, then a terminator
    void Whole(std::int32_t v);
    void Value(float v);
    void Values(const float* v, std::size_t n);
    std::string Digits() const;
    // The digits of each of the byte strings, those of a stamp given its bytes; several are
    // hashed side by side (the hash of one is a chain of multiplications, each waiting for the
    // one before).
    static std::vector<std::string> DigitsOf(const std::vector<std::string>& bytes);

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
    std::string* bytes_ = nullptr;
};
// A stamp of what an SN curve computes with: its type, option texts, parameters and thickness
// correction (not its description), as "SN-CURVE STAMP " and 16 hexadecimal digits. A result
// computed with the curve keeps the stamp; one that differs from the curve's stamp now tells
// that the curve was changed since.
std::string EfSnCurveStamp(std::string_view type, const std::string* options, const float* par,
                           std::int32_t npar, const float* thickness);
// The stamp of the stored SN curve of the name (of the current directory, read as EFGSNC reads
// it with at most 10 parameters); empty, without a message, when there is no such curve.
std::string EfSnCurveStampOf(std::string_view name);
// The stamp of the function (wave spectrum, spreading function) of the name of the current
// directory, from its type, parameters and values (a directional wave spectrum from its control
// record), as "FUNCTION STAMP " and 16 hexadecimal digits; empty, without a message, when there
// is none.
inline constexpr std::string_view kFunctionStampHead = "FUNCTION STAMP ";
std::string EfFunctionStamp(std::string_view name);
// EfFunctionStamp of each of the names, those of many functions made together.
std::vector<std::string> EfFunctionStamps(const std::vector<std::string>& names);
// The stamp of the wave statistics of the name of the current directory, from its type,
// parameters and cells (values, spectrum shapes and spreading functions named), not its
// description, as "STATISTICS STAMP " and 16 hexadecimal digits; empty when there is none.
inline constexpr std::string_view kStatisticsStampHead = "STATISTICS STAMP ";
std::string EfWaveStatisticsStamp(std::string_view name);
// The distinct functions of the current directory that the cells of the wave statistics name:
// their spectra and their spreading functions (trimmed, "NONE" and names of no function left
// out).
void EfStatisticsFunctions(std::string_view name, std::vector<std::string>& spectra,
                           std::vector<std::string>& spreadings);
// Whether a text is an SN-curve stamp (alone, or followed by a blank and more stamps).
bool EfIsSnCurveStamp(std::string_view text);

// Result-case label: kind 0 (prefix from the label itself), 4 "IRC", 5 "IRS", 6 "ISR"; the
// number right-justified in characters 4 to 8, "*****" and status -1 outside 1..99999.
void EFRCLB(std::int32_t kind, std::int32_t number, std::string& label, std::int32_t& status);
// The number in characters 4 on of a label; status -1 when it does not convert.
void EFRCNO(std::string_view label, std::int32_t& number, std::int32_t& status);

// First index (from 1) of a list value within the tolerance of the value; -1 for none.
std::int32_t EFTOLI(float value, const float* list, std::int32_t count, float tolerance);

// Exchange sort of key, ascending for mode 1, descending otherwise (equal keys exchanged),
// carrying a and b; perm(k) is the input index (from 1) of the entry that ends at k.
void EFSRT3(int mode, int n, float* key, float* a, float* b, int* perm);

// ---------------------------------------------------------------- spectrum print and refresh

// Prints the ordinates of a FUN function as the table "DMPSPC" on the current destination
// (destination 1 screen: three pairs a row; 2 file, 3 CSV: one). status 0.
void EFPSPC(std::int32_t mode, std::int32_t destination, std::string_view name,
            std::int32_t& status);
// Draws the last environment display again: "Dis+Ref+Acc" on the screen, "Plo+Acc" and
// "Fil+Plo+Acc" to a plot file. status 0 done, 1 failed.
void EFCPLO(std::string_view action, std::int32_t& status);

// ---------------------------------------------------------------- growable vectors

// The data view of a vector: the storage holding the contents (elements from index 1), its
// element length in bytes and its capacity in elements.
struct VectorView {
    std::byte* base = nullptr;
    std::int32_t elem_length = 0;
    std::int32_t lower = 1;
    std::int32_t capacity = 0;
    bool set() const { return base != nullptr || capacity > 0; }
};

// The generic vector: two storages, one of which holds the contents. Operations report 0,
// the allocation status (kVectorAllocFailed) or the negative statuses of each operation.
inline constexpr std::int32_t kVectorAllocFailed = 5014;
class Vector {
public:
    explicit Vector(std::int32_t elem_length = 8) : elem_length_(elem_length) {}
    ~Vector() { release(); }
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    // Releases everything, then allocates storage A with max(n, 0) elements.
    std::int32_t create(VectorView& view, std::int32_t elem_length, std::int32_t capacity);
    // The view of the storage holding the contents; -1 and an empty view when not exactly one.
    std::int32_t data(VectorView& view) const;
    // Doubles the capacity (nothing when the view already has 2c); -2 with no current storage.
    std::int32_t grow(VectorView& view);
    // Capacity at least n (moves straight to n); -1 with no view or no single storage.
    std::int32_t reserve(VectorView& view, std::int32_t capacity);
    void release();

private:
    std::int32_t move_to(VectorView& view, std::int32_t capacity);
    std::int32_t elem_length_;
    std::byte* a_ = nullptr;
    std::byte* b_ = nullptr;
    std::int32_t cap_a_ = 0;
    std::int32_t cap_b_ = 0;
};

// The three instances: texts of a length chosen at creation, 64-bit integers, 64-bit reals.
struct VECTOR064CHARACTER : Vector {
    VECTOR064CHARACTER() : Vector(1) {}
};
struct VECTOR064INTEGER : Vector {
    VECTOR064INTEGER() : Vector(8) {}
    std::int32_t create(VectorView& view, std::int32_t capacity) {
        return Vector::create(view, 8, capacity);
    }
};
struct VECTOR064REAL : Vector {
    VECTOR064REAL() : Vector(8) {}
    std::int32_t create(VectorView& view, std::int32_t capacity) {
        return Vector::create(view, 8, capacity);
    }
};

// TEXTLIST, the library's shared list of fixed-length texts.
// Creates it with the element length and 1024 entries unless it exists; status 0 or the
// allocation status.
void TLOPEN(std::int32_t elem_length, std::int32_t& status);
// Doubles the capacity until it reaches n (at least once); -3 not opened, -2 no storage.
void TLGROW(std::int32_t n, std::int32_t& status);
// Capacity; 0 before TLOPEN.
std::int32_t TLSIZE();
// The data view of TEXTLIST, read and written directly by its users.
VectorView& TLVIEW();
// Entry i (from 1) of TEXTLIST as a text of the element length; TlPut blank-pads or cuts.
std::string TlGet(std::int32_t i);
void TlPut(std::int32_t i, std::string_view text);

// Test hook: the next `after` allocations succeed and the one after fails (a negative value
// switches failing off).
void VectorFailAllocationAfter(std::int32_t after);

// ---------------------------------------------------------------- tests

// Restores the library's state as at program start: the directory bracket, the resolved field
// handles, TEXTLIST.
void EflibResetForTests();

}  // namespace quillane
