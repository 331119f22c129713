// The core page and the command that runs it: html_core::core_properties
// collects the elements, shows the page (or takes the remembered values of
// a repeated command) and writes the values back through html_core.
#include "FrameWork/Forms/core/core_page.h"
#include "FrameWork/Forms/core/forms_detail.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"

using namespace forms_detail;

namespace {

// The text-field limit of the marker lists; longer values go in as text.
constexpr size_t LISTED_TEXT_LIMIT = 1022;
// Keeps the page open on the ID field.




struct dialog_choice {
  const char* template_name;
  // Ends in a space, as core_properties puts the element's name or the number of elements straight
  // after it.
  const char* caption_prefix;
  // The CORE_ bits of the fields the template has. The same mask decides what the page shows, what
  // it reads and what is written back, so a dialog for one attribute leaves the others alone.
  uint32_t mask;
};

// Any function id other than the three single-attribute ones gets the full dialog with every
// field.
dialog_choice choose_dialog(int function_id) {
  switch (function_id) {
    case HTML_CLASS:
      return {"CoreProps02Dlg", "HTML Core/Class Properties for ", CORE_CLASS};
    case HTML_ID:
      return {"CoreProps03Dlg", "HTML Core/ID Properties for ", CORE_ID};
    case HTML_TITLE:
      return {"CoreProps04Dlg", "HTML Core/Title Properties for ", CORE_TITLE};
    default:
      return {"CoreProps01Dlg", "HTML Core Properties for ", CORE_ALL};
  }
}

void release_core_page(dialog_page* page) { delete static_cast<core_page*>(page); }

}  // namespace

// Copies the merged values and the caption into the page's fixed fields, cut to their size, so the
// page does not depend on the caller's strings. `doc` is kept as a pointer and must outlive the
// page.
core_page::core_page(const html_element& merged, uint32_t field_mask, int selected_count, mapped_data* doc,
                     const char* caption_text, const char* template_text)
    : element_code(merged.element_token), direction(merged.attr_dir), mask(field_mask),
      selected(selected_count), document(doc) {
  // The page is freed through this pointer; a derived class has to put its own function here, as
  // core_properties does for confirming_page.
  release = release_core_page;
  copy_text(css_class, sizeof css_class, merged.attr_class);
  copy_text(id, sizeof id, merged.attr_id);
  copy_text(language, sizeof language, merged.attr_lang);
  copy_text(title, sizeof title, merged.attr_title);
  copy_text(caption, sizeof caption, caption_text);
  copy_text(template_name, sizeof template_name, template_text);
  module = forms::instance();
}

core_page::~core_page() = default;

int core_page::load() {
  set_caption(caption);
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.document = document;
  // CORE_DIR_MIXED is no element token, so 0 is given in its place. The token goes both into the
  // dialog helper and into its element record, and validate sets the two in the same way.
  values.element_token = element_code == CORE_DIR_MIXED ? 0 : element_code;
  values.access->element.data.element = values.element_token;
  auto show = [&](uint32_t bit, int control, const char* name, const char* text) {
    if (!(mask & bit)) return;
    // Only the ID and title can be this long, as the class and language fields are smaller. A
    // title of 1022 characters still goes through the list, one of 1023 is set as plain text.
    if (std::strlen(text) > LISTED_TEXT_LIMIT) {
      cb::set_edit_text(hw_page, control, text);
      return;
    }
    values.cb_set_control_p(control, attribute_token(name), text, 0);
  };
  show(CORE_CLASS, CLASS_CONTROL, "CLASS", css_class);
  // The direction is a number, not a text, so it does not go through `show` and has no length to
  // check.
  if (mask & CORE_DIR) values.cb_set_control_p(DIR_CONTROL, attribute_token("DIR"), direction, 0);
  show(CORE_ID, ID_CONTROL, "ID", id);
  show(CORE_LANG, LANG_CONTROL, "LANG", language);
  show(CORE_TITLE, TITLE_CONTROL, "TITLE", title);
  return 1;
}

