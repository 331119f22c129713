// libcurl behind the HTTP client: one easy handle in its own multi handle
// per request, pumped only while the caller waits for bytes or headers, so
// that a reply's headers can be read before its body.
#include "Platform/http_transport.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>

#include "Platform/file_save.h"
#include "Platform/user_folders.h"

namespace platform {

namespace {

constexpr size_t RECEIVE_HIGH_WATER = 1 << 20;  // paused above this much unread body
constexpr uint32_t CONNECT_TIMEOUT_MS = 60000;

struct session_s {
  std::mutex lock;
  std::string agent;
  std::string extra_ca;
  uint32_t default_timeout_ms = 60000;
  CURLSH* share = nullptr;
  std::mutex share_lock;
};

session_s& session() {
  static session_s s;
  return s;
}

void share_lock_cb(CURL*, curl_lock_data, curl_lock_access, void*) { session().share_lock.lock(); }
void share_unlock_cb(CURL*, curl_lock_data, void*) { session().share_lock.unlock(); }

void load_cookie_file();

// The cookie store shared by every request of the process; its persistent
// cookies are read from the store's file on first use.
CURLSH* shared_cookies() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLSH* share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, share_lock_cb);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, share_unlock_cb);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    session().share = share;
    load_cookie_file();
  });
  return session().share;
}

// ---- The cookie store's file ----
// Cookies with an expiry are kept between processes in
// $XDG_DATA_HOME/Quorvane/cookies.txt (mode 0600), one libcurl cookie-file
// line each. The file is read when the store is first used and written
// again after each request that carried cookies and after the store is
// cleared; session cookies never reach it. Processes that run at the same
// time each write the whole store: the last one to finish a request wins.
struct cookie_file_s {
  std::mutex lock;
  std::string path;
};

cookie_file_s& cookie_file() {
  static cookie_file_s f;
  return f;
}

// An easy handle on the shared store (made before the store is complete).
CURL* store_handle(CURLSH* share) {
  CURL* easy = curl_easy_init();
  if (easy) {
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  }
  return easy;
}

// Whether a cookie-file line has an expiry that has not passed yet.
bool is_lasting(const std::string& line) {
  size_t at = 0;
  for (int field = 0; field < 4; ++field) {
    at = line.find('\t', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  long long expires = std::atoll(line.c_str() + at);
  return expires > 0 && expires > static_cast<long long>(std::time(nullptr));
}

// Reads the lasting cookies of the store's file into the store (called
// with the file's lock held or before anyone else can use the store).
void read_cookie_lines(CURLSH* share, const std::string& path) {
  std::ifstream in(path);
  if (!in) return;
  CURL* easy = store_handle(share);
  if (!easy) return;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (line[0] == '#' && line.rfind("#HttpOnly_", 0) != 0)) continue;
    if (is_lasting(line)) curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
  }
  curl_easy_cleanup(easy);
}

void load_cookie_file() {
  std::lock_guard<std::mutex> hold(cookie_file().lock);
  if (cookie_file().path.empty()) cookie_file().path = user_data_folder() + "Quorvane/cookies.txt";
  read_cookie_lines(session().share, cookie_file().path);
}

// Makes the folders of a file's path that are missing, for the user only.
void make_folders_for(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    ::mkdir(path.substr(0, at).c_str(), 0700);
}

// Writes the lasting cookies of the store into its file through a new file
// renamed over the old one, so a reader never sees half a store. Nothing is
// written while there is neither a lasting cookie nor a file.
void save_cookie_file() {
  CURLSH* share = shared_cookies();
  std::lock_guard<std::mutex> hold(cookie_file().lock);
  const std::string& path = cookie_file().path;
  CURL* easy = store_handle(share);
  if (!easy) return;
  curl_slist* list = nullptr;
  curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list);
  std::string text;
  for (curl_slist* item = list; item; item = item->next) {
    std::string line = item->data;
    if (is_lasting(line)) text += line + "\n";
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(easy);
  struct stat info;
  if (text.empty() && ::stat(path.c_str(), &info) != 0) return;
  make_folders_for(path);
  // Cookies are the user's own: a new jar is private.
  file_save save;
  if (save.begin(path.c_str(), 0600) && save.write(text.data(), text.size())) save.commit();
}

