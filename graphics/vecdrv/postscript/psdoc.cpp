// graphics/vecdrv/postscript/psdoc.cpp: the document the PostScript driver writes: header
// comments, the prolog with its procedures, page start and end, the trailer with the page
// count and bounding box, and the device escape for line cap, join and miter limit.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/ps_state.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "wendix/services/sysserv.h"

namespace quillane::ps_detail {

namespace {

// Writes the frame of a PostScript file around the drawing commands, working throughout on the
// shared state record. PSPROL comes first and writes the header and the procedures that later
// output calls by name, reserving a line for the bounding box. PSPAGE then starts and ends pages,
// and its closing call writes the trailer and puts the box, by then known, into the reserved line
// or the trailer. PSESC changes line cap, join and miter limit in between, and keeps them in the
// state so that PSPAGE can repeat them on later pages.
constexpr std::size_t kPrologLine = 75;

// Writes PostScript text, breaking output lines at blanks so that none exceeds 75 characters.
// A "^" in the text ends the line as in PSLIT.
void Prolog(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A caret therefore cannot be part of the PostScript passed in.
        if (text[i] == '^') {
            NewLine();
            ++i;
            continue;
        }
        if (text[i] == ' ') {
            // A blank at a break is dropped; otherwise it is kept.
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != ' ' && text[j] != '^') ++j;
            const std::size_t word = j - i - 1;
            // Counts the blank and the whole word after it. At column 70 a word of 4 characters
            // just fits (75), while one of 5 starts a new line. Outside strings PostScript reads a
            // line feed like a blank, so the exchange does not change the program.
            if (static_cast<std::size_t>(S().line_length) + 1 + word > kPrologLine) {
                NewLine();
            } else {
                Put(' ');
            }
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '^') ++j;
        // Reached when a call begins with a word, or after a caret. A word longer than the limit
        // is not broken, and the test for column 0 keeps it from causing an empty line first.
        if (S().line_length > 0 &&
            static_cast<std::size_t>(S().line_length) + (j - i) > kPrologLine)
            NewLine();
        for (; i < j; ++i) Put(text[i]);
    }
    CheckFull();
}

// The position in the list is the character code less 32, so the order must not change. Codes 39
// and 96 are given the curved quotes quoteright and quoteleft.
constexpr const char* kLatin1[] = {
    // 32-126
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "minus", "period", "slash", "zero",
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon",
    "less", "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I",
    "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "quoteleft", "a",
    "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    // 127
    ".notdef",
    // 128-138
    "dotlessi", "dieresis", "ring", "grave", "acute", "circumflex", "tilde", "macron", "breve",
    "dotaccent", "cedilla"};
// The position is the character code less 160: Agrave, at index 32, is code 192.
constexpr const char* kLatin1High[] = {
    // 160-255
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen",
    "registered", "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu",
    "paragraph", "bullet", "cedilla", "onesuperior", "ordmasculine", "guillemotright",
    "onequarter", "onehalf", "threequarters", "questiondown", "Agrave", "Aacute", "Acircumflex",
    "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute", "Ecircumflex",
    "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve",
    "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute",
    "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls", "agrave", "aacute",
    "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute",
    "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde",
    "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave",
    "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};
// A name added or lost would shift the codes of all names after it and break the total of 256 that
// Encoding needs, so the counts are checked at compile time.
static_assert(std::size(kLatin1) == 95 + 1 + 11);
static_assert(std::size(kLatin1High) == 96);

// Sixteen hexadecimal digits are eight rows of eight one-bit cells. The position in this list is
// the index under which Fpdf fetches the pattern from Ppat.
constexpr const char* kPatterns[12] = {
    "77afddaf77ffddff", "0777777707fffdff", "efd7bb6dbbd7effe", "70afdfaf70777777",
    "f7f7c1dd1cddc1f7", "e3ddbe7f7f7fbedd", "e7dbbd7ee7dbbd7e", "77bbddeeeeddbb77",
    "e0eeeeee0eeeeeee", "007f7f7f00f7f7f7", "eef5fbf7efdfbf5f", "77afdfeff7fbfdfa"};

std::string Complement(const char* hex) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char* c = hex; *c; ++c) {
        // Expects lower-case digits. Taking the value from 15 inverts its four bits, so 77af
        // becomes 8850.
        const int v = *c <= '9' ? *c - '0' : *c - 'a' + 10;
        out += kDigits[15 - v];
    }
    return out;
}

