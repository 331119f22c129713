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

// The family's own blocks (what was copied, by which application).
constexpr int CB_NO_TYPE = 255;  // the type after a read that found none
constexpr int CB_STRING_DEFAULT_SIZE = 1048575;

struct cb_control_s {
  uint8_t type;
  char app_name[256];
  char platform[8];
  char source[1024];
  uint32_t flags;
  char* strings[4];  // caller buffers; null: absent (write) or not wanted (read)
  uint32_t words[4];
  int32_t data_size;
  void* data;
};
// The exchange record has the control record's shape.
typedef cb_control_s cb_exchange_s;

struct cb_ctrl_size_s {
  int32_t sizes[4];  // 0: 1,048,575
};

struct cb_delaycon_s {
  uint8_t type;
  char app_name[256];
  char source[1024];
};

// One record of the objects block, copied as bytes.
struct cb_object_s {
  int32_t file_type;
  char path[4096];
  char reference[4096];
  int32_t element;
  uint32_t flags;
};
static_assert(sizeof(cb_object_s) == 8204, "object records are 8,204 bytes");

// A CF_HTML description header; offsets count bytes from the block's start.
struct cb_html_header {
  char version[32];
  int32_t start_html, end_html, start_fragment, end_fragment, start_selection, end_selection;
  std::string source_url;  // decoded
  int32_t spare;
  cb_html_header() { clear(); }
  int clear();
};

class xStringPool;
class mapped_data;
class edit_data_exchange;
class progress;
struct mem_acd_s;
struct edit_area_s;

// The clipboard's formats as listed for a paste, with the program that put
// them there.
constexpr int CB_ENUM_MAX = 47;
struct cb_enum_entry_s {
  uint32_t format;  // 0 ends the list
  int32_t file_type;
  char name[128];  // registered name, or the description
};
struct cb_enum_data_s {
  cb_enum_entry_s entries[CB_ENUM_MAX + 1];
  uint32_t source_code;  // 0x10000000 + vendor, product and version; 0 unknown
  char source_name[128];
};

