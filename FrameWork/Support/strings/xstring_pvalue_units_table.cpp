// The unit names a packed measure may carry, with the class each selects.
#include <cstring>

#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_pvalue_units.h"

namespace xString::detail {

namespace {

// Names must be lower case, since the lookup compares them byte for byte and folds nothing.
struct unit_entry {
  const char* name;
  uint32_t unit_class;
};

constexpr unit_entry unit_table[] = {
    {"%", PT_PERCENT}, {"&#37;", PT_PERCENT}, {"pt", PT_PT},   {"px", PT_PX},     {"pc", PT_PC},
    {"em", PT_EM},     {"ex", PT_EX},         {"cm", PT_CM},   {"mm", PT_MM},     {"deg", PT_DEG},
    {"grad", PT_GRAD}, {"fr", PT_FR},         {"hz", PT_HZ},   {"khz", PT_KHZ},   {"ms", PT_MS},
    {"rad", PT_RAD},   {"s", PT_S},
};

}  // namespace

// On false, *unit_class keeps its old value, so the result must be tested first. "in" also ends in
// false and needs handling by the caller.
bool unit_to_class(const char* unit, uint32_t* unit_class) {
  for (const unit_entry& entry : unit_table) {
    if (std::strcmp(entry.name, unit) == 0) {
      *unit_class = entry.unit_class;
      return true;
    }
  }
  return false;
}

const char* class_to_unit(uint32_t unit_class) {
  if (unit_class == PT_IN) return "in";
  // PT_PERCENT has two spellings; skipping names that start with '&' makes it write "%" whatever
  // the order of the rows.
  for (const unit_entry& entry : unit_table)
    if (entry.unit_class == unit_class && entry.name[0] != '&') return entry.name;
  return "";
}

// An empty suffix means a bare number, while null means the class cannot be written, so callers
// must tell the two apart.
const char* class_suffix(uint32_t unit_class) {
  switch (unit_class) {
    case PT_INT:
    case PT_SIGNED_INT:
      return "";
    case PT_IN_100:
    case PT_IN:
      return "in";
    case PT_PERCENT:
      return "%";
    default:
      break;
  }
  // The empty name for an unknown class becomes null here, or it would pass for an integer's empty
  // suffix.
  const char* unit = class_to_unit(unit_class);
  return unit[0] ? unit : nullptr;
}

namespace {

// Kinds 0-15; kinds 16-31 (bit 26 set) all read "(error)".
constexpr const char* error_texts[16] = {
    "(error)",          "(error-syntax)",   "(error-quote)",     "(error-units)",
    "(error-range)",    "(error-size)",     "(error-keyword)",   "(error-required)",
    "(error-duplicate)", "(error-overflow)", "(error-fraction)", "(error-units)",
    "(error-conflict)", "(error-name)",     "(error)",           "(error-sharthand)",
};

}  // namespace

const char* error_kind_text(uint32_t word) {
  // Bits 22 and 23 set give kind 3, "(error-units)". Five bits reach 31, past the table's 16
  // entries, hence the bound below.
  uint32_t kind = (word & PT_ERROR_KIND_MASK) >> 22;
  return kind < 16 ? error_texts[kind] : "(error)";
}

const char* keyword_text(uint32_t code) {
  switch (code) {
    case PT_AUTO:
      return "auto";
    case PT_INHERIT:
      return "inherit";
    case PT_NONE:
      return "none";
    default:
      return nullptr;
  }
}

}  // namespace xString::detail
