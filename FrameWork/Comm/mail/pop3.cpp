// The POP3 client: sign-in, mailbox commands and line reading over the
// owned connection's chunks.
#include "FrameWork/Comm/mail/pop3.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Comm/mail/mail_detail.h"
#include "FrameWork/Comm/net/tcp_con.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/clock.h"
#include "Platform/process.h"

// Runs a POP3 session over one owned connection: connect opens it, secures it where it can, and
// signs in with an MD5 digest instead of the plain password. The command methods only send a line;
// the get methods and delete_message send one and then read its reply, so each reply must be
// consumed before the next command. Bytes travel from connection chunks into receive_buffer, from
// there through read_line, and on to read_and_check for status lines or read_multiline for bodies.
// protocol_state gates every step, moving from closed to connected to logged in, and disconnect
// takes it back to closed. Failures come back as negative codes, many with a text in error_text.
char pop3::term[16];
char pop3::stuff[16];

namespace {

using mail_detail::is_loopback;
using mail_detail::lost_text;

constexpr const char* refused_text = "Command refused.";
// A body is given up past this size: a server that never ends one cannot
// take all memory.
constexpr size_t body_limit = size_t(256) << 20;

// Only text is folded to upper case, so word must be given in capitals: "stls" matches "STLS", but
// a lower-case word would never match a letter.
bool same_nc(const std::string& text, const char* word) {
  if (text.size() != std::strlen(word)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = text[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (a != word[i]) return false;
  }
  return true;
}

// The leading decimal digits of a STAT field; false when they pass INT32_MAX
// (a count that would wrap to a negative result).
bool read_stat_number(const char* text, int* value) {
  int64_t number = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    number = number * 10 + (*text - '0');
    // Testing after every digit keeps the 64-bit sum far from its own limit: 2147483647 passes,
    // 2147483648 stops here and leaves *value untouched. A field without digits gives 0 and true.
    if (number > INT32_MAX) return false;
  }
  *value = static_cast<int>(number);
  return true;
}

constexpr const char* too_many_text = "The server reported more messages than can be counted.";

}  // namespace

// The object owns its connection from here on, and the pointer is never null between calls,
// because disconnect puts a new one in place of the one it deletes.
pop3::pop3() : object_size(sizeof(pop3)), connection(new tcp_con) {
  error_text[0] = 0;
  receive_buffer[0] = 0;
  std::strcpy(term, ".\r\n");
  std::strcpy(stuff, "..\r\n");
}

pop3::~pop3() {
  // Must run before the delete, since it still talks through the connection. What is deleted
  // afterwards is either the untouched connection or the replacement disconnect created.
  disconnect();
  delete connection;
}

// Cuts the text to fit error_text, always leaving room for the terminating zero.
void pop3::set_error(const char* text) {
  size_t length = strnlen(text, sizeof error_text - 1);
  std::memcpy(error_text, text, length);
  error_text[length] = 0;
}

int pop3::is_secure() const { return connection->get_tls_state() == tcp_con::TLS_ACTIVE ? 1 : 0; }

int pop3::send_text(const char* text) {
  return connection->send_data(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)));
}

// ---- commands ----

int pop3::command_quit() { return (protocol_state & STATE_MASK) == STATE_CLOSED ? 0 : send_text("QUIT\r\n"); }

// Like the other commands for a signed-in session, this returns 0 with nothing sent when the state
// is wrong. Callers that go on to read a reply therefore check the state themselves first, or they
// would wait for an answer to a command that never left.
int pop3::command_stat() { return (protocol_state & STATE_MASK) != STATE_LOGGED_IN ? 0 : send_text("STAT\r\n"); }

// The number -1 asks for the whole mailbox, which the server answers with a multi-line list; any
// other number asks for one message and gets a single line.
int pop3::command_list(int number) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return 0;
  char text[64];
  if (number == -1) std::snprintf(text, sizeof text, "LIST\r\n");
  else std::snprintf(text, sizeof text, "LIST %d\r\n", number);
  return send_text(text);
}

int pop3::command_retr(int number) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "RETR %d\r\n", number);
  return send_text(text);
}

int pop3::command_dele(int number) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "DELE %d\r\n", number);
  return send_text(text);
}

