// The source and description pages of the picture dialogs, and the inline
// frame tool, whose properties command changes nothing.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/window.h"

namespace it = image_tokens;

namespace {

constexpr int IR_BROWSE = 101, IR_ALT = 201, IR_PATH = 202, IR_FILE = 301;
constexpr int STRING_FILTERS = 6710, STRING_FILTERS_EDGAR = 6720, STRING_BROWSE_TITLE = 6700;

// Ties the field checks to the page's module and window and to the IMG element, whose attribute
// tokens the callers pass with each tc_get.
void prepare_page_fields(sgml_dialog& fields, const dialog_page& page) {
  fields.set_defaults(page.module, page.hw_page);
  fields.element_token = it::IMG;
}

}  // namespace

// ---- hi_reference ----

hi_reference::hi_reference(const char* name) {
  std::snprintf(template_name, sizeof template_name, "%s", name);
  module = format::instance();
  // The page is freed with delete through this callback, so it has to be created with new.
  release = [](dialog_page* page) { delete page; };
  picture = new image;
  folder_text_id = IR_PATH;
  file_combo_id = IR_FILE;
  button_id = IR_BROWSE;
  title_id = STRING_BROWSE_TITLE;
  // EDGAR mode leaves PNG out of the pattern and takes its own filter string, so the two choices
  // have to change together.
  const bool edgar = format::is_edgar_mode();
  filter_list_id = edgar ? STRING_FILTERS_EDGAR : STRING_FILTERS;
  std::snprintf(pattern, sizeof pattern, "%s", edgar ? "*.gif, *.jpg, *.jpeg" : "*.gif, *.jpg, *.jpeg, *.png");
  base_path = base_location;
  file_path = initial_name;
}

// Both objects belong to the page. The preview exists only once load has run, and deleting a null
// pointer does nothing.
hi_reference::~hi_reference() {
  delete shown;
  delete picture;
}

int hi_reference::load() {
  // Created before the base class loads, because preview returns without drawing while this
  // pointer is null.
  shown = new html_image_preview;
  shown->dialog = hw_page;
  shown->preview_id = 501;
  shown->size_id = 401;
  shown->type_id = 402;
  shown->dimensions_id = 403;
  shown->colors_id = 404;
  shown->software_id = 406;
  shown->note_id = 407;
  shown->description_id = 405;
  mini_browse_dp::load();
  // An empty caption leaves the title of the dialog template in place.
  if (caption_text[0]) win::SetWindowTextA(hw_page, caption_text);
  return 0;
}

// Returns 0 to accept the page, or ERROR_SOFT combined with the number of the control at fault.
// result_location is written only after every check has passed, whereas alternative_text is
// already filled by the first step.
int hi_reference::validate() {
  // 1. The insert dialog's alternate text.
  if (win::GetDlgItem(hw_page, IR_ALT) != nullptr) {
    sgml_dialog fields;
    prepare_page_fields(fields, *this);
    if (fields.tc_get(IR_ALT, "Alternate Text", alternative_text, TEXT_SIZE, 0, it::A_ALT) != 0) {
      ctrl_focus(IR_ALT);
      return static_cast<int>(ERROR_SOFT | IR_ALT);
    }
  }
  // 2.
  char path[257] = "";
  tc::get(hw_page, IR_PATH, path, sizeof path);
  // The placeholder stands for no folder and must not reach the result. The final join adds no
  // separator, so "images/" and "a.gif" give "images/a.gif", while "(local)" and "a.gif" give just
  // "a.gif".
  if (std::strcmp(path, "(local)") == 0) path[0] = 0;
  // 3.
  const bool edgar = format::is_edgar_mode();
  // In EDGAR mode a picture is accepted only without a folder, so this test has to follow the
  // clearing of the placeholder.
  if (edgar && path[0]) {
    mb::ok(format::instance(), it::MSG_EDGAR_PATH);
    ctrl_focus(IR_FILE);
    return static_cast<int>(ERROR_SOFT | IR_FILE);
  }
  // 4.
  char name[TEXT_SIZE] = "";
  if (tc_get_field(IR_FILE, "Filename", name, TEXT_SIZE, static_cast<int>(0x80000000u), nullptr) != 0)
    return static_cast<int>(ERROR_SOFT | IR_FILE);
  // 5.
  if (edgar) {
    char reason[1024] = "";
    // A negative result refuses the name, and the text left in reason is shown to the user.
    if (file::check_edgar_file_name(name, reason, 1) < 0) {
      mb::ok(format::instance(), it::MSG_EDGAR_NAME, reason);
      ctrl_focus(IR_FILE);
      return static_cast<int>(ERROR_SOFT | IR_FILE);
    }
  }
  // 6.
  std::snprintf(result_location, sizeof result_location, "%s%s", path, name);
  return 0;
}