uint32_t curl_to_inet(CURLcode code) {
  switch (code) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return inet_invalid_url;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return inet_name_not_resolved;
    case CURLE_COULDNT_CONNECT: return inet_cannot_connect;
    case CURLE_OPERATION_TIMEDOUT: return inet_timeout;
    case CURLE_PEER_FAILED_VERIFICATION: return inet_invalid_ca;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return inet_secure_failure;
    case CURLE_ABORTED_BY_CALLBACK: return inet_operation_cancelled;
    case CURLE_WEIRD_SERVER_REPLY: return inet_invalid_server_response;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR: return inet_connection_aborted;
    case CURLE_RECV_ERROR: return inet_connection_reset;
    case CURLE_OUT_OF_MEMORY: return 8;
    default: return inet_internal_error;
  }
}

// Host-name mismatches and untrusted chains both fail verification; the
// error text tells them apart.
uint32_t verification_error(const char* text) {
  if (std::strstr(text, "subject name") || std::strstr(text, "no alternative certificate") ||
      std::strstr(text, "does not match"))
    return inet_cert_cn_invalid;
  return inet_invalid_ca;
}

// The certificates secure requests trust: libcurl's default bundle and
// folder with the session's extra CA, loaded into one store when the first
// secure connection is made and kept for the process, so that a connection
// does not parse the whole bundle again. Another extra CA builds it anew.
struct trust_store_s {
  std::mutex lock;
  bool defaults_known = false;
  std::string default_file, default_folder;
  std::string extra;
  X509_STORE* store = nullptr;
};

trust_store_s& trust_store() {
  static trust_store_s t;
  return t;
}

// libcurl's own default locations, asked once before a request clears them.
void learn_default_trust(CURL* easy) {
  trust_store_s& t = trust_store();
  std::lock_guard<std::mutex> hold(t.lock);
  if (t.defaults_known) return;
  char* file = nullptr;
  char* folder = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &file) == CURLE_OK && file) t.default_file = file;
  if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &folder) == CURLE_OK && folder) t.default_folder = folder;
  t.defaults_known = true;
}

// The extra CA as the store knows it: its path with the file's identity and
// time, so that a file written anew under the same name is read again.
std::string extra_ca_key(const std::string& path) {
  if (path.empty()) return "";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return path;
  return path + "|" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
         std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

CURLcode use_trusted_store(CURL*, void* ssl_ctx, void* extra_path) {
  trust_store_s& t = trust_store();
  const std::string wanted = extra_path ? static_cast<const char*>(extra_path) : "";
  const std::string key = extra_ca_key(wanted);
  std::lock_guard<std::mutex> hold(t.lock);
  if (!t.store || t.extra != key) {
    X509_STORE* fresh = X509_STORE_new();
    if (!fresh) return CURLE_OUT_OF_MEMORY;
    if (!t.default_file.empty() || !t.default_folder.empty())
      X509_STORE_load_locations(fresh, t.default_file.empty() ? nullptr : t.default_file.c_str(),
                                t.default_folder.empty() ? nullptr : t.default_folder.c_str());
    if (!wanted.empty() && X509_STORE_load_locations(fresh, wanted.c_str(), nullptr) != 1) {
      X509_STORE_free(fresh);
      return CURLE_SSL_CACERT_BADFILE;
    }
    // As libcurl sets its own store: intermediates in it may anchor a chain.
    X509_STORE_set_flags(fresh, X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
    if (t.store) X509_STORE_free(t.store);
    t.store = fresh;
    t.extra = key;
  }
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), t.store);
  return CURLE_OK;
}

bool is_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

struct http_transport::state {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  char error_text[CURL_ERROR_SIZE] = {};
  std::string extra_ca;
  http_notify notify = nullptr;
  void* context = nullptr;

  // Body going out.
  std::string outgoing;
  size_t outgoing_pos = 0;
  bool body_ended = false;
  bool send_paused = false;
  uint64_t bytes_sent = 0;

