// rararud/rararud.cpp: the tables of the distribution library (parameters, input sequences,
// distributions, constraints), their installation, look-ups and the library's version record.
//
// The tables live in static memory for the whole run. Each kind hands out numbers from its own
// counter in definition order; a number is defined once its counter has passed it.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "rararud/rararud.h"
#include "support/messag/messag.h"
#include "wendix/services/sysserv.h"

namespace quillane {

namespace {

// The ranges are 1 to 49 for distributions, 51 to 99 for input sequences, 101 to 150 for
// parameters and 151 to 199 for constraints. They don't overlap, so a number alone tells its kind
// and all kinds can share the arrays of names and texts.
constexpr int kFirstDistribution = 1;
constexpr int kMaxDistributions = 49;
constexpr int kFirstInpSeq = 51;
constexpr int kMaxInpSeqs = 49;
constexpr int kFirstParameter = 101;
constexpr int kLastParameter = 150;
constexpr int kFirstConstraint = 151;
constexpr int kMaxConstraints = 49;
// DISPM copies up to this many numbers into the caller's array, so an array passed to it needs at
// least this size.
constexpr int kMaxParams = 6;         // parameters of an input sequence or constraint
constexpr int kMaxInpSeqPerDist = 6;  // input sequences of a distribution
constexpr int kMaxAttached = 10;      // constraints of an input sequence, distributions of a constraint
constexpr std::size_t kNameLength = 12;
constexpr std::size_t kTextLength = 60;

// Which bounds mean anything depends on kind: DISIPA stores the lower one for kinds 1, 3 and 4 and
// the upper one for 2 and 3. The others keep their zeros, which are not limits.
struct ParameterRecord {
    int kind = 0;
    double lower = 0.0;
    int lower_code = 0;
    double upper = 0.0;
    int upper_code = 0;
};

// An input sequence: the ordered parameters by which a distribution can be given.
struct InpSeqRecord {
    // -1 marks a sequence without a fixed list of parameters, such as Covar-Mean; params then
    // holds only zeros.
    int count = 0;
    int params[kMaxParams] = {};
    // Filled by link_constraint as constraints are installed, in order of constraint number and
    // with at most kMaxAttached entries.
    std::vector<DisAttached> attached;
};

struct DistributionRecord {
    int dimension = 0;
    int count = 0;
    int inpseqs[kMaxInpSeqPerDist] = {};
    // Need not be one of inpseqs: Multi-Normal lists Cor-StD-Mean and Covar-Mean but has Chol-Mean
    // as its default.
    int default_inpseq = 0;
};

// A constraint on parameter values. The order of params matters, because the names in the text and
// the positions handed to the input sequences both follow it.
struct ConstraintRecord {
    int count = 0;
    int params[kMaxParams] = {};
    int function = 0;
    int relation = 0;
    int ndist = 0;
    int dists[kMaxAttached] = {};
    // True when one of params is the parameter Argument, which link_constraint does not look for
    // in the input sequence.
    bool argument = false;
};

struct RararudState {
    // Each counter holds the next number to give out in its range. Entries from the counter upward
    // count as undefined, even where an earlier installation left data in the arrays.
    int next_distribution = kFirstDistribution;
    int next_inpseq = kFirstInpSeq;
    int next_parameter = kFirstParameter;
    int next_constraint = kFirstConstraint;
    // 200 elements reach the highest number, 199. The slots of constraints stay empty here, since
    // a constraint has a text but no name.
    std::string names[200];  // indexed by number
    std::string texts[200];
    ParameterRecord parameters[kLastParameter - kFirstParameter + 1];
    InpSeqRecord inpseqs[kMaxInpSeqs];
    DistributionRecord distributions[kMaxDistributions];
    ConstraintRecord constraints[kMaxConstraints];
    // Numbers that installation gave the parameters the library refers to by name.
    int argument = 101;
    // Set through DISCHK("WRITE") as the last step of DISINS and tested by DISCHK("CHECK").
    bool initialized = false;
};

RararudState state;

// Gives exactly length characters: a longer text is cut at the end, a shorter one is filled with
// blanks.
std::string fixed(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, std::min(text.size(), length)));
    out.resize(length, ' ');
    return out;
}

// These four tests also guard the array accesses: a number that passes lies inside its range and
// below the counter. With the 35 parameters of the table installed, 135 is a parameter and 136 is
// not.
bool is_distribution(int n) { return n >= kFirstDistribution && n < state.next_distribution; }
bool is_inpseq(int n) { return n >= kFirstInpSeq && n < state.next_inpseq; }
bool is_parameter(int n) { return n >= kFirstParameter && n < state.next_parameter; }
bool is_constraint(int n) { return n >= kFirstConstraint && n < state.next_constraint; }

}  // namespace

