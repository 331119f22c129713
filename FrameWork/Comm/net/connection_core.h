// The connection core shared by the raw TCP connection and the packet
// connection: states, locks, the worker thread, connecting and closing.
// Subclasses supply their queues and their send and receive steps.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "FrameWork/Support/core/locks.h"
#include "Platform/tcp_socket.h"

enum tcp_con_state_e : int32_t {
  TCS_IDLE = 0,
  TCS_CONNECTING = 1,
  TCS_CONNECTED = 2,
  TCS_DISCONNECTING = 3,
  TCS_DISCONNECTED = 4,
  TCS_STOP = 5,
};

class connection_core {
 public:
  connection_core(const connection_core&) = delete;
  connection_core& operator=(const connection_core&) = delete;
  virtual ~connection_core();

  // Outgoing connections only. 1 on success, else an error code.
  int connect(uint32_t ip, uint16_t port);
  int connect(const char* host, uint16_t port);
  // Asks the worker to connect; 0 at once.
  int async_connect(uint32_t ip, uint16_t port);
  int async_connect(const char* host, uint16_t port);
  int connect_ready() const;

  tcp_con_state_e get_state() const;
  int is_connected() const { return get_state() == TCS_CONNECTED ? 1 : 0; }
  int check_net_active() const;
  int is_free() const { return free_flag.load() ? 1 : 0; }
  uint32_t get_id() const { return id; }
  uint32_t get_remote_ip() const { return remote_ip; }
  uint16_t get_remote_port() const { return remote_port; }
  uint32_t get_last_send_time() const { return last_send_time.load(); }
  int get_socket_name(char* ip_text, uint16_t* port);

  void disconnect();
  int free();

  // One processing step; the worker (or a listener, for accepted
  // connections) calls it. 0 when the connection should go on to close.
  int process();

  // Waits up to milliseconds for something new from the worker (a chunk
  // queued, a state change). `seen` carries the caller's last view.
  void wait_for_news(uint64_t* seen, uint32_t milliseconds);

 protected:
  explicit connection_core(const char* class_name);
  connection_core(const char* class_name, uint32_t id, uint64_t socket, uint32_t ip, uint16_t port);

  // Subclass steps, called by the worker.
  virtual int send_step(int& sent) = 0;
  virtual int receive_step() = 0;
  virtual bool send_queue_empty() = 0;
  // Frees the queued records: the send side always, the receive side too
  // when `received` is set. Called with the queue locks held.
  virtual void free_queues(bool received) = 0;

  static unsigned long connection_loop(connection_core* connection);
  void set_state(tcp_con_state_e state);
  int want_to_run();
  int get_async_connect();
  int set_async_connect(int value);
  // Frees the receive buffer and both queues.
  void clear_buffers();
  // The send queue only: a closing connection keeps what it received until
  // the owner has read it.
  void clear_send_side();
  void finish_disconnect();
  // Stops and waits for the worker, then closes; subclass destructors call
  // it first, while their queues still exist.
  void shut_down();
  // Tells waiting readers that something changed.
  void announce();
  // Cuts the worker's wait short: the owner queued something to send.
  void wake_worker() { waiter.wake(); }
  // The worker's socket, for the subclass steps.
  platform::socket_handle socket() const { return socket_handle; }
  void note_send_time();
  // The receive buffer of the subclass steps: made on the first receive,
  // grown in 5120-byte steps to at most 524,288 bytes. False when full.
  bool make_receive_room();

  mutable mutex async_lock;
  std::string host_name;
  bool has_host_name = false;
  uint32_t async_pending = 0;
  mutable mutex run_lock;
  uint32_t run_flag = 0;
  std::thread thread_handle;
  const uint32_t own_thread;
  platform::socket_handle socket_handle = platform::invalid_socket;
  const uint32_t id;
  uint32_t remote_ip = 0;
  uint16_t remote_port = 0;
  std::atomic<uint32_t> free_flag{0};
  mutable mutex state_lock;
  tcp_con_state_e state;
  mutable mutex close_lock;
  mutable mutex receive_lock;
  mutable mutex send_lock;
  std::atomic<uint32_t> last_send_time;
  uint8_t* receive_buffer = nullptr;
  uint32_t receive_capacity = 0;
  uint32_t receive_count = 0;

 private:
  int start_worker(const char* where, int step);
  void run_loop();
  bool connect_pending();

  const char* class_name;
  platform::socket_waiter waiter;
  std::mutex news_mutex;
  std::condition_variable news_changed;
  uint64_t news_serial = 0;
};
