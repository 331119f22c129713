// Group 2's clipboard functions: the script clipboard, availability tests,
// text readers and writers (ANSI, Unicode, UTF-8, RTF, CSV text, CF_HTML and
// its parts), raw data, format codes, names and descriptions, the formats
// present and registration of new formats.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_windows/script_windows_clipboard_writer.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/clipboard.h"
#include "Platform/win_error.h"

namespace {

constexpr int BAD_CLIPBOARD_HANDLE = static_cast<int>(0x80000006u);
constexpr int BAD_POOL_HANDLE = static_cast<int>(0x85000006u);

void release_clipboard(script* owner, void* object) {
  if (owner != nullptr && owner->script_clipboard == object) owner->script_clipboard = nullptr;
  delete static_cast<clipboard*>(object);
}

int clipboard_is_valid(const void* object) { return clipboard::is_valid_class(static_cast<const clipboard*>(object)); }

// The handle table learns to free and check clipboard objects, and the
// family's formats are registered, before the first clipboard call.
void clipboard_kind_ready() {
  static std::once_flag once;
  std::call_once(once, [] {
    sl_handles_s::kinds[SL_HANDLE_CLIPBOARD] = {release_clipboard, clipboard_is_valid};
    clipboard::register_formats();
  });
}

// The readable text of a pool block: bytes up to the first NUL.
std::string pool_bytes(xStringPool& pool) {
  int size = pool.get_pool_size();
  if (size <= 0) return std::string();
  const char* data = pool.get_string_pointer(0);
  return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

std::string cut_at_nul(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

// ---- The clipboard object of a call ----

// A reader's object: the clipboard handle given first, else the script
// clipboard, else a quiet temporary object opened for this call only. *n is
// left on the first parameter of the function's own.
int script::clipboard_for_reading(sp_call_s* call, int* n, clipboard** object, std::unique_ptr<clipboard>* temporary) {
  clipboard_kind_ready();
  *object = nullptr;
  *n = 0;
  if (is_base_type_handle(call, 0)) {
    *object = static_cast<clipboard*>(find_object(call->parameter[0].handle_value, SL_HANDLE_CLIPBOARD));
    *n = 1;
    if (*object == nullptr) set_last_error(BAD_CLIPBOARD_HANDLE);
    return 0;
  }
  return clipboard_shared_or_temporary(object, temporary);
}

// A reader's object, then its optional integer `option` when the reader
// takes one, then no more parameters. 1 when there is no object to read
// (the reason is the last error: the reader answers empty), 0 to read, or
// the call's error.
int script::clipboard_reader_call(sp_call_s* call, clipboard** object, std::unique_ptr<clipboard>* temporary,
                                  int* option) {
  int n = 0;
  int result = clipboard_for_reading(call, &n, object, temporary);
  if (result < 0) return result;
  if (option) {
    result = get_optional_parameter(call, &n, option);
    if (result < 0) return result;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return *object == nullptr ? 1 : 0;
}

// A writer's object: a required first parameter, a clipboard handle, or a
// null handle or 0 for the script clipboard or a temporary object.
int script::clipboard_for_writing(sp_call_s* call, int* n, clipboard** object, std::unique_ptr<clipboard>* temporary) {
  clipboard_kind_ready();
  *object = nullptr;
  *n = 0;
  void* handle = nullptr;
  int result = get_parameter(call, n, &handle);
  if (result < 0) return result;
  if (handle != nullptr) {
    *object = static_cast<clipboard*>(find_object(handle, SL_HANDLE_CLIPBOARD));
    if (*object == nullptr) set_last_error(BAD_CLIPBOARD_HANDLE);
    return 0;
  }
  return clipboard_shared_or_temporary(object, temporary);
}

int script::clipboard_shared_or_temporary(clipboard** object, std::unique_ptr<clipboard>* temporary) {
  if (script_clipboard != nullptr) {
    *object = script_clipboard;
    return 0;
  }
  auto made = std::make_unique<clipboard>();
  made->set_silent_error_mode(1);
  int result = made->open_existing_quiet(nullptr);
  if (result < 0) {
    set_last_error(result);
    return 0;
  }
  *object = made.get();
  *temporary = std::move(made);
  return 0;
}

// Makes, opens and registers the script clipboard; emptying it or not.
int script::clipboard_make_script_object(sp_call_s* call, bool empty) {
  auto made = std::make_unique<clipboard>();
  if (!empty) made->set_silent_error_mode(1);
  int result = empty ? made->create_new(nullptr) : made->open_existing_quiet(nullptr);
  if (result >= 0) result = register_object(made.get(), SL_HANDLE_CLIPBOARD, 0, 0);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  script_clipboard = made.release();
  return set_return_value(call, static_cast<void*>(script_clipboard));
}

int script::clipboard_create(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  clipboard_kind_ready();
  if (script_clipboard != nullptr) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return clipboard_make_script_object(call, true);
}

int script::clipboard_open(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  clipboard_kind_ready();
  if (script_clipboard != nullptr) return set_return_value(call, static_cast<void*>(script_clipboard));
  return clipboard_make_script_object(call, false);
}

// ---- Availability tests: no parameter, the clipboard is not opened ----

int script::clipboard_availability(sp_call_s* call, int (*test)()) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  clipboard_kind_ready();
  return set_return_value(call, test() ? 1 : 0);
}

int script::clipboard_is_csv_available(sp_call_s* call) { return clipboard_availability(call, clipboard::csv_available); }
int script::clipboard_is_dib_available(sp_call_s* call) { return clipboard_availability(call, clipboard::dib_available); }
int script::clipboard_is_gif_available(sp_call_s* call) { return clipboard_availability(call, clipboard::gif_available); }
int script::clipboard_is_html_available(sp_call_s* call) {
  return clipboard_availability(call, clipboard::html_available);
}
int script::clipboard_is_img_available(sp_call_s* call) {
  return clipboard_availability(call, clipboard::image_available);
}
int script::clipboard_is_jpg_available(sp_call_s* call) { return clipboard_availability(call, clipboard::jpg_available); }
int script::clipboard_is_png_available(sp_call_s* call) { return clipboard_availability(call, clipboard::png_available); }
int script::clipboard_is_rtf_available(sp_call_s* call) { return clipboard_availability(call, clipboard::rtf_available); }
int script::clipboard_is_text_available(sp_call_s* call) {
  return clipboard_availability(call, clipboard::ansi_available);
}
int script::clipboard_is_unicode_available(sp_call_s* call) {
  return clipboard_availability(call, clipboard::unicode_available);
}

int script::clipboard_is_format_available(sp_call_s* call) {
  int n = 0;
  uint32_t format = 0;
  int result = get_parameter(call, &n, &format);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  clipboard_kind_ready();
  return set_return_value(call, clipboard::is_format_available(format) ? 1 : 0);
}

// ---- Text readers ----

// The whole block of a format as bytes: 0, ERROR_CONTEXT when the format is
// not on the clipboard, or the read's failure code.
int script::clipboard_read_block(clipboard* object, unsigned format, std::string* bytes) {
  bytes->clear();
  if (format == 0 || !clipboard::is_format_available(format)) return ERROR_CONTEXT;
  xStringPool pool;
  int result = object->get_data(&pool, format);
  if (result < 0) return result;
  *bytes = pool_bytes(pool);
  return 0;
}

// One format's block into `bytes`; a failure is left as the script's last
// error, and the reader answers empty.
static bool read_noting_failure(script* engine, clipboard* object, unsigned format, std::string* bytes) {
  int result = engine->clipboard_read_block(object, format, bytes);
  if (result < 0) engine->set_last_error(result);
  return result >= 0;
}

// The reader's object and no parameter of its own, then the text of one
// format up to its first NUL.
int script::clipboard_text_reader(sp_call_s* call, unsigned (*format_of)(clipboard*)) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int begun = clipboard_reader_call(call, &object, &temporary, nullptr);
  if (begun != 0) return begun < 0 ? begun : set_return_value(call, "");
  std::string bytes;
  if (!read_noting_failure(this, object, format_of(object), &bytes)) return set_return_value(call, "");
  return set_return_value(call, cut_at_nul(bytes).c_str());
}

int script::clipboard_get_rtf(sp_call_s* call) {
  return clipboard_text_reader(call, [](clipboard* c) { return c->string_to_cf_type("cf_rtf"); });
}
int script::clipboard_get_utf(sp_call_s* call) {
  return clipboard_text_reader(call, [](clipboard* c) { return c->string_to_cf_type("cf_utf"); });
}
int script::clipboard_get_csv_text(sp_call_s* call) {
  return clipboard_text_reader(call, [](clipboard* c) { return c->string_to_cf_type("cf_csv"); });
}

// The UTF-16 units of a CF_UNICODETEXT block up to its first zero unit.
static std::u16string wide_text_of(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

int script::clipboard_get_unicode(sp_call_s* call) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int begun = clipboard_reader_call(call, &object, &temporary, nullptr);
  if (begun != 0) return begun < 0 ? begun : set_return_value(call, u"");
  std::string bytes;
  if (!read_noting_failure(this, object, win::CF_UNICODETEXT, &bytes)) return set_return_value(call, u"");
  return set_return_value(call, wide_text_of(bytes).c_str());
}

// CF_TEXT as stored, or with a non-zero flag CF_UNICODETEXT as UTF-8 (a
// surrogate pair becomes one four-byte character).
int script::clipboard_get_text(sp_call_s* call) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int as_utf8 = 0;
  int begun = clipboard_reader_call(call, &object, &temporary, &as_utf8);
  if (begun != 0) return begun < 0 ? begun : set_return_value(call, "");
  std::string bytes;
  unsigned format = as_utf8 ? win::CF_UNICODETEXT : win::CF_TEXT;
  if (!read_noting_failure(this, object, format, &bytes)) return set_return_value(call, "");
  if (!as_utf8) return set_return_value(call, cut_at_nul(bytes).c_str());
  std::u16string wide = wide_text_of(bytes);
  std::string utf8(wide.size() * 3 + 2, '\0');
  unicode::unicode_to_utf_8(wide.c_str(), utf8.data(), static_cast<int>(utf8.size()));
  return set_return_value(call, utf8.c_str());
}

// The whole CF_HTML text, or part 1 (the document), 2 (the fragment) or 3
// (the selection) by the offsets of its header.
int script::clipboard_get_html(sp_call_s* call) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int part = 0;
  int begun = clipboard_reader_call(call, &object, &temporary, &part);
  if (begun != 0) return begun < 0 ? begun : set_return_value(call, "");
  std::string bytes;
  if (!read_noting_failure(this, object, object->string_to_cf_type("cf_html"), &bytes)) return set_return_value(call, "");
  std::string text = cut_at_nul(bytes);
  if (part == 0) return set_return_value(call, text.c_str());
  cb_html_header header;
  clipboard::html_load_header(&header, text.c_str(), static_cast<int>(text.size()));
  int64_t start = -1, end = -1;
  if (part == 1) start = header.start_html, end = header.end_html;
  if (part == 2) start = header.start_fragment, end = header.end_fragment;
  if (part == 3) start = header.start_selection, end = header.end_selection;
  if (start < 0 || end < 0 || end > static_cast<int64_t>(text.size()) || start > end) {
    set_last_error(ERROR_SYNTAX);
    return set_return_value(call, "");
  }
  return set_return_value(call, text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)).c_str());
}