// Fills exactly 256 places: 32 unnamed, 107 from the first list (codes 32 to 138), 21 unnamed (139
// to 159) and 96 from the second. Cfont puts the array into its re-encoded fonts.
void Encoding() {
    Prolog("^/ISO-Latin-1 [ 32 {/.notdef} repeat");
    for (const char* name : kLatin1) Prolog(std::string(" /") + name);
    Prolog(" 21 {/.notdef} repeat");
    for (const char* name : kLatin1High) Prolog(std::string(" /") + name);
    Prolog(" ] def^");
}

// The two colour modes define different operators but share most names, so the drawing code can
// call Fpdf, Fudf, UdP, PxW and PhP in either mode. The operands of Fpdf still differ: three
// pattern indices in colour, one in grey.
void Procedures() {
    const bool colour = S().colour;
    PSLIT("/Fdict ");
    // The font array gets 20 places, as many as font_defined has in the state record.
    PSINT(20);
    PSLIT("dict def/FdB{Fdict begin}def Fdict/Gfont ");
    PSINT(20);
    PSLIT("array put^");
    // Cfont and MfO copy a font dictionary without its FID, which definefont supplies anew. MfO
    // makes an outline font and raises UniqueID by one, so that cached characters of the filled
    // font are not used for it; dlen leaves room for the entries it adds. NxtP stores where a text
    // ended, and Gtx2 and Gax2 go on from there. GtxJ and GaxJ move the start back by XjF times
    // the text width, so 0.5 centres the text.
    Prolog(
        "/Sfont{FdB Gfont exch get findfont exch makefont setfont end}def"
        " /Cfont{FdB /fnum exch def /nnam exch def /bfd exch findfont def"
        " /nfd bfd maxlength dict def bfd{exch dup /FID ne{dup /Encoding eq"
        "{exch dup length array copy}{exch}ifelse nfd 3 1 roll put}{pop pop}ifelse}forall"
        " nfd /FontName nnam put Gfont fnum nnam put nfd /Encoding ISO-Latin-1 put"
        " nnam nfd definefont pop end}def"
        " /MfO{FdB Gfont exch get findfont /bfd exch def /fnum exch def /nnam exch def"
        " Gfont fnum nnam put /dlen bfd maxlength 1 add def bfd /UniqueID known not"
        "{/dlen dlen 1 add def}if /nfd dlen dict def bfd{exch dup /FID ne"
        "{exch nfd 3 1 roll put}{pop pop}ifelse}forall nfd /FontName nnam put"
        " nfd /PaintType 2 put nfd /StrokeWidth 50 put /uniqid 1 def bfd /UniqueID known"
        "{/uniqid bfd /UniqueID get 1 add def}if nfd /UniqueID uniqid put"
        " nnam nfd definefont pop end}def"
        " /NxtP{currentpoint /ynxt exch def /xnxt exch def grestore}def"
        " /GtX{moveto gsave rotate show NxtP}def"
        " /GaX{moveto gsave rotate exch 0 3 -1 roll ashow NxtP}def"
        " /Gtx2{gsave rotate xnxt ynxt moveto rotate show NxtP}def"
        " /Gax2{gsave rotate xnxt ynxt moveto rotate exch 0 3 -1 roll ashow NxtP}def"
        " /GtxJ{moveto /XjF exch def gsave rotate dup stringwidth pop XjF mul neg 0 rmoveto"
        " show grestore}def"
        " /GaxJ{moveto /XjF exch def /XoF exch def gsave rotate dup stringwidth pop XoF add"
        " XjF mul neg 0 rmoveto exch 0 3 -1 roll ashow grestore}def"
        " /SlW{setlinewidth}def /SlC{setlinecap}def /SmL{setmiterlimit}def ");
    // Only the operator of the current mode is defined, so later colour commands must use the one
    // that matches.
    Prolog(colour ? "/RGB{setrgbcolor}def" : "/Gv{setgray}def");
    // VxV, VxP and VxR take a flag below their points: 1 paints the path, any other value leaves
    // it open for more points. Ldef builds dashes from the length siz and the line width; for type
    // 3, siz 6 and width 2 give a dash of 2 and a gap of 4. Its 0 max keeps gaps from going
    // negative, which setdash refuses. The closing Pdict begin stays in force for the definitions
    // that follow, up to the end written after UnP.
    Prolog(
        " /SlJ{setlinejoin}def /Lt1{[] 0 setdash}def"
        " /Ldef{/siz exch def /wid currentlinewidth def"
        " dup 3 eq{[wid siz wid sub 0 max]}{dup 4 eq{[siz]}{dup 5 eq"
        "{[siz siz wid sub 2 div 0 max wid 1 index]}{dup 7 eq"
        "{[siz siz wid 2 mul sub 3 div 0 max wid 1 index wid 1 index]}{dup 8 eq"
        "{[siz 2 div siz 4 div siz 2 div siz 3 mul 4 div]}{[siz 1.5 mul siz 0.5 mul]}ifelse"
        "}ifelse}ifelse}ifelse}ifelse 0 setdash pop}def"
        " /VxS{newpath moveto}def /VxV{{rlineto}repeat 1 eq{stroke}if}def"
        " /VxP{{rlineto}repeat 1 eq{closepath eofill}if}def"
        " /VxR{rmoveto{rlineto}repeat 1 eq{stroke}if}def"
        " /Vx2{{rmoveto 0 0 rlineto}repeat stroke}def /VxE{stroke}def"
        " /GcA{1 eq{newpath}if 0 eq{arc}{arcn}ifelse}def"
        " /Mark{gsave [] 0 setdash translate 2 div dup scale 0.2 setlinewidth newpath"
        " dup 0 eq{1 setlinecap 2 setlinewidth 0 0 moveto 0 0 lineto}{"
        "dup 1 eq{0 2 moveto -2 -2 lineto 2 -2 lineto closepath}{"
        "dup 2 eq{0 -2 moveto 2 2 lineto -2 2 lineto closepath}{"
        "dup 3 eq{2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto}{"
        "dup 4 eq{2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto}{"
        "dup 5 eq{-2 -2 moveto 2 -2 lineto 2 2 lineto -2 2 lineto closepath}{"
        "dup 6 eq{-2 0 moveto 0 -2 lineto 2 0 lineto 0 2 lineto closepath}{"
        "dup 7 eq{-1 -2 moveto 1 -2 lineto 2 -1 lineto 2 1 lineto 1 2 lineto -1 2 lineto"
        " -2 1 lineto -2 -1 lineto closepath}{"
        "2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto 2 0 moveto -2 0 lineto"
        " 0 2 moveto 0 -2 lineto}ifelse}ifelse}ifelse}ifelse}ifelse}ifelse}ifelse}ifelse"
        " pop stroke grestore}def"
        " /Pdict 32 dict def /PdB{Pdict begin}def /ClP{closepath gsave eoclip PdB}def"
        " Pdict begin^");
    PSLIT("/PxR 300 ");
    // Rounds to a whole number of cells per 300 units, so PxR may differ slightly from dot: a dot
    // of 2 gives 300/150 = 2, a dot of 1.9 gives 300/158, about 1.899.
    PSINT(static_cast<std::int32_t>(std::trunc(300.0f / S().dot + 0.5f)));
    PSLIT("div def^");
    // The finished array holds the patterns at 0 to 11, their complements at 12 to 23, then the
    // all-zero pattern at 24 and the all-one pattern at 25.
    Prolog("/Ppat [");
    for (const char* p : kPatterns) Prolog(std::string(" <") + p + ">");
    for (const char* p : kPatterns) Prolog(" <" + Complement(p) + ">");
    Prolog(" <0000000000000000> <ffffffffffffffff> ] def"
           " /PmX [8 0 0 1 0 0] def /UmX matrix def /ImX matrix def /SmX matrix def");
    if (colour) {
        // Urp keeps five user patterns as strings of 1024 cells, with red at the slot index, green
        // 5 and blue 10 places on; Upl holds their lengths, 0 for undefined. In UnP each channel
        // has its own counter: a code above 128 sets it to the run length, and the channel reads
        // its next code once the counter is back at 1. The counters outlive a call, so a run must
        // end within its string.
        Prolog(" /Urp [15 {1024 string} repeat] def /Upl [0 0 0 0 0] def"
               " /rpat 1024 string def /gpat 1024 string def /bpat 1024 string def"
               " /GiM{true 3 colorimage}def"
               " /ncr 1 def /ncg 1 def /ncb 1 def /lsr 0 def /lsg 0 def /lsb 0 def"
               " /UnP{/iin exch def /org 0 def 0 1 nx 1 sub{/ind exch def"
               " ncr 1 eq{iin org get /org org 1 add def dup 128 gt{128 sub /ncr exch def}"
               "{2 mul dup 128 gt{1 add}if /lsr exch def}ifelse}{/ncr ncr 1 sub def}ifelse"
               " rpat ind lsr put"
               " ncg 1 eq{iin org get /org org 1 add def dup 128 gt{128 sub /ncg exch def}"
               "{2 mul dup 128 gt{1 add}if /lsg exch def}ifelse}{/ncg ncg 1 sub def}ifelse"
               " gpat ind lsg put"
               " ncb 1 eq{iin org get /org org 1 add def dup 128 gt{128 sub /ncb exch def}"
               "{2 mul dup 128 gt{1 add}if /lsb exch def}ifelse}{/ncb ncb 1 sub def}ifelse"
               " bpat ind lsb put}for}def end^");
        // ClP saves the graphics state, clips and opens Pdict, and the end grestore here closes
        // that again, so each ClP must be followed by one Fpdf or Fudf. A tile is scaled to one
        // unit and the origin moves one unit to the right after it. Fudf with an undefined slot
        // paints nothing but still pops its three remaining operands and undoes the clip.
        Prolog("/Fpdf{/ny exch def PmX 3 ny put Ppat exch get /PbT exch def"
               " Ppat exch get /PgT exch def Ppat exch get /PrT exch def translate"
               " 8 PxR mul ny PxR mul scale{8 ny 1 PmX PrT PgT PbT GiM 1 0 translate}repeat"
               " end grestore}def"
               " /Fudf{/ny exch def /nx exch def /idr exch def Upl idr get 0 gt{"
               "UmX 0 nx put UmX 3 ny neg put translate nx PxR mul ny PxR mul scale"
               " /PrT Urp idr get 0 Upl idr get getinterval def"
               " /PgT Urp idr 5 add get 0 Upl idr get getinterval def"
               " /PbT Urp idr 10 add get 0 Upl idr get getinterval def"
               "{nx ny 8 UmX PrT PgT PbT GiM 1 0 translate}repeat}{pop pop pop}ifelse"
               " end grestore}def"
               " /UdP{PdB /nx exch def UnP /idr exch def"
               " Urp idr get 0 rpat 0 nx getinterval putinterval"
               " Urp idr 5 add get 0 gpat 0 nx getinterval putinterval"
               " Urp idr 10 add get 0 bpat 0 nx getinterval putinterval"
               " Upl idr nx put end}def");
    } else {
        // Here a code above 128 stands for that many more cells of the last value, in a single
        // sequence. 6483 is code 100, decoded to 201, then code 131 for three more: four cells of
        // 201.
        Prolog(" /Urp [5 {1024 string} repeat] def /Upl [0 0 0 0 0] def"
               " /rpat 1024 string def /GiM{image}def /lst 0 def"
               " /UnP{/ind 0 def{dup 128 gt{128 sub{rpat ind lst put /ind ind 1 add def}repeat}"
               "{2 mul dup 128 gt{1 add}if /lst exch def rpat ind lst put /ind ind 1 add def}"
               "ifelse}forall}def end^");
        // The negative height put into UmX makes the rows of a user pattern run downwards from its
        // origin.
        Prolog("/Fpdf{/ny exch def PmX 3 ny put Ppat exch get /PrT exch def translate"
               " 8 PxR mul ny PxR mul scale{8 ny 1 PmX PrT GiM 1 0 translate}repeat"
               " end grestore}def"
               " /Fudf{/ny exch def /nx exch def /idr exch def Upl idr get 0 gt{"
               "UmX 0 nx put UmX 3 ny neg put translate nx PxR mul ny PxR mul scale"
               " /PrT Urp idr get 0 Upl idr get getinterval def"
               "{nx ny 8 UmX PrT GiM 1 0 translate}repeat}{pop pop pop}ifelse"
               " end grestore}def"
               " /UdP{PdB /nx exch def UnP /idr exch def"
               " Urp idr get 0 rpat 0 nx getinterval putinterval Upl idr nx put end}def");
    }
    const char* sources = colour ? "rpat gpat bpat" : "rpat";
    // PxE needs its own end because restore leaves the dictionary stack alone. PxW sets the matrix
    // saved by PsS again after each row, so positions do not add up, whereas PhP deliberately
    // moves down one unit to be ready for the next row of an open image.
    Prolog(" /PxS{/PwS save def PdB}def /PxE{end PwS restore}def"
           " /PsS{PxS SmX currentmatrix pop}def"
           " /PxW{/nx exch def UnP translate ImX 0 nx put nx PxR mul PxR scale"
           " nx 1 8 ImX " + std::string(sources) + " GiM SmX setmatrix}def"
           " /PhP{UnP nx 1 8 ImX " + sources + " GiM 0 -1 translate}def"
           " /PhS{PxS /nx exch def translate scale ImX 0 nx put}def^");
}