// Large text copied in the restricted mode stays in the process; other
// programs see this marker.
constexpr char CB_RESTRICTED_MARKER[] = "[[[ .. Operation Not Allowed .. ]]]";
constexpr uint64_t CB_APP_FLAG_RESTRICTED = 0x8000;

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

  // Blocks: preparing records, posting (open for writing) and reading (open
  // for reading, or opened here).
  static int setup_control(cb_control_s* record, int type, const char* source);
  static int setup_exchange(cb_exchange_s* record, int type, const char* source);
  static int setup_delay_control(cb_delaycon_s* record, int type, const char* source);
  static int check_control_platform(cb_control_s* record);
  static int get_object_description(int type, char* out);
  int post_control(const cb_control_s* record);
  int post_exchange(const cb_exchange_s* record);
  int post_delay_control(const cb_delaycon_s* record);
  int post_object_records(const cb_object_s* records, int count);
  int get_control(cb_control_s* record, const cb_ctrl_size_s* sizes);
  int get_exchange(cb_exchange_s* record, int size_a, int size_b, int size_c, int size_d);
  int get_delay_control(cb_delaycon_s* record);
  // The raw "QVS Data" block of a descriptor; reading needs the object open.
  int post_control_data(const mem_acd_s* acd);
  int get_control_data(mem_acd_s* acd);
  // Two temporary files ("Clipboard SRC", "Clipboard DST") for a transfer;
  // closing keeps the files and names until the object goes.
  int create_temp_file_set();
  int close_temp_file_set();
  const std::string& source_temp_name() const { return source_temp_name_; }
  const std::string& destination_temp_name() const { return destination_temp_name_; }
  static int get_control_type(int* data_size);
  static int get_control_source(char* out, int size);
  static int get_exchange_type(int* data_size);
  static int get_delay_control_type();

  // Text, HTML, RTF and raw data: reads need the object open for reading,
  // posts open for writing.
  int post(const unsigned char* bytes, int count, unsigned format);
  int post(const char* file_name, unsigned format);
  int post_ansi(const char* text);
  int post_ansi(xStringPool* pool);
  int post_csv(const char* text);
  int post_utf(const char* text);
  int post_unicode(const char16_t* text);
  int post_html(const char* fragment, const char* prefix, const char* suffix);
  static int post_html_create_header(const cb_html_header* header, char* out);
  static int html_load_header(cb_html_header* header, const char* text, int length);
  int get_data(unsigned char* buffer, int size, unsigned format);
  int get_data(xStringPool* pool, unsigned format);
  int get_data(const char* file_name, unsigned format);
  int get_ansi(char* buffer, int size);
  int get_ansi(xStringPool* pool);
  int get_unicode(xStringPool* pool);
  int get_utf(xStringPool* pool);
  int get_csv(xStringPool* pool);
  int get_html(xStringPool* pool);
  int get_rtf(xStringPool* pool);
  int get_ansi(const char* file_name);
  int get_html(cb_html_header* header, const char* file_name);
  // Into open files (at their position) and memory descriptors (a block
  // is made or grown as needed; the length becomes the data's size).
  int get_data(void* file_handle, unsigned format);
  int get_data(mem_acd_s* acd, unsigned format);
  int get_ansi(void* file_handle);
  int get_ansi(mem_acd_s* acd);
  int get_unicode(const char* file_name);
  int get_unicode(void* file_handle);
  int get_unicode(mem_acd_s* acd);
  int get_utf(const char* file_name);
  int get_utf(void* file_handle);
  int get_utf(mem_acd_s* acd);
  int get_csv(const char* file_name);
  int get_csv(void* file_handle);
  int get_csv(mem_acd_s* acd);
  int get_html(const char* file_name);
  int get_html(void* file_handle);
  int get_html(mem_acd_s* acd);
  int get_html(cb_html_header* header, void* file_handle);
  int get_rtf(const char* file_name);
  int get_rtf(void* file_handle);
  int get_rtf(mem_acd_s* acd);
  int post_ansi(const mem_acd_s* acd);
  int post_csv(const mem_acd_s* acd);
  int post_utf(xStringPool* pool);
  int post_utf(const mem_acd_s* acd);
  int post_unicode(xStringPool* pool);  // the pool's bytes read as UTF-16
  int post_unicode(const mem_acd_s* acd);
  int post(const mem_acd_s* acd, unsigned format);
  int post(xStringPool* pool, unsigned format);
  // A document region (null: the whole document).
  int post(mapped_data* document, unsigned format, const edit_area_s* area);
  // The exchange's single selection as ANSI text with a control block.
  int copy_ansi(edit_data_exchange* exchange, progress* progress_object);
  int get_data_size(unsigned format, int* size);
  int get_ansi_size();
  static int get_adjusted_buffer_size(const char* text, int size);
  static int is_restricted_marker(unsigned format, const char* text, int size);

  // The formats on the clipboard and their source (the object stays open).
  int get_clipboard_map(cb_enum_data_s* map);
  int get_clipboard_source_app();
  static int is_format_enumerated(unsigned format, const cb_enum_data_s* map);

  static int is_unicode_required();
  static int get_clipboard_owner(char* path);

 protected:
  int cm_get_formats(cb_enum_entry_s* entries);
  int cm_get_source_app(const cb_enum_entry_s* entries, char* name);
  int open_with_retry(HWND window, DWORD* error);
  int post_block(const void* bytes, uint64_t count, unsigned format, const char* name, int alloc_step,
                 int place_step);
  // The bytes a read delivers (restricted stores and CF_DIBV5 included); 0
  // or the read failure's code.
  int read_data(unsigned format, int place, std::string* out);
  int read_family(unsigned format, const char* name, int step);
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
