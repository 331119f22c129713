// The button and input sheets of html_forms and their pages: the values of
// the controls (merged, or the starting values of an insert) in a record,
// shown on the button or input page, the size page and the access page
// with the event attributes page, and put back into the tool's values.
#include "FrameWork/Forms/forms/control_pages.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Forms/events/events_page.h"
#include "FrameWork/Forms/forms/form_page.h"
#include "FrameWork/Forms/forms/form_tokens.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"

using namespace forms_detail;

namespace {

// Longest button text read from the page.
constexpr int BUTTON_TEXT_SIZE = 0xFFFFF;


bool holds_value(uint32_t word) { return word != FORMS_NONE && word != FORMS_MIXED; }
bool is_keyword(uint32_t word) { return (word & 0xF8000000u) == FORMS_KEYWORD; }
uint32_t ordinal_of(uint32_t word) { return is_keyword(word) ? word & ~FORMS_KEYWORD : 0; }

bool same_text(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// An sgml_dialog reading the page's fields as attributes of `element`;
// "(mixed)" is a valid answer wherever several controls are edited.
void bind(sgml_dialog& values, HINSTANCE module, HWND page, const char* element) {
  values.set_defaults(module, page);
  values.settings |= SD_SETTING_MIXED_VALID;
  values.element_token = form_tokens::element(element);
  values.access->element.data.element = values.element_token;
}

void show_flag(HWND page, int control, uint32_t word) {
  bc::set(page, control, word == FORMS_TRUE ? 1 : word == FORMS_MIXED ? 2 : 0);
}

void show_number(sgml_dialog& values, HWND page, int control, uint32_t word, uint32_t token) {
  if (word == FORMS_NONE)
    tc::set(page, control, "");
  else if (word == FORMS_MIXED)
    tc::set(page, control, "(mixed)");
  else
    values.tc_set(control, word, token);
}

void release_button_page(dialog_page* page) { delete static_cast<ctrl_01a_page*>(page); }
void release_input_page(dialog_page* page) { delete static_cast<ctrl_02a_page*>(page); }
void release_size_page(dialog_page* page) { delete static_cast<ctrl_02b_page*>(page); }
void release_access_page(dialog_page* page) { delete static_cast<ctrl_10a_page*>(page); }

void set_page(dialog_page* page, const char* name) {
  page->module = forms_module_with_templates();
  copy_text(page->template_name, sizeof page->template_name, name);
}

}  // namespace

// ---- Button page ----

ctrl_01a_page::ctrl_01a_page(form_button_s* given) : record(given) {
  release = release_button_page;
  set_page(this, "ControlGroup01aDlg");
}

int ctrl_01a_page::load() {
  sgml_dialog values;
  bind(values, module, hw_page, "BUTTON");
  cb_load_list(module, TYPE, forms::STRINGS_BUTTON_TYPES);
  const uint32_t ordinal = ordinal_of(record->type);
  if (ordinal >= 1 && ordinal <= 3) {
    cb_select_lb_item(TYPE, int(ordinal) - 1);
  } else {
    cb_add_string(TYPE, record->type == FORMS_MIXED ? "(mixed)" : "(select)");
    cb_select_lb_item(TYPE, 3);
  }
  tc_set(TEXT, record->text ? record->text->c_str() : "");
  show_flag(hw_page, DISABLED, record->disabled);
  show_flag(hw_page, CHECKED, record->checked);
  show_number(values, hw_page, WIDTH, record->width, form_tokens::css_property("width"));
  show_number(values, hw_page, HEIGHT, record->height, form_tokens::css_property("height"));
  tc_set(VALUE, record->value);
  tc_set(NAME, record->name);
  tc_set(ID, record->id);
  return 1;
}

int ctrl_01a_page::validate() {
  sgml_dialog values;
  bind(values, module, hw_page, "BUTTON");
  form_button_s read = *record;
  const int chosen = cb_get_lb_current_selection(TYPE);
  if (chosen < 0 || chosen > 2) {
    mb::ok(module, forms::MESSAGE_SELECT_TYPE);
    return KEEP_PAGE_OPEN;
  }
  read.type = FORMS_KEYWORD | uint32_t(chosen + 1);
  values.bc_get(DISABLED, &read.disabled);
  values.bc_get(CHECKED, &read.checked);
  std::vector<char> text(BUTTON_TEXT_SIZE + 1);
  tc_get(TEXT, text.data(), static_cast<int>(text.size()));
  std::string content = text.data();
  while (!content.empty() && (content.back() == ' ' || content.back() == '\t')) content.pop_back();
  if (content.rfind("(default", 0) == 0) content.clear();
  if (int rc = values.tc_get(WIDTH, "Minimum Width", &read.width, 0, form_tokens::css_property("width"))) return rc;
  if (int rc = values.tc_get(HEIGHT, "Minimum Height", &read.height, 0, form_tokens::css_property("height")))
    return rc;
  if (int rc = values.tc_get(VALUE, "Value of Control", read.value, sizeof read.value, 0,
                             form_tokens::attribute("VALUE")))
    return rc;
  if (int rc = values.tc_get(NAME, "Name of Control", read.name, sizeof read.name, 0, form_tokens::attribute("NAME")))
    return rc;
  if (int rc = values.tc_get(ID, "ID for Control", read.id, sizeof read.id, 0, form_tokens::attribute("ID")))
    return rc;
  *record = read;
  if (record->text) *record->text = content;
  return 0;
}

// ---- Input page ----

ctrl_02a_page::ctrl_02a_page(form_input_s* given) : record(given) {
  release = release_input_page;
  set_page(this, "ControlGroup02aDlg");
}

int ctrl_02a_page::load() {
  cb_load_list(module, TYPE, forms::STRINGS_INPUT_TYPES);
  const uint32_t ordinal = ordinal_of(record->type);
  if (ordinal >= 4 && ordinal <= 13) {
    cb_select_lb_item(TYPE, int(ordinal) - 4);
  } else if (record->type == FORMS_NONE) {
    cb_select_lb_string(TYPE, -1, "Text");
  } else {
    cb_add_string(TYPE, record->type == FORMS_MIXED ? "(mixed)" : "(select)");
    cb_select_lb_item(TYPE, 10);
  }
  show_flag(hw_page, DISABLED, record->disabled);
  show_flag(hw_page, CHECKED, record->checked);
  show_flag(hw_page, READ_ONLY, record->readonly);
  tc_set(SOURCE, record->src);
  tc_set(ALT, record->alt);
  tc_set(VALUE, record->value);
  tc_set(NAME, record->name);
  tc_set(ID, record->id);
  set_control_states();
  return 1;
}

void ctrl_02a_page::set_control_states() {
  type_text[0] = 0;
  cb_get_lb_current_selection(TYPE, type_text);
  bool read_only = false, checked = false, image = false;
  text_type = 0;
  if (!type_text[0] || type_text[0] == '(') {
  } else if (same_text(type_text, "Image")) {
    image = true;
  } else if (same_text(type_text, "Button") || same_text(type_text, "Reset") || same_text(type_text, "Submit")) {
  } else if (same_text(type_text, "Checkbox") || same_text(type_text, "Radio")) {
    read_only = checked = true;
  } else {
    read_only = true;
    text_type = 1;
  }
  auto enable = [this](int id, bool on) { on ? ctrl_enable(id) : ctrl_disable(id); };
  enable(READ_ONLY, read_only);
  enable(CHECKED, checked);
  for (int id = IMAGE_GROUP; id <= ALT; ++id)
    if (id != BROWSE) enable(id, image);
  // The Browse button has no action.
  ctrl_disable(BROWSE);
}

int ctrl_02a_page::action() {
  if (c_id == TYPE && c_ac == 1) set_control_states();
  return 0;
}

int ctrl_02a_page::validate() {
  sgml_dialog values;
  bind(values, module, hw_page, "INPUT");
  form_input_s read = *record;
  const int chosen = cb_get_lb_current_selection(TYPE);
  char chosen_text[64] = "";
  cb_get_lb_current_selection(TYPE, chosen_text);
  if (chosen >= 0 && chosen <= 9) {
    read.type = FORMS_KEYWORD | uint32_t(chosen + 4);
  } else if (std::strcmp(chosen_text, "(mixed)") == 0) {
    read.type = FORMS_MIXED;
  } else {
    mb::ok(module, forms::MESSAGE_SELECT_TYPE);
    return KEEP_PAGE_OPEN;
  }
  values.bc_get(DISABLED, &read.disabled);
  values.bc_get(CHECKED, &read.checked);
  values.bc_get(READ_ONLY, &read.readonly);
  if (ordinal_of(read.type) == 8) {
    if (int rc = values.tc_get(SOURCE, "Image Source", read.src, sizeof read.src, SD_REQUIRED,
                               form_tokens::attribute("SRC")))
      return rc;
    if (sgml_dialog::is_default(read.src)) {
      report_required_error(SOURCE, "Image Source");
      return static_cast<int>(0x80000000u | SOURCE);
    }
    if (int rc = values.tc_get(ALT, "Image Alternate", read.alt, sizeof read.alt, 0, form_tokens::attribute("ALT")))
      return rc;
  }
  if (int rc = values.tc_get(VALUE, "Value of Control", read.value, sizeof read.value, 0,
                             form_tokens::attribute("VALUE")))
    return rc;
  if (int rc = values.tc_get(NAME, "Name of Control", read.name, sizeof read.name, 0, form_tokens::attribute("NAME")))
    return rc;
  if (int rc = values.tc_get(ID, "ID for Control", read.id, sizeof read.id, 0, form_tokens::attribute("ID")))
    return rc;
  *record = read;
  return 0;
}

// ---- Size page ----

ctrl_02b_page::ctrl_02b_page(form_input_s* given, const ctrl_02a_page* input_page) : record(given), input(input_page) {
  release = release_size_page;
  set_page(this, "ControlGroup02bDlg");
}

int ctrl_02b_page::load() {
  sgml_dialog values;
  bind(values, module, hw_page, "INPUT");
  show_number(values, hw_page, WIDTH, record->width, form_tokens::css_property("width"));
  show_number(values, hw_page, HEIGHT, record->height, form_tokens::css_property("height"));
  show_number(values, hw_page, SIZE, record->size, form_tokens::attribute("SIZE"));
  show_number(values, hw_page, MAX, record->maxlength, form_tokens::attribute("MAXLENGTH"));
  enterpage();
  return 1;
}

int ctrl_02b_page::enterpage() {
  const bool text = input && input->text_type;
  for (int id : {SIZE, MAX}) text ? ctrl_enable(id) : ctrl_disable(id);
  return 0;
}

int ctrl_02b_page::validate() {
  sgml_dialog values;
  bind(values, module, hw_page, "INPUT");
  form_input_s read = *record;
  if (int rc = values.tc_get(WIDTH, "Minimum Width", &read.width, 0, form_tokens::css_property("width"))) return rc;
  if (int rc = values.tc_get(HEIGHT, "Minimum Height", &read.height, 0, form_tokens::css_property("height")))
    return rc;
  if (!(input && input->text_type)) {
    read.size = read.maxlength = FORMS_NONE;
  } else {
    if (int rc = values.tc_get(SIZE, "Size in Characters", &read.size, SD_WHOLE_NUMBER, form_tokens::attribute("SIZE")))
      return rc;
    if (int rc = values.tc_get(MAX, "Max Characters", &read.maxlength, SD_WHOLE_NUMBER,
                               form_tokens::attribute("MAXLENGTH")))
      return rc;
    if (holds_value(read.width) && holds_value(read.size)) {
      mb::ok(module, forms::MESSAGE_WIDTH_OR_SIZE);
      return KEEP_PAGE_OPEN;
    }
  }
  *record = read;
  return 0;
}

// ---- Access page ----

ctrl_10a_page::ctrl_10a_page(uint32_t* key, uint32_t* tab) : access_key(key), tab_index(tab) {
  release = release_access_page;
  set_page(this, "ControlGroup10aDlg");
}

int ctrl_10a_page::load() {
  sgml_dialog values;
  bind(values, module, hw_page, "INPUT");
  show_number(values, hw_page, ACCESS_KEY, *access_key, form_tokens::attribute("ACCESSKEY"));
  show_number(values, hw_page, TAB_POSITION, *tab_index, form_tokens::attribute("TABINDEX"));
  return 1;
}

int ctrl_10a_page::validate() {
  sgml_dialog values;
  bind(values, module, hw_page, "INPUT");
  uint32_t key = *access_key, tab = *tab_index;
  if (int rc = values.tc_get(ACCESS_KEY, "Access Key", &key, 0, form_tokens::attribute("ACCESSKEY"))) return rc;
  if (int rc = values.tc_get(TAB_POSITION, "Tab Position", &tab, 0, form_tokens::attribute("TABINDEX"))) return rc;
  *access_key = key;
  *tab_index = tab;
  return 0;
}

// ---- The sheets ----

namespace {

// The starting values of inserts, one of each per process.
struct starting_values {
  bool button_set = false;
  form_button_s button{};
  std::string button_text;
  bool input_set = false;
  form_input_s input{};
};

starting_values& starting() {
  static starting_values values;
  return values;
}

const char* sheet_caption(char* out, size_t size, const char* kind, int insert, int merged) {
  if (insert)
    std::snprintf(out, size, "Insert %s Style Form Control", kind);
  else if (merged == 1)
    std::snprintf(out, size, "%s Properties for One Element", kind[0] == 'B' ? "Button" : "Input");
  else
    std::snprintf(out, size, "%s Properties for %d Elements", kind[0] == 'B' ? "Button" : "Input", merged);
  return out;
}

}  // namespace

int html_forms::control_button_page(int insert) {
  form_button_s record{};
  starting_values& start = starting();
  if (insert) {
    if (!start.button_set) {
      start.button = form_button_s{};
      start.button.type = FORMS_KEYWORD | 1;
      start.button.checked = start.button.disabled = FORMS_NONE;
      start.button.width = start.button.height = start.button.tabindex = start.button.accesskey = FORMS_NONE;
      copy_text(start.button.value, sizeof start.button.value, "(default)");
      copy_text(start.button.name, sizeof start.button.name, "(default)");
      copy_text(start.button.id, sizeof start.button.id, "(default)");
      start.button_text = "Submit";
      start.button_set = true;
    }
    record = start.button;
    button_text = start.button_text;
  } else {
    record.type = merged.attr_type;
    record.checked = merged.attr_checked;
    record.disabled = merged.attr_disabled;
    record.width = merged.css_width;
    record.height = merged.css_height;
    record.tabindex = merged.attr_tabindex;
    record.accesskey = merged.attr_accesskey;
    copy_text(record.value, sizeof record.value, merged.attr_value);
    copy_text(record.name, sizeof record.name, merged.attr_name);
    copy_text(record.id, sizeof record.id, merged.attr_id);
  }
  record.text = &button_text;

  dialog sheet;
  sheet.mode = dialog::PROPERTY_SHEET;
  sheet.hinstance = forms_module_with_templates();
  sheet_caption(sheet.caption, sizeof sheet.caption, "BUTTON", insert, merged_count);
  sheet.pages[0] = new ctrl_01a_page(&record);
  sheet.pages[1] = new ctrl_10a_page(&record.accesskey, &record.tabindex);
  auto* events = static_cast<events_page*>(events_page::create_page(&merged, 1));
  sheet.pages[2] = events;
  const int answer = sheet.open();
  if (answer < 0) return answer;
  if (insert) {
    start.button = record;
    start.button.text = nullptr;
    start.button_text = button_text;
  }
  merged.attr_type = record.type;
  merged.attr_checked = record.checked;
  merged.attr_disabled = record.disabled;
  merged.css_width = record.width;
  merged.css_height = record.height;
  merged.attr_tabindex = record.tabindex;
  merged.attr_accesskey = record.accesskey;
  if (int rc = merged.set_string(record.value, &merged.attr_value, 0); rc < 0) return rc;
  if (int rc = merged.set_string(record.name, &merged.attr_name, 0); rc < 0) return rc;
  if (int rc = merged.set_string(record.id, &merged.attr_id, 0); rc < 0) return rc;
  return events->page_to_element_data(&merged);
}

int html_forms::control_input_clear_on_type(form_input_s* record) {
  if (!record) return 0;
  const uint32_t ordinal = ordinal_of(record->type);
  switch (ordinal) {
    case 4: case 6: case 7: case 9: case 11: case 12: case 13:
      record->checked = FORMS_NONE;
      copy_text(record->src, sizeof record->src, "(default)");
      copy_text(record->alt, sizeof record->alt, "(default)");
      break;
    case 5: case 10:
      copy_text(record->src, sizeof record->src, "(default)");
      copy_text(record->alt, sizeof record->alt, "(default)");
      break;
    case 8:
      record->checked = FORMS_NONE;
      break;
    default:
      break;
  }
  return 0;
}

int html_forms::control_input_page(int insert_kind) {
  form_input_s record{};
  starting_values& start = starting();
  if (insert_kind) {
    if (!start.input_set) {
      start.input = form_input_s{};
      start.input.type = start.input.checked = start.input.disabled = start.input.readonly = FORMS_NONE;
      start.input.width = start.input.height = start.input.size = start.input.maxlength = FORMS_NONE;
      start.input.tabindex = start.input.accesskey = FORMS_NONE;
      copy_text(start.input.value, sizeof start.input.value, "(default)");
      copy_text(start.input.name, sizeof start.input.name, "(default)");
      copy_text(start.input.id, sizeof start.input.id, "(default)");
      start.input_set = true;
    }
    record = start.input;
    record.type = FORMS_KEYWORD | uint32_t(insert_kind);
    control_input_clear_on_type(&record);
  } else {
    record.type = merged.attr_type;
    record.checked = merged.attr_checked;
    record.disabled = merged.attr_disabled;
    record.readonly = merged.attr_readonly;
    record.width = merged.css_width;
    record.height = merged.css_height;
    record.size = merged.attr_size;
    record.maxlength = merged.attr_maxlength;
    record.tabindex = merged.attr_tabindex;
    record.accesskey = merged.attr_accesskey;
    copy_text(record.src, sizeof record.src, merged.attr_src);
    copy_text(record.alt, sizeof record.alt, merged.attr_alt);
    copy_text(record.value, sizeof record.value, merged.attr_value);
    copy_text(record.name, sizeof record.name, merged.attr_name);
    copy_text(record.id, sizeof record.id, merged.attr_id);
  }

  dialog sheet;
  sheet.mode = dialog::PROPERTY_SHEET;
  sheet.hinstance = forms_module_with_templates();
  sheet_caption(sheet.caption, sizeof sheet.caption, "INPUT", insert_kind, merged_count);
  auto* input = new ctrl_02a_page(&record);
  sheet.pages[0] = input;
  sheet.pages[1] = new ctrl_02b_page(&record, input);
  sheet.pages[2] = new ctrl_10a_page(&record.accesskey, &record.tabindex);
  auto* events = static_cast<events_page*>(events_page::create_page(&merged, 1));
  sheet.pages[3] = events;
  const int answer = sheet.open();
  if (answer < 0) return answer;
  start.input = record;
  start.input_set = true;

  control_input_clear_on_type(&record);
  merged.attr_type = record.type;
  merged.attr_checked = record.checked;
  merged.attr_disabled = record.disabled;
  merged.attr_readonly = record.readonly;
  merged.css_width = record.width;
  merged.css_height = record.height;
  merged.attr_size = record.size;
  merged.attr_maxlength = record.maxlength;
  merged.attr_tabindex = record.tabindex;
  merged.attr_accesskey = record.accesskey;
  const char* texts[] = {record.src, record.alt, record.value, record.name, record.id};
  char** fields[] = {&merged.attr_src, &merged.attr_alt, &merged.attr_value, &merged.attr_name, &merged.attr_id};
  for (int i = 0; i < 5; ++i)
    if (int rc = merged.set_string(texts[i], fields[i], 0); rc < 0) return rc;
  return events->page_to_element_data(&merged);
}
