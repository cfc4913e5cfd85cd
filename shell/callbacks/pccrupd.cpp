// shell/callbacks/pccrupd.cpp: the CREATE callback's preparation of an opened dialog: items
// cleared, defaults put, and buttons that make no sense for the data at hand marked not valid
// (validity -1 valid; 0 or 1 not valid).
#include <string>

#include "eflib/eflib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/callbacks/create.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Item operations that stop at the first failure (status 1); later ones then do nothing.
class Items {
public:
    // Keeps a reference to the caller's status, so a failure inside a chain of calls is visible to
    // the caller without being handed back. The caller's variable must outlive this object.
    explicit Items(std::int32_t& status) : status_(status) {}
    // Ok() is asked again before each key, so when the second of three keys fails, the third is
    // left as it was.
    Items& Undefine(std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (Ok()) Check(AIUNDF(k, st_));
        return *this;
    }
    Items& Valid(const char* key, std::int32_t value) {
        if (Ok()) Check(AIVALD(key, value, st_));
        return *this;
    }
    Items& Text(const char* key, const char* text) {
        if (Ok()) {
            XSPTXT(key, text, st_);
            Check(st_);
        }
        return *this;
    }
    Items& Reals(std::initializer_list<std::pair<const char*, float>> values) {
        for (const auto& [key, value] : values)
            if (Ok()) {
                XSPREA(key, value, st_);
                Check(st_);
            }
        return *this;
    }

private:
    bool Ok() const { return status_ == 0; }
    // Turns whatever nonzero status a call gives into 1 and never sets status_ back to 0. That is
    // what makes the first failure stick for the rest of the chain, and for later chains on the
    // same object.
    void Check(std::int32_t st) {
        if (st != 0) status_ = 1;
    }
    std::int32_t& status_;
    std::int32_t st_ = 0;
};

// Whether the table of the name field holds any record (of the type, when one is given), with
// "Common Data" current while it is asked when common is set.
bool Holds(const char* field, const char* type, bool common, std::int32_t entered) {
    // The switch is made only with a data set entered (above 0), because only then is there a
    // directory to go back to. The answer is kept in a variable so that the entered directory is
    // current again before the function returns.
    std::int32_t st = 0;
    if (common && entered > 0) PCDIRS(kCommonData, st);
    const bool any = EFEXIS(field, type, " ");
    if (common && entered > 0) PCDIRS(entered, st);
    return any;
}

// Puts a message of two lines and fails the command. Returning void lets a branch leave with
// "return Report(...)" in one statement.
void Report(const char* first, const char* second, std::int32_t& status) {
    MSGPUT(first);
    MSGPUT(second);
    MSGUSE(2);
    status = 1;
}

// Where an item is not valid, the branches below pass 1 for the buttons and 0 for the name and
// value fields.
constexpr std::int32_t kValid = -1;

}  // namespace

