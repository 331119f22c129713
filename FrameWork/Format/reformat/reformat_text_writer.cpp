// The text writer of AutoFormat and the character translation it shares
// with the HTML writer. (Not yet written: every operation answers that it is
// not supported.)
#include "FrameWork/Format/reformat/reformat.h"

#include "FrameWork/Support/core/result_codes.h"

int reformat::write_print_image() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_paragraph(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_heading(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_table_raw(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_rule(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_unknown(int, int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_revision_open(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_revision_close(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_text_page_break() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::html_load_paragraph_buffer(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::get_next_word_initialize(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::get_next_word() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::get_next_item(int*, char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::normalize_objects(line_unicode*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::translate_attributes(int, int, char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::translate_revisions(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::translate_characters(line_unicode*, line_buffer*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::character_buffer(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::clear_text_buffer(int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::add_word_to_text_buffer(const char*, const uint32_t*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_buffer(const char*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_buffer_line_end() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_buffer_conditional_line_end() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_rtf() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_rtf_unknown(int, int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_rtf_heading(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_rtf_paragraph(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_rtf_table_raw(int, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
