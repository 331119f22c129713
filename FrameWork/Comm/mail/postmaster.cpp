// The postmaster's queue and send thread, and the static operations that
// start, address and stop it.
#include "FrameWork/Comm/mail/postmaster.h"

#include <cstring>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/mail_detail.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/smtp.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/internet.h"
#include "Platform/clock.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

using mail_detail::bare_address;

std::mutex current_lock;
postmaster* current = nullptr;
std::atomic<uint32_t> retry_hold{postmaster::RETRY_HOLD_MS};
std::atomic<void (*)(const char*)> log_observer{nullptr};

void log_line(const char* text) {
  support::log_message(text, 0);
  if (auto observer = log_observer.load()) observer(text);
}

std::string cut(const char* text, size_t size) { return text ? std::string(text, strnlen(text, size)) : ""; }

// The default postmaster address and the Message-ID format made from it.
void set_up_identity() {
  char name[256] = {};
  char domain_part[256] = {};
  char dns_name[256] = {};
  sysman::get_computer_name(name, domain_part, dns_name);
  std::string computer = dns_name[0] ? dns_name : name;
  std::string address = postmaster_settings::postmaster_address();
  if (address.empty()) {
    address = "<postmaster@" + computer + ">";
    postmaster_settings::set_postmaster_address(address.c_str());
  }
  std::string domain;
  size_t at = address.find('@');
  if (at == std::string::npos) {
    domain = computer;
  } else {
    for (char c : address.substr(at + 1))
      if (c != '>') domain += c;
  }
  std::string local;
  for (const char* p = support::app()->app_name; *p; ++p)
    if (*p != ' ') local += *p;
  postmaster_settings::set_message_id_format((local + "-%s@" + domain).c_str());
}

void set_error_text(smtp& client, const char* text) {
  size_t length = strnlen(text, sizeof client.error_text - 1);
  std::memcpy(client.error_text, text, length);
  client.error_text[length] = 0;
}

}  // namespace

postmaster::postmaster() : retry_hold_ms(retry_hold.load()) {}

postmaster::~postmaster() {
  std::fill(smtp_password.begin(), smtp_password.end(), '\0');
}

int postmaster::report_error(const char* message, const char* extended) {
  std::string line = std::string("Postmaster Error ") + (message ? message : "");
  log_line(line.c_str());
  if (extended) log_line((std::string("  Extended Message: ") + extended).c_str());
  return 0;
}

int postmaster::report_failed_message(const char* message_text) {
  log_line("Postmaster Failed to Send Message");
  log_line("==== BEGIN MESSAGE ====");
  log_line(message_text ? message_text : "");
  log_line("====  END MESSAGE  ====");
  return 0;
}

void postmaster::configure(const char* host, const char* user, const char* password, unsigned short port) {
  std::lock_guard<std::mutex> hold(queue_lock);
  smtp_host = cut(host, 511);
  smtp_user = cut(user, 511);
  std::fill(smtp_password.begin(), smtp_password.end(), '\0');
  smtp_password = cut(password, 511);
  smtp_port = port;
}

int postmaster::start_thread() {
  running = 1;
  try {
    thread = std::thread(&postmaster::thread_main, this);
  } catch (...) {
    running = 0;
    mb::internal("postmaster::create", 1, -1);
    return ERROR_WINDOWS_API | static_cast<int>(win_error::not_enough_memory);
  }
  return 0;
}

bool postmaster::stop_thread() {
  if (!thread.joinable()) return true;
  running = 0;
  auto signal = [this] {
    {
      std::lock_guard<std::mutex> hold(wake_lock);
      woken = true;
    }
    wake.notify_all();
  };
  signal();
  // Up to 60 rounds of 500 ms; an idle thread ends within the first.
  for (int round = 0; round < 60 && exited.load() == 0; ++round) {
    for (int i = 0; i < 100 && exited.load() == 0; ++i) platform::sleep_milliseconds(5);
    signal();
  }
  if (exited.load() == 1) {
    thread.join();
    return true;
  }
  // Nothing is ended by force: the thread is let go and keeps its object.
  thread.detach();
  return false;
}

