// libcurl behind the FTP client. Every operation resets the one easy handle
// (which keeps its live connection), so the login is done once per server;
// paths are sent whole (no CWD walk) and server refusals become WinINet's
// extended error with the reply kept for its text.
#include "Platform/ftp_transport.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// Shared by all sessions and read in prepare, so a change counts from the next operation on, not
// for one already running.
std::atomic<uint32_t> timeout_ms{60000};

// libcurl's global set-up must come before the first handle; call_once lets several sessions open
// at the same time without running it twice.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Refusals by the server share one number, and the reason is then found in last_reply. A failed
// local write gives 29 here, which get replaces with the save's own error.
uint32_t ftp_curl_to_inet(CURLcode code) {
  switch (code) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST: return inet_ftp_name_not_resolved;
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED: return inet_ftp_cannot_connect;
    case CURLE_OPERATION_TIMEDOUT: return inet_ftp_timeout;
    case CURLE_LOGIN_DENIED: return inet_incorrect_password;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT: return inet_ftp_invalid_response;
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_UPLOAD_FAILED: return inet_extended_error;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return inet_ftp_connection_aborted;
    case CURLE_WRITE_ERROR: return 29;  // ERROR_WRITE_FAULT
    case CURLE_READ_ERROR: return 30;   // ERROR_READ_FAULT
    case CURLE_OUT_OF_MEMORY: return 8;
    default: return inet_ftp_internal_error;
  }
}

uint32_t errno_to_windows(int code) {
  switch (code) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case EISDIR: return 5;
    case ENOSPC: return 112;
    case ENAMETOOLONG: return 206;
    default: return 29;
  }
}

// Line breaks in a path would smuggle further commands onto the control connection.
bool safe_path(const std::string& path) { return path.find_first_of("\r\n") == std::string::npos; }

// A path as a URL: "/" kept between escaped segments, a leading "/" sent
// as "%2F" so that the server sees the absolute path.
std::string path_url(const std::string& host, int port, const std::string& path) {
  std::string url = "ftp://" + host + ":" + std::to_string(port) + "/";
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    url += "%2F";
    start = 1;
  }
  static const char hex[] = "0123456789ABCDEF";
  for (size_t i = start; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    // isalnum follows the locale and may accept bytes from 0x80 on; the second test has them
    // escaped all the same. The next test excludes 0 because strchr would find the string's own
    // end.
    if (std::isalnum(c) && c < 0x80) url += static_cast<char>(c);
    else if (std::strchr("/-._~", c) && c != 0) url += static_cast<char>(c);
    else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// libcurl takes any count other than the one it passed as a failure, so the full size is returned.
size_t to_string(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// A download being saved, and the error of its first failed write.
struct download {
  file_save save;
  uint32_t write_error = 0;
};

// The save's error is read at once, before another call can replace it, and kept in the target,
// since libcurl reports only that a write failed.
size_t to_save(char* data, size_t size, size_t count, void* user) {
  auto* target = static_cast<download*>(user);
  if (target->save.write(data, size * count)) return size * count;
  target->write_error = win_error::get_last();
  return 0;  // ends the transfer
}

// fread counts items and libcurl wants bytes, hence the product; 0 at the end of the file ends the
// upload.
size_t from_file(char* data, size_t size, size_t count, void* user) {
  return std::fread(data, size, count, static_cast<std::FILE*>(user)) * size;
}

}  // namespace

struct ftp_transport::state {
  CURL* easy = nullptr;
  ftp_server server;
  std::string reply;
  char error_text[CURL_ERROR_SIZE] = {};

  static size_t on_reply(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<state*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Each line replaces the one before, so a reply of several lines leaves its last. Blank lines
    // are passed over, and the text stays until another line arrives, even after close.
    if (!line.empty()) s->reply = line;
    return size * count;
  }

  // The options every operation shares; the URL names the target.
  void prepare(const std::string& url) {
    // Clears what the last operation set, such as NOBODY, UPLOAD or pointers to its local
    // variables, but keeps the connection. Each operation must therefore call prepare first and
    // add its own options afterwards.
    curl_easy_reset(easy);
    uint32_t ms = timeout_ms.load();
    // These two options count in whole seconds and 0 would not set the wanted limit, so 500 ms
    // becomes 1 s; 2500 ms is cut to 2 s.
    long seconds = static_cast<long>(ms < 1000 ? 1 : ms / 1000);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ms));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(ms));
    // A transfer is given up only after staying below one byte a second for the whole time-out; a
    // slow one that still moves may take as long as it needs.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_reply);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    if (!server.user.empty()) {
      curl_easy_setopt(easy, CURLOPT_USERNAME, server.user.c_str());
      curl_easy_setopt(easy, CURLOPT_PASSWORD, server.password.c_str());
    }
    // Switches to active mode, where the server connects back; "-" lets libcurl pick this
    // machine's address.
    if (!server.passive) curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
  }
  std::string root_url() const { return "ftp://" + server.host + ":" + std::to_string(server.port) + "/"; }
  uint32_t perform() {
    error_text[0] = 0;
    return ftp_curl_to_inet(curl_easy_perform(easy));
  }
};

