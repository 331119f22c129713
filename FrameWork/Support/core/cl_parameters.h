// Command-line parameters: a leading item (usually a file name) and up to 256
// switches "-name", "/name", "-name:value" or "/name:'quoted value'".
#pragma once
#include <cstdint>

class cl_parameters {
 public:
  static constexpr uint32_t OBJECT_SIZE = 6208;
  static constexpr int MAX_ENTRIES = 256;

  struct entry {
    char* name;   // without its dash or slash
    char* value;  // null when the switch has no colon
    int position; // offset of the name in the line
  };

  // Constant: a static object is laid out with the program, and its table
  // takes memory only where a load fills it.
  constexpr cl_parameters()
      : object_size(OBJECT_SIZE), object_class{"cl_parameters"}, line(nullptr), error_position(-1), entries{},
        first(nullptr) {}
  ~cl_parameters();
  cl_parameters(const cl_parameters&) = delete;
  cl_parameters& operator=(const cl_parameters&) = delete;

  static int is_valid_class(const cl_parameters* object);
  int reset_class();
  int load_parameters(const char* command_line);
  int get_error_position() const { return error_position; }
  char* get_parameter_value(const char* name);
  int find_parameter(const char* name, int start);

  uint32_t object_size;
  char object_class[32];
  char* line;
  int error_position;
  entry entries[MAX_ENTRIES];
  char* first;

 private:
  void clear_entries();
  void note_error(int offset);
  int read_leading_item(int at);
  int read_switch(int at, int* stored);
  int skip_malformed(int at);
};