namespace {

// Used on both sides of a name comparison, so that names are found whatever their case.
std::string upper(std::string_view text) {
    std::string out(text);
    // std::toupper is defined only for values of unsigned char and EOF, so a plain char that may
    // be negative has to be converted first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Blank-padded comparison of two texts.
bool same_padded(std::string_view a, std::string_view b) {
    // Runs over the longer text and reads blanks past the end of the shorter one, so "PARAM"
    // equals "PARAM  " but not "PARAMS".
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = i < a.size() ? a[i] : ' ';
        const char cb = i < b.size() ? b[i] : ' ';
        if (ca != cb) return false;
    }
    return true;
}

// Removes blanks and null characters at the end only; blanks inside or in front stay. DISICO uses
// it to put stored twelve-character names into running text.
std::string trimmed(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::string(text.substr(0, n));
}

// Looks only below the table's counter and only in the one table. A name may therefore occur in
// two tables, as Mean does as a parameter and as an input sequence, and leftovers of an earlier
// installation don't count as duplicates.
bool name_exists(std::string_view table, std::string_view name) {
    int number = 0;
    int status = 0;
    DISFND(table, name, number, status);
    return status == 0;
}

// Puts the constraint into the lists of every input sequence that holds its parameters.
bool link_constraint(int number, int& status) {
    const ConstraintRecord& con = state.constraints[number - kFirstConstraint];
    // Reaches only the sequences defined so far, so sequences must be installed before the
    // constraints that are to be attached to them. A sequence added later does not get the earlier
    // constraints.
    for (int iq = kFirstInpSeq; iq < state.next_inpseq; ++iq) {
        int count = 0;
        int params[kMaxParams] = {};
        int st = 0;
        // The loop stays below the counter, so DISPM accepts each iq. It may return -1 as the
        // count, which is treated below as an empty list.
        DISPM(iq, count, params, st);
        if (st != 0) {
            DISMSG("IllInpSeqNum", iq, 0, 0.0, 0.0);
            MSGFTX("DISICO");
            MSGUSE(5);
            status = -2;
            return false;
        }
        // For each parameter of the constraint its place in the sequence, counted from 1, or -1
        // for the argument. For the constraint on Scale, Mean and Argument and the sequence
        // Mean-Scale, which holds Mean and then Scale, this becomes 2, 1, -1.
        std::vector<int> positions;
        bool placed = true;
        for (int k = 0; k < con.count && placed; ++k) {
            // The argument belongs to no sequence, so it must not keep the constraint from being
            // attached; -1 can't be mistaken for a place, as places start at 1.
            if (con.params[k] == state.argument) {
                positions.push_back(-1);
                continue;
            }
            // Clamping turns the count -1 into an empty range; without it the end would lie before
            // the start of the array.
            const int* end = params + std::max(count, 0);
            const int* hit = std::find(static_cast<const int*>(params), end, con.params[k]);
            if (hit == end) {
                // One missing parameter is enough to rule the sequence out, and it ends the loop
                // over k.
                placed = false;
            } else {
                positions.push_back(static_cast<int>(hit - params) + 1);
            }
        }
        if (!placed) continue;
        // Only the parameters decide whether a constraint is attached; its list of distributions
        // plays no part here.
        InpSeqRecord& rec = state.inpseqs[iq - kFirstInpSeq];
        // A full list is passed over without touching status, so the limit has to be kept in mind
        // when constraints are added to the table.
        if (rec.attached.size() >= static_cast<std::size_t>(kMaxAttached)) continue;
        rec.attached.push_back(DisAttached{number, positions});
    }
    return true;
}

}  // namespace

// Defines one parameter under the next free number. Status is 0 when it worked, -1 when the range
// is used up and -3 when the name is taken; on failure number and the tables are unchanged.
void DISIPA(int& number, std::string_view name, std::string_view text, int kind, double lower,
            int lower_code, double upper, int upper_code, int& status) {
    if (state.next_parameter > kLastParameter) {
        status = -1;
        return;
    }
    // The check comes before the number is taken, since the search covers everything below the
    // counter.
    if (name_exists("PARAM", name)) {
        status = -3;
        return;
    }
    number = state.next_parameter++;
    state.names[number] = fixed(name, kNameLength);
    state.texts[number] = fixed(text, kTextLength);
    ParameterRecord& rec = state.parameters[number - kFirstParameter];
    // Clears what an earlier installation may have left, so that bounds not stored below are zero.
    rec = ParameterRecord{};
    rec.kind = kind;
    // A bound that kind doesn't call for is dropped even if the caller passes one. Probability has
    // kind 3 and keeps 0 and 1 with their codes; KsiP has kind 4 and keeps only the lower bound.
    if (kind == 1 || kind == 3 || kind == 4) {
        rec.lower = lower;
        rec.lower_code = lower_code;
    }
    if (kind == 2 || kind == 3) {
        rec.upper = upper;
        rec.upper_code = upper_code;
    }
    status = 0;
}

// Defines one input sequence. Status is -1 for a full table, 6 for too many parameters, -2 for a
// count below -1 and -3 for a name already taken; the first condition that applies decides, and
// nothing is stored.
void DISIIS(int& number, std::string_view name, std::string_view text, int count,
            const int* params, int& status) {
    if (state.next_inpseq >= kFirstInpSeq + kMaxInpSeqs) {
        status = -1;
    } else if (count > kMaxParams) {
        status = 6;
    } else if (count < -1) {
        status = -2;
    } else if (name_exists("INPSEQ", name)) {
        status = -3;
    } else {
        number = state.next_inpseq++;
        state.names[number] = fixed(name, kNameLength);
        state.texts[number] = fixed(text, kTextLength);
        InpSeqRecord& rec = state.inpseqs[number - kFirstInpSeq];
        // The reset also empties the attached constraints. Without it a second installation would
        // add to the list of the first.
        rec = InpSeqRecord{};
        rec.count = count;
        // Does nothing for a count of 0 or -1, so params may then hold anything. The numbers are
        // stored without a check that they are defined parameters.
        for (int i = 0; i < count; ++i) rec.params[i] = params[i];
        status = 0;
    }
}