void Text(std::int32_t kind) {
    // Forty blanks are the room given to FILINF. A reported length beyond the buffer is cut to it,
    // and a length of zero or less writes nothing.
    std::string text(40, ' ');
    std::int32_t length = 0;
    FILINF(kind, text, length);
    if (length > 0) PSLIT(std::string_view(text).substr(0, std::min<std::size_t>(
                              static_cast<std::size_t>(length), text.size())));
}

// The header's bounding-box line, padded to one width so that the real box fits in its place.
constexpr std::size_t kBoxLineWidth = 60;
// Shared by the reserving and the filling code, so that the final line starts with the same
// keyword as the one it overwrites.
constexpr std::string_view kBoxLineStart = "%%BoundingBox: ";

// Writes the header's bounding-box line, "(atend)" for now; where the output can be sought, its
// place is kept and the trailer fills in the box (readers of encapsulated files take the box
// from the header only).
void ReserveBoxLine() {
    State& s = S();
    // Pending characters must be out first, or the position asked for below would lie before the
    // place where this line really starts.
    WriteOut();
    // Cleared first, so that a place from an earlier document is not used if the seek fails.
    s.box_line_at = -1;
    if (!s.no_output && !s.write_failed) {
        // Moves nothing and only reports the position; on a pipe or terminal it fails with -1 and
        // the box goes to the trailer.
        const off_t at = ::lseek(s.fd, 0, SEEK_CUR);
        if (at >= 0) s.box_line_at = at;
    }
    std::string line = std::string(kBoxLineStart) + "(atend)";
    // The text so far is 22 characters, so 38 blanks follow, which leave room for four numbers
    // later.
    line.resize(kBoxLineWidth, ' ');
    PSLIT(line);
    PSLIT("^");
}

