// The dialog value object on real controls: combo and list boxes filled
// from string tables, keyword lists or element names and set to a value,
// combo boxes, text fields and check boxes read back into value words.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/css/css_dispatch.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/control_wrappers.h"

namespace {

// The size of this file's item buffers and of the text that cb_get_control reads; a caller that
// hands over its own text buffer there must provide this many bytes.
constexpr int READ_SIZE = 4096;
// Room kept for the units a bare number may get after it is read.
constexpr int UNIT_ROOM = 4;
constexpr uint32_t CLASS_ATTRIBUTE_FLAG = 0x1000000;  // application flag: no classes from sheets
constexpr int CLASS_LIST_LIMIT = 499;

// The document's own style sheets, unless a caller installs another source.
sgml_dialog::class_source installed_class_source = &css::document_class_names;

// The result is the control id with the top bit set: control 1005 (0x3ED) comes back as
// 0x800003ED. It is negative as an int, so it can't be mistaken for success, and the caller can
// mask the bit off to find the refused control.
int failed(int control) { return static_cast<int>(static_cast<uint32_t>(control) | 0x80000000u); }
bool quiet(int options) { return (static_cast<uint32_t>(options) & SD_QUIET) != 0; }

void lower(char* text) { xString::make_lower_case(text); }

// An item or value text as compared: up to its first parenthesis, trimmed.
std::string compare_form(const char* text, bool case_sensitive) {
  // Text past 1023 bytes is cut here. fill_by_list refuses values longer than 1022 before it calls
  // this, so only long list items are compared by their beginning.
  char work[1024];
  std::snprintf(work, sizeof work, "%s", text);
  // "Auto (browser)" and "auto" both end as "auto" when case doesn't count. A text that starts
  // with a parenthesis ends as an empty string.
  char* paren = std::strchr(work, '(');
  if (paren) *paren = 0;
  if (!case_sensitive) lower(work);
  xString::trim(work);
  const char* start = work;
  while (*start == ' ' || *start == '\t') ++start;
  // The return type is std::string, so the text is copied before the local buffer goes away.
  return start;
}

// The display name of a token: an element name with all but its first
// letter in lower case.
void token_display_name(uint32_t token, char* name) {
  // Token 0 is a normal input and gives an empty name; free fields have no token.
  name[0] = 0;
  if (!token) return;
  html_dtd::get_token_name(token, name);
  // The loop starts at 1 to leave the first letter alone: "TABLE" becomes "Table".
  for (int i = 1; name[i]; ++i) name[i] = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(name[i])));
}

// The two kinds of list control behind one filling routine.
struct list_ops {
  // True sends each call to the cb wrappers, false to the lb wrappers, so fill_by_list needs no
  // branches of its own for them.
  bool combo;
  int item_count(HWND d, int c) const { return combo ? cb::get_lb_item_count(d, c) : lb::get_item_count(d, c); }
  void item(HWND d, int c, int i, char* out) const {
    // Cleared first, so that a fetch that writes nothing reads as an empty item, which ends the
    // search in fill_by_list.
    out[0] = 0;
    if (combo)
      cb::get_lb_item(d, c, i, out);
    else
      lb::get_item_text(d, c, i, out);
  }
  int insert(HWND d, int c, int i, const char* t) const {
    return combo ? cb::insert_string(d, c, i, t) : lb::insert_string(d, c, i, t, 1);
  }
  int add(HWND d, int c, const char* t) const { return combo ? cb::add_string(d, c, t, 1) : lb::add_string(d, c, t, 1); }
  int find(HWND d, int c, const char* t) const { return combo ? cb::find_string(d, c, t) : lb::find_string(d, c, t); }
  int select(HWND d, int c, int i) const { return combo ? cb::select_lb_item(d, c, i, 1) : lb::select(d, c, i); }
};

}  // namespace

// The source is a single variable shared by all dialog objects. It is asked when a class list is
// built, so a change shows only in boxes filled afterwards; null goes back to the document's style
// sheets.
void sgml_dialog::set_class_source(class_source source) {
  installed_class_source = source ? source : &css::document_class_names;
}

// ---- Filling and selecting ----

