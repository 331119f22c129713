// The text view's Save and Save As. The view never writes the file itself:
// it decides whether to save, gives the encoding warnings, chooses the name
// (a "Filename" parameter or the save dialog) and lets the document model
// write through its one safe save, then follows the new name with the
// document's type, ribbon, caption and file history. A refused or failed
// save leaves the file as it was and answers the failure.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/TextEdit/commands/tv_file_commands.h"
#include "FrameWork/TextEdit/commands/tv_file_strings.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"

namespace {

constexpr int SAVE_UNCHANGED = ERROR_CANCEL | 0x100000;
constexpr int SAVE_ADDED_FLAG = MD_SAVE_EDIT_LOG;  // 0x80000
constexpr uint32_t SAVE_FIELD_UPDATE_OPTION = 0x2;
constexpr int SAVE_FIELD_UPDATE_MODE = 2;
constexpr uint64_t SAVE_EDGAR_MODE = 0x1000000;
constexpr uint32_t SAVE_TYPE_ANSI = 6145, SAVE_TYPE_HTML = 6401, SAVE_TYPE_TIDY_HTML = 11041, SAVE_TYPE_CSS = 6405,
                   SAVE_TYPE_SASS = 6407, SAVE_TYPE_SCSS = 6408, SAVE_TYPE_SCRIPT = 26640;
constexpr size_t SAVE_NAME_PARAMETER_SIZE = 4096;

bool tv_file_cancel_class(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == 0x82000000u; }

// The document is not plain 8-bit text: 1091 when it was opened as Unicode,
// else 1092 when it holds or held 16-bit characters. 0 to go on (with
// *lossy set when the user accepted the loss), else the answer that ends
// the command.
int ask_encoding_loss(const mapped_data& document, bool* lossy) {
  *lossy = false;
  int id = 0;
  if (document.state & MD_STATE_ENCODING_UNICODE)
    id = tv_file_strings::MESSAGE_OPENED_UNICODE;
  else if (document.state & MD_STATE_WIDE_CHARACTERS)
    id = tv_file_strings::MESSAGE_HAS_UNICODE;
  if (id == 0) return 0;
  const int answer = mb::ok_cancel(textview::instance(), id);
  if (answer < 0 || tv_file_cancel_class(answer)) return answer;
  // A remembered answer carries its memory bits above the button.
  if ((answer & 0xFF) == mb::IDCANCEL) return mb::IDCANCEL;
  *lossy = true;
  return 0;
}

// The application's save flags for -1, with the edit-log flag every save
// of the view adds; the consent flag only comes from the question.
int effective_save_flags(int flags) {
  if (flags == -1) flags = static_cast<int>(textview::app()->save_flags);
  return (flags | SAVE_ADDED_FLAG) & ~MD_SAVE_ACCEPT_ANSI_LOSS;
}

bool save_is_html_type(uint32_t type) { return file_types::is_type_html(type) != 0; }

// Runs the conditional field update of an HTML document (mode 2) with the
// name it is about to be saved under (null: its own).
int update_html_fields(text_view& view, const char* new_name) {
  if (!(static_cast<uint32_t>(view.save_options) & SAVE_FIELD_UPDATE_OPTION) ||
      !save_is_html_type(view.document->file_type))
    return 0;
  html_field tool;
  edit_data_exchange exchange;
  if (const int filled = view.emx_get_edx(&exchange); filled < 0) return filled;
  const int result = tool.update_fields_conditional(&exchange, SAVE_FIELD_UPDATE_MODE, new_name);
  return result < 0 ? result : 0;
}

// One save through the document model with its progress window.
int save_write_document(mapped_data* document, const char* caption, const char* target, int flags) {
  progress window;
  window.set_flags(256);
  window.create(caption, 500, nullptr, nullptr);
  window.set_message("Writing File...");
  const int result = document->save(target, flags, &window);
  window.destroy();
  return result;
}

void save_split_path(const std::string& path, std::string* folder, std::string* leaf) {
  const size_t cut = path.find_last_of("/\\");
  *folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  *leaf = cut == std::string::npos ? path : path.substr(cut + 1);
}

// The edit object whose source the document edits, or null.
edit_object* attached_edit_object(const mapped_data& document) {
  return static_cast<edit_object*>(document.edit_object);
}

}  // namespace

