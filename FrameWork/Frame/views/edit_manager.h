// The edit manager: the application's table of open documents, each entry
// owning one document and knowing its MDI container and view windows;
// edit_access gives any code a document by file name, open or not; and
// edit_object carries text to and from an edit window.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Support/core/mem_object.h"
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class edit_data_exchange;
class mapped_data;
class xStringPool;
struct frame_window_s;

constexpr uint32_t EDIT_MANAGER_SIZE = 480;
constexpr int EM_VIEW_SLOTS = 512;

// Entry flags.
constexpr uint32_t EM_IN_USE = 0x1;
constexpr uint32_t EM_MADE_BY_MANAGER = 0x2;
constexpr uint32_t EM_NOT_COUNTED = 0x4;  // not an open edit window

// Private messages the manager sends.
constexpr UINT WM_VIEW_SET_DOCUMENT = 2310;    // lParam: the document
constexpr UINT WM_GET_WINDOW_TYPE = 2328;      // answered with the window type
constexpr UINT WM_MDI_SHOW_VIEW_QUIET = WM_MDI_SHOW_VIEW_NOACTIVATE;  // lParam: the view window

struct em_entry_s {
  uint32_t flags;
  mapped_data* data;
  int32_t untitled;
  HWND container;
  HWND views[EM_VIEW_SLOTS];
};

// What the MDI containers supply: the views of a container window, and its
// own caption. Until the containers are installed, no window has one.
struct em_container_seam_s {
  // Copies the container's 512 view windows; ERROR_CONDITION when the
  // window has no container object.
  int (*get_views)(HWND container, HWND* views);
  // The container's own set_caption; ERROR_CONDITION as above.
  int (*set_caption)(HWND container, const char* text);
  // Rebuilds the MDI tab strip.
  void (*update_tab_strip)();
};

class edit_manager {
 public:
  edit_manager();
  ~edit_manager();
  edit_manager(const edit_manager&) = delete;
  edit_manager& operator=(const edit_manager&) = delete;

  int init();
  static int is_valid_class(const edit_manager* object);
  // Gives back the seam it replaces, for a caller that puts it back.
  static em_container_seam_s set_container_seam(const em_container_seam_s& seam);

  // ---- The active view ----
  static HWND get_active_view_handle();
  mapped_data* get_active_mapped_data();
  em_entry_s* get_active_entry();
  int get_active_edx(edit_data_exchange* exchange, int types, int quiet);
  int get_edx(int index, edit_data_exchange* exchange, int types, int quiet);
  int get_edx(HWND window, edit_data_exchange* exchange, int types, int quiet);
  int set_edx(int index);

  // ---- Messages to all views of a document ----
  int send_omnibus_message(int index, UINT message, WPARAM wparam, LPARAM lparam);
  int send_omnibus_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  int send_omnibus_message(mapped_data* document, UINT message, WPARAM wparam, LPARAM lparam);
  int post_omnibus_message(int index, UINT message, WPARAM wparam, LPARAM lparam);
  int post_omnibus_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  int post_omnibus_message(mapped_data* document, UINT message, WPARAM wparam, LPARAM lparam);

  // ---- Entries ----
  int new_entry(int* index);
  int delete_entry(int index);
  em_entry_s* get_entry(int index, int quiet);
  HWND get_container_handle(HWND window);
  HWND get_container_handle(int index);
  mapped_data* get_mapped_data(int index);
  HWND get_view_handle(int index, int slot);
  int is_valid_view(int index, int slot);
  int get_view_count(int index);

  // ---- Look-ups ----
  int find_entry(HWND window, int* slot);
  int find_entry(const char* file_name);
  int find_entry(const mapped_data* document);
  int find_entry_by_alias(const char* alias);
  int find_view(int index, const char* title);
  int find_untitled_entry(int first);
  int get_untitled_window_number();

  // ---- The container window ----
  int sync_mdi_container_data(int index);
  int sync_mdi_container_data(em_entry_s* entry);
  int set_caption(int index, const char* text);
  int set_caption(em_entry_s* entry, const char* text);
  int set_icon(int index, HICON icon);
  int set_icon(em_entry_s* entry, HICON icon);
  int window_close(int index, int flag);
  int window_post_close(int index, int flag);
  int show_view(int index, int slot, int focus);

  // ---- Counts and texts ----
  int get_total_entries() const { return entry_count; }
  int get_open_entry_count();
  int get_modified_entry_count();
  int get_window_type_count(uint32_t window_type);
  static int is_edit_window_open();
  static int get_view_type_description(int view_type, char* out);
  static int get_file_status(const char* file_name, char* out);

  // The caption a document's container shows (UTF-8).
  std::string build_caption(const em_entry_s& entry);

  uint32_t class_size;
  char class_tag[16];
  frame_window_s* frame_record;
  mem_object entry_memory;
  int32_t entry_count;
  uint32_t entry_capacity;
  em_entry_s* entries;
  HICON default_icon;
  uint32_t required_edx_types;
  uint32_t untitled_counter;

 private:
  // The entry of a valid index, else the internal error under `name` and null.
  em_entry_s* checked_entry(int index, const char* name, bool report = true);
  bool has_table(const char* name);
  int omnibus(int index, UINT message, WPARAM wparam, LPARAM lparam, bool post);
  int omnibus_found(int found, UINT message, WPARAM wparam, LPARAM lparam, bool post);
  void update_tab_strip();
};

// A document by file name: the open window's, or one mapped privately.
class edit_access {
 public:
  edit_access();
  ~edit_access();
  edit_access(const edit_access&) = delete;
  edit_access& operator=(const edit_access&) = delete;

  int is_file_open(const char* file_name);
  int is_file_modified(const char* file_name);
  int close_edit_window(const char* file_name, int flag);
  int post_close_edit_window(const char* file_name, int flag);
  int show_window(const char* file_name);
  int get_edx(const char* file_name, edit_data_exchange* exchange);
  // Status out: 0 open in a window, 1 mapped privately, or the map's result
  // with bit 31 set.
  mapped_data* access_file(const char* file_name, int* status, uint64_t map_flags);
  int release_file();

  edit_manager* manager;
  mapped_data* held;
};

constexpr uint32_t EDIT_OBJECT_SIZE = 8384;
constexpr uint32_t EO_OWNS_POOL = 0x1;
constexpr uint32_t EO_MADE_TEMP_FILE = 0x2;

// Text collected for an edit window, in a pool or a temporary file.
class edit_object {
 public:
  edit_object();
  virtual ~edit_object();
  edit_object(const edit_object&) = delete;
  edit_object& operator=(const edit_object&) = delete;

  // The text view calls edit_complete after saving the document that refers
  // to the object and edit_save when its window is destroyed.
  virtual int edit_cancel();
  virtual int edit_complete();
  virtual int edit_save();

  // 0 for a live object, else ERROR_PARAMETER.
  static int object_check(const edit_object* object);
  int object_check() const { return object_check(this); }
  int add_data_to_pool(const char* text, int length);
  int add_data_to_temp_file(const char* text, int length);
  int get_object_data(xStringPool* pool);

  uint32_t class_size;
  char class_tag[16];
  uint8_t window_fields[4096 + 64];
  uint32_t object_flags;
  xStringPool* object_pool;
  char temp_file_name[4096];
  HANDLE temp_file;
  uint8_t window_words[64];
  HWND edit_window;
};
