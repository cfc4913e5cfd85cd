// statistics/spectra/spectra.h: creating and changing wave spectra from the CREATE and CHANGE
// dialogs: the parametric families (General Gamma, JONSWAP, Pierson-Moskowitz, Torsethaugen,
// Ochi-Hubble, ISSC), tabulated one- and two-dimensional spectra, and loading the change dialog.
//
// Every routine reads its values from the dialog items in the data buffer, works with "Common
// Data" current and makes the directory current on entry current again. Parametric spectra lie
// on 1001 equidistant angular frequencies from element d of the settings "LOWER FREQ" to element
// d of "UPPER FREQ", d the directory current on entry (1..50). Records: function records of FUN
// ("WAV-SPC-..." types), and for the directional type a DWC record with one DWF record a heading.
//
// Status: 0 done (also when single spectra of a family were skipped because their names were in
// use), 1 refused or failed (reported, except a dialog value that cannot be read).
#pragma once

#include <cstdint>
#include <string_view>

namespace quillane {

// The grid and the ordinates of the spectrum being made (the first and sixth arrays of the
// statistics work area).
inline constexpr std::int32_t kSpectrumPoints = 1001;

// ---------------------------------------------------------------- create

// mode: 1 full range (unit Hs), 2 one spectrum per distinct period of a scatter diagram (unit
// Hs), 3 single. CREJON's form: 1 Hs-Tz, 2 Alpha-OmegaP, 0 over a scatter diagram. Families are
// named by the first min(4, length) characters of the name followed by the running number. A
// mode the type does not offer is refused (status 1). Torsethaugen needs "GRAVITY" within 8 to
// 12 (metres); General Gamma needs L > 3.
void CREGAM(std::int32_t mode, std::int32_t& status);
void CREJON(std::int32_t mode, std::int32_t form, std::int32_t& status);
void CREPMS(std::int32_t mode, std::int32_t& status);
void CRETOR(std::int32_t mode, std::int32_t& status);
void CREOCH(std::int32_t mode, std::int32_t& status);
void CREISS(std::int32_t mode, std::int32_t& status);

// Tabulated spectra: pairs "Freq"/"Dens" (at most 1001), stored sorted by frequency with Hs and
// Tz of the table; triples "Head"/"Freq-2D"/"Dens-2D" (at most 360 headings of at most 1001
// frequencies), one direction per exactly equal heading. A name already used by a function or
// a directional spectrum is refused.
void CREUSR(std::int32_t& status);
void CREU2D(std::int32_t& status);

// ---------------------------------------------------------------- change

// Loads the change dialog for the spectrum named by "Name" when the action code ends in "Upd"
// (any other code: nothing, status 0): its type's application states, "Descr", "SpcTyp" and
// the type's values.
void CHAWSP(std::string_view action, std::int32_t& status);
// Rewrite the named spectrum from the dialog's values, on the grid of the current settings:
// parameters, description line 1 and ordinates. No message when done. (The directional type is
// turned by the result data model's RSDWCG.)
void CHAGAM(std::int32_t& status);
void CHAJON(std::int32_t& status);
void CHAPMS(std::int32_t& status);
void CHATOR(std::int32_t& status);
void CHAOCH(std::int32_t& status);
void CHAISS(std::int32_t& status);
void CHAUSR(std::int32_t& status);

// ---------------------------------------------------------------- sorting

// Sorts n rows by heading, then by frequency within exactly equal headings, ascending, carrying
// the densities (rows equal in both keep their entered order). O(n log n).
void SpectraSortRows(std::int32_t n, float* heading, float* frequency, float* density);

}  // namespace quillane