// Builds the location to show from the current folder and the file name. When the base has a
// scheme, a rooted name with its own scheme is used whole, a rooted name without one is joined to
// the clipped folder, and other names are joined to the folder as it is. Without a scheme in the
// base, a rooted name is used unchanged.
int hi_reference::preview(int) {
  if (shown == nullptr) return 0;
  char folder[TEXT_SIZE], joined[TEXT_SIZE] = "";
  // Works on a copy because clip_uri_path changes the buffer it is given, and current has to stay
  // as it was.
  std::snprintf(folder, sizeof folder, "%s", current);
  if (file::get_uri_scheme(base, nullptr) != 0) {
    if (file::is_path_web_root(file_name) && file::get_uri_scheme(file_name, nullptr) != 0) {
      std::snprintf(joined, sizeof joined, "%s", file_name);
    } else if (file::is_path_web_root(file_name)) {
      file::clip_uri_path(folder);
      file::add_paths(folder, file_name, joined, TEXT_SIZE);
    } else {
      file::add_paths(folder, file_name, joined, TEXT_SIZE);
    }
  } else if (file::is_path_web_root(file_name)) {
    std::snprintf(joined, sizeof joined, "%s", file_name);
  } else {
    file::add_paths(folder, file_name, joined, TEXT_SIZE);
  }
  shown->preview(joined);
  return 0;
}

// ---- hi_description ----

hi_description::hi_description() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImageDescription01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

hi_description::~hi_description() = default;

int hi_description::load() {
  tc::set(hw_page, 201, alternate_text);
  tc::set(hw_page, 202, tool_tip_text);
  tc::set(hw_page, 203, image_name);
  return 0;
}

// Reads all three fields into local buffers and copies them to the members at the end, so a
// refused page leaves the earlier texts untouched.
int hi_description::validate() {
  sgml_dialog fields;
  prepare_page_fields(fields, *this);
  const struct {
    int control;
    const char* label;
    uint32_t token;
    char* text;
  } texts[] = {{201, "Alternate Text", it::A_ALT, alternate_text},
               {202, "Tool Tip Text", it::A_TITLE, tool_tip_text},
               {203, "Image Name (ID)", it::A_ID, image_name}};
  char read[3][TEXT_SIZE];
  for (int i = 0; i < 3; ++i) {
    read[i][0] = 0;
    if (fields.tc_get(texts[i].control, texts[i].label, read[i], TEXT_SIZE, 0, texts[i].token) != 0) {
      ctrl_focus(texts[i].control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(texts[i].control));
    }
  }
  // EDGAR holds these words in the alternate or tool-tip text as active content.
  if (format::is_edgar_mode()) {
    static const char* const active[] = {"DYNSRC", "LOOP", "LOOPDELAY", "SRC", "START", "CONTROLS"};
    // Only the first two rows, alternate text and tool tip, are scanned, so this loop depends on
    // the order of the table above.
    for (int i = 0; i < 2; ++i)
      for (const char* word : active)
        if (xString::scan_nc(read[i], word) >= 0) {
          mb::ok(format::instance(), it::MSG_EDGAR_WORDS);
          ctrl_focus(201);
          // The low part 0xC9 is 201, the alternate text control that has just received the focus,
          // whichever of the two texts held the word.
          return static_cast<int>(0x800000C9u);
        }
  }
  // Whole buffers are copied, not just the strings, so each member must hold at least TEXT_SIZE
  // bytes.
  for (int i = 0; i < 3; ++i) std::memcpy(texts[i].text, read[i], TEXT_SIZE);
  return 0;
}

// ---- html_iframe ----

html_iframe::html_iframe() = default;
html_iframe::~html_iframe() = default;

// Must succeed before access or parameters are used. If access.setup fails, its negative code is
// returned with document already set but parameters not yet filled.
int html_iframe::setup_sgml_stuff(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) {
    mb::internal("html_iframe::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  document = exchange->document;
  // The DTD is attached before access is set up on the document, so that tags are read with their
  // attributes known.
  dtd::set_edit_file_dtd(document, 0, 0);
  if (const int result = access.setup(document, -1, -1, -1, -1); result < 0) return result;
  parameters.set_parameter_string(format::app()->c_function_params);
  return 0;
}

int html_iframe::iframe_properties(edit_data_exchange*) { return 0; }
