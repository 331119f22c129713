// HTTP functions of group 15: connections held as HTTP Object handles, and
// GET into files and strings, form and multipart posts and raw requests,
// each on a given connection or on a one-shot one for the URL.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/fn_strings/script_internet_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int URL_LIMIT = 4095;    // 4,096 bytes with the terminator
constexpr int METHOD_LIMIT = 63;   // 64 bytes with the terminator
constexpr int HTTP_TEXT_LIMIT = 1048575;
constexpr int POST_READ_LIMIT = 2097151;
constexpr int POST_MORE_PROBE = 512;
constexpr int HTTP_ERROR_TEXT_SIZE = 1024;
// The thread's Windows error value for a handle that is no HTTP Object.
constexpr int INVALID_HTTP_HANDLE = static_cast<int>(0x80000006u);
constexpr int PLAIN_TEXT_TYPE = 6145;
constexpr const char* FILE_DATA_MARK = "%%FileData%%";
constexpr const char* IN_FILE = "(response in file)";

// Fetch options of HTTPGetFile and HTTPGetString.
constexpr int GET_NO_CACHE = 0x1;
constexpr int GET_NO_PROGRESS = 0x4;

void release_http(script*, void* object) { delete static_cast<http*>(object); }
int is_valid_http(const void* object) { return http::is_valid_class(static_cast<const http*>(object)); }

void register_http_kind() {
  static std::once_flag once;
  std::call_once(once, [] { sl_handles_s::kinds[SL_HANDLE_HTTP] = {release_http, is_valid_http}; });
}

// The optional connection: a first parameter of type handle.
struct http_target_s {
  void* handle = nullptr;
  bool given = false;
  std::string url;
  std::unique_ptr<uri_components_s> parts = std::make_unique<uri_components_s>();
};

int read_connection_and_url(script& s, sp_call_s* call, int* n, http_target_s* target) {
  if (s.is_base_type_handle(call, 0)) {
    int result = s.get_parameter(call, n, &target->handle);
    if (result < 0) return result;
    target->given = true;
  }
  return s.string_copied(call, n, URL_LIMIT, &target->url);
}

// An optional int that ends the list when absent.
int read_options(script& s, sp_call_s* call, int* n, int* options) {
  *options = 0;
  int result = s.get_optional_parameter(call, n, options);
  if (result < 0) return result;
  return s.check_last_parameter(call, *n);
}

// The text of the body a pool holds, up to its first NUL byte.
std::string pool_text(xStringPool& pool) {
  int size = pool.get_pool_size();
  if (size <= 0) return std::string();
  const char* text = pool.get_string_pointer(0);
  return std::string(text, strnlen(text, static_cast<size_t>(size)));
}

// The request target: the URL's path, then '?' and its query.
std::string target_of(const uri_components_s& parts) {
  std::string path = std::string("/") + parts.path;
  if (parts.query[0]) path += std::string("?") + parts.query;
  return path;
}

}  // namespace

http* script::find_http_object(const void* object) {
  register_http_kind();
  if (object == nullptr || get_object_type(object) != SL_HANDLE_HTTP) {
    set_last_error("Invalid HTTP Object Handle");
    set_last_error(INVALID_HTTP_HANDLE);
    return nullptr;
  }
  auto* found = static_cast<http*>(find_object(object, SL_HANDLE_HTTP));
  if (found == nullptr) {
    set_last_error("Invalid HTTP Class");
    set_last_error(INVALID_HTTP_HANDLE);
  }
  return found;
}

namespace {

// The connection of a request, or a one-shot object for the URL. Failures
// have set the last error; `failure` is the code the value reports.
struct http_session_s {
  http* object = nullptr;
  std::unique_ptr<http> own;
  int failure = 0;
};

int take_connection(script& s, http_target_s& target, http_session_s* session) {
  session->object = s.find_http_object(target.handle);
  if (session->object == nullptr) return session->failure = INVALID_HTTP_HANDLE;
  const uri_components_s& parts = *target.parts;
  // A URL that names a server must name the connection's, byte for byte.
  const char* host = parts.host[0] ? parts.host : parts.authority;
  if (parts.authority[0] && std::strcmp(host, session->object->server_name) != 0) {
    s.set_last_error(ERROR_CONTEXT);
    s.set_last_error("Conflict in authority");
    session->object = nullptr;
    return session->failure = ERROR_CONTEXT;
  }
  return 0;
}

int connect_one_shot(script& s, http_target_s& target, http_session_s* session) {
  session->own = std::make_unique<http>();
  session->own->no_cache = 1;
  char error_text[HTTP_ERROR_TEXT_SIZE] = "";
  int result = session->own->connect(target.parts.get(), error_text);
  if (result < 0) {
    s.set_last_error(result);
    s.set_last_error("%s", error_text);
    session->own.reset();
    return session->failure = result;
  }
  session->object = session->own.get();
  return 0;
}

int open_session(script& s, http_target_s& target, http_session_s* session) {
  return target.given ? take_connection(s, target, session) : connect_one_shot(s, target, session);
}

// Keeps the script's progress window on a connection for one request.
struct progress_hold {
  http* object;
  progress_hold(http* connection, ::progress* window) : object(connection) { object->progress = window; }
  ~progress_hold() { object->progress = nullptr; }
};

}  // namespace

