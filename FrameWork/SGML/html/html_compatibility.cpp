// The HTML compatibility check. An HR carrying CSS border properties is
// drawn differently by different browsers: one report per element, and with
// the fix flag the offending properties are marked deleted.
#include "FrameWork/SGML/html/html_compatibility.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_shorthand.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr uint32_t token_hr = 0x10000038u;
constexpr int message_hr_border = 2501;

// Compares by token, so the spelling in the document plays no part. The list covers the border
// sides and Border-Spacing but not the radius or image properties. check_hr filters out slots with
// token 0 before asking.
bool is_border_offence(uint32_t token) {
  static const char* const names[] = {
      "Border",       "Border-Bottom",      "Border-Bottom-Color", "Border-Bottom-Style", "Border-Bottom-Width",
      "Border-Color", "Border-Left",        "Border-Left-Color",   "Border-Left-Style",   "Border-Left-Width",
      "Border-Right", "Border-Right-Color", "Border-Right-Style",  "Border-Right-Width",  "Border-Spacing",
      "Border-Style", "Border-Top",         "Border-Top-Color",    "Border-Top-Style",    "Border-Top-Width",
      "Border-Width"};
  // Runs once, on the first call. The array takes its length from names, so a new property needs
  // only its name added.
  static const auto tokens = [] {
    std::array<uint32_t, std::size(names)> list{};
    for (size_t i = 0; i < list.size(); ++i) list[i] = css_property_token(names[i]);
    return list;
  }();
  return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

}  // namespace

html_compatibility::html_compatibility() = default;

// The log is deleted only under OWNS_LOG; otherwise it stays with whoever set it.
html_compatibility::~html_compatibility() {
  if (flags & OWNS_LOG) delete report_log;
}

int html_compatibility::check_element(sgml_element* checked) {
  // The pointer is kept for later calls with null, so the element must still exist when such a
  // call is made.
  if (checked) element = checked;
  if (!element) {
    mb::internal("html_compatibility::check_element", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  if (report_log) {
    entry.sx = element->start_column;
    entry.sy = element->start_line;
    entry.ex = element->end_column;
    entry.ey = element->end_line;
    // A type already present in the low four bits is kept: 0x10 becomes 0x12, 0x13 stays.
    if ((entry.type & 0xF) == 0) entry.type |= 2;
    report_log->string_module = sgml_strings::module();
  }
  // Both normalizations run for any element, not just an HR, and come before the check so that it
  // sees their result.
  if (flags & NORMALIZE_ERRORS) element->normalize_errors();
  if (flags & NORMALIZE_TO_CSS) element->normalize_to_css(0);
  return element->data.element == token_hr ? check_hr() : 0;
}

int html_compatibility::check_hr() {
  sgml_data_s* record = &element->data;
  sgml_data::init_pointers(record);
  // The loop goes on after the first hit so that FIX marks each offending slot. Three border
  // properties give three marked slots, one message and the result 1; a second run then skips them
  // and returns 0.
  bool found = false;
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED) || !is_border_offence(slot.token)) continue;
    found = true;
    if (flags & FIX) slot.flags |= SGML_PARAM_DELETED;
  }
  if (!found) return 0;
  // Without a log the result is still 1. The "%s" keeps percent signs in the loaded message from
  // being read as a format.
  if (report_log) report_log->add_message(&entry, "%s", sgml_strings::load(message_hr_border));
  return 1;
}
