// `html_forms`: the forms tool object. One object per command edits the
// FORM element around the caret, inserts a BUTTON or INPUT control at the
// caret, or edits the controls at the caret or in the selection, each
// written back as one edit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"

class edit_data_exchange;
class mapped_data;
struct edx_select_s;

// Function ids of the commands.
constexpr int HTML_FORM_CONTROL_PROPS = 11832;
constexpr int HTML_FORM_INSERT_BUTTON = 11838;
constexpr int HTML_FORM_INSERT_CHECK = 11839;
constexpr int HTML_FORM_INSERT_COMBO = 11841;
constexpr int HTML_FORM_INSERT_FILE = 11842;
constexpr int HTML_FORM_INSERT_HIDDEN = 11843;
constexpr int HTML_FORM_INSERT_LIST = 11844;
constexpr int HTML_FORM_INSERT_RADIO = 11845;
constexpr int HTML_FORM_INSERT_TEXT = 11846;
constexpr int HTML_FORM_INSERT_TEXTAREA = 11847;
constexpr int HTML_FORM_PROPS = 11848;

// Keyword and boolean words of the dialog records.
constexpr uint32_t FORMS_KEYWORD = 0x38000000u;
constexpr uint32_t FORMS_TRUE = 0x58000001u;
constexpr uint32_t FORMS_NONE = 0xFFFFFFFFu;   // -1: the attribute is removed
constexpr uint32_t FORMS_MIXED = 0xFFFFFFFEu;  // -2: each control keeps its own

// The FORM element's values as the form page edits them.
struct form_record_s {
  char action[256];
  uint32_t method;
  char target[256];
  uint32_t autocomplete;
  uint32_t novalidate;
  uint32_t width, height;
  char name[2048];
  char id[2048];
  char accept_charset[256];
  char enctype[256];
};

// Control kinds: BUTTON with TYPE Submit, Reset, Button (1 to 3), INPUT with
// TYPE Button to Text (4 to 13), SELECT, TEXTAREA, BUTTON and INPUT without
// TYPE; -1 for any other element.
constexpr int KIND_SELECT = 21;
constexpr int KIND_TEXTAREA = 22;
constexpr int KIND_BUTTON_UNTYPED = 91;
constexpr int KIND_INPUT_UNTYPED = 92;

// Control classes: a collection is edited only when all its controls share one.
constexpr uint32_t CLASS_BUTTON = 1;
constexpr uint32_t CLASS_INPUT_BUTTON = 2;
constexpr uint32_t CLASS_INPUT_CHECK = 4;
constexpr uint32_t CLASS_INPUT_FILE = 8;
constexpr uint32_t CLASS_INPUT_HIDDEN = 16;
constexpr uint32_t CLASS_INPUT_TEXT = 32;
constexpr uint32_t CLASS_TEXTAREA = 64;
constexpr uint32_t CLASS_SELECT = 128;

// Flags of a control record and of the tool.
constexpr uint32_t CONTROL_MERGED = 0x1;
constexpr uint32_t CONTROL_NO_CLOSING_TAG = 0x2;
constexpr uint32_t FORMS_MISSING_CLOSING_TAG = 0x1;

// One collected control.
struct form_control_s {
  uint32_t element;
  int32_t kind;
  uint32_t class_bit;
  uint32_t flags;
  int32_t start_x, start_y, end_x, end_y;
  int32_t text_index;  // the BUTTON's content in the tool's pool, or -1
};

// The dialog records of the button and input sheets.
struct form_button_s {
  uint32_t type, checked, disabled;
  uint32_t width, height;
  uint32_t tabindex, accesskey;
  char value[1024];
  char name[2048];
  char id[2048];
  std::string* text;
};

struct form_input_s {
  uint32_t type, checked, disabled, readonly;
  uint32_t width, height;
  uint32_t size, maxlength, tabindex, accesskey;
  char src[1024];
  char alt[256];
  char value[1024];
  char name[2048];
  char id[2048];
};

class html_forms {
 public:
  html_forms();
  ~html_forms();
  html_forms(const html_forms&) = delete;
  html_forms& operator=(const html_forms&) = delete;

  // The FORM around the caret (HTML_FORM_PROPS).
  int form_properties(edit_data_exchange* exchange);
  int form_insert(edit_data_exchange* exchange);
  // A new control at the caret, and the controls at the caret or in the
  // selection (HTML_FORM_CONTROL_PROPS).
  int control_insert(edit_data_exchange* exchange, int function_id);
  int control_properties(edit_data_exchange* exchange);

  int setup_sgml_stuff(edit_data_exchange* exchange);
  int write_adjusted_tag();
  int create_control_array();
  int append_linear_region(const edx_select_s* region);
  int append_control_record(int kind);
  int get_control_type();
  // Steps 3 and 5 of control_properties: the collected controls merged into
  // `merged` (a BUTTON without its end tag left out, message 1013 once),
  // and the merged values written into each, last first, as one edit.
  int merge_control_values();
  int write_control_values();

  // The property sheets: 0 when confirmed (the values in `merged` and
  // `button_text`), a negative answer on Cancel.
  int control_button_page(int insert);
  int control_input_page(int insert_kind);
  static int control_input_clear_on_type(form_input_s* record);

  int record_count() const { return count; }
  const form_control_s* record(int index) const;

  // Fields, in order.
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  std::vector<char> tag_text;
  sgml_access access;
  xStringPool pool{"html_forms"};
  mem_object records;
  int count = 0;
  int capacity = 0;
  uint32_t class_mask = 0;
  int class_count = 0;
  html_input merged;
  std::string button_text;
  int merged_count = 0;
  uint32_t flags = 0;

 private:
  int form_page(html_form* form, int insert);
  int grow_records();
  int render(std::string* out);
  int write_text(const std::string& text, int x1, int y1, int x2, int y2);
  int find_control_at(int x, int y, bool* found);
  // Whether the button text was taken from a first BUTTON yet.
  bool button_seen = false;
};
