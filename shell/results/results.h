// shell/results/results.h: the result data model of the model file: the definitions of the
// data-set table, the results-interface-file table and the eighteen result tables, the
// process-wide options of FILE READ, which the dialogs set and the import reads, and the
// access routines through which every other part of the program reads and writes results.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- FILE READ options

// Process-wide, not stored in the model file; they keep the values last accepted in their
// dialogs until the process ends.
struct RsFileReadOptions {
    std::int32_t storage_size = 1;          // "StoSiz", 1 to 16
    std::int32_t include_kinematics = 1;    // "KinMatI": 1 yes, 0 no
    std::int32_t subbodies_as_bodies = 0;   // "SubBdI": 1 yes, 0 no
    std::int32_t subbody_data_sets = 0;     // data sets made from sub-bodies so far
};
// The options of this process.
RsFileReadOptions& RsFileRead();
// Gives the options their start values (the registration at program start; tests).
void RsFileReadStart();

// What FILE READ leaves for RUN, CHANGE and PRINT, process-wide beside the options: the number
// of modes of the body transferred last (NMODES; 6 until a body says otherwise, at most 99) and
// the cross-section number of each sub-body of the last read (SECNOS; entry s - 1 for sub-body s).
// Whether fluid kinematics are kept (INCKIN) is the option include_kinematics above.
struct RsImportShared {
    std::int32_t modes = 6;
    std::vector<std::int32_t> subbody_sections;
};
RsImportShared& RsImport();

// ---------------------------------------------------------------- table definitions

// Each defines its tables and their fields in the current directory of the model file
// (JINIT tables; names, kinds, dimensions and descriptions as the model file stores them).
// status is set to 0: the engine reports and counts definition errors itself, and the
// directory check that follows the definitions (DSDIRU) fails when any were counted.

// The eighteen result tables, in the order BOD, LTC, LTD, MAC, MAD, SPP, RMP, TIC, TRC, TRD,
// 2TC, 2TD, WAC, WAD, FAC, FAD, SPD, SPC. Every data-set directory holds them.
void RSTDEF(std::int32_t& status);
// The data-set table SUP and the results-interface-file table RIF; directory 1 only.
void RSDSUP(std::int32_t& status);
void RSDRIF(std::int32_t& status);

// ---------------------------------------------------------------- result access
//
// Shared by every routine below:
// - The tables of the data set whose directory is current at the call are read and written
//   (coupling matrices: "Common Data"; the directory current on entry is current on return).
// - A record is found by its name, compared blank-padded on 8 characters. A result of a
//   (wave direction, Froude number) pair is the first stored pair with |direction - stored|
//   <= "TOLER DIR DEG" (degrees) and |Froude number - stored| <= "TOLER FROUDE"; one
//   frequency is matched within "TOLERANCE FR". The settings are read on every call; a
//   missing one leaves the value read last. Directions are never wrapped at 360.
// - Directions are exchanged in degrees and stored in radians (x 0.017453292 in, x 57.295776
//   out, single precision: 10 comes back as 9.999999).
// - A store for a known pair replaces the whole arrays; for a new pair it appends the pair.
//   Stores never create control records: the control-record routine in "PUT" mode does.
//   A control record holds at most 360 pairs: a store that would add another is refused
//   with a message and status 1.
// - status: 0 done; -1 the named record or the pair does not exist (message, severity 2);
//   -2 a value at one frequency or level is not stored (no message), or a set is not of the
//   expected shape; -3 a stored matrix has another dimension; 1 a condition for the caller
//   (a list is full, a record holds the most pairs it can).
// - Texts: an output text keeps its size on entry (its declared length); text arrays are
//   arrays of lines of one length.

// Makes every access routine resolve its field handles again at its next call (tests that
// start a new model file).
void RsResetForTests();

// First-order transfer functions (TRC/TRD).
// "PUT" writes type (16 characters), the three text lines, the complex flag and the water
// depth, creating the record for a new name; any other mode reads them (-1 unknown).
void RSTRCC(std::string_view mode, std::string_view name, std::string& type, std::string* text,
            std::int32_t& complex_flag, float& depth, std::int32_t& status);
