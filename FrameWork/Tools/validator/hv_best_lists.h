// The best-practice lists of the validator: parameters that misbehave on
// particular elements, and CSS properties that most browsers do not support.
#pragma once

namespace hv_best_lists {

// A parameter is an attribute (upper case) or a CSS property (lower case).
struct element_parameter_s {
  const char* element;
  const char* parameter;
  bool property;
  int message;
};
// In table order; the list ends with a null element.
extern const element_parameter_s element_parameters[];

struct property_s {
  const char* property;
  int message;
};
extern const property_s poorly_supported[];

}  // namespace hv_best_lists