// Reads into locals first and stores them only when every field has passed, so a refused page
// keeps the values last accepted. Any nonzero result of a field ends the check at once and is
// returned unchanged.
int core_page::validate() {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.document = document;
  values.settings |= SD_SETTING_MIXED_VALID;
  values.element_token = element_code == CORE_DIR_MIXED ? 0 : element_code;
  values.access->element.data.element = values.element_token;
  // As large as the page's own fields, so the copies at the end cut nothing. They start unset and
  // are read only under the mask bit that filled them.
  char read_class[128], read_id[2048], read_language[32], read_title[1024];
  uint32_t read_direction = direction;
  if (mask & CORE_CLASS) {
    if (int rc = values.tc_get(CLASS_CONTROL, "CSS Class", read_class, sizeof read_class, 0, attribute_token("CLASS")))
      return rc;
  }
  if (mask & CORE_DIR) {
    if (int rc = values.cb_get_control(DIR_CONTROL, attribute_token("DIR"), &read_direction, nullptr, 0, nullptr))
      return rc;
  }
  if (mask & CORE_ID) {
    if (int rc = values.tc_get(ID_CONTROL, "Element ID", read_id, sizeof read_id, 0, attribute_token("ID")))
      return rc;
    // An ID names one element in a document, so a real one is refused when several are selected:
    // "intro" for three elements brings the message box and keeps the page open. A mixed, empty or
    // default value passes.
    if (selected > 1 && !sgml_dialog::is_mixed(read_id) && read_id[0] && !sgml_dialog::is_default(read_id)) {
      mb::ok(forms::instance(), forms::MESSAGE_ID_NOT_SHARED);
      return KEEP_PAGE_OPEN;
    }
  }
  if (mask & CORE_LANG) {
    if (int rc = values.tc_get(LANG_CONTROL, "Language", read_language, sizeof read_language, 0,
                               attribute_token("LANG")))
      return rc;
  }
  if (mask & CORE_TITLE) {
    if (int rc = values.tc_get(TITLE_CONTROL, "Title (popup)", read_title, sizeof read_title, 0,
                               attribute_token("TITLE")))
      return rc;
  }
  if (mask & CORE_CLASS) copy_text(css_class, sizeof css_class, read_class);
  if (mask & CORE_DIR) direction = read_direction;
  if (mask & CORE_ID) copy_text(id, sizeof id, read_id);
  if (mask & CORE_LANG) copy_text(language, sizeof language, read_language);
  if (mask & CORE_TITLE) copy_text(title, sizeof title, read_title);
  return 0;
}

// Copies all fields, also those outside the mask, which still hold the merged values they were
// made with.
void core_page::copy_values(core_values_s* out) const {
  copy_text(out->css_class, sizeof out->css_class, css_class);
  out->direction = direction;
  copy_text(out->id, sizeof out->id, id);
  copy_text(out->language, sizeof out->language, language);
  copy_text(out->title, sizeof out->title, title);
}

// ---- The command ----

namespace {

// The page as confirmed, copied out before the dialog frees it.
class confirming_page : public core_page {
 public:
  using core_page::core_page;
  // Not owned: the caller's record, which has to live until the dialog has closed.
  core_values_s* confirmed = nullptr;
  int validate() override {
    const int rc = core_page::validate();
    // Filled only by an accepted check, so a refused page leaves the record as it was.
    if (rc == 0 && confirmed) copy_values(confirmed);
    return rc;
  }
};

void release_confirming(dialog_page* page) { delete static_cast<confirming_page*>(page); }

}  // namespace

// Collects the elements, asks for values unless the command is repeated, and writes them back.
// Setup has to come first and the element array second, because the caption and the page use the
// `count` and `merged` it leaves.
int html_core::core_properties(edit_data_exchange* given, int function_id) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (const int rc = create_core_array(); rc < 0) return rc;
  const dialog_choice choice = choose_dialog(function_id);

  // A repeated command applies the values last confirmed; with none
  // confirmed yet it asks, rather than clear every core attribute.
  const bool repeat = parameters.has_parameters() && !parameters.is_query() && has_remembered();
  if (!repeat) {
    char caption[256];
    // Gives, for example, "HTML Core Properties for 3 Elements" for several, and "HTML Core
    // Properties for <P>" for a single one.
    if (count > 1) {
      std::snprintf(caption, sizeof caption, "%s%d Elements", choice.caption_prefix, count);
    } else {
      char name[128] = "";
      access.element.token_to_element(merged.element_token, name);
      // Element names show in capitals, as HTML writes them ("<P>").
      for (char* c = name; *c; ++c) *c = static_cast<char>(xString::ansi_upper(static_cast<unsigned char>(*c)));
      std::snprintf(caption, sizeof caption, "%s<%s>", choice.caption_prefix, name);
    }
    // Declared before the dialog, so it is still there when the dialog and its page go. It carries
    // the values out, since the page must not be read after open().
    core_values_s confirmed{};
    dialog box;
    auto* page = new confirming_page(merged, choice.mask, count, document, caption, choice.template_name);
    // Replaces the function set by the core_page constructor, so the page is deleted as the type
    // it was made as.
    page->release = release_confirming;
    page->confirmed = &confirmed;
    box.hinstance = forms::instance();
    box.pages[0] = page;
    const int answer = box.open();
    // A negative answer ends the command before anything is remembered or written; the values of
    // an earlier confirmation stay for the next repeat.
    if (answer < 0) return answer;
    remembered() = confirmed;
    has_remembered() = true;
  }
  // Both ways end here: the values just confirmed or those remembered, limited to the attributes
  // of the chosen dialog.
  return write_core_values(remembered(), choice.mask);
}