int sgml_dialog::fill_by_list(HWND dialog, int control, bool list_box, char* text, uint32_t options) {
  const list_ops ops{!list_box};
  // Options set on the dialog object apply to each fill, even when the caller doesn't pass them.
  options |= option_bits;
  char item[READ_SIZE];
  // The placeholder belongs at index 0, because the fallback below selects entry 0 for a default
  // value. Looking at the first item before inserting keeps a second fill of the same control from
  // stacking up placeholders.
  if (!(options & SD_NO_DEFAULT)) {
    ops.item(dialog, control, 0, item);
    if (!is_default(item)) ops.insert(dialog, control, 0, (options & SD_DEFAULT_NONE) ? "(default, none)" : "(default)");
  }
  // Each word goes in at index 1 and pushes the earlier ones down, so with all three bits set the
  // order is the first entry, Initial, Inherit, Auto. List boxes don't get these words.
  if (!list_box) {
    if (options & SD_ADD_AUTO) ops.insert(dialog, control, 1, "Auto");
    if (options & SD_ADD_INHERIT) ops.insert(dialog, control, 1, "Inherit");
    if (options & SD_ADD_INITIAL) ops.insert(dialog, control, 1, "Initial");
  }
  // Null and empty text both mean the default entry.
  const char* value = text && *text ? text : "(default)";
  // A list box may be paired with a text field whose control id is one lower: list box 1201 writes
  // to field 1200. Combo boxes skip this.
  auto show_in_text_field = [&](const char* shown) {
    if (list_box && (options & SD_SET_TEXT_FIELD)) tc::set(dialog, control - 1, shown);
  };
  // Seven is the length of "(mixed)", so a longer text that is_mixed may also accept goes through
  // the ordinary search. The entry is inserted below the placeholder and selected by that same
  // index.
  if (is_mixed(value) && std::strlen(value) == 7) {
    ops.insert(dialog, control, 1, "(mixed)");
    ops.select(dialog, control, 1);
    show_in_text_field("(mixed)");
    return 0;
  }
  // The limit keeps the value within the 1024 bytes that compare_form works in. The words inserted
  // above stay in the control when a value is refused here, and the selection isn't touched.
  if (std::strlen(value) > 1022) {
    mb::internal(list_box ? "lb_set_control" : "cb_set_control", 1, -1);
    return ERROR_PARAMETER;
  }
  const bool case_sensitive = (options & SD_CASE_SENSITIVE) != 0;
  // A marker such as "(error)" is compared whole, so that it is not taken
  // for the default entry, whose text before the parenthesis is empty too.
  std::string wanted = value[0] == '(' ? std::string(value) : compare_form(value, case_sensitive);
  // lower() edits a zero-terminated buffer in place, hence the detour through a vector.
  if (value[0] == '(' && !case_sensitive) {
    std::vector<char> work(wanted.begin(), wanted.end());
    work.push_back(0);
    lower(work.data());
    wanted = work.data();
  }
  int selected = -1;
  const int count = ops.item_count(dialog, control);
  for (int i = 0; i < count; ++i) {
    ops.item(dialog, control, i, item);
    // An empty item ends the search rather than being skipped, so entries after it aren't
    // compared.
    if (!item[0]) break;
    // compare_form cuts an item at its first parenthesis, so a wanted text that begins with one
    // can't match here. "(default)" and "(error)" therefore both reach the fallback below, while
    // "auto" matches an item "Auto (normal)" unless case counts.
    if (compare_form(item, case_sensitive) == wanted) {
      selected = i;
      break;
    }
  }
  // Without a match a default value selects entry 0. Another value is added as an item of its own,
  // so that the control can show it: "37px" in a box of keywords becomes a new entry and is
  // selected.
  if (selected < 0) {
    selected = 0;
    if (!is_default(value)) {
      // The new item's own index: a search would find an item that differs
      // only by case first.
      const int added = ops.add(dialog, control, value);
      // A negative index means that the add failed. The search then takes over, and if that fails
      // too, entry 0 is selected.
      selected = added >= 0 ? added : std::max(0, ops.find(dialog, control, value));
    }
  }
  ops.select(dialog, control, selected);
  // The field gets the value as passed in, not the text of the matching item: "auto" stays "auto"
  // even when "Auto (normal)" was selected.
  show_in_text_field(value);
  return 0;
}

