// wendix/buffers/bfaccess.h: the data buffers in the form of the computational code: keys and
// texts are blank-padded fixed-length areas (trailing blanks are not part of a key), arrays are
// the caller's, indices start at 1. Each routine works on the current buffer and leaves its
// outcome in the status record (module "DATABUF"); none of them selects a buffer or issues the
// message buffer.
//
// An array of texts is one area of consecutive elements of elem_length characters each; an
// output text keeps the size it has on entry (its declared length).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillane {

void BFGINT(std::string_view key, std::int32_t& ival);
void BFPINT(std::string_view key, std::int32_t ival);
// The vector gets fill the caller's array from its first element and never past its end: NMAX
// of 0 or less (all values from I on) and an NMAX beyond the array's size take as many as the
// array holds. N receives the number of values stored; with an empty array nothing is fetched.
void BFGIVC(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
            std::span<std::int32_t> ivals);
void BFPIVC(std::string_view key, std::int32_t n, const std::int32_t* ivals);
void BFGREA(std::string_view key, float& rval);
void BFPREA(std::string_view key, float rval);
void BFGRVC(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
            std::span<float> rvals);
void BFPRVC(std::string_view key, std::int32_t n, const float* rvals);
void BFGDBL(std::string_view key, double& dval);
void BFPDBL(std::string_view key, double dval);
void BFGTXT(std::string_view key, std::string& text);
void BFPTXT(std::string_view key, std::string_view text);
void BFGTV1(std::string_view key, std::int32_t i, std::string& text);
// texts holds room for the values fetched (at least n * elem_length characters; with nmax of 0
// or less, every value from i on): the area is grown when it is shorter.
void BFGTVC(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
            std::string& texts, std::int32_t elem_length);
void BFPTVC(std::string_view key, std::int32_t n, std::string_view texts,
            std::int32_t elem_length);
void BFGNVL(std::string_view key, std::int32_t& n);
void BFGTLN(std::string_view key, std::int32_t& l);

}  // namespace quillane