int script::http_open_connection(sp_call_s* call) {
  int n = 0, options = 0;
  std::string url;
  int result = string_copied(call, &n, URL_LIMIT, &url);
  if (result >= 0) result = read_options(*this, call, &n, &options);
  if (result < 0) return result;
  auto parts = std::make_unique<uri_components_s>();
  result = file::get_uri_components(url.c_str(), parts.get());
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  register_http_kind();
  auto object = std::make_unique<http>();
  char error_text[HTTP_ERROR_TEXT_SIZE] = "";
  result = object->connect(parts.get(), error_text);
  if (result < 0) {
    set_last_error(result);
    set_last_error("%s", error_text);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  object->no_cache = (options & HTTP_NO_CACHE) ? 1 : 0;
  object->no_cookies = (options & HTTP_NO_COOKIES) ? 1 : 0;
  object->no_auth_dialog = (options & HTTP_NO_AUTH_DLG) ? 1 : 0;
  result = register_object(object.get(), SL_HANDLE_HTTP, call->result.statement, 0);
  if (result < 0) return result;
  return set_return_value(call, static_cast<void*>(object.release()));
}

// HTTPGetFile and HTTPGetString: a GET whose body goes to a file or a pool.
namespace {

struct get_request_s {
  http_target_s target;
  int options = 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  xStringPool* pool = nullptr;
  char error_text[HTTP_ERROR_TEXT_SIZE] = "";
};

int fetch(script& s, ::progress* window, get_request_s* request, int* failure) {
  http_target_s& target = request->target;
  const uri_components_s& parts = *target.parts;
  const char* query = parts.query[0] ? parts.query : nullptr;
  bool quiet = (request->options & GET_NO_PROGRESS) != 0;
  if (target.given) {
    http_session_s session;
    if (open_session(s, target, &session) < 0) return *failure = session.failure;
    progress_hold hold(session.object, quiet ? nullptr : window);
    std::string path = std::string("/") + parts.path;
    return request->pool ? session.object->get_to_pool(path.c_str(), query, request->pool, request->error_text)
                         : session.object->get_to_file(path.c_str(), query, request->file, request->error_text);
  }
  http one_shot;
  one_shot.no_cache = (request->options & GET_NO_CACHE) ? 1 : 0;
  progress_hold hold(&one_shot, quiet ? nullptr : window);
  return request->pool ? one_shot.quick_get_pool(target.parts.get(), request->pool, request->error_text, 0)
                       : one_shot.quick_get_file(target.parts.get(), request->file, request->error_text, 0);
}

}  // namespace

int script::http_get_file(sp_call_s* call) {
  int n = 0;
  get_request_s request;
  std::string name;
  int result = read_connection_and_url(*this, call, &n, &request.target);
  if (result >= 0) result = string_copied(call, &n, URL_LIMIT, &name);
  if (result >= 0) result = read_options(*this, call, &n, &request.options);
  if (result < 0) return result;
  // 1. The local file is made (or emptied) first, whatever follows.
  file_object local;
  local.c_flags |= file_object::FOC_SILENT;
  int code = 0;
  local.create(name.c_str(), 0, &code, nullptr);
  if (code < 0) return set_return_value(call, static_cast<uint32_t>(code));
  // 2. The URL's parts.
  result = file::get_uri_components(request.target.url.c_str(), request.target.parts.get());
  if (result < 0) {
    set_last_error(result);
    set_last_error("Error in URL components");
    return set_return_value(call, static_cast<uint32_t>(result));
  }
  // 3 and 4. The fetch; a failed one leaves what it wrote.
  request.file = local.handle;
  int failure = 0;
  result = fetch(*this, progress_state.object, &request, &failure);
  if (failure < 0) return set_return_value(call, static_cast<uint32_t>(failure));
  if (result < 0) {
    set_last_error(result);
    set_last_error("%s", request.error_text);
  }
  local.close();
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::http_get_string(sp_call_s* call) {
  int n = 0;
  get_request_s request;
  int result = read_connection_and_url(*this, call, &n, &request.target);
  if (result >= 0) result = read_options(*this, call, &n, &request.options);
  if (result < 0) return result;
  result = file::get_uri_components(request.target.url.c_str(), request.target.parts.get());
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  xStringPool pool("HTTPGetString");
  request.pool = &pool;
  int failure = 0;
  result = fetch(*this, progress_state.object, &request, &failure);
  if (failure < 0) return set_return_value(call, "");
  if (result < 0) {
    set_last_error(result);
    set_last_error("%s", request.error_text);
    return set_return_value(call, "");
  }
  set_last_error(result);  // the status code
  std::string body = pool_text(pool);
  return set_return_value(call, body.c_str(), static_cast<int>(body.size()));
}

// ---- HTTPPost ----

namespace {

struct post_request_s {
  http_target_s target;
  int fields_slot = 0;
  void* upload_handle = nullptr;
  std::string upload_name;
  bool has_upload = false;
  bool upload_by_name = false;
  void* result_handle = nullptr;
  std::string form;
  std::string file_field;
};

int read_post_parameters(script& s, sp_call_s* call, post_request_s* post) {
  int n = 0;
  int result = read_connection_and_url(s, call, &n, &post->target);
  if (result < 0) return result;
  if (!s.is_base_type_astring_array(call, 1, n)) {
    s.set_parameter_error(n, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  post->fields_slot = n++;
  if (s.is_last_parameter(call, n)) return 0;
  // The upload: a Basic File Object's handle or a file name; the integer 0
  // (the null handle) gives none, so that a result file can follow.
  if (s.is_base_type_handle(call, n) || s.is_base_type_integer(call, n)) {
    result = s.get_parameter(call, &n, &post->upload_handle);
    post->has_upload = post->upload_handle != nullptr;
  } else {
    char name[4096] = "";
    result = s.get_parameter(call, &n, name, sizeof name);
    post->upload_name = name;
    post->has_upload = post->upload_by_name = true;
  }
  if (result < 0) return result;
  if (s.is_last_parameter(call, n)) return 0;
  // The result file: a handle or the integer 0.
  result = s.get_parameter(call, &n, &post->result_handle);
  if (result < 0) return result;
  return s.check_last_parameter(call, n);
}

// Step 3 and 4: the form text from the array. 0, or the failure already
// set as the last error.
int build_form(script& s, sp_call_s* call, post_request_s* post) {
  variable_pool* pool = call->parameter[post->fields_slot].pool;
  int entry = call->parameter[post->fields_slot].variable_index;
  int count = pool->get_array_used_elements(entry, 0);
  int file_element = -1;
  for (int i = 0; i < count; ++i) {
    char key[VP_KEY_SIZE] = "";
    if (pool->array_key_get_name(entry, 0, i, key) < 0 || key[0] == 0) {
      s.set_last_error(ERROR_RANGE | i);
      s.set_last_error("Key name as parameter name required");
      return ERROR_RANGE | i;
    }
    const char* given = s.get_array_parameter_as_astring(call, post->fields_slot, i, -1, -1);
    std::string value = given ? given : "";
    if (value.size() * 3 > static_cast<size_t>(HTTP_TEXT_LIMIT)) {
      s.set_last_error(ERROR_OVERFLOW | i);
      return ERROR_OVERFLOW | i;
    }
    if (value == FILE_DATA_MARK) {
      if (file_element >= 0) {
        s.set_last_error(ERROR_RANGE | i);
        s.set_last_error("%s", "%%FileData%% is already defined");
        return ERROR_RANGE | i;
      }
      file_element = i;
      post->file_field = key;
    }
    if (!post->has_upload) {
      std::string encoded(value.size() * 3 + 1, '\0');
      file::encode_uri_component(value.c_str(), encoded.data(), static_cast<int>(encoded.size()));
      value = encoded.c_str();
    }
    if (i) post->form += '&';
    post->form += std::string(key) + "=" + value;
  }
  if (file_element >= 0 && !post->has_upload) {
    s.set_last_error(ERROR_CONTEXT);
    s.set_last_error("Failure to provide file for FileData");
    return ERROR_CONTEXT;
  }
  if (file_element < 0 && post->has_upload) {
    s.set_last_error(ERROR_CONTEXT);
    s.set_last_error("Failure to defeine FileData");
    return ERROR_CONTEXT;
  }
  return 0;
}

// Step 11: one read of up to 2 MB, then a probe for more.
int read_answer(script& s, http* connection, std::string* body) {
  std::unique_ptr<char[]> buffer(new char[POST_READ_LIMIT + 1]);
  int count = POST_READ_LIMIT, done = 0;
  // The client hands out what arrived so far: read until the buffer is
  // full or the answer ends.
  int result = 0;
  while (done < POST_READ_LIMIT) {
    count = POST_READ_LIMIT - done;
    result = connection->read(buffer.get() + done, &count);
    if (result < 0) break;
    done += count;
  }
  if (done == 0) {
    int code = result == ERROR_EOD || result >= 0 ? ERROR_EOD : (ERROR_FILE | ERROR_CT_WINDOWS | (result & 0xFFFF));
    s.set_last_error(code);
    s.set_last_error("Error during return read from server");
    return code;
  }
  buffer[done] = 0;
  char probe[POST_MORE_PROBE];
  count = POST_MORE_PROBE;
  if (done == POST_READ_LIMIT && connection->read(probe, &count) >= 0 && count > 0) {
    s.set_last_error(ERROR_OVERFLOW);
    s.set_last_error("Data exceeded 1mb");
  }
  body->assign(buffer.get(), std::strlen(buffer.get()));
  return 0;
}

}  // namespace

int script::http_post(sp_call_s* call) {
  post_request_s post;
  int result = read_post_parameters(*this, call, &post);
  if (result < 0) return result;
  // 1. The result file.
  file_object* result_file = nullptr;
  if (post.result_handle != nullptr) {
    result_file = find_file_object(post.result_handle);
    if (result_file == nullptr) {
      set_last_error(ERROR_FILE | 6);
      set_last_error("Invalid result file object handle");
      return set_return_value(call, "");
    }
  }
  // 2 to 4. The URL and the form.
  result = file::get_uri_components(post.target.url.c_str(), post.target.parts.get());
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  if (build_form(*this, call, &post) < 0) return set_return_value(call, "");
  // 5. The upload.
  file_object* upload = nullptr;
  std::unique_ptr<file_object> opened;
  if (post.has_upload && !post.upload_by_name) {
    upload = find_file_object(post.upload_handle);
    if (upload == nullptr) {
      set_last_error(ERROR_FILE | 6);
      set_last_error("Invalid file handle");
      return set_return_value(call, "");
    }
  } else if (post.has_upload) {
    opened = std::make_unique<file_object>();
    opened->c_flags |= file_object::FOC_SILENT;
    int code = 0;
    opened->open(post.upload_name.c_str(), 0, &code, nullptr);
    if (code < 0) {
      set_last_error(code);
      set_last_error("Error opening file name");
      return set_return_value(call, "");
    }
    upload = opened.get();
  }
  // 6 and 7. The connection, with the progress window for the request.
  http_session_s session;
  if (open_session(*this, post.target, &session) < 0) return set_return_value(call, "");
  progress_hold hold(session.object, progress_state.object);
  // 8 and 9. The request.
  std::string target = target_of(*post.target.parts);
  if (upload != nullptr) {
    const char* path = upload->file_name;
    int type = file_types::get_file_type_by_extension(path);
    result = session.object->post_file(target.c_str(), post.form.c_str(), path, upload->handle,
                                       type > 0 ? type : PLAIN_TEXT_TYPE, nullptr, post.file_field.c_str());
  } else {
    result = session.object->post(target.c_str(), post.form.c_str(), nullptr);
  }
  if (result < 0) {
    set_last_error(result);
    set_last_error("Error during POST");
    return set_return_value(call, "");
  }
  // 10. Into the result file.
  if (result_file != nullptr) {
    result_file->set_position(0);
    result = session.object->read(result_file->handle);
    if (result < 0) {
      set_last_error(result);
      set_last_error("Error during return read from server");
      return set_return_value(call, "");
    }
    return set_return_value(call, IN_FILE);
  }
  // 11. Into the value.
  std::string body;
  if (read_answer(*this, session.object, &body) < 0) return set_return_value(call, "");
  return set_return_value(call, body.c_str(), static_cast<int>(body.size()));
}

// ---- HTTPRawRequest ----

namespace {

struct raw_request_s {
  http_target_s target;
  std::string method = "GET";
  std::string headers;
  std::string body;
  void* result_handle = nullptr;
};

int read_text_parameter(script& s, sp_call_s* call, int* n, std::string* out) {
  std::string buffer(HTTP_TEXT_LIMIT + 1, '\0');
  int result = s.get_parameter(call, n, buffer.data(), HTTP_TEXT_LIMIT + 1);
  if (result >= 0) out->assign(buffer.c_str());
  return result;
}

int read_raw_parameters(script& s, sp_call_s* call, raw_request_s* raw) {
  int n = 0;
  if (s.is_base_type_handle(call, 0)) {
    int result = s.get_parameter(call, &n, &raw->target.handle);
    if (result < 0) return result;
    raw->target.given = true;
  }
  int error = 0;
  const char* url = s.get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  raw->target.url = url;
  int result = 0;
  if (!s.is_last_parameter(call, n)) {
    std::string method;
    result = s.string_copied(call, &n, METHOD_LIMIT, &method);
    if (result < 0) return result;
    if (!method.empty()) raw->method = method;
  }
  if (!s.is_last_parameter(call, n) && (result = read_text_parameter(s, call, &n, &raw->headers)) < 0) return result;
  if (!s.is_last_parameter(call, n) && (result = read_text_parameter(s, call, &n, &raw->body)) < 0) return result;
  if (!s.is_last_parameter(call, n)) {
    result = s.get_parameter(call, &n, &raw->result_handle);
    if (result < 0) return result;
  }
  return s.check_last_parameter(call, n);
}

// The body in a temporary file that goes when the call ends.
struct body_file {
  file_object file;
  char name[4096] = "";
  ~body_file() {
    file.close();
    if (name[0]) file::delete_file(name);
  }
  int make(const std::string& body) {
    int result = file::get_temp_filename(name, "tmp", "HTTPRawRequest");
    if (result < 0) return result;
    file.c_flags |= file_object::FOC_SILENT;
    int code = 0;
    file.create(name, 0, &code, nullptr);
    if (code < 0) return code;
    if (!body.empty() && (result = file.write(body.data(), static_cast<int>(body.size()))) < 0) return result;
    return file.set_position(0);
  }
};

}  // namespace

int script::http_raw_request(sp_call_s* call) {
  raw_request_s raw;
  int result = read_raw_parameters(*this, call, &raw);
  if (result < 0) return result;
  // 1 and 2. The URL and the result file.
  result = file::get_uri_components(raw.target.url.c_str(), raw.target.parts.get());
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, "");
  }
  file_object* result_file = nullptr;
  if (raw.result_handle != nullptr && (result_file = find_file_object(raw.result_handle)) == nullptr) {
    set_last_error(ERROR_FILE | 6);
    set_last_error("Invalid result file object handle");
    return set_return_value(call, "");
  }
  // 3. The body.
  body_file body;
  result = body.make(raw.body);
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, "");
  }
  // 4 and 5. The connection and the request. The target is the URL as
  // given; one that names a server is sent as its path and query, which is
  // what a server reads from the whole URL.
  http_session_s session;
  if (open_session(*this, raw.target, &session) < 0) return set_return_value(call, "");
  progress_hold hold(session.object, progress_state.object);
  std::string target = raw.target.parts->authority[0] ? target_of(*raw.target.parts) : raw.target.url;
  result = session.object->request_raw(target.c_str(), raw.method.c_str(), body.file.handle,
                                       raw.headers.empty() ? nullptr : raw.headers.c_str(), "*/*");
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, "");
  }
  // 6. The answer.
  if (result_file != nullptr) {
    result_file->set_position(0);
    result = session.object->read(result_file->handle);
    if (result < 0) {
      set_last_error(result);
      set_last_error("Error during return read from server");
      return set_return_value(call, "");
    }
    return set_return_value(call, IN_FILE);
  }
  xStringPool pool("HTTPRawRequest");
  result = session.object->read(&pool);
  if (result < 0) {
    sl_internet::set_windows_error(*this, result);
    return set_return_value(call, "");
  }
  std::string text = pool_text(pool);
  return set_return_value(call, text.c_str(), static_cast<int>(text.size()));
}
