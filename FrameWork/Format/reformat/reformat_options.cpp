// The options of a run: the built-in defaults, the process-wide remembered
// record, the section "ASCII Reformat" of the settings file and the option
// dialogs.
#include "FrameWork/Format/reformat/reformat.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

int reformat::options_set_default(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  std::memset(options, 0, sizeof *options);
  return html_defaults(options);
}

rt_options_s* reformat::remembered_options() {
  static rt_options_s remembered{};
  return &remembered;
}

int reformat::options_load(rt_options_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::options_save(const rt_options_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::options_query(rt_options_s*, int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_options_query(rt_options_s*, int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
