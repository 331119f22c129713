// The CSS property page base: the field table loaded into the controls,
// read back and checked, and copied to and from the element.
#include "FrameWork/Format/css/css_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Drives a page from a table of fields, each tying a control and a CSS property to a page member
// and an element member. Values go from the element to the page, into the controls at load, back
// to the page at validate, and to the element at the end. Shared fields skip the page's copy: they
// point into the element, so they are reloaded on entering a page and stored on leaving it. Fields
// have to be bound before element data arrives, and that element must outlive the page's use of
// it.
constexpr int DTD_HTML5 = 48;
constexpr int READ_SIZE = 4096;

void release_page(dialog_page* page) { css_page::delete_page(page); }

}  // namespace

namespace {

// The HTML 5 vocabulary the pages name properties and elements in.
dtd* html5() {
  // Built on the first call and kept for the rest of the program, so later token lookups don't
  // load the vocabulary again.
  static sgml_access* vocabulary = [] {
    auto* access = new sgml_access;
    access->set_dtd(DTD_HTML5);
    return access;
  }();
  return vocabulary->get_dtd();
}

}  // namespace

namespace format {

uint32_t html_element_token(const char* name) {
  uint32_t token = 0;
  dtd* table = html5();
  // 0 stands for both an unknown name and a vocabulary that isn't available.
  if (table == nullptr || table->element_to_token(name, &token) < 0) return 0;
  return token;
}

uint32_t css_property_token(const char* name) {
  uint32_t token = 0;
  dtd* table = html5();
  if (table == nullptr || table->property_to_token(name, &token) < 0) return 0;
  return token;
}

}  // namespace format

// The markers are recognised by address, not content. Null and empty values also read as
// "(default)", so a page always has some text to show.
void css_text_from_element(const html_element* element, const char* value, char* out, int size) {
  if (value == nullptr || value == element->default_marker || value[0] == 0)
    css_copy_text(out, size, "(default)");
  else if (value == element->mixed_marker)
    css_copy_text(out, size, "(mixed)");
  else
    css_copy_text(out, size, value);
}

// The reverse of css_text_from_element: the two parenthesised texts become the element's own
// marker pointers, and anything else becomes a string set through the element.
void css_text_to_element(html_element* element, const char* text, char** field) {
  // Only "(default)" and "(mixed)" begin with a parenthesis; the page's
  // own texts are written exactly so, which is quickly told.
  const bool marked = text != nullptr && text[0] == '(';
  if (text == nullptr || text[0] == 0 ||
      (marked && (std::strcmp(text, "(default)") == 0 || sgml_dialog::is_default(text)))) {
    *field = element->default_marker;
  } else if (marked && (std::strcmp(text, "(mixed)") == 0 || sgml_dialog::is_mixed(text))) {
    *field = element->mixed_marker;
  } else {
    // A value the page left as it came needs no new copy.
    const char* held = *field;
    // Markers are excluded before the comparison, because a field that points to one must get a
    // string of its own even if the characters agree.
    if (held != nullptr && held != element->default_marker && held != element->mixed_marker &&
        held != element->error_marker && std::strcmp(held, text) == 0)
      return;
    element->set_string(text, field, 0);
  }
}

css_page::css_page(const char* name) {
  css_copy_text(template_name, sizeof template_name, name);
  module = format::instance();
  release = release_page;
}

css_page::~css_page() {
  // A button only borrows the bitmap sent to it, so the page has to free those it loaded.
  for (win::HBITMAP bitmap : bitmaps) win::DeleteObject(bitmap);
}

void css_page::offer_list(int control, int first_string_id) {
  if (!has_control(control)) return;
  // Resetting the combo box would lose its value, so the text is saved here and put back at the
  // end. Call this after the base has loaded the fields.
  char shown[256] = "";
  win::GetDlgItemTextA(hw_page, control, shown, sizeof shown);
  cb_reset(control);
  cb_load_list(module, control, first_string_id);
  // The module's list has no entry for a mixed value; without this one the user couldn't choose it
  // again.
  if (sgml_dialog::is_mixed(shown)) cb_add_string(control, shown);
  win::SetDlgItemTextA(hw_page, control, shown);
}