// Stores count values of each array for the pair (-1 and count 0 for an unknown name).
void RSTRDP(std::string_view name, float direction, float froude, std::int32_t& count,
            const float* frequencies, const float* real, const float* imag, std::int32_t& status);
// The pair's arrays (each must hold 1001 values) and their length in count (at most 1001).
void RSTRDG(std::string_view name, float direction, float froude, std::int32_t& count,
            float* frequencies, float* real, float* imag, std::int32_t& status);
// The value at one frequency; -2 (silent, outputs untouched) when the pair has no frequency
// within "TOLERANCE FR".
void RSTRDV(std::string_view name, float direction, float froude, float frequency, float& real,
            float& imag, std::int32_t& status);
// The distinct directions (degrees) and Froude numbers, in the order of first appearance;
// status 1 (with a message) when one more would not fit in its span.
void RSTRCL(std::string_view name, std::int32_t& direction_count, std::span<float> directions,
            std::int32_t& froude_count, std::span<float> froudes, std::int32_t& status);
// The stamp of the first-order transfer function of the name (of the current directory) as
// "RESPONSE STAMP " and 16 hexadecimal digits, from its type, depth, lists and values; empty,
// without a message, when there is none. A result made from the variable keeps it, so that a
// print tells when the variable was changed, deleted or recreated since.
inline constexpr std::string_view kTransferStampHead = "RESPONSE STAMP ";
std::string RsTransferStamp(std::string_view name);
// A text line of a result record that keeps a stamp beside its own words: the words in columns 1
// to 40, the stamp from column 41 (72 characters in all); and the stamp such a line keeps, empty
// when it keeps none.
inline constexpr std::size_t kStampColumn = 40;
std::string RsLineWithStamp(std::string_view line, std::string_view stamp);
std::string RsStampOfLine(std::string_view line);
// The stamp of a specific point at its coordinates, as "POINT ", the name on 8 characters, a
// blank and 16 hexadecimal digits: what a motion computed at the point keeps, so that its print
// names the point and tells when it was moved or deleted since.
inline constexpr std::string_view kPointStampHead = "POINT ";
std::string RsPointStamp(std::string_view name, const float* coordinates);

// Stamps kept beside a result whose record has no room for them (response spectra and
// short-term responses under "FUN" and their labels, workability analyses under "WAC" and their
// names), in the settings store, for the current directory's data set: one line for each object
// the result was made from. The kinds of object:
enum class RsObject { kResponseVariable, kWaveSpectrum, kSpreadingFunction, kWaveStatistics };
// The stamp of the object as it is now (a response variable of the current directory, the others
// of "Common Data"); empty when there is none.
std::string RsObjectStamp(RsObject object, std::string_view name);
// The line a result keeps of the object as it is now; empty when there is none.
std::string RsStampLine(RsObject object, std::string_view name);
// RsStampLine of each of the names, the stamps of many functions made together.
std::vector<std::string> RsStampLines(RsObject object, const std::vector<std::string>& names);
// Replaces the lines the result keeps (empty lines left out; none: the result keeps none).
void RsPutStamps(std::string_view table, std::string_view name, const std::vector<std::string>& lines);
// The lines a result keeps of those given (empty ones and repeats left out): they themselves,
// or, for many, the one line that finds them in an entry of their own, shared by every result of
// the same lines (stored now when it is not yet). What RsPutStamps keeps; a caller that stores
// many results of the same lines (or of the same many lines and a few of their own) makes them
// once and hands them on with the others.
std::vector<std::string> RsCompactStamps(const std::vector<std::string>& lines);
void RsDeleteStamps(std::string_view table, std::string_view name);
// The objects a result was made from that have changed (or been recreated otherwise) or gone
// since, in the order kept; none for a result that keeps no stamps (one of an older file).
struct RsStaleObject {
    std::string noun;         // "Response variable", "Wave spectrum" ...
    std::string short_noun;   // "variable", "spectrum" ...
    std::string name;
    bool gone = false;
};
std::vector<RsStaleObject> RsStaleObjects(std::string_view table, std::string_view name);
// Forgets the stamps of objects read (RsResetForTests).
void RsForgetStampsForTests();
// The warning that an object a result was made from has gone or changed since: the result's
// values are those of the object as it was; verb and command make them again. result names the
// result ("response spectrum 3"), values what it holds ("moments"), verb and command the command
// that computes it anew ("CREATE", "RESPONSE-SPECTRUM").
void RsStaleWarning(const RsStaleObject& object, std::string_view result, std::string_view values,
                    std::string_view verb, std::string_view command);
