// Request bodies streamed from a file: a form with one file posted as
// multipart/form-data, and raw requests with any verb and the file as body.
// Bodies go out through a 1024-byte send buffer under a Content-Length
// worked out beforehand; a cancelled or failed body aborts the transfer.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/filetypes_seam.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock.h"
#include "Platform/http_transport.h"

namespace {

constexpr int SEND_BUFFER = 1024;
constexpr int FILE_BLOCK = 4096;
constexpr int FORM_ITEM_MAX = 512;
constexpr int WIN_HANDLE_EOF = 38;

}  // namespace

// Where the file of a post comes from: a file-layer handle or a C stream.
// Named outside the anonymous namespace, as http::upload_source holds it.
struct upload_source_ops {
  virtual ~upload_source_ops() = default;
  virtual int rewind() = 0;
  virtual int size(uint32_t* bytes) = 0;
  // Bytes read into buffer (0 at the end) or an error.
  virtual int read(void* buffer, int count) = 0;
};

namespace {

struct handle_source : upload_source_ops {
  HANDLE handle;
  explicit handle_source(HANDLE h) : handle(h) {}
  int rewind() override {
    int result = file::set_position(handle, 0, 1);
    if (result < 0) mb::internal("file::set_position", 1, result);
    return 0;
  }
  int size(uint32_t* bytes) override { return file::get_size(handle, bytes); }
  int read(void* buffer, int count) override {
    int done = 0;
    int result = file::read(handle, buffer, count, &done);
    return result < 0 && result != ERROR_EOD ? result : done;  // a short read is data
  }
};

struct stream_source : upload_source_ops {
  FILE* stream;
  explicit stream_source(FILE* s) : stream(s) {}
  int rewind() override { return std::fseek(stream, 0, SEEK_SET) == 0 ? 0 : ERROR_FILE_IO; }
  int size(uint32_t* bytes) override {
    if (std::fseek(stream, 0, SEEK_END) != 0) return ERROR_FILE_IO;
    long end = std::ftell(stream);
    std::fseek(stream, 0, SEEK_SET);
    *bytes = end < 0 ? 0 : static_cast<uint32_t>(end);
    return 0;
  }
  int read(void* buffer, int count) override {
    size_t done = std::fread(buffer, 1, static_cast<size_t>(count), stream);
    return static_cast<int>(done);
  }
};

// Text that stands inside a quoted header parameter: quotes and line
// breaks are escaped so that no name can end the parameter or add a line.
std::string header_safe(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '"': out += "%22"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      default: out += *p;
    }
  }
  return out;
}

// A name or value as the caller encoded it, decoded for its part, so that
// "&", "=" and any byte can travel inside a field without making another.
std::string form_item(const char* begin, const char* end) {
  std::string text(begin, end);
  file::decode_url(text.data(), nullptr);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The form data's pairs in order; ERROR_OVERFLOW for a part past 512 characters.
int split_form(const char* data, std::vector<std::pair<std::string, std::string>>* pairs) {
  const char* p = data ? data : "";
  while (*p) {
    const char* end = std::strchr(p, '&');
    if (!end) end = p + std::strlen(p);
    const char* equals = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(end - p)));
    const char* name_end = equals ? equals : end;
    if (name_end > p) {
      if (name_end - p > FORM_ITEM_MAX || (equals && end - equals - 1 > FORM_ITEM_MAX)) return ERROR_OVERFLOW;
      pairs->emplace_back(form_item(p, name_end), equals ? form_item(equals + 1, end) : std::string());
    }
    p = *end ? end + 1 : end;
  }
  return 0;
}

// The pseudo-random generator of the system's C library (15-bit results).
struct boundary_random {
  uint32_t seed;
  int next() {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  }
};

std::string make_boundary() {
  uint32_t tick = static_cast<uint32_t>(platform::tick_count_ms());
  boundary_random random{tick & 0xFFFF};
  int first = random.next();
  int second = random.next();
  char text[64];
  std::snprintf(text, sizeof text, "-----------------------------%02x%04x%08x", second & 0xFF, first, tick);
  return text;
}

int transport_error(uint32_t code) { return ERROR_FILE | ERROR_CT_WINDOWS | static_cast<int>(code); }

bool cancel_requested(progress* window) { return window && (progress_seam::get_state(window) & 1); }

}  // namespace