int tv_save_dialog_setup(uint32_t file_type, bool edgar, tv_save_dialog_s* out) {
  using namespace tv_file_strings;
  struct typed_s {
    uint32_t type;
    const char* title;
    const char* extension;
  };
  // The first three keep their titles in EDGAR mode.
  static const typed_s typed[] = {
      {6145, "Save Text File As...", "txt"},        {10497, "Save XML File As...", "xml"},
      {10498, "Save XML Schema File As...", "xsd"}, {6405, "Save CSS File As...", "css"},
      {6407, "Save SASS File As...", "sass"},       {6408, "Save SCSS File As...", "scss"},
      {26625, "Save BAT File As...", "bat"},        {26626, "Save C File As...", "c"},
      {26627, "Save C++ File As...", "cpp"},        {26628, "Save C Header File As...", "h"},
      {26629, "Save C# File As...", "cs"},          {26630, "Save Java File As...", "java"},
      {26631, "Save JavaScript File As...", "js"},  {26632, "Save PERL File As...", "pl"},
      {26633, "Save PHP File As...", "php"},        {26643, "Save Python File As...", "py"},
      {26648, "Save XULE File As...", "xule"},      {26634, "Save VBScript File As...", "vbs"},
      {26637, "Save SQL File As...", "sql"},        {26638, "Save RC File As...", "rc"},
      {26639, "Save ERB File As...", "erb"},
  };
  const typed_s* own = nullptr;
  const size_t count = edgar ? 3 : sizeof typed / sizeof typed[0];
  for (size_t i = 0; i < count && own == nullptr; ++i)
    if (typed[i].type == file_type) own = &typed[i];
  *out = tv_save_dialog_s{};
  if (save_is_html_type(file_type)) {
    out->title_id = edgar ? SAVE_HTML_EDGAR_TITLE : SAVE_HTML_TITLE;
    out->filter_id = edgar ? SAVE_HTML_EDGAR_FILTERS : SAVE_HTML_FILTERS;
    return 0;
  }
  if (file_type == SAVE_TYPE_SCRIPT) {
    out->title_id = SAVE_SCRIPT_TITLE;
    out->filter_id = SAVE_SCRIPT_FILTERS;
    return 0;
  }
  // Markup types with a title of their own (XML data and schemas, PHP,
  // ERB) are saved as the other typed files are.
  if (own == nullptr && file_types::is_type_sgml(file_type)) {
    out->title_id = SAVE_XML_TITLE;
    out->filter_id = SAVE_XML_FILTERS;
    return 0;
  }
  out->title_id = SAVE_TEXT_TITLE;
  out->filter_id = edgar ? SAVE_TEXT_EDGAR_FILTERS : SAVE_TEXT_FILTERS;
  if (own != nullptr) {
    out->title = own->title;
    out->default_extension = own->extension;
    if (!edgar) {
      out->title_id = 0;
      out->filter_index = -1;
    }
  }
  return 0;
}

uint32_t tv_type_after_save_as(uint32_t current, uint32_t by_extension) {
  if (by_extension == current) return current;
  if (by_extension == SAVE_TYPE_HTML) return current == SAVE_TYPE_TIDY_HTML ? current : SAVE_TYPE_HTML;
  if (by_extension == SAVE_TYPE_CSS || by_extension == SAVE_TYPE_SASS || by_extension == SAVE_TYPE_SCSS)
    return by_extension;
  return SAVE_TYPE_ANSI;
}

int text_view::file_save(int flags) {
  tv_file_strings::register_table();
  if (document == nullptr) return ERROR_CONDITION;
  const bool named = !document->is_untitled();
  // 1.
  if (named && document->edits_since_save == 0) return SAVE_UNCHANGED;
  // 2.
  if (named)
    if (const int updated = update_html_fields(*this, nullptr); updated < 0) return updated;
  // 3.
  int save_flags = effective_save_flags(flags);
  // 4.
  if (!named) return file_save_as(save_flags, nullptr);
  if (document->state & MD_STATE_READ_ONLY) {
    const int answer = file::query_save_read_only(document->get_filename());
    if (answer != 1) return answer;
    return file_save_as(save_flags, nullptr);
  }
  // 5.
  if (const int scope = browse::test_and_report_path_scope(document->get_filename(), BROWSE_SAVE); scope < 0)
    return scope;
  // 6.
  bool lossy = false;
  if (const int answer = ask_encoding_loss(*document, &lossy); answer != 0) return answer;
  if (lossy) save_flags |= MD_SAVE_ACCEPT_ANSI_LOSS;
  // 7.
  if (const int saved = save_write_document(document, "Save File", nullptr, save_flags); saved < 0) return saved;
  // 8. A live edit object takes the saved file over to its source; a dead
  // one is let go.
  document->state &= ~MD_STATE_ENCODING_MASK;
  notify_position();
  if (edit_object* object = attached_edit_object(*document)) {
    if (edit_object::object_check(object) != 0) document->edit_object = nullptr;
    else if (const int taken = object->edit_complete(); taken < 0) return taken;
  }
  return 0;
}