// The bounding box of everything drawn since the open in points, each side rounded outward
// (the drawing area itself when nothing was drawn).
std::string BoxText() {
    // Box values are in drawing units of 1/300 inch, and 0.24 turns them into points (72/300). The
    // offsets must follow the translate and rotate that PSPROL writes into PgSta.
    const State& s = S();
    const std::int32_t a = s.margin_a, b = s.margin_b, D = s.draw_w;
    auto t = [](float v) { return static_cast<std::int32_t>(std::trunc(v)); };
    auto up = [](float v) { return static_cast<std::int32_t>(std::ceil(v)); };
    std::int32_t llx, lly, urx, ury;
    // The box is empty while a least value is still above its greatest; a single point has them
    // equal and counts as drawn.
    const bool empty = s.box[0] > s.box[1] || s.box[2] > s.box[3];
    if (empty && s.upright) {
        llx = b;
        lly = a;
        urx = b + s.draw_w;
        ury = a + s.draw_h;
    } else if (empty) {
        llx = a;
        lly = b;
        // On the turned sheet the drawing's width runs up the page, so the two extents change
        // places.
        urx = a + (s.landscape ? s.draw_h : s.draw_w);
        ury = b + (s.landscape ? s.draw_w : s.draw_h);
    } else if (s.upright) {
        llx = b + t(0.24f * s.box[0]);
        lly = a + t(0.24f * s.box[2]);
        urx = b + t(0.24f * s.box[1]) + 1;
        ury = a + t(0.24f * s.box[3]) + 1;
    } else if (!s.landscape) {
        // With margin_a 20, x from 110 to 510 gives 26.4 and 122.4 points, hence a left side of 46
        // and a right side of 143. The added 1 is there even when the value is already whole.
        llx = a + t(0.24f * s.box[0]);
        lly = b + t(0.24f * s.box[2]);
        urx = a + t(0.24f * s.box[1]) + 1;
        ury = b + t(0.24f * s.box[3]) + 1;
    } else {
        // After the turn by -90 degrees drawing y runs along page x, and drawing x runs down from
        // b + D.
        llx = a + t(0.24f * s.box[2]);
        // Rounded outward, as the other three sides are: truncating here would cut up to
        // one point off the drawing.
        lly = b + D - up(0.24f * s.box[1]);
        urx = a + t(0.24f * s.box[3]) + 1;
        // The top comes from the least x: with b 25, D 700 and x from 110 to 510 the box reaches
        // from 725 - 123 = 602 up to 725 - 26 + 1 = 700.
        ury = b + D - t(0.24f * s.box[0]) + 1;
    }
    return std::to_string(llx) + " " + std::to_string(lly) + " " + std::to_string(urx) + " " +
           std::to_string(ury) + " ";
}

