// The element property page: moves an element property object's kind, ID,
// title, language and direction into the page's combo boxes and back,
// checking each value as its attribute before it is stored.
#include "FrameWork/SGML/html/html_page.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/ui/control_wrappers.h"

// The page's template, compiled from html_page.rc.
int register_html_page_templates(HINSTANCE module);

namespace {

// Carries an element property object's values into the page's combo boxes in load() and back in
// validate(), each call working through a temporary sgml_dialog that bind() ties to the page
// window, the element's token and its DTD. A page comes from create_page() and ends in
// delete_page(), which the release pointer set by the constructor also reaches. The page only
// points at the element object and does not delete it. validate() stores field by field, so when
// it stops at a bad field, the fields before it have already been changed in the object.
constexpr int READ_SIZE = 4096;

// Compares without regard to case. The loop ends at the shorter name, so the last test is true
// only when both ended together: "ID" against "IDX" leaves 0 against 'X' and fails.
bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

uint32_t attribute_token(const char* name) {
  // The table ends at its count or at the first empty name, whichever comes first. An unknown name
  // gives 0.
  for (int i = 0; i < predef_attributes_count && predef_attributes[i].name[0]; ++i)
    if (same_name(predef_attributes[i].name, name)) return predef_attributes[i].token;
  return 0;
}

// Sets the top bit over the control's ID, so the result is negative and still carries the control:
// 203 (0xCB) becomes 0x800000CB.
int failed(int control) { return static_cast<int>(static_cast<uint32_t>(control) | 0x80000000u); }

void release_page(dialog_page* page) { html_page::delete_page(page); }

HINSTANCE own_module() {
  // A function-local static, so the templates are registered once, on the first call, before a
  // page can name one of them.
  static const bool registered = register_html_page_templates(sgml_strings::module()) == 0;
  (void)registered;
  return sgml_strings::module();
}

// The value object a call works through: bound to the page, given the
// element's token and DTD.
void bind(sgml_dialog& values, html_page& page) {
  values.set_defaults(own_module(), page.hw_page);
  values.element_token = page.element->element_token;
  // An element without a DTD leaves the value object's access as it was.
  if (page.element->element && page.element->element->sgml_dtd) values.access->set_dtd(page.element->element->sgml_dtd);
  // 0xFFFFFFFE is the token validate() stores for a mixed selection. It names no element, so the
  // access gets 0 instead.
  values.access->element.data.element = page.element->element_token == 0xFFFFFFFEu ? 0 : page.element->element_token;
}

}  // namespace

html_page::html_page() {
  release = release_page;
  std::snprintf(template_name, sizeof template_name, "%s", "HTMLPage01Dlg");
  module = own_module();
}

html_page::~html_page() = default;

void* html_page::create_page(html_element* element, const char* template_name, HINSTANCE instance) {
  // Refused before anything is allocated, so a null result leaves nothing to free.
  if (!element || !element->element) {
    mb::internal("html_page::create_page", 1, -1);
    return nullptr;
  }
  auto* page = new html_page();
  // Template name and module change together, because a name is only found in the module that
  // holds it. A null or empty name keeps this library's pair and ignores the instance.
  if (template_name && *template_name) {
    std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
    page->module = instance;
  }
  page->element = element;
  return page;
}

int html_page::delete_page(void* page) {
  delete static_cast<html_page*>(page);
  return 0;
}

int html_page::load() {
  if (!element) return 0;
  if (element_count == 0) mb::internal("html_page::load", 1, -1);
  sgml_dialog values;
  bind(values, *this);
  // A control ID of 0 takes that field off the page, both here and in validate().
  if (element_control) {
    // With no list there is nothing to choose from. validate() tests the list too and then leaves
    // the element's token alone.
    if (!element_list) {
      ctrl_disable(element_control);
    } else {
      values.cb_set_element(element_control, element_list, element->element_token);
      // A list of one kind offers no choice, so the box shows it but cannot be changed.
      if (element_list[0] && !element_list[1]) ctrl_disable(element_control);
    }
  }
  if (title_control) values.cb_set_control_p(title_control, attribute_token("TITLE"), element->attr_title, 0);
  if (id_control) values.cb_set_control_p(id_control, attribute_token("ID"), element->attr_id, 0);
  if (language_control) values.cb_set_control_p(language_control, attribute_token("LANG"), element->attr_lang, 0);
  if (direction_control) values.cb_set_control_p(direction_control, attribute_token("DIR"), element->attr_dir, 0);
  return 0;
}

