// The connection core: connecting on the owner's thread or the worker's,
// the worker loop, one processing step by state, and the close.
#include "FrameWork/Comm/net/connection_core.h"

#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"
#include "Platform/clock.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

// A connect that the peer neither takes nor refuses gives up after this.
constexpr uint32_t connect_time_limit_ms = 20000;
// Capacity grows from 5120 in equal steps while the sum stays within the limit: 102 steps give
// 522240 bytes, and one more would make 527360, which is refused.
constexpr uint32_t receive_step_size = 5120;
constexpr uint32_t receive_limit = 524288;
constexpr uint32_t receive_room_wanted = 2048;

// The cut to 32 bits wraps after about 49.7 days, so two of these times compare rightly only by
// unsigned subtraction.
uint32_t tick_now() { return static_cast<uint32_t>(platform::tick_count_ms()); }

int socket_error(uint32_t code) { return ERROR_WINDOWS_API | static_cast<int>(code); }

}  // namespace

// No thread starts here; the first connect or async_connect starts the worker.
connection_core::connection_core(const char* name)
    : own_thread(1), id(0), state(TCS_IDLE), last_send_time(tick_now()), class_name(name) {}

// An accepted connection begins as connected on a socket it now owns. With own_thread at 0 it
// never gets a worker, so whoever holds it must call process().
connection_core::connection_core(const char* name, uint32_t identity, uint64_t socket, uint32_t ip, uint16_t port)
    : own_thread(0),
      socket_handle(static_cast<platform::socket_handle>(socket)),
      id(identity),
      remote_ip(ip),
      remote_port(port),
      state(TCS_CONNECTED),
      last_send_time(tick_now()),
      class_name(name) {}

connection_core::~connection_core() {
  // Subclasses shut down first; this catches one that did not.
  if (thread_handle.joinable()) {
    {
      auto_mutex hold(&run_lock);
      run_flag = 0;
    }
    waiter.wake();
    thread_handle.join();
  }
  // The subclass part is already destroyed here, so its virtual steps can't run. The socket is
  // therefore closed directly and not through finish_disconnect, which calls send_step.
  if (socket_handle != platform::invalid_socket) platform::socket_close(socket_handle);
  std::free(receive_buffer);
}

void connection_core::shut_down() {
  {
    auto_mutex hold(&run_lock);
    run_flag = 0;
  }
  waiter.wake();
  // The worker must be out of its loop before the socket, the TLS client and the buffers go, since
  // it uses them without a common lock. A thread can't join itself, hence the id check.
  if (thread_handle.joinable() && thread_handle.get_id() != std::this_thread::get_id()) thread_handle.join();
  finish_disconnect();
  clear_buffers();
}

// Returns 0 when a worker is running or has been started, else an error code. The caller's `where`
// and `step` only label the internal error report.
int connection_core::start_worker(const char* where, int step) {
  {
    auto_mutex hold(&run_lock);
    if (run_flag == 1) return 0;
  }
  // A worker that closed its connection has left its loop or is about to;
  // it is waited for before a new one starts.
  if (thread_handle.joinable()) {
    // The worker itself gets here through connect_pending and connect; joining its own thread
    // would fail.
    if (thread_handle.get_id() == std::this_thread::get_id()) return 0;
    thread_handle.join();
  }
  {
    auto_mutex hold(&run_lock);
    // The flag goes up before the thread exists, because run_loop tests it first and would leave
    // at once if it were still 0.
    run_flag = 1;
  }
  try {
    thread_handle = std::thread(connection_loop, this);
  } catch (...) {
    {
      auto_mutex hold(&run_lock);
      run_flag = 0;
    }
    mb::internal(where, step, -1);
    return ERROR_WINDOWS_API | static_cast<int>(win_error::not_enough_memory);
  }
  return 0;
}

