// sec_api: the client of the EDGAR Next REST API. One object carries one
// request: it loads its tokens and end point from the settings, checks them,
// passes the rate limiter (api_rate_limit.cpp), answers cached GETs from
// disk (api_cache.cpp), sends the JSON request over HTTPS and keeps the
// reply's state, status, JSON and text.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/submission/submit_request.h"
#include "Platform/win_types.h"

class http;
class json;
class progress;


// Request states.
constexpr int SEC_API_NEW = 0;
constexpr int SEC_API_CHECK_FAILED = 1;
constexpr int SEC_API_UNDER_WAY = 2;
constexpr int SEC_API_DONE = 3;
constexpr int SEC_API_HTTP_ERROR = 4;
constexpr int SEC_API_BAD_REPLY = 5;

class sec_api {
 public:
  sec_api();
  ~sec_api();
  sec_api(const sec_api&) = delete;
  sec_api& operator=(const sec_api&) = delete;

  int reset();
  int set_default_options();
  // The API host (128 bytes): "API URL" of "EDGAR API Options" when set,
  // else the production or (during the beta) the beta host.
  static int get_api_endpoint(char* out);

  int set_end_point(const char* text);
  int set_filer_cik(const char* text);
  int set_filer_token(const char* text);
  int set_user_token(const char* text);
  int set_progress(::progress* window);

  int get_state() const { return state; }
  int get_response_code() const;
  json* get_json() const;
  const char* get_raw_result();
  int get_locator(char* out, int size);
  int get_tracking(char* out, int size);
  int get_error_message(char* out, int size);
  int get_can_file();
  // A string member of the reply by its object path ("obj.cik"); empty text
  // and 0 without a reply, the JSON layer's code when it is missing.
  int get_reply_string(const char* path, char* out, int size);

  int run_system_status();
  int run_enrollment(const char* body_text);
  int run_filer_account(const char* cik);
  int run_cred_verify(const char* cik);
  int run_submit(qvxedgar_submit_s* request);
  int run_submit(HANDLE file, int live, int bulk);
  int run_submission_status_multiple(const char* body_text);
  int run_submission_status_multiple(xStringPool* body_pool);
  int run_submission_status_single(const char* accession);
  int run_raw(const char* path, const char* verb, int user, const char* headers, const char* body_text);
  // Takes a reply as a request would find it, from its HTTP status and body,
  // without a connection (and without the cache): the state, the text and
  // the JSON as process_result leaves them. For fuzz targets and tests of
  // the reply readers.
  int take_reply(int status, const char* text, size_t size);

  // Process-wide pacing: the tick of the last send and the wait between
  // sends in the Local mode (milliseconds). Requests of several threads
  // read and write them, hence atomic.
  static std::atomic<uint64_t> last_used;
  static std::atomic<uint64_t> wait_time;

  // Rate limiting (api_rate_limit.cpp).
  int check_rate_limit();
  int cleanup_rate_limit();
  int crl_use_filestore();
  int crl_clean_filestore();
  int crl_use_odbc() { return 0; }
  int crl_clean_odbc() { return 0; }
  static int crl_make_id(char* out);
  static int get_filestore_name(char* out);

  // The reply cache (api_cache.cpp).
  int build_cache_name(char* out);
  int load_from_cache();
  int write_to_cache(http* connection);
  static int cache_encode(xStringPool* text);
  static int cache_decode(xStringPool* text);

  // The longest path and verb a request takes.
  static constexpr int PATH_SIZE = 256;
  static constexpr int VERB_SIZE = 32;

 private:
  enum call_kind { CALL_OTHER, CALL_CACHED, CALL_SUBMIT };
  struct call_s {
    const char* path_format;
    const char* argument;
    const char* verb;
    int user;
    int body_required;
    call_kind kind;
    const char* message;
    int send_user;  // the user token goes into the authorization line
  };

  int run_call(const call_s& call, const char* body_text, HANDLE submission, qvxedgar_submit_s* record);
  int set_call(const call_s& call, const char* body_text);
  int can_run(int user, int body);
  int check_token(const char* token, const char* name);
  int start_request(http* connection, int user);
  int create_request_body();
  int send_request(http* connection, HANDLE file, qvxedgar_submit_s* record, bool submission);
  int process_result(http* connection);
  int fail_with(int code);

  int state = SEC_API_NEW;
  char filer_token[4096] = {};
  char user_token[4096] = {};
  char end_point[128] = {};
  char filer_cik[11] = {};
  ::progress* progress_window = nullptr;
  char api_path[PATH_SIZE] = {};
  char http_verb[VERB_SIZE] = {};
  xStringPool body;
  xStringPool header_text;
  char body_file_name[4096] = {};
  HANDLE body_file = INVALID_HANDLE_VALUE;
  xStringPool reply_text;
  std::unique_ptr<json> reply;
  int response_code = 0;
  char error_text[256] = {};
  call_kind current_kind = CALL_OTHER;
};

namespace api_rate_limit {
// Tests replace the pacing sleep (milliseconds); null restores the real one.
typedef void (*sleep_function)(uint32_t milliseconds);
void set_sleep_function(sleep_function function);
}  // namespace api_rate_limit
