// HTTP statuses as the system's result codes and as readable texts, and
// the splitting of header blocks that callers hand to the requests.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/http_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Windows error numbers that the statuses map to.
constexpr int WIN_INVALID_FUNCTION = 1;
constexpr int WIN_FILE_NOT_FOUND = 2;
constexpr int WIN_ACCESS_DENIED = 5;
constexpr int WIN_NOT_ENOUGH_MEMORY = 8;
constexpr int WIN_BAD_FORMAT = 11;
constexpr int WIN_BAD_COMMAND = 22;
constexpr int WIN_READ_FAULT = 30;
constexpr int WIN_GEN_FAILURE = 31;
constexpr int WIN_NOT_SUPPORTED = 50;
constexpr int WIN_DEV_NOT_EXIST = 55;
constexpr int WIN_WAIT_TIMEOUT = 258;

int client_error(int status) {
  switch (status) {
    case 400: case 411: return WIN_BAD_FORMAT;
    case 401: case 402: case 403: case 407: return WIN_ACCESS_DENIED;
    case 404: case 410: return WIN_FILE_NOT_FOUND;
    case 405: case 409: case 412: case 416: case 417: return WIN_BAD_COMMAND;
    case 406: case 415: return WIN_NOT_SUPPORTED;
    case 408: return WIN_WAIT_TIMEOUT;
    case 413: case 414: return WIN_NOT_ENOUGH_MEMORY;
    default: return WIN_READ_FAULT | ((status % 100) << 16);
  }
}

int server_error(int status) {
  switch (status) {
    case 500: return WIN_GEN_FAILURE;
    case 501: case 503: case 505: return WIN_NOT_SUPPORTED;
    case 502: return WIN_DEV_NOT_EXIST;
    case 504: return WIN_WAIT_TIMEOUT;
    default: return WIN_INVALID_FUNCTION | ((status % 100) << 16);
  }
}

}  // namespace

int http::status_to_windows_error(int status) {
  if (status < 100) return 0;
  if (status < 400) return status;
  return ERROR_REMOTE | (status < 500 ? client_error(status) : server_error(status));
}

int http::status_to_windows_error() { return status_to_windows_error(status); }

int http::translate_status_code(int status, char* text) {
  if (!text) return 0;
  text[0] = 0;
  if (status < 100) return 0;
  static const char* const unknown[] = {"Unknown informational code.", "Unknown success code.",
                                        "Unknown redirection code.", "Unknown client error code.",
                                        "Unknown server error code."};
  int band = status >= 500 ? 4 : status / 100 - 1;
  const char* message = support::load_string(2000 + 20 * band + status % 100);
  if (!message || !*message || status % 100 >= 20) message = unknown[band];
  std::snprintf(text, 256, "%s", message);
  return 0;
}

namespace http_detail {

void split_header_lines(const char* headers, std::vector<std::string>* lines) {
  const char* p = headers;
  while (*p) {
    const char* end = p;
    while (*end && *end != '\r' && *end != '\n') ++end;
    if (end > p) lines->emplace_back(p, end - p);
    p = end;
    while (*p == '\r' || *p == '\n') ++p;
  }
}

}  // namespace http_detail