void postmaster::wait_for_work(bool pending) {
  std::unique_lock<std::mutex> hold(wake_lock);
  wake.wait_for(hold, std::chrono::milliseconds(pending ? 1000 : 30000), [this] { return woken || !running.load(); });
  woken = false;
}

void postmaster::thread_main() {
  smtp client;
  // A stop request cuts every wait for the server short.
  client.keep_running = &running;
  exited = 0;
  internet::init_winsock();
  while (running.load()) {
    bool pending = pass(client);
    if (!running.load()) break;
    wait_for_work(pending);
  }
  client.disconnect();
  exited = 1;
}

bool postmaster::pass(smtp& client) {
  bool pending = false;
  bool connected = false;
  std::unique_lock<std::mutex> hold(queue_lock);
  for (size_t index = 0; index < records.size() && running.load(); ++index) {
    queue_record& record = records[index];
    if (record.done) continue;
    if (record.held) {
      if (platform::tick_count_ms() - record.hold_start < record.hold_ms) {
        pending = true;
        continue;
      }
      record.held = false;
    }
    if (!connected) {
      client.ca_file = postmaster_settings::ca_file();
      client.allow_plain_authentication = postmaster_settings::allow_plain_authentication();
      client.implicit_tls = postmaster_settings::implicit_tls();
      // Under the queue lock, as queueing waits while the thread connects.
      int result = client.connect(smtp_host.c_str(), smtp_user.c_str(), smtp_password.c_str(), smtp_port);
      if (result < 0) {
        report_error("Connection failed", client.get_error_text());
        client.disconnect();
        break;
      }
      connected = true;
    }
    attempt(client, index, hold);
    // A failed message is held: the next pass comes when its hold ends.
    if (!records[index].done) pending = true;
  }
  if (connected) client.disconnect();
  std::vector<queue_record> kept;
  for (queue_record& record : records)
    if (!record.done) kept.push_back(std::move(record));
  records.swap(kept);
  return pending;
}

void postmaster::attempt(smtp& client, size_t index, std::unique_lock<std::mutex>& hold) {
  auto ready = [&] { return (client.get_protocol_state() & smtp::STATE_MASK) == smtp::STATE_READY; };
  std::string sender = records[index].sender;
  size_t recipient_count = records[index].recipients.size();
  hold.unlock();
  char reply[smtp::REPLY_SIZE];
  bool sent = false;
  int result = ready() ? client.command_mail(sender.c_str()) : ERROR_CONDITION;
  if (result >= 0) result = client.read_and_check(reply);
  bool accepted = result >= 0;
  for (size_t i = 0; accepted && i < recipient_count; ++i) {
    hold.lock();
    std::string recipient = records[index].recipients[i];
    hold.unlock();
    if (!ready() || client.command_rcpt(recipient.c_str()) < 0) {
      accepted = false;
      break;
    }
    int read = client.read_multiline(reply, smtp::REPLY_SIZE, smtp::REPLY_WAIT_MS);
    if (read < 0) {
      set_error_text(client, "Connection to server lost.");
      accepted = false;
    } else if (read == 0) {
      accepted = false;  // stopping
    } else if (reply[0] == '4' || reply[0] == '5') {
      set_error_text(client, reply);
      accepted = false;
    }
  }
  if (accepted && running.load()) {
    hold.lock();
    std::string text = records[index].message;
    hold.unlock();
    if (ready()) {
      result = client.command_data(text.c_str());
      if (result >= 0) result = client.read_and_check(reply);
      sent = result >= 0 && running.load();
    }
  }
  hold.lock();
  queue_record& record = records[index];
  if (sent) record.done = true;
  // Withdrawn meanwhile (done already) or stopping: the outcome no longer
  // counts.
  if (record.done || !running.load()) return;
  if (ready()) {
    client.command_rset();
    client.read_and_check(reply);
  }
  report_error("Couldn't send message", client.get_error_text());
  ++record.attempts;
  record.held = true;
  record.hold_start = platform::tick_count_ms();
  record.hold_ms = retry_hold_ms;
  if (record.attempts >= MAX_ATTEMPTS) {
    report_failed_message(record.message.c_str());
    record.done = true;
  }
}