// The eight header fields of a CF_HTML text; the clipboard is not touched.
int script::clipboard_get_html_components(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cb_html_header header;
  int result = clipboard::html_load_header(&header, text, static_cast<int>(std::strlen(text)));
  if (result < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  const struct {
    const char* key;
    int32_t value;
  } offsets[] = {{"StartHTML", header.start_html},         {"EndHTML", header.end_html},
                 {"StartFragment", header.start_fragment}, {"EndFragment", header.end_fragment},
                 {"StartSelection", header.start_selection}, {"EndSelection", header.end_selection}};
  result = set_return_cluster_pair(call, "Version", header.version, 0);
  for (const auto& offset : offsets) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", offset.value);
    if (result >= 0) result = set_return_cluster_pair(call, offset.key, number, 0);
  }
  if (result >= 0) result = set_return_cluster_pair(call, "SourceURL", header.source_url.c_str(), 0);
  return result < 0 ? result : 0;
}

// ---- Writers ----

// A writer's text: an ANSI string, or the whole text of a pool of the
// script. *refused gets 0x85000006 for a handle that is no such pool.
int script::clipboard_text_parameter(sp_call_s* call, int* n, std::string* text, bool* from_pool, int* refused) {
  *refused = 0;
  *from_pool = false;
  if (is_base_type_handle(call, *n)) {
    xStringPool* pool = find_pool_object(call->parameter[*n].handle_value);
    ++*n;
    if (pool == nullptr) {
      *refused = BAD_POOL_HANDLE;
      return 0;
    }
    *from_pool = true;
    *text = pool_bytes(*pool);
    return 0;
  }
  int error = 0;
  const char* value = get_parameter_as_astring(call, n, &error);
  if (error < 0) return error;
  *text = value;
  return 0;
}

