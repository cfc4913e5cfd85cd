// import/rif/rifnames.cpp: the names, descriptions and quantities of the first-order transfer
// functions of a body: the fixed ones of the excitation forces, motions and drift forces, and
// the description of a general response variable.
#include <array>

#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "support/callit/callit.h"

namespace quillane {
namespace rif {

// Modes 1 to 6 take the fixed table and any other number a generated name: mode 7 gives "FRC_M7".
// Cutting the number to two characters keeps that name within 7.
Named ExcitationName(std::int32_t j) {
    static const std::array<Named, 6> fixed = {{
        {"FORCE1", "First order excitation force in x-direction", "Force"},
        {"FORCE2", "First order excitation force in y-direction", "Force"},
        {"FORCE3", "First order excitation force in z-direction", "Force"},
        {"FORCE4", "First order excitation moment about x-axis", "Moment"},
        {"FORCE5", "First order excitation moment about y-axis", "Moment"},
        {"FORCE6", "First order excitation moment about z-axis", "Moment"},
    }};
    if (j >= 1 && j <= 6) return fixed[static_cast<std::size_t>(j - 1)];
    return {"FRC_M" + Digits(j, 2), "First order excitation force for mode " + Digits(j, 2), "Force"};
}

// Splits the modes as ExcitationName does, so mode 12 becomes "MOT_M12" with quantity
// "Displacement".
Named MotionName(std::int32_t j) {
    static const std::array<Named, 6> fixed = {{
        {"SURGE", "Rigid body motion in x-direction", "Displacement"},
        {"SWAY", "Rigid body motion in y-direction", "Displacement"},
        {"HEAVE", "Rigid body motion in z-direction", "Displacement"},
        {"ROLL", "Rigid body motion about x-axis", "Angle (rad)"},
        {"PITCH", "Rigid body motion about y-axis", "Angle (rad)"},
        {"YAW", "Rigid body motion about z-axis", "Angle (rad)"},
    }};
    if (j >= 1 && j <= 6) return fixed[static_cast<std::size_t>(j - 1)];
    return {"MOT_M" + Digits(j, 2), "Body motion for mode" + Digits(j, 2), "Displacement"};
}

}  // namespace rif

// The description is both input and output: its length on entry sets the width of the result, so
// the caller must size it beforehand. An empty string stays empty.
void RIFRVN(std::int32_t kind, std::int32_t component, std::int32_t first, std::int32_t second,
            std::string& description) {
    const std::size_t size = description.size();
    // Settles kinds outside 1 to 7 before the component lookup, so the branches below can rely on
    // the range and the last else means kind 7.
    if (kind < 1 || kind > 7) {
        description = rif::Fixed("General response variable", size);
        return;
    }
    std::string names[1] = {std::string(8, ' ')};
    std::int32_t st = 0;
    CMPNAM(kind, 1, &component, names, st);
    // A nonzero lookup status means there is no component name to use, and a generic word replaces
    // it below.
    const bool made_up = st != 0;
    const std::string c(rif::Trim(names[0]));
    const std::string a = std::to_string(first), b = std::to_string(second);
    static constexpr std::array<const char*, 3> kMotion = {"Dis_", "Vel_", "Acc_"};
    std::string text;
    if (kind <= 3) {
        // Kinds 1 to 3 index kMotion from 0. Kind 2 with component name "X" and first 12 gives
        // "Vel_X_Node_12"; without a name all three kinds give "Disp_Node_12".
        text = made_up ? "Disp_Node_" + a : std::string(kMotion[static_cast<std::size_t>(kind - 1)]) + c + "_Node_" + a;
    } else if (kind == 4 || kind == 5) {
        // Here second is the number after "StrPt": kind 4 without a component name, first 12 and
        // second 3 give "Stress_Element_12_StrPt_3".
        text = (made_up ? std::string(kind == 4 ? "Stress_" : "Strain_") : c + "_") + "Element_" + a +
               "_StrPt_" + b;
    } else if (kind == 6) {
        text = (made_up ? std::string("Force_") : c + "_") + "Element_" + a + "_Section_" + b;
    } else {
        text = (made_up ? std::string("Force_") : c + "_") + "Node_" + a;
    }
    // Pads with blanks or cuts the end, so the caller gets back the length it passed in.
    description = rif::Fixed(text, size);
}

}  // namespace quillane