// Puts the box into the header's reserved line; false when there is none to fill (the box then
// goes to the trailer).
bool FillBoxLine(const std::string& box) {
    State& s = S();
    if (s.box_line_at < 0 || s.no_output) return false;
    // Sends out what is pending, so that a failure in it is known before the test of write_failed
    // below.
    WriteOut();
    std::string line = std::string(kBoxLineStart) + box;
    // A longer line would overwrite the comment after it, so the box goes to the trailer instead.
    if (line.size() > kBoxLineWidth) return false;
    line.resize(kBoxLineWidth, ' ');
    if (s.write_failed) return true;   // already reported; the header keeps "(atend)"
    // pwrite leaves the file position where it was, so the rest of the trailer still goes to the
    // end of the file.
    const ssize_t n = ::pwrite(s.fd, line.data(), line.size(), static_cast<off_t>(s.box_line_at));
    // A short write counts as a failure too, and is kept in pending for the caller to see. The
    // result is still true, so the box is not written a second time.
    if (n != static_cast<ssize_t>(line.size())) {
        s.write_failed = true;
        s.pending = kWriteFailed;
        SyNoteWriteLost(s.fd);
    }
    return true;
}

}  // namespace

void PSPROL() {
    State& s = S();
    PSLIT("%!PS-Adobe-2.0 EPSF-1.2^%%Title: VOXA-F PostScript file^%%Creator: ");
    Text(1);
    PSLIT("^%%CreationDate: ");
    Text(5);
    PSLIT("^%%For: ");
    Text(2);
    PSLIT("^%%Pages: (atend)^");
    // Writes its own line end and needs to start at the beginning of a line, which the caret just
    // before provides.
    ReserveBoxLine();
    PSLIT(s.landscape && !s.upright ? "%%Orientation: Landscape^" : "%%Orientation: Portrait^");
    PSLIT("%%EndComments^");
    // The save taken here is undone by the restore in the trailer, so the document leaves the
    // interpreter as it found it, as an embedded file has to.
    PSLIT("save/Vx$Ps exch def/Vx$Sta{Vx$Dict begin}def^");
    PSLIT("/Vx$Dict 52 dict ");
    PSLIT("def Vx$Dict begin/Vx$End{end}def^");
    // PgSta and PgEnd enclose each page in a save and restore, so settings made on one page do not
    // reach the next.
    PSLIT("/PgSta{/vxag save def ");
    if (s.upright) {
        // The long side runs along x, between the margins of the long side.
        PSINT(s.margin_b);
        // The margins swap axes here: margin_b is the x offset and margin_a the y offset, as in
        // the upright cases of BoxText.
        PSINT(s.margin_a);
        PSLIT("translate^");
    } else {
        // Only the x operand of translate; the y operand follows in one of the branches below,
        // whose order must stay as it is.
        PSINT(s.margin_a);
    }
    if (s.upright) {
    } else if (s.landscape) {
        // The origin goes to the upper end of the drawing area, because after the turn by -90
        // degrees x runs down the page.
        PSINT(s.margin_b + s.draw_w);
        PSLIT("translate -90 rotate^");
    } else {
        PSINT(s.margin_b);
        PSLIT("translate^");
    }
    // Makes one drawing unit 1/300 inch. The scale is inside the page's save, so it does not build
    // up from page to page.
    PSLIT("0.24 dup scale}def/PgEnd{vxag restore");
    if (s.showpage) PSLIT(" showpage");
    PSLIT("}def^");
    Encoding();
    Procedures();
    // The end closes the dictionary opened for the definitions; Vx$Sta opens it again for the
    // pages, and the Vx$End in the trailer matches that one.
    PSLIT("end^Vx$Sta^%%EndProlog^");
}