// The post's code is the result; a failure is also the last error.
int script::clipboard_post_result(sp_call_s* call, int code) {
  if (code < 0) set_last_error(code);
  return set_return_code_value(call, code);
}

// The writer's object and text, then the post: strings and pools in the
// forms of the format (with_terminator: the text and a NUL; else the bytes
// alone, an empty text as one NUL).
int script::clipboard_text_writer(sp_call_s* call, unsigned (*format_of)(clipboard*), bool with_terminator) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_writing(call, &n, &object, &temporary);
  if (result < 0) return result;
  std::string text;
  bool from_pool = false;
  int refused = 0;
  result = clipboard_text_parameter(call, &n, &text, &from_pool, &refused);
  if (result < 0) return result;
  if (clipboard_writer_stops(this, call, n, object, refused, &result)) return result;
  unsigned format = format_of(object);
  if (with_terminator) text = cut_at_nul(text);
  int count = static_cast<int>(text.size()) + (with_terminator ? 1 : 0);
  // A count of 0 posts one NUL byte.
  return clipboard_post_result(call, object->post(reinterpret_cast<const unsigned char*>(text.c_str()), count, format));
}

int script::clipboard_set_text(sp_call_s* call) {
  return clipboard_text_writer(call, [](clipboard*) { return unsigned{win::CF_TEXT}; }, true);
}
int script::clipboard_set_utf(sp_call_s* call) {
  return clipboard_text_writer(call, [](clipboard* c) { return c->string_to_cf_type("cf_utf"); }, true);
}
int script::clipboard_set_rtf(sp_call_s* call) {
  return clipboard_text_writer(call, [](clipboard* c) { return c->string_to_cf_type("cf_rtf"); }, false);
}

