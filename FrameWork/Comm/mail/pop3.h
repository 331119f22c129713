// pop3: a blocking POP3 client over one owned tcp_con: APOP sign-in (after
// STLS when the server offers it, or TLS from the first byte on port 995),
// then STAT, LIST, RETR, TOP, UIDL and DELE on the mailbox.
#pragma once
#include <cstdint>
#include <cstddef>
#include <string>

class tcp_con;
class progress;

class pop3 {
 public:
  static constexpr uint32_t STATE_MASK = 0xF;
  static constexpr uint32_t STATE_CLOSED = 0;
  static constexpr uint32_t STATE_CONNECTED = 1;
  static constexpr uint32_t STATE_LOGGED_IN = 2;
  static constexpr int LINE_LIMIT = 502;  // bytes of a line, CR LF included
  static constexpr int ID_SIZE = 71;      // a unique id of up to 70 characters and its terminator
  static constexpr uint32_t REPLY_WAIT_MS = 10000;

  // The multi-line terminator and the stuffed single-dot line.
  static char term[16];
  static char stuff[16];

  pop3();
  ~pop3();
  pop3(const pop3&) = delete;
  pop3& operator=(const pop3&) = delete;

  int connect(const char* host, const char* user, const char* password, unsigned short port);
  int disconnect();
  // The message count; the mailbox size in octets into *mailbox_size.
  int get_message_count(int* mailbox_size);
  // One line per message ("number size"); the count of lines.
  int get_message_list(std::string* list);
  int get_message(int number, std::string* text);
  // The headers and the first `lines` body lines (-1: none).
  int get_message_headers(int number, std::string* text, int lines);
  // `id` holds ID_SIZE bytes.
  int get_message_id(int number, char* id);
  int get_message_ids(std::string* list);
  int delete_message(int number);

  const char* get_error_text() const { return error_text; }
  uint32_t get_protocol_state() const { return protocol_state; }
  int is_secure() const;

  uint32_t object_size;
  char error_text[516];
  progress* progress_window = nullptr;
  // Sign-in over an unencrypted connection to another host than the
  // loopback address is refused unless this is set.
  bool allow_plain_authentication = false;
  bool implicit_tls = false;
  std::string ca_file;
  // The time one whole reply may take (a status line, or a multi-line
  // body for each BODY_DEADLINE_STEP bytes it brings), so that a server
  // sending a byte now and then cannot hold the client for ever.
  uint32_t reply_deadline_ms = REPLY_DEADLINE_MS;
  static constexpr uint32_t REPLY_DEADLINE_MS = 60000;
  static constexpr size_t BODY_DEADLINE_STEP = 65536;

 private:
  int command_apop(const char* greeting, const char* user, const char* password);
  int command_quit();
  int command_stat();
  int command_list(int number);
  int command_retr(int number);
  int command_dele(int number);
  int command_top(int number, int lines);
  int command_uidl(int number);
  int read_and_check(char* buffer);
  int read_multiline(std::string* pool, uint32_t timeout);
  int read_line(char* buffer);
  int read_with_timeout(char* buffer, uint32_t timeout);

  int send_text(const char* text);
  int status_line(char* line);
  int secure_if_offered(const char* host);
  void set_error(const char* text);
  static int count_lines(const std::string& list);

  tcp_con* connection;
  uint32_t protocol_state = 0;
  uint8_t receive_buffer[4096];
  uint32_t receive_count = 0;
  uint32_t remote_ip = 0;
  // The tick by which the reply being read must be complete; 0 outside a
  // multi-line body (each line then has its own).
  uint64_t reply_deadline = 0;
};