int text_view::file_save_as(int flags, char* name) {
  tv_file_strings::register_table();
  if (document == nullptr) return ERROR_CONDITION;
  dll_control_s* record = textview::app();
  // 1. Saving an edit object elsewhere parts it from its source.
  edit_object* object = attached_edit_object(*document);
  if (object != nullptr) {
    const int answer = mb::ok_cancel(textview::instance(), tv_file_strings::MESSAGE_EDIT_OBJECT_SAVE_AS);
    if (answer < 0 || tv_file_cancel_class(answer)) return answer;
    if ((answer & 0xFF) == mb::IDCANCEL) return mb::IDCANCEL;
  }
  // 2. A "Filename" parameter of the running function.
  parameter given;
  if (record->c_function_params != nullptr) given.set_parameter_string(record->c_function_params);
  std::string target = name != nullptr ? name : "";
  {
    std::string named(SAVE_NAME_PARAMETER_SIZE + 1, '\0');
    if (given.get_parameter("Filename", named.data(), static_cast<int>(named.size()), "") >= 0 && named[0] != 0)
      target = named.c_str();
  }
  if (target.size() >= FB_PATH_SIZE) return ERROR_OVERFLOW;
  // 3.
  tv_save_dialog_s setup;
  tv_save_dialog_setup(document->file_type, (record->flags & SAVE_EDGAR_MODE) != 0, &setup);
  // 4.
  int save_flags = effective_save_flags(flags);
  bool lossy = false;
  if (const int answer = ask_encoding_loss(*document, &lossy); answer != 0) return answer;
  if (lossy) save_flags |= MD_SAVE_ACCEPT_ANSI_LOSS;
  // 5. A name given asks nothing unless Query is true.
  const bool query = record->c_function_params != nullptr && given.is_query();
  if (target.empty() || query) {
    std::string folder, leaf;
    save_split_path(target.empty() ? std::string(document->is_untitled() ? "" : document->get_filename()) : target,
               &folder, &leaf);
    // An edit object's file has no name worth proposing.
    if (object != nullptr) leaf.clear();
    file_browse_s request{};
    request.instance = textview::instance();
    // The dialog opens in the folder of the name (or of the document): the
    // application's browse options with the folder kept.
    request.flags = FB_ADD_EXTENSION | FB_OWN_FLAGS | (record->browse_flags & 0x7FFF) |
                    (folder.empty() ? 0 : FB_KEEP_PATH);
    request.scope_mode = BROWSE_SAVE;
    request.owner = record->hwFrame;
    request.title_id = static_cast<uint32_t>(setup.title_id);
    request.filter_id = static_cast<uint32_t>(setup.filter_id);
    request.filter_index = setup.filter_index;
    request.title = const_cast<char*>(setup.title);
    request.default_extension = const_cast<char*>(setup.default_extension);
    std::snprintf(request.path, sizeof request.path, "%s", folder.c_str());
    std::snprintf(request.file_name, sizeof request.file_name, "%s", leaf.c_str());
    std::string own = document->is_untitled() ? "" : document->get_filename();
    if (!own.empty()) request.existing_name = own.data();
    const int chosen = browse::save_file(&request);
    if (chosen < 0) return chosen;
    target = request.file_name;
  }
  // 6.
  if (const int updated = update_html_fields(*this, target.c_str()); updated < 0) return updated;
  // 7.
  if (const int saved = save_write_document(document, "Save File As...", target.c_str(), save_flags); saved < 0)
    return saved;
  // 8. The type follows the new name's extension.
  const uint32_t by_extension = static_cast<uint32_t>(file_types::get_file_type_by_extension(target.c_str()));
  const uint32_t type = tv_type_after_save_as(document->file_type, by_extension);
  if (type != document->file_type) {
    document->file_type = type;
    if (type == SAVE_TYPE_HTML && document->document_dtd == nullptr) dtd::set_edit_file_dtd(document, 0, 0);
    ribbon_mode = ribbon_page_for_type(static_cast<int>(type));
    ribbon_setup(1);
  }
  if (auto* manager = static_cast<edit_manager*>(record->edit_manager)) {
    int slot = 0;
    const int index = manager->find_entry(edit_window, &slot);
    em_entry_s* entry = index >= 0 ? manager->get_entry(index, 1) : nullptr;
    if (entry == nullptr) {
      mb::internal("text_view::file_save_as", 1, index);
      return ERROR_CONDITION;
    }
    manager->set_caption(entry, nullptr);
  }
  document->state &= ~MD_STATE_ENCODING_MASK;
  file::fhl_add_file(document->get_filename());
  if (object != nullptr) {
    document->edit_object = nullptr;
    if (edit_object::object_check(object) == 0) delete object;
  }
  std::snprintf(record->cf_message, sizeof record->cf_message, "Filename: %s", target.c_str());
  return 0;
}
