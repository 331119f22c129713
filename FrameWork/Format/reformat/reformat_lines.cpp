// Line analysis: every line of the range measured, its words classified and
// counted, six scores given; then the document statistics.
#include "FrameWork/Format/reformat/reformat.h"

#include "FrameWork/Support/core/result_codes.h"

int reformat::collect_line_data() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::get_line_data(rt_line_s*, const char*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::get_line_revisions(rt_line_s*, const uint32_t*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::line_list_test(rt_line_s*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::line_paragraph_test(rt_line_s*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::line_rule_test(rt_line_s*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::line_table_test(rt_line_s*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::line_heading_test(rt_line_s*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_vertical_data() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_rough_margin_data() { return ERROR_FUNCTION_NOT_SUPPORTED; }