  // Reply coming in.
  std::string incoming;
  size_t incoming_pos = 0;
  bool receive_paused = false;
  int parsing_status = 0;
  bool pending_redirect = false;
  std::vector<std::pair<std::string, std::string>> parsing_headers;
  std::vector<std::pair<std::string, std::string>> reply_headers;
  int status = 0;
  bool headers_done = false;

  bool finished = false;
  bool cookies = false;  // the request read and kept cookies
  uint32_t error = 0;
  uint32_t receive_timeout_ms = 60000;
  uint32_t send_timeout_ms = 60000;
  std::chrono::steady_clock::time_point last_activity;
  // The whole transfer's end (max: none) and the body's bound (-1: none).
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  int64_t max_body = -1;
  uint64_t body_received = 0;
  bool too_large = false;

  void touch() { last_activity = std::chrono::steady_clock::now(); }
  void note(int code, const char* text, uint32_t value) {
    if (notify) notify(context, code, text, value);
  }
  void set_pause() {
    curl_easy_pause(easy, (send_paused ? CURLPAUSE_SEND : 0) | (receive_paused ? CURLPAUSE_RECV : 0));
  }
  void release() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (easy && cookies) save_cookie_file();
    cookies = false;
    if (multi) curl_multi_cleanup(multi);
    if (headers) curl_slist_free_all(headers);
    easy = nullptr;
    multi = nullptr;
    headers = nullptr;
  }
  void fail(uint32_t code) {
    if (!finished) {
      finished = true;
      error = code;
    }
    if (multi && easy) curl_multi_remove_handle(multi, easy);
  }
  uint32_t pump(bool sending);
};