// What the name line of a result that keeps its stamps beside it adds when objects it was made
// from have changed or gone since, each said as a warning too (CREATE command): " (wave spectrum
// JS1 changed since; response variable HEAVE deleted since)", or nothing.
std::string RsStaleNote(std::string_view table, std::string_view name, std::string_view result,
                        std::string_view values, std::string_view command);

// Second-order transfer functions (2TC/2TD): as the first-order routines, per (direction 1,
// direction 2, Froude number); the fetch arrays must hold 40000 values.
void RS2TCC(std::string_view mode, std::string_view name, std::string& type, std::string* text,
            std::int32_t& complex_flag, float& depth, std::int32_t& status);
void RS2TDP(std::string_view name, float direction1, float direction2, float froude,
            std::int32_t& count, const float* frequencies1, const float* frequencies2,
            const float* real, const float* imag, std::int32_t& status);
void RS2TDG(std::string_view name, float direction1, float direction2, float froude,
            std::int32_t& count, float* frequencies1, float* frequencies2, float* real, float* imag,
            std::int32_t& status);
// The distinct first directions (degrees); status 1 (with a message) when the span is full.
void RS2TCL(std::string_view name, std::int32_t& count, std::span<float> directions,
            std::int32_t& status);
// The sorted distinct directions of the pairs stored for the Froude number; with an odd
// square flag the pairs must be all count x count combinations. status 0 (also for no pair),
// -1 unknown, 1 more directions than capacity (the list unsorted), -2 not square or a second
// direction not in the list.
void RS2TCD(std::string_view name, float froude, std::int32_t square, std::int32_t capacity,
            std::int32_t& count, float* directions, std::int32_t& status);
// The N distinct frequencies of the triple's grid (entry (b-1)N + j holds f(j), f(b)), after
// checking its layout: status 0, -1 unknown name or triple, 1 more than capacity, -2 not an
// N x N grid within "TOLERANCE FR".
void RS2TDF(std::string_view name, float direction1, float direction2, float froude,
            std::int32_t capacity, std::int32_t& count, float* frequencies, std::int32_t& status);
// The motion of a point along an axis (1 x, 2 y, 3 z) at n difference (kind 2) or sum (kind 3)
// frequencies: quantity 1 acceleration, 2 displacement, 3 velocity. motions holds per
// frequency the real then the imaginary parts of surge, sway, heave, roll, pitch, yaw and is
// scaled in place; result receives real and imaginary part per frequency. The point is taken
// relative to the current data set's motion reference point ("MRP").
void PNTMOT(std::int32_t n, const float* frequencies1, const float* frequencies2, std::int32_t kind,
            const float* point, float* motions, std::int32_t quantity, std::int32_t axis,
            float* result);

// Global matrices (MAC/MAD). body is an 8-character text; when its third character is a dot
// the matrix couples two bodies and lives in "Common Data" under the first three letters of
// the kind followed by the first five of body, else in the current data set under the kind.
// "PUT" writes the two text lines and the 8 parameters (creating the record); else reads them.
void RSMACC(std::string_view mode, std::string_view body, std::string_view kind, std::string* text,
            std::int32_t& parameter_count, float* parameters, std::int32_t& status);
// The stored frequencies: count is the capacity on entry (left as it was on -1).
void RSMACF(std::string_view body, std::string_view kind, std::int32_t& count, float* frequencies,
            std::int32_t& status);
// Whether the matrix of the kind is stored for the body text (nothing is said).
bool RsMatrixStored(std::string_view body, std::string_view kind);
// The matrix (leading dimension rows) at the frequency: -1 kind not stored, -2 frequency not
// stored, -3 the stored dimension differs from rows x columns (matrix untouched).
void RSMADG(std::string_view body, std::string_view kind, float frequency, std::int32_t& rows,
            std::int32_t& columns, float* values, std::int32_t& status);