// Defines one distribution, with the same status values as DISIIS except that -2 here means a
// negative dimension. Dimension 0 is accepted and is what Multi-Normal uses.
void DISIDI(int& number, std::string_view name, std::string_view text, int dimension, int count,
            const int* inpseqs, int default_inpseq, int& status) {
    if (state.next_distribution >= kFirstDistribution + kMaxDistributions) {
        status = -1;
    } else if (count > kMaxInpSeqPerDist) {
        status = 6;
    } else if (dimension < 0) {
        status = -2;
    } else if (name_exists("DISTRB", name)) {
        status = -3;
    } else {
        number = state.next_distribution++;
        state.names[number] = fixed(name, kNameLength);
        state.texts[number] = fixed(text, kTextLength);
        DistributionRecord& rec = state.distributions[number - kFirstDistribution];
        rec = DistributionRecord{};
        rec.dimension = dimension;
        rec.count = count;
        for (int i = 0; i < count; ++i) rec.inpseqs[i] = inpseqs[i];
        // Stored as given: it is not compared with the list, because some distributions have a
        // default outside it.
        rec.default_inpseq = default_inpseq;
        status = 0;
    }
}

// Defines one constraint, builds its text from the template and attaches it to the input
// sequences. Status is -1 for a full table, 6 for too many parameters and -2 when a parameter has
// no name. Parameters and sequences must already be installed.
void DISICO(int& number, std::string_view templ, int count, const int* params, int function,
            int relation, int ndist, const int* dists, int& status) {
    if (state.next_constraint >= kFirstConstraint + kMaxConstraints) {
        status = -1;
        return;
    }
    if (count > kMaxParams) {
        status = 6;
        return;
    }
    // Taken before the text is built, so number is set even when the expansion below ends with
    // status -2.
    number = state.next_constraint++;
    status = 0;
    ConstraintRecord& con = state.constraints[number - kFirstConstraint];
    // Starts from an empty record, which leaves argument false and the unused places of params and
    // dists at 0.
    con = ConstraintRecord{};
    con.count = std::max(count, 0);
    for (int i = 0; i < con.count; ++i) con.params[i] = params[i];
    con.function = function;
    con.relation = relation;
    // Keeps the copy below inside dists: a negative count becomes 0 and a count above ten becomes
    // ten.
    con.ndist = std::clamp(ndist, 0, kMaxAttached);
    for (int i = 0; i < con.ndist; ++i) con.dists[i] = dists[i];

    // Expand the template: each "$" takes the name of the next parameter.
    std::string out(kTextLength, ' ');
    std::size_t pos = 0;
    int next = 0;
    // With Mean, Lower-Bound and Upper-Bound the template "3$ - 2$ - $ must be >= 0" becomes
    // "3Mean - 2Lower-Bound - Upper-Bound must be >= 0". The loop ends early once the 60
    // characters are used.
    for (std::size_t i = 0; i < templ.size() && pos < out.size(); ++i) {
        if (templ[i] != '$') {
            out[pos++] = templ[i];
            continue;
        }
        // A template with more "$" than parameters gets number 0 here, which DISNAM rejects, so
        // the mismatch is reported as an illegal parameter number.
        const int param = next < con.count ? con.params[next] : 0;
        ++next;
        std::string name(kNameLength, ' ');
        int st = 0;
        DISNAM(param, name, st);
        if (st != 0) {
            DISMSG("IllParamNum", param, 0, 0.0, 0.0);
            MSGFTX("DISICO");
            MSGUSE(5);
            status = -2;
            return;
        }
        // DISNAM pads the name to twelve characters; trimming keeps those blanks out of the
        // sentence.
        const std::string part = trimmed(name);
        // The text is a fixed 60-character field: a name reaching past it is cut there.
        const std::size_t room = std::min(part.size(), out.size() - pos);
        out.replace(pos, room, part.substr(0, room));
        // Advances by the whole name, even if it was cut. The position may then pass the end,
        // which stops the loop.
        pos += part.size();
    }
    // Stored at the full 60 characters, as the texts of the other kinds are.
    state.texts[number] = out;
    for (int i = 0; i < con.count; ++i) {
        // Relies on state.argument, which DISINS sets right after the parameters are installed.
        if (con.params[i] == state.argument) con.argument = true;
    }
    // Comes last because it reads the parameters of the finished record.
    link_constraint(number, status);
}

// Finds the number of a name in one of the tables PARAM, INPSEQ and DISTRB. The name may be in
// either case and may have trailing blanks, while the table must be in upper case. Failure gives
// number 0 and status 1.
void DISFND(std::string_view table, std::string_view name, int& number, int& status) {
    // For an unknown table both limits stay 0, so the search is empty and ends as "not found".
    int first = 0;
    int end = 0;
    if (same_padded(table, "PARAM")) {
        first = kFirstParameter;
        end = state.next_parameter;
    } else if (same_padded(table, "INPSEQ")) {
        first = kFirstInpSeq;
        end = state.next_inpseq;
    } else if (same_padded(table, "DISTRB")) {
        first = kFirstDistribution;
        end = state.next_distribution;
    }
    const std::string wanted = upper(name);
    for (int n = first; n < end; ++n) {
        // Stored names are padded to twelve characters, hence the padded comparison: "mean" finds
        // "Mean" with its eight blanks.
        if (same_padded(upper(state.names[n]), wanted)) {
            number = n;
            status = 0;
            return;
        }
    }
    number = 0;
    status = 1;
}

