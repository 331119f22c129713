// The dialog value object: its life, the marker tests, value words as the
// text a control shows, default units for bare numbers, and the messages
// that tell the user why a reading was refused.
#include "FrameWork/SGML/css/sgml_dialog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace {

// The process-wide settings word; only set_default_units changes it.
std::atomic<uint32_t> process_settings{0};

// Only `text` is lowered, so `prefix` must be given in lower case. A text shorter than the prefix
// fails at its terminator, so nothing beyond it is read.
bool starts_no_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (xString::ansi_lower(static_cast<unsigned char>(*text)) != static_cast<unsigned char>(*prefix)) return false;
  return true;
}

// The length properties that take default units, by name.
const char* const length_properties[] = {
    "Border-Top-Width", "Border-Right-Width", "Border-Bottom-Width", "Border-Left-Width", "Border-Width",
    "Bottom", "Font-Size", "Height", "Left", "Letter-Spacing", "Line-Height", "Margin", "Margin-Top",
    "Margin-Right", "Margin-Bottom", "Margin-Left", "Marker-Offset", "Max-Height", "Max-Width", "Min-Height",
    "Min-Width", "Padding", "Padding-Top", "Padding-Right", "Padding-Bottom", "Padding-Left", "Right",
    "Text-Indent", "Top", "Vertical-Align", "Width", "Word-Spacing"};

bool is_length_property(uint32_t token) {
  // Built once, on the first call, by looking each name up in the predefined property table. A
  // name the table lacks is skipped silently and its property gets no default units.
  static const std::vector<uint32_t> tokens = [] {
    std::vector<uint32_t> found;
    for (const char* name : length_properties)
      for (int i = 0; i < predef_css_properties_count && predef_css_properties[i].name[0]; ++i)
        if (css_detail::equal_nc(predef_css_properties[i].name, name)) {
          found.push_back(predef_css_properties[i].token);
          break;
        }
    return found;
  }();
  for (uint32_t t : tokens)
    if (t == token) return true;
  return false;
}

}  // namespace

// The settings are copied here, so a later set_default_units affects only dialogs constructed
// after it.
sgml_dialog::sgml_dialog() : access(std::make_unique<sgml_access>()), settings(process_settings.load()) {}

// Defined here because sgml_access is only forward-declared in the header, and unique_ptr needs
// the complete type to delete it.
sgml_dialog::~sgml_dialog() = default;

int sgml_dialog::set_defaults(HINSTANCE module, HWND dialog) {
  instance = module;
  window = dialog;
  return 0;
}

int sgml_dialog::set_default_units(int units) {
  process_settings.store(static_cast<uint32_t>(units));
  return 0;
}

// ---- Markers ----

int sgml_dialog::is_default(const char* text) { return text && starts_no_case(text, "(default") ? 1 : 0; }

int sgml_dialog::is_mixed(const char* text) { return text && starts_no_case(text, "(mixed") ? 1 : 0; }

// Cuts at the first parenthesis, whatever follows it: "12px (default)" becomes "12px", but
// "rgb(1,2,3)" becomes "rgb".
int sgml_dialog::strip_paren(char* text) {
  if (!text) return 0;
  char* paren = std::strchr(text, '(');
  if (paren) *paren = 0;
  return xString::trim(text);
}

// ---- Values as text ----

int sgml_dialog::pv_to_string(uint32_t value, char* out, int size, uint32_t token) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  if ((value & 0xF8000000u) == 0xD8000000u) {
    std::snprintf(out, size, "%s", "(error)");
    return 0;
  }
  const uint32_t kind = value & 0xF8000000u;
  // The markers share their top five bits with kind 0xF8000000, so they are singled out first;
  // otherwise an empty heap would stop them from being formatted.
  const bool marker = value == 0xFFFFFFFFu || value == 0xFFFFFFFEu || value == 0xFFFFFFFCu;
  if (!marker && (kind == 0xF8000000u || kind == 0xE8000000u)) {
    const sgml_data_s& record = access->element.data;
    if (!record.heap || record.heap_last_position <= 0) {
      mb::internal("sgml_dialog::pv_to_string", 1, -1);
      return 0;
    }
  }
  int rc = access->element.pv_to_string(value, out, size, token);
  // A keyword the element's formatter cannot name (lists that depend on the
  // element) is named from the controls' own lists.
  if (kind == 0x38000000u && (rc < 0 || !out[0])) {
    char keyword[256];
    // A token set on the dialog takes precedence over the one in the element's own data.
    const uint32_t element = element_token ? element_token : access->element.data.element;
    if (get_keyword_string(keyword, value, token, element) == 0)
      std::snprintf(out, size, "%s%s", keyword, (value & 0x04000000u) ? " !important" : "");
  }
  // A word that could not be named also gives 0, so the caller has to look at `out`.
  return 0;
}

// Appends in place, so the buffer needs room for two more characters. With pixels as the default,
// "12" becomes "12px" and "-5" becomes "-5px" for a length property, while "1.5", "12pt" and a
// lone "-" stay as they are.
int sgml_dialog::append_default_units(char* text, uint32_t token, int options) {
  uint32_t o = static_cast<uint32_t>(options);
  if (!text || (o & SD_NO_UNITS)) return 0;
  // An empty low byte replaces the whole options word with the settings. The caller's SD_NO_UNITS
  // must therefore be tested before this; the same bit tested afterwards is the settings' own.
  if ((o & 0xFF) == 0) o = settings;
  if (o & SD_SETTING_NO_UNITS) return 0;
  if ((token & 0xF0000000u) != 0x70000000u || !is_length_property(token)) return 0;
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (!*digits) return 0;
  for (const char* p = digits; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  static const char* const units[] = {"", "pt", "pc", "px", "in", "mm", "cm"};
  const uint32_t unit = o & 0xFF;
  if (unit < 1 || unit > 6) return 0;
  std::strcat(text, units[unit]);
  return 0;
}
