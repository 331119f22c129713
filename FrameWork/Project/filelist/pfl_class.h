// pfl_class: the project file list. A job over many project files (publishing,
// printing, field updates, the EDGAR library's submission saving) takes a
// snapshot of the files first: names, full paths, file data, whether each
// could be opened, and in keep-open mode a handle that locks each file for
// the length of the job. The layout of pfl_entry_s and the public members
// are read directly by other libraries.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class edit_access;
class edit_data_exchange;
class mapped_data;
class pdb_class;
class progress;

// open_status bits.
constexpr uint32_t PFL_OPEN_DESKTOP = 0x1;
constexpr uint32_t PFL_OPEN_MODIFIED = 0x10000;
constexpr uint32_t PFL_LOCKED = 0x2;
constexpr uint32_t PFL_OPEN_FAILED = 0x4;

// filter_flags bits.
constexpr uint32_t PFL_FILTER_MEMBER = 0x1;
constexpr uint32_t PFL_FILTER_DATE = 0x2;
constexpr uint32_t PFL_FILTER_UPLOAD = 0x4;
constexpr uint32_t PFL_NO_OPEN_TEST = 0x10000;
constexpr uint32_t PFL_KEEP_OPEN = 0x20000;
constexpr uint32_t PFL_OPEN_WRITE = 0x40000;

constexpr int PFL_TYPE_FILTER_SLOTS = 32;

// Message 2003 of the library's string table: files open on the desktop.
constexpr int PFL_MESSAGE_CLOSE_DESKTOP_FILES = 2003;

struct pfl_entry_s {
  char* name;
  char* path;
  FILETIME modified;
  int32_t size;
  uint32_t file_type;
  uint32_t file_status;
  uint32_t open_status;
  HANDLE handle;
  edit_access* access;
  mapped_data* document;
  edit_data_exchange* exchange;
  int32_t project_index;
  int32_t link_index;
  int32_t uploaded;
  char* document_type;
  char* description;
  char* comment;
  char* edit_status;
  uint32_t member_flags;
  char* switches;
  uint64_t upload_size;
  FILETIME upload_modified;
  FILETIME server_time;
  int32_t skip_upload;
};

// One row of the project view's selection.
struct pv_xa_entry_s {
  int32_t index;
  uint32_t flags;
};
constexpr uint32_t PV_XA_KIND_MASK = 0x3;
constexpr uint32_t PV_XA_NAME_IS_PATH = 0x100000;
constexpr uint32_t PV_XA_NO_OPEN = 0x200000;

class pfl_class {
 public:
  pfl_class();
  ~pfl_class();
  pfl_class(const pfl_class&) = delete;
  pfl_class& operator=(const pfl_class&) = delete;

  int set_member_filter(int bits);
  int set_date_filter(SYSTEMTIME date);
  int set_type_filter(uint32_t type);
  int set_upload_filter();
  int set_no_open_test_flag();
  int set_open_file_mode(int write);
  int set_auto_close_to_open(int value);
  int set_progress_display(progress* display);

  int create_list();
  int create_list(pv_xa_entry_s* rows, int count);
  int append_list(pdb_class* project, pv_xa_entry_s* unused);
  int update_pdb_lu_data();
  int open_as_edit_access(uint64_t flags);
  int close_and_reopen_desktop_files(pdb_class* project);
  int close_all_handles();
  int insert_entry(const pfl_entry_s* entry, int position);
  int find_entry(const char* name);
  int add_string_to_pool(const char* text, int length, char** out);
  int report_open_files(const char* message, const char* caption);
  int report_open_files(xStringPool* pool, const char* prefix);
  int report_open_files(HANDLE handle, const char* prefix);
  int pfl_dump();

  int entry_count() const { return entry_block.used; }
  // The condition text of an entry's report line ("Open" or "Open Local"
  // for a desktop file), shared by the dialog and the text forms.
  static const char* condition_text(const pfl_entry_s& entry, bool text_form, char* buffer, int size);

  // The family's object header.
  uint32_t object_size;
  char class_name[16];
  int32_t error_state;

  mem_acd_s entry_block;
  pfl_entry_s* entries;
  uint32_t status;
  uint64_t total_size;
  xStringPool strings;
  uint32_t member_filter;
  SYSTEMTIME date_filter;
  uint32_t filter_flags;
  uint32_t type_filter[PFL_TYPE_FILTER_SLOTS];
  int32_t auto_close_to_open;
  progress* progress_display;

 private:
  int start_strings();
  int append_one(pdb_class* project, int index, const char* path, bool open_it);
  int close_and_reopen(pdb_class* project, bool closing_on_cancel);
  bool passes_filters(const void* project_entry) const;
};

// The waits of the desktop close-and-reopen step (100 ms each), replaceable
// so that tests need not sleep; null restores the real one.
void pfl_set_pause(void (*pause_ms)(uint32_t milliseconds));
