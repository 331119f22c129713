// `sgml_dialog`: how property pages show and read the value of one HTML
// attribute or CSS property in combo boxes, list boxes, text fields and
// check boxes, with the marker texts "(default)", "(mixed)" and "(error)",
// the keyword lists the controls offer, and the checks a typed value passes
// before a page accepts it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/win_types.h"

class sgml_access;
class mapped_data;

// Options of the combo and list setters.
constexpr uint32_t SD_CASE_SENSITIVE = 0x10000;
constexpr uint32_t SD_NO_DEFAULT = 0x20000;
constexpr uint32_t SD_DEFAULT_NONE = 0x40000;
constexpr uint32_t SD_ADD_INITIAL = 0x80000;
constexpr uint32_t SD_ADD_INHERIT = 0x100000;
constexpr uint32_t SD_ADD_AUTO = 0x200000;
constexpr uint32_t SD_SET_TEXT_FIELD = 0x80000000u;

// Options of the reading calls (the low byte: default units, 0 = settings).
constexpr uint32_t SD_NO_UNITS = 0x100;
constexpr uint32_t SD_REQUIRED = 0x800000;
constexpr uint32_t SD_CUT_PARENTHESIS = 0x1000000;
constexpr uint32_t SD_QUIET = 0x2000000;
constexpr uint32_t SD_ABSOLUTE_UNITS = 0x4000000;
constexpr uint32_t SD_LENGTH_UNITS = 0x8000000;
constexpr uint32_t SD_PLAIN_NUMBER = 0x10000000;
constexpr uint32_t SD_SIGNED_NUMBER = 0x20000000;
constexpr uint32_t SD_WHOLE_NUMBER = 0x40000000;

// The settings word: low byte the default units (1 pt, 2 pc, 3 px, 4 in,
// 5 mm, 6 cm), 0x100 none, 0x1000 "(mixed)" is a valid reading.
constexpr uint32_t SD_SETTING_NO_UNITS = 0x100;
constexpr uint32_t SD_SETTING_MIXED_VALID = 0x1000;

class sgml_dialog {
 public:
  sgml_dialog();
  ~sgml_dialog();
  sgml_dialog(const sgml_dialog&) = delete;
  sgml_dialog& operator=(const sgml_dialog&) = delete;

  HWND window = nullptr;
  HINSTANCE instance = nullptr;
  uint32_t element_token = 0;
  uint32_t value_token = 0;
  std::unique_ptr<sgml_access> access;
  mapped_data* document = nullptr;
  uint32_t settings = 0;
  uint32_t option_bits = 0;

  int set_defaults(HINSTANCE module, HWND dialog);
  static int set_default_units(int units);

  // ---- Combo and list boxes ----
  int cb_set_control_l(int control, int list, uint32_t value, uint32_t options);
  int cb_set_control_l(int control, int list, const char* text, uint32_t options);
  int cb_set_control_l(HINSTANCE module, HWND dialog, int control, int list, uint32_t value, uint32_t options);
  int cb_set_control_l(HINSTANCE module, HWND dialog, int control, int list, const char* text, uint32_t options);
  int cb_set_control_p(int control, uint32_t token, uint32_t value, uint32_t options);
  int cb_set_control_p(int control, uint32_t token, const char* text, uint32_t options);
  int cb_set_control_p(HWND dialog, int control, uint32_t token, uint32_t value, uint32_t options);
  int cb_set_control_p(HWND dialog, int control, uint32_t token, const char* text, uint32_t options);
  int lb_set_control(int control, int list, uint32_t value, int options);
  int lb_set_control(int control, int list, const char* text, int options);
  int lb_set_control(HINSTANCE module, HWND dialog, int control, int list, uint32_t value, int options);
  int lb_set_control(HINSTANCE module, HWND dialog, int control, int list, const char* text, int options);
  // 0, or the control number with 0x80000000 after the user was told why.
  int cb_get_control(int control, uint32_t token, uint32_t* word, char* text, int options, const char* name);
  int cb_get_control(HWND dialog, int control, uint32_t token, uint32_t* word, char* text, int options,
                     const char* name);
  int cb_get_keyword(int control, uint32_t token, uint32_t* word, char* name);
  int cb_get_keyword(HWND dialog, int control, uint32_t token, uint32_t* word, char* name);

  // ---- Text fields ----
  int tc_set(int control, uint32_t value, uint32_t token);
  int tc_set(HWND dialog, int control, uint32_t value, uint32_t token);
  int tc_get(int control, const char* name, uint32_t* word, int options, uint32_t token);
  int tc_get(int control, const char* name, int* number, int options, uint32_t token);
  int tc_get(int control, const char* name, char* text, int size, int options, uint32_t token);
  int tc_get(HWND dialog, int control, const char* name, uint32_t* word, int options, uint32_t token);
  int tc_get(HWND dialog, int control, const char* name, int* number, int options, uint32_t token);
  int tc_get(HWND dialog, int control, const char* name, char* text, int size, int options, uint32_t token);

  // ---- Check boxes and element names (bound window only) ----
  int bc_set(int control, uint32_t word);
  int bc_get(int control, uint32_t* word);
  int cb_set_element(int control, const uint32_t* tokens, uint32_t selected);

  // ---- Values and checks ----
  int pv_to_string(uint32_t value, char* out, int size, uint32_t token);
  int append_default_units(char* text, uint32_t token, int options);
  // 0 with the word set, ERROR_SOFT after the message, 0xC6000006 for a
  // token that is no attribute or property.
  int validate_value(uint32_t token, char* text, uint32_t* word, const char* name, int options);
  int validate_value(uint32_t token, char* text, const char* name, int options);
  // 0, or an error kind with 0x80000000 and its text in `message` (256).
  int css_validate(uint32_t token, char* text, uint32_t* word, char* message);

  // ---- Markers and small tests ----
  static int strip_paren(char* text);
  // Only the first eight, resp. six, characters count, in any case.
  static int is_default(const char* text);
  static int is_default(uint32_t word) { return word == 0xFFFFFFFFu || word == 0xFFFFFFFCu; }
  static int is_mixed(const char* text);
  // A null or empty text is implied too.
  static int is_implied(const char* text) { return !text || !*text || is_default(text); }
  static int is_implied(uint32_t word) { return is_default(word); }

  // ---- Keyword lists ----
  static int load_cb_sgml_colors(HWND dialog, int control);
  // The list a control offers for a token (a few attributes by element), or null.
  static const char* const* get_keyword_list(uint32_t token, uint32_t element_token);
  // 0 with the keyword's text, or 0x80000001 when the word cannot be named.
  static int get_keyword_string(char* out, uint32_t word, uint32_t token, uint32_t element_token);
  // The 142 colour names of the colour combo box (entry 0 a placeholder).
  static const char* const* get_color_names();

  // The CLASS combo's classes come from the document's style sheets
  // (css::document_class_names); a caller may install another source, which
  // adds the class names that apply to the element token and returns 0, or
  // fails. A null source puts the style sheets back.
  using class_source = int (*)(mapped_data* document, uint32_t element_token, std::vector<std::string>* names);
  static void set_class_source(class_source source);

 private:
  int fill_by_list(HWND dialog, int control, bool list_box, char* text, uint32_t options);
  int build_class_list(std::vector<std::string>* classes);
};
