// The engine's messages with their output positions, the two output file
// writers and the diagnostic dumps. (Not yet written: every operation
// answers that it is not supported.)
#include "FrameWork/Format/reformat/reformat.h"

#include "FrameWork/Support/core/result_codes.h"

int reformat::add_error(log_entry_s*, const char*, ...) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::add_character_error(uint32_t, char, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::translate_object_error_to_log(uint32_t, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::translate_error_positions(const uint32_t*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::bias_error_array() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_errors_to_log(void*, HWND) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_output_to_text_file(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::write_output_to_qvx_file(void*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::add_qvx_message(int, std::vector<char>*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::dump_la() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::dump_la_header() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::dump_la_record(int, const rt_line_s*, const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::dump_wa() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::dump_ea() { return ERROR_FUNCTION_NOT_SUPPORTED; }
int reformat::list_array_dump() { return ERROR_FUNCTION_NOT_SUPPORTED; }