// A negative v starts the first page, 255 ends the document, and other values end the current page
// and start the next.
void PSPAGE(std::int32_t v) {
    State& s = S();
    if (s.trailer_written) return;   // the document is complete; a second end adds nothing
    // Also applies to 255, so the last page is closed before the trailer.
    if (v >= 0) PSLIT("PgEnd^");
    if (v == 255) {
        PSLIT("%%Trailer^Vx$End Vx$Ps restore^");
        const std::string box = BoxText();
        // The reserved line is tried first; the trailer carries the box only if that line cannot
        // take it.
        if (!FillBoxLine(box)) {
            PSLIT("%%BoundingBox: ");
            PSLIT(box);
        }
        PSLIT("^%%Pages: ");
        PSINT(s.page);
        PSLIT("^");
        s.trailer_written = true;
        WriteOut();
        return;
    }
    // A negative v restarts the count at 1, and the final count is what the trailer reports.
    s.page = v < 0 ? 1 : s.page + 1;
    PSLIT("%%Page: ? ");
    PSINT(s.page);
    PSLIT("^PgSta^");
    // One digit is enough, because PSESC holds cap and join to 0 to 2. They are written on each
    // page since PgEnd's restore drops the previous settings.
    const char cap[2] = {static_cast<char>('0' + s.cap), 0};
    const char join[2] = {static_cast<char>('0' + s.join), 0};
    PSLIT(cap);
    PSLIT(" SlC ");
    PSLIT(join);
    PSLIT(" SlJ ");
    PSREAL(s.miter, 3);
    PSLIT("SmL^");
    // These values are meant to match no request, so colour, line type, width and scale are
    // written again when first needed on the new page.
    s.colour_eff = -1;
    s.type_eff = 999;
    s.width_eff = -1.0f;
    s.scale_eff = -1.0f;
    // The restore at a page's end also undoes the pattern lengths in Upl and the fonts defined on
    // that page, so both must be defined again before use.
    for (auto& p : s.patterns) p.in_file = false;
    s.font_defined.fill(false);
    s.last_font = -1;   // the page's save and restore forget the font selection
    WriteOut();
}

