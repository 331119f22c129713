// The command line's syntax-error report and its dump to the diagnostic file.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

constexpr int QUOTED_ERROR_SIZE = 64;
constexpr int MAX_DUMPED_FILES = 128;

const char* shown(const char* value) { return value != nullptr ? value : "-"; }

}  // namespace

int command_line::display_error(const char* given) {
  if (!has_error()) return 0;
  // An error inside a command file counts in the file's text, which is
  // quoted then; otherwise the given text from the error position, never
  // past its end.
  const char* quoted = "";
  if (error_text != text) {
    quoted = error_text + error_position;  // within the file's terminated text
  } else if (given != nullptr && std::strlen(given) >= static_cast<size_t>(error_position)) {
    quoted = given + error_position;
  }
  // 1. At most 64 bytes, with "..." when longer.
  char excerpt[QUOTED_ERROR_SIZE];
  xString::trail_off(quoted, excerpt, sizeof excerpt);
  // 2, 3.
  char message[256];
  std::snprintf(message, sizeof message, "Syntax error in the command line at %d: \"%s\"", error_position, excerpt);
  support::log_print("  Error: %s", message);
  // 4. The result file when one is named, else the box.
  if (result_file_name != nullptr && *result_file_name) {
    if (!is_result_file_open()) result_create_file();
    result_print("Error: %s", message);
  } else {
    mb::ok(frame_module::instance(), 1107, error_position, quoted);
  }
  return 0;
}

int command_line::dump() {
  support::adm_printf("Command Line Class:");
  support::adm_printf("    Error Position:        %08X", static_cast<unsigned>(error_position));
  support::adm_printf("    Display Help Flag:     %d", help);
  support::adm_printf("    No Frame Flag:         %d", no_frame);
  support::adm_printf("    Open Menus Flag:       %d", open_menus);
  support::adm_printf("    No Menu Flag:          %d", no_menu);
  support::adm_printf("    No App Logo Flag:      %d", no_logo);
  support::adm_printf("    New App Instance Flag: %d", new_instance);
  support::adm_printf("    Progress Display Flag: %d", progress);
  support::adm_printf("    Information File:      %s", shown(information_file));
  if (input_file_count == 0) support::adm_printf("    Input File:            -");
  for (int i = 0; i < input_file_count && i < MAX_DUMPED_FILES; ++i)
    support::adm_printf("    Input File %02d:         %s", i, input_files[i]);
  support::adm_printf("    Project File:          %s", shown(project));
  support::adm_printf("    Script File:           %s", shown(script));
  support::adm_printf("    Result File:           %s", shown(result_file_name));
  if (open_file_count == 0) support::adm_printf("    Open File:             -");
  for (int i = 0; i < open_file_count && i < MAX_DUMPED_FILES; ++i)
    support::adm_printf("    Open File %02d:          %s", i, open_files[i]);
  support::adm_printf("    Output File:           %s", shown(output_file));
  support::adm_printf("    Other Parameters:");
  for (int i = 0; i < MAX_PARAMETERS && parameters[i].name; ++i) {
    const parameter_s& p = parameters[i];
    if (p.value != nullptr)
      support::adm_printf("        %2d at %3d - %-24s: %s", i, p.position, p.name, p.value);
    else
      support::adm_printf("        %2d at %3d - %-24s:", i, p.position, p.name);
  }
  return 0;
}