ftp_transport::ftp_transport() : s(new state) {}
// The state does not free its handle itself, so close must run before the state goes.
ftp_transport::~ftp_transport() { close(); }

bool ftp_transport::is_open() const { return s->easy != nullptr; }
const std::string& ftp_transport::last_reply() const { return s->reply; }

// Any earlier connection is closed first, even when the new host is then refused. After a failure
// the handle is gone, so is_open is true only after a successful login.
uint32_t ftp_transport::open(const ftp_server& server) {
  close();
  global_init();
  // These characters would end the host part of the URL early or turn its beginning into a user
  // name.
  if (server.host.empty() || server.host.find_first_of("/@\r\n ") != std::string::npos) return 12005;
  s->easy = curl_easy_init();
  if (!s->easy) return 8;
  // Stored before prepare and root_url, which read the server from the state.
  s->server = server;
  s->prepare(s->root_url());
  // With no body to fetch, the transfer amounts to connecting and logging in.
  curl_easy_setopt(s->easy, CURLOPT_NOBODY, 1L);
  uint32_t result = s->perform();
  if (result) close();
  return result;
}

void ftp_transport::close() {
  if (s->easy) curl_easy_cleanup(s->easy);
  s->easy = nullptr;
}

// The text is cleared only once the checks have passed; a listing that breaks off can leave part
// of itself there.
uint32_t ftp_transport::list(const std::string& folder, std::string* text) {
  if (!s->easy) return 6;
  if (!safe_path(folder)) return 87;
  text->clear();
  // The folder goes into the command as it is, without the escaping of path_url, so line breaks
  // have to be refused above.
  std::string command = folder.empty() ? "LIST" : "LIST " + folder;
  s->prepare(s->root_url());
  curl_easy_setopt(s->easy, CURLOPT_CUSTOMREQUEST, command.c_str());
  curl_easy_setopt(s->easy, CURLOPT_WRITEFUNCTION, to_string);
  curl_easy_setopt(s->easy, CURLOPT_WRITEDATA, text);
  return s->perform();
}

uint32_t ftp_transport::commands(const std::vector<std::string>& lines) {
  if (!s->easy) return 6;
  curl_slist* list = nullptr;
  for (const auto& line : lines) {
    // All lines are checked before anything is sent, so one bad line means that none of them runs.
    if (!safe_path(line)) {
      curl_slist_free_all(list);
      return 87;
    }
    list = curl_slist_append(list, line.c_str());
  }
  s->prepare(s->root_url());
  curl_easy_setopt(s->easy, CURLOPT_NOBODY, 1L);
  // libcurl does not copy this list, so it is freed only after perform. A refused command stops
  // the rest: if "RNFR x" fails, "RNTO y" is not sent.
  curl_easy_setopt(s->easy, CURLOPT_QUOTE, list);
  uint32_t result = s->perform();
  curl_slist_free_all(list);
  return result;
}

uint32_t ftp_transport::get(const std::string& remote, const std::string& local) {
  if (!s->easy) return 6;
  if (remote.empty() || local.empty()) return 87;
  // The copy replaces the local file only once it is whole.
  download target;
  // Begun before the transfer, so a local file that cannot be written fails without asking the
  // server.
  if (!target.save.begin(local.c_str())) return win_error::get_last();
  s->prepare(path_url(s->server.host, s->server.port, remote));
  curl_easy_setopt(s->easy, CURLOPT_WRITEFUNCTION, to_save);
  curl_easy_setopt(s->easy, CURLOPT_WRITEDATA, &target);
  uint32_t result = s->perform();
  // Takes the place of the general write error that perform returned after to_save stopped the
  // transfer.
  if (target.write_error) result = target.write_error;
  // A failed copy is abandoned with the save, leaving the local file as it was.
  if (result == 0 && !target.save.commit()) result = win_error::get_last();
  return result;
}

uint32_t ftp_transport::put(const std::string& local, const std::string& remote) {
  if (!s->easy) return 6;
  if (remote.empty() || local.empty()) return 87;
  std::FILE* in = std::fopen(local.c_str(), "rb");
  // errno is turned into a result at once, before another call can change it.
  if (!in) return errno_to_windows(errno);
  std::fseek(in, 0, SEEK_END);
  long size = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  if (size < 0) {  // a folder opens but has no length
    std::fclose(in);
    return 5;
  }
  s->prepare(path_url(s->server.host, s->server.port, remote));
  curl_easy_setopt(s->easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(s->easy, CURLOPT_READFUNCTION, from_file);
  curl_easy_setopt(s->easy, CURLOPT_READDATA, in);
  // With the length known beforehand, libcurl can tell an upload that ended short from a whole
  // one. The file stays open until perform returns, since from_file reads it during the transfer.
  curl_easy_setopt(s->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  uint32_t result = s->perform();
  std::fclose(in);
  return result;
}

void ftp_session_set_timeout(uint32_t ms) { timeout_ms = ms ? ms : 60000; }

}  // namespace platform