int script::clipboard_set_unicode(sp_call_s* call) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_writing(call, &n, &object, &temporary);
  if (result < 0) return result;
  std::u16string text;
  int refused = 0;
  if (is_base_type_handle(call, n)) {
    xStringPool* pool = find_pool_object(call->parameter[n].handle_value);
    ++n;
    if (pool == nullptr) refused = BAD_POOL_HANDLE;
    else text = wide_text_of(pool_bytes(*pool));
  } else {
    int error = 0;
    const wchar16* value = get_parameter_as_wstring(call, &n, &error);
    if (error < 0) return error;
    text = value;
  }
  if (clipboard_writer_stops(this, call, n, object, refused, &result)) return result;
  return clipboard_post_result(call, object->post_unicode(text.c_str()));
}

// CF_HTML built around the fragment (with an optional head and tail), or
// with a non-zero int the text posted as a complete CF_HTML block.
int script::clipboard_set_html(sp_call_s* call) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_writing(call, &n, &object, &temporary);
  if (result < 0) return result;
  std::string html;
  bool from_pool = false;
  int refused = 0;
  result = clipboard_text_parameter(call, &n, &html, &from_pool, &refused);
  if (result < 0) return result;
  int raw = 0;
  std::string parts[2];
  bool given[2] = {false, false};
  if (is_base_type_integer(call, n)) {
    result = get_parameter(call, &n, &raw);
    if (result < 0) return result;
  } else {
    for (int i = 0; i < 2 && !is_last_parameter(call, n); ++i) {
      int error = 0;
      const char* text = get_parameter_as_astring(call, &n, &error);
      if (error < 0) return error;
      parts[i] = text;
      given[i] = true;
    }
  }
  if (clipboard_writer_stops(this, call, n, object, refused, &result)) return result;
  if (from_pool && html.empty()) return clipboard_post_result(call, ERROR_EOD);
  if (raw != 0)
    return clipboard_post_result(call, object->post(reinterpret_cast<const unsigned char*>(html.c_str()),
                                                    static_cast<int>(html.size()),
                                                    object->string_to_cf_type("cf_html")));
  return clipboard_post_result(call, object->post_html(html.c_str(), given[0] ? parts[0].c_str() : nullptr,
                                                       given[1] ? parts[1].c_str() : nullptr));
}

