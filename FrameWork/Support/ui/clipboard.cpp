// The clipboard object: opening with retries, the silent mode, the redirect
// hooks, the data gates, registration of the family's formats and the
// availability tests.
#include "FrameWork/Support/ui/clipboard.h"

#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/clock.h"
#include "Platform/library.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

clipboard::avail_hook clipboard::hk_avail = nullptr;
clipboard::get_data_hook clipboard::hk_get_data = nullptr;
clipboard::set_data_hook clipboard::hk_set_data = nullptr;
void* clipboard::hk_param = nullptr;
int clipboard::hk_fake_open = 0;

namespace {

constexpr uint64_t OPEN_TIMEOUT_MS = 15000;
constexpr uint32_t OPEN_RETRY_MS = 100;

// The process-wide ids, written once by register_formats.
unsigned registered[CB_REGISTERED_FORMATS];

// The library's start registers the family's formats.
const bool clipboard_hooks_installed = [] {
  support::set_base_hook(support::base_hook::register_clipboard_formats, &clipboard::register_formats);
  return true;
}();

}  // namespace

clipboard::clipboard() : size_stamp_(sizeof(clipboard)) {
  std::memcpy(class_name_, "clipboard", 10);
  std::memcpy(format_ids_, registered, sizeof format_ids_);
}

clipboard::~clipboard() {
  if (open_flag_ && !hk_fake_open) win::CloseClipboard();
  // The temporary files of a transfer live as long as the object.
  close_temp_file_set();
  for (const std::string* name : {&source_temp_name_, &destination_temp_name_})
    if (!name->empty()) file::delete_file(name->c_str());
  open_flag_ = 0;
  size_stamp_ = 0;
  std::memset(class_name_, 0, sizeof class_name_);
}

int clipboard::is_valid_class(const clipboard* object) {
  if (!object) return 0;
  return object->size_stamp_ == sizeof(clipboard) && std::strcmp(object->class_name_, "clipboard") == 0 ? 1 : 0;
}

int clipboard::set_silent_error_mode(int silent) {
  silent_flag_ = silent;
  return 0;
}

// ---- opening and closing ----

HWND clipboard::window_or_main(HWND window) const { return window ? window : support::app()->hwFrame; }

// Tries to open for 15 s; true when open, else the last error in *error.
int clipboard::open_with_retry(HWND window, DWORD* error) {
  uint64_t start = platform::tick_count_ms();
  for (;;) {
    if (win::OpenClipboard(window_or_main(window))) return 1;
    *error = win::GetLastError();
    if (platform::tick_count_ms() - start > OPEN_TIMEOUT_MS) return 0;
    platform::sleep_milliseconds(OPEN_RETRY_MS);
  }
}