// RSMADG at count frequencies of one matrix, its frequency list read once: values holds rows x
// columns words per frequency; statuses[k] is RSMADG's for frequency k, but nothing is said (a
// caller that needs the message asks RSMADG for that frequency) and a failed one is left as it was.
void RsMatrixDataAt(std::string_view body, std::string_view kind, const float* frequencies,
                    std::int32_t count, std::int32_t rows, std::int32_t columns, float* values,
                    std::int32_t* statuses);
// Stores the rows x columns matrix for the frequency, replacing a stored one whole (also one
// of another dimension). status 0, -1 kind not stored, 1 refused: the record holds 1001
// frequencies already.
void RSMADP(std::string_view body, std::string_view kind, float frequency, std::int32_t rows,
            std::int32_t columns, const float* values, std::int32_t& status);

// Long-term response (LTC/LTD).
void RSLTCC(std::string_view mode, std::string_view name, std::string& type, std::string* text,
            std::int32_t& status);
void RSLTDP(std::string_view name, float direction, float froude, std::int32_t& level_count,
            const float* levels, const float* values, std::int32_t parameter_count,
            const float* parameters, std::int32_t& status);
// Levels and values up to 10 each; parameter_count is the capacity on entry.
void RSLTDG(std::string_view name, float direction, float froude, std::int32_t& level_count,
            float* levels, float* values, std::int32_t& parameter_count, float* parameters,
            std::int32_t& status);
// The value at the first stored level within 0.0001 of level; -2 (silent) when none.
void RSLTDQ(std::string_view name, float direction, float froude, float level, float& value,
            std::int32_t& status);
void RSLTCL(std::string_view name, std::int32_t& direction_count, std::span<float> directions,
            std::int32_t& froude_count, std::span<float> froudes, std::int32_t& status);

// Long-term fatigue (FAC/FAD). Modes: "GET" reads text, SN-curve name and total damage (count
// the capacity); "PUT" writes text and SN-curve name; "TDM" writes the total damage; any
// other word writes all three. A mode other than "GET" creates a record for a new name.
void RSFACC(std::string_view mode, std::string_view name, std::string& text,
            std::string& sn_curve, std::int32_t& count, float* total_damage, std::int32_t& status);
// A new pair appends scatter-diagram name, direction probability and damage with it; for a
// stored pair they keep their stored values and only the four arrays are replaced.
void RSFADP(std::string_view name, float direction, float froude, std::string_view scatter,
            float probability, float damage, std::int32_t count, const float* heights,
            const float* periods, const float* occurrences, const float* partial_damages,
            std::int32_t& status);
// count is the capacity on entry.
void RSFADG(std::string_view name, float direction, float froude, std::string& scatter,
            float& probability, float& damage, std::int32_t& count, float* heights, float* periods,
            float* occurrences, float* partial_damages, std::int32_t& status);
void RSFACL(std::string_view name, std::int32_t& direction_count, std::span<float> directions,
            std::int32_t& froude_count, std::span<float> froudes, std::int32_t& status);

// Workability (WAC/WAD). RSWACC: "PUT" writes text, count directions (degrees; the array is
// handed back converted to radians and to degrees again), scatter-diagram names and
// occurrences, creating the record; else reads them up to count. count := occurrences moved.
void RSWACC(std::string_view mode, std::string_view name, std::string& text, std::int32_t& count,
            float* directions, std::string* scatter, float* occurrences, std::int32_t& status);
// The response-variable names; count is the capacity on entry.
void RSWACR(std::string_view name, std::int32_t& count, std::string* variables, std::int32_t& status);
// The allowable level and values of a response variable; count is the capacity on entry.
void RSWADG(std::string_view name, std::string_view variable, float& allowable, std::int32_t& count,
            float* values, std::int32_t& status);
// Replaces the values of a stored response variable (its allowable level stays) or appends
// name, level and values for a new one.
void RSWADP(std::string_view name, std::string_view variable, float allowable, std::int32_t& count,
            const float* values, std::int32_t& status);

// ---------------------------------------------------------------- data sets, names, deletion