// Blocks the calling thread until the peer answers or the time limit passes. The worker calls it
// too, for asynchronous requests.
int connection_core::connect(uint32_t ip, uint16_t port) {
  std::string where = std::string(class_name) + "::connect";
  if (!own_thread) {
    mb::internal(where.c_str(), 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  {
    auto_mutex hold(&state_lock);
    // Checking and claiming the state under one lock lets just one of two simultaneous callers go
    // on. The other gets ERROR_CANCEL, and a pending asynchronous request is dropped with it.
    if (state != TCS_IDLE && state != TCS_DISCONNECTED) {
      set_async_connect(0);
      return ERROR_CANCEL;
    }
    state = TCS_CONNECTING;
  }
  announce();
  int started = start_worker(where.c_str(), 2);
  if (started < 0) {
    set_state(TCS_IDLE);
    set_async_connect(0);
    return started;
  }
  // Every failure after the worker has started ends here: back to idle so that a new connect is
  // allowed, and the request cleared so that the worker does not repeat it.
  auto fail = [&](uint32_t code) {
    set_state(TCS_IDLE);
    set_async_connect(0);
    return socket_error(code);
  };
  platform::socket_handle made = platform::invalid_socket;
  uint32_t code = platform::socket_create(&made);
  if (code) return fail(code);
  code = platform::socket_connect(made, ip, port, connect_time_limit_ms);
  if (code) {
    // The new socket is still known only to this call, so it has to be closed here;
    // finish_disconnect would not find it.
    platform::socket_close(made);
    return fail(code);
  }
  platform::socket_set_receive_buffer(made, 65536);
  // Set only after the connect, which relies on its own time limit. From here on a receive with
  // nothing waiting must return at once, or it would hold up the worker's sends.
  platform::socket_set_nonblocking(made);
  // Leftovers of an earlier connection go before the state says connected. Otherwise half a frame
  // from the old peer would be joined to the first bytes of the new one. Received packets not yet
  // read are lost here as well.
  clear_buffers();
  {
    auto_mutex hold(&state_lock);
    // Socket and state change under one lock, so whoever sees TCS_CONNECTED under it also finds
    // the matching socket.
    socket_handle = made;
    remote_ip = ip;
    remote_port = port;
    state = TCS_CONNECTED;
  }
  set_async_connect(0);
  announce();
  // The worker may be in a wait that began without a socket; waking it makes the next wait watch
  // the new one.
  waiter.wake();
  return 1;
}

// The look-up runs on the calling thread, and its failure is returned before the state is touched.
int connection_core::connect(const char* host, uint16_t port) {
  uint32_t ip = 0;
  int result = internet::resolve_host_name(host, &ip);
  if (result < 0) return result;
  return connect(ip, port);
}

int connection_core::async_connect(uint32_t ip, uint16_t port) {
  if (!own_thread) return ERROR_CONDITION;
  {
    auto_mutex hold(&state_lock);
    if (state != TCS_IDLE && state != TCS_DISCONNECTED) return ERROR_CONDITION;
  }
  {
    auto_mutex hold(&async_lock);
    // One request at a time: a second one is refused until connect clears the first, whether that
    // succeeded or not.
    if (async_pending) return ERROR_CONDITION;
    async_pending = 1;
    // Address 0 marks a call from the host name overload, whose stored name must survive; a real
    // address drops any earlier name.
    if (ip != 0) {
      host_name.clear();
      has_host_name = false;
    }
    remote_ip = ip;
    remote_port = port;
  }
  std::string where = std::string(class_name) + "::async_connect";
  int started = start_worker(where.c_str(), 1);
  if (started < 0) {
    set_async_connect(0);
    return started;
  }
  waiter.wake();
  return 0;
}

int connection_core::async_connect(const char* host, uint16_t port) {
  {
    auto_mutex hold(&async_lock);
    if (async_pending) return ERROR_CONDITION;
    host_name = host ? host : "";
    has_host_name = true;
  }
  // The unsigned zero picks the address overload; a plain 0 could also be a null host name, and
  // the call would be ambiguous.
  return async_connect(0u, port);
}

int connection_core::connect_ready() const {
  if (!own_thread) return 0;
  tcp_con_state_e now = get_state();
  return now == TCS_IDLE || now == TCS_DISCONNECTED ? 1 : 0;
}

tcp_con_state_e connection_core::get_state() const {
  auto_mutex hold(&state_lock);
  return state;
}

// A closing connection still counts as active, since its queued data may yet go out.
int connection_core::check_net_active() const {
  tcp_con_state_e now = get_state();
  return now == TCS_CONNECTED || now == TCS_DISCONNECTING ? 1 : 0;
}

// Both outputs are optional and may be null. The state lock is held during the query because
// finish_disconnect closes the socket under the same lock.
int connection_core::get_socket_name(char* ip_text, uint16_t* port) {
  auto_mutex hold(&state_lock);
  if (state != TCS_CONNECTED) return ERROR_CONDITION;
  uint32_t ip = 0;
  uint16_t local_port = 0;
  uint32_t code = platform::socket_local_name(socket_handle, &ip, &local_port);
  if (code) return socket_error(code);
  if (ip_text) internet::ip_to_string(ip, ip_text);
  if (port) *port = local_port;
  return 0;
}

// Only marks the connection. The actual close comes from a later process() call, after the send
// queue has drained. Idle and already closed connections keep their state.
void connection_core::disconnect() {
  {
    auto_mutex hold(&state_lock);
    if (state == TCS_CONNECTING || state == TCS_CONNECTED) state = TCS_DISCONNECTING;
  }
  announce();
  waiter.wake();
}

// For accepted connections: begins the close and raises the flag that is_free() reports. The
// object itself is not deleted. Connections with their own worker are left as they are.
int connection_core::free() {
  if (own_thread) return 0;
  {
    auto_mutex hold(&state_lock);
    if (state == TCS_CONNECTING || state == TCS_CONNECTED) state = TCS_DISCONNECTING;
    free_flag = 1;
  }
  announce();
  return 0;
}

void connection_core::set_state(tcp_con_state_e value) {
  {
    auto_mutex hold(&state_lock);
    state = value;
  }
  announce();
}

int connection_core::want_to_run() {
  auto_mutex hold(&run_lock);
  return run_flag == 1 ? 1 : 0;
}

int connection_core::get_async_connect() {
  auto_mutex hold(&async_lock);
  return static_cast<int>(async_pending);
}

// Returns the value that was there before.
int connection_core::set_async_connect(int value) {
  auto_mutex hold(&async_lock);
  int previous = static_cast<int>(async_pending);
  async_pending = static_cast<uint32_t>(value);
  return previous;
}

void connection_core::announce() {
  {
    std::lock_guard<std::mutex> hold(news_mutex);
    // The count changes under the mutex the waiters use, so a change can't slip in between a
    // waiter's check and its sleep.
    ++news_serial;
  }
  news_changed.notify_all();
}

void connection_core::wait_for_news(uint64_t* seen, uint32_t milliseconds) {
  std::unique_lock<std::mutex> hold(news_mutex);
  // Returns at once if anything happened since the caller's last view: with *seen at 3 and the
  // count at 5 there is no wait, and *seen becomes 5. Several changes thus count as one piece of
  // news.
  news_changed.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return news_serial != *seen; });
  *seen = news_serial;
}

