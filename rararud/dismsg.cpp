// rararud/dismsg.cpp: the messages of the distribution library, composed in the message buffer
// for the caller to complete and issue.
#include <string>

#include "rararud/rararud.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

// Tells which argument of DISMSG supplies a field: p serves kName and kInt, q kSecondName, x
// kValue and y kSecondValue. kMeanName and kCovName use none of them; those two parameters are
// looked up by name.
enum Fill { kName, kInt, kValue, kSecondName, kSecondValue, kMeanName, kCovName };

// One message: its key, its text and the fills in the order in which their placeholders stand in
// the text, left to right. A new row must keep the two in step.
struct MessageDef {
    const char* key;
    const char* line;
    Fill fields[4];
    // Needed because slots left out of the initializer are zero, which is kName. With {kInt} and a
    // count of 1 the other three slots read as kName and must not be filled.
    int nfields;
};

// Rows whose text ends in "in $$$$$$" leave that last field open: the caller follows with MSGFTX
// and a routine name, as DISPM does after IllInpSeqNum.
constexpr MessageDef kMessages[] = {
    {"1Param", "$$$$$$$$$$$$: $$$$$$G$$$$", {kName, kValue}, 2},
    {"2Params", "$$$$$$$$$$$$: $$$$$$G$$$$             $$$$$$$$$$$$: $$$$$$G$$$$",
     {kName, kValue, kSecondName, kSecondValue}, 4},
    {"IllDistNum", "Illegal distribution number: $$$$$$$$$$ in $$$$$$", {kInt}, 1},
    {"IllInpSeqNum", "Illegal input sequence number: $$$$$$$$$$ in $$$$$$", {kInt}, 1},
    {"IllParamNum", "Illegal parameter number: $$$$$$$$$$ in $$$$$$", {kInt}, 1},
    {"IllConNum", "Illegal constraint number: $$$$$$$$$$ in $$$$$$", {kInt}, 1},
    {"IllFuNum", "Illegal function number: $$$$$$$$$$ in $$$$$$", {kInt}, 1},
    {"IllOpNum", "Illegal operator number: $$$$$$$$$$ in $$$$$$", {kInt}, 1},
    {"IllProb", "Illegal probability: $$$$G$$$$$$$ in $$$$$$", {kValue}, 1},
    {"MustBePos", "$$$$$$$$$$$$: $$$$$$G$$$$ must be positive", {kName, kValue}, 2},
    {"MustBeLessThan", "$$$$$$$$$$$$: $$$$$$G$$$$ must be < $$$$$$G$$$$",
     {kName, kValue, kSecondValue}, 3},
    {"MustBeGreaterThan", "$$$$$$$$$$$$: $$$$$$G$$$$ must be > $$$$$$G$$$$",
     {kName, kValue, kSecondValue}, 3},
    {"CannotBeLessThan", "$$$$$$$$$$$$: $$$$$$G$$$$ cannot be < $$$$$$G$$$$",
     {kName, kValue, kSecondValue}, 3},
    {"CannotBeGreaterThan", "$$$$$$$$$$$$: $$$$$$G$$$$ cannot be > $$$$$$G$$$$",
     {kName, kValue, kSecondValue}, 3},
    {"MustBeEqualTo", "$$$$$$$$$$$$: $$$$$$G$$$$ must be = $$$$$$G$$$$",
     {kName, kValue, kSecondValue}, 3},
    {"CannotComputeGamma", "The Gamma function can not be computed at: $$$$$$$$G$$$$", {kValue},
     1},
    {"MeanCannotBe0WithCOV", "$$$$$$$$$$$$ cannot be 0 when $$$$$$$$$$$$ is specified",
     {kMeanName, kCovName}, 2},
    {"CannotCalComPar", "$$$$$$$$$$$$: Cannot calculate computation parameters", {kName}, 1},
    {"CannotCalDistF", "Cannot calculate $$$$$$$$$$$$ distr. function at $$$$$$G$$$$",
     {kName, kValue}, 2},
    {"CannotCalZfromV", "Cannot calculate $$$$$$$$$$$$ fractile from V = $$$$$$$$G$$$$",
     {kName, kValue}, 2},
    {"CannotCalZfromP", "Cannot calculate $$$$$$$$$$$$ fractile from P = $G$$$$$$$$$$",
     {kName, kValue}, 2},
    {"CannotCalDens", "Cannot calculate $$$$$$$$$$$$ density at $$$$$$$$G$$$$", {kName, kValue},
     2},
    {"CannotCalDist", "Cannot calculate $$$$$$$$$$$$ distribution at $$$$$$$$G$$$$",
     {kName, kValue}, 2},
    {"CannotCalCDist", "Cannot calculate $$$$$$$$$$$$ 1 - distribution at $$$$$$$$G$$$$",
     {kName, kValue}, 2},
    {"CannotCalDensDist", "Cannot calculate $$$$$$$$$$$$ density/distr. at $$$$$$$$G$$$$",
     {kName, kValue}, 2},
    {"CannotCalDensCDist", "Cannot calculate $$$$$$$$$$$$ density/1-distr. at $$$$$$$$G$$$$",
     {kName, kValue}, 2},
    {"CannotCalMEAN", "Cannot calculate mean of $$$$$$$$$$$$ distribution", {kName}, 1},
    {"CannotCalSTDV", "Cannot calculate stand. deviation of $$$$$$$$$$$$ distribution", {kName},
     1},
    {"CannotCalSKEW", "Cannot calculate skewness of $$$$$$$$$$$$ distribution", {kName}, 1},
    {"CannotCalKURT", "Cannot calculate kurtosis of $$$$$$$$$$$$ distribution", {kName}, 1},
    {"CannotCalMEDIAN", "Cannot calculate median of $$$$$$$$$$$$ distribution", {kName}, 1},
    {"DDINotImplem", "DDI not implemented with $$$$$$$$$$$$ distribution", {kName}, 1},
    {"DistNot1Dim", "$$$$$$$$$$$$ distribution is not 1-dimensional", {kName}, 1},
};