// TOP always names a line count: -1 asks for the headers alone.
int pop3::command_top(int number, int lines) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "TOP %d %d\r\n", number, lines == -1 ? 0 : lines);
  return send_text(text);
}

int pop3::command_uidl(int number) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return 0;
  char text[64];
  if (number == -1) std::snprintf(text, sizeof text, "UIDL\r\n");
  else std::snprintf(text, sizeof text, "UIDL %d\r\n", number);
  return send_text(text);
}

// The time stamp is the greeting's text from '<' to the first '>'.
int pop3::command_apop(const char* greeting, const char* user, const char* password) {
  if ((protocol_state & STATE_MASK) != STATE_CONNECTED) return 0;
  const char* open = std::strchr(greeting, '<');
  const char* close = open ? std::strchr(open, '>') : nullptr;
  if (close == nullptr) return ERROR_CONDITION;
  // The stamp keeps both angle brackets, as the APOP digest covers them. From "+OK ready
  // <12.34@host>" the hashed text is "<12.34@host>" followed directly by the password.
  std::string stamp(open, static_cast<size_t>(close - open + 1));
  stamp += password;
  unsigned char digest[16];
  md5_context_s context;
  md5::init_code(&context);
  md5::update_code(&context, stamp.data(), stamp.size());
  md5::finish_code(&context, digest);
  // The stamp now ends in the clear password, so it is overwritten before its memory is released.
  std::fill(stamp.begin(), stamp.end(), '\0');
  char hex[33];
  // Each pass writes two digits and a zero that the next pass overwrites; the last zero lands at
  // hex[32], which is why the array has 33 bytes.
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  std::memset(digest, 0, sizeof digest);
  // A line break inside the user name would end the command early and turn the rest into a second
  // command, so such a name is refused before anything is sent.
  for (const char* p = user; *p; ++p)
    if (*p == '\r' || *p == '\n') return ERROR_SYNTAX;
  std::string command = std::string("APOP ") + user + " " + hex + "\r\n";
  std::memset(hex, 0, sizeof hex);
  int result = send_text(command.c_str());
  std::fill(command.begin(), command.end(), '\0');
  return result < 0 ? result : 0;
}

// ---- reading ----

int pop3::read_with_timeout(char* buffer, uint32_t timeout) {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return ERROR_EOD;
  if (progress_window) progress_window->set_submessage("Waiting for the server to respond...");
  uint8_t* data = nullptr;
  uint32_t size = 0;
  int result = connection->wait_for_chunk(&data, &size, timeout, nullptr);
  if (result < 0) return result;
  if (progress_window) progress_window->set_submessage("Response Received (%d Bytes).", static_cast<int>(size));
  std::memcpy(buffer, data, size);
  buffer[size] = 0;
  std::free(data);
  return static_cast<int>(size);
}

// Returns the length of one line including its CR LF, or a negative code. A full piece without a
// line end gives ERROR_OVERFLOW | LINE_LIMIT, and the next call goes on where it stopped. The
// buffer needs LINE_LIMIT + 1 bytes.
int pop3::read_line(char* buffer) {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return ERROR_EOD;
  int kept = 0;
  char previous = 0;
  // A nonzero reply_deadline has been set by read_multiline and spans many lines; otherwise this
  // line gets a deadline of its own.
  const uint64_t deadline = reply_deadline ? reply_deadline : platform::tick_count_ms() + reply_deadline_ms;
  for (;;) {
    if (receive_count == 0) {
      const uint64_t now = platform::tick_count_ms();
      // Each wait is the shorter of REPLY_WAIT_MS and the time left, so a server sending a few
      // bytes at a time cannot stretch a line past the deadline. Buffered bytes are used without
      // looking at the clock.
      int got = now >= deadline ? ERROR_TIME_OUT
                                : read_with_timeout(reinterpret_cast<char*>(receive_buffer),
                                                    static_cast<uint32_t>(std::min<uint64_t>(REPLY_WAIT_MS, deadline - now)));
      if (got < 0) {
        buffer[kept] = 0;
        return got;
      }
      receive_count = static_cast<uint32_t>(got);
    }
    uint32_t used = 0;
    bool ended = false;
    while (used < receive_count && !ended && kept < LINE_LIMIT) {
      char byte = static_cast<char>(receive_buffer[used++]);
      buffer[kept++] = byte;
      // Only the pair CR LF ends a line; a lone LF or CR stays in the text as data.
      ended = byte == '\n' && previous == '\r' && kept >= 2;
      previous = byte;
    }
    // A chunk may hold more than one line, so the rest moves to the front for the next call. With
    // "+OK\r\nab" received, 5 bytes are used and "ab" remains. The ranges can overlap, hence
    // memmove.
    std::memmove(receive_buffer, receive_buffer + used, receive_count - used);
    receive_count -= used;
    buffer[kept] = 0;
    // Tested before the limit, so a line whose CR LF exactly fills the buffer still counts as
    // complete.
    if (ended) return kept;
    if (kept >= LINE_LIMIT) return ERROR_OVERFLOW | LINE_LIMIT;
  }
}