// Reads one text combo: its text, refused when it is `limit` characters or
// longer or fails the attribute's check; "(mixed)" where the settings allow.
int html_page::read_text_field(sgml_dialog& values, int control, const char* label, int limit, uint32_t attribute,
                               char* text) {
  text[0] = 0;
  // The caller's buffer must hold READ_SIZE + 1 bytes.
  tc::get(hw_page, control, text, READ_SIZE + 1, 0);
  // The limit itself is already too long: with 1024, a text of 1023 characters is the longest
  // accepted.
  if (static_cast<int>(std::strlen(text)) >= limit) {
    mb::ok(sgml_strings::module(), 1109, label, limit);
    return failed(control);
  }
  if ((values.settings & SD_SETTING_MIXED_VALID) && sgml_dialog::is_mixed(text)) {
    std::strcpy(text, "(mixed)");
    return 0;
  }
  // Empty, default and mixed texts are not attribute values, so they skip the DTD check and go
  // back to the caller as read.
  if (!text[0] || sgml_dialog::is_default(text) || sgml_dialog::is_mixed(text)) return 0;
  char message[SGML_MESSAGE_SIZE];
  message[0] = 0;
  uint32_t word = 0xFFFFFFFDu;
  const int rc = html_dtd::validate_value(&values.access->element, attribute, text, &word, 0, message);
  if (rc == 0) return 0;
  mb::ok(sgml_strings::module(), 1102, label, message, sgml_element::pv_error_to_string(static_cast<uint32_t>(rc)));
  return failed(control);
}

int html_page::validate() {
  if (!element) return 0;
  sgml_dialog values;
  bind(values, *this);
  // One buffer serves all the text fields, and the store lambda below captures it by reference.
  // Each store must therefore directly follow the read of its own field.
  char text[READ_SIZE + 1];

  if (element_control && element_list) {
    text[0] = 0;
    cb_get_lb_current_selection(element_control, text);
    if (sgml_dialog::is_mixed(text)) {
      element->element_token = 0xFFFFFFFEu;
    } else {
      dtd* vocabulary = element->element ? element->element->sgml_dtd : nullptr;
      uint32_t token = 0;
      // The box should only offer names the DTD knows, so an unknown one is an internal error, and
      // the element keeps its old token.
      if (!vocabulary || vocabulary->element_to_token(text, &token) < 0 || !token) {
        mb::internal("html_page::validate", 1, -1);
        return ERROR_CONDITION;
      }
      element->element_token = token;
    }
  }

  // Title and ID keep an empty text as an empty value; the language makes
  // it default.
  auto store = [&](char** field, bool empty_is_default) {
    // A default marker is passed on as a null string, so the words "(default)" never become the
    // value.
    if (sgml_dialog::is_default(text) || same_name(text, "(error)")) return element->set_string(nullptr, field, 1);
    return element->set_string(text, field, empty_is_default ? 1 : 0);
  };
  if (title_control) {
    const int rc = read_text_field(values, title_control, "Title (popup)", 1024, attribute_token("TITLE"), text);
    if (rc) return rc;
    store(&element->attr_title, false);
  }
  if (id_control) {
    const int rc = read_text_field(values, id_control, "Element ID", 2048, attribute_token("ID"), text);
    if (rc) return rc;
    // An ID must be unique within a document, so a real one is refused while the page stands for
    // several elements. Empty, default and mixed texts pass, as they give no single ID to them
    // all.
    if (!sgml_dialog::is_mixed(text) && element_count > 1 && text[0] && !sgml_dialog::is_default(text)) {
      mb::ok(sgml_strings::module(), 2001);
      return failed(id_control);
    }
    store(&element->attr_id, false);
  }
  if (language_control) {
    const int rc = read_text_field(values, language_control, "Language", 4096, attribute_token("LANG"), text);
    if (rc) return rc;
    store(&element->attr_lang, true);
  }
  if (direction_control) {
    // Direction is held as a value word, not as text, and reaches the element only when the read
    // succeeds.
    uint32_t word = 0;
    const int rc = values.cb_get_control(direction_control, attribute_token("DIR"), &word, nullptr, 0, nullptr);
    if (rc) return rc;
    element->attr_dir = word;
  }
  return 0;
}
