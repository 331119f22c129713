// The translation front end: the conversion list every way into a
// conversion goes through, the selection record of one import, and the
// translate object that runs a conversion with its script hooks.
#pragma once
#include <cstdint>
#include <mutex>

#include "FrameWork/Support/core/message_log.h"

class progress;
class edit_data_exchange;
class script;
struct dll_control_s;
struct file_data_s;
struct hth_options_s;
struct pth_options_s;
struct ppi_options_s;
struct rpi_options_s;
struct tth_options_s;
struct gtm_s_entry_s;
struct sl_dll_session_s;
struct sl_hook_s;
struct sp_call_s;

// One conversion of the list.
struct xlcl_entry_s {
  uint32_t code;  // conversion code in the low 24 bits, with the flags below
  char name[32];
  uint32_t source_format;
  uint32_t destination_format;
  uint32_t temp_destination;
  char description[256];
  char script_file[4096];
  char script_function[72];
};

constexpr int XLCL_ENTRY_COUNT = 64;
constexpr uint32_t XLCL_CODE_MASK = 0x00FFFFFFu;
constexpr uint32_t XLCL_DISABLED = 0x08000000u;
constexpr uint32_t XLCL_SCRIPT = 0x20000000u;
// The built-in entries after the placeholder at index 0.
constexpr int XLCL_BUILT_IN_COUNT = 23;

// Destination views, as the "Place Data In" list numbers them.
enum translate_view {
  XL_VIEW_NONE = 0,
  XL_VIEW_TEXT = 1,
  XL_VIEW_CODE = 2,
  XL_VIEW_PAGE = 3,
  XL_VIEW_DATA = 4,
  XL_VIEW_SPECIAL = 5,
};

constexpr int XL_CANDIDATE_SLOTS = 12;  // at most 11 candidates and the ending 0
constexpr int XL_RECENT_CHOICES = 16;

// Conversion flags.
constexpr uint32_t XLF_MODE_MASK = 0x0000000Fu;
constexpr uint32_t XLF_PDF_SILENT_SOURCE = 0x00000100u;
constexpr uint32_t XLF_PDF_STREAM_HEADER = 0x00001000u;
constexpr uint32_t XLF_NO_MESSAGE_BOXES = 0x00010000u;
constexpr uint32_t XLF_NEW_WINDOW = 0x00020000u;
constexpr uint32_t XLF_RTF_NO_FIRST_OPTION = 0x00040000u;
constexpr uint32_t XLF_KEEP_VIEW = 0x00100000u;
constexpr uint32_t XLF_CLIPBOARD_SOURCE = 0x00400000u;
constexpr uint32_t XLF_OFFICE_HTML = 0x00800000u;
constexpr uint32_t XLF_SLIDE_SET = 0x01000000u;

// One import or conversion, filled by the caller (zeroed first).
struct translate_select_s {
  char source[4096];
  char destination[4096];
  uint32_t temp_made;
  uint32_t import_to_window;
  int32_t conversion;
  uint32_t source_format;
  uint32_t destination_format;
  int32_t view;
  uint32_t view_fixed;
  int32_t candidates[XL_CANDIDATE_SLOTS];
  int32_t flags;
  const char* caption;
  char result_text[256];
};

// A stand-in for the selection dialog; it runs over the record and answers
// 0 or its error (a cancel).
using translate_select_dialog = int (*)(translate_select_s* select);
struct file_browse_s;
// The save dialog of a destination; the common dialogs' by default.
using translate_save_dialog = int (*)(file_browse_s* request);

class translate {
 public:
  translate();
  ~translate();
  translate(const translate&) = delete;
  translate& operator=(const translate&) = delete;

  // ---- The conversion list ----
  static int initialize_conversion_list();
  // The same, done at the list's first use (for a host that may convert nothing).
  static void initialize_conversion_list_on_first_use();
  static int get_format_translation(translate_select_s* select);
  static int get_format_view(uint32_t format, int* view);
  static int check_format_and_view(uint32_t format, int view);
  static int set_has_options(uint32_t source, uint32_t destination);
  static int xlcl_find_by_name(const char* name);
  static int xlcl_find_by_format(uint32_t source, uint32_t destination);
  static int check_for_non_import_type(uint32_t format, int quiet);
  static int import_test(const char* file, uint32_t* format, const uint32_t* accepted, file_data_s* data);
  // The 64 entries, and the lock that guards them, the recent choices and
  // the hook records (scripts reach them from their own threads).
  static xlcl_entry_s* conversion_list();
  static std::recursive_mutex& list_lock();
  // The view's name ("TextView" ...), "!!Unknown!!" for 0 and others.
  static const char* view_name(int view);

  // ---- Choosing a conversion ----
  int import_file(translate_select_s* select);
  static int select_formats(translate_select_s* select);
  static int browse_destination(char* path, uint32_t format);
  // The recent choice for a source format: 0 with the destination and view, or ERROR_EOD.
  static int find_recent_choice(uint32_t source, uint32_t* destination, int* view);
  static int remember_choice(uint32_t source, uint32_t destination, int view);
  static void forget_recent_choices();
  // The "Open/Import File" dialog over the record; `select_dialog`, when
  // set, stands in for it.
  static int run_select_dialog(translate_select_s* select);
  static translate_select_dialog select_dialog;
  static translate_save_dialog save_dialog;

