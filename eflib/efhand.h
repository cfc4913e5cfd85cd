// eflib/efhand.h: the routines of the environment library that its callbacks hand over to:
// the ASSIGN, CREATE/CHANGE and DELETE handlers, the graphs and print tables, the small
// accessors and the SN-curve library lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ASSIGN, CREATE/CHANGE and DELETE handlers: the action code; status 0 done, 1 failed.
void EFAEQD(std::string_view action, std::int32_t& status);
void EFAEQS(std::string_view action, std::int32_t& status);
void EFAINW(std::string_view action, std::int32_t& status);
void EFASNT(std::string_view action, std::int32_t& status);
void EFAWDP(std::string_view action, std::int32_t& status);
void EFAWSF(std::string_view action, std::int32_t& status);
void EFAWSS(std::string_view action, std::int32_t& status);
void EFAWST(std::string_view action, std::int32_t& status);
void EFCEQD(std::string_view action, std::int32_t& status);
void EFCEQS(std::string_view action, std::int32_t& status);
void EFCWSF(std::string_view action, std::int32_t& status);
void EFCWST(std::string_view action, std::int32_t& status);
void EFCSNC(std::string_view action, std::int32_t& status);
void EFDLQD(std::string_view action, std::int32_t& status);
void EFDLQS(std::string_view action, std::int32_t& status);
void EFDLSP(std::string_view action, std::int32_t& status);
void EFDLWS(std::string_view action, std::int32_t& status);
void EFDLSN(std::string_view action, std::int32_t& status);

// Graphs: begin the library's displays; wave spectra and earthquake spectra (8-character
// names); a spreading function with its spacing; SN curves (16-character names).
void EFGRBG(std::int32_t& status);
void EFGRWS(std::int32_t count, const std::string* names, std::int32_t& status);
void EFGREQ(std::int32_t count, const std::string* names, std::int32_t& status);
void EFGRSP(std::string_view name, float spacing, std::int32_t& status);
void EFGRSN(std::int32_t count, const std::string* names, std::int32_t& status);

// Print tables on the current destination. EFPWSP: mode 1 begins the "WSPFUN" table of the
// named spectrum's type, 2 prints its row, 3 ends the table (0, -1 stopped or another mode;
// 0 without output when the spectrum cannot be read). EFPWSF: the "WSFUNC" table of a spreading
// function (orient 1 landscape; spacing in degrees for a cosine-power one). EFPDMP: a constant
// damping ("EQUDAM"). EFPNOR: a Nordenstrom record ("NORMOD"). EFPSCA, EFPSIS, EFPSTP, EFPSAP,
// EFPSWC: scatter diagrams (the third argument is not used). EFPSNC: mode 1 begins "SNCURV", 2
// prints a curve (16 characters), 3 deletes the table. Statuses 0; -1 stopped by the user (and
// EFPSAP for shapes other than Ochi-Hubble); EFPSNC 1 for a writer error.
void EFPWSP(std::int32_t mode, std::string_view name, std::int32_t& status);
void EFPWSF(std::string_view name, std::int32_t orient, float spacing);
void EFPDMP(std::int32_t destination, std::string_view name, const std::string* text,
            const float* damping, std::int32_t& status);
void EFPNOR(std::string_view name, float gravity, std::int32_t& status);
void EFPSCA(std::string_view name, std::int32_t destination, float tolhs, std::int32_t& status);
void EFPSIS(std::string_view name, std::int32_t destination, float tolhs, std::int32_t& status);
void EFPSTP(std::string_view name, std::int32_t destination, float tolhs, std::int32_t& status);
void EFPSAP(std::string_view name, std::int32_t destination, float tolhs, std::int32_t& status);
void EFPSWC(std::string_view name, std::int32_t destination, std::int32_t& status);
void EFPSNC(std::int32_t mode, std::string_view name, std::int32_t& status);

// Small accessors. EFGTYP: type (16) of a named object of a table ("FUN" ...; names of 8
// characters, of "SNC" 16): status 0, 1 no such name, -1 no NAM/TYP fields. SFCADR: record of
// a named object of a kind ("MEM", "SEC", "JNT", "MAT", "TYP", "SNC") and the directory that
// holds it (SEC, MAT and SNC fall back to directory 1, SNC looks only there): status 0 found,
// -1 found but visible (SEC, MAT), -2 not found (address -1); another kind stops the program.
// EFDWDL: directions of the individual waves (DWD) in degrees; overflow the number left out.
// EFLSNC: the SN curves of a library list item (16-character names).
void EFGTYP(std::string_view table, std::string_view name, std::string& type, std::int32_t& status);
void SFCADR(std::string_view kind, std::string_view name, std::int32_t& directory,
            std::int32_t& address, std::int32_t& status);
void EFDWDL(std::int32_t capacity, std::int32_t& count, float* values, std::int32_t& overflow);
void EFLSNC(std::string_view item, std::int32_t capacity, std::int32_t& count, std::string* names);

// SN-curve thickness correction: GET or PUT of the three parameters (reference thickness,
// cut-off thickness, exponent) of the SNC (else SN2) curve of the name (16 characters); PUT of
// a reference at most 0 stores zeros. status 0; -1 not an SN curve; -2 illegal action (both
// reported, severity 2).
void EFTSNC(std::string_view action, std::string_view name, float* values, std::int32_t& status);
// Index (from 1) of the first list element equal to the text (blank-padded); -1 when none.
std::int32_t EFINDX(std::string_view text, const std::string* list, std::int32_t count);
// The stochastic SN-curve flag (1 at start): "GET" returns it in flag; any other action sets it
// to 1 when flag is not 0, else to 0.
void EFSTOC(std::string_view action, std::int32_t& flag);

}  // namespace quillane