// Returns the name of a distribution, input sequence or parameter. Constraints have no names, so
// their numbers give status 1 and blanks, like undefined numbers.
void DISNAM(int number, std::string& name, int& status) {
    // The length of name on entry is the length on return, and an empty string gets twelve
    // characters. The caller therefore decides whether a name is cut or padded.
    const std::size_t length = name.empty() ? kNameLength : name.size();
    if (is_distribution(number) || is_inpseq(number) || is_parameter(number)) {
        name = fixed(state.names[number], length);
        status = 0;
    } else {
        name.assign(length, ' ');
        status = 1;
    }
}

// Copies the parameter numbers of an input sequence in their defined order. On an illegal number
// it issues a message and leaves count and params as they were.
void DISPM(int inpseq, int& count, int* params, int& status) {
    if (inpseq <= 50 || !is_inpseq(inpseq)) {
        DISMSG("IllInpSeqNum", inpseq, 0, 0.0, 0.0);
        MSGFTX("DISPM");
        MSGUSE(5);
        status = 1;
        return;
    }
    const InpSeqRecord& rec = state.inpseqs[inpseq - kFirstInpSeq];
    // May be -1 for a sequence without a fixed list. The copy below then does nothing, so callers
    // must not use the count as a length unchecked.
    count = rec.count;
    for (int i = 0; i < rec.count; ++i) params[i] = rec.params[i];
    status = 0;
}

// "WRITE" records that installation has finished and "CHECK" returns quietly once that is
// recorded. The option may have trailing blanks but must be in upper case.
void DISCHK(std::string_view option) {
    if (same_padded(option, "WRITE")) {
        state.initialized = true;
        return;
    }
    if (same_padded(option, "CHECK")) {
        if (state.initialized) return;
        MSGPUT("Distribution library has not been initialized");
        MSGSYS("DISCHK");
    }
    MSGPUT("Illegal input to routine DISCHK");
    MSGPUT("TEXT = $$$$$$$$$ not allowed");
    MSGFTX(option);
    MSGSYS("DISCHK");
}

// Returns a copy, so the caller can keep or change the list without touching the tables. An
// undefined number gives an empty list.
std::vector<DisAttached> DisAttachedConstraints(int inpseq) {
    if (!is_inpseq(inpseq)) return {};
    return state.inpseqs[inpseq - kFirstInpSeq].attached;
}

// Unlike DISNAM this also serves constraints, whose text is the expanded template. The result is
// 60 characters long, and blank for an undefined number.
std::string DisText(int number) {
    if (is_distribution(number) || is_inpseq(number) || is_parameter(number) ||
        is_constraint(number)) {
        return state.texts[number];
    }
    return std::string(kTextLength, ' ');
}

// The values are the next free numbers, one above the last defined entry. After DISINS the
// parameter counter is 136, for the numbers 101 to 135.
void DisCounters(int& distribution, int& inpseq, int& parameter, int& constraint) {
    distribution = state.next_distribution;
    inpseq = state.next_inpseq;
    parameter = state.next_parameter;
    constraint = state.next_constraint;
}

// Fills the fields of the version record. A field that comes in with a length keeps it, and an
// empty one gets the length of its place in the record.
void VERSION_6(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    auto fill = [](std::string& field, std::size_t record_length, std::string_view value) {
        const std::size_t length = field.empty() ? record_length : field.size();
        field = fixed(value, length);
    };
    // __DATE__ is the day on which this source file was compiled, so the date does not move when
    // only other files are rebuilt.
    const std::string built = SyBuildDate(__DATE__);
    fill(name, 20, "RARARUD");
    fill(description, 255, "Distribution library");
    fill(version, 20, "4.2-02");
    fill(impl_update, 20, "");
    fill(remark, 100, "");
    fill(build_date, 20, built);
}

}  // namespace quillane

// ================================================================ installation