void connection_core::note_send_time() { last_send_time = tick_now(); }

bool connection_core::make_receive_room() {
  if (receive_buffer == nullptr) {
    receive_buffer = static_cast<uint8_t*>(std::malloc(receive_step_size));
    if (receive_buffer == nullptr) return false;
    receive_capacity = receive_step_size;
    receive_count = 0;
  }
  // A fresh buffer of 5120 bytes serves until more than 3072 are in use; then it grows to 10240.
  if (receive_capacity - receive_count >= receive_room_wanted) return true;
  if (receive_capacity + receive_step_size > receive_limit) return false;
  // The result goes into its own pointer, since a failed realloc leaves the old block valid and
  // still owned by receive_buffer.
  auto* grown = static_cast<uint8_t*>(std::realloc(receive_buffer, receive_capacity + receive_step_size));
  if (grown == nullptr) return false;
  receive_buffer = grown;
  receive_capacity += receive_step_size;
  return true;
}

int connection_core::receive_into_buffer() {
  do {
    if (!make_receive_room()) return 0;
    uint32_t error = 0;
    int64_t received = socket_receive(receive_buffer + receive_count, receive_capacity - receive_count, &error);
    if (received == 0) return 0;
    // Nothing to read just now is no failure; any other error ends the connection.
    if (received < 0) return error == win_error::wsa_would_block ? 1 : 0;
    // Without TLS the loop ends after one read. With TLS it goes on while decrypted bytes are
    // left, because a wait on the socket would not report them.
    receive_count += static_cast<uint32_t>(received);
  } while (receive_pending());
  return 1;
}

