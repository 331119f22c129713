// The VTQ transaction log: a text file of header lines and one command a
// line that records how XBRL facts were set from the VTQ codes of a source
// document. vtq_log reads one into command records and header values, and
// writes single command lines in the same format.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"

class mapped_data;
class log;
class progress;

// Command numbers: the places of the names in the command table.
enum vtq_log_command : int32_t {
  VTQ_LOG_RESET_STATE = 0,
  VTQ_LOG_SET_PRESENTATION = 1,
  VTQ_LOG_SET_ELEMENT = 2,
  VTQ_LOG_SET_CONTEXT = 3,
  VTQ_LOG_SET_ENCODING = 4,
  VTQ_LOG_OVERRIDE_PRECISION = 5,
  VTQ_LOG_OVERRIDE_COUNTED = 6,
  VTQ_LOG_OVERRIDE_UNIT = 7,
  VTQ_LOG_SET_FACT = 8,
  VTQ_LOG_ADD_REFERENCE = 9,
  VTQ_LOG_REMOVE_REFERENCE = 10,
  VTQ_LOG_SET_LABEL = 11,
  VTQ_LOG_ADD_PRESENTATION = 12,
  VTQ_LOG_ADD_CONTEXT = 13,
  VTQ_LOG_REMOVE_PRESENTATION = 14,
  VTQ_LOG_REMOVE_CONTEXT = 15,
  VTQ_LOG_SET_CELL_BY_REFERENCE = 16,
  VTQ_LOG_ADD_CALCULATION = 17,
  VTQ_LOG_ADD_UNIT = 18,
  VTQ_LOG_REMOVE_UNITS = 19,
  VTQ_LOG_SET_POSITION = 20,
  VTQ_LOG_ADD_LABEL_OVERRIDE = 21,
};
constexpr int VTQ_LOG_COMMAND_COUNT = 22;

struct vtq_log_command_s {
  int32_t command;
  int32_t parameters[20];  // pool offsets; 0 reads as the empty text
  int32_t parameter_count;
  int32_t engram_index;  // of the last "EIX" line, -1 before the first
  int32_t line;          // 0-based
  int32_t start_column, start_line, end_column, end_line;
};

class vtq_log {
 public:
  vtq_log();
  ~vtq_log();
  vtq_log(const vtq_log&) = delete;
  vtq_log& operator=(const vtq_log&) = delete;

  // Reads the whole document once; log and progress may be null. Syntax
  // problems are logged and their lines dropped; 0 after the last line.
  int read_log(mapped_data* document, class log* messages, progress* progress);
  // One parameter from the scan position of the line: 1 quoted, 0 not,
  // ERROR_SYNTAX for a quote that does not close.
  int read_param(const char* line, std::string* value);
  // An encoded value from the lines after the current one into a new pool
  // string whose offset goes to *offset.
  int read_encoded(int* offset, std::string* line_buffer);
  int add_error(const char* message, int level);

  int set_destination_pool(xStringPool* pool);
  int write_command(int command, const char* value, int mode);
  int write_command(int command, const char* first, const char* second, int mode);
  int write_command(int command, const char* first, const char* second);
  int write_command_with_params(int command, const char* parameters);

  // The records and the texts they point to.
  int record_count() const { return records.acd.used; }
  const vtq_log_command_s* record(int index) const;
  const char* parameter(const vtq_log_command_s* entry, int slot);
  static const char* command_name(int command);

  mem_object records;
  xStringPool pool;
  vtq_log_command_s* first_record = nullptr;
  int32_t last_progress = -1;
  char version[64] = {};
  char name_space[256] = {};
  char prefix[256] = {};
  char period[40] = {};
  char taxonomy[256] = {};
  char entity_id[256] = {};
  char entity_scheme[256] = {};
  char source[4096] = {};
  char link_so[4096] = {};
  char link_vtq[4096] = {};
  int32_t embedded_start = -1;
  int32_t embedded_end = -1;
  xStringPool* destination = nullptr;
  int32_t line_index = 0;
  int32_t scan_position = 0;
  int32_t engram_index = -1;
  mapped_data* document = nullptr;
  class log* messages = nullptr;
  progress* progress_object = nullptr;

 private:
  int32_t area[4] = {-1, -1, -1, -1};  // start column, start line, end column, end line
  bool base64_mode = false;

  int report_progress();
  int read_document_line(int index, std::string* line);
  void read_header(const char* text);
  void read_engram_area(std::string value);
  int read_command(const std::string& line);
  int make_room();
  int put_value(const std::string& value, int32_t* offset);
  void post_pass();
  int get_next_element(int engram);
  int get_previous_element(int engram);
  int engram_element(int64_t engram);
  int check_writer(const char* name, int command, int mode);
  int append_label(int command);
  int append_value(const char* value);
  int append_encoded(const char* value);
};
