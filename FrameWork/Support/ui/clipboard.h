// The family's gateway to the clipboard: a short-lived object opened for one
// copy or paste, with retries, a silent mode and redirect hooks, and the 25
// registered formats with their code names, descriptions and file types.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

constexpr int CB_REGISTERED_FORMATS = 25;

// Positions of the registered formats in the object's id table.
enum cb_format_index {
  CBF_CONTROL = 0,
  CBF_DATA,
  CBF_DELAY_CONTROL,
  CBF_EXCHANGE,
  CBF_OBJECTS,
  CBF_UTF,
  CBF_CSV,
  CBF_DATA_OBJECT,
  CBF_HTML,
  CBF_HTML_NATIVE,
  CBF_GIF,
  CBF_HYPER_LINK,
  CBF_JPG,
  CBF_LINK_SRC,
  CBF_LINK_SRC_DESC,
  CBF_MS_SRC_URL,
  CBF_OBJECT_DESC,
  CBF_OBJECT_LINK,
  CBF_OWNER_LINK,
  CBF_OLE,
  CBF_PNG,
  CBF_RTF,
  CBF_COL_SELECT,
  CBF_EMBED_SRC,
  CBF_NATIVE,
};

class clipboard {
 public:
  typedef int (*avail_hook)(unsigned format, void* param);
  typedef void* (*get_data_hook)(unsigned format, void* param);
  typedef void* (*set_data_hook)(unsigned format, void* block, void* param);
  // Redirect hooks: every availability test, data read and data write goes
  // through them when set; in redirected mode opening only sets the flag.
  static avail_hook hk_avail;
  static get_data_hook hk_get_data;
  static set_data_hook hk_set_data;
  static void* hk_param;
  static int hk_fake_open;

  clipboard();
  ~clipboard();
  clipboard(const clipboard&) = delete;
  clipboard& operator=(const clipboard&) = delete;

  static int is_valid_class(const clipboard* object);
  int set_silent_error_mode(int silent);
  int is_clipboard_open() const { return open_flag_; }

  int create_new(HWND window);
  int open_existing(HWND window, int unused = 0);
  int open_existing_quiet(HWND window);
  int clear(HWND window);
  int close();

  void* get_clipboard_data(unsigned format);
  void* set_clipboard_data(unsigned format, void* block);
  static int is_format_available(unsigned format);
  static int free_fake_open_memory(void* block);

  static int register_format(const char* name, unsigned long* id);
  static int register_formats();
  static unsigned get_qvx_control_format_id();
  static unsigned get_qvx_delay_format_id();
  // The process-wide id of a registered format (0 before registration).
  static unsigned registered_id(cb_format_index index);
  static int file_type_to_clipboard_format(int type, unsigned* format);

  unsigned string_to_cf_type(const char* name);
  int get_format_code(unsigned format, char* out);
  int get_format_name(unsigned long format, char* out);
  int get_format_description(unsigned long format, char* out);
  int display_no_formats();
  // The file type of a format (0 for none).
  static int get_format_file_type(unsigned format);

  static int ansi_available();
  static int unicode_available();
  static int utf_available();
  static int csv_available();
  static int html_available();
  static int rtf_available();
  static int control_available();
  static int delay_available();
  static int exchange_available();
  static int col_select_available();
  static int drop_files_available();
  static int bitmap_available();
  static int dib_available();
  static int gif_available();
  static int jpg_available();
  static int meta_available();
  static int png_available();
  static int image_available();

  static int is_unicode_required();
  static int get_clipboard_owner(char* path);

 protected:
  int open_with_retry(HWND window, DWORD* error);
  HWND window_or_main(HWND window) const;

  uint32_t size_stamp_;
  char class_name_[10];
  int open_flag_ = 0;
  int silent_flag_ = 0;
  HANDLE source_temp_ = reinterpret_cast<HANDLE>(-1);
  HANDLE destination_temp_ = reinterpret_cast<HANDLE>(-1);
  std::string source_temp_name_;
  std::string destination_temp_name_;
  unsigned format_ids_[CB_REGISTERED_FORMATS];
};