namespace {

size_t read_body(char* buffer, size_t size, size_t count, void* user) {
  auto* s = static_cast<http_transport::state*>(user);
  size_t room = size * count;
  size_t have = s->outgoing.size() - s->outgoing_pos;
  if (have == 0) {
    if (s->body_ended) return 0;
    s->send_paused = true;
    return CURL_READFUNC_PAUSE;
  }
  size_t take = have < room ? have : room;
  std::memcpy(buffer, s->outgoing.data() + s->outgoing_pos, take);
  s->outgoing_pos += take;
  s->bytes_sent += take;
  if (s->outgoing_pos == s->outgoing.size()) {
    s->outgoing.clear();
    s->outgoing_pos = 0;
  }
  s->touch();
  return take;
}

size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<http_transport::state*>(user);
  size_t bytes = size * count;
  if (s->max_body >= 0 && s->body_received + bytes > static_cast<uint64_t>(s->max_body)) {
    s->too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  if (s->incoming.size() - s->incoming_pos >= RECEIVE_HIGH_WATER) {
    s->receive_paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (s->incoming_pos > 0 && s->incoming_pos == s->incoming.size()) {
    s->incoming.clear();
    s->incoming_pos = 0;
  }
  s->incoming.append(data, bytes);
  s->body_received += bytes;
  s->touch();
  return bytes;
}

std::string trimmed(const char* text, size_t length) {
  size_t begin = 0;
  while (begin < length && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (length > begin && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ' ||
                            text[length - 1] == '\t'))
    --length;
  return std::string(text + begin, length - begin);
}

// Headers of every response pass here, redirections and interim answers
// included; only the final response's headers are kept.
size_t read_header(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<http_transport::state*>(user);
  size_t bytes = size * count;
  s->touch();
  if (bytes >= 5 && std::strncmp(data, "HTTP/", 5) == 0) {
    if (s->pending_redirect) {
      char* url = nullptr;
      curl_easy_getinfo(s->easy, CURLINFO_EFFECTIVE_URL, &url);
      if (url) s->note(http_note_redirect, url, static_cast<uint32_t>(std::strlen(url)));
      s->pending_redirect = false;
    }
    const char* space = static_cast<const char*>(std::memchr(data, ' ', bytes));
    s->parsing_status = space ? std::atoi(space + 1) : 0;
    s->parsing_headers.clear();
    s->note(http_note_receiving, nullptr, 0);
    return bytes;
  }
  std::string line = trimmed(data, bytes);
  if (!line.empty()) {
    size_t colon = line.find(':');
    if (colon != std::string::npos)
      s->parsing_headers.emplace_back(line.substr(0, colon), trimmed(line.c_str() + colon + 1, line.size() - colon - 1));
    return bytes;
  }
  int status = s->parsing_status;
  if (status >= 100 && status < 200) return bytes;
  bool has_location = false;
  for (auto& h : s->parsing_headers)
    if (strcasecmp(h.first.c_str(), "Location") == 0) has_location = true;
  if (is_redirect(status) && has_location) {
    s->pending_redirect = true;
    return bytes;
  }
  s->status = status;
  s->reply_headers = std::move(s->parsing_headers);
  s->parsing_headers.clear();
  s->headers_done = true;
  s->note(http_note_received, nullptr, static_cast<uint32_t>(bytes));
  return bytes;
}

}  // namespace

// Runs the transfer until something changes; `sending` selects the time-out.
uint32_t http_transport::state::pump(bool sending) {
  if (finished) return error;
  auto before = last_activity;
  int running = 0;
  CURLMcode code = curl_multi_perform(multi, &running);
  if (code != CURLM_OK) {
    fail(inet_internal_error);
    return error;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURLcode result = message->data.result;
    uint32_t mapped = curl_to_inet(result);
    if (result == CURLE_PEER_FAILED_VERIFICATION) mapped = verification_error(error_text);
    if (result == CURLE_UNSUPPORTED_PROTOCOL && std::strstr(error_text, "HTTP/0.9")) mapped = inet_invalid_server_response;
    if (result == CURLE_SSL_CONNECT_ERROR && std::strstr(error_text, "certificate")) mapped = inet_invalid_ca;
    if (too_large || result == CURLE_FILESIZE_EXCEEDED) mapped = file_too_large;
    finished = true;
    error = mapped;
    if (cookies) {
      cookies = false;
      save_cookie_file();
    }
    if (result == CURLE_OK) {
      if (!headers_done) {
        // A reply that ended during a redirection or without any headers.
        if (parsing_status == 0) error = inet_invalid_server_response;
        status = parsing_status;
        reply_headers = std::move(parsing_headers);
        headers_done = true;
      }
      note(http_note_complete, nullptr, 0);
    }
    curl_multi_remove_handle(multi, easy);
    return error;
  }
  if (std::chrono::steady_clock::now() > deadline) {
    fail(inet_timeout);
    return error;
  }
  if (running == 0 && !finished) return 0;
  // Bytes moved or a callback paused the transfer: the caller has work to
  // do, so do not wait on the sockets.
  if (last_activity != before || receive_paused || send_paused) return 0;
  auto limit = std::chrono::milliseconds(sending ? send_timeout_ms : receive_timeout_ms);
  if (std::chrono::steady_clock::now() - last_activity > limit) {
    fail(inet_timeout);
    return error;
  }
  curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  return 0;
}

http_transport::http_transport() : s(new state) {}
http_transport::~http_transport() { s->release(); }

bool http_transport::active() const { return s->easy != nullptr; }
int http_transport::status() const { return s->status; }

uint32_t http_transport::start(const http_request_options& options) {
  CURLSH* share = shared_cookies();
  s->release();
  s.reset(new state);
  s->easy = curl_easy_init();
  s->multi = curl_multi_init();
  if (!s->easy || !s->multi) return inet_internal_error;
  s->notify = options.notify;
  s->context = options.context;
  uint32_t fallback;
  {
    std::lock_guard<std::mutex> hold(session().lock);
    fallback = session().default_timeout_ms;
    s->extra_ca = session().extra_ca;
    curl_easy_setopt(s->easy, CURLOPT_USERAGENT, session().agent.c_str());
  }
  s->receive_timeout_ms = options.receive_timeout_ms ? options.receive_timeout_ms : fallback;
  s->send_timeout_ms = options.send_timeout_ms ? options.send_timeout_ms : fallback;
  CURL* e = s->easy;
  if (options.total_timeout_ms)
    s->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.total_timeout_ms);
  if (options.low_speed_bytes && options.low_speed_seconds) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.low_speed_bytes));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.low_speed_seconds));
  }
  if (options.max_body_bytes >= 0) {
    s->max_body = options.max_body_bytes;
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
  }
  curl_easy_setopt(e, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->error_text);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.follow_redirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 30L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(CONNECT_TIMEOUT_MS));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  learn_default_trust(e);
  curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, use_trusted_store);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, s->extra_ca.data());
  if (!std::getenv("no_proxy") && !std::getenv("NO_PROXY"))
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_SHARE, share);
  if (!options.no_cookies) curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
  s->cookies = !options.no_cookies;
  if (!options.user.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(e, CURLOPT_USERNAME, options.user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, options.password.c_str());
  }
  if (!options.referrer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, options.referrer.c_str());
  s->headers = curl_slist_append(s->headers, "Expect:");
  if (options.no_cache) s->headers = curl_slist_append(s->headers, "Pragma: no-cache");
  for (auto& line : options.headers) s->headers = curl_slist_append(s->headers, line.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->headers);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, read_header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, s.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, platform::write_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);

  bool has_body = options.body_length >= 0;
  if (options.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (has_body) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, read_body);
    curl_easy_setopt(e, CURLOPT_READDATA, s.get());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body_length));
    curl_easy_setopt(e, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    if (options.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, options.method.c_str());
  } else if (options.method != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, options.method.c_str());
  }
  if (curl_multi_add_handle(s->multi, e) != CURLM_OK) return inet_internal_error;
  s->touch();
  s->note(http_note_connecting, nullptr, 0);
  if (has_body) return s->pump(true);
  s->body_ended = true;
  return finish_body();
}

