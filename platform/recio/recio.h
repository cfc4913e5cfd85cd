// platform/recio/recio.h: unit-numbered record files and run-time formats, as a Fortran
// run-time library provides them. Every subsystem that reads or writes formatted,
// unformatted sequential or direct-access files goes through this one layer.
//
// Units 1 to 99; units 5 and 6 are connected to standard input and standard output until a
// program opens them on a file, and again after that file is closed. Status, form, access,
// action and position words are taken without regard to case or trailing blanks; a file name
// loses its trailing blanks (a blank name is "fort.N", N the unit). Every operation returns an I/O status: 0 done, -1 end of
// file, a positive number for a failure (see iostat_text for the numbers and their texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::recio {

// I/O status numbers this layer produces, numbers of the run-time library's table of I/O
// status texts (iostat_text gives them).
enum IoStatus : int {
    kDone = 0,
    kEndOfFile = -1,              // end of file on reading, also a direct-access record past the end
    kInputRecordTooLong = 22,     // a record read is longer than the unit's record length
    kBackspaceError = 23,
    kOpenRequired = 26,           // transfer on a unit that is not open
    kCloseError = 28,
    kFileNotFound = 29,           // OPEN status OLD on a missing file
    kOpenFailure = 30,            // the system refused the open
    kMixedAccess = 31,            // formatted transfer on an unformatted unit, sequential on direct, ...
    kInvalidUnit = 32,            // unit outside 1..99
    kUnitAlreadyOpen = 34,        // unit open on another file, or the file open on another unit
    kSegmentedRecordError = 35,   // damaged length marker or truncated unformatted record
    kNonExistentRecord = 36,      // direct-access record number below 1
    kInconsistentRecordLength = 37,  // (kept for callers; transfers longer than RECL give 66/67)
    kWriteError = 38,
    kReadError = 39,
    kFileNameError = 43,          // empty or unusable file name
    kKeywordValueError = 45,      // unknown status, form, access, action or position word
    kInconsistentOpenClose = 46,  // e.g. DIRECT without a record length
    kWriteToReadOnly = 47,
    kInvalidArgument = 48,        // a bad argument passed to this layer
    kInfiniteFormatLoop = 60,
    kFormatTypeMismatch = 61,
    kFormatSyntaxError = 62,
    kInputConversionError = 64,
    kOutputOverflowsRecord = 66,  // a write longer than the record length
    kInputRequiresTooMuchData = 67,  // a read longer than the record length
    kAccessNotAllowed = 600,      // the system denied access to the file
    kFileAlreadyExists = 601,     // OPEN status NEW on an existing file
    kTooManyOpenFiles = 603,
    kNoSpaceLeft = 608,
    kNotOpenForReading = 612,     // read on a unit opened with action WRITE
};

// The text of an I/O status number of the run-time library's table, e.g. "FILE NOT FOUND"
// for 29; "" for a number the table does not hold.
std::string_view iostat_text(int iostat);

// ---------------------------------------------------------------- units

struct OpenOptions {
    std::string file;                   // path; ignored for status SCRATCH
    std::string status = "UNKNOWN";     // NEW, OLD, UNKNOWN, SCRATCH, REPLACE
    std::string form = "FORMATTED";     // FORMATTED, UNFORMATTED
    std::string access = "SEQUENTIAL";  // SEQUENTIAL, DIRECT
    int recl = 0;                       // DIRECT: record length (bytes unformatted, characters formatted)
    std::string action = "READWRITE";   // READ, WRITE, READWRITE
    std::string position = "ASIS";      // ASIS, REWIND, APPEND
};

