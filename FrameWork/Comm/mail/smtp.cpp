// The SMTP client: the dialogue's commands, reply reading over the owned
// connection's chunks, and the three authentication mechanisms.
#include "FrameWork/Comm/mail/smtp.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/mail_detail.h"
#include "FrameWork/Comm/net/tcp_con.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/clock.h"
#include "Platform/process.h"

namespace {

using mail_detail::copy_cut;
using mail_detail::is_loopback;
using mail_detail::lost_text;

constexpr const char* no_connection_text = "Could not establish a connection.";
// A reply line is kept to the 512-byte line buffer; a line or a reply that
// never ends is given up after this many bytes, so a hostile server cannot
// hold the client for ever.
constexpr int line_buffer_size = 512;
constexpr size_t reply_byte_limit = 65536;
// Longest piece of a message line sent as one line.
constexpr size_t text_piece = 990;
// Message text is handed to the connection in blocks of about this size.
constexpr size_t text_block = 32768;

bool has_line_break(const char* text) {
  for (const char* p = text; *p; ++p)
    if (*p == '\r' || *p == '\n') return true;
  return false;
}

std::string base64_line(const uint8_t* bytes, size_t count) {
  std::vector<char> text((count + 2) / 3 * 4 + 3);
  encoding::base64_encode_line(bytes, text.data(), static_cast<int>(count), 1);
  return text.data();
}

std::string base64_line(const std::string& bytes) {
  return base64_line(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// ASCII letters compared without case, as reply keywords are.
bool same_nc(const char* text, const char* word, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char a = text[i], b = word[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

smtp::smtp() : object_size(sizeof(smtp)), connection(new tcp_con) {
  error_text[0] = 0;
  receive_buffer[0] = 0;
}

smtp::~smtp() {
  disconnect();
  delete connection;
}

void smtp::set_progress_message(const char* format, const char* text) {
  if (progress_window) progress_window->set_message(format, text);
}

// ---- sending ----

int smtp::send_text(const char* text, int length) {
  if (length < 0) length = static_cast<int>(std::strlen(text));
  return connection->send_data(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(length));
}

int smtp::send_command(const char* format, const char* argument) {
  // A line break inside an argument would smuggle a command of its own.
  if (argument && has_line_break(argument)) {
    copy_cut(error_text, sizeof error_text, "Line break in an SMTP command.");
    return ERROR_SYNTAX;
  }
  char command[COMMAND_SIZE];
  int written = std::snprintf(command, sizeof command, format, argument ? argument : "");
  if (written < 0 || written >= COMMAND_SIZE) {
    copy_cut(error_text, sizeof error_text, "SMTP command too long.");
    return ERROR_OVERFLOW;
  }
  return send_text(command, written);
}

int smtp::command_ehlo() {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return 0;
  char name[256] = {};
  char domain[256] = {};
  char dns_name[256] = {};
  sysman::get_computer_name(name, domain, dns_name);
  return send_command("EHLO %s\r\n", dns_name[0] ? dns_name : name);
}

int smtp::command_mail(const char* from) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return 0;
  return send_command("MAIL FROM: %s\r\n", from);
}

int smtp::command_rcpt(const char* to) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return 0;
  return send_command("RCPT TO: %s\r\n", to);
}

int smtp::command_rset() {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return 0;
  return send_text("RSET\r\n");
}

int smtp::command_noop() {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return 0;
  return send_text("NOOP\r\n");
}

int smtp::command_quit() {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return 0;
  return send_text("QUIT\r\n");
}

// Every line, or piece of at most 990 characters of a longer one, goes out
// with CR LF; a line beginning with a dot gets a second one. A last line
// without a line end is sent too.
int smtp::send_text_lines(const char* text, int length) {
  std::string block;
  block.reserve(text_block + 2 * text_piece);
  size_t at = 0;
  const size_t size = static_cast<size_t>(length);
  while (at < size) {
    size_t end = at;
    while (end < size && text[end] != '\r' && text[end] != '\n' && end - at < text_piece) ++end;
    if (text[at] == '.') block += '.';
    block.append(text + at, end - at);
    block += "\r\n";
    if (end < size && text[end] == '\r') ++end;
    if (end < size && text[end] == '\n') ++end;
    at = end;
    if (!keep_going()) return 0;
    if (block.size() >= text_block) {
      int result = send_text(block.data(), static_cast<int>(block.size()));
      if (result < 0) return result;
      block.clear();
    }
  }
  block += ".\r\n";
  return send_text(block.data(), static_cast<int>(block.size()));
}

int smtp::command_data(const char* text) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return 0;
  if (text == nullptr) text = "";
  int result = send_text("DATA\r\n");
  if (result < 0) return result;
  char reply[REPLY_SIZE];
  result = read_and_check(reply);
  if (result < 0) return result;
  if (!keep_going()) return 0;
  result = send_text_lines(text, static_cast<int>(std::strlen(text)));
  return result < 0 ? result : 0;
}

int smtp::command_data(xStringPool* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  if ((protocol_state & STATE_MASK) != STATE_READY) return 0;
  int result = send_text("DATA\r\n");
  if (result < 0) return result;
  char reply[REPLY_SIZE];
  result = read_and_check(reply);
  if (result < 0) return result;
  if (!keep_going()) return 0;
  const char* bytes = text->get_pool_size() > 0 ? text->get_string_pointer(0) : "";
  result = send_text_lines(bytes, text->get_pool_size());
  return result < 0 ? result : 0;
}

// ---- replies ----

int smtp::read_with_timeout(char* buffer, uint32_t timeout) {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return ERROR_EOD;
  if (progress_window) progress_window->set_submessage("Waiting for the server to respond...");
  constexpr int stopped = 1;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  int result = connection->wait_for_chunk(&data, &size, timeout, [this] {
    if (progress_window && (progress_window->get_state() & 1)) return ERROR_CANCEL;
    return keep_going() ? 0 : stopped;
  });
  if (result == stopped) return 0;
  if (result < 0) return result;
  if (progress_window) progress_window->set_submessage("Response Received (%d Bytes).", static_cast<int>(size));
  std::memcpy(buffer, data, size);
  buffer[size] = 0;
  std::free(data);
  return static_cast<int>(size);
}

// One line; the waits for its chunks end by `deadline` (a tick).
int smtp::next_line(char* line, int size, uint32_t timeout, uint64_t deadline, int* length) {
  int kept = 0;
  size_t consumed_total = 0;
  char previous = 0;
  for (;;) {
    if (receive_count == 0) {
      const uint64_t now = platform::tick_count_ms();
      if (now >= deadline) return ERROR_TIME_OUT;
      const uint32_t wait = static_cast<uint32_t>(std::min<uint64_t>(timeout, deadline - now));
      int got = read_with_timeout(reinterpret_cast<char*>(receive_buffer), wait);
      if (got <= 0) return got;
      receive_count = static_cast<uint32_t>(got);
    }
    uint32_t used = 0;
    bool ended = false;
    while (used < receive_count && !ended) {
      char byte = static_cast<char>(receive_buffer[used++]);
      ++consumed_total;
      if (kept < size - 3) line[kept++] = byte;
      ended = byte == '\n' && previous == '\r' && consumed_total >= 2;
      previous = byte;
    }
    std::memmove(receive_buffer, receive_buffer + used, receive_count - used);
    receive_count -= used;
    if (ended) break;
    if (consumed_total > reply_byte_limit) return ERROR_EOD;
  }
  // A cut line still ends with its CR LF.
  if (kept < 2 || line[kept - 1] != '\n' || line[kept - 2] != '\r') {
    if (kept > size - 3) kept = size - 3;
    line[kept++] = '\r';
    line[kept++] = '\n';
  }
  line[kept] = 0;
  *length = kept;
  return 1;
}

// 1 with a complete reply in `reply`, 0 when stopped through keep_running,
// else an error.
int smtp::read_multiline(char* reply, int size, uint32_t) {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return ERROR_EOD;
  int used = 0;
  reply[0] = 0;
  size_t total = 0;
  const uint64_t deadline = platform::tick_count_ms() + reply_deadline_ms;
  while ((protocol_state & STATE_MASK) != STATE_CLOSED) {
    char line[line_buffer_size];
    int length = 0;
    int result = next_line(line, sizeof line, REPLY_WAIT_MS, deadline, &length);
    if (result <= 0) return result;
    total += static_cast<size_t>(length);
    if (total > reply_byte_limit) return ERROR_EOD;
    // A reply longer than the buffer keeps its first lines.
    if (used + length < size) {
      std::memcpy(reply + used, line, static_cast<size_t>(length) + 1);
      used += length;
    }
    // The last line has a blank after its code, or is the code alone.
    if (length >= 4 && (line[3] == ' ' || (length == 5 && line[3] == '\r'))) return 1;
  }
  return ERROR_EOD;
}

int smtp::read_line(char* buffer, uint32_t timeout) {
  int length = 0;
  int result = next_line(buffer, line_buffer_size, timeout, platform::tick_count_ms() + reply_deadline_ms, &length);
  if (result <= 0) {
    buffer[0] = 0;
    return result;
  }
  return length;
}

int smtp::read_and_check(char* buffer) {
  int result = read_multiline(buffer, REPLY_SIZE, REPLY_WAIT_MS);
  if (result < 0) {
    copy_cut(error_text, sizeof error_text, lost_text);
    return result;
  }
  if (result == 0) return 0;
  if (buffer[0] == '4' || buffer[0] == '5') {
    copy_cut(error_text, sizeof error_text, buffer);
    return ERROR_CANCEL;
  }
  return 0;
}

// ---- the dialogue ----

void smtp::note_offers(const char* reply) {
  const char* line = reply;
  while (*line) {
    const char* end = std::strstr(line, "\r\n");
    size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
    std::string text(line, length);
    if (text.size() >= 8 && same_nc(text.c_str() + 4, "AUTH", 4)) {
      if (text.find("PLAIN") != std::string::npos) protocol_state |= OFFERS_PLAIN;
      if (text.find("LOGIN") != std::string::npos) protocol_state |= OFFERS_LOGIN;
      if (text.find("CRAM-MD5") != std::string::npos) protocol_state |= OFFERS_CRAM_MD5;
    }
    if (text.size() >= 12 && same_nc(text.c_str() + 4, "STARTTLS", 8)) protocol_state |= OFFERS_STARTTLS;
    line += length;
    if (end) line += 2;
  }
}

bool smtp::plain_authentication_allowed() const {
  return is_secure() || allow_plain_authentication || is_loopback(remote_ip);
}

int smtp::connect(const char* host, const char* user, const char* password, unsigned short port) {
  set_progress_message("Connecting to %s", host ? host : "");
  disconnect();
  while (!connection->connect_ready()) platform::sleep_milliseconds(50);
  uint32_t ip = 0;
  int result = internet::resolve_host_name(host, &ip);
  if (result >= 0) result = connection->connect(ip, port);
  if (result < 0) {
    copy_cut(error_text, sizeof error_text, no_connection_text);
    return result;
  }
  remote_ip = ip;
  protocol_state = (protocol_state & ~STATE_MASK) | STATE_CONNECTED;
  if (implicit_tls || port == 465) {
    result = secure_connection(host);
    if (result < 0) return result;
  }
  result = greet_and_introduce(host);
  if (result < 0) return result;
  if (user == nullptr || *user == 0) {
    protocol_state = (protocol_state & ~STATE_MASK) | STATE_READY;
    return 0;
  }
  set_progress_message("%s", "Sending authentication...");
  result = command_auth(user, password ? password : "");
  if (result < 0) return result;
  protocol_state = (protocol_state & ~STATE_MASK) | STATE_READY;
  return 0;
}

int smtp::is_secure() const { return connection->get_tls_state() == tcp_con::TLS_ACTIVE ? 1 : 0; }

int smtp::secure_connection(const char* host) {
  connection->start_tls(host, ca_file.c_str());
  int result = connection->wait_for_tls(REPLY_WAIT_MS);
  if (result == 0) return 0;
  std::string text = "Could not establish a secure connection.";
  std::string why = connection->get_tls_failure();
  if (!why.empty()) text += " " + why;
  copy_cut(error_text, sizeof error_text, text.c_str());
  return result;
}

// The greeting (unless TLS came first on a connection already greeted),
// EHLO, and STARTTLS with a second EHLO when the server offers it.
int smtp::greet_and_introduce(const char* host) {
  char reply[REPLY_SIZE];
  int result = read_and_check(reply);
  if (result < 0) return result;
  result = command_ehlo();
  if (result < 0) return result;
  result = read_and_check(reply);
  if (result < 0) return result;
  note_offers(reply);
  if (!(protocol_state & OFFERS_STARTTLS) || is_secure()) return 0;
  if ((result = send_text("STARTTLS\r\n")) < 0) return result;
  if ((result = read_and_check(reply)) < 0) return result;
  if ((result = secure_connection(host)) < 0) return result;
  // What the server offered before TLS no longer counts.
  protocol_state &= STATE_MASK;
  if ((result = command_ehlo()) < 0) return result;
  if ((result = read_and_check(reply)) < 0) return result;
  note_offers(reply);
  return 0;
}

int smtp::command_auth(const char* user, const char* password) {
  if ((protocol_state & STATE_MASK) != STATE_CONNECTED) return 0;
  if (!(protocol_state & (OFFERS_CRAM_MD5 | OFFERS_PLAIN | OFFERS_LOGIN))) return 0;
  if (!plain_authentication_allowed()) {
    copy_cut(error_text, sizeof error_text, "Authentication refused over an unencrypted connection.");
    return ERROR_CONDITION;
  }
  char reply[REPLY_SIZE];
  int result;
  if (protocol_state & OFFERS_CRAM_MD5) {
    if ((result = send_text("AUTH CRAM-MD5\r\n")) < 0) return result;
    if ((result = read_and_check(reply)) < 0) return result;
    std::string challenge = std::strlen(reply) > 4 ? reply + 4 : "";
    while (!challenge.empty() && (challenge.back() == ' ' || challenge.back() == '\t' || challenge.back() == '\r' ||
                                  challenge.back() == '\n'))
      challenge.pop_back();
    std::vector<uint8_t> decoded(challenge.size() / 4 * 3 + 3);
    int count = 0;
    encoding::base64_decode_line(challenge.c_str(), decoded.data(), &count);
    unsigned char digest[16];
    md5::hmac_digest(password, decoded.data(), static_cast<int>(std::strlen(password)), count, digest);
    std::string answer = user;
    answer += ' ';
    static const char hex[] = "0123456789abcdef";
    for (unsigned char byte : digest) {
      answer += hex[byte >> 4];
      answer += hex[byte & 15];
    }
    if ((result = send_text(base64_line(answer).c_str())) < 0) return result;
    return read_and_check(reply);
  }
  if (protocol_state & OFFERS_PLAIN) {
    std::string identity = user;
    identity += '\0';
    identity += user;
    identity += '\0';
    identity += password;
    std::string command = "AUTH PLAIN " + base64_line(identity);
    if ((result = send_text(command.c_str(), static_cast<int>(command.size()))) < 0) return result;
    return read_and_check(reply);
  }
  if ((result = send_text("AUTH LOGIN\r\n")) < 0) return result;
  if ((result = read_and_check(reply)) < 0) return result;
  if ((result = send_text(base64_line(std::string(user)).c_str())) < 0) return result;
  if ((result = read_and_check(reply)) < 0) return result;
  if ((result = send_text(base64_line(std::string(password)).c_str())) < 0) return result;
  return read_and_check(reply);
}

int smtp::message_start(const char* from) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return ERROR_CONDITION;
  int result = command_mail(from);
  if (result < 0) return result;
  char reply[REPLY_SIZE];
  return read_and_check(reply);
}

int smtp::message_add_to(const char* to) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return ERROR_CONDITION;
  int result = command_rcpt(to);
  if (result < 0) return result;
  char reply[REPLY_SIZE];
  return read_and_check(reply);
}