int clipboard::create_new(HWND window) {
  if (hk_fake_open) {
    open_flag_ = 1;
    return 0;
  }
  if (open_flag_) {
    win::EmptyClipboard();
    return 0;
  }
  DWORD error = 0;
  if (!open_with_retry(window, &error)) {
    if (!silent_flag_) mb::ok(support::base_module(), error == win::ERROR_ACCESS_DENIED ? 7095 : 7096, error);
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  win::EmptyClipboard();
  open_flag_ = 1;
  return 0;
}

int clipboard::open_existing(HWND window, int) {
  if (hk_fake_open || open_flag_) {
    open_flag_ = 1;
    return 0;
  }
  DWORD error = 0;
  if (!open_with_retry(window, &error)) {
    mb::internal("clipboard::open_existing", 1, static_cast<int>(error));
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  open_flag_ = 1;
  return 0;
}

int clipboard::open_existing_quiet(HWND window) {
  if (hk_fake_open || open_flag_) {
    open_flag_ = 1;
    return 0;
  }
  DWORD error = 0;
  if (!open_with_retry(window, &error)) return ERROR_SOFT | static_cast<int>(error);
  open_flag_ = 1;
  return 0;
}

int clipboard::clear(HWND window) {
  if (!open_flag_) return create_new(window);
  if (!hk_fake_open) win::EmptyClipboard();
  return 0;
}

int clipboard::close() {
  if (!hk_fake_open && open_flag_) win::CloseClipboard();
  open_flag_ = 0;
  return 0;
}

// ---- data gates ----

void* clipboard::get_clipboard_data(unsigned format) {
  if (hk_get_data) return hk_get_data(format, hk_param);
  return win::GetClipboardData(format);
}

void* clipboard::set_clipboard_data(unsigned format, void* block) {
  if (hk_set_data) return hk_set_data(format, block, hk_param);
  void* placed = nullptr;
  if (clipboard_detail::restricted_divert(format, block, &placed)) return placed;
  return win::SetClipboardData(format, block);
}

int clipboard::is_format_available(unsigned format) {
  if (hk_avail) return hk_avail(format, hk_param);
  return win::IsClipboardFormatAvailable(format) ? 1 : 0;
}

int clipboard::free_fake_open_memory(void* block) {
  win::GlobalFree(block);
  return 0;
}

// ---- registration ----

int clipboard::register_format(const char* name, unsigned long* id) {
  unsigned value = win::RegisterClipboardFormatA(name);
  if (!value) return ERROR_WINDOWS_API | static_cast<int>(win::GetLastError());
  if (id) *id = value;
  return 0;
}

int clipboard::register_formats() {
  if (registered[CBF_RTF]) return 0;
  for (int i = 0; i < CB_REGISTERED_FORMATS; ++i) {
    unsigned long id = 0;
    int result = register_format(clipboard_detail::registered_formats[i].name, &id);
    if (result < 0) {
      mb::internal("clipboard::register_formats", clipboard_detail::registered_formats[i].step,
                   static_cast<int>(win::GetLastError()));
      return result;
    }
    registered[i] = static_cast<unsigned>(id);
  }
  return 0;
}

unsigned clipboard::registered_id(cb_format_index index) { return registered[index]; }
unsigned clipboard::get_qvx_control_format_id() { return registered[CBF_CONTROL]; }
unsigned clipboard::get_qvx_delay_format_id() { return registered[CBF_DELAY_CONTROL]; }

int clipboard::file_type_to_clipboard_format(int type, unsigned* format) {
  int low = type & 0xFFFF;
  unsigned code = 0;
  int index = -1;
  if (low == 6145 || low == 6162 || (low >= 26625 && low <= 26634) || low == 26640) code = win::CF_TEXT;
  else if (low == 6147) code = win::CF_UNICODETEXT;
  else if (low == 6401) index = CBF_HTML;
  else if (low == 6404) index = CBF_RTF;
  else if (low == 8194) code = win::CF_DIF;
  else if (low == 8195) code = win::CF_SYLK;
  else if (low == 10241) index = CBF_CSV;
  else if (low == 12289) code = win::CF_BITMAP;
  else if (low == 12290) code = win::CF_DIB;
  else if (low == 12291 || low == 12292) code = win::CF_ENHMETAFILE;
  else if (low == 12293) index = CBF_GIF;
  else if (low == 12294) index = CBF_JPG;
  else if (low == 12295) index = CBF_PNG;
  if (index >= 0) code = registered[index];
  if (!code) return ERROR_EOD;
  if (format) *format = code;
  return 0;
}

// ---- availability ----

namespace {
int available(unsigned format) { return format ? clipboard::is_format_available(format) : 0; }
}  // namespace

int clipboard::ansi_available() { return available(win::CF_TEXT); }
int clipboard::unicode_available() { return available(win::CF_UNICODETEXT); }
int clipboard::utf_available() { return available(registered[CBF_UTF]); }
int clipboard::csv_available() { return available(registered[CBF_CSV]); }
int clipboard::html_available() { return available(registered[CBF_HTML]); }
int clipboard::rtf_available() { return available(registered[CBF_RTF]); }
int clipboard::control_available() { return available(registered[CBF_CONTROL]); }
int clipboard::delay_available() { return available(registered[CBF_DELAY_CONTROL]); }
int clipboard::exchange_available() { return available(registered[CBF_EXCHANGE]); }
int clipboard::col_select_available() { return available(registered[CBF_COL_SELECT]); }
int clipboard::drop_files_available() { return available(win::CF_HDROP); }
int clipboard::bitmap_available() { return available(win::CF_BITMAP); }
int clipboard::dib_available() { return available(win::CF_DIB); }
int clipboard::gif_available() { return available(registered[CBF_GIF]); }
int clipboard::jpg_available() { return available(registered[CBF_JPG]); }
int clipboard::meta_available() { return available(win::CF_METAFILEPICT); }
int clipboard::png_available() { return available(registered[CBF_PNG]); }

int clipboard::image_available() {
  return bitmap_available() || dib_available() || gif_available() || jpg_available() || meta_available() ||
                 png_available()
             ? 1
             : 0;
}

int clipboard::is_unicode_required() {
  if (!unicode_available()) return 0;
  clipboard reader;
  DWORD error = 0;
  if (!hk_fake_open && !reader.open_with_retry(nullptr, &error)) {
    mb::internal("clipboard::open_existing", 1, static_cast<int>(error));
    return 0;
  }
  reader.open_flag_ = 1;
  void* block = reader.get_clipboard_data(win::CF_UNICODETEXT);
  if (!block) {
    error = win::GetLastError();
    if (error == win::ERROR_NOT_ENOUGH_MEMORY) {
      mb::ok(support::base_module(), 7092);
      return ERROR_WINDOWS_API | 8;
    }
    mb::internal("clipboard::is_unicode_required", 1, static_cast<int>(error));
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  const unsigned char* text = static_cast<const unsigned char*>(win::GlobalLock(block));
  if (!text) {
    error = win::GetLastError();
    mb::internal("clipboard::is_unicode_required", 2, static_cast<int>(error));
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  uint64_t units = win::GlobalSize(block) / 2;
  int wide = 0;
  for (uint64_t i = 0; i < units && !wide; ++i)
    if (text[2 * i + 1] != 0) wide = 1;
  win::GlobalUnlock(block);
  return wide;
}

// Only this process's own windows are known owners: for other programs'
// data there is no owner window.
int clipboard::get_clipboard_owner(char* path) {
  if (path) path[0] = 0;
  HWND owner = win::GetClipboardOwner();
  if (!owner) return ERROR_EOD;
  DWORD process = 0;
  win::GetWindowThreadProcessId(owner, &process);
  std::vector<platform::process_entry> processes;
  if (process != platform::current_process_id() || !platform::list_processes(&processes))
    return ERROR_SOFT | static_cast<int>(win::ERROR_ACCESS_DENIED);
  for (const platform::process_entry& entry : processes) {
    if (entry.id != process) continue;
    std::string full = platform::program_folder() + "/" + entry.name;
    if (path) std::snprintf(path, 4096, "%s", full.c_str());
    return 0;
  }
  return ERROR_SOFT | static_cast<int>(win::ERROR_ACCESS_DENIED);
}
