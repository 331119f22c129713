// Settings files: the ini class reads and writes typed values of one file
// and one current section through the profile engine, and reads or builds
// ini text held in a string pool.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

// The user's settings file of the tools: the script debug options, the
// crunch and password keys, and the signing certificates' folder.
constexpr char SL_SETTINGS_FILE[] = "Cadrel Settings.ini";

class ini {
 public:
  static constexpr int FILE_NAME_SIZE = 4096;
  static constexpr int SECTION_NAME_SIZE = 128;
  static constexpr int MAX_BYTE_VALUE = 32512;

  // The application's settings file (the record's ini_name), or no file.
  ini();
  ~ini();
  ini(const ini&) = delete;
  ini& operator=(const ini&) = delete;

  // Values of the current file and section: 0 and the value, ERROR_EOD
  // when the key is missing or empty (see the file for the number forms).
  virtual int read(const char* key, char* value, int size);
  virtual int read(const char* key, uint64_t* value);
  virtual int read(const char* key, uint32_t* value);
  virtual int read(const char* key, int* value);

  int write(const char* key, const char* value);
  int write(const char* key, int value);
  int write(const char* key, uint32_t value);
  int write(const char* key, uint64_t value);
  int write(const char* key, const unsigned char* data, int count);

  // Choice of file: 1 when name exists, else default_name when that exists
  // (see the file); bare names live in the application-data folder.
  int set_filename(const char* name, const char* default_name);
  // The file named "%08X.ini" after the CRC-32 of text.
  int set_hash_name(const char* text);
  int set_section(const char* name);
  int set_dialog_page_handle(HWND page);
  // Makes the object's pool read text in place (lent, never freed).
  int set_source_string(char* text);

  // Adds the comma-separated items of key's value to combo box control_id
  // of the dialog page, up to the first empty item.
  int cb_load_list(int control_id, const char* key);

  // The whole section as NUL-separated "name=value" strings.
  int read_section(xStringPool* target, int size);
  int write_section(xStringPool* source);

  // Ini text in pools: the section heading named name (ASCII case
  // ignored), read forward from the pool's read position; then its entries
  // one by one, ERROR_EOD at the next heading. The name takes 129
  // characters at most; a value cut to value_size gives ERROR_OVERFLOW.
  int find_section(xStringPool* source, const char* name);
  int get_next_entry(xStringPool* source, char* name, int name_size, char* value, int value_size);

  // Ini text appended to a plain pool (a heading, then typed entries), or
  // item records added under the current section of a pool that keeps them.
  int put_section(xStringPool* target, const char* name);
  int put_entry(xStringPool* target, const char* name, int value);
  int put_entry(xStringPool* target, const char* name, uint32_t value);
  int put_entry(xStringPool* target, const char* name, uint64_t value);
  int put_entry(xStringPool* target, const char* name, const unsigned char* data, int count);
  int put_entry(xStringPool* target, const char* name, const char* value);

  // One value without an object; a null or empty file is the application's.
  static int get_single_entry(const char* file, const char* section, const char* key, char* value,
                              int size);
  static int put_single_entry(const char* file, const char* section, const char* key,
                              const char* value);
  // A key of size bytes written as exactly 2 * size hexadecimal digits at
  // section and key of SL_SETTINGS_FILE: true with bytes filled; false, and
  // bytes untouched, when the entry is missing or of another form.
  static bool get_hex_key(const char* section, const char* key, unsigned char* bytes, int size);

  // The folder where bare settings-file names live (the roaming
  // application-data folder with the vendor folder), ending in '/'.
  static std::string get_settings_folder();

  const char* get_filename() const { return file_name; }
  const char* get_section() const { return section_name; }

  char file_name[FILE_NAME_SIZE];
  char section_name[SECTION_NAME_SIZE];
  xStringPool pool;
  HWND dialog_page;

 private:
  int check_file_and_section(const char* operation);
  int read_number_text(const char* key, char* text);
  int append_entry(xStringPool* target, const char* name, const char* value);
};