int sgml_dialog::cb_set_control_l(HINSTANCE module, HWND dialog, int control, int list, const char* text,
                                  uint32_t options) {
  // List 0 leaves the items that the box already has and only sets the value.
  if (list) cb::load_list(module, dialog, control, list);
  // fill_by_list takes a writable pointer, so it gets a copy and the caller's text may be a
  // constant. Null becomes empty text, which selects the default.
  std::string copy = text ? text : "";
  return fill_by_list(dialog, control, false, copy.data(), options);
}

int sgml_dialog::cb_set_control_l(HINSTANCE module, HWND dialog, int control, int list, uint32_t value,
                                  uint32_t options) {
  char text[256];
  // The word is turned into text with the object's value_token and then matched as text, so the
  // text has to agree with the wording of the loaded list.
  pv_to_string(value, text, sizeof text, value_token);
  return cb_set_control_l(module, dialog, control, list, text, options);
}

// The short forms supply the dialog object's own instance and window, which must therefore be set
// before they are called.
int sgml_dialog::cb_set_control_l(int control, int list, uint32_t value, uint32_t options) {
  return cb_set_control_l(instance, window, control, list, value, options);
}

int sgml_dialog::cb_set_control_l(int control, int list, const char* text, uint32_t options) {
  return cb_set_control_l(instance, window, control, list, text, options);
}

int sgml_dialog::lb_set_control(HINSTANCE module, HWND dialog, int control, int list, const char* text,
                                int options) {
  // The same path as for combo boxes, except that the true passed below selects the list box
  // wrappers and allows the paired text field to be written.
  if (list) lb::load_list(module, dialog, control, list);
  std::string copy = text ? text : "";
  return fill_by_list(dialog, control, true, copy.data(), static_cast<uint32_t>(options));
}

int sgml_dialog::lb_set_control(HINSTANCE module, HWND dialog, int control, int list, uint32_t value, int options) {
  char text[256];
  pv_to_string(value, text, sizeof text, value_token);
  return lb_set_control(module, dialog, control, list, text, options);
}

int sgml_dialog::lb_set_control(int control, int list, uint32_t value, int options) {
  return lb_set_control(instance, window, control, list, value, options);
}

int sgml_dialog::lb_set_control(int control, int list, const char* text, int options) {
  return lb_set_control(instance, window, control, list, text, options);
}

int sgml_dialog::build_class_list(std::vector<std::string>* classes) {
  // A nonzero return tells cb_set_control_p to fall back to the keyword list. It isn't shown to
  // the user, and *classes keeps its old content.
  if (!installed_class_source || !document) return ERROR_EOD;
  const dll_control_s* record = support::app();
  // Without an application record the flag counts as not set, and classes are offered.
  if (record && (record->flags & CLASS_ATTRIBUTE_FLAG)) return ERROR_EOD;
  std::vector<std::string> names;
  if (installed_class_source(document, element_token, &names) < 0) return ERROR_EOD;
  // The comparison works on lower-case copies, so "alpha" comes before "Beta" while the names keep
  // their own spelling.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string x = a, y = b;
    lower(x.data());
    lower(y.data());
    return x < y;
  });
  // Only neighbours with exactly the same spelling are merged, so "Nav" and "nav" both stay.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // The list holds its placeholder and at most 498 names.
  if (names.size() > CLASS_LIST_LIMIT - 1) names.resize(CLASS_LIST_LIMIT - 1);
  *classes = std::move(names);
  return 0;
}

int sgml_dialog::cb_set_control_p(HWND dialog, int control, uint32_t token, const char* text, uint32_t options) {
  // This has to come first: both the keyword look-up and build_class_list work from element_token.
  if (!element_token) element_token = access->element.data.element;
  const char* const* keywords = get_keyword_list(token, element_token);
  std::vector<std::string> classes;
  // The class source is asked for this one token only, since the right side of && doesn't run for
  // others. When it fails, the keyword branch below is used.
  const bool class_list = token == 0x30000081u && build_class_list(&classes) == 0;
  // Items are loaded only into an empty box, so a second call just changes the selection. The
  // count must be taken before fill_by_list inserts its placeholder, or the box would no longer
  // look empty.
  if (cb::get_lb_item_count(dialog, control) <= 0) {
    if (class_list) {
      for (const std::string& name : classes) cb::add_string(dialog, control, name.c_str(), 1);
    } else if (keywords) {
      // Entry 0 isn't shown, an empty string ends the list, and entries that start with '>' are
      // left out.
      for (int i = 1; keywords[i][0]; ++i)
        if (keywords[i][0] != '>') cb::add_string(dialog, control, keywords[i], 1);
    }
  }
  std::string copy = text ? text : "";
  return fill_by_list(dialog, control, false, copy.data(), options);
}