int postmaster::queue(const mail& message, const char* queue_id, int hold_ms) {
  queue_record record;
  for (const std::vector<std::string>* list : {&message.to(), &message.cc(), &message.bcc()})
    for (const std::string& address : *list) record.recipients.push_back(bare_address(address));
  // Refused whole, never cut to the first 512 (see queue_message_smtp).
  if (record.recipients.size() > MAX_RECIPIENTS) return ERROR_OVERFLOW;
  record.sender = message.envelope_sender();
  record.message = message.get_message_text();
  if (queue_id) record.queue_id = queue_id;
  if (hold_ms != 0) {
    record.held = true;
    record.hold_start = platform::tick_count_ms();
    record.hold_ms = static_cast<uint32_t>(hold_ms);
  }
  {
    std::lock_guard<std::mutex> hold(queue_lock);
    records.push_back(std::move(record));
  }
  {
    std::lock_guard<std::mutex> hold(wake_lock);
    woken = true;
  }
  wake.notify_all();
  return 0;
}

int postmaster::withdraw(const char* queue_id) {
  if (queue_id == nullptr || *queue_id == 0) return 0;
  std::lock_guard<std::mutex> hold(queue_lock);
  for (queue_record& record : records) {
    if (!record.done && !record.queue_id.empty() && record.queue_id == queue_id) {
      record.done = true;
      return 1;
    }
  }
  return 0;
}

size_t postmaster::queued_count() {
  std::lock_guard<std::mutex> hold(queue_lock);
  size_t count = 0;
  for (const queue_record& record : records)
    if (!record.done) ++count;
  return count;
}

// ---- the mail object's entry points ----

int mail::queue_message_smtp(const char* queue_id, int hold_ms) {
  std::lock_guard<std::mutex> hold(current_lock);
  if (current == nullptr) return 0;
  // More recipients than a record holds (512): refused whole with
  // ERROR_OVERFLOW. This departs on purpose from sending to the first 512
  // and dropping the rest, which would lose mail without a word; the top
  // README lists it.
  if (to_list.size() + cc_list.size() + bcc_list.size() > postmaster::MAX_RECIPIENTS) return ERROR_OVERFLOW;
  message_pool.clear();
  int result = build_mime_encoded_message(queue_id);
  // A message that could not be encoded whole is not sent in part.
  if (result < 0) return result;
  return current->queue(*this, queue_id, hold_ms);
}

int mail::remove_queued_message(const char* queue_id) {
  std::lock_guard<std::mutex> hold(current_lock);
  return current ? current->withdraw(queue_id) : 0;
}

// ---- the static operations ----

namespace comm {

int start_postmaster(const char* host, const char* user, const char* password, unsigned short port) {
  std::lock_guard<std::mutex> hold(current_lock);
  if (current) return 0;
  current = new postmaster;
  set_up_identity();
  current->configure(host, user, password, port);
  return current->start_thread();
}

int set_postmaster_address(const char* address) {
  postmaster_settings::set_postmaster_address(address);
  return 0;
}

int reconfigure_postmaster(const char* host, const char* user, const char* password, unsigned short port) {
  std::lock_guard<std::mutex> hold(current_lock);
  if (current == nullptr) return 0;
  set_up_identity();
  current->configure(host, user, password, port);
  return 0;
}

int stop_postmaster() {
  postmaster* stopping;
  {
    std::lock_guard<std::mutex> hold(current_lock);
    stopping = current;
    current = nullptr;
  }
  if (stopping == nullptr) return 0;
  // A thread that did not end in time keeps its object, which is then
  // never freed.
  if (stopping->stop_thread()) delete stopping;
  return 0;
}

bool postmaster_exists() {
  std::lock_guard<std::mutex> hold(current_lock);
  return current != nullptr;
}

int postmaster_has_messages() {
  std::lock_guard<std::mutex> hold(current_lock);
  return current && current->working() && current->queued_count() > 0 ? 1 : 0;
}

void set_postmaster_retry_hold(uint32_t milliseconds) { retry_hold = milliseconds; }

void set_postmaster_log_observer(void (*observer)(const char* line)) { log_observer = observer; }

}  // namespace comm