  // ---- Converting ----
  int translate_file(translate_select_s* select, progress* window);
  int translate_file_using_script(translate_select_s* select, progress* window);
  // Lays out RTF code shown as text (the selection, or the caret to the end).
  static int clean_rtf_code_format(edit_data_exchange* exchange);
  // The "Translate File" query of both names (4096 bytes each) under the
  // converter's title; the last pair given fills empty names.
  int get_files(const char* title, char* source, char* destination);
  // The HTML clean-up of one file (options null: the stored set).
  int html_to_html(const char* source, const char* destination, uint32_t mode, progress* window,
                   const hth_options_s* options);
  // RTF through the text container to HTML, pictures beside the output.
  int rtf_to_html(const char* source, const char* destination, progress* window);
  // Plain text to HTML (options null: the stored set with the front end's flags).
  int text_to_html(const char* source, const char* destination, progress* window, const tth_options_s* options);
  // PDF to HTML of one file (options null: the stored set).
  int pdf_to_html(const char* source, const char* destination, progress* window, const pth_options_s* options);
  // PDF pages as a print image: the flags' mode (0 ASCII, 1 ANSI, 2
  // UTF-16) and 0x1000 (records) choose the output (options null: the
  // stored set).
  int pdf_to_print_image(const char* source, const char* destination, uint32_t conversion_flags, progress* window,
                         const ppi_options_s* options);
  // A print image (or any fixed-pitch text) as flowing HTML text, alone or
  // in P elements.
  int print_image_to_html_inline(const char* source, const char* destination, uint32_t conversion_flags,
                                 progress* window);
  int print_image_to_html_block(const char* source, const char* destination, uint32_t conversion_flags,
                                progress* window);
  // RTF as a print image: the flags' mode and 0x20000 (records) choose the
  // output (options null: the stored set).
  int rtf_to_print_image(const char* source, const char* destination, uint32_t conversion_flags, progress* window,
                         const rpi_options_s* options);
  // CSV as an HTML table page, or as an aligned plain-text table.
  int csv_to_html(const char* source, const char* destination, progress* window);
  int csv_to_print_image(const char* source, const char* destination, progress* window);
  // The Office documents: both names needed; the program saves a form a
  // stream converter reads, in a work folder of its own. Failures show the
  // Office messages unless the flags say no boxes.
  int doc_to_print_image(const char* source, const char* destination, progress* window, int conversion_flags);
  int doc_to_html(const char* source, const char* destination, progress* window, const hth_options_s* options);
  int xls_to_print_image(const char* source, const char* destination, progress* window);
  // The first marks the result as Office HTML; the second does not (its
  // two texts are not used).
  int xls_to_html(const char* source, const char* destination, progress* window);
  int xls_to_html(const char* source, const char* destination, const char* unused_1, const char* unused_2,
                  progress* window);
  int ppt_to_html(const char* source, const char* destination, progress* window);
  // Web archives: converted to one HTML file (with the given clean-up set,
  // or the stored one), or their parts written into the destination's
  // folder.
  int mht_to_html(const char* source, const char* destination, progress* window, const hth_options_s* options);
  int mht_extract(const char* source, const char* destination, progress* window);
  // A metafile, or the series it belongs to by the flags, as one page.
  int meta_to_html(const char* source, const char* destination, progress* window);

  // ---- Start-up ----
  // The application's start-up: settings, module object with its verb, the
  // list and the script group; ERROR_PARAMETER (after its box) for a record
  // of another size, and nothing registered.
  static int set_app_data(dll_control_s* record);
  // For a host that wants only the script functions.
  static int set_up_cadrel_interface(dll_control_s* record);

  // ---- The "Translate" script group ----
  static constexpr uint32_t GROUP_CODE = 0x5B000000u;
  static constexpr uint32_t EXCEL_EXPORT_OBJECT = 0x5B000001u;
  static int script_register();
  static const gtm_s_entry_s* script_function_table();
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  static int script_object_release(sl_dll_session_s* session, int handle_index);
  static int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
  static int sk_convert_file(script* owner, sp_call_s* call);
  static int sk_excel_add_sheet(script* owner, sp_call_s* call);
  static int sk_excel_create_object(script* owner, sp_call_s* call);
  static int sk_excel_export(script* owner, sp_call_s* call);
  // The script's export object of this handle (counting the use), or null.
  static class export_xlsx* script_find_excel_exp_object(script* owner, void* handle);
  static int sk_translate_add_hook(script* owner, sp_call_s* call);
  static int sk_translate_get_pre_hook(script* owner, sp_call_s* call);
  static int sk_translate_get_post_hook(script* owner, sp_call_s* call);
  static int sk_translate_set_pre_hook(script* owner, sp_call_s* call);
  static int sk_translate_set_post_hook(script* owner, sp_call_s* call);
  static int sk_convert_cff_to_otf(script* owner, sp_call_s* call);
  static int sk_get_pdf_stats(script* owner, sp_call_s* call);

  // The hook records run before and after every conversion.
  static sl_hook_s* pre_process_hook();
  static sl_hook_s* post_process_hook();

  char* source_name;
  char* destination_folder;
  uint32_t flags;
  char* options;
  uint32_t clean_up_results[2];
  class ::log log;

 private:
  int run_hook(sl_hook_s* hook, bool before, translate_select_s* select, const xlcl_entry_s& entry, int* result);
  int choose_destination(translate_select_s* select, const xlcl_entry_s& entry);
  int dispatch(translate_select_s* select, const xlcl_entry_s& entry, uint32_t conversion_flags, progress* window);
  char folder_area[4096];
};
