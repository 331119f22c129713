// The engine object: its construction, the entry points of AutoFormat and
// DaruZovu to HTML (window and file forms), the edit transaction that splices
// the result back, and the analysis pipeline that builds the element table.
#include "FrameWork/Format/reformat/reformat.h"

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"

reformat::reformat() : output_pool("Reformat"), message_pool("Reformat"), style_pool("Reformat") {
  options_set_default(&options);
}

reformat::~reformat() = default;

int reformat::set_mapped_data(mapped_data* given) {
  document = given;
  return 0;
}

int reformat::auto_format(edit_data_exchange*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::auto_format(const char*, const char*, int, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::auto_code_html(edit_data_exchange*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::auto_code_html(const char*, const char*, int, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::auto_format_process() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::auto_code_html_process() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::build_element_table() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::create_tables() { return ERROR_FUNCTION_NOT_SUPPORTED; }