// Makes the storage directory of the named data set (SUP.NAM, 16 characters) current. status
// 0, or 1 when no data set has the name (the directory current on entry stays current).
void RSSUPS(std::string_view name, std::int32_t& status);
// Resolves a body selection ("BODY1", or "BODY1-BODY2" for the coupling of two bodies) into
// the body text of the matrix routines (a data-set name, or the coupling text of the two body
// numbers: " 1. 2") and the names of the one or two data sets. A body number is the integer
// in characters 5 to 17 of a data-set name. status 0, or -1 when no data set starts the
// selection or a body number cannot be read or is not above 0 (the outputs hold what was
// found so far). Every output keeps its size on entry.
void RSSUPL(std::string_view selection, std::string& body, std::string& first, std::string& second,
            std::int32_t& status);
// Edits a dialog's list of data-set names (count in and out; names[0..capacity)): removes the
// first "COMMON" and, when the setting "MULTIPLE BODY" is 1, appends every ordered pair
// "A-B" of different names; overflow receives the number of pairs that did not fit.
void PCBODL(std::int32_t capacity, std::string* names, std::int32_t& count, std::int32_t& overflow);
// The names of the current directory's table of the name field ("TRC.NAM"), those whose type
// begins with the type (all for a blank type). The type groups: "TRC.NAM" with a blank type
// or "BASIC", "2TC.NAM" with "DIF" or "SUM" list their types one after the other, in a fixed
// order. Specific points ("SPP.NAM") come in natural order (P2 before P10). At most capacity
// names (the longer list is reported).
void RSNAML(std::string_view field, std::string_view type, std::int32_t capacity, std::int32_t& count,
            std::string* names);
// The number of records of the field's table whose type (the "TYP" field, 16 characters)
// begins with the type; every record for a blank type; 0 when the fields do not exist.
void RSNAMN(std::string_view field, std::string_view type, std::int32_t& count);
// Deletes the named result of the type's table with all its data records: "RESPONSE",
// "SLAMMING"; "RES-SPC-CROSS", "RES-SPC-AUTO", "SHO-TRM-RESP", "WAV-SPC..."; "RES-VAR...";
// "QTF..."; "SPEC-POINT"; "WORK-ANALY"; "FAT-CALC". Deleting a response spectrum (co-spectrum)
// lowers "MAX_RE_SPEC" ("MAX_CO_SPEC") at the current directory's element. status 0, 1 when
// the name is not stored (silent), -1 for an unknown type (message at severity 5); a failing
// read or write of the counter setting gives its status.
void RSDELF(std::string_view name, std::string_view type, std::int32_t& status);

// The stored results of one of RSDELF's types that a command replaces, kept until the command has
// done all it was asked. SetAside gives the stored result of the name a name no result can take
// (a control character first), so that the command stores the new one under the name; its data
// records, texts, stamps and lists stay as they are. Drop deletes what was set aside (the command
// succeeded). Without Drop, the destructor deletes what was stored under each name since and
// gives the results set aside their names back, each in the directory current at its SetAside:
// a command that fails leaves them as they were.
class RsReplaced {
public:
    explicit RsReplaced(std::string_view type) : type_(type) {}
    RsReplaced(const RsReplaced&) = delete;
    RsReplaced& operator=(const RsReplaced&) = delete;
    ~RsReplaced();
    // status 0 set aside; 1 nothing of the name is stored (nothing done); -1 an unknown type.
    void SetAside(std::string_view name, std::int32_t& status);
    void Drop();

private:
    struct Kept {
        std::string name, hidden;
        std::int32_t directory = 0;
    };
    std::string type_;
    std::vector<Kept> kept_;
};

// ---------------------------------------------------------------- points, curves, environment

// Specific points (SPP) of the current directory. mode 1 creates the point (status 1 with a
// message when it exists), any other mode changes a stored one (status 1 with a message when
// it does not exist); both write the text (72) and the three coordinates.
void RSSPPC(std::int32_t mode, std::string_view name, std::string_view text, const float* coordinates,
            std::int32_t& status);
// A specific point (SPP) or relative-motion point (RMP): text (cut or padded to its size) and
// the three coordinates. status 0, or -1 (message) when the name is unknown.
void RSSPPG(std::string_view name, std::string& text, float* coordinates, std::int32_t& status);
void RSRMPG(std::string_view name, std::string& text, float* coordinates, std::int32_t& status);
// A speed-reduction curve of "Common Data" (SPD): "GET" reads the three text lines and the
// whole curve: count := the number of points delivered, at most the smaller span; status 1
// when the stored curve is longer than that; -1 (message) for an unknown name. Any other mode
// writes the text and count points of each array (replacing the stored curve whole), creating
// the curve for a new name.
void RSSPDG(std::string_view mode, std::string_view name, std::string* text, std::int32_t& count,
            std::span<float> heights, std::span<float> froudes, std::int32_t& status);