uint32_t http_transport::write_body(const void* data, size_t size) {
  if (!s->easy) return inet_internal_error;
  if (s->headers_done) return 0;  // the server answered early: the rest is not wanted
  if (s->finished) return s->error ? s->error : inet_connection_aborted;
  s->outgoing.append(static_cast<const char*>(data), size);
  s->touch();
  while (s->outgoing.size() > s->outgoing_pos) {
    if (s->send_paused) {
      s->send_paused = false;
      s->set_pause();
    }
    uint32_t code = s->pump(true);
    if (s->headers_done) {
      s->outgoing.clear();
      s->outgoing_pos = 0;
      return 0;
    }
    if (code) return code;
    if (s->finished) return inet_connection_aborted;  // the server stopped taking the body
  }
  return 0;
}

uint32_t http_transport::finish_body() {
  if (!s->easy) return inet_internal_error;
  s->body_ended = true;
  s->touch();
  if (s->send_paused) {
    s->send_paused = false;
    s->set_pause();
  }
  s->note(http_note_sending, nullptr, 0);
  bool sent_noted = false;
  while (!s->headers_done && !s->finished) {
    if (s->receive_paused) {
      s->receive_paused = false;
      s->set_pause();
    }
    uint32_t code = s->pump(!sent_noted);
    if (s->headers_done) break;  // a broken body shows when it is read
    if (code) return code;
    if (!sent_noted && s->outgoing.empty() && s->parsing_status) {
      s->note(http_note_sent, nullptr, static_cast<uint32_t>(s->bytes_sent));
      sent_noted = true;
    }
  }
  return s->headers_done ? 0 : s->error;
}

void http_transport::abort() {
  if (s->easy) s->fail(inet_operation_cancelled);
}

bool http_transport::header(const char* name, int index, std::string* value) const {
  int seen = 0;
  for (auto& h : s->reply_headers) {
    if (strcasecmp(h.first.c_str(), name) != 0) continue;
    if (seen++ == index) {
      *value = h.second;
      return true;
    }
  }
  return false;
}

uint32_t http_transport::read(void* buffer, size_t size, size_t* done) {
  *done = 0;
  if (!s->easy) return inet_internal_error;
  while (s->incoming.size() == s->incoming_pos) {
    if (s->finished) return s->error;
    if (s->receive_paused) {
      s->receive_paused = false;
      s->set_pause();
      continue;
    }
    uint32_t code = s->pump(false);
    if (code) return code;
  }
  size_t have = s->incoming.size() - s->incoming_pos;
  size_t take = have < size ? have : size;
  std::memcpy(buffer, s->incoming.data() + s->incoming_pos, take);
  s->incoming_pos += take;
  *done = take;
  return 0;
}

// ---- Session ----

