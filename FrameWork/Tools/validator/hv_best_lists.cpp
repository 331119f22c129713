// The best-practice lists of the validator.
#include "FrameWork/Tools/validator/hv_best_lists.h"

namespace hv_best_lists {

// The check walks the rows until the null element and reports the first one whose parameter is in
// the tag, so the order within an element decides which finding is shown.
const element_parameter_s element_parameters[] = {
    {"CENTER", "ALIGN", false, 3503},
    {"HR", "background-color", true, 3503},
    {"HR", "color", true, 3503},
    {"HR", "text-align", true, 3503},
    {"IMG", "padding", true, 3503},
    {"PRE", "WIDTH", false, 3501},
    {"TABLE", "BORDERCOLOR", false, 3501},
    {"TABLE", "padding", true, 3503},
    {"TR", "border", true, 3502},
    {"TR", "padding", true, 3502},
    {"TR", "margin", true, 3502},
    {"TR", "width", true, 3502},
    {nullptr, nullptr, false, 0},
};

// Names are compared whole, ignoring case, so "rotation" does not cover "rotation-point" and each
// name needs its own row. The null row ends the walk.
const property_s poorly_supported[] = {
    {"appearance", 3511},
    {"tab-stops", 3511},
    {"rotation", 3511},
    {"rotation-point", 3511},
    {"text-underline", 3511},
    {"text-underline-color", 3511},
    {"text-underline-mode", 3511},
    {"text-underline-position", 3511},
    {"text-underline-style", 3511},
    {"text-underline-width", 3511},
    {"text-autospace", 3519},
    {"text-justify", 3519},
    {nullptr, 0},
};

}  // namespace hv_best_lists