// Raw bytes under any format: a string without terminator, a wide string's
// units, or a pool's text.
int script::clipboard_set_data(sp_call_s* call) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_writing(call, &n, &object, &temporary);
  if (result < 0) return result;
  uint32_t format = 0;
  result = get_parameter(call, &n, &format);
  if (result < 0) return result;
  std::string bytes;
  int refused = 0;
  if (is_base_type_wstring(call, n)) {
    int error = 0;
    const wchar16* text = get_parameter_as_wstring(call, &n, &error);
    if (error < 0) return error;
    std::u16string wide(text);
    bytes.assign(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  } else if (is_base_type_handle(call, n)) {
    xStringPool* pool = find_pool_object(call->parameter[n].handle_value);
    mem_acd_s* block = pool == nullptr ? find_mem_object(call->parameter[n].handle_value) : nullptr;
    ++n;
    if (pool == nullptr && block == nullptr) {
      set_last_error("Bad source Data Object");
      refused = BAD_POOL_HANDLE;
    } else if (pool != nullptr && (bytes = pool_bytes(*pool)).empty()) {
      set_last_error("Pool is empty");
      refused = ERROR_EOD;
    } else if (block != nullptr && (!mem::is_allocated(block) || block->pointer == nullptr || block->used <= 0)) {
      set_last_error("Data Object is empty");
      refused = ERROR_EOD;
    } else if (block != nullptr) {
      bytes.assign(static_cast<const char*>(block->pointer),
                   static_cast<size_t>(block->used) * static_cast<size_t>(std::max(block->element_size, 1)));
    }
  } else {
    int error = 0;
    const char* text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    bytes = text;
  }
  if (clipboard_writer_stops(this, call, n, object, refused, &result)) return result;
  return clipboard_post_result(
      call, object->post(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), format));
}

// ---- Formats ----

// A format parameter: a dword id, or a code name of at most 255 characters
// (0 with *unknown set when the name names no format).
int script::clipboard_format_parameter(sp_call_s* call, int* n, clipboard* object, unsigned* format, bool* unknown) {
  *unknown = false;
  *format = 0;
  if (is_base_type_astring(call, *n)) {
    char name[CLIPBOARD_CODE_NAME_SIZE];
    int result = get_parameter(call, n, name, CLIPBOARD_CODE_NAME_SIZE);
    if (result < 0) return result;
    clipboard names;
    *format = (object != nullptr ? object : &names)->string_to_cf_type(name);
    *unknown = *format == 0;
    return 0;
  }
  uint32_t id = 0;
  int result = get_parameter(call, n, &id);
  *format = id;
  return result;
}