// Compares as if the shorter text were padded with blanks, so a key passed in a longer
// blank-filled field still matches. Case counts.
bool same_padded(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = i < a.size() ? a[i] : ' ';
        const char cb = i < b.size() ? b[i] : ' ';
        if (ca != cb) return false;
    }
    return true;
}

// The entry's name into the next text field; question marks for a number without a name.
void fill_name(int number) {
    // DISNAM takes the wanted length from the string it receives, so twelve blanks ask for a
    // twelve-character name.
    std::string name(12, ' ');
    int status = 0;
    DISNAM(number, name, status);
    MSGFTX(status == 0 ? name : std::string(12, '?'));
}

// Gives 0 when the parameter is not defined, for instance before DISINS has run; fill_name then
// writes question marks instead of a name.
int parameter_number(const char* name) {
    int number = 0;
    int status = 0;
    DISFND("PARAM", name, number, status);
    return number;
}

}  // namespace

// The first row with the key wins. For a row with names p is the number of a table entry, for the
// Ill...Num rows it is the offending number itself; arguments the row doesn't use are ignored and
// may be 0.
void DISMSG(std::string_view key, int p, int q, double x, double y) {
    for (const MessageDef& m : kMessages) {
        if (!same_padded(key, m.key)) continue;
        MSGPUT(m.line);
        // After installation, "2Params" with p = 104 and q = 105 fills Mean, x, Stand-Dev and y,
        // in that order.
        for (int i = 0; i < m.nfields; ++i) {
            switch (m.fields[i]) {
                case kName: fill_name(p); break;
                case kSecondName: fill_name(q); break;
                case kInt: MSGFIN(p); break;
                case kValue: MSGFDP(x); break;
                case kSecondValue: MSGFDP(y); break;
                case kMeanName: fill_name(parameter_number("Mean")); break;
                case kCovName: fill_name(parameter_number("Coef-of-Var")); break;
            }
        }
        return;
    }
    // An unknown key still produces a message, which carries the key so that the misspelling can
    // be found.
    MSGPUT("DISMSG Called with illegal key: $$$$$$$$$$$$$$$$$$$$$$$$$$");
    MSGFTX(key);
}

}  // namespace quillane