int sgml_dialog::cb_set_control_p(HWND dialog, int control, uint32_t token, uint32_t value, uint32_t options) {
  char text[256];
  // The property's own token guides the conversion here, unlike the list forms, which use
  // value_token.
  pv_to_string(value, text, sizeof text, token);
  return cb_set_control_p(dialog, control, token, text, options);
}

int sgml_dialog::cb_set_control_p(int control, uint32_t token, uint32_t value, uint32_t options) {
  return cb_set_control_p(window, control, token, value, options);
}

int sgml_dialog::cb_set_control_p(int control, uint32_t token, const char* text, uint32_t options) {
  return cb_set_control_p(window, control, token, text, options);
}

// ---- Reading combo boxes ----

int sgml_dialog::cb_get_control(HWND dialog, int control, uint32_t token, uint32_t* word, char* text, int options,
                                const char* name) {
  char own_name[256];
  // The name serves only the messages to the user.
  if (!name) {
    token_display_name(token, own_name);
    name = own_name;
  }
  char own_text[READ_SIZE];
  // A buffer passed in by the caller must hold 4096 bytes, because the read below is given 4092
  // and units may still be appended.
  if (!text) text = own_text;
  uint32_t scratch = 0;
  if (!word) word = &scratch;
  tc::get(dialog, control, text, READ_SIZE - UNIT_ROOM, 0);
  // Cutting comes before the test for empty text, so a text that has nothing left afterwards is
  // treated as missing.
  if (static_cast<uint32_t>(options) & SD_CUT_PARENTHESIS) strip_paren(text);
  // An empty box is refused only when a value is required. Otherwise it reads as the default, both
  // in the text and as the word 0xFFFFFFFF.
  if (!text[0]) {
    if (static_cast<uint32_t>(options) & SD_REQUIRED) {
      if (!quiet(options)) mb::ok(sgml_strings::module(), 1101, name);
      return failed(control);
    }
    std::strcpy(text, "(default)");
    *word = 0xFFFFFFFFu;
    return 0;
  }
  if (text[0] == '(' && std::strlen(text) < 64) {
    // Only the first six characters are compared, so a marker with more text after "(error" is
    // refused as well.
    if (std::strlen(text) >= 6 && css_detail::equal_nc(std::string(text, 6).c_str(), "(error")) {
      if (!quiet(options)) mb::ok(sgml_strings::module(), 1107, name);
      return failed(control);
    }
    if (is_default(text)) {
      std::strcpy(text, "(default)");
      *word = 0xFFFFFFFFu;
      return 0;
    }
    // Mixed is accepted here without looking at the SD_SETTING_MIXED_VALID setting that
    // validate_value requires.
    if (is_mixed(text)) {
      std::strcpy(text, "(mixed)");
      *word = 0xFFFFFFFEu;
      return 0;
    }
  }
  // Units must be in place before the conversion, so that text and word describe the same value.
  append_default_units(text, token, options);
  // Text that isn't a number isn't refused yet, since it may be a keyword. The word is set to
  // 0xF8000000 and validate_value decides.
  if (xString::string_to_pvalue(text, word) < 0) *word = 0xF8000000u;
  // validate_value has already told the user about a refusal, unless the options are quiet, so
  // only the control id is passed on.
  return validate_value(token, text, word, name, options) == 0 ? 0 : failed(control);
}

int sgml_dialog::cb_get_control(int control, uint32_t token, uint32_t* word, char* text, int options,
                                const char* name) {
  return cb_get_control(window, control, token, word, text, options, name);
}

