// The web session of the "Internet Explorer" automation object: requests
// over the platform's HTTP transport, multipart bodies built as the browser
// builds them, and the last page kept for reading.
#include "FrameWork/Objects/AFXViewer/ole_ie.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/automation.h"
#include "Platform/http_transport.h"
#include "Platform/random.h"

namespace {

constexpr int NAVIGATE_FAILED = static_cast<int>(0xC4000001u);
constexpr int NO_DOCUMENT = static_cast<int>(0xC4000001u);
constexpr char TEMP_FILE_VALUE[] = "~_~IEAUTEMPFILE~_~";
constexpr char TOO_LONG_TEXT[] = "Internal Error: \"post_file\", 1";

// What the generic functions reach through a session handle: an object
// with no members.
class no_members : public automation::dispatch {
 public:
  automation::hresult get_ids_of_names(const std::u16string&, uint32_t, int32_t*) override {
    return automation::DISP_E_UNKNOWNNAME;
  }
  automation::hresult invoke(int32_t, uint32_t, uint16_t, automation::variant*, int, automation::variant*) override {
    return automation::DISP_E_MEMBERNOTFOUND;
  }
};

bool same_without_case(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A page read from the server, in the ANSI code page: UTF-8 text (declared
// or valid) goes through UTF-16.
std::string page_as_ansi(const std::string& body, const std::string& content_type) {
  std::string type = content_type;
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool declared_other = type.find("charset=") != std::string::npos && type.find("charset=utf-8") == std::string::npos;
  if (declared_other || body.empty()) return body;
  std::vector<char16_t> wide(body.size() + 1);
  if (unicode::utf_8_to_unicode(body.c_str(), wide.data(), static_cast<int>(wide.size())) < 0) return body;
  std::vector<char> ansi(body.size() + 1);
  unicode::unicode_map_to_ansi(wide.data(), ansi.data(), static_cast<int>(ansi.size()));
  return std::string(ansi.data());
}

std::string random_boundary() {
  uint8_t bytes[7] = {};
  platform::random_bytes(bytes, sizeof bytes);
  char text[64];
  std::snprintf(text, sizeof text, "-----------------------------%02x%04x%08x", bytes[0], bytes[1] | (bytes[2] << 8),
                static_cast<unsigned>(bytes[3] | (bytes[4] << 8) | (bytes[5] << 16) | (bytes[6] << 24)));
  return text;
}

size_t occurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

}  // namespace

ole_ie::ole_ie() = default;

ole_ie::~ole_ie() {
  if (browser != nullptr) browser->release();
}

int ole_ie::fail(const char* text, int result) {
  std::snprintf(error_text, sizeof error_text, "%s", text);
  return result;
}

int ole_ie::process_error(int32_t code) {
  const uint32_t value = static_cast<uint32_t>(code);
  const int windows = (value & 0xFFFF0000u) == 0x80070000u ? static_cast<int>(value & 0xFFFF) : static_cast<int>(value);
  const char* text = support::result_text::windows_error_text(windows);
  std::snprintf(error_text, sizeof error_text, "%s (Code: 0x%08X)", text != nullptr ? text : "Unknown error", value);
  return code;
}

int ole_ie::open() {
  if (browser == nullptr) browser = new no_members;
  return 0;
}

int ole_ie::close() { return 0; }

int ole_ie::show() {
  if (browser == nullptr) return 0;
  return fail("Showing the browser is not supported on this platform.", ERROR_FUNCTION_NOT_SUPPORTED);
}

int ole_ie::is_busy() { return 0; }

int ole_ie::navigate(const char* url, const char* method, const std::string& body, const std::string& content_type) {
  if (browser == nullptr) return 0;
  platform::http_request_options options;
  options.method = method;
  options.url = url != nullptr ? url : "";
  if (!content_type.empty()) options.headers.push_back(content_type);
  if (options.method == "POST") options.body_length = static_cast<int64_t>(body.size());
  platform::http_transport transport;
  uint32_t code = transport.start(options);
  if (code == 0 && options.body_length >= 0 && !body.empty()) code = transport.write_body(body.data(), body.size());
  if (code == 0) code = transport.finish_body();
  std::string received;
  while (code == 0) {
    char chunk[16384];
    size_t done = 0;
    code = transport.read(chunk, sizeof chunk, &done);
    if (code != 0 || done == 0) break;
    received.append(chunk, done);
  }
  if (code != 0) {
    process_error(static_cast<int32_t>(0x80070000u | (code & 0xFFFF)));
    return NAVIGATE_FAILED;
  }
  std::string type;
  transport.header("Content-Type", 0, &type);
  page = page_as_ansi(received, type);
  have_page = true;
  return 0;
}

int ole_ie::get(const char* url) { return navigate(url, "GET", "", ""); }

int ole_ie::post(const char* url, const char* data) {
  return navigate(url, "POST", data != nullptr ? data : "", "Content-Type: application/x-www-form-urlencoded");
}

int ole_ie::get_query_parameter(const char** cursor, std::string* name, std::string* value, int size) {
  const char* at = *cursor;
  name->clear();
  value->clear();
  while (*at != 0 && *at != '=') *name += *at++;
  if (*at == '=') ++at;
  while (*at != 0 && *at != '&') *value += *at++;
  if (*at == '&') ++at;
  if (static_cast<int>(name->size()) > size || static_cast<int>(value->size()) > size) return ERROR_OVERFLOW;
  if (name->empty()) return ERROR_EOD;
  *cursor = at;
  return 0;
}

int ole_ie::build_multipart(const std::string& boundary, const char* fields, const char* field_name,
                            const upload_file* files, int file_count, bool several, std::string* body) {
  const char* cursor = fields != nullptr ? fields : "";
  *body = boundary + "\r\n";
  int next_file = 0;
  std::string name, value;
  for (;;) {
    const int result = get_query_parameter(&cursor, &name, &value, FIELD_LIMIT);
    if (result == ERROR_EOD) break;
    if (result < 0) return result;
    *body += "Content-Disposition: form-data; name=\"" + name + "\"";
    const bool is_file = same_without_case(name, field_name);
    const upload_file* file = nullptr;
    if (is_file) {
      if (next_file < file_count) file = &files[next_file];
      ++next_file;
      *body += "; filename=\"" + std::string(file != nullptr && file->name != nullptr ? file->name : "") + "\"";
      *body += "\r\nContent-Type: application/octet-stream";
    }
    if (!several && value == TEMP_FILE_VALUE) {
      *body += "; filename=\"\"\r\nContent-Type: application/octet-stream";
      value.clear();
    }
    *body += "\r\n\r\n";
    if (is_file) {
      if (file != nullptr && file->data != nullptr && file->size > 0) body->append(file->data, static_cast<size_t>(file->size));
    } else {
      *body += value;
    }
    *body += "\r\n" + boundary;
    *body += *cursor != 0 ? "\r\n" : "--";
  }
  *body += "\r\n";
  return 0;
}

int ole_ie::upload(const char* url, const char* fields, const upload_file* files, int count, bool several,
                   const char* field_name) {
  if (browser == nullptr) return 0;
  std::string boundary, body;
  // A boundary that occurs in the contents is drawn again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    boundary = random_boundary();
    const int result = build_multipart(boundary, fields, field_name, files, count, several, &body);
    if (result < 0) return fail(TOO_LONG_TEXT, ERROR_OVERFLOW);
    const size_t lines = occurrences(body, "\r\n" + boundary) + 1;
    if (occurrences(body, boundary) == lines) break;
  }
  return navigate(url, "POST", body, "Content-Type: multipart/form-data; boundary=" + boundary.substr(2));
}

int ole_ie::post_file(const char* url, const char* fields, const char* file_name, const char* file_data,
                      int file_size, const char* field_name) {
  const upload_file file{file_name, file_data, file_size};
  return upload(url, fields, &file, 1, false, field_name != nullptr ? field_name : "file");
}

int ole_ie::post_files(const char* url, const char* fields, const char* const* file_names,
                       const char* const* file_datas, const int* file_sizes, int file_count, const char* field_name) {
  std::vector<upload_file> files;
  for (int i = 0; i < file_count; ++i)
    files.push_back({file_names != nullptr ? file_names[i] : "", file_datas != nullptr ? file_datas[i] : nullptr,
                     file_sizes != nullptr ? file_sizes[i] : 0});
  return upload(url, fields, files.data(), file_count, true, field_name != nullptr ? field_name : "file[]");
}

int ole_ie::read_contents(char* buffer, uint32_t size, uint32_t* length) {
  if (browser == nullptr) return 0;
  if (!have_page) return fail("No page has been loaded.", NO_DOCUMENT);
  if (length != nullptr) *length = static_cast<uint32_t>(page.size());
  if (buffer == nullptr || static_cast<uint64_t>(page.size()) + 1 >= size) return ERROR_OVERFLOW;
  std::memcpy(buffer, page.c_str(), page.size() + 1);
  error_text[0] = 0;
  return 0;
}

int ole_ie::set_control(const char*, const char*) {
  if (browser == nullptr) return 0;
  return fail("Page elements cannot be changed on this platform.", ERROR_FUNCTION_NOT_SUPPORTED);
}

int ole_ie::set_control(const char*, int) {
  if (browser == nullptr) return 0;
  return fail("Page elements cannot be changed on this platform.", ERROR_FUNCTION_NOT_SUPPORTED);
}

int ole_ie::control_click(const char*) {
  if (browser == nullptr) return 0;
  return fail("Page elements cannot be clicked on this platform.", ERROR_FUNCTION_NOT_SUPPORTED);
}

int ole_ie::submit_form(const char*) {
  if (browser == nullptr) return 0;
  return fail("Forms cannot be submitted on this platform.", ERROR_FUNCTION_NOT_SUPPORTED);
}

int ole_ie::set_browse_control(const char*) { return 0; }
