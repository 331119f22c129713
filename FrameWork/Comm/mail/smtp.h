// smtp: a small blocking SMTP client that sends messages over one
// connection: greeting, EHLO, SASL authentication (CRAM-MD5, PLAIN, LOGIN,
// the first the server offers), envelope commands and dot-stuffed text.
// The socket work is done by the worker of the tcp_con it owns.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

class tcp_con;
class progress;
class xStringPool;

class smtp {
 public:
  // protocol_state: low 4 bits the dialogue's stage, higher bits what the
  // server offers.
  static constexpr uint32_t STATE_MASK = 0xF;
  static constexpr uint32_t STATE_CLOSED = 0;
  static constexpr uint32_t STATE_CONNECTED = 1;
  static constexpr uint32_t STATE_READY = 2;
  static constexpr uint32_t OFFERS_PLAIN = 0x10000;
  static constexpr uint32_t OFFERS_LOGIN = 0x20000;
  static constexpr uint32_t OFFERS_CRAM_MD5 = 0x40000;
  static constexpr uint32_t OFFERS_STARTTLS = 0x80000;

  static constexpr int REPLY_SIZE = 4096;
  static constexpr int COMMAND_SIZE = 512;
  static constexpr uint32_t REPLY_WAIT_MS = 10000;

  smtp();
  ~smtp();
  smtp(const smtp&) = delete;
  smtp& operator=(const smtp&) = delete;

  int connect(const char* host, const char* user, const char* password, unsigned short port);
  int disconnect();
  int send_message(const char* to, const char* from, const char* text);
  int message_start(const char* from);
  int message_add_to(const char* to);
  int message_finish(const char* text);
  int reset();

  const char* get_error_text() const { return error_text; }
  uint32_t get_protocol_state() const { return protocol_state; }

  uint32_t object_size;
  char error_text[516];
  // Optional outside run flag: when it reads 0 an operation stops and
  // answers 0.
  const std::atomic<uint32_t>* keep_running = nullptr;
  // Optional progress window for messages and cancel.
  progress* progress_window = nullptr;
  // Authentication over an unencrypted connection to a host other than the
  // loopback address is refused unless this is set.
  bool allow_plain_authentication = false;
  // TLS from the first byte, as on port 465 (which always has it).
  bool implicit_tls = false;
  // A CA file trusted besides the system's, for the server's certificate.
  std::string ca_file;
  // The time one whole reply may take, so that a server sending a byte now
  // and then cannot hold the client for ever.
  static constexpr uint32_t REPLY_DEADLINE_MS = 60000;
  uint32_t reply_deadline_ms = REPLY_DEADLINE_MS;
  // 1 while the dialogue runs over TLS.
  int is_secure() const;

 private:
  friend class mail;
  friend class postmaster;

  int command_ehlo();
  int command_auth(const char* user, const char* password);
  int command_quit();
  int command_rcpt(const char* to);
  int command_mail(const char* from);
  int command_data(const char* text);
  int command_data(xStringPool* text);
  int command_rset();
  int command_noop();

  int read_and_check(char* buffer);
  int read_multiline(char* reply, int size, uint32_t timeout);
  int read_line(char* buffer, uint32_t timeout);
  int read_with_timeout(char* buffer, uint32_t timeout);

  int send_text(const char* text, int length = -1);
  int send_command(const char* format, const char* argument);
  // One reply line from receive_buffer into line (at most size - 1 bytes,
  // a longer line is cut); 1 with a line, 0 when stopped, or an error.
  int next_line(char* line, int size, uint32_t timeout, uint64_t deadline, int* length);
  int send_text_lines(const char* text, int length);
  void note_offers(const char* reply);
  int greet_and_introduce(const char* host);
  int secure_connection(const char* host);
  bool keep_going() const { return keep_running == nullptr || *keep_running != 0; }
  void set_progress_message(const char* format, const char* text);
  bool plain_authentication_allowed() const;

  tcp_con* connection;
  uint32_t protocol_state = 0;
  uint8_t receive_buffer[REPLY_SIZE];
  uint32_t receive_count = 0;
  uint32_t remote_ip = 0;
};