// The ordinal comes from the selected item's text in the token's list, so
// that skipped ">void<" entries and inserted global keywords do not shift it.
int sgml_dialog::cb_get_keyword(HWND dialog, int control, uint32_t token, uint32_t* word, char* name) {
  char own_name[256];
  // The name buffer is filled only when the call fails, with the token's display name for the
  // message.
  if (!name) name = own_name;
  uint32_t scratch = 0;
  if (!word) word = &scratch;
  // The list's selection counts, not the text in the edit part, so text that was typed without
  // picking an item ends in message 1108.
  const int selection = cb::get_lb_current_selection(dialog, control);
  if (selection < 0) {
    token_display_name(token, name);
    mb::ok(sgml_strings::module(), 1108, name);
    return failed(control);
  }
  char item[READ_SIZE];
  item[0] = 0;
  cb::get_lb_item(dialog, control, selection, item);
  if (!item[0] || is_default(item)) {
    *word = 0xFFFFFFFFu;
    return 0;
  }
  if (is_mixed(item)) {
    *word = 0xFFFFFFFEu;
    return 0;
  }
  if (!element_token) element_token = access->element.data.element;
  const char* const* keywords = get_keyword_list(token, element_token);
  const std::string wanted = compare_form(item, false);
  // The first pass compares whole texts and the second only the part before a parenthesis. With
  // the entries "list (a)" and "list (b)", picking the second finds its own ordinal in the first
  // pass; the short form alone would stop at the first. A null list goes straight to the global
  // words.
  for (int pass = 0; keywords && pass < 2; ++pass)
    for (int i = 1; keywords[i][0]; ++i) {
      // Skipped entries still count in i, because the ordinal is the position in the token's list.
      // With "left", ">void<" and "right" at 1, 2 and 3, picking "right" gives 0x38000003.
      if (keywords[i][0] == '>') continue;
      if (pass == 0 ? css_detail::equal_nc(keywords[i], item) : compare_form(keywords[i], false) == wanted) {
        *word = 0x38000000u | static_cast<uint32_t>(i);
        return 0;
      }
    }
  // These words are tried last, so a token whose own list has "none" returns that list's ordinal
  // and not 246. "Inherit", which fill_by_list can insert, gives 0x38000000 | 250 = 0x380000FA.
  // The texts must be in lower case, as wanted is.
  static const struct {
    const char* text;
    uint32_t ordinal;
  } globals[] = {{"revert", 240}, {"unset", 242}, {"initial", 244}, {"none", 246}, {"auto", 248}, {"inherit", 250}};
  for (const auto& global : globals)
    if (wanted == global.text) {
      *word = 0x38000000u | global.ordinal;
      return 0;
    }
  token_display_name(token, name);
  mb::ok(sgml_strings::module(), 1102, name, item, sgml_element::pv_error_to_string(pv_code_field(PV_CODE_KEYWORD)));
  return failed(control);
}

int sgml_dialog::cb_get_keyword(int control, uint32_t token, uint32_t* word, char* name) {
  return cb_get_keyword(window, control, token, word, name);
}

// ---- Text fields ----

int sgml_dialog::tc_set(HWND dialog, int control, uint32_t value, uint32_t token) {
  char text[512];
  pv_to_string(value, text, sizeof text, token);
  tc::set(dialog, control, text);
  return 0;
}

int sgml_dialog::tc_set(int control, uint32_t value, uint32_t token) { return tc_set(window, control, value, token); }

int sgml_dialog::tc_get(HWND dialog, int control, const char* name, uint32_t* word, int options, uint32_t token) {
  // A missing window is a mistake of the program and not of the user, so it returns
  // ERROR_CONDITION instead of a control id.
  if (!dialog) {
    mb::internal("sgml_dialog::tc_get", 1, -1);
    return ERROR_CONDITION;
  }
  char own_name[256];
  if (!name) {
    token_display_name(token, own_name);
    name = own_name;
  }
  uint32_t scratch = 0;
  if (!word) word = &scratch;
  *word = 0xFFFFFFFFu;
  char text[512 + UNIT_ROOM];
  text[0] = 0;
  // The read is given 513 of the 516 bytes, which leaves space for units.
  tc::get(dialog, control, text, 513, 0);
  if (static_cast<uint32_t>(options) & SD_CUT_PARENTHESIS) strip_paren(text);
  if (!text[0]) {
    if (static_cast<uint32_t>(options) & SD_REQUIRED) {
      if (!quiet(options)) mb::ok(sgml_strings::module(), 1101, name);
      return failed(control);
    }
    // An empty optional field is a success, and the word keeps the default 0xFFFFFFFF set above.
    return 0;
  }
  append_default_units(text, token, options);
  return validate_value(token, text, word, name, options) == 0 ? 0 : failed(control);
}