// Resolves a pending host name and connects; a failed look-up leaves the
// request pending, so the next pass tries again.
bool connection_core::connect_pending() {
  std::string host;
  bool by_name;
  uint32_t ip;
  uint16_t port;
  {
    // The request is copied so that the slow look-up and connect run without the lock, which
    // connect takes itself through set_async_connect.
    auto_mutex hold(&async_lock);
    // False tells run_loop that there is nothing to do and it may sleep.
    if (!async_pending) return false;
    by_name = has_host_name;
    host = host_name;
    ip = remote_ip;
    port = remote_port;
  }
  if (by_name) {
    if (internet::resolve_host_name(host.c_str(), &ip) < 0) return true;
    auto_mutex hold(&async_lock);
    remote_ip = ip;
  }
  connect(ip, port);
  return true;
}

// Each call does a bounded piece of work for the current state, so queues drain over many calls.
int connection_core::process() {
  tcp_con_state_e now = get_state();
  switch (now) {
    case TCS_IDLE:
    case TCS_CONNECTING:
      if (own_thread && get_async_connect()) connect_pending();
      return 1;
    case TCS_CONNECTED: {
      // Until the handshake ends, no packet is read or sent, as the bytes on the socket belong to
      // TLS.
      if (tls_state.load() == TLS_HANDSHAKE) return tls_step();
      if (!receive_step()) return 0;
      int sent = 0;
      return send_step(sent) ? 1 : 0;
    }
    case TCS_DISCONNECTING:
      // Closing waits for the queue: each pass sends one step more, and only an empty queue lets
      // it fall through to the close.
      if (!send_queue_empty()) {
        int sent = 0;
        return send_step(sent) ? 1 : 0;
      }
      [[fallthrough]];
    case TCS_DISCONNECTED: {
      // The loop is told to end before the state says closed, so that an
      // owner who sees the close and connects again starts a new worker
      // rather than finding this one about to leave. An accepted
      // connection has no loop of its own.
      if (own_thread) {
        auto_mutex hold(&run_lock);
        run_flag = 0;
      }
      finish_disconnect();
      return 0;
    }
    case TCS_STOP: {
      auto_mutex hold(&run_lock);
      run_flag = 0;
      return 0;
    }
  }
  int sent = 0;
  return send_step(sent) ? 1 : 0;
}

unsigned long connection_core::connection_loop(connection_core* connection) {
  connection->run_loop();
  return 0;
}

void connection_core::run_loop() {
  while (want_to_run()) {
    tcp_con_state_e now = get_state();
    if ((now == TCS_IDLE || now == TCS_DISCONNECTED) && own_thread) {
      // Sleeps only when no request is pending; async_connect wakes it early.
      if (!connect_pending()) waiter.wait(platform::invalid_socket, false, 13);
      continue;
    }
    bool sending = !send_queue_empty();
    // The pass of about 3 ms ends early when the socket has news or the
    // owner has queued something.
    waiter.wait(now == TCS_CONNECTED || now == TCS_DISCONNECTING ? socket_handle : platform::invalid_socket, sending,
                3);
    if (!want_to_run()) break;
    // A finished close also returns 0 but has cleared run_flag, so only a failed step gets past
    // this test.
    if (process() == 0 && want_to_run()) {
      // A failed step: what cannot be sent any more is dropped; received
      // chunks stay for the owner.
      clear_send_side();
      auto_mutex hold(&state_lock);
      // With the send queue emptied, the next pass finds nothing left to send and closes the
      // socket.
      if (state == TCS_CONNECTING || state == TCS_CONNECTED) state = TCS_DISCONNECTING;
      hold.release();
      announce();
    }
  }
}

int connection_core::start_tls(const char* host, const char* ca_file) {
  // A second start is refused, also after a failure, until closing the connection has set the
  // state back to TLS_NONE.
  if (get_state() != TCS_CONNECTED || tls_state.load() != TLS_NONE) return ERROR_CONDITION;
  {
    std::lock_guard<std::mutex> hold(tls_lock);
    tls_host = host ? host : "";
    tls_ca_file = ca_file ? ca_file : "";
    tls_failure.clear();
  }
  // Set after the texts are stored, since the worker reads them as soon as it sees this state.
  tls_state = TLS_HANDSHAKE;
  waiter.wake();
  return 0;
}

std::string connection_core::get_tls_failure() const {
  std::lock_guard<std::mutex> hold(tls_lock);
  return tls_failure;
}