namespace quillane {

namespace {

// One row for DISIPA, with its arguments in the same order.
struct ParameterDef {
    const char* name;
    const char* text;
    int kind;
    double lower;
    int lower_code;
    double upper;
    int upper_code;
};

// Numbers follow the row order from 101, so Argument is 101 and Mean 104; a row put in the middle
// shifts the numbers of all later ones. Other tables refer to parameters by these names, so
// renaming one means changing them too.
constexpr ParameterDef kParameters[] = {
    {"Argument", "The argument", 0, 0, 0, 0, 0},
    {"Lower-Bound", "Lower bound", 0, 0, 0, 0, 0},
    {"Upper-Bound", "Upper bound", 0, 0, 0, 0, 0},
    {"Mean", "Mean", 0, 0, 0, 0, 0},
    {"Stand-Dev", "Standard deviation", 1, 0, 1, 0, 0},
    {"Coef-of-Var", "Coefficient of variation (Std.dev/Mean)", 1, 0, 1, 0, 0},
    {"R", "R-1 is the power on (x-low)", 1, 0, 1, 0, 0},
    {"T", "T-R-1 is the power on (up-x)", 1, 0, 2, 0, 0},
    {"S", "S-1 is the power on (up-x)", 1, 0, 1, 0, 0},
    {"Deg-of-Freed", "Degrees of freedom", 1, 0, 1, 0, 0},
    {"Rate", "Rate (reciprocal of mean)", 1, 0, 1, 0, 0},
    {"K", "K", 1, 0, 1, 0, 0},
    {"Lambda", "Lambda", 1, 0, 1, 0, 0},
    {"Alpha", "Alpha", 1, 0, 1, 0, 0},
    {"Beta", "Beta", 1, 0, 1, 0, 0},
    {"B", "B", 0, 0, 0, 0, 0},
    {"C", "C", 1, 0, 1, 0, 0},
    {"Skewness", "Skewness  (Third central moment)/(Std.dev**3)", 0, 0, 0, 0, 0},
    {"Kurtosis", "Kurtosis  (Fourth central moment)/(Std.dev**4)", 1, 0, 1, 0, 0},
    {"Variance", "Variance", 1, 0, 1, 0, 0},
    {"Third-C-Mom", "Third central moment", 0, 0, 0, 0, 0},
    {"Fourth-C-Mom", "Fourth central moment", 1, 0, 2, 0, 0},
    {"Ksi", "Ksi", 1, 0, 1, 0, 0},
    {"KsiP", "KsiP", 4, 0, 6, 0, 0},
    {"Mu", "Mean in corresponding normal dist.", 0, 0, 0, 0, 0},
    {"Sigma", "Standard deviation in corresponding normal dist.", 1, 0, 1, 0, 0},
    {"N-Cycles", "No. of cycles", 1, 0, 1, 0, 0},
    {"Theta", "Theta", 1, 0, 1, 0, 0},
    {"Scale", "Radius of oval along X-axis", 1, 0, 1, 0, 0},
    {"Most-Likely", "Most likely value (modus)", 0, 0, 0, 0, 0},
    {"Delta", "Delta", 1, 0, 1, 0, 0},
    {"Median", "Median  (50% fractile)", 0, 0, 0, 0, 0},
    {"Number", "Number of observations", 1, 1, 2, 0, 0},
    {"Probability", "Probability of occurrence", 3, 0, 1, 1, 3},
    {"M", "M", 1, 0, 1, 0, 0},
};

// One row for DISIIS, with parameters given by name because their numbers exist only after the
// first step of installation.
struct InpSeqDef {
    const char* name;
    const char* text;
    // Must agree with the names that follow: DISINS passes this value on and doesn't use the
    // number of names that collect counts.
    int count;
    const char* params[4];
};

// The order of the names within a row is the order in which DISPM returns the parameters and the
// one that positions in the attached constraints refer to.
constexpr InpSeqDef kInpSeqs[] = {
    {"Mean-StD", "Mean and Standard deviation", 2, {"Mean", "Stand-Dev"}},
    {"Mean-CoV", "Mean and Coefficient of variation", 2, {"Mean", "Coef-of-Var"}},
    {"Mean-StD-Low", "Mean, Standard deviation and Lower bound", 3,
     {"Mean", "Stand-Dev", "Lower-Bound"}},
    {"Mean-CoV-Low", "Mean, Coefficient of variation and Lower bound", 3,
     {"Mean", "Coef-of-Var", "Lower-Bound"}},
    {"Mean-StD-Lim", "Mean, Standard deviation, Lower bound and Upper bound", 4,
     {"Mean", "Stand-Dev", "Lower-Bound", "Upper-Bound"}},
    {"Mean-Cov-Lim", "Mean, Coefficient of variation, Lower bound and Upper bound", 4,
     {"Mean", "Coef-of-Var", "Lower-Bound", "Upper-Bound"}},
    {"Mean-Low", "Mean and Lower bound", 2, {"Mean", "Lower-Bound"}},
    {"Low-Mean-Upp", "Lower bound, Mean and Upper bound", 3,
     {"Lower-Bound", "Mean", "Upper-Bound"}},
    {"Low-MostL-Up", "Lower bound, Most likely value and Upper bound", 3,
     {"Lower-Bound", "Most-Likely", "Upper-Bound"}},
    {"R-T-Lim", "R, T, Lower bound and Upper bound", 4, {"R", "T", "Lower-Bound", "Upper-Bound"}},
    {"R-S-Lim", "R, S, Lower bound and Upper bound", 4, {"R", "S", "Lower-Bound", "Upper-Bound"}},
    {"DoF-Low", "Degrees of freedom and Lower bound", 2, {"Deg-of-Freed", "Lower-Bound"}},
    {"Rate-Low", "Rate (Reciprocal of mean) and Lower bound", 2, {"Rate", "Lower-Bound"}},
    {"K-Lambda-Low", "K, Lambda and lower bound", 3, {"K", "Lambda", "Lower-Bound"}},
    {"Al-B-C-Low", "Alpha, B, C and Lower bound", 4, {"Alpha", "B", "C", "Lower-Bound"}},
    {"Central-Mom", "Mean, Variance, Third and fourth central moments", 4,
     {"Mean", "Variance", "Third-C-Mom", "Fourth-C-Mom"}},
    {"Moments", "Mean, Standard deviation, Skewness and Kurtosis", 4,
     {"Mean", "Stand-Dev", "Skewness", "Kurtosis"}},
    {"Alpha-B", "Alpha and B", 2, {"Alpha", "B"}},
    {"Alp-Beta-Low", "Alpha, Beta and Lower bound", 3, {"Alpha", "Beta", "Lower-Bound"}},
    {"Delt-Bet-Low", "Delta, Beta and Lower bound", 3, {"Delta", "Beta", "Lower-Bound"}},
    {"Sig-KsiP-Low", "Sigma, Ksi-Pareto, Lower bound", 3, {"Sigma", "KsiP", "Lower-Bound"}},
    {"Sigma-Mu-Low", "Standard deviation and Mean for Normal dist., Lower bound", 3,
     {"Sigma", "Mu", "Lower-Bound"}},
    {"Mu-Sigma-Lim", "Mean and Stand. dev. for Normal dist., Lower and Upper bound", 4,
     {"Mu", "Sigma", "Lower-Bound", "Upper-Bound"}},
    {"Mu-CoV-Lim", "Mean and Coef-of-Var for Normal dist., Lower and Upper bound", 4,
     {"Mu", "Coef-of-Var", "Lower-Bound", "Upper-Bound"}},
    {"Sigma-Low", "Standard deviation for Normal dist., Lower bound", 2,
     {"Sigma", "Lower-Bound"}},
    {"Ksi-Lamb-Low", "Ksi Lambda and Lower bound", 3, {"Ksi", "Lambda", "Lower-Bound"}},
    {"NCycle-Delta", "No. of cycles and Delta", 2, {"N-Cycles", "Delta"}},
    {"Theta-Low", "Theta and Lower bound", 2, {"Theta", "Lower-Bound"}},
    {"Cor-StD-Mean", "Correlations (upper triangle), Standard deviations and Means", -1, {}},
    {"Covar-Mean", "Covariances (upper triangle) and Means", -1, {}},
    {"Mean-Scale", "Mean and Radius in oval along x-axis", 2, {"Mean", "Scale"}},
    {"DoF-Mean", "Degrees of freedom and mean", 2, {"Deg-of-Freed", "Mean"}},
    {"Limits", "Lower bound and Upper bound", 2, {"Lower-Bound", "Upper-Bound"}},
    {"Chol-Mean", "Cholesky factorization (upper triangle) and Means", -1, {}},
    {"Spline-1D", "Input used to fit one dimensional spline", 2, {"Lower-Bound", "Upper-Bound"}},
    {"Spline-C-1D", "Calculation parameters used for one dimensional spline", -1, {}},
    {"Med-Beta-Low", "Median, Beta and Lower bound", 3, {"Median", "Beta", "Lower-Bound"}},
    {"N-Probab", "Number of obs and Probability", 2, {"Number", "Probability"}},
    {"Mean", "Mean value", 1, {"Mean"}},
    {"M-C-K-Low", "M, C, K and Lower bound", 4, {"M", "C", "K", "Lower-Bound"}},
};

// One row for DISIDI. The number of sequences is not written down, since collect counts the names.
struct DistributionDef {
    const char* name;
    const char* text;
    int dimension;
    // Places left out are null, which is how collect finds the end. Beta uses all five and has no
    // null.
    const char* inpseqs[5];
    const char* default_inpseq;
};

// Sequence names are matched without regard to case. A name that isn't found becomes 0 and is
// stored without a message, so a new row needs its spelling checked against kInpSeqs.
constexpr DistributionDef kDistributions[] = {
    {"Beta", "Beta distribution", 1,
     {"Mean-StD-Lim", "Mean-Cov-Lim", "R-T-Lim", "R-S-Lim", "Low-MostL-Up"}, "R-T-Lim"},
    {"Binomial", "Binomial distribution", 1, {"N-Probab"}, "N-Probab"},
    {"Burr", "Burr distribution", 1, {"M-C-K-Low"}, "M-C-K-Low"},
    {"Chi-square", "Chi-square distribution", 1, {"Mean-Low", "DoF-Low"}, "DoF-Low"},
    {"Exponential", "Exponential distribution", 1, {"Mean-Low", "Rate-Low"}, "Rate-Low"},
    {"Gamma", "Gamma distribution", 1, {"Mean-StD-Low", "Mean-CoV-Low", "K-Lambda-Low"},
     "K-Lambda-Low"},
    {"Gen-Gamma", "Generalized gamma distribution", 1, {"Al-B-C-Low"}, "Al-B-C-Low"},
    {"Gumbel", "Gumbel distribution", 1, {"Mean-StD", "Mean-CoV", "Alpha-B"}, "Alpha-B"},
    {"Hermit-trans", "Hermite transformation distribution, defined by four moments", 1,
     {"Moments", "Central-Mom"}, "Moments"},
    {"Hermit-secon", "Second order Hermite transformation distribution", 1,
     {"Moments", "Central-Mom"}, "Moments"},
    {"Inv-Gauss", "Inverse Gaussian distribution", 1,
     {"Mean-StD-Low", "Mean-CoV-Low", "Ksi-Lamb-Low"}, "Ksi-Lamb-Low"},
    {"Lognormal", "Lognormal distribution", 1, {"Mean-StD-Low", "Mean-CoV-Low", "Sigma-Mu-Low"},
     "Sigma-Mu-Low"},
    {"Long-Higgins", "Longuet-Higgins distribution", 1, {"NCycle-Delta"}, "NCycle-Delta"},
    {"Maxwell", "Maxwell distribution", 1, {"Mean-Low", "Theta-Low"}, "Theta-Low"},
    {"Multi-Normal", "Multidimensional normal distribution", 0, {"Cor-StD-Mean", "Covar-Mean"},
     "Chol-Mean"},
    {"Normal", "Normal distribution", 1, {"Mean-StD", "Mean-CoV"}, "Mean-StD"},
    {"Onesi-Normal", "Normal distribution, truncated at lower bound", 1, {"Mean-Low", "Sigma-Low"},
     "Sigma-Low"},
    {"Oval", "Oval distribution (density is a half oval)", 1, {"Mean-Scale"}, "Mean-Scale"},
    {"Gen-Pareto", "Generalized Pareto distribution", 1, {"Sig-KsiP-Low"}, "Sig-KsiP-Low"},
    {"POD-Distrib", "POD curve formulation", 1, {"Med-Beta-Low"}, "Med-Beta-Low"},
    {"Poisson", "Poisson distribution", 1, {"Mean"}, "Mean"},
    {"Rayleigh", "Rayleigh distribution", 1, {"Mean-Low", "Theta-Low"}, "Theta-Low"},
    {"Spline-1Dim", "One dimensional splined distribution", 1, {"Spline-1D"}, "Spline-C-1D"},
    {"Student-t", "Student (t) distribution", 1, {"DoF-Mean"}, "DoF-Mean"},
    {"Triangle", "Triangular distribution (density is a triangle)", 1,
     {"Low-MostL-Up", "Low-Mean-Upp"}, "Low-MostL-Up"},
    {"Trunc-Normal", "Normal distribution, truncated at lower and upper bound", 1,
     {"Mu-Sigma-Lim", "Mu-CoV-Lim"}, "Mu-Sigma-Lim"},
    {"Uniform", "Uniform (Rectangular) distribution", 1,
     {"Limits", "Mean-Low", "Mean-StD", "Mean-CoV"}, "Limits"},
    {"Weibull", "Weibull distribution", 1,
     {"Mean-StD-Low", "Mean-CoV-Low", "Delt-Bet-Low", "Alp-Beta-Low"}, "Delt-Bet-Low"},
};

// One row for DISICO. Each "$" in templ stands for the next name in params, so there must be at
// least as many names as signs.
struct ConstraintDef {
    const char* templ;
    const char* params[4];
    int function;
    int relation;
    // Left empty by the constraints that name no particular distribution, which gives a count of
    // 0.
    const char* dists[2];
};

// The names are in the order the text needs, which may differ from that of a sequence. The last
// row has Mu, Sigma, Upper-Bound, Lower-Bound and gets the positions 1, 2, 4, 3 in Mu-Sigma-Lim.
constexpr ConstraintDef kConstraints[] = {
    {"$ must be greater than $ ", {"Argument", "Lower-Bound"}, 1, 1, {}},
    {"$ must be greater than $", {"Upper-Bound", "Argument"}, 1, 1, {}},
    {"$ must be greater than $", {"Upper-Bound", "Lower-Bound"}, 1, 1, {}},
    {"$ must be greater than $", {"Mean", "Lower-Bound"}, 1, 1, {}},
    {"$ must be greater than $", {"Ksi", "Lower-Bound"}, 1, 1, {}},
    {"$ must be greater than or equal to $", {"Most-Likely", "Lower-Bound"}, 1, 2, {}},
    {"$ must be greater than $", {"Upper-Bound", "Mean"}, 1, 1, {}},
    {"$ must be greater than or equal to $", {"Upper-Bound", "Most-Likely"}, 1, 2, {}},
    {"$ must be greater than or equal to $", {"T", "R"}, 1, 2, {}},
    {"3$ - 2$ - $ must be >= 0", {"Mean", "Lower-Bound", "Upper-Bound"}, 4, 2, {"Triangle"}},
    {"$ + 2$ - 3$ must be >= 0", {"Lower-Bound", "Upper-Bound", "Mean"}, 5, 2, {"Triangle"}},
    {"$ - $ + $ must be >= 0", {"Scale", "Mean", "Argument"}, 2, 2, {}},
    {"$ + $ - $ must be >= 0", {"Scale", "Mean", "Argument"}, 3, 2, {}},
    {"8/9 $  - $**2 must be >= 1", {"Kurtosis", "Skewness"}, 6, 1,
     {"Hermit-trans", "Hermit-secon"}},
    {"Transformation V <--> Z is not one-to-one", {"Skewness", "Kurtosis"}, 7, 3,
     {"Hermit-trans"}},
    {"Transformation V <--> Z is not one-to-one", {"Skewness", "Kurtosis"}, 8, 3,
     {"Hermit-secon"}},
    {"Parameter T will be negative", {"Mean", "Stand-Dev", "Lower-Bound", "Upper-Bound"}, 10, 1,
     {"Beta"}},
    {"Parameter T will be negative", {"Mean", "Coef-of-Var", "Lower-Bound", "Upper-Bound"}, 11, 1,
     {"Beta"}},
    {"Parameter T will be negative", {"Lower-Bound", "Most-Likely", "Upper-Bound"}, 12, 1,
     {"Beta"}},
    {"Parameter Sigma >= Upp-Low", {"Stand-Dev", "Lower-Bound", "Upper-Bound"}, 13, 1, {"Beta"}},
    {"Parameter Sigma = Abs(Mean)*Cov >= Upp-Low",
     {"Mean", "Coef-of-Var", "Lower-Bound", "Upper-Bound"}, 14, 1, {"Beta"}},
    {"Parameter T <= R", {"R", "T"}, 15, 1, {"Beta"}},
    {"Cannot compute probability content in interval",
     {"Mu", "Sigma", "Upper-Bound", "Lower-Bound"}, 16, 1, {"Trunc-Normal"}},
};

// Number of the named entry of a table, as installation defined it.
int lookup(std::string_view table, const char* name) {
    // An unknown name gives 0, a number that no table hands out; the status is not passed on.
    int number = 0;
    int status = 0;
    DISFND(table, name, number, status);
    return number;
}

// Turns the names of a table row into numbers and returns how many there were. The caller's array
// must have room for N numbers, as those in DISINS do.
template <std::size_t N>
int collect(std::string_view table, const char* const (&names)[N], int* numbers) {
    int count = 0;
    for (const char* name : names) {
        // Ends at the first unused place; a row that fills the whole array ends with the loop
        // itself.
        if (name == nullptr) break;
        numbers[count++] = lookup(table, name);
    }
    return count;
}

// Only starts the message. The caller adds the lines for the particular status and then calls
// MSGUSE.
void install_failure(const char* first_line) {
    MSGPUT(first_line);
}

}  // namespace

// Installs parameters, input sequences, distributions and constraints, in this order because each
// step looks up names from earlier ones. The first failure is reported, gives status 1 and ends
// the installation, so the closing DISCHK("WRITE") is not reached.
void DISINS(int& status) {
    status = 0;
    int number = 0;
    int st = 0;

    // Setting the counter back makes the old entries undefined, so a repeated installation gives
    // the same numbers and finds no duplicates. The same holds for the three resets below.
    state.next_parameter = kFirstParameter;
    for (const ParameterDef& p : kParameters) {
        DISIPA(number, p.name, p.text, p.kind, p.lower, p.lower_code, p.upper, p.upper_code, st);
        if (st != 0) {
            install_failure("Cannot install all parameters in distribution library");
            // The limit behind -1 is kLastParameter in this file. The only other failure DISIPA
            // reports is a name already taken.
            if (st == -1) {
                MSGPUT("PMMMMM must be increased in DISTRB.INC");
            } else {
                MSGPUT("Name of parameter: $$$$$$$$$$$$ is not unique.");
                MSGFTX(p.name);
                MSGPUT("Please change the name");
            }
            MSGUSE(5);
            status = 1;
            return;
        }
    }
    // Must be set before the constraints are installed, since DISICO and link_constraint recognise
    // the argument by this number.
    state.argument = lookup("PARAM", "Argument");

    state.next_inpseq = kFirstInpSeq;
    for (const InpSeqDef& q : kInpSeqs) {
        int params[kMaxParams] = {};
        // The returned count is not used, because for rows with count -1 it would be 0 and lose
        // the mark for a sequence without a fixed list.
        collect("PARAM", q.params, params);
        // DISIIS returns 6 for too many parameters, which is what the last branch below handles;
        // the limit is kMaxParams.
        DISIIS(number, q.name, q.text, q.count, params, st);
        if (st != 0) {
            install_failure("Cannot install all input sequences in distribution library");
            if (st == -1) {
                MSGPUT("IQMMMM must be increased in DISTRB.INC");
            } else if (st == -2) {
                MSGPUT("Illegal specification of number of parameters: $$$$$$$$$");
                MSGFIN(q.count);
                MSGPUT("This value must be -1, 0 or positive");
            } else if (st == -3) {
                MSGPUT("Name of input sequence: $$$$$$$$$$$$ is not unique.");
                MSGFTX(q.name);
                MSGPUT("Please change the name");
            } else {
                MSGPUT("Too many parameters: $$$$$$$$$$ in an input sequence");
                MSGFIN(q.count);
                MSGPUT("MDISPM must be increased in DISTMX.INC");
            }
            MSGUSE(5);
            status = 1;
            return;
        }
    }

    state.next_distribution = kFirstDistribution;
    for (const DistributionDef& d : kDistributions) {
        int inpseqs[kMaxInpSeqPerDist] = {};
        const int count = collect("INPSEQ", d.inpseqs, inpseqs);
        // The default is looked up separately from the list, so it can be any sequence in
        // kInpSeqs.
        DISIDI(number, d.name, d.text, d.dimension, count, inpseqs,
               lookup("INPSEQ", d.default_inpseq), st);
        if (st != 0) {
            install_failure("Cannot install all distributions in distribution library");
            if (st == -1) {
                MSGPUT("DIMMMM must be increased in DISTRB.INC");
            } else if (st == -2) {
                MSGPUT("Illegal specification of dimension: $$$$$$$$$");
                MSGFIN(d.dimension);
                MSGPUT("This value must be 0 or positive");
            } else if (st == -3) {
                MSGPUT("Name of distribution: $$$$$$$$$$$$ is not unique.");
                MSGFTX(d.name);
                MSGPUT("Please change the name");
            } else {
                MSGPUT("Too many input sequences: $$$$$$$$$$$ in a distribution");
                MSGFIN(count);
                MSGPUT("MDISIQ must be increased in DISTMX.INC");
            }
            MSGUSE(5);
            status = 1;
            return;
        }
    }

    // Constraints come last: their texts need the parameter names, their lists the distributions,
    // and attaching them needs the complete set of input sequences.
    state.next_constraint = kFirstConstraint;
    for (const ConstraintDef& c : kConstraints) {
        int params[kMaxParams] = {};
        const int count = collect("PARAM", c.params, params);
        int dists[kMaxAttached] = {};
        const int ndist = collect("DISTRB", c.dists, dists);
        DISICO(number, c.templ, count, params, c.function, c.relation, ndist, dists, st);
        if (st != 0) {
            install_failure("Cannot install all constraints in distribution library");
            // Status -2 has no branch of its own, because DISICO has by then put out a message
            // about the number that failed.
            if (st == -1) {
                MSGPUT("COMMMM must be increased in DISTRB.INC");
            } else if (st > 0) {
                MSGPUT("Too many parameters: $$$$$$$$$$ in a constraint");
                MSGFIN(count);
                MSGPUT("MDISPM must be increased in DISTMX.INC");
            }
            MSGUSE(5);
            status = 1;
            return;
        }
    }

    // Reached only when all four tables are in place; from here on DISCHK("CHECK") returns
    // quietly.
    DISCHK("WRITE");
}

}  // namespace quillane
