// The application's command line: the parser (file lists, switches, named
// values, free parameters, command files), its error report and dump, the
// result file with its line forms, verb dispatch, and the hand-over of a
// command line to a running instance of the program.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/file_system.h"
#include "Platform/win_types.h"

class log;

class command_line {
 public:
  static constexpr uint32_t OBJECT_SIZE = 7608;
  static constexpr int MAX_PARAMETERS = 256;
  // A command file larger than this is refused as a syntax error.
  static constexpr int MAX_COMMAND_FILE = 1 << 20;
  static constexpr int RESULT_LINE_SIZE = 4096;
  static constexpr int MAX_QUOTED_COMMAND_LINE = 1024;
  // The hand-over's copy-data identifier (bits 16 to 31 mark it).
  static constexpr uint32_t HAND_OVER_MARK = 0x33170000;

  // One free parameter: an option name the table does not know.
  struct parameter_s {
    char* name;
    char* value;       // null when none was given
    int32_t position;  // of the name's first character
    int32_t taken;     // set by the library that consumes it
  };

  command_line();
  ~command_line();
  command_line(const command_line&) = delete;
  command_line& operator=(const command_line&) = delete;

  static int is_valid_class(const command_line* object);
  int reset_class();

  // 0; ERROR_SOFT after a syntax error (error_position set, the rest
  // recorded); ERROR_MEMORY when the copy cannot be made.
  int parse_command_line(const char* text);
  char* get_parameter_value(const char* name);
  // The index of the first free parameter from start on; ERROR_EOD.
  int find_parameter(const char* name, int start);
  // Reports the recorded syntax error (application log, then the result
  // file or message 1107); `text` is the text that was parsed.
  int display_error(const char* text);
  // Writes the parsed values to the diagnostic file.
  int dump();
  // Whether a syntax error was found (an error may sit at position 0 of a
  // command file's text).
  bool has_error() const { return error_text != nullptr; }

  // ---- The result file ----
  int is_result_file_open() const { return result_file != INVALID_HANDLE_VALUE; }
  int result_create_file();
  int result_close();
  int result_print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int result_add_message(const char* text, int no_line_end = 0);
  int result_set_error(const char* text);
  int result_set_result(int code);
  // Lines of a message log's entries whose kind is selected (0: errors).
  int result_append_log(class log* entries, unsigned long kinds);
  static int file_print(HANDLE file, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static int file_add_message(HANDLE file, const char* text, int no_line_end = 0);

  // ---- Requests ----
  // Runs the first free parameter a module registered as a verb: the
  // module's answer, or 2 when there is none.
  int dispatch_verbs(const char* command_line_text);
  // 1 for a request that a separate instance carries out itself.
  int is_non_frame_command() const;
  // Hands the text to the running instance whose frame has that class: 0,
  // or ERROR_EOD when there is none.
  int pass_to_existing_instance(const char* frame_class, const char* text);
  int verb_to_existing_instance(const char* frame_class, const char* text);

  // ---- Fields, in the order of the published object ----
  uint32_t size;
  char tag[32];
  char* text;
  int32_t error_position;
  parameter_s parameters[MAX_PARAMETERS];
  uint8_t help, no_frame, open_menus, no_menu, no_logo, new_instance, client, progress, no_gui;
  char* preferences;
  char* information_file;
  char** open_files;
  int32_t open_file_count;
  char* project;
  char* script;
  char* result_file_name;
  char** input_files;
  int32_t input_file_count;
  char* output_file;
  char* parameters_text;
  char* parameter_file;
  char* decode;
  char* script_parameters;
  HANDLE result_file;

 private:
  struct scan_state;
  void clear_values();
  void note_error(const char* in_text, int position);
  int parse_text(char* start, scan_state* state);
  int parse_option(char* at, scan_state* state, char** next);
  int apply_option(int index, char* name, char* value, bool colon, int position, const char* in_text,
                   scan_state* state, char** next);
  int read_command_file(const char* name, scan_state* state, char** file_text);
  int add_file(std::vector<char*>* list, char* name);
  void publish_lists();
  int hand_over(const char* frame_class, const char* text, uint32_t mode);

  // Where the first syntax error was found: the text it counts in.
  const char* error_text;
  // Texts of the command files read (values point into them).
  std::vector<std::unique_ptr<char[]>> command_files;
  std::vector<platform::file_identity> files_being_read;
  std::vector<char*> open_file_list, input_file_list;
};
