// Choosing a conversion for an import: the function parameters "Type" and
// "View", the selection dialog, and the save dialog for the destination.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_names.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

namespace {

// The destination flag of file errors.
constexpr int DESTINATION_FILE_ERROR = 0x200000;
constexpr uint32_t SAVE_DIALOG_FLAGS = 0x18100;

}  // namespace

translate_select_dialog translate::select_dialog = nullptr;
translate_save_dialog translate::save_dialog = nullptr;

int translate::select_formats(translate_select_s* select) {
  if (!select) return ERROR_PARAMETER;
  // 1. "Type" and "View" of the function being run.
  char value[256];
  bool type_given = false, view_given = false;
  if (support::get_function_parameter_string("Type", value, sizeof value) >= 0) {
    const int index = xlcl_find_by_name(value);
    if (index < 0) return ERROR_PARAMETER;
    select->conversion = index;
    type_given = true;
  }
  if (support::get_function_parameter_string("View", value, sizeof value) >= 0) {
    int found = -1;
    for (int view = 0; view <= XL_VIEW_SPECIAL; ++view)
      if (translate_detail::same_name_any_case(value, view_name(view))) found = view;
    if (found < 0) return ERROR_PARAMETER;
    select->view = found;
    view_given = true;
  }
  // 2. The dialog for what is still open.
  if (!type_given || !view_given) {
    const int chosen = select_dialog ? select_dialog(select) : run_select_dialog(select);
    if (chosen < 0) return chosen;
  }
  // 3. The responses repeat the choice.
  xlcl_entry_s* list = conversion_list();
  const int index = select->conversion;
  if (index > 0 && index < XLCL_ENTRY_COUNT) {
    std::lock_guard<std::recursive_mutex> hold(list_lock());
    support::set_function_response("Type", "%s", list[index].name);
    select->destination_format = list[index].destination_format;
  }
  support::set_function_response("View", "%s", view_name(select->view));
  return 0;
}

int translate::import_file(translate_select_s* select) {
  if (!select) return ERROR_PARAMETER;
  // 1. The source's type, from its content for XML.
  if (select->source_format == 0) {
    select->source_format = static_cast<uint32_t>(file_types::get_file_type_by_extension(select->source));
    if (select->source_format == FT_XML) {
      const int detected = file_types::get_file_type(select->source, nullptr);
      if (detected > 0) select->source_format = static_cast<uint32_t>(detected);
    }
  }
  // 2. to 4. The candidates, the object's flags, the choice.
  get_format_translation(select);
  if (static_cast<uint32_t>(select->flags) < 0x10000u) select->flags |= static_cast<int32_t>(flags & 0xFFFF0000u);
  const int chosen = select_formats(select);
  if (chosen < 0) return chosen;
  // 5. The conversion; the progress window belongs to the windowed host.
  return translate_file(select, nullptr);
}

int translate::browse_destination(char* path, uint32_t format) {
  if (!path) return ERROR_PARAMETER;
  translate_strings::register_tables();
  int title = translate_strings::TITLE_DESTINATION_FILE, filter = translate_strings::FILTER_DESTINATION_FILE;
  if (format == FT_ANSI || format == FT_UNICODE || format == FT_ASCII || format == FT_TEXT) {
    title = translate_strings::TITLE_DESTINATION_TEXT;
    filter = translate_strings::FILTER_DESTINATION_TEXT;
  } else if (format == FT_HTML) {
    title = translate_strings::TITLE_DESTINATION_HTML;
    filter = translate_strings::FILTER_DESTINATION_HTML;
  }
  file_browse_s request{};
  request.instance = translate_strings::module();
  request.flags = SAVE_DIALOG_FLAGS;
  request.title_id = static_cast<uint32_t>(title);
  request.filter_id = static_cast<uint32_t>(filter);
  if (path[0]) {
    std::snprintf(request.path, sizeof request.path, "%s", path);
    const char* slash = std::strrchr(path, '/');
    std::snprintf(request.file_name, sizeof request.file_name, "%s", slash ? slash + 1 : path);
  }
  const int result = save_dialog ? save_dialog(&request) : browse::save_file(&request);
  if (result < 0) return result | DESTINATION_FILE_ERROR;
  std::snprintf(path, 4096, "%s", request.file_name);
  return 0;
}