// Connects the unit to the file. NEW fails with kFileAlreadyExists on an existing file, OLD
// with kFileNotFound on a missing one; UNKNOWN opens or creates, REPLACE creates anew; SCRATCH
// makes a nameless file that is gone after close. A sequential unit starts at the beginning
// (APPEND: at the end); a record written there becomes the file's last record. Opening the
// file the unit is already connected to keeps the connection (REWIND rewinds it); a unit open
// on another file, or the file open on another unit, gives kUnitAlreadyOpen.
int open(int unit, const OpenOptions& options);
// status: "KEEP" or "DELETE" (a SCRATCH unit is always deleted). Closing a unit that is not
// open is not an error.
int close(int unit, std::string_view status = "KEEP");
// Closes every unit (scratch files are deleted) and connects units 5 and 6 to standard input
// and output again; for tests.
void reset();
// The largest number of data bytes in one subrecord of an unformatted sequential record
// (2147483639 by default, as gfortran writes them); a smaller value is for tests only.
void set_max_subrecord_length(std::size_t bytes);
int rewind(int unit);
int backspace(int unit);
// Writes out every open unit's buffered data (also done at normal program exit).
void flush_all();
int flush(int unit);

struct Inquiry {
    bool exists = false;   // the file exists (for a unit: the unit number is valid)
    bool opened = false;   // the file is open on a unit (for a unit: the unit is open)
    int unit = -1;         // the unit the file is open on
    std::string name;      // the file's full name
    std::string form;      // FORMATTED / UNFORMATTED when open
    std::string access;    // SEQUENTIAL / DIRECT when open
    int recl = 0;
};
int inquire_unit(int unit, Inquiry& result);
int inquire_file(std::string_view path, Inquiry& result);
// True when the unit is connected to the process's standard input or output (units 5 and 6 as
// the program starts, and again after they are closed).
bool is_standard(int unit);

// ---------------------------------------------------------------- records

// Formatted sequential: one record is one line (without its line end).
int write_line(int unit, std::string_view record);
int read_line(int unit, std::string& record);

// Unformatted sequential: one record of raw bytes with a 4-byte little-endian length before
// and after it (sub-records for records over 2 GiB, as gfortran writes them). read_record
// returns the whole record; read_record_into copies at most capacity bytes (the rest of the
// record is skipped) and reports the record's full length.
int write_record(int unit, const void* data, std::size_t bytes);
int read_record(int unit, std::vector<std::byte>& record);
int read_record_into(int unit, void* data, std::size_t capacity, std::size_t& length);

// Direct access: record numbers from 1. A record shorter than the record length is padded
// (blanks formatted, zero bytes unformatted). Reading a record past the end of the file
// gives kEndOfFile.
int write_direct(int unit, int record, const void* data, std::size_t bytes);
int read_direct(int unit, int record, void* data, std::size_t bytes);
int write_direct_line(int unit, int record, std::string_view text);
int read_direct_line(int unit, int record, std::string& text);

// ---------------------------------------------------------------- run-time formats

// A value written under a format.
struct OutValue {
    enum Kind { kInt, kReal, kDouble, kText } kind;
    std::int32_t i = 0;
    float r = 0.0f;
    double d = 0.0;
    std::string_view s;
    OutValue(std::int32_t v) : kind(kInt), i(v) {}
    OutValue(float v) : kind(kReal), r(v) {}
    OutValue(double v) : kind(kDouble), d(v) {}
    OutValue(std::string_view v) : kind(kText), s(v) {}
    OutValue(const char* v) : kind(kText), s(v) {}
    OutValue(const std::string& v) : kind(kText), s(v) {}
};

// A variable read under a format. A text target receives exactly `length` characters
// (blank-padded), as a CHARACTER*length variable would.
struct InTarget {
    enum Kind { kInt, kReal, kDouble, kText } kind;
    void* p;
    std::size_t length = 0;
    InTarget(std::int32_t& v) : kind(kInt), p(&v) {}
    InTarget(float& v) : kind(kReal), p(&v) {}
    InTarget(double& v) : kind(kDouble), p(&v) {}
    InTarget(std::string& v, std::size_t len) : kind(kText), p(&v), length(len) {}
};

// A format compiled once and used for many transfers: "(A8,1P,4E16.8)", "(I5,2X,F10.3)".
// The enclosing parentheses are required, as in a FORMAT statement.
class Format {
public:
    Format();
    ~Format();
    Format(const Format&);
    Format& operator=(const Format&);
    Format(Format&&) noexcept;
    Format& operator=(Format&&) noexcept;

