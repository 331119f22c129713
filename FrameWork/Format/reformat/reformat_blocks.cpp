// Block recognition: candidate list items, then the passes that assign lines
// to paragraphs, headings, table blocks, rules and page breaks, and the
// adjustment of paragraphs and headings to the reflow options.
#include "FrameWork/Format/reformat/reformat.h"

#include "FrameWork/Support/core/result_codes.h"

int reformat::collect_lists() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_list_build_block(rt_list_entry_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_list_build_checkbox_para() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_list_build_numbered_para() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_list_build_numbered_head() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_list_is_type_match(const rt_list_entry_s*, const rt_list_entry_s*) { return 0; }
int reformat::list_find_item(int, rt_list_entry_s*) { return ERROR_EOD; }
int reformat::collect_paragraphs(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_paragraphs_top(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_paragraphs_mid() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_paragraphs_any() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_headings(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_headings_top(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_headings_mid() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_rules(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_rules_top() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_loose_tables() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_page_breaks() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::collect_blank_lines(int) { return 0; }
int reformat::finalize_paragraphs() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::finalize_headings() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::get_rule_type(const char*) { return 0; }
int reformat::add_eam_record(const rt_element_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::translate_element_type(int) { return 'u'; }
