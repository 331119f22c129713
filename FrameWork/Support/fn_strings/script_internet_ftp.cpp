// FTP functions of group 15: connections held as FTP Object handles, remote
// folders and files, transfers, sizes and the name-by-name listing walk.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int HOST_LIMIT = 4095;       // 4,096 bytes with the terminator
constexpr int CREDENTIAL_LIMIT = 127;  // 128 bytes with the terminator
constexpr int BAD_HANDLE = ERROR_FILE | 6;
constexpr int FTP_ERROR_TEXT_SIZE = 1024;
constexpr int LISTED_NAME_SIZE = 1024;  // more than a listed name takes

void release_ftp(script*, void* object) { delete static_cast<ftp*>(object); }
int is_valid_ftp(const void* object) { return static_cast<const ftp*>(object)->object_size == sizeof(ftp) ? 1 : 0; }

void register_ftp_kind() {
  static std::once_flag once;
  std::call_once(once, [] { sl_handles_s::kinds[SL_HANDLE_FTP] = {release_ftp, is_valid_ftp}; });
}

// Overwrites a copy of a password or user name before it is freed.
void wipe(std::string* text) {
  volatile char* at = text->data();
  for (size_t i = 0; i < text->size(); ++i) at[i] = 0;
}

// The handle (a handle or the integer 0, the null handle), then the names a function takes,
// read in place, then nothing.
int read_handle_and_names(script& s, sp_call_s* call, void** handle, const char** names, int count) {
  int n = 0;
  int result = s.get_parameter(call, &n, handle);
  if (result < 0) return result;
  for (int i = 0; i < count; ++i) {
    int error = 0;
    names[i] = s.get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  }
  return s.check_last_parameter(call, n);
}

}  // namespace

ftp* script::find_ftp_object(const void* object) {
  register_ftp_kind();
  return static_cast<ftp*>(find_object(object, SL_HANDLE_FTP));
}

namespace {

// A failed operation: its code and the server's or the system's text.
void set_ftp_error(script& s, int code) {
  char text[FTP_ERROR_TEXT_SIZE] = "";
  internet::translate_internet_error(code, text);
  s.set_last_error(code);
  s.set_last_error("%s", text);
}

// The frame of the functions that answer 0 or the error code.
int run_dword(script& s, sp_call_s* call, int count, int (*work)(ftp* connection, const char** names)) {
  void* handle = nullptr;
  const char* names[2] = {nullptr, nullptr};
  int result = read_handle_and_names(s, call, &handle, names, count);
  if (result < 0) return result;
  ftp* connection = s.find_ftp_object(handle);
  if (connection == nullptr) {
    s.set_last_error(BAD_HANDLE);
    return s.set_return_value(call, static_cast<uint32_t>(BAD_HANDLE));
  }
  result = work(connection, names);
  if (result < 0) {
    set_ftp_error(s, result);
    return s.set_return_value(call, static_cast<uint32_t>(result));
  }
  return s.set_return_value(call, 0u);
}

}  // namespace

int script::ftp_open_connection(sp_call_s* call) {
  int n = 0;
  std::string host, user = "anonymous", password;
  int port = 21, passive = 0;
  // Missing optional parameters end the list.
  int result = string_copied(call, &n, HOST_LIMIT, &host);
  if (result >= 0 && !is_last_parameter(call, n)) result = string_copied(call, &n, CREDENTIAL_LIMIT, &user);
  if (result >= 0 && !is_last_parameter(call, n)) result = string_copied(call, &n, CREDENTIAL_LIMIT, &password);
  if (result >= 0 && !is_last_parameter(call, n)) result = get_parameter(call, &n, &port);
  if (result >= 0 && !is_last_parameter(call, n)) result = get_parameter(call, &n, &passive);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) {
    wipe(&password);
    return result;
  }
  register_ftp_kind();
  auto connection = std::make_unique<ftp>();
  int port_number = static_cast<uint16_t>(port) ? static_cast<uint16_t>(port) : 21;
  result = connection->connect(host.c_str(), user.c_str(), password.c_str(), port_number, passive);
  wipe(&user);
  wipe(&password);
  if (result < 0) {
    set_ftp_error(*this, result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  result = register_object(connection.get(), SL_HANDLE_FTP, call->result.statement, 0);
  if (result < 0) return result;
  return set_return_value(call, static_cast<void*>(connection.release()));
}

int script::ftp_create_folder(sp_call_s* call) {
  return run_dword(*this, call, 1, [](ftp* c, const char** names) { return c->create_directory(names[0]); });
}

int script::ftp_delete_folder(sp_call_s* call) {
  return run_dword(*this, call, 1, [](ftp* c, const char** names) { return c->delete_directory(names[0]); });
}

int script::ftp_delete_file(sp_call_s* call) {
  return run_dword(*this, call, 1, [](ftp* c, const char** names) { return c->delete_file(names[0]); });
}

int script::ftp_get_file(sp_call_s* call) {
  return run_dword(*this, call, 2, [](ftp* c, const char** names) { return c->get_file(names[0], names[1]); });
}

int script::ftp_put_file(sp_call_s* call) {
  return run_dword(*this, call, 2, [](ftp* c, const char** names) { return c->put_file(names[0], names[1]); });
}

int script::ftp_rename_file(sp_call_s* call) {
  return run_dword(*this, call, 2, [](ftp* c, const char** names) { return c->rename_file(names[0], names[1]); });
}

int script::ftp_get_file_size(sp_call_s* call) {
  void* handle = nullptr;
  const char* name = nullptr;
  int result = read_handle_and_names(*this, call, &handle, &name, 1);
  if (result < 0) return result;
  ftp* connection = find_ftp_object(handle);
  if (connection == nullptr) {
    set_last_error(BAD_HANDLE);
    return set_return_value(call, static_cast<int64_t>(-1));
  }
  uint64_t size = 0;
  result = connection->get_file_size(name, &size);
  if (result < 0) {
    set_ftp_error(*this, result);
    return set_return_value(call, static_cast<int64_t>(-1));
  }
  return set_return_value(call, static_cast<int64_t>(size));
}

int script::ftp_get_first_filename(sp_call_s* call) {
  void* handle = nullptr;
  const char* pattern = nullptr;
  int result = read_handle_and_names(*this, call, &handle, &pattern, 1);
  if (result < 0) return result;
  ftp* connection = find_ftp_object(handle);
  if (connection == nullptr) {
    set_last_error(BAD_HANDLE);
    return set_return_value(call, "");
  }
  char name[LISTED_NAME_SIZE] = "";
  result = connection->get_first_filename(pattern, name);
  if (result < 0) {
    set_ftp_error(*this, result);
    return set_return_value(call, "");
  }
  return set_return_value(call, name);
}

int script::ftp_get_next_filename(sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle_and_names(*this, call, &handle, nullptr, 0);
  if (result < 0) return result;
  ftp* connection = find_ftp_object(handle);
  if (connection == nullptr) {
    set_last_error(BAD_HANDLE);
    return set_return_value(call, "");
  }
  char name[LISTED_NAME_SIZE] = "";
  result = connection->get_next_filename(name);
  if (result < 0) {
    set_ftp_error(*this, result);
    return set_return_value(call, "");
  }
  return set_return_value(call, name);
}