void http_session_set_agent(const char* agent) {
  std::lock_guard<std::mutex> hold(session().lock);
  session().agent = agent ? agent : "";
}

void http_session_set_extra_ca(const char* path) {
  std::lock_guard<std::mutex> hold(session().lock);
  session().extra_ca = path ? path : "";
}

std::string http_session_extra_ca() {
  std::lock_guard<std::mutex> hold(session().lock);
  return session().extra_ca;
}

void http_session_set_default_timeout(uint32_t ms) {
  std::lock_guard<std::mutex> hold(session().lock);
  session().default_timeout_ms = ms ? ms : 60000;
}

namespace {

// A handle on the shared store for looking at or changing the cookies.
struct cookie_handle {
  CURL* easy;
  cookie_handle() : easy(curl_easy_init()) {
    curl_easy_setopt(easy, CURLOPT_SHARE, shared_cookies());
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  }
  ~cookie_handle() { curl_easy_cleanup(easy); }
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

bool domain_matches(const std::string& host, const std::string& domain, bool subdomains) {
  std::string d = domain;
  if (!d.empty() && d[0] == '.') d.erase(0, 1);
  if (strcasecmp(host.c_str(), d.c_str()) == 0) return true;
  if (!subdomains || host.size() <= d.size()) return false;
  size_t at = host.size() - d.size();
  return host[at - 1] == '.' && strcasecmp(host.c_str() + at, d.c_str()) == 0;
}

}  // namespace

std::vector<http_cookie> http_cookies_for(const char* url) {
  std::vector<http_cookie> found;
  if (!url) return found;
  CURLU* parsed = curl_url();
  if (curl_url_set(parsed, CURLUPART_URL, url, 0) != CURLUE_OK) {
    curl_url_cleanup(parsed);
    return found;
  }
  char *host = nullptr, *path = nullptr, *scheme = nullptr;
  curl_url_get(parsed, CURLUPART_HOST, &host, 0);
  curl_url_get(parsed, CURLUPART_PATH, &path, 0);
  curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
  std::string h = host ? host : "", p = path ? path : "/";
  bool https = scheme && std::strcmp(scheme, "https") == 0;
  curl_free(host);
  curl_free(path);
  curl_free(scheme);
  curl_url_cleanup(parsed);

  cookie_handle handle;
  curl_slist* list = nullptr;
  curl_easy_getinfo(handle.easy, CURLINFO_COOKIELIST, &list);
  for (curl_slist* item = list; item; item = item->next) {
    std::vector<std::string> f = split_tabs(item->data);
    if (f.size() < 7) continue;
    http_cookie c;
    c.domain = f[0];
    if (c.domain.rfind("#HttpOnly_", 0) == 0) {
      c.http_only = true;
      c.domain.erase(0, 10);
    }
    bool subdomains = f[1] == "TRUE";
    c.host_only = !subdomains;
    c.path = f[2];
    c.secure = f[3] == "TRUE";
    c.expires = std::atoll(f[4].c_str());
    c.name = f[5];
    c.value = f[6];
    if (!domain_matches(h, c.domain, subdomains)) continue;
    if (p.compare(0, c.path.size(), c.path) != 0) continue;
    if (c.secure && !https) continue;
    found.push_back(std::move(c));
  }
  curl_slist_free_all(list);
  return found;
}

void http_end_session() {
  cookie_handle handle;
  curl_easy_setopt(handle.easy, CURLOPT_COOKIELIST, "SESS");
}

void http_clear_cookies() {
  {
    cookie_handle handle;
    curl_easy_setopt(handle.easy, CURLOPT_COOKIELIST, "ALL");
  }
  save_cookie_file();
}

std::string http_cookie_file() {
  shared_cookies();
  std::lock_guard<std::mutex> hold(cookie_file().lock);
  return cookie_file().path;
}

void http_use_cookie_file(const char* path) {
  CURLSH* share = shared_cookies();
  std::lock_guard<std::mutex> hold(cookie_file().lock);
  cookie_file().path = path && *path ? path : user_data_folder() + "Quorvane/cookies.txt";
  CURL* easy = store_handle(share);
  if (easy) {
    curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(easy);
  }
  read_cookie_lines(share, cookie_file().path);
}

}  // namespace platform