int connection_core::wait_for_tls(uint32_t milliseconds) {
  uint64_t deadline = platform::tick_count_ms() + milliseconds;
  uint64_t seen = 0;
  while (tls_state.load() == TLS_HANDSHAKE) {
    // A connection that drops during the handshake ends the wait early, and the caller gets
    // ERROR_CANCEL.
    if (!check_net_active()) break;
    if (platform::tick_count_ms() >= deadline) return ERROR_TIME_OUT;
    // Waiting in slices of 100 ms means the limit can be overrun by up to about one slice: without
    // news, 250 ms end near 300.
    wait_for_news(&seen, 100);
  }
  return tls_state.load() == TLS_ACTIVE ? 0 : ERROR_CANCEL;
}

int connection_core::tls_step() {
  // The client is made once, on the first pass, and kept for the passes after it.
  if (!tls) {
    std::string host, ca_file, failure;
    {
      std::lock_guard<std::mutex> hold(tls_lock);
      host = tls_host;
      ca_file = tls_ca_file;
    }
    tls = platform::tls_client::create(socket_handle, host.c_str(), ca_file.c_str(), &failure);
    if (!tls) {
      std::lock_guard<std::mutex> hold(tls_lock);
      tls_failure = failure;
    }
  }
  int result = tls ? tls->handshake() : -1;
  // Zero means the handshake needs more from the peer; the state stays and the next pass
  // continues.
  if (result == 0) return 1;
  if (result < 0) {
    if (tls) {
      std::lock_guard<std::mutex> hold(tls_lock);
      tls_failure = tls->failure();
    }
    // The reason is stored before the state changes, so an owner who sees the failure finds its
    // text. That text outlasts the close, until the next start_tls.
    tls_state = TLS_FAILED;
    announce();
    return 0;
  }
  tls_state = TLS_ACTIVE;
  announce();
  return 1;
}

int64_t connection_core::socket_send(const void* data, size_t size, uint32_t* error) {
  // Reporting a busy socket keeps the data queued, so none of it goes out unencrypted in the
  // middle of the handshake.
  if (tls_state.load() == TLS_HANDSHAKE) {
    *error = win_error::wsa_would_block;
    return -1;
  }
  if (tls) return tls->send(data, size, error);
  return platform::socket_send(socket_handle, data, size, error);
}

int64_t connection_core::socket_receive(void* data, size_t size, uint32_t* error) {
  if (tls_state.load() == TLS_HANDSHAKE) {
    *error = win_error::wsa_would_block;
    return -1;
  }
  if (tls) return tls->receive(data, size, error);
  return platform::socket_receive(socket_handle, data, size, error);
}

bool connection_core::receive_pending() const { return tls && tls_state.load() == TLS_ACTIVE && tls->has_pending(); }

void connection_core::clear(bool received) {
  // The locks are taken in the order state, send, receive, run. Code that needs two of them must
  // keep to it, or two threads can block each other.
  auto_mutex state_hold(&state_lock);
  auto_mutex send_hold(&send_lock);
  auto_mutex receive_hold(&receive_lock);
  auto_mutex run_hold(&run_lock);
  // The raw buffer goes in either case, and a partly received frame with it; `received` decides
  // only about the finished records in the queue.
  std::free(receive_buffer);
  receive_buffer = nullptr;
  receive_capacity = 0;
  receive_count = 0;
  free_queues(received);
}

void connection_core::finish_disconnect() {
  {
    // Held through the whole close, so of two threads closing at once the second finds no socket
    // and skips that part.
    auto_mutex close_hold(&close_lock);
    auto_mutex state_hold(&state_lock);
    if (socket_handle != platform::invalid_socket) {
      if (state == TCS_CONNECTED || state == TCS_DISCONNECTING || state == TCS_DISCONNECTED) {
        // The last send step runs without the state lock, because a subclass step may take it, as
        // pack_con does when a send fails.
        state_hold.release();
        int sent = 0;
        send_step(sent);
        state_hold.lock(&state_lock);
      }
      // The TLS farewell needs the socket, so it comes before the shutdown.
      if (tls && tls_state.load() == TLS_ACTIVE) tls->close_notify();
      platform::socket_shutdown(socket_handle);
      platform::socket_close(socket_handle);
      socket_handle = platform::invalid_socket;
      tls.reset();
      // Back to TLS_NONE, so that the next connection starts in plain and may call start_tls
      // again.
      tls_state = TLS_NONE;
      remote_ip = 0;
      remote_port = 0;
    }
    state = TCS_DISCONNECTED;
  }
  clear_send_side();
  announce();
}
