// translate_file: one selected conversion from its request to its files:
// the destination settled, the pre-process hook, the converter, the
// post-process hook; and the conversions that run a script.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_file_detail.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

namespace {

constexpr int XL_NAME_SIZE = 4096;

void copy_name(char* to, const std::string& from) { std::snprintf(to, XL_NAME_SIZE, "%s", from.c_str()); }

// The folder part of a file name ("" for a bare name).
std::string folder_of_name(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash == 0 ? 1 : slash);
}

std::string leaf_of_name(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The name with its extension (if any) replaced; `extension` has its dot.
std::string with_extension(const std::string& name, const char* extension) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot)
                                                                                                    : name;
  return base + extension;
}

}  // namespace

namespace translate_detail {

int message_unless_quiet(uint32_t conversion_flags, int id) {
  if (conversion_flags & XLF_NO_MESSAGE_BOXES) return 0;
  translate_strings::register_tables();
  return mb::ok(translate_strings::module(), id);
}

}  // namespace translate_detail

translate::translate()
    : source_name(nullptr), destination_folder(nullptr), flags(0), options(nullptr), clean_up_results{0, 0},
      folder_area{} {}

translate::~translate() = default;

int translate::translate_file(translate_select_s* select, progress* window) {
  if (!select) return ERROR_PARAMETER;
  select->source[XL_NAME_SIZE - 1] = 0;
  select->destination[XL_NAME_SIZE - 1] = 0;
  // 1. The HTML forms are HTML; a destination may come with the function's parameters.
  if (select->destination_format == FT_HTML_CODE || select->destination_format == FT_HTML_CLEANED)
    select->destination_format = FT_HTML;
  if (!select->destination[0]) support::get_function_parameter_string("Destination", select->destination, XL_NAME_SIZE);
  // 2. The conversion.
  if (select->conversion == 0) {
    const int found = xlcl_find_by_format(select->source_format, select->destination_format);
    if (found < 0) return ERROR_FUNCTION_NOT_SUPPORTED;
    select->conversion = found;
  }
  xlcl_entry_s entry;
  if (!translate_detail::copy_entry(select->conversion, &entry)) return ERROR_PARAMETER;
  // 3. A temporary destination for a result that goes into a new window.
  if (!select->destination[0] && select->import_to_window && entry.temp_destination) {
    char extension[64] = "";
    file_types::get_format_file_extension(entry.destination_format, extension);
    char name[XL_NAME_SIZE] = "";
    const int made = file::get_temp_filename(name, extension, "Import");
    if (made < 0) return made;
    copy_name(select->destination, name);
    select->temp_made = 1;
  }
  // 4. The pre-process hook may change the request or end it.
  int result = 0;
  if (translate_detail::hook_is_set(pre_process_hook())) {
    if (run_hook(pre_process_hook(), true, select, entry, &result) != 0) return result;
    if (!translate_detail::copy_entry(select->conversion, &entry)) return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // 5. The destination, asked for when still missing.
  result = choose_destination(select, entry);
  if (result < 0) return result;
  // 6. and 7. The response and the conversion flags.
  support::set_function_response("Destination", "%s", select->destination);
  const uint32_t conversion_flags = (flags & 0xFFFF0000u) | (static_cast<uint32_t>(select->flags) & 0xFFFFu) |
                                    (select->import_to_window ? XLF_NEW_WINDOW : 0u);
  // 8. and 9. The converter, then the post-process hook.
  result = dispatch(select, entry, conversion_flags, window);
  if (result < 0) return result;
  if (translate_detail::hook_is_set(post_process_hook())) {
    int hook_result = 0;
    if (run_hook(post_process_hook(), false, select, entry, &hook_result) != 0 && hook_result == translate_detail::HOOK_SCRIPT_UNREADABLE)
      return hook_result;
  }
  return 0;
}

int translate::choose_destination(translate_select_s* select, const xlcl_entry_s& entry) {
  destination_folder = nullptr;
  if (!select->destination[0]) {
    const dll_control_s* record = translate_detail::app_record();
    const bool project_open = record && translate_detail::project_path_set(record);
    std::string proposal = project_open ? leaf_of_name(select->source) : std::string(select->source);
    if (file_types::is_type_multi_file(entry.destination_format) > 0) {
      // A multi-file result goes into a folder.
      char folder[XL_NAME_SIZE];
      copy_name(folder, folder_of_name(select->source));
      const int chosen = browse::open_folder(folder, "Extract Folder", BROWSE_SAVE);
      if (chosen < 0) return chosen;
      copy_name(select->destination, folder);
      copy_name(folder_area, folder);
      destination_folder = folder_area;
      return 0;
    }
    char extension[64] = "";
    if (file_types::get_format_file_extension(entry.destination_format, extension) != 0 || !extension[0]) {
      // No extension to give: the source less its extension, without a dialog.
      copy_name(select->destination, with_extension(select->source, ""));
    } else {
      char path[XL_NAME_SIZE];
      copy_name(path, with_extension(proposal, extension));
      for (;;) {
        const int chosen = browse_destination(path, entry.destination_format);
        if (chosen < 0) return chosen;
        if (!translate_detail::names_same_file(path, select->source)) break;
        translate_detail::message_unless_quiet(0, translate_strings::MSG_SAME_SOURCE_AND_DESTINATION);
      }
      copy_name(select->destination, path);
    }
  }
  // A destination naming the source would destroy it, however it was given.
  if (translate_detail::names_same_file(select->destination, select->source)) {
    log.add_message(LOG_ERROR, "%s", "Source and destination filenames must be different.");
    translate_detail::message_unless_quiet(flags | static_cast<uint32_t>(select->flags),
                                           translate_strings::MSG_SAME_SOURCE_AND_DESTINATION);
    return ERROR_PARAMETER;
  }
  if (!destination_folder) {
    copy_name(folder_area, folder_of_name(select->destination));
    destination_folder = folder_area;
  }
  return 0;
}

int translate::dispatch(translate_select_s* select, const xlcl_entry_s& entry, uint32_t conversion_flags,
                        progress* window) {
  const uint32_t code = entry.code & ~XLCL_DISABLED;
  if (window)
    if (const char* message = translate_detail::conversion_message(code)) window->set_message("%s", message);
  const char* from = select->source;
  const char* to = select->destination;
  const uint32_t without_mode = conversion_flags & ~XLF_MODE_MASK;
  // The whole code: an added conversion's counter never reads as a built-in one.
  switch (code) {
    case 0x11:  // CSV to CSV: the data view takes the source as it is
      return 0;
    case 0x12:
      return csv_to_html(from, to, window);
    case 0x13:
      return csv_to_print_image(from, to, window);
    case 0x21:
    case 0x22:
    case 0x24:  // all three give the ANSI print image
      return doc_to_print_image(from, to, window, -1);
    case 0x23:
      return doc_to_html(from, to, window, nullptr);
    case 0x31:
      return meta_to_html(from, to, window);
    case 0x41:
      return html_to_html(from, to, without_mode, window, nullptr);
    case 0x42:
      return html_to_html(from, to, without_mode | 1u, window, nullptr);
    case 0x51:
      return mht_to_html(from, to, window, nullptr);
    case 0x52:
      return mht_extract(from, to, window);
    case 0x61:
      return pdf_to_print_image(from, to, conversion_flags, window, nullptr);
    case 0x62:
      return pdf_to_print_image(from, to, conversion_flags | 1u, window, nullptr);
    case 0x64:
      return pdf_to_html(from, to, window, nullptr);
    case 0x71:
      return rtf_to_print_image(from, to, without_mode | 1u, window, nullptr);
    case 0x72:
      return rtf_to_print_image(from, to, without_mode, window, nullptr);
    case 0x73:
      return rtf_to_print_image(from, to, (conversion_flags & ~0xDu) | 2u, window, nullptr);
    case 0x81:
      return xls_to_print_image(from, to, window);
    case 0x83:
      return xls_to_html(from, to, window);
    case 0x91:
      return ppt_to_html(from, to, window);
    case 0xA1:
      return text_to_html(from, to, window, nullptr);
    default:
      break;
  }
  if (entry.code & XLCL_SCRIPT) return translate_file_using_script(select, window);
  // A code no converter above takes.
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
