// process: the machine's running processes (listing, finding, counting and
// ending them by name or id), running a program hidden with its standard
// output captured in a file, and loading libraries only from the program's
// own folder or the system's library folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "Platform/win_types.h"

class xStringPool;
class progress;

constexpr int PROCESS_NAME_SIZE = 4096;
// The least a caller's output-file buffer holds when it asks run_process for
// a temporary file (an empty output file name).
constexpr int PROCESS_OUTPUT_NAME_SIZE = 260;
// run_process flags: poll for the program's end without the 250 ms pause.
constexpr int PROCESS_POLL_WITHOUT_PAUSE = 0x2;

// One listed process: its executable's file name, then its id.
struct process_record_s {
  char name[PROCESS_NAME_SIZE];
  uint32_t id;
};
static_assert(sizeof(process_record_s) == 4100, "a process record is 4,100 bytes");

// Told of new output lines while a program runs: (user data, the pool that
// holds the output read so far, the number of lines read in this poll).
typedef void (*process_output_callback)(intptr_t user_data, xStringPool* pool, int lines);

class process {
 public:
  process();
  ~process();
  process(const process&) = delete;
  process& operator=(const process&) = delete;

  int load_process_list(int mode = 0);
  int write_process_list(xStringPool* pool);
  int process_list_dump();
  int find_process(const char* name, uint32_t* id = nullptr);
  int get_number_of_process(const char* name);
  int kill_process(const char* name);
  int kill_process(uint32_t id);
  int get_record_count();
  // Runs `program` with the words of `arguments` (split as a Windows command
  // line is, never by a shell) and waits for it to end.
  int run_process(const char* program, const char* arguments, char* output_file, int flags);

  static HMODULE load_local_library(const char* name, int mode = 0);
  static HMODULE load_system_library(const char* name);
  static int free_library(HMODULE module);
  // The words of a command line: blanks separate them, double quotes group
  // them, and backslashes escape a quote as a Windows command line does.
  static std::vector<std::string> split_arguments(const char* text);

  mem_object process_list;
  process_record_s* process_records;
  HANDLE snapshot;
  progress* progress_window;
  intptr_t user_data;
  process_output_callback output_callback;
  // The last complete output line of the running program: the progress
  // window's second line.
  char progress_line[256];

 private:
  int ensure_list();
  void poll_output(HANDLE reader, uint32_t* old_size, xStringPool* pool);
};