// Speed-reduction curves assigned to wave directions (SPC, current directory; directions in
// degrees as given). "GET": the directions of the curve, count the capacity on entry and the
// number delivered on return; -1 (silent, count 0) when the curve has none. Any other mode
// assigns the curve to directions[count - 1]: every curve that holds that direction among its
// first count directions loses its whole assignment, then the direction is appended to the
// curve's own record unless it holds it already (a new record holds directions[0] and count
// becomes 1). count below 1 assigns nothing.
void RSSPCC(std::string_view mode, std::string_view name, std::int32_t& count, float* directions,
            std::int32_t& status);
// The wave-direction record (FWD, "Common Data") of the direction in degrees, keyed by
// nint((360 + direction) x 100). "GET": probability, text and statistics name (cut or padded to
// their sizes); -1 (silent) when there is none. Any other mode writes them, creating the
// record (its angle in radians, empty frequency and result-case lists) when needed; -1 when
// it cannot be created.
void RSFWDG(std::string_view mode, float direction, std::string& text, float& probability,
            std::string& statistics, std::int32_t& status);
// The wave-direction record of the direction, made when there is none: probability 0, a blank
// text and the wave statistics "NONE". A record that exists keeps what the user assigned to
// it. created: whether the record is new. status 0, -1 when it cannot be made.
void RSFWDN(float direction, bool& created, std::int32_t& status);
// Says (severity 0) which wave directions a command added, with nothing assigned to them yet;
// says nothing for none.
void RsSayNewDirections(std::vector<float> directions);
// Rotates the directions of the directional wave spectrum named by the dialog item "Name" by
// the angle of the item "Rot" (degrees): d - angle, plus 360 once when negative. status 0; 1
// when an item cannot be read; -1 (message) when the spectrum is not stored.
void RSDWCG(std::int32_t& status);
// Multiplies the significant-wave-height classes of the built-in scatter diagrams "ZEV-NA"
// and "ZEV-WW" by the factor (a diagram that is not stored is left out).
void RSWSTG(float factor);

// ---------------------------------------------------------------- interface-file headings

// The distinct headings ("HEAD") or frequencies ("FREQ") of the "WDRESREF" records of the
// current input file: their numbers and values in the order of first occurrence; another mode
// word keeps the kind of the previous call (headings at first). status 0; 1 when the list
// reached capacity before every record was read; the interface-file library's status
// otherwise (a negative one, or 7304 for a record longer than the work buffer).
void RIFHFL(std::string_view mode, std::int32_t capacity, std::int32_t& count, std::int32_t* numbers,
            float* values, std::int32_t& status);
// For the heading ("HEAD") or frequency ("FREQ") of the number: the reference numbers of the
// records that pair it with a partner, and the partner's values. status 0 (also for a list of
// exactly capacity entries); 1 a partner beyond capacity (the list holds the first ones); -1 a
// record pairs it with a partner of the wrong kind; the library's status otherwise.
void RIFHFI(std::string_view mode, std::int32_t number, std::int32_t capacity, std::int32_t& count,
            std::int32_t* references, float* values, std::int32_t& status);
// Every heading's ("HEAD") or frequency's ("FREQ") partners in one walk over the records: for
// each number met, what RIFHFI gives for it (references, values and status, at most capacity
// entries). status 0, or the library's status of the walk (the lists then hold what was read).
struct RifPartners {
    std::vector<std::int32_t> references;
    std::vector<float> values;
    std::int32_t status = 0;
};
void RIFHFA(std::string_view mode, std::int32_t capacity, std::map<std::int32_t, RifPartners>& lists,
            std::int32_t& status);
// index[0..count) receives the positions (from 1) of the values in ascending order; equal
// values come out with the later position first.
void SRTIDX(const float* values, std::int32_t count, std::int32_t* index);

}  // namespace quillane
