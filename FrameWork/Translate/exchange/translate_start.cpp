// The translation library's start-up: its settings and module objects, the
// conversion list and the script group; the post-start-up rebuild of the
// list; and the "ConvertFile" command verb.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_file_detail.h"
#include "FrameWork/Translate/exchange/translate_module.h"
#include "FrameWork/Translate/exchange/translate_names.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "FrameWork/Translate/exchange/translate_start.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxtranslate.dll";
constexpr const char* MODULE_NAME = "Translate";
constexpr uint32_t MODULE_VERSION = 0x00620006;
constexpr int XL_VERB_NAME_SIZE = 4096;

const dll_verb_s translate_verbs[] = {{"ConvertFile", {}}, {"", {}}};

xl_dll_control translate_module_object;

std::string name_with_extension(const std::string& name, const char* extension) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  const bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_dot ? name.substr(0, dot) : name) + extension;
}

std::string folder_part(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// The first entry, disabled ones included, that `matches`; -1 for none.
template <typename Match>
int find_any_entry(Match matches) {
  std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
  const xlcl_entry_s* list = translate::conversion_list();
  for (int i = 0; i < XLCL_ENTRY_COUNT && list[i].name[0]; ++i)
    if (matches(list[i])) return i;
  return -1;
}

}  // namespace

xl_dll_control* translate_module_control() { return &translate_module_object; }

int translate::set_app_data(dll_control_s* record) {
  // 1. The record's stamp; a wrong one registers nothing.
  const int checked = support::check_app_record(record, LIBRARY_FILE_NAME);
  if (checked < 0) return checked;
  // 2. The settings object.
  translate_module::keep_app(record);
  static bool settings_registered = false;
  if (!settings_registered) {
    app_settings::register_dll(translate_settings());
    settings_registered = true;
  }
  // 3. The module object with its verb.
  translate_module_object.verbs = translate_verbs;
  const int started = translate_module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                                    reinterpret_cast<const void*>(&translate::set_app_data),
                                                    MODULE_VERSION);
  if (started < 0) return started;
  // 4. The converters' makers, the list and the script group; the PDF
  // reader and "ConvertCFFtoOTF" wrap CFF programs with the conversion
  // folder's converter.
  cff_to_otf::create = make_cff_to_otf_converter;
  hth_register_mht_cleanup();
  initialize_conversion_list();
  script_register();
  return 0;
}

int translate::set_up_cadrel_interface(dll_control_s* record) {
  const int checked = support::check_app_record(record, LIBRARY_FILE_NAME);
  if (checked < 0) return checked;
  cff_to_otf::create = make_cff_to_otf_converter;
  hth_register_mht_cleanup();
  initialize_conversion_list_on_first_use();
  script_register();
  return 0;
}

int xl_dll_control::post_startup() {
  translate::initialize_conversion_list();
  return 0;
}

int xl_dll_control::verb_process_command(int verb_index, const char*, char* value, command_line* line) {
  // 1. to 3.
  if (!line || !line->is_result_file_open()) return 0;
  request_line = line;
  verb_value = value;
  if (verb_index != 0) return ERROR_FUNCTION_NOT_SUPPORTED;
  // 4.
  const int result = convert_file_verb();
  request_line = nullptr;
  verb_value = nullptr;
  if (result >= 0) return 1;
  if ((static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) {
    char text[64];
    std::snprintf(text, sizeof text, "Internal Error 0x%08X Processing Verb", static_cast<uint32_t>(result));
    line->result_set_error(text);
  }
  return result;
}

int xl_dll_control::convert_file_verb() {
  command_line* line = request_line;
  auto refuse = [line](const char* text) {
    line->result_set_error(text);
    return ERROR_SYNTAX;
  };
  translate_select_s select{};
  // 1. The source.
  const char* infile = line->input_file_count > 0 && line->input_files ? line->input_files[0] : nullptr;
  if (!infile || !infile[0]) return refuse("InFile Required Parameter");
  if (std::strlen(infile) >= sizeof select.source) return ERROR_OVERFLOW;
  std::snprintf(select.source, sizeof select.source, "%s", infile);
  select.source_format = static_cast<uint32_t>(file_types::get_file_type_by_extension(select.source));
  // 2. The destination, when given.
  const char* outfile = line->output_file;
  if (outfile && outfile[0]) {
    if (std::strlen(outfile) >= sizeof select.destination) return ERROR_OVERFLOW;
    std::snprintf(select.destination, sizeof select.destination, "%s", outfile);
    select.destination_format = static_cast<uint32_t>(file_types::get_file_type_by_extension(select.destination));
  }
  // 3. A conversion named by the verb's value, or 4. one found by the types.
  int index = -1;
  if (verb_value && verb_value[0]) {
    const char* wanted = verb_value;
    index = find_any_entry(
        [wanted](const xlcl_entry_s& e) { return translate_detail::same_name_any_case(e.name, wanted); });
    if (index < 0) return refuse("Invalid Conversion Type Specified");
    const uint32_t produced = translate::conversion_list()[index].destination_format;
    if (!select.destination_format) select.destination_format = produced;
    if (!select.destination[0]) {
      char extension[64] = "";
      file_types::get_format_file_extension(produced, extension);
      std::snprintf(select.destination, sizeof select.destination, "%s",
                    name_with_extension(select.source, extension).c_str());
    }
  } else {
    // Without a conversion type the destination names the target format.
    if (!select.destination[0]) return refuse("Destination File Required");
    const uint32_t from = select.source_format, to = select.destination_format;
    index = find_any_entry(
        [from, to](const xlcl_entry_s& e) { return e.source_format == from && e.destination_format == to; });
    if (index < 0) return refuse("Unable to Determine Conversion Type");
  }
  // 5. A destination, and never the source itself.
  if (!select.destination[0]) return refuse("Destination File Required");
  if (translate_detail::names_same_file(select.source, select.destination))
    return refuse("Source and destination filenames must be different.");
  // 6.
  line->result_print("Method: %s", translate::conversion_list()[index].name);
  line->result_print("Source: %s", select.source);
  line->result_print("Destination: %s", select.destination);
  // 7. The conversion without message boxes; its log is not kept.
  select.conversion = index;
  std::string folder = folder_part(select.destination);
  char no_options[1] = "";
  translate object;
  object.source_name = select.source;
  object.destination_folder = folder.data();
  object.flags = XLF_NO_MESSAGE_BOXES;
  object.options = no_options;
  const int result = object.translate_file(&select, nullptr);
  return result < 0 ? result : 0;
}