struct http::upload_source {
  upload_source_ops* ops;
};

// The running estimate of the remaining time shown while a body is sent.
struct upload_estimate {
  uint64_t last_tick = 0;
  double elapsed = 0;
  double rate = 0.0009;  // milliseconds per byte
  std::string shown;
  bool only_changes = false;

  // The progress window's answer to the new percentage.
  int update(progress* window, int64_t written, int64_t total, bool force) {
    uint64_t now = platform::tick_count_ms();
    elapsed += static_cast<double>(now - last_tick);
    last_tick = now;
    if (written > 0) rate = (rate + elapsed / static_cast<double>(written)) / 2;
    if (!window) return 0;
    int remaining = static_cast<int>(static_cast<double>(total - written) * rate);
    char words[256] = {};
    date::ms_to_minutes(remaining, words, 0);
    if (!words[0]) std::snprintf(words, sizeof words, "Less than 1 second");
    if (force || !only_changes || shown != words) progress_seam::set_submessage(window, "Estimated Time: %s", words);
    shown = words;
    return progress_seam::update(window, total > 0 ? static_cast<int>(written * 100 / total) : 100);
  }
};

int http::parameter_to_header(std::string* output, const char* name, const char* text, const char* delimiter) {
  *output = "Content-Disposition: form-data; name=\"";
  *output += header_safe(name);
  *output += '"';
  if (delimiter) {
    *output += "\r\n\r\n";
    *output += text;
    *output += "\r\n";
    *output += delimiter;
  } else {
    *output += "; ";
    *output += text;
    *output += "\r\n\r\n";
  }
  return 0;
}

int http::buffered_write(const void* data, int length) {
  if (!mem::is_allocated(&write_buffer)) {
    int result = mem::alloc(&write_buffer, 1, "HTTP", "BO", SEND_BUFFER, 0);
    if (result < 0) return result;
    write_buffer.used = 0;
  }
  if (!hRequest) return transport_error(6);
  char* buffer = static_cast<char*>(write_buffer.pointer);
  if (length == 0) {
    if (write_buffer.used > 0) {
      uint32_t code = hRequest->write_body(buffer, static_cast<size_t>(write_buffer.used));
      write_buffer.used = 0;
      if (code) return transport_error(code);
    }
    return 0;
  }
  const char* in = static_cast<const char*>(data);
  while (write_buffer.used + length >= SEND_BUFFER) {
    int take = SEND_BUFFER - write_buffer.used;
    std::memcpy(buffer + write_buffer.used, in, static_cast<size_t>(take));
    write_buffer.used = 0;
    uint32_t code = hRequest->write_body(buffer, SEND_BUFFER);
    if (code) return transport_error(code);
    in += take;
    length -= take;
  }
  std::memcpy(buffer + write_buffer.used, in, static_cast<size_t>(length));
  write_buffer.used += length;
  return 0;
}

// A body that cannot be completed is never sent short: the transfer is
// dropped and the caller gets the answer that stopped it.
int http::cancel_transfer(int answer) {
  busy_flags &= ~1u;
  if (mem::is_allocated(&write_buffer)) write_buffer.used = 0;
  if (hRequest) hRequest->abort();
  return answer;
}

namespace {

// Releases the working block on every path.
struct work_block {
  mem_acd_s acd{};
  ~work_block() {
    if (mem::is_allocated(&acd)) mem::release(&acd);
  }
  int allocate() { return mem::alloc(&acd, 1, "POST", "FILE", FILE_BLOCK, 0); }
  char* data() { return static_cast<char*>(acd.pointer); }
};

}  // namespace

// Copies the file in blocks through the send buffer, updating the estimate
// after each; the announced size is sent exactly or the transfer dropped.
int http::send_file_part(upload_source* source, upload_estimate* estimate, int64_t* written, int64_t total) {
  work_block block;
  int result = block.allocate();
  if (result < 0) return cancel_transfer(result);
  uint32_t size = 0;
  source->ops->size(&size);
  source->ops->rewind();
  uint32_t sent = 0;
  while (sent < size) {
    int want = size - sent < static_cast<uint32_t>(FILE_BLOCK) ? static_cast<int>(size - sent) : FILE_BLOCK;
    int done = source->ops->read(block.data(), want);
    if (done < 0) return cancel_transfer(done);
    if (done == 0) return cancel_transfer(ERROR_FILE_IO | WIN_HANDLE_EOF);  // the file shrank
    result = buffered_write(block.data(), done);
    if (result < 0) return cancel_transfer(result);
    sent += static_cast<uint32_t>(done);
    *written += done;
    int answer = estimate->update(progress, *written, total, false);
    if (answer < 0) return cancel_transfer(answer);
  }
  return 0;
}

