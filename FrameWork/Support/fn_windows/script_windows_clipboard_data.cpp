// Group 2's clipboard functions for binary data and tables: images and any
// format read into data objects (handle type 15) and written from data
// objects or byte arrays, and CSV read as a table and written from one.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/fn_windows/script_windows_clipboard_writer.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

namespace {

constexpr char DATA_OBJECT_CLASS[] = "CadrelMemObject";
constexpr int LABEL_SIZE = 16;
constexpr int BAD_SOURCE = static_cast<int>(0x85000006u);
constexpr int EMPTY_TABLE = static_cast<int>(0x87000002u);

// A new data object holding the bytes, labelled with its kind.
mem_acd_s* new_data_object(const std::string& bytes, const char* label, int* error) {
  auto block = std::make_unique<mem_acd_s>();
  block->flags = MEM_SILENT;
  char kind[LABEL_SIZE] = {};
  std::memcpy(kind, label, std::min(std::strlen(label), static_cast<size_t>(LABEL_SIZE - 1)));
  *error = mem::alloc(block.get(), 1, kind, DATA_OBJECT_CLASS, static_cast<int>(std::max<size_t>(bytes.size(), 1)), 1);
  if (*error < 0) return nullptr;
  if (!bytes.empty()) std::memcpy(block->pointer, bytes.data(), bytes.size());
  block->used = static_cast<int32_t>(bytes.size());
  return block.release();
}

void free_data_object(mem_acd_s* block) {
  if (mem::is_allocated(block)) mem::release(block);
  delete block;
}

}  // namespace

// ---- Readers ----

// A format's block into a new data object: with format_parameter the format
// (an id or a code name) comes after the optional handle and is not tested
// for first; otherwise `format` must be on the clipboard.
int script::clipboard_data_reader(sp_call_s* call, unsigned format, const char* label, bool format_parameter) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_reading(call, &n, &object, &temporary);
  if (result < 0) return result;
  bool unknown = false;
  if (format_parameter && (result = clipboard_format_parameter(call, &n, object, &format, &unknown)) < 0)
    return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (object == nullptr) return set_return_value(call, static_cast<void*>(nullptr));
  char code_name[CLIPBOARD_CODE_NAME_SIZE] = {};
  if (format_parameter) {
    if (unknown) {
      set_last_error(ERROR_SYNTAX);
      return set_return_value(call, "");
    }
    object->get_format_code(format, code_name);
    label = code_name;
  } else if (!clipboard::is_format_available(format)) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, "");
  }
  xStringPool pool;
  result = object->get_data(&pool, format);
  std::string bytes;
  if (result >= 0 && pool.get_pool_size() > 0 && pool.get_string_pointer(0) != nullptr)
    bytes.assign(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  mem_acd_s* block = result >= 0 ? new_data_object(bytes, label, &result) : nullptr;
  if (block == nullptr) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = register_object(block, SL_HANDLE_DATA, 0, 0)) < 0) {
    free_data_object(block);
    return result;
  }
  return set_return_value(call, static_cast<void*>(block));
}

int script::clipboard_get_dib(sp_call_s* call) {
  return clipboard_data_reader(call, win::CF_DIB, "DIBDataObject", false);
}
int script::clipboard_get_gif(sp_call_s* call) {
  clipboard names;
  return clipboard_data_reader(call, names.string_to_cf_type("cf_gif"), "GIFDataObject", false);
}
int script::clipboard_get_jpg(sp_call_s* call) {
  clipboard names;
  return clipboard_data_reader(call, names.string_to_cf_type("cf_jpg"), "JPGDataObject", false);
}
int script::clipboard_get_png(sp_call_s* call) {
  clipboard names;
  return clipboard_data_reader(call, names.string_to_cf_type("cf_png"), "PNGDataObject", false);
}
int script::clipboard_get_data(sp_call_s* call) { return clipboard_data_reader(call, 0, "", true); }

// The CSV block as a table of rows and fields.
int script::clipboard_get_csv_data(sp_call_s* call) {
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int begun = clipboard_reader_call(call, &object, &temporary, nullptr);
  if (begun != 0) return begun < 0 ? begun : set_empty_cluster(call);
  unsigned format = object->string_to_cf_type("cf_csv");
  if (!clipboard::is_format_available(format)) {
    set_last_error(ERROR_EOD);
    set_last_error("CSV format not available");
    return set_empty_cluster(call);
  }
  std::string bytes;
  int result = clipboard_read_block(object, format, &bytes);
  if (result < 0) {
    set_last_error(result);
    return set_empty_cluster(call);
  }
  std::string text = bytes.substr(0, bytes.find('\0'));
  if (text.empty()) return set_empty_cluster(call);
  result = set_return_cluster_csv(call, 0, 0, text.c_str(), nullptr, 0, 0);
  return result < 0 ? result : 0;
}

// ---- Writers ----

