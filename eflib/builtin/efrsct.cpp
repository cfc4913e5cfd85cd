// eflib/builtin/efrsct.cpp: EFRSCT, the transfer of the WSCATTER scatter diagrams of the current
// interface file into wave statistics, with the assignment of a directional one to its wave
// direction.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/builtin/fields.h"
#include "eflib/builtin/scatter.h"
#include "interface_file/library/library.h"
#include "support/messag/messag.h"

namespace quillane {

namespace efb {

namespace {

// All rows of one scatter diagram are read into one buffer: the first record's eight leading
// words and at most 2500 rows of three words.
constexpr std::int32_t kBufferWords = 7508;
constexpr std::int32_t kMaxRows = (kBufferWords - 8) / 3;

struct TransferFields {
    bool resolved = false;
    std::int32_t fwd = 0, dir = 0, sta = 0;
};
TransferFields tf;

bool ResolveTransfer() {
    if (tf.resolved) return true;
    TransferFields f;
    if (!ResolveField("FWD.DIR", f.fwd, f.dir) || !ResolveField("FWD.STA", f.fwd, f.sta)) {
        MSGPUT("Cannot store scatter diagrams: the table FWD is not defined");
        MSGUSE(2);
        return false;
    }
    f.resolved = true;
    tf = f;
    return true;
}

std::int32_t Word(const std::vector<float>& buffer, std::size_t k) {
    std::int32_t v = 0;
    WordToInt(buffer[k - 1], v);
    return v;
}

// The first line of the transfer's warnings, with the diagram's name.
void PutFirstLine(std::string_view name) {
    MSGPUT(FillText("The scatter diagram $$$$$$$$ read from the interface", Trim(name)));
}

// The direction in degrees of WDRESREF record `reference`: the value of its last entry of kind 1
// (radians), 0 without one. False when the record cannot be read.
bool Direction(std::int32_t reference, float& degrees) {
    float words[20] = {};
    std::int32_t nd = 0, status = 0;
    GRES73("WDRESREF", nd, &reference, 1, words, 20, status);
    if (status != 0) return false;
    nd = std::clamp(nd, 0, 20);
    std::int32_t entries = 0;
    if (nd >= 4) WordToInt(words[3], entries);
    float radians = 0.0f;
    for (std::int32_t e = 0; e < entries && 4 + 3 * e + 3 <= nd; ++e) {
        std::int32_t kind = 0;
        WordToInt(words[4 + 3 * e], kind);
        if (kind == 1) radians = words[4 + 3 * e + 2];
    }
    degrees = radians * 45.0f / 0.7853982f;
    return true;
}

// Name and text of scatter diagram k: from its TDSCATTE record, else the defaults.
void NameAndText(std::int32_t k, std::int32_t reference, float degrees, std::string& name,
                 std::string& text) {
    std::string texta[1] = {std::string(8, ' ')}, textb[1] = {std::string(72, ' ')};
    std::int32_t na = 0, nb = 0, status = 0;
    GTXT73("TDSCATTE", &k, 1, texta, na, 1, textb, nb, status);
    const bool named = status == 0 && na >= 1 && !ef::Blank(texta[0]);
    if (named) {
        name = Pad(texta[0], 8);
        text = Pad(nb >= 1 ? textb[0] : std::string_view(" "), 72);
    } else {
        name = Pad("SCAT" + std::to_string(k), 8);
        if (reference > 0) {
            std::int32_t whole = 0;
            std::string number = WordToInt(degrees, whole) ? std::to_string(whole) : "****";
            if (number.size() > 4) number = "****";
            text = Pad("Scatter diagram for global wave direction: " + number, 72);
        } else {
            text = Pad("Omnidirectional scatter diagram for", 72);
        }
    }
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Assigns the scatter diagram to the FWD record of the direction key, when there is one.
void Assign(std::string_view name, float orient, float degrees) {
    std::int32_t key = 0;
    if (!WordToInt((360.0f - orient + degrees) * 100.0f, key)) return;
    std::int32_t ixkey = 0, rec = -1;
    DSFNDI(tf.fwd, tf.dir, key, ixkey, rec);
    if (rec <= 0) return;
    std::string sta = Pad(name, 8);
    std::int32_t n8 = 8;
    DSXC1(JPUT, tf.fwd, rec, tf.sta, sta, n8);
}

// Transfers scatter diagram k whose first record is in `buffer` (nrec words).
void TransferOne(std::int32_t k, std::vector<float>& buffer, std::int32_t nrec, float orient) {
    const std::int32_t reference = Word(buffer, 4), kind = Word(buffer, 5), rows = Word(buffer, 6),
                       first = Word(buffer, 7), columns = Word(buffer, 8);
    float degrees = 0.0f;
    if (reference > 0 && !Direction(reference, degrees)) return;
    std::string name, text;
    NameAndText(k, reference, degrees, name, text);
    if (ScatterExists(name)) return SayScatterExists(name);
    if (columns != 3) {
        PutFirstLine(name);
        MSGPUT("file containts $$$ columns. It shall have 3 columns, ");
        MSGFIN(columns);
        MSGPUT("the first for Hs, second for Tz and third for");
        MSGPUT("probablities or occurencies");
        MSGUSE(2);
        return;
    }
    // The row count comes from the file: only what the buffer holds is read.
    if (rows < 1 || rows > kMaxRows) {
        PutFirstLine(name);
        MSGPUT("file has $$$$$$$$$$$ rows. It shall have 1 to 2500 rows;");
        MSGFIN(rows);
        MSGPUT("it is not stored.");
        MSGUSE(2);
        return;
    }
    const std::int32_t need = 3 * rows, claimed = 3 * std::clamp(first, 0, rows);
    // A first record shorter than its own row count leaves a gap: nothing after it is read.
    std::int32_t have = std::min(claimed, std::max(nrec - 8, 0));
    const bool gap = have < claimed;
    for (std::int32_t r = 2; !gap && have < need; ++r) {
        const std::int32_t iref[2] = {k, r};
        std::int32_t got = 0, room = need - have, status = 0;
        GREM73("WSCATTER", got, iref, 2, 9, buffer.data() + 8 + have, room, status);
        if ((status != 0 && status != 7304) || got <= 0) break;
        have += std::min(got, need - have);
    }
    if (have < need) {
        PutFirstLine(name);
        MSGPUT("file ends after $$$$ of its $$$$ rows; it is not stored.");
        MSGFIN(have / 3);
        MSGFIN(rows);
        MSGUSE(2);
        return;
    }
    Scatter s;
    for (std::int32_t i = 0; i < rows; ++i) {
        s.hs.push_back(buffer[8 + 3 * i]);
        s.tz.push_back(buffer[9 + 3 * i]);
        s.probability.push_back(buffer[10 + 3 * i]);
    }
    float total = 0.0f;
    if (kind == 2) {
        std::int64_t occurrences = 0;
        for (const float v : s.probability) {
            std::int32_t n = 0;
            WordToInt(v, n);
            occurrences += n;
        }
        MSGPUT("Total number occurencies in the scatter diagram: $$$$$$$$");
        MSGFIN(static_cast<std::int32_t>(std::clamp<std::int64_t>(occurrences, INT32_MIN, INT32_MAX)));
        MSGUSE(0);
        if (occurrences == 0) {
            PutFirstLine(name);
            MSGPUT("file has no occurrences (total 0); it is not stored.");
            MSGUSE(2);
            return;
        }
        const float divisor = static_cast<float>(occurrences);
        for (float& p : s.probability) {
            p /= divisor;
            total += p;
        }
    } else {
        for (const float p : s.probability) total += p;
        MSGPUT("Total probability of the scatter diagram: $$$$$$G$$$");
        MSGFRE(total);
        MSGUSE(0);
    }
    if (WriteScatter(name, text, s, CountDistinct(s.hs), CountDistinct(s.tz), total) != 0) return;
    EnsureSpectrumShape();
    if (reference >= 2) Assign(name, orient, degrees);
}

}  // namespace

void ResetTransferFields() { tf = TransferFields{}; }

}  // namespace efb

void EFRSCT(std::int32_t& status) {
    using namespace efb;
    status = 0;
    float orient = 0.0f;
    DAGERC("STRUCT ORIENT", orient);
    if (!ResolveScatterFields() || !ResolveTransfer()) return;
    std::vector<float> buffer(kBufferWords);
    for (std::int32_t k = 1; k < INT32_MAX; ++k) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        const std::int32_t iref[2] = {k, 1};
        std::int32_t nrec = 0, room = kBufferWords, st = 0;
        GREM73("WSCATTER", nrec, iref, 2, 1, buffer.data(), room, st);
        // 7304: the record is longer than the buffer; its row count is checked on transfer.
        if (st != 0 && st != 7304) break;
        TransferOne(k, buffer, std::clamp(nrec, 0, kBufferWords), orient);
    }
}

}  // namespace quillane