// Only a reply beginning with "-ERR" counts as a refusal and gives ERROR_CANCEL; any other line
// passes with its length. The line stays in the buffer for callers that need its fields.
int pop3::read_and_check(char* buffer) {
  int result = read_line(buffer);
  if (result < 0) {
    set_error(lost_text);
    return result;
  }
  if (std::strncmp(buffer, "-ERR", 4) == 0) {
    set_error(refused_text);
    return ERROR_CANCEL;
  }
  return result;
}

// The body lines up to the terminator, each with one leading dot taken
// off; the continuation of a line cut at 502 bytes is kept as it came.
int pop3::read_multiline(std::string* pool, uint32_t) {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return ERROR_EOD;
  pool->clear();
  // The body's deadline moves on by one step for every step of bytes.
  struct deadline_holder {
    uint64_t& deadline;
    // Clearing the deadline on every way out matters: a leftover value would be taken by the next
    // read_line as its own, and once past would make it time out at once.
    ~deadline_holder() { deadline = 0; }
  } holder{reply_deadline};
  reply_deadline = platform::tick_count_ms() + reply_deadline_ms;
  size_t next_step = BODY_DEADLINE_STEP;
  bool continuation = false;
  while ((protocol_state & STATE_MASK) != STATE_CLOSED) {
    // A large body may take longer than one deadline as long as it keeps growing: every
    // BODY_DEADLINE_STEP bytes received buy a fresh period, while a stalled one runs out.
    if (pool->size() >= next_step) {
      reply_deadline = platform::tick_count_ms() + reply_deadline_ms;
      next_step = pool->size() + BODY_DEADLINE_STEP;
    }
    char line[512];
    int result = read_line(line);
    // A cut line is a negative result too, but not a failure here: its LINE_LIMIT bytes are kept
    // and the loop fetches the rest.
    bool cut = result == (ERROR_OVERFLOW | LINE_LIMIT);
    if (result < 0 && !cut) return result;
    int length = cut ? LINE_LIMIT : result;
    const char* start = line;
    // Dots have a meaning only at the start of a line. There ".\r\n" ends the body and is not
    // stored, and "..x" is stored as ".x"; a dot that merely opens the next piece of a cut line is
    // message text.
    if (!continuation) {
      if (length == 3 && std::memcmp(line, term, 3) == 0) return 0;
      if (line[0] == '.') {
        ++start;
        --length;
      }
    }
    pool->append(start, static_cast<size_t>(length));
    // Checked after the append, so the pool can pass the limit by at most one piece. On this and
    // other failures it keeps the text gathered so far.
    if (pool->size() > body_limit) {
      set_error(lost_text);
      return ERROR_OVERFLOW;
    }
    continuation = cut;
  }
  return ERROR_EOD;
}