// Sets status to 0 first, because Items does nothing while it is nonzero. The object code must
// match exactly, and a code that matches no branch leaves status 0.
void PcCreatePrepare(std::string_view object, std::int32_t entered, std::int32_t& status) {
    status = 0;
    Items items(status);
    if (object == "Cha+LTF" || object == "Cre+LTF") {
        // Asked before any item is touched, so a refused dialog keeps its items as they were.
        if (!Holds("TRC.NAM", " ", false, entered))
            return Report("No response variable exist.", "Cannot create long term fatigue.", status);
        items.Undefine({"ResNam", "WavDi1"});
    } else if (object == "Cha+LTR" || object == "Cre+LTR") {
        // Specific points are looked up in "Common Data", the TRC.NAM records in the entered data
        // set.
        const bool points = Holds("SPP.NAM", " ", true, entered);
        const bool functions = Holds("TRC.NAM", " ", false, entered);
        // Refused only when both are missing. With points alone the dialog opens with SlamBtn at
        // -1 and RVarBtn and RVNWBtn at 1.
        if (!points && !functions)
            return Report("No response variable or specific point exist.",
                          "Cannot create long term response.", status);
        items.Valid("RVarBtn", functions ? kValid : 1)
            .Valid("RVNWBtn", functions ? kValid : 1)
            .Valid("SlamBtn", points ? kValid : 1)
            .Text("LTRTyp", "Response Variable")
            .Undefine({"ResNam", "ResNamNW", "WavDi1", "WavDi1NW"})
            .Reals({{"Slam", 1.0f}, {"Thres", 0.15f}})
            .Undefine({"WavDi2"});
    } else if (object == "Cre+RCS") {
        items.Undefine({"WavDir", "WavSpc"}).Text("WavSpr", "NONE");
    } else if (object == "Cre+RSp" || object == "Cre+RSM") {
        items.Undefine({"ResNam", "WavDir", "WavSpc"}).Text("WavSpr", "NONE");
        // Cre+RSM takes the same clearing as Cre+RSp and then these three. They are skipped if an
        // item above failed.
        if (object == "Cre+RSM") items.Undefine({"WavDO", "WavSO", "WaveSFO"});
    } else if (object == "Cre+STR") {
        items.Undefine({"ResNam", "WavDir"}).Text("WavSpr", "NONE");
    } else if (object == "Cre+SPR") {
        items.Undefine({"UHs", "UFro"});
    } else if (object == "Cre+Wor") {
        items.Undefine({"Resp", "Allow", "WavDir"});
    } else if (object == "Cre+RVa") {
        const bool points = Holds("SPP.NAM", " ", true, entered);
        const bool functions = Holds("TRC.NAM", " ", false, entered);
        const bool motions = Holds("TRC.NAM", "BODY-MOTION", false, entered);
        // A combined motion needs a point as well as a body motion; either one alone is not
        // enough.
        const bool combinable = points && motions;
        const std::int32_t fn = functions ? kValid : 1;
        // Takes the first type the data allow. With points and TRC.NAM records but no body motion,
        // RType is "General Combination", CombMot gets 1, GenComb -1, PoiNam 0.
        items.Text("RType", combinable ? "Combined Motion" : functions ? "General Combination" : "User Specified")
            .Valid("CombMot", combinable ? kValid : 1)
            .Valid("FirstDer", fn)
            .Valid("GenComb", fn)
            .Valid("SecondDer", fn)
            .Valid("PoiNam", combinable ? kValid : 0)
            .Valid("ResNam", combinable ? kValid : 0);
        // Emptied only when it has just been made valid; GResp and Fact below follow the same
        // rule.
        if (combinable) items.Undefine({"ResNam"});
        items.Text("MType", "Displacement").Text("RelAbs", "Absolute").Text("RMode", "Z")
            .Text("AMode", "Z").Text("AModes", "Z").Text("AModed", "Z")
            .Valid("FirNam", functions ? kValid : 0)
            .Valid("GResp", functions ? kValid : 0)
            .Valid("Fact", functions ? kValid : 0);
        if (functions) items.Undefine({"GResp", "Fact"});
        items.Valid("SecNam", functions ? kValid : 0)
            .Undefine({"UDir", "UFreq", "Real", "Imag", "SFronu", "SUDir", "SUFreq", "SReal", "SImag"});
    } else if (object == "Cre+WSP") {
        items.Text("SpcTyp", "Pierson Moskowitz").Text("GSFR", "Single")
            .Reals({{"GFL", 5.0f}, {"GFN", 4.0f}, {"GSDL", 5.0f}, {"GSDN", 4.0f}, {"GSL", 5.0f}, {"GSN", 4.0f}})
            .Text("JSFR", "Single").Text("FHsAl", "Hs Tz")
            .Reals({{"JFHGam", 3.3f}, {"JFHSiA", 0.07f}, {"JFHSiB", 0.09f},
                    {"JFAGam", 3.3f}, {"JFASiA", 0.07f}, {"JFASiB", 0.09f}});
        // The scatter diagram choice of three spectrum types hangs on this one answer, and the JSD
        // defaults are put only when it is true.
        const bool scatter = Holds("WST.NAM", "SCATTER", true, entered);
        const std::int32_t v = scatter ? kValid : 1;
        items.Valid("GSDVal", v).Valid("JSDVal", v).Valid("PSDVal", v);
        if (scatter) items.Reals({{"JSDGam", 3.3f}, {"JSDSiA", 0.07f}, {"JSDSiB", 0.09f}});
        items.Text("SHsAl", "Hs Tz")
            .Reals({{"JSHGam", 3.3f}, {"JSHSiA", 0.07f}, {"JSHSiB", 0.09f},
                    {"JSAGam", 3.3f}, {"JSASiA", 0.07f}, {"JSASiB", 0.09f}})
            .Text("PSFR", "Single").Text("TSFR", "Single").Text("ISFR", "Single")
            .Undefine({"Freq", "Dens", "Head", "Freq-2D", "Dens-2D"});
    }
    // Any other object: nothing to prepare.
}

}  // namespace quillane
