// The servlet protocol of cloud connections: building GET and multipart POST
// requests, reading the "Result:" record and the body, logging in and the
// one re-login after the servlet reports an ended session.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "Platform/clock.h"

namespace file_cloud {
namespace {

constexpr int FIRST_BLOCK = 16385;
constexpr int NEXT_BLOCK = 16384;
constexpr int NO_RESULT_LINE = result_code(0x88800001u);
constexpr int TRUNCATED_BODY = ERROR_FILE_IO | 38;  // ERROR_HANDLE_EOF: the body ended short

std::string encoded(const char* text) {
  if (!text) return std::string();
  std::string out(std::strlen(text) * 3 + 1, '\0');
  file::encode_uri_component(text, out.data(), 0);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool is_gap(char c) { return c == ' ' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The identity and request fields shared by GET queries and POST forms;
// every value is URL-encoded so that "&" or "=" in one cannot make another.
std::string common_fields(const cloud_port_s& port, int request) {
  char computer[512] = {}, user[512] = {}, domain[512] = {}, display[512] = {};
  sysman::get_computer_name_basic(computer);
  sysman::get_user_name(user, domain, display);
  std::string text = "session=" + encoded(port.session);
  text += "&cn=" + encoded(computer) + "&ui=" + encoded(user) + "&un=" + encoded(display) + "&dn=" +
          encoded(domain) + "&an=" + encoded(support::app()->app_title);
  char number[16];
  std::snprintf(number, sizeof number, "&request=%02d", request);
  return text + number;
}

void add_parameter(std::string* text, const char* name, const char* value) {
  if (!value || !*value) return;
  *text += "&";
  *text += name;
  *text += "=" + encoded(value);
}

int prepare(http* client, const cloud_port_s& port) {
  std::snprintf(client->server_name, sizeof client->server_name, "%s", port.server_domain);
  client->secure = port.use_secure_link ? 1 : 0;
  client->port = static_cast<uint16_t>(port.port_override ? port.port_override : port.use_secure_link ? 443 : 80);
  client->no_cache = 1;
  static const char* all_types[] = {"*/*", nullptr};
  client->accept_types = all_types;
  return client->connect();
}

// A snapshot of slot n, or ERROR_CONDITION for a slot out of range.
int snapshot(uint32_t n, cloud_port_s* port) {
  auto_mutex hold(connection_lock());
  cloud_port_s* slot = connection_slot(static_cast<int>(n));
  if (!slot) return ERROR_CONDITION;
  *port = *slot;
  return 0;
}

void add_statistics(uint32_t n, uint64_t up_ms, uint64_t up_bytes, uint64_t down_ms, uint64_t down_bytes) {
  auto_mutex hold(connection_lock());
  cloud_port_s* slot = connection_slot(static_cast<int>(n));
  if (!slot) return;
  slot->upload_duration += static_cast<uint32_t>(up_ms);
  slot->upload_bytes += up_bytes;
  slot->download_duration += static_cast<uint32_t>(down_ms);
  slot->download_bytes += down_bytes;
}

// Where the result line lies in the first block: the record text and the
// offset of the body. NO_RESULT_LINE when the block has none.
int find_result_line(const char* block, int length, bool at_end, std::string* record, int* body) {
  int at = 0;
  while (at < length) {
    int end = at;
    while (end < length && block[end] != '\n' && block[end] != '\r') ++end;
    if (end == length && !at_end) return NO_RESULT_LINE;  // the line runs past the block
    int p = at;
    while (p < end && is_gap(block[p])) ++p;
    int word = p;
    while (p < end && !is_gap(block[p]) && p - word < 254) ++p;
    if (p - word == 7 && same_name(std::string(block + word, 7).c_str(), "Result:")) {
      record->assign(block + p, static_cast<size_t>(end - p));
      if (end < length && block[end] == '\r') ++end;
      if (end < length && block[end] == '\n') ++end;
      *body = end;
      return 0;
    }
    at = end;
    if (at < length && block[at] == '\r') ++at;
    if (at < length && block[at] == '\n') ++at;
  }
  return NO_RESULT_LINE;
}

// Reads until the first block holds a whole result line, is full or ends.
int read_first_block(http* client, std::vector<char>* block, int limit, bool* at_end) {
  block->resize(static_cast<size_t>(limit) + 1);
  int filled = 0;
  *at_end = false;
  std::string record;
  int body = 0;
  while (filled < limit) {
    int count = limit - filled;
    int result = client->read(block->data() + filled, &count);
    if (result == ERROR_EOD) {
      *at_end = true;
      break;
    }
    if (result < 0) return result;
    filled += count;
    if (find_result_line(block->data(), filled, false, &record, &body) == 0) break;
  }
  if (filled == 0) return ERROR_EOD;
  (*block)[static_cast<size_t>(filled)] = 0;
  return filled;
}

struct body_sink {
  cp_request_s* request;
  cp_response_s* response;
  int pass(const char* data, int count) {
    if (response->has_length) {
      uint32_t room = response->length - response->received;
      if (static_cast<uint32_t>(count) > room) count = static_cast<int>(room);
    }
    if (count <= 0) return 0;
    int result = 0;
    if (request->reply_pool)
      result = request->reply_pool->append_string(data, count);
    else if (request->reply_file && request->reply_file != INVALID_HANDLE_VALUE)
      result = file::write(request->reply_file, data, count);
    if (result < 0) return result;
    response->received += static_cast<uint32_t>(count);
    return 0;
  }
  bool full() const { return response->has_length && response->received >= response->length; }
};

// With the developer flag a reply is kept for inspection in the user's logs
// folder (only when that folder exists); login replies are never kept.
void dump_reply(const cp_request_s* request) {
  if (!support::app()->dev_flag || !request->reply_pool || request->request == REQUEST_LOGIN) return;
  char folder[4096];
  if (file::get_application_data_path(folder, 0) < 0) return;
  std::string logs = std::string(folder) + "CadrelLogs/";
  if (!file::does_path_exist(logs.c_str())) return;
  request->reply_pool->write_to_file((logs + "cloud_result.htm").c_str());
}

// Steps 5 to 9 of an exchange: the result record, then the body to the sink.
int read_reply(http* client, cp_request_s* request, cp_response_s* response, int first_limit) {
  uint64_t start = platform::tick_count_ms();
  std::vector<char> block;
  bool at_end = false;
  int filled = read_first_block(client, &block, first_limit, &at_end);
  if (filled < 0) return filled;
  std::string record;
  int body = 0;
  int result = find_result_line(block.data(), filled, true, &record, &body);
  if (result < 0) return result;
  result = server_translate_response(record.c_str(), response);
  if (result < 0) return result;
  if (response->result < 0) return response->result | result_code(0x88800000u);
  body_sink sink{request, response};
  result = sink.pass(block.data() + body, filled - body);
  std::vector<char> chunk(NEXT_BLOCK);
  while (result >= 0 && !at_end && !sink.full()) {
    int count = NEXT_BLOCK;
    int read = client->read(chunk.data(), &count);
    if (read == ERROR_EOD) break;
    if (read < 0) {
      result = read;
      break;
    }
    result = sink.pass(chunk.data(), count);
  }
  if (result >= 0 && response->has_length && response->received < response->length) result = TRUNCATED_BODY;
  dump_reply(request);
  add_statistics(request->connection, 0, 0, platform::tick_count_ms() - start, response->received);
  return result < 0 ? result : 0;
}

void preset(cp_response_s* response) {
  std::memset(response, 0, sizeof *response);
  response->result = ERROR_REMOTE;
}

}  // namespace

int server_translate_response(const char* record, cp_response_s* response) {
  if (!record || !response) return ERROR_PARAMETER;
  std::memset(response, 0, sizeof *response);
  csvString reader;
  reader.set_record(record);
  char field[1024] = {};
  int got = reader.get_field(field, 255);
  if (got < 0 && got != ERROR_OVERFLOW) field[0] = 0;
  if (!field[0]) {
    response->result = NO_RESULT_LINE;
    return ERROR_SYNTAX;
  }
  if (same_name(field, "OK")) {
    response->result = 0;
  } else {
    uint64_t value = 0;
    size_t i = 0;
    for (; field[i] >= '0' && field[i] <= '9' && value <= 0xFFFFFFFFull; ++i) value = value * 10 + (field[i] - '0');
    if (field[i] || value > 0xFFFFFFFFull) {
      response->result = result_code(0x8400FFFFu);
      return ERROR_SYNTAX;
    }
    response->result = value < 0x1000000 ? ERROR_REMOTE | static_cast<int>(value) : result_code(static_cast<uint32_t>(value));
  }
  auto text = [&](char* out, int size) {
    field[0] = 0;
    int r = reader.get_field(field, sizeof field);
    if (r < 0 && r != ERROR_OVERFLOW) return;
    std::snprintf(out, static_cast<size_t>(size), "%s", field);
  };
  text(response->tag, sizeof response->tag);
  field[0] = 0;
  if (reader.get_field(field, sizeof field) >= 0) response->has_length = static_cast<int32_t>(std::strtol(field, nullptr, 10));
  field[0] = 0;
  if (reader.get_field(field, sizeof field) >= 0) response->length = static_cast<uint32_t>(std::strtoul(field, nullptr, 10));
  text(response->value, sizeof response->value);
  text(response->data, sizeof response->data);
  text(response->extra, sizeof response->extra);
  return 0;
}

int server_translate_response(xStringPool* pool, cp_response_s* response) {
  if (!pool || !response) return ERROR_PARAMETER;
  int length = pool->get_pool_size();
  char* text = length > 0 ? pool->get_string_pointer(0) : nullptr;
  if (!text) return NO_RESULT_LINE;
  std::string record;
  int body = 0;
  int result = find_result_line(text, static_cast<int>(std::strlen(text)), true, &record, &body);
  return result < 0 ? result : server_translate_response(record.c_str(), response);
}

int server_request_get(cp_request_s* request, cp_response_s* response) {
  if (!request) return ERROR_PARAMETER;
  cp_response_s scratch;
  if (!response) response = &scratch;
  preset(response);
  cloud_port_s port;
  int result = snapshot(request->connection, &port);
  if (result < 0) return result;
  std::string path = std::string(port.servlet_path) + "?" + common_fields(port, request->request);
  add_parameter(&path, "p1", request->p1);
  add_parameter(&path, "p2", request->p2);
  add_parameter(&path, "p3", request->p3);
  http client;
  result = prepare(&client, port);
  if (result < 0) return result;
  uint64_t start = platform::tick_count_ms();
  result = client.get(path.c_str(), nullptr, nullptr);
  if (result < 0) return result;
  add_statistics(request->connection, platform::tick_count_ms() - start, path.size(), 0, 0);
  return read_reply(&client, request, response, FIRST_BLOCK);
}

int server_request_post(cp_request_s* request, cp_response_s* response) {
  if (!request) return ERROR_PARAMETER;
  cp_response_s scratch;
  if (!response) response = &scratch;
  preset(response);
  cloud_port_s port;
  int result = snapshot(request->connection, &port);
  if (result < 0) return result;
  std::string form = common_fields(port, request->request);
  add_parameter(&form, "p1", request->p1);
  add_parameter(&form, "p2", request->p2);
  add_parameter(&form, "p3", request->p3);
  // The name part of the server path ("?" included: it is no query here).
  std::string p1 = request->p1 ? request->p1 : "";
  std::string name = p1.substr(p1.find_last_of('/') == std::string::npos ? 0 : p1.find_last_of('/') + 1);
  form += "&p4=" + encoded(name.c_str());
  http client;
  result = prepare(&client, port);
  if (result < 0) return result;
  const char* upload_name = request->p4 ? request->p4 : name.c_str();
  uint64_t size = 0;
  uint64_t start = platform::tick_count_ms();
  if (request->upload_stream) {
    result = client.post_file(port.servlet_path, form.c_str(), upload_name, request->upload_stream, 0, nullptr, "p4");
    std::fseek(request->upload_stream, 0, SEEK_END);
    long end = std::ftell(request->upload_stream);
    size = end > 0 ? static_cast<uint64_t>(end) : 0;
  } else {
    result = client.post_file(port.servlet_path, form.c_str(), upload_name, request->upload_handle, 0, nullptr, "p4");
    file::get_size(request->upload_handle, &size, 1);
  }
  if (result < 0) return result;
  add_statistics(request->connection, platform::tick_count_ms() - start, size, 0, 0);
  return read_reply(&client, request, response, NEXT_BLOCK);
}

int server_request(cp_request_s* request, cp_response_s* response, int retry) {
  if (!request) return ERROR_PARAMETER;
  cp_response_s scratch;
  if (!response) response = &scratch;
  bool post = request->post || request->p4;
  int result = post ? server_request_post(request, response) : server_request_get(request, response);
  bool ended = result == (ERROR_REMOTE_SERVICE | SERVLET_SESSION_TIMED_OUT) ||
               result == (ERROR_REMOTE_SERVICE | SERVLET_SESSION_INVALID);
  if (retry != 1 || request->request == REQUEST_LOGIN || !ended) return result;
  {
    auto_mutex hold(connection_lock());
    if (cloud_port_s* slot = connection_slot(static_cast<int>(request->connection))) slot->status &= ~1;
  }
  if (server_open_connection(static_cast<int>(request->connection)) < 0) return result;
  if (request->reply_file && request->reply_file != INVALID_HANDLE_VALUE) {
    file::set_position(request->reply_file, 0);
    file::set_end_of_file(request->reply_file, 0);
  }
  return server_request(request, response, 0);
}

int server_open_connection(int n) {
  if (n < 0 || n >= MAX_CONNECTIONS) {
    mb::internal("file_cloud::server_open_connection", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // Held through the login so that two threads do not both log in.
  auto_mutex hold(connection_lock());
  cloud_port_s* slot = connection_slot(n);
  if (slot->status & 1) return 0;
  xStringPool reply("Cloud Login");
  cp_request_s request{};
  request.request = REQUEST_LOGIN;
  request.connection = static_cast<uint32_t>(n);
  std::string id = slot->user_id, pw = slot->user_pw, key = slot->user_key;
  request.p1 = id.c_str();
  request.p2 = pw.c_str();
  request.p3 = key.c_str();
  request.reply_pool = &reply;
  cp_response_s response;
  int result = server_request_get(&request, &response);
  if (result < 0) return result;
  if (response.result) return response.result;
  if (std::strlen(response.value) >= sizeof slot->session) {
    slot->session[0] = 0;
    mb::internal("file_cloud::server_open_connection", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  std::strcpy(slot->session, response.value);
  slot->status |= 1;
  slot->opened_at = static_cast<uint32_t>(std::time(nullptr));
  return 0;
}

int server_check_in(int n) {
  int result = server_open_connection(n);
  if (result < 0) return result;
  xStringPool reply("Cloud Check-in");
  cp_request_s request{};
  request.request = 3;
  request.connection = static_cast<uint32_t>(n);
  request.reply_pool = &reply;
  result = server_request(&request, nullptr, 1);
  return result < 0 ? result : 0;
}

int server_check_in(const char* path) {
  char target[4096];
  int n = 0;
  int result = get_target_data(path, target, &n);
  return result < 0 ? result : server_check_in(n);
}

}  // namespace file_cloud