// Counts up to the first empty line or the end of the text, accepting a last line without a line
// end: "1 120\r\n2 300\r\n" gives 2, an empty text 0.
int pop3::count_lines(const std::string& list) {
  int count = 0;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    size_t stop = end == std::string::npos ? list.size() : end;
    size_t length = stop - at;
    if (length > 0 && list[stop - 1] == '\r') --length;
    if (length == 0) break;
    ++count;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

// ---- the dialogue ----

int pop3::secure_if_offered(const char* host) {
  if (is_secure()) return 0;
  char line[512];
  int result = send_text("CAPA\r\n");
  if (result < 0) return result;
  result = read_line(line);
  if (result < 0) {
    set_error(lost_text);
    return result;
  }
  // A server without CAPA answers -ERR: it offers nothing more.
  if (std::strncmp(line, "-ERR", 4) == 0) return 0;
  std::string capabilities;
  if ((result = read_multiline(&capabilities, REPLY_WAIT_MS)) < 0) {
    set_error(lost_text);
    return result;
  }
  bool offers_tls = false;
  size_t at = 0;
  while (at < capabilities.size()) {
    size_t end = capabilities.find("\r\n", at);
    if (end == std::string::npos) end = capabilities.size();
    std::string word = capabilities.substr(at, end - at);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
    // The whole capability line must match, after trailing blanks are removed, so a longer word
    // that merely contains these letters does not count.
    if (same_nc(word, "STLS")) offers_tls = true;
    at = end + 2;
  }
  if (!offers_tls) return 0;
  if ((result = send_text("STLS\r\n")) < 0) return result;
  // The handshake may begin only once the server has accepted STLS; after a refusal it would still
  // be reading plain commands.
  if ((result = read_and_check(line)) < 0) return result;
  connection->start_tls(host, ca_file.c_str());
  result = connection->wait_for_tls(REPLY_WAIT_MS);
  if (result < 0) {
    std::string text = "Could not establish a secure connection.";
    std::string why = connection->get_tls_failure();
    if (!why.empty()) text += " " + why;
    set_error(text.c_str());
  }
  return result;
}

int pop3::connect(const char* host, const char* user, const char* password, unsigned short port) {
  if (progress_window) progress_window->set_message("Connecting to %s", host ? host : "");
  // Ends any earlier session first, including one left half open by a failed connect, so the
  // object can be reused without a separate disconnect.
  disconnect();
  while (!connection->connect_ready()) platform::sleep_milliseconds(50);
  uint32_t ip = 0;
  int result = internet::resolve_host_name(host, &ip);
  if (result >= 0) result = connection->connect(ip, port);
  if (result < 0) {
    set_error("Could not connect to server.");
    return result;
  }
  remote_ip = ip;
  // Set before the handshake and greeting because read_line refuses to work in the closed state
  // and command_apop requires exactly this one. If a later step fails, the state stays here until
  // disconnect resets it.
  protocol_state = STATE_CONNECTED;
  // Port 995 is the standard port for POP3 over TLS, where the handshake comes before the
  // greeting. On other ports the greeting arrives in plain text and STLS may follow.
  if (implicit_tls || port == 995) {
    connection->start_tls(host, ca_file.c_str());
    if ((result = connection->wait_for_tls(REPLY_WAIT_MS)) < 0) {
      std::string text = "Could not establish a secure connection.";
      std::string why = connection->get_tls_failure();
      if (!why.empty()) text += " " + why;
      set_error(text.c_str());
      return result;
    }
  }
  char greeting[512];
  if ((result = read_and_check(greeting)) < 0) return result;
  if ((result = secure_if_offered(host)) < 0) return result;
  // Signing in needs one of three things: an encrypted connection, the caller's explicit
  // permission, or a server on this machine (127.x.x.x). Otherwise it stops before user name or
  // digest is sent.
  if (!is_secure() && !allow_plain_authentication && !is_loopback(remote_ip)) {
    set_error("Authentication refused over an unencrypted connection.");
    return ERROR_CONDITION;
  }
  if (progress_window) progress_window->set_message("%s", "Sending authentication...");
  // The greeting had to be kept until now because it carries the time stamp; one without a stamp
  // ends the sign-in with ERROR_CONDITION.
  result = command_apop(greeting, user ? user : "", password ? password : "");
  if (result < 0) return result;
  char reply[512];
  if ((result = read_and_check(reply)) < 0) return result;
  protocol_state = STATE_LOGGED_IN;
  return 0;
}

int pop3::disconnect() {
  if ((protocol_state & STATE_MASK) == STATE_CLOSED) return 0;
  // A POP3 server removes messages marked with DELE only when a signed-in session ends with QUIT,
  // so its reply is awaited here. The result is not used: the connection is closed either way.
  if ((protocol_state & STATE_MASK) == STATE_LOGGED_IN) {
    command_quit();
    char reply[512];
    read_and_check(reply);
  }
  command_quit();
  connection->disconnect();
  platform::sleep_milliseconds(10);
  delete connection;
  // The next session starts on a new connection object, so no TLS or socket state carries over.
  // Pointers to the old one are invalid after this.
  connection = new tcp_con;
  protocol_state = 0;
  // Drops unread bytes, which would otherwise be taken for the next server's greeting.
  receive_count = 0;
  remote_ip = 0;
  return 0;
}

int pop3::status_line(char* line) { return read_and_check(line); }

// Returns the number of messages and, if mailbox_size is not null, stores the total size in bytes.
// For "+OK 3 4500" the text after the first four characters is "3 4500", giving count 3 and size
// 4500.
int pop3::get_message_count(int* mailbox_size) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("%s", "Requesting Status...");
  int result = command_stat();
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  const char* text = std::strlen(line) > 4 ? line + 4 : "";
  const char* blank = std::strchr(text, ' ');
  if (blank == nullptr) return ERROR_CONDITION;
  int count = 0;
  // A count too large is an error, because callers read a negative result as a failure code; the
  // size below is merely capped.
  if (!read_stat_number(text, &count)) {
    set_error(too_many_text);
    return ERROR_OVERFLOW;
  }
  // A mailbox past 2 GB is told as the largest size a count can hold.
  int size = 0;
  if (!read_stat_number(blank + 1, &size)) size = INT32_MAX;
  if (mailbox_size) *mailbox_size = size;
  return count;
}