int http::post_from_source(const char* object_name, const char* form_data, const char* path, upload_source* source,
                           int file_type, const char* referrer, const char* field_name) {
  bool handle_form = dynamic_cast<handle_source*>(source->ops) != nullptr;
  // 1-4: reset, media type, boundary.
  if (handle_form) post_phase = 0;
  close_request();
  source->ops->rewind();
  if (progress) progress_seam::set_message(progress, "Preparing to send...");
  char mime[64];
  filetypes_seam::file_type_to_mime(file_type, mime);
  const char* field = field_name && *field_name ? field_name : "file";
  std::string delimiter = make_boundary();
  char filename[4096] = {};
  file::get_filename(path ? path : "", filename, sizeof filename);
  char file_head[4200];
  std::snprintf(file_head, sizeof file_head, "filename=\"%s\"\r\nContent-Type: %s", header_safe(filename).c_str(),
                mime);

  // 5: the body's length.
  std::vector<std::pair<std::string, std::string>> pairs;
  if (split_form(form_data, &pairs) < 0) {
    mb::internal("http::post_file", 1, -1);
    return ERROR_OVERFLOW;
  }
  int64_t total = static_cast<int64_t>(delimiter.size()) + 2;
  std::string head;
  for (const auto& pair : pairs) {
    if (strcasecmp(pair.first.c_str(), field) == 0) {
      uint32_t size = 0;
      int result = source->ops->size(&size);
      if (result < 0) return result;
      parameter_to_header(&head, pair.first.c_str(), file_head, nullptr);
      total += static_cast<int64_t>(head.size()) + size + 2 + static_cast<int64_t>(delimiter.size());
    } else {
      parameter_to_header(&head, pair.first.c_str(), pair.second.c_str(), delimiter.c_str());
      total += static_cast<int64_t>(head.size());
    }
    total += 2;
    if (cancel_requested(progress)) return ERROR_CANCEL;
  }
  total += 2;

  // 6-8: open and start the request.
  if (cancel_requested(progress)) return ERROR_CANCEL;
  busy_flags |= 1;
  std::string headers = "Accept-Language: en-us\r\nContent-Type: multipart/form-data; boundary=" +
                        delimiter.substr(2) + "\r\n";
  headers += handle_form ? "Connection: keep-alive\r\nSec-Fetch-Site: same-origin\r\nSec-Fetch-Mode: navigate\r\n"
                           "Sec-Fetch-User: ?1\r\nSec-Fetch-Dest: document\r\n"
                         : "Connection: close\r\n";
  if (cancel_requested(progress)) {
    busy_flags &= ~1u;
    return ERROR_CANCEL;
  }
  int result = open_request("POST", object_name ? object_name : "", referrer, headers.c_str(), total, false, false);
  if (result < 0) {
    busy_flags &= ~1u;
    return result;
  }
  if (handle_form) post_phase = 1;
  if (progress) progress_seam::set_message(progress, "Sending Data...");

  // 9-10: the parts.
  int64_t written = 0;
  auto put = [&](const std::string& text) {
    int r = buffered_write(text.data(), static_cast<int>(text.size()));
    if (r >= 0) written += static_cast<int64_t>(text.size());
    return r;
  };
  upload_estimate estimate;
  estimate.last_tick = platform::tick_count_ms();
  estimate.only_changes = handle_form;
  result = put(delimiter + "\r\n");
  for (size_t i = 0; result >= 0 && i < pairs.size(); ++i) {
    const auto& pair = pairs[i];
    if (strcasecmp(pair.first.c_str(), field) == 0) {
      parameter_to_header(&head, pair.first.c_str(), file_head, nullptr);
      result = put(head);
      if (result < 0) break;
      int answer = estimate.update(progress, written, total, true);
      if (answer < 0) return cancel_transfer(answer);
      result = send_file_part(source, &estimate, &written, total);
      if (result < 0) return result;
      if (progress) progress_seam::disable_cancel(progress);
      if (handle_form) post_phase = 2;
      result = put("\r\n" + delimiter);
    } else {
      parameter_to_header(&head, pair.first.c_str(), pair.second.c_str(), delimiter.c_str());
      result = put(head);
      if (progress && total > 0) progress_seam::update(progress, static_cast<int>(written * 100 / total));
    }
    if (result >= 0) result = put(i + 1 < pairs.size() ? "\r\n" : "--");
  }
  if (result < 0) return cancel_transfer(result);

  // 11: close the body and read the answer.
  if (handle_form) post_phase = 3;
  busy_flags &= ~1u;
  result = put("\r\n");
  if (result >= 0) result = buffered_write(nullptr, 0);
  if (result < 0) return cancel_transfer(result);
  if (progress) progress_seam::update(progress, 100);
  uint32_t code = hRequest->finish_body();
  if (code) return transport_error(code);
  get_status();
  return 0;
}

