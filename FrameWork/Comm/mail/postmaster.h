// The postmaster: the process's one background mail sender. Encoded
// messages wait in a queue; a send thread delivers them to one SMTP server
// over one connection a pass, holds failed ones back between attempts and
// gives a message up after its sixth failure, writing it into the log.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class mail;
class smtp;

class postmaster {
 public:
  static constexpr int MAX_RECIPIENTS = 512;
  static constexpr uint32_t RETRY_HOLD_MS = 30000;
  static constexpr int MAX_ATTEMPTS = 6;

  struct queue_record {
    std::vector<std::string> recipients;  // bare addresses: To, Cc, then Bcc
    std::string sender;                   // bare address
    std::string message;                  // the encoded text
    std::string queue_id;                 // "" for none
    bool done = false;
    int attempts = 0;
    bool held = false;
    uint64_t hold_start = 0;
    uint32_t hold_ms = 0;
  };

  postmaster();
  virtual ~postmaster();
  postmaster(const postmaster&) = delete;
  postmaster& operator=(const postmaster&) = delete;

  // "Postmaster Error %s" and, when given, the extended text, in the log.
  virtual int report_error(const char* message, const char* extended);
  // A message given up: written whole into the log.
  virtual int report_failed_message(const char* message_text);

  void configure(const char* host, const char* user, const char* password, unsigned short port);
  int start_thread();
  // Clears `running` and waits for the thread; true when it ended.
  bool stop_thread();
  int queue(const mail& message, const char* queue_id, int hold_ms);
  int withdraw(const char* queue_id);
  size_t queued_count();
  // The thread has started, is to go on and has not ended.
  bool working() const { return thread.joinable() && running.load() && exited.load() == 0; }
  uint32_t retry_hold_ms = RETRY_HOLD_MS;

 private:
  void thread_main();
  // One pass over the queue; true when a held message waits.
  bool pass(smtp& client);
  // One attempt for the record at `index` (queue_lock held on entry and
  // exit, released while the server is talked to).
  void attempt(smtp& client, size_t index, std::unique_lock<std::mutex>& hold);
  void wait_for_work(bool pending);

  std::string smtp_host;
  std::string smtp_user;
  std::string smtp_password;
  uint16_t smtp_port = 25;
  std::thread thread;
  std::atomic<uint32_t> running{0};
  std::atomic<int> exited{1};
  std::mutex wake_lock;
  std::condition_variable wake;
  bool woken = false;
  std::mutex queue_lock;
  std::vector<queue_record> records;
};

// The exported static operations that start, address and stop the queue.
namespace comm {

int start_postmaster(const char* host, const char* user, const char* password, unsigned short port);
int set_postmaster_address(const char* address);
int stop_postmaster();
// Replaces the settings of a running postmaster (EmailSetupSMTP); 0 when
// there is none.
int reconfigure_postmaster(const char* host, const char* user, const char* password, unsigned short port);
bool postmaster_exists();
// 1 while a postmaster exists, its thread works and it holds at least one
// message.
int postmaster_has_messages();
// The hold between attempts (30 seconds; tests shorten it).
void set_postmaster_retry_hold(uint32_t milliseconds);
// Lines the postmaster writes to the log also go to this observer (tests).
void set_postmaster_log_observer(void (*observer)(const char* line));

}  // namespace comm
