// The HTML writer of DaruZovu to HTML. (Not yet written: every operation
// answers that it is not supported; html_defaults sets the plain numbers of
// the HTML options so that the option defaults are whole.)
#include "FrameWork/Format/reformat/reformat.h"

#include "FrameWork/Support/core/result_codes.h"

int reformat::write_html() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_html_paragraph(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_html_heading(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_html_table_raw(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_html_rule(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_html_page_break(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_html_unknown(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_get_code_para(int, rt_html_code_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_get_code_head(int, rt_html_code_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_get_code_set_style(const rt_h_style_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_factor_indent(float, uint32_t*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_add_to_text_buffer(const char*, int*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_translate_quotes(char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_translate_pcdata(const char*, char*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }

int reformat::html_defaults(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  options->html_line_width = -1;
  options->paragraph_width = 0xFFFFFFFFu;
  options->convert_quotes = 1;
  return 0;
}

int reformat::html_apply_application_defaults(rt_options_s* options) {
  if (options == nullptr) return ERROR_PARAMETER;
  if (options->html_line_width == -1) options->html_line_width = 120;
  return 0;
}

int reformat::setup_default_html_styles() { return ERROR_FUNCTION_NOT_SUPPORTED; }