int pop3::get_message_list(std::string* list) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("%s", "Requesting Message List...");
  int result = command_list(-1);
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  // The status line had to be read first: it is not part of the list and would be stored as its
  // first line.
  if ((result = read_multiline(list, REPLY_WAIT_MS)) < 0) return result;
  return count_lines(*list);
}

// Returns 0 with the whole message in text, leading dots already undone, or a negative code with
// whatever had arrived.
int pop3::get_message(int number, std::string* text) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("Requesting Message %d...", number);
  int result = command_retr(number);
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  return read_multiline(text, REPLY_WAIT_MS);
}

int pop3::get_message_headers(int number, std::string* text, int lines) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("Requesting Message Headers %d...", number);
  int result = command_top(number, lines);
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  return read_multiline(text, REPLY_WAIT_MS);
}

// The id buffer must hold ID_SIZE bytes or be null. It is emptied first, so a failed call leaves
// an empty text and not an old id.
int pop3::get_message_id(int number, char* id) {
  if (id) id[0] = 0;
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("Requesting Message Headers %d...", number);
  int result = command_uidl(number);
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  char prefix[48];
  int prefix_length = std::snprintf(prefix, sizeof prefix, "+OK %d ", number);
  int length = static_cast<int>(std::strlen(line));
  // The id starts right after the echoed number: for message 7 the prefix "+OK 7 " is 6
  // characters, so "+OK 7 abc" yields "abc". A reply no longer than the prefix has no id.
  if (length <= prefix_length) return ERROR_SYNTAX;
  std::string value(line + prefix_length);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' || value.back() == '\t'))
    value.pop_back();
  // A longer id is cut to leave room for the zero, so two ids that differ only past that point
  // come out equal.
  if (value.size() > ID_SIZE - 1) value.resize(ID_SIZE - 1);
  if (id) std::memcpy(id, value.c_str(), value.size() + 1);
  return 0;
}

// Each line of the list holds a message number and its id, uncut, unlike get_message_id; the
// result is the number of lines.
int pop3::get_message_ids(std::string* list) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("%s", "Requesting Message List...");
  int result = command_uidl(-1);
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  if ((result = read_multiline(list, REPLY_WAIT_MS)) < 0) return result;
  return count_lines(*list);
}

// Only marks the message on the server. It is gone for good once disconnect has sent QUIT; if the
// connection drops before that, the message stays in the mailbox.
int pop3::delete_message(int number) {
  if ((protocol_state & STATE_MASK) != STATE_LOGGED_IN) return ERROR_CONDITION;
  if (progress_window) progress_window->set_message("Deleting Message %d...", number);
  int result = command_dele(number);
  if (result < 0) return result;
  char line[512];
  if ((result = status_line(line)) < 0) return result;
  return 0;
}
