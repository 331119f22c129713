// project_tools: job numbers and dates for naming new projects. A number
// comes from the workstation's settings (the local next number) or from the
// shared number file "Penmarq.sjn", one 32-bit little-endian value that
// several workstations take from in turn; a pattern such as "JOB-<05>"
// formats it, and one such as "2YMD" formats today's date.
#pragma once
#include <cstdint>
#include <string>

// The numbering settings of the project options (the module keeps the
// record and hands it to project_tools; this class changes only the local
// next number).
struct pt_settings_s {
  char default_project_path[4096];  // also the folder of the shared file
  char number_format[32];           // "<05>"
  char date_format[32];             // "2YMD"
  char default_name[32];            // ":N:"
  char default_folder[32];          // ":P:"
  int32_t flags;                    // low 4 bits: the method; 0x10000: short client names
  int32_t project_number;           // the local next number
};

class project_tools {
 public:
  static constexpr const char* SHARED_FILE = "Penmarq.sjn";
  static constexpr int OVER_PATH_SIZE = 4096;
  // Numbering methods; SETTINGS_METHOD (or -1) stands for the settings' own.
  enum : int { SHARED = 0, LOCAL = 1, NONE = 2, SETTINGS_METHOD = 15 };
  // Messages.
  enum : int { NO_ROLL_BACK = 2161, NOT_ROOTED = 2162, NOT_NETWORK = 2163, NOT_CREATED = 2164 };
  static constexpr int FILE_SETTINGS_SAVE = 11367;

  // While not empty, the folder of the shared file in place of the
  // settings' default project path (the options page sets it).
  static char overPath[OVER_PATH_SIZE];

  // The record read and changed (null: a record of defaults); answers the
  // record used until now.
  static pt_settings_s* use_settings(pt_settings_s* record);
  static int get_settings(pt_settings_s* out);

  // The number format with its "<digits>" placeholder filled by the next
  // number (taken when `take`): 0, ERROR_SYNTAX for a bad format, or the
  // shared file's error. `size` is the room of `out`.
  static int get_serial_number(char* out, int size, int take, int* number);
  static int get_serial_value(int* number, int take, int method);
  // ERROR_SYNTAX for text that is not a decimal number.
  static int set_serial_value(const char* text, int method);
  static int set_serial_value(int32_t value, int method);
  // Gives back the number just taken: 0, or ERROR_CANCEL after 2161.
  static int roll_back_serial_value(int number);
  // Today's date (the local date) in the date format.
  static int get_date(char* out, int size);
  static int set_override_path(const char* folder);
  static int clear_override_path();

  // The shared file: 1 when it exists (also while in use), else 0; setting
  // it up asks about a folder that is not on the network.
  static int sf_is_setup();
  static int sf_run_setup();
  static std::string shared_file_name();
  // Reads the shared file's value without taking it, waiting for a busy
  // file when asked (the options page shows it).
  static int sf_read_value(int32_t* value, int waiting);

  // The database forms of the interface, kept for callers: they answer 0.
  static int ds_read_next_value(int* number, int take);
  static int ds_set_serial_value(int32_t value);
  static int ds_roll_back_value(int32_t value);

  // The pattern work, open to the tests: the print pattern of a number
  // format ("%05d") and where its placeholder lies; the date pattern filled
  // from a given day.
  static int number_pattern(const char* format, std::string* print, size_t* start, size_t* end);
  static std::string date_text(const char* format, int year, int month, int day);

  // How long a busy shared file is waited for: `attempts` of `interval_ms`
  // each, the file tried again every few milliseconds within them.
  static void set_wait(int attempts, int interval_ms);

 private:
  static int sf_open(intptr_t* handle, int waiting);
  static int sf_read_next_value(int* number, int take);
  static int sf_set_serial_value(int32_t value);
  static int sf_roll_back_value(int32_t value);
  static int method_of(int method);
  static void settings_saved();
};