int sgml_dialog::tc_get(HWND dialog, int control, const char* name, int* number, int options, uint32_t token) {
  uint32_t word = 0;
  // The added option makes validate_value refuse units when no token is given; with a token, the
  // property's own check decides instead.
  const int rc = tc_get(dialog, control, name, &word, static_cast<int>(static_cast<uint32_t>(options) | SD_PLAIN_NUMBER),
                        token);
  if (rc != 0) return rc;
  // Default and mixed pass through as -1 and -2. Otherwise the low 26 bits hold hundredths: "12"
  // is stored as 1200 and returns 12, and a fraction is dropped.
  if (number) {
    if (word == 0xFFFFFFFFu || word == 0xFFFFFFFEu)
      *number = static_cast<int>(word);
    else
      *number = static_cast<int>((word & 0x03FFFFFFu) / 100);
  }
  return 0;
}

int sgml_dialog::tc_get(HWND dialog, int control, const char* name, char* text, int size, int options,
                        uint32_t token) {
  if (!text) return ERROR_PARAMETER;
  char own_name[256];
  if (!name) {
    token_display_name(token, own_name);
    name = own_name;
  }
  const uint32_t o = static_cast<uint32_t>(options);
  // A size of zero or less means that the caller's buffer holds READ_SIZE bytes.
  const int room = size > 0 ? size : READ_SIZE;
  text[0] = 0;
  char read[READ_SIZE + 1];
  read[0] = 0;
  tc::get(dialog, control, read, READ_SIZE + 1, 0);
  // The size includes the terminating zero: with size 10, nine characters pass and ten are
  // refused. The caller's text is left empty in that case.
  if (size > 0 && static_cast<int>(std::strlen(read)) >= size) {
    if (!quiet(options)) mb::ok(sgml_strings::module(), 1109, name, size);
    return failed(control);
  }
  auto copy_out = [&](const char* from) { std::snprintf(text, room, "%s", from); };
  // Tested before parentheses are cut, which could remove the marker. Without the setting,
  // "(mixed)" falls through to the last part and is refused when a value is required.
  if ((settings & SD_SETTING_MIXED_VALID) && is_mixed(read)) {
    copy_out("(mixed)");
    return 0;
  }
  if (o & SD_CUT_PARENTHESIS) strip_paren(read);
  if (read[0] && !is_default(read) && !is_mixed(read)) {
    // Copied before the checks, so the caller has the user's text even when it is refused.
    copy_out(read);
    if (!token) return 0;
    char message[1024];
    message[0] = 0;
    uint32_t scratch = 0xFFFFFFFDu;
    int rc = 0;
    if ((token & 0xF0000000u) == 0x30000000u) {
      // The attribute check works on the access element, so an element without a token gets the
      // dialog's one, and it stays set after the call.
      if (!access->element.data.element && element_token) access->element.data.element = element_token;
      rc = html_dtd::validate_value(&access->element, token, read, &scratch, 0, message);
    } else if ((token & 0xF0000000u) == 0x70000000u) {
      // The property's rule runs without storing anything in the element; a
      // failure counts even when the rule left no explanation.
      char work[READ_SIZE + 1];
      // The rule receives a writable copy, so read keeps what the user typed.
      std::snprintf(work, sizeof work, "%s", read);
      rule_call call{&access->element, token, work, 0xF8000000u, {}, nullptr, 0};
      // A property without a rule leaves rc at 0 and is accepted.
      if (rule_fn rule = find_rule(token)) rc = rule(call);
      std::snprintf(message, sizeof message, "%s", call.message);
      // A message with a zero code is turned into a failure, so that its text reaches the user.
      if (rc == 0 && message[0]) rc = static_cast<int>(0x80000000u);
    }
    if (rc == 0) return 0;
    if (!quiet(options)) mb::ok(sgml_strings::module(), 1102, name, message, sgml_element::pv_error_to_string(static_cast<uint32_t>(rc)));
    return failed(control);
  }
  copy_out(read);
  if (o & SD_REQUIRED) {
    if (!quiet(options)) mb::ok(sgml_strings::module(), 1101, name);
    return failed(control);
  }
  return 0;
}

int sgml_dialog::tc_get(int control, const char* name, uint32_t* word, int options, uint32_t token) {
  return tc_get(window, control, name, word, options, token);
}

int sgml_dialog::tc_get(int control, const char* name, int* number, int options, uint32_t token) {
  return tc_get(window, control, name, number, options, token);
}

