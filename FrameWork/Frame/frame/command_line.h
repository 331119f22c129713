// The parts of the parsed command line that module verbs use: the open result
// file, the output file a verb request names, and result_print. The parser
// and the verb dispatcher build on this class.
#pragma once
#include <string>

#include "Platform/win_types.h"

class command_line {
 public:
  command_line();
  ~command_line();
  command_line(const command_line&) = delete;
  command_line& operator=(const command_line&) = delete;

  // Creates (empties) the result file and keeps it open; 0 or the file error.
  int open_result_file(const char* name);
  int close_result_file();
  bool is_result_file_open() const { return result_file != INVALID_HANDLE_VALUE; }
  // Appends the formatted text and CR LF to the result file; 0, the write
  // error, or ERROR_SOFT when no result file is open.
  int result_print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends bytes as they are; the same results.
  int result_write(const char* text, int length);

  // The output file a verb request names (/outfile), or null.
  const char* output_file() const { return output_file_name.empty() ? nullptr : output_file_name.c_str(); }
  void set_output_file(const char* name) { output_file_name = name ? name : ""; }

  HANDLE result_file;

 private:
  std::string output_file_name;
};