// The bytes of an image writer's data: a data object of the script, or a
// whole array of one-byte elements. *refused gets the code of a handle that
// is no usable data object (its message set).
static int bytes_parameter(script* s, sp_call_s* call, int* n, std::string* bytes, int* refused) {
  *refused = 0;
  if (s->is_last_parameter(call, *n)) {
    s->set_parameter_error(*n, "expected parameter");
    return SP_ERROR_MISSING;
  }
  if (s->is_base_type_handle(call, *n)) {
    mem_acd_s* block = s->find_mem_object(call->parameter[(*n)++].handle_value);
    if (block == nullptr) {
      s->set_last_error("Bad source Data Object");
      *refused = BAD_SOURCE;
    } else if (!mem::is_allocated(block) || block->pointer == nullptr || block->used <= 0) {
      s->set_last_error("Data Object is empty");
      *refused = ERROR_EOD;
    } else {
      int64_t size = static_cast<int64_t>(block->used) * std::max(block->element_size, 1);
      bytes->assign(static_cast<const char*>(block->pointer), static_cast<size_t>(size));
    }
    return 0;
  }
  // A byte variable that is not a whole array has no length of its own to
  // read: it is refused like any other parameter that is no buffer.
  int axes = 0;
  if (!s->is_parameter_array(call, *n, &axes) || s->is_parameter_unscripted_array(call, *n, nullptr) <= 0) {
    s->set_parameter_error(*n, "expected variable as buffer");
    return SP_ERROR_TYPE;
  }
  if (s->get_parameter_type_size(call, *n) != 1) {
    s->set_parameter_error(*n, "incorrect data type size");
    return SP_ERROR_TYPE;
  }
  int elements = s->get_array_elements(call, *n, 0);
  int size = 0;
  const void* data = s->get_parameter_read_pointer(call, n, &size);
  if (data == nullptr) return size < 0 ? size : ERROR_PARAMETER;
  bytes->assign(static_cast<const char*>(data), static_cast<size_t>(std::clamp(elements, 0, size)));
  return 0;
}

// ClipboardSetDIB, ClipboardSetGIF, ClipboardSetJPG and ClipboardSetPNG: the
// bytes posted unchecked under the writer's format.
int script::clipboard_bytes_writer(sp_call_s* call, unsigned (*format_of)(clipboard*)) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_writing(call, &n, &object, &temporary);
  if (result < 0) return result;
  std::string bytes;
  int refused = 0;
  if ((result = bytes_parameter(this, call, &n, &bytes, &refused)) < 0) return result;
  if (clipboard_writer_stops(this, call, n, object, refused, &result)) return result;
  return clipboard_post_result(
      call, object->post(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                         format_of(object)));
}

int script::clipboard_set_dib(sp_call_s* call) {
  return clipboard_bytes_writer(call, [](clipboard*) { return unsigned{win::CF_DIB}; });
}
int script::clipboard_set_gif(sp_call_s* call) {
  return clipboard_bytes_writer(call, [](clipboard* c) { return c->string_to_cf_type("cf_gif"); });
}
int script::clipboard_set_jpg(sp_call_s* call) {
  return clipboard_bytes_writer(call, [](clipboard* c) { return c->string_to_cf_type("cf_jpg"); });
}
int script::clipboard_set_png(sp_call_s* call) {
  return clipboard_bytes_writer(call, [](clipboard* c) { return c->string_to_cf_type("cf_png"); });
}

// A table (every field quoted, rows apart by a bare CR), a string or a pool.
int script::clipboard_set_csv(sp_call_s* call) {
  int n = 0;
  clipboard* object = nullptr;
  std::unique_ptr<clipboard> temporary;
  int result = clipboard_for_writing(call, &n, &object, &temporary);
  if (result < 0) return result;
  std::string text;
  int refused = 0;
  if (is_base_type_astring_array(call, 2, n)) {
    xStringPool table;
    table.set_new_lines_flag(0);  // rows end with a bare CR
    int rows = 0, columns = 0;
    if ((result = get_parameter_as_csv_table(call, n++, &table, &rows, &columns, 0)) < 0) return result;
    if (table.get_pool_size() > 0 && table.get_string_pointer(0) != nullptr)
      text.assign(table.get_string_pointer(0), static_cast<size_t>(table.get_pool_size()));
    if (text.empty()) refused = EMPTY_TABLE;
  } else if (is_base_type_astring(call, n) || is_base_type_handle(call, n)) {
    bool from_pool = false;
    if ((result = clipboard_text_parameter(call, &n, &text, &from_pool, &refused)) < 0) return result;
  } else {
    set_parameter_error(n, "expected 8-bit string, string[][] or handle value");
    return is_last_parameter(call, n) ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  if (clipboard_writer_stops(this, call, n, object, refused, &result)) return result;
  // A count of 0 posts one NUL byte.
  return clipboard_post_result(call, object->post(reinterpret_cast<const unsigned char*>(text.data()),
                                                  static_cast<int>(text.size()), object->string_to_cf_type("cf_csv")));
}

// ---- The clipboard viewer of a script dialog ----

// Absent or 0 joins the running dialog to the clipboard viewer chain (its
// clipboard_change function then runs on every change); non-zero leaves it.
int script::clipboard_attach_dialog(sp_call_s* call) {
  int n = 0, detach = 0;
  int result = get_optional_parameter(call, &n, &detach);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_basic_page* page = current_page;
  if (current_dialog_window == nullptr || page == nullptr) {
    set_last_error(sl_dialogs::NO_DIALOG);
    return set_return_code_value(call, sl_dialogs::NO_DIALOG);
  }
  if (detach == 0 && page->in_clipboard_chain) {
    set_last_error(sl_dialogs::NO_DIALOG);
    set_last_error("Already in Chain");
    return set_return_code_value(call, sl_dialogs::NO_DIALOG);
  }
  win::SetLastError(0);
  if (detach == 0) {
    page->next_clipboard_viewer = win::SetClipboardViewer(current_dialog_window);
    // Only a window that is gone stays out; the first notice the page gets
    // while joining may leave any error behind.
    page->in_clipboard_chain = win::IsWindow(current_dialog_window) != 0;
  } else {
    if (page->in_clipboard_chain) win::ChangeClipboardChain(current_dialog_window, page->next_clipboard_viewer);
    page->next_clipboard_viewer = nullptr;
    page->in_clipboard_chain = false;
  }
  uint32_t error = win::GetLastError();
  if (error == 0) return set_return_code_value(call, 0);
  int code = ERROR_WINDOWS_API | static_cast<int>(error & 0xFFFF);
  set_last_error(code);
  return set_return_code_value(call, code);
}