void PSESC() {
    State& s = S();
    const VxControlArea& c = VxControl();
    const std::int32_t* b = VxBuffer();
    if (!s.write_failed && !s.no_output) s.pending = 0;   // a write failure stays reported
    // Cap, join and miter limit take effect when a path is stroked, so the open path has to be
    // finished under the old settings first.
    EndPath();
    const std::int32_t function = c.driver_status;
    const bool ints = c.param[1] >= 1, reals = c.param[3] >= 1;
    if (function == 2335) {
        if (ints) {
            // Limited to the three styles PostScript knows, and kept in the state because PSPAGE
            // writes it again on each new page.
            s.cap = std::clamp(b[1], 0, 2);
            const char d[2] = {static_cast<char>('0' + s.cap), 0};
            PSLIT(d);
            PSLIT(" SlC^");
        }
    } else if (function == 2336) {
        if (ints) {
            s.join = std::clamp(b[1], 0, 2);
            const char d[2] = {static_cast<char>('0' + s.join), 0};
            PSLIT(d);
            PSLIT(" SlJ^");
        }
        if (reals) {
            // Interpreters refuse a miter limit below 1.
            s.miter = std::max(VxWordReal(b[kVxRealAnswer]), 1.0f);
            // max returns its first argument when that is not a number, since the comparison is
            // false, so such a value gets through to this test. Positive infinity does too; both
            // are replaced by the default that State starts with.
            if (!std::isfinite(s.miter)) s.miter = 2.613f;
            PSREAL(s.miter, 3);
            PSLIT("SmL^");
        }
    }
}

}  // namespace quillane::ps_detail
