// rararud/rararud.h: the distribution library RARARUD: the vocabulary of parameters, input
// sequences, distributions and constraints, its messages, and the Hermite transformation.
//
// Names are 12-character and texts 60-character fixed-length texts. Numbers: distributions
// 1..49, input sequences 51..99, parameters 101..150, constraints 151..199.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Version record of the library.
void VERSION_6(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date);

// Installs the whole vocabulary. status 0 done, 1 after an installation error message.
void DISINS(int& status);

// Defines a parameter; bound kind 0 none, 1 lower, 2 upper, 3 both, 4 a single value (lower).
// status 0 (number returned), -1 table full, -3 name exists.
void DISIPA(int& number, std::string_view name, std::string_view text, int kind, double lower,
            int lower_code, double upper, int upper_code, int& status);
// Defines an input sequence of count parameters (-1: a list the table does not describe).
// status 0, -1 table full, 6 count above 6, -2 count below -1, -3 name exists.
void DISIIS(int& number, std::string_view name, std::string_view text, int count,
            const int* params, int& status);
// Defines a distribution. status 0, -1 table full, 6 more than 6 input sequences, -2 negative
// dimension, -3 name exists.
void DISIDI(int& number, std::string_view name, std::string_view text, int dimension, int count,
            const int* inpseqs, int default_inpseq, int& status);
// Defines a constraint from a template whose "$" marks stand for the parameters, and attaches it
// to every input sequence that holds its parameters. status 0, -1 table full, 6 more than 6
// parameters, -2 an illegal number met (reported).
void DISICO(int& number, std::string_view templ, int count, const int* params, int function,
            int relation, int ndist, const int* dists, int& status);
// Finds an entry by name (any case) in table "PARAM", "INPSEQ" or "DISTRB": status 0 and its
// number, else number 0 and status 1.
void DISFND(std::string_view table, std::string_view name, int& number, int& status);
// Name of a defined distribution, input sequence or parameter (status 0), else blank, status 1.
void DISNAM(int number, std::string& name, int& status);
// Parameter count and list of a defined input sequence (status 0), else reported, status 1.
void DISPM(int inpseq, int& count, int* params, int& status);
// "WRITE" marks the library installed; "CHECK" stops the program unless it is.
void DISCHK(std::string_view option);

// Composes the library's message of the key in the message buffer (not issued).
void DISMSG(std::string_view key, int p, int q, double x, double y);

// Hermite transformation: validity of the moments for mode 1 or 2 (status set to 1 when not
// valid, otherwise untouched), the response level of the standard normal fractile u, and the
// single real root of a cubic (status 1 when it has not exactly one).
void DISHMC(double s, double a3, double a4, int mode, int& status);
void DISHMX(double m, double s, double a3, double a4, int mode, double u, double& x, int& status);
void DISCUB(double p3, double p2, double p1, double p0, double& z, int& status);

// Read-only views of the tables, for diagnostics and tests.
struct DisAttached {
    int constraint;
    std::vector<int> positions;  // per constraint parameter: position in the sequence, -1 argument
};
// Constraints attached to a defined input sequence, in attaching order (empty otherwise).
std::vector<DisAttached> DisAttachedConstraints(int inpseq);
// The 60-character text of any defined entry (blank otherwise).
std::string DisText(int number);
// The next numbers the four counters would hand out: distribution, input sequence, parameter,
// constraint.
void DisCounters(int& distribution, int& inpseq, int& parameter, int& constraint);

}  // namespace quillane
