// The HTTP client: one object is one connection to one server through the
// process-wide internet session; GET, POST, multipart uploads and raw
// requests, with the reply read into buffers, pools, memory blocks or files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win_types.h"

class progress;
class xStringPool;
struct uri_components_s;
namespace platform {
class http_transport;
}

// Cache-Control directives of a reply: a presence flag and a value each.
struct http_cache_pair_s {
  uint8_t present;
  int32_t value;
};
struct http_cache_s {
  http_cache_pair_s max_age, s_maxage, no_cache, must_revalidate, proxy_revalidate, no_store, is_private, is_public,
      must_understand, reserved, immutable, stale_while_revalidate, stale_if_error;
};

// SDK flags that the script layer turns into the options below.
constexpr int HTTP_NO_CACHE = 0x1;
constexpr int HTTP_NO_COOKIES = 0x2;
constexpr int HTTP_NO_AUTH_DLG = 0x4;

class http;
// The credentials dialog for a 401 or 407 answer: fills the object's
// user_name and password and answers ERROR_INTERNET_FORCE_RETRY to send the
// request again, anything else to keep the answer. The windowed layer
// installs it; without one the answer is kept.
constexpr int ERROR_INTERNET_FORCE_RETRY = 12032;
typedef int (*http_auth_prompt)(http* object, int status);

class http {
 public:
  http();
  ~http();
  http(const http&) = delete;
  http& operator=(const http&) = delete;

  static int is_valid_class(const http* object);

  int connect();
  int connect(const uri_components_s* components, char* error_text);
  int disconnect();
  static int end_session();
  int set_timeout(uint32_t receive_ms, uint32_t send_ms);

  // headers: further request lines ("Name: value", CR LF separated) or null.
  int get(const char* object_name, const char* query = nullptr, const char* referrer = nullptr,
          const char* headers = nullptr);
  // Bounds of the requests that follow (0: none): the size of a reply's
  // body, the time of the whole transfer, and a lowest speed in bytes a
  // second held for low_speed_seconds. A transfer past one fails.
  int set_transfer_limits(int64_t max_body_bytes, uint32_t total_ms, uint32_t low_speed_bytes,
                          uint32_t low_speed_seconds);
  int post(const char* object_name, const char* form_data = nullptr, const char* referrer = nullptr);
  int get_to_pool(const char* object_name, const char* query, xStringPool* pool, char* error_text);
  int get_to_file(const char* object_name, const char* query, HANDLE file, char* error_text);
  int quick_get_pool(const char* url, xStringPool* pool, char* error_text, int mode);
  int quick_get_pool(const uri_components_s* components, xStringPool* pool, char* error_text, int mode);
  int quick_get_file(const char* url, HANDLE file, char* error_text, int mode);
  int quick_get_file(const uri_components_s* components, HANDLE file, char* error_text, int mode);
  static int simple_get_file(const char* url, xStringPool* pool, int no_cache);
  static int simple_get_file(const char* url, HANDLE file, char* error_text, int mode, int no_cache);
  static int simple_get_file(const uri_components_s* components, HANDLE file, char* error_text, int mode,
                             int no_cache);

  int read(void* buffer, int* count);
  int read(xStringPool* pool);
  int read(mem_acd_s* block);
  int read(HANDLE file);
  int read_header(const char* name, char* value, int size, uint32_t* index = nullptr);
  int get_cache_info(http_cache_s* cache);

  int get_cookie(const char* name, char* value, int size);
  static int get_cookie(const char* url, const char* name, char* value, int size);
  static int get_cookie_protected(const char* url, const char* name, char* value, int size);
  static int save_cookies(xStringPool* pool, const char* url, const char* name);
  static int save_cookies(xStringPool* pool, const char16_t* url, const char16_t* name);

  static int translate_status_code(int status, char* text);
  int status_to_windows_error();
  static int status_to_windows_error(int status);
  static void set_auth_prompt(http_auth_prompt prompt);
  static void update(void* handle, void* context, uint32_t note, const void* information, uint32_t length);

  // Multipart upload and raw requests (body streamed from a file).
  int post_file(const char* object_name, const char* form_data, const char* path, HANDLE file, int file_type,
                const char* referrer = nullptr, const char* field_name = nullptr);
  int post_file(const char* object_name, const char* form_data, const char* path, FILE* stream, int file_type,
                const char* referrer = nullptr, const char* field_name = nullptr);
  int request_raw(const char* object_name, const char* verb, HANDLE file, const char* headers,
                  const char* accept_type);

  uint32_t object_size;
  char class_name[32];
  void* hConnection;
  platform::http_transport* hRequest;
  mem_acd_s write_buffer;
  uint32_t busy_flags;
  uint32_t agent_changed;
  uint32_t secure;
  uint32_t no_cache;
  uint32_t no_cookies;
  uint32_t no_auth_dialog;
  uint32_t keep_redirect_url;
  char server_name[128];
  char user_name[128];
  char password[128];
  uint16_t port;
  const char** accept_types;
  int32_t status;
  ::progress* progress;
  uint32_t post_phase;
  char* redirect_url;

 private:
  int get_status();
  int check_authentication();
  int open_request(const char* verb, const char* path, const char* referrer, const char* headers, int64_t body_length,
                   bool apply_no_cookies, bool follow_redirects = true);
  void close_request();
  int fetch_body(xStringPool* pool, HANDLE file, char* error_text);
  int quick_get(const uri_components_s* components, xStringPool* pool, HANDLE file, char* error_text, int mode);
  int buffered_write(const void* data, int length);
  static int parameter_to_header(std::string* output, const char* name, const char* text, const char* delimiter);
  struct upload_source;
  int post_from_source(const char* object_name, const char* form_data, const char* path, upload_source* source,
                       int file_type, const char* referrer, const char* field_name);
  int send_file_part(upload_source* source, struct upload_estimate* estimate, int64_t* written, int64_t total);
  int cancel_transfer(int answer);

  uint32_t receive_timeout_ms = 0;
  uint32_t send_timeout_ms = 0;
  int64_t max_body_bytes = 0;
  uint32_t total_timeout_ms = 0;
  uint32_t low_speed_bytes = 0;
  uint32_t low_speed_seconds = 0;
};