int smtp::message_finish(const char* text) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return ERROR_CONDITION;
  int result = command_data(text);
  if (result < 0) return result;
  if (!keep_going()) return 0;
  char reply[REPLY_SIZE];
  return read_and_check(reply);
}

int smtp::send_message(const char* to, const char* from, const char* text) {
  if ((protocol_state & STATE_MASK) != STATE_READY) return ERROR_CONDITION;
  int result = message_start(from);
  if (result < 0 || !keep_going()) return result < 0 ? result : 0;
  result = message_add_to(to);
  if (result < 0 || !keep_going()) return result < 0 ? result : 0;
  return message_finish(text);
}

int smtp::reset() {
  if ((protocol_state & STATE_MASK) != STATE_READY) return ERROR_CONDITION;
  int result = command_rset();
  if (result < 0) return result;
  char reply[REPLY_SIZE];
  return read_and_check(reply);
}

int smtp::disconnect() {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return 0;
  if ((protocol_state & STATE_MASK) == STATE_READY) {
    command_quit();
    char reply[REPLY_SIZE];
    read_and_check(reply);
  }
  // Once more in either open state: a ready client says QUIT twice.
  command_quit();
  connection->disconnect();
  platform::sleep_milliseconds(10);
  delete connection;
  connection = new tcp_con;
  protocol_state = 0;
  receive_count = 0;
  remote_ip = 0;
  return 0;
}