int script::clipboard_get_format_code(sp_call_s* call) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_reading(call, &n, &object, &temporary);
  if (result < 0) return result;
  char name[CLIPBOARD_CODE_NAME_SIZE];
  result = get_parameter(call, &n, name, CLIPBOARD_CODE_NAME_SIZE);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  clipboard names;
  unsigned format = names.string_to_cf_type(name);
  if (format == 0) {
    set_last_error(ERROR_SYNTAX);
    return set_return_value(call, static_cast<uint32_t>(ERROR_SYNTAX));
  }
  return set_return_value(call, static_cast<uint32_t>(format));
}

// Name (the system's registered name, else the description) or description.
int script::clipboard_format_text(sp_call_s* call, bool description) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_reading(call, &n, &object, &temporary);
  if (result < 0) return result;
  unsigned format = 0;
  bool unknown = false;
  result = clipboard_format_parameter(call, &n, object, &format, &unknown);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (unknown) {
    set_last_error(ERROR_SYNTAX);
    return set_return_value(call, "");
  }
  clipboard names;
  char text[CLIPBOARD_CODE_NAME_SIZE] = {};
  result = description ? names.get_format_description(format, text) : names.get_format_name(format, text);
  if (result < 0) {
    set_last_error(ERROR_SYNTAX);
    return set_return_value(call, description ? text : "");
  }
  return set_return_value(call, text);
}

int script::clipboard_get_format_name(sp_call_s* call) { return clipboard_format_text(call, false); }
int script::clipboard_get_format_desc(sp_call_s* call) { return clipboard_format_text(call, true); }

int script::clipboard_get_format_size(sp_call_s* call) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_reading(call, &n, &object, &temporary);
  if (result < 0) return result;
  unsigned format = 0;
  bool unknown = false;
  result = clipboard_format_parameter(call, &n, object, &format, &unknown);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (object == nullptr) return set_return_value(call, -1);
  if (unknown) {
    set_last_error(ERROR_SYNTAX);
    return set_return_value(call, -1);
  }
  int size = 0;
  result = object->get_data_size(format, &size);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, -1);
  }
  return set_return_value(call, size);
}

// One pair per format present: its code name and its registered name or
// description, in the clipboard's own order.
int script::clipboard_get_formats(sp_call_s* call) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int begun = clipboard_reader_call(call, &object, &temporary, nullptr);
  if (begun != 0) return begun < 0 ? begun : set_empty_cluster(call);
  auto map = std::make_unique<cb_enum_data_s>();
  int result = object->get_clipboard_map(map.get());
  if (result < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  if (map->entries[0].format == 0) {
    set_last_error(ERROR_EOD);
    return set_empty_cluster(call);
  }
  for (int i = 0; i < CB_ENUM_MAX && map->entries[i].format != 0; ++i) {
    char code[CLIPBOARD_CODE_NAME_SIZE];
    object->get_format_code(map->entries[i].format, code);
    result = set_return_cluster_pair(call, code, map->entries[i].name, 0);
    if (result < 0) return result;
  }
  return 0;
}

// The name of the application that put the data there; its code (0 when
// not known) is left as the last error.
int script::clipboard_get_application(sp_call_s* call) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int begun = clipboard_reader_call(call, &object, &temporary, nullptr);
  if (begun != 0) return begun < 0 ? begun : set_return_value(call, "");
  auto map = std::make_unique<cb_enum_data_s>();
  int result = object->get_clipboard_map(map.get());
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  set_last_error(static_cast<int>(map->source_code));
  return set_return_value(call, map->source_name);
}

int script::clipboard_register_format(sp_call_s* call) {
  int n = 0;
  char name[CLIPBOARD_CODE_NAME_SIZE];
  int result = get_parameter(call, &n, name, CLIPBOARD_CODE_NAME_SIZE);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  unsigned long id = 0;
  result = clipboard::register_format(name, &id);
  if (result < 0 || id == 0) {
    set_last_error(result < 0 ? result : ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF));
    return set_return_value(call, static_cast<uint32_t>(0));
  }
  return set_return_value(call, static_cast<uint32_t>(id));
}