    // Compiles `text`; returns 0 or kFormatSyntaxError (and the format is then empty).
    int compile(std::string_view text);
    bool valid() const;

    struct Impl;
private:
    Impl* impl_;
    friend int encode(const Format&, std::span<const OutValue>, std::vector<std::string>&);
    friend int decode(const Format&, std::span<const std::string>, std::span<const InTarget>,
                      std::size_t&);
    friend int write_formatted(int, const Format&, std::span<const OutValue>);
    friend int read_formatted(int, const Format&, std::span<const InTarget>);
};

// Internal write: the records that a WRITE with this format and these values produces.
// A value that does not fit its field shows as asterisks.
int encode(const Format& format, std::span<const OutValue> values, std::vector<std::string>& records);
// Internal read: reads the values from the records; `used` receives the number of records taken.
int decode(const Format& format, std::span<const std::string> records,
           std::span<const InTarget> targets, std::size_t& used);

// Formatted WRITE and READ on a unit.
int write_formatted(int unit, const Format& format, std::span<const OutValue> values);
int read_formatted(int unit, const Format& format, std::span<const InTarget> targets);

// Conveniences: compile and transfer in one call (the format text is compiled each time).
int write_formatted(int unit, std::string_view format, std::initializer_list<OutValue> values);
int encode(std::string_view format, std::initializer_list<OutValue> values, std::string& record);

// ---------------------------------------------------------------- list-directed input

// A list-directed READ: values separated by blanks, tabs or a comma (blanks around a comma
// count as one separator); a comma with no value before it is a null value and leaves its
// target as it was; r*c repeats c r times (r* gives r null values); a slash ends the read and
// leaves the remaining targets as they were. A real takes a sign, digits with an optional
// point and an exponent introduced by E, D or Q (or by its sign alone), or Inf, Infinity, NaN;
// an integer takes a sign and digits only; a text is taken up to a separator, or quoted with
// ' or " (a doubled quote stands for itself). The read goes on in the next record while values
// are wanted and skips the rest of the last record it touched. Returns 0, kEndOfFile when the
// file ended first, or kInputConversionError for a value that does not read as its target
// (the targets before it are set). count, when given, receives the number of values taken,
// null values included; records, when given, the number of records read.
int read_list(int unit, std::span<const InTarget> targets, std::size_t* count = nullptr,
              std::size_t* records = nullptr);
// The same over records in memory; used receives the number of records touched.
int decode_list(std::span<const std::string> records, std::span<const InTarget> targets,
                std::size_t& used, std::size_t* count = nullptr);
inline int read_list(int unit, std::initializer_list<InTarget> targets, std::size_t* count = nullptr,
                     std::size_t* records = nullptr) {
    return read_list(unit, std::span<const InTarget>(targets.begin(), targets.size()), count, records);
}
inline int decode_list(std::span<const std::string> records, std::initializer_list<InTarget> targets,
                       std::size_t& used, std::size_t* count = nullptr) {
    return decode_list(records, std::span<const InTarget>(targets.begin(), targets.size()), used, count);
}

// ---------------------------------------------------------------- editing of one field

// The run time's general editing Gw.d (Gw.dEe for e > 0) of x with scale factor k, written
// right-justified into field[0..w): fixed notation with d significant digits followed by
// e + 2 (or 4) blanks when |x| lies inside the run-time library's limits (0.1 and 10^d, less
// half a unit of the d-th digit, decided in the value's own precision: single for a REAL,
// else double), else exponent notation laid out by the scale factor; asterisks when it does
// not fit. This is the one general editor: the G descriptor of a format and the text
// library's compact number form both use it.
void edit_general(double x, int w, int d, int e, int k, char* field, bool single = false);

// Reads one numeric input field as Dw.d (also Fw.d, Ew.d) editing with scale factor k does:
// blanks ignored, optional sign, digits with an optional point, an optional exponent
// introduced by E, D or Q with digits after it (or by its sign alone); a field without a point
// takes d implied decimals. Returns 0 or kInputConversionError (value 0).
int read_number(std::string_view field, int d, int k, double& value);

}  // namespace quillane::recio