int http::post_file(const char* object_name, const char* form_data, const char* path, HANDLE file, int file_type,
                    const char* referrer, const char* field_name) {
  handle_source ops(file);
  upload_source source{&ops};
  return post_from_source(object_name, form_data, path, &source, file_type, referrer, field_name);
}

int http::post_file(const char* object_name, const char* form_data, const char* path, FILE* stream, int file_type,
                    const char* referrer, const char* field_name) {
  if (!stream) return ERROR_PARAMETER;
  stream_source ops(stream);
  upload_source source{&ops};
  return post_from_source(object_name, form_data, path, &source, file_type, referrer, field_name);
}

namespace {

// A verb is one token: no blanks, controls or separators that could end
// the request line.
bool is_token(const std::string& verb) {
  for (unsigned char c : verb)
    if (c <= 0x20 || c >= 0x7F || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
  return true;
}

}  // namespace

int http::request_raw(const char* object_name, const char* verb, HANDLE file, const char* headers,
                      const char* accept_type) {
  // 1-3: reset, verb, working block.
  post_phase = 0;
  close_request();
  handle_source ops(file);
  upload_source source{&ops};
  bool has_file = file != nullptr && file != INVALID_HANDLE_VALUE;
  if (has_file) ops.rewind();
  std::string method = verb ? std::string(verb).substr(0, 255) : std::string();
  for (char& c : method)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!is_token(method)) return ERROR_SYNTAX;
  if (method.empty()) method = "GET";
  if (progress) progress_seam::set_message(progress, "Preparing to send...");

  // 4: accepted types and body length.
  const char* accept_list[2] = {accept_type, nullptr};
  const char** saved_accept = accept_types;
  accept_types = accept_type ? accept_list : accept_list + 1;
  uint32_t size = 0;
  if (has_file) {
    int result = ops.size(&size);
    if (result < 0) {
      accept_types = saved_accept;
      return result;
    }
  }
  int64_t length = has_file ? static_cast<int64_t>(size) : (method == "POST" || method == "PUT" ? 0 : -1);

  // 5-6: open and start.
  if (cancel_requested(progress)) {
    accept_types = saved_accept;
    return ERROR_CANCEL;
  }
  busy_flags |= 1;
  int result = open_request(method.c_str(), object_name ? object_name : "", nullptr, headers, length, true);
  accept_types = saved_accept;
  if (result < 0) {
    busy_flags &= ~1u;
    return result;
  }
  post_phase = 1;
  if (progress) progress_seam::set_message(progress, "Sending Data...");

  // 7: the file.
  int64_t written = 0;
  if (has_file) {
    upload_estimate estimate;
    estimate.last_tick = platform::tick_count_ms();
    estimate.only_changes = true;
    result = send_file_part(&source, &estimate, &written, length);
    if (result < 0) return result;
  }

  // 8: close the body and read the answer.
  if (progress) progress_seam::disable_cancel(progress);
  post_phase = 3;
  busy_flags &= ~1u;
  result = buffered_write(nullptr, 0);
  if (result < 0) return cancel_transfer(result);
  if (progress) progress_seam::update(progress, 100);
  uint32_t code = hRequest->finish_body();
  if (code) return transport_error(code);
  get_status();
  return 0;
}
