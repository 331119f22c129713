// edit_object: text collected for an edit window in a string pool or a
// temporary file, handed back to the caller's pool.
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Text added in pieces is read back as a whole by get_object_data. The bits in object_flags tie
// the methods together: they record whether the object made its own pool and whether a temporary
// file exists, and both reading and clean-up go by them. Once the file has been made, reading goes
// to it and no longer looks at the pool. The size and tag stamped by the constructor are what
// object_check compares.
constexpr char EDIT_OBJECT_TAG[16] = "edit_object";

}  // namespace

edit_object::edit_object()
    : class_size(EDIT_OBJECT_SIZE),
      class_tag{},
      window_fields{},
      object_flags(0),
      object_pool(nullptr),
      temp_file_name{},
      temp_file(INVALID_HANDLE_VALUE),
      window_words{},
      edit_window(nullptr) {
  std::memcpy(class_tag, EDIT_OBJECT_TAG, sizeof class_tag);
}

edit_object::~edit_object() {
  // SendMessageA returns after the window has handled the close, so the window is gone through
  // while the pool and file below still exist.
  if (edit_window != nullptr && win::IsWindow(edit_window)) win::SendMessageA(edit_window, WM_MDI_CLOSE_FORCE, 0, 0);
  if (temp_file != INVALID_HANDLE_VALUE) file::close(temp_file);
  // A pool that this object did not create lacks the flag and is left to its owner.
  if (object_flags & EO_OWNS_POOL) delete object_pool;
  // The two writes after this go through volatile pointers, since the compiler could otherwise
  // drop stores to a dying object. They spoil the stamp that object_check compares.
  object_pool = nullptr;
  *static_cast<volatile uint32_t*>(&class_size) = 0;
  *static_cast<volatile char*>(&class_tag[0]) = 0;
}

int edit_object::edit_cancel() { return 0; }
int edit_object::edit_complete() { return 0; }
int edit_object::edit_save() { return 0; }

// The stamp is read from memory that may hold no edit object at all, so the
// sanitizer's object-type check is off.
[[gnu::no_sanitize("vptr")]] int edit_object::object_check(const edit_object* object) {
  // The size is compared before the tag; the tag is then compared over its full 16 bytes, so the
  // zero padding counts too.
  if (object == nullptr || object->class_size != EDIT_OBJECT_SIZE) return ERROR_PARAMETER;
  return std::memcmp(object->class_tag, EDIT_OBJECT_TAG, sizeof object->class_tag) == 0 ? 0 : ERROR_PARAMETER;
}

int edit_object::add_data_to_pool(const char* text, int length) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (object_pool == nullptr) {
    object_pool = new xStringPool("edit_object");
    object_flags |= EO_OWNS_POOL;
  }
  // A length of -1 means measure the text, and here the closing zero is counted: "abc" gives 4.
  if (length == -1) length = static_cast<int>(std::strlen(text)) + 1;
  if (length < 0) return ERROR_PARAMETER;
  int result = object_pool->pool_realloc(length);
  if (result < 0) return result;
  return object_pool->append_string(text, length);
}

int edit_object::add_data_to_temp_file(const char* text, int length) {
  if (text == nullptr) return ERROR_PARAMETER;
  // The flag, not the handle, tells whether the file exists, because the handle is closed again
  // after each write.
  if (!(object_flags & EO_MADE_TEMP_FILE)) {
    temp_file_name[0] = 0;
    int error = 0;
    temp_file = file::create(temp_file_name, file::FO_TEMP_FILE, &error, "edit_object");
    if (temp_file == INVALID_HANDLE_VALUE) {
      mb::internal("edit_object::add_data_to_temp_file", 1, error & 0xFFFF);
      temp_file_name[0] = 0;
      // Callers test for a code below zero, so an error value of zero or more is replaced by
      // ERROR_FILE.
      return error < 0 ? error : ERROR_FILE;
    }
    object_flags |= EO_MADE_TEMP_FILE;
  } else if (temp_file == INVALID_HANDLE_VALUE) {
    int error = 0;
    temp_file = file::open(temp_file_name, file::FO_WRITE, &error);
    if (temp_file == INVALID_HANDLE_VALUE) return error < 0 ? error : ERROR_FILE;
    // A later piece must follow the earlier ones, so the position moves to the end before the
    // write.
    file::set_position_end(temp_file);
  }
  // Unlike the pool, the file gets no closing zero ("abc" gives 3), so the pieces join into one
  // text.
  if (length == -1) length = static_cast<int>(std::strlen(text));
  int result = length > 0 ? file::write(temp_file, text, length) : 0;
  file::close(temp_file);
  temp_file = INVALID_HANDLE_VALUE;
  return result;
}

int edit_object::get_object_data(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  if (object_flags & EO_MADE_TEMP_FILE) {
    xStringPool scratch("edit_object_read");
    int result = temp_file != INVALID_HANDLE_VALUE ? scratch.append_from_file(temp_file, 0, -1)
                                                    : scratch.append_from_file(temp_file_name);
    if (result < 0) return result;
    scratch.terminate();
    const char* text = scratch.get_pool_size() > 0 ? scratch.get_string_pointer(0) : "";
    // Deleting characters can only shorten the text, so its length plus the closing zero is room
    // enough.
    std::string kept(std::strlen(text) + 1, '\0');
    xString::copy_delete_newlines(text, kept.data(), 0);
    // The length is measured again because kept still has the size of the text before the
    // deletion.
    return pool->append_string(kept.c_str(), static_cast<int>(std::strlen(kept.c_str())) + 1);
  }
  if (object_pool != nullptr) {
    const int size = object_pool->get_pool_size();
    // An empty pool is a success with nothing to append; having neither pool nor file is the error
    // below.
    if (size == 0) return 0;
    return pool->append_string(object_pool->get_string_pointer(0), size);
  }
  mb::internal("edit_object::get_object_data", 1, -1);
  return ERROR_CONDITION;
}