int sgml_dialog::tc_get(int control, const char* name, char* text, int size, int options, uint32_t token) {
  return tc_get(window, control, name, text, size, options, token);
}

// ---- Check boxes ----

int sgml_dialog::bc_set(int control, uint32_t word) {
  // Another word leaves the box as it is; this call doesn't clear a box that is already checked.
  if (word == 0x58000001u) bc::set(window, control, 1);
  return 0;
}

int sgml_dialog::bc_get(int control, uint32_t* word) {
  const int state = bc::get(window, control);
  // An unchecked box gives the default word and not a word for "false"; the third state, 2, gives
  // mixed.
  const uint32_t value = state == 1 ? 0x58000001u : state == 2 ? 0xFFFFFFFEu : 0xFFFFFFFFu;
  if (word) *word = value;
  return 0;
}

// ---- Element names ----

int sgml_dialog::cb_set_element(int control, const uint32_t* tokens, uint32_t selected) {
  sgml_element& element = access->element;
  // Added before the names, and only when the current value is mixed.
  if (selected == 0xFFFFFFFEu) cb::add_string(window, control, "(mixed)", 1);
  char name[1024];
  // Writes into the shared name buffer and picks the reading by the token's top bits. False means
  // that no name could be made because the element has no DTD.
  auto name_of = [&](uint32_t token) -> bool {
    name[0] = 0;
    if ((token & 0xF0000000u) == 0x40000000u) {
      sgml_element::get_entity_name(token, name);
      return true;
    }
    const uint32_t kind = token & 0xF0000000u;
    if ((token & SGML_FIELD_TYPE_MASK) == SGML_FIELD_TYPE_NAME && (kind == 0x10000000u || kind == 0x20000000u)) {
      char field[64];
      // A closing field is marked by its kind or by the close flag; either puts "/" in front of
      // the name.
      const bool close = kind == 0x20000000u || (token & SGML_FIELD_CLOSE);
      if (sgml_field::static_token_to_string(token & 0x000F7FFFu, field) == 0)
        std::snprintf(name, sizeof name, "%s%s", close ? "/" : "", field);
      else
        std::strcpy(name, "-field-");
      return true;
    }
    if ((token & 0xF8000000u) == 0xF8000000u || (token & 0xF8000000u) == 0xD8000000u) {
      element.pv_to_string(token, name, sizeof name, 0);
      return true;
    }
    if (!element.sgml_dtd) {
      mb::internal("sgml_element::token_to_element", 1, -1);
      mb::internal("sgml_dialog::cb_set_element", 1, -1);
      return false;
    }
    element.token_to_element(token, name);
    return true;
  };
  if (tokens) {
    // The array ends with a zero token. A token that can't be named ends the filling, and the
    // names added so far stay.
    for (const uint32_t* t = tokens; *t; ++t) {
      if (!name_of(*t)) break;
      cb::add_string(window, control, name, 1);
    }
  } else {
    dtd* vocabulary = element.sgml_dtd;
    if (!vocabulary) {
      mb::internal("sgml_dialog::cb_set_element", 1, -1);
      return ERROR_CONDITION;
    }
    for (const token_entry_s& entry : vocabulary->elements.entries)
      if (entry.name && entry.name[0]) cb::add_string(window, control, entry.name, 1);
  }
  // Handled before name_of, because 0xFFFFFFFE also has the top bits of the value words and would
  // be converted as one of them.
  if (selected == 0xFFFFFFFEu) {
    std::strcpy(name, "(mixed)");
  } else if (!name_of(selected)) {
    // The names are in the box by now, so this still counts as success; the selection is left
    // alone.
    return 0;
  }
  // A name that isn't in the box is not added, unlike in fill_by_list, and the selection stays as
  // it was.
  const int found = cb::find_string(window, control, name);
  if (found >= 0) cb::select_lb_item(window, control, found, 1);
  return 0;
}

int sgml_dialog::load_cb_sgml_colors(HWND dialog, int control) {
  const char* const* names = get_color_names();
  // Entry 0 is skipped and an empty string ends the list. The first add that fails stops the loop
  // and its code is returned, with the earlier colors left in the box.
  for (int i = 1; names[i][0]; ++i) {
    const int rc = cb::add_string(dialog, control, names[i], 1);
    if (rc < 0) return rc;
  }
  return 0;
}