void css_page::give_list(int control, int list, int first_string_id) {
  // Looks only at value fields already bound; for a control not yet in the table the call does
  // nothing.
  for (int i = 0; i < field_count; ++i)
    if (fields[i].control == control && fields[i].kind == VALUE) {
      fields[i].list = list;
      fields[i].list_strings = first_string_id;
    }
}

void css_page::set_button_bitmap(int control, const char* name) {
  HWND button = win::GetDlgItem(hw_page, control);
  if (button == nullptr) return;
  auto bitmap = static_cast<win::HBITMAP>(win::LoadImageA(module, name, win::IMAGE_BITMAP, 0, 0, 0));
  if (bitmap == nullptr) return;
  // Recorded before it is sent to the button, so the destructor frees it.
  bitmaps.push_back(bitmap);
  win::SendMessageA(button, win::BM_SETIMAGE, win::IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

int css_page::delete_page(dialog_page* page) {
  delete page;
  return 0;
}

void css_page::bind_value(int control, const char* label, const char* property, uint32_t* value,
                          uint32_t html_element::*member) {
  *value = HE_NOT_SET;
  add_field({control, label, property, VALUE, value, nullptr, 0, member, nullptr, 0, 0, 0});
}

void css_page::bind_text(int control, const char* label, const char* property, char* text, int size,
                         char* html_element::*member) {
  // Gives the member a defined value, so a page created without an element shows "(default)".
  css_copy_text(text, size, "(default)");
  add_field({control, label, property, TEXT, nullptr, text, size, nullptr, member, 0, 0, 0});
}

void css_page::bind_color(int control, const char* label, const char* property, char* text, int size,
                          char* html_element::*member) {
  css_copy_text(text, size, "(default)");
  // Past the entries kept for colour combos a colour is an ordinary text.
  if (color_count >= COLOR_LIMIT) {
    add_field({control, label, property, TEXT, nullptr, text, size, nullptr, member, 0, 0, 0});
    return;
  }
  // The slot number ties the field to its entries in shown_colors and shown_color_texts, which
  // read_color later compares with the control.
  shown_colors[color_count] = csc_color_s{CSC_AUTOMATIC, "", ""};
  add_field({control, label, property, COLOR, nullptr, text, size, nullptr, member, color_count++, 0, 0});
}

void css_page::bind_shared(int control, const char* label, const char* property, uint32_t html_element::*member) {
  // The value pointer stays null until element_data_to_page aims it at the element; until then
  // loading shows HE_NOT_SET and reading stores nothing.
  add_field({control, label, property, SHARED, nullptr, nullptr, 0, member, nullptr, 0, 0, 0});
}

bool css_page::has_control(int control) const {
  // Also false before the page has a window, so loading and reading fields then do nothing.
  return hw_page != nullptr && win::GetDlgItem(hw_page, control) != nullptr;
}

void css_page::prepare(sgml_dialog& values) const {
  values.set_defaults(module, hw_page);
  // A bare number stays a number: what a page shows reads back the same.
  values.settings |= SD_SETTING_NO_UNITS;
  // "(mixed)" is an acceptable entry only when several elements are edited together.
  if (element_count > 1) values.settings |= SD_SETTING_MIXED_VALID;
}

// The text the box was given (WM_SETTEXT), which it keeps but does not show.
static const char* given_text(HWND page, int control) {
  color_combo* box = color_combo::from_window(win::GetDlgItem(page, control));
  return box != nullptr ? box->text : "";
}

void css_page::load_color(int control, const char* text, csc_color_s* shown, char* shown_text) {
  // The automatic entry stands for "(default)"; "(mixed)" is offered only
  // when the value is mixed.
  cc_ctrl::set_auto_state(hw_page, control, 3, CSC_TRANSPARENT);
  if (sgml_dialog::is_mixed(text)) cc_ctrl::enable_mixed_state(hw_page, control);
  char copy[256];
  css_copy_text(copy, sizeof copy, text);
  cc_ctrl::set_select_color(hw_page, control, copy);
  *shown = csc_color_s{CSC_AUTOMATIC, "", ""};
  // Read back from the control, not taken from the text, so that read_color compares two answers
  // of the same control.
  cc_ctrl::get_select_color(hw_page, control, shown);
  css_copy_text(shown_text, 64, given_text(hw_page, control));
}

// Decides among three sources: a newly chosen colour, a text given to the box since load, or the
// value kept from before. The last preserves the way the colour was written when the user didn't
// touch it.
void css_page::read_color(int control, const csc_color_s& shown, const char* shown_text, const char* kept, char* out,
                          int size) {
  csc_color_s now{CSC_AUTOMATIC, "", ""};
  cc_ctrl::get_select_color(hw_page, control, &now);
  if (now.color == shown.color && std::strcmp(now.name, shown.name) == 0) {
    // No colour chosen: a text given to the box since load, else the value
    // as it was written.
    const char* given = given_text(hw_page, control);
    if (std::strcmp(given, shown_text) != 0) {
      std::string text = given;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      css_copy_text(out, size, text.empty() ? "(default)" : text.c_str());
      return;
    }
    css_copy_text(out, size, kept);
    return;
  }
  // The top byte tells the kind: 0xFD is mixed, 0 is a real colour such as 0x00FF0000, and the
  // rest count as not set.
  const uint32_t code = now.color >> 24;
  if (code == 0xFD) {
    css_copy_text(out, size, "(mixed)");
    return;
  }
  if (code != 0) {  // automatic or transparent: not set
    css_copy_text(out, size, "(default)");
    return;
  }
  char name[64] = "";
  cc_ctrl::get_select_color(hw_page, control, name);
  // The control may have no name for the colour, so one is made from its number.
  if (name[0] == 0) color_palette::rgb_to_name(now.color, name, 3);
  css_copy_text(out, size, name[0] ? name : "(default)");
  cc_ctrl::add_color_to_history(hw_page, control, now.color, name);
}

// A control missing from the template isn't an error; the field simply keeps its value.
int css_page::load_field(sgml_dialog& values, const field_s& field) {
  if (!has_control(field.control)) return 0;
  if (field.kind == COLOR) {
    load_color(field.control, field.text, &shown_colors[field.color_slot], shown_color_texts[field.color_slot]);
    return 0;
  }
  const uint32_t token = format::css_property_token(field.property);
  if (field.kind == TEXT) return values.cb_set_control_p(field.control, token, field.text, 0);
  // A shared field has no value to point to before an element is given.
  const uint32_t word = field.kind == SHARED ? (field.value ? *field.value : HE_NOT_SET) : *field.value;
  if (field.list != 0 && has_control(field.list)) {
    // The list offers the module's strings; the value is selected there,
    // or added when the list lacks it, and shown in the edit box.
    lb::reset(hw_page, field.list);
    char text[256] = "";
    values.pv_to_string(word, text, sizeof text, token);
    return values.lb_set_control(module, hw_page, field.list, field.list_strings, text,
                                 static_cast<int>(SD_SET_TEXT_FIELD));
  }
  return values.cb_set_control_p(field.control, token, word, 0);
}

int css_page::read_field(sgml_dialog& values, const field_s& field, uint32_t* word, char* text) {
  const uint32_t token = format::css_property_token(field.property);
  const int result = values.cb_get_control(field.control, token, word, text, 0, field.label);
  // The refusal carries the control's number, so 213 refused gives ERROR_SOFT | 213 and the field
  // at fault can be told from the result.
  if (result != 0) return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(field.control));
  return 0;
}

int css_page::load_fields(bool shared) {
  sgml_dialog values;
  prepare(values);
  for (int i = 0; i < field_count; ++i)
    if ((fields[i].kind == SHARED) == shared) load_field(values, fields[i]);
  return 0;
}

int css_page::read_fields(bool shared) {
  sgml_dialog values;
  prepare(values);
  // Everything is read before anything is kept: a refusal keeps the page's
  // values.
  std::vector<uint32_t> words(static_cast<size_t>(field_count), HE_NOT_SET);
  // First-pass results wait here and in words. If the fifth field is refused, the first four still
  // have their old values.
  std::vector<std::string> texts(static_cast<size_t>(field_count));
  std::vector<char> text(READ_SIZE);
  for (size_t i = 0; i < static_cast<size_t>(field_count); ++i) {
    const field_s& field = fields[i];
    if ((field.kind == SHARED) != shared || !has_control(field.control)) continue;
    text[0] = 0;
    if (field.kind == COLOR)
      read_color(field.control, shown_colors[field.color_slot], shown_color_texts[field.color_slot], field.text,
                 text.data(), static_cast<int>(text.size()));
    else if (const int result = read_field(values, field, &words[i], text.data()); result != 0)
      return result;
    texts[i] = text.data();
  }
  // Reached only when nothing was refused. The filter must match the first pass, or a skipped
  // field would be overwritten with an empty text or HE_NOT_SET.
  for (size_t i = 0; i < static_cast<size_t>(field_count); ++i) {
    const field_s& field = fields[i];
    if ((field.kind == SHARED) != shared || !has_control(field.control)) continue;
    if (field.kind == TEXT || field.kind == COLOR)
      std::snprintf(field.text, static_cast<size_t>(field.text_size), "%s", texts[i].c_str());
    else if (field.value != nullptr)
      *field.value = words[i];
  }
  return 0;
}

int css_page::load() {
  load_fields(false);
  load_fields(true);
  return 1;
}

int css_page::validate() {
  // A refusal here ends the check before the shared fields are read.
  if (const int result = read_fields(false); result != 0) return result;
  // The shared values are the page's to read only while it is the one shown.
  if (hw_page != nullptr && win::IsWindowVisible(hw_page)) return read_fields(true);
  return 0;
}

int css_page::enterpage() {
  // Another page may have changed the shared values in the element meanwhile, so the controls are
  // filled again.
  load_fields(true);
  return 0;
}

int css_page::exitpage(int cancelling) {
  // On cancelling, the controls are not read, so a bad entry can't hold the user on the page.
  if (cancelling == 0) return read_fields(true);
  return 0;
}

int css_page::element_data_to_page(html_element* element) {
  if (element == nullptr) return 0;
  shared_element = element;
  for (int i = 0; i < field_count; ++i) {
    field_s& field = fields[i];
    switch (field.kind) {
      case VALUE: *field.value = element->*field.element_value; break;
      case TEXT:
      case COLOR: css_text_from_element(element, element->*field.element_text, field.text, field.text_size); break;
      // Takes the address of the element's member instead of copying it, so pages given the same
      // element see one another's changes.
      case SHARED: field.value = &(element->*field.element_value); break;
    }
  }
  return 0;
}

int css_page::page_to_element_data(html_element* element) {
  if (element == nullptr) return 0;
  for (int i = 0; i < field_count; ++i) {
    const field_s& field = fields[i];
    switch (field.kind) {
      // Written even if the page has no control for the field; the value is then the one copied
      // from the element.
      case VALUE: element->*field.element_value = *field.value; break;
      case TEXT:
      case COLOR: css_text_to_element(element, field.text, &(element->*field.element_text)); break;
      case SHARED: break;  // written through the pointer
    }
  }
  return 0;
}
