// The form page and the form dialog of html_forms: the FORM's values copied
// into a record, shown with the event attributes page in one sheet, and put
// back into the form when the sheet is confirmed.
#include "FrameWork/Forms/forms/form_page.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Forms/events/events_page.h"
#include "FrameWork/Forms/forms/form_tokens.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

// The form and control templates, compiled from forms.rc.
int register_forms_templates(HINSTANCE module);

using namespace forms_detail;

namespace {

// Keeps the page open on its first field.


void release_form_page(dialog_page* page) { delete static_cast<form_page*>(page); }

// A value the element could not read is kept in the tag as written unless
// the field was changed.
int put_text(html_element& element, const char* text, char** field) {
  if (std::strcmp(text, "(error)") == 0) {
    *field = element.mixed_marker;
    return 0;
  }
  return element.set_string(text, field, 0);
}

void bind(sgml_dialog& values, HINSTANCE module, HWND page, mapped_data* document) {
  values.set_defaults(module, page);
  values.document = document;
  values.element_token = form_tokens::element("FORM");
  values.access->element.data.element = values.element_token;
}

}  // namespace

HINSTANCE forms_module_with_templates() {
  static std::once_flag registered;
  HINSTANCE module = forms::instance();
  std::call_once(registered, [module] { register_forms_templates(module); });
  return module;
}

form_page::form_page(form_record_s* given, mapped_data* doc) : record(given), document(doc) {
  release = release_form_page;
  module = forms_module_with_templates();
  copy_text(template_name, sizeof template_name, "Form01aDlg");
}

form_page::~form_page() = default;

int form_page::load() {
  sgml_dialog values;
  bind(values, module, hw_page, document);
  values.cb_set_control_p(ACTION, form_tokens::attribute("ACTION"), record->action, 0);
  cb_reset(METHOD);
  cb_add_string(METHOD, "(default)");
  cb_load_list(module, METHOD, forms::STRINGS_METHODS);
  const uint32_t ordinal = record->method & ~FORMS_KEYWORD;
  cb_select_lb_item(METHOD, (record->method & 0xF8000000u) == FORMS_KEYWORD && ordinal <= 2 ? int(ordinal) : 0);
  tc_set(TARGET, record->target);
  values.bc_set(AUTOCOMPLETE, record->autocomplete);
  values.bc_set(NOVALIDATE, record->novalidate);
  values.tc_set(WIDTH, record->width, form_tokens::css_property("width"));
  values.tc_set(HEIGHT, record->height, form_tokens::css_property("height"));
  tc_set(NAME, record->name);
  tc_set(ID, record->id);
  return 1;
}

int form_page::validate() {
  sgml_dialog values;
  bind(values, module, hw_page, document);
  form_record_s read = *record;
  if (int rc = values.tc_get(ACTION, "Action (URL)", read.action, sizeof read.action, 0,
                             form_tokens::attribute("ACTION")))
    return rc;
  const int method = cb_get_lb_current_selection(METHOD);
  read.method = method == 1 || method == 2 ? FORMS_KEYWORD | uint32_t(method) : FORMS_NONE;
  cb_select_lb_item(METHOD, method == 1 || method == 2 ? method : 0);
  if (int rc = values.tc_get(TARGET, "Target", read.target, sizeof read.target, 0, form_tokens::attribute("TARGET")))
    return rc;
  values.bc_get(AUTOCOMPLETE, &read.autocomplete);
  values.bc_get(NOVALIDATE, &read.novalidate);
  if (int rc = values.tc_get(WIDTH, "Minimum Width", &read.width, 0, form_tokens::css_property("width"))) return rc;
  if (int rc = values.tc_get(HEIGHT, "Minimum Height", &read.height, 0, form_tokens::css_property("height")))
    return rc;
  if (int rc = values.tc_get(NAME, "Name of Control", read.name, sizeof read.name, 0, form_tokens::attribute("NAME")))
    return rc;
  if (int rc = values.tc_get(ID, "ID for Control", read.id, sizeof read.id, 0, form_tokens::attribute("ID")))
    return rc;
  if (sgml_dialog::is_default(read.action)) {
    // A silent program's answer (0) goes on; Cancel keeps the page open.
    const int answer = mb::ok_cancel(module, forms::MESSAGE_REQUIRED_CONTINUE, "Action (URL)");
    if (answer == mb::IDCANCEL || answer < 0) return KEEP_PAGE_OPEN;
  }
  if (read.method == FORMS_NONE) mb::ok(module, forms::MESSAGE_REQUIRED, "Method");
  *record = read;
  return 0;
}

// ---- The form dialog ----

int html_forms::form_page(html_form* form, int insert) {
  (void)insert;
  form_record_s record{};
  copy_text(record.action, sizeof record.action, form->attr_action);
  record.method = form->attr_method;
  copy_text(record.target, sizeof record.target, form->attr_target);
  record.autocomplete = form->attr_autocomplete;
  record.novalidate = form->attr_novalidate;
  record.width = form->css_width;
  record.height = form->css_height;
  copy_text(record.name, sizeof record.name, form->attr_name);
  copy_text(record.id, sizeof record.id, form->attr_id);
  copy_text(record.accept_charset, sizeof record.accept_charset, form->attr_accept_charset);
  copy_text(record.enctype, sizeof record.enctype, form->attr_enctype);

  dialog sheet;
  sheet.mode = dialog::PROPERTY_SHEET;
  sheet.hinstance = forms_module_with_templates();
  copy_text(sheet.caption, sizeof sheet.caption, "FORM Container Properties");
  sheet.pages[0] = new ::form_page(&record, document);
  auto* events = static_cast<events_page*>(events_page::create_page(form, 1));
  sheet.pages[1] = events;
  const int answer = sheet.open();
  if (answer < 0) return answer;

  int rc = 0;
  auto text = [&](const char* value, char** field) {
    if (rc >= 0) rc = put_text(*form, value, field);
  };
  text(record.action, &form->attr_action);
  form->attr_method = record.method;
  text(record.target, &form->attr_target);
  form->attr_autocomplete = record.autocomplete;
  form->attr_novalidate = record.novalidate;
  form->css_width = record.width;
  form->css_height = record.height;
  text(record.name, &form->attr_name);
  text(record.id, &form->attr_id);
  // ACCEPT-CHARSET and ENCTYPE are carried through as the tag holds them:
  // the form object reads a keyword ENCTYPE as an empty text, and writing
  // that back would lose it.
  form->attr_accept_charset = form->mixed_marker;
  form->attr_enctype = form->mixed_marker;
  if (rc < 0) return rc;
  return events->page_to_element_data(form);
}
