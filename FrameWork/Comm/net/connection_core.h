// The connection core shared by the raw TCP connection and the packet
// connection: states, locks, the worker thread, connecting and closing.
// Subclasses supply their queues and their send and receive steps.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FrameWork/Support/core/locks.h"
#include "Platform/tcp_socket.h"
#include "Platform/tls_client.h"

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

  // TLS on a connected socket: the worker runs the handshake on its next
  // passes, then every byte in and out goes through it. The server's
  // certificate must be valid for `host` and signed by a CA the system
  // trusts or by the one in `ca_file` (may be null).
  static constexpr int TLS_NONE = 0;
  static constexpr int TLS_HANDSHAKE = 1;
  static constexpr int TLS_ACTIVE = 2;
  static constexpr int TLS_FAILED = -1;
  int start_tls(const char* host, const char* ca_file);
  int get_tls_state() const { return tls_state.load(); }
  // Why the handshake failed, for the owner's message.
  std::string get_tls_failure() const;
  // Waits until the handshake has ended: 0 when TLS stands, ERROR_CANCEL
  // when it failed, ERROR_TIME_OUT when it took too long.
  int wait_for_tls(uint32_t milliseconds);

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
  void clear_buffers() { clear(true); }
  // The send queue only: a closing connection keeps what it received until
  // the owner has read it.
  void clear_send_side() { clear(false); }
  void clear(bool received);
  void finish_disconnect();
  // Stops and waits for the worker, then closes; subclass destructors call
  // it first, while their queues still exist.
  void shut_down();
  // Tells waiting readers that something changed.
  void announce();
  // Cuts the worker's wait short: the owner queued something to send.
  void wake_worker() { waiter.wake(); }
  // The worker's socket, for the subclass steps, and its reads and writes,
  // through TLS once that stands.
  platform::socket_handle socket() const { return socket_handle; }
  int64_t socket_send(const void* data, size_t size, uint32_t* error);
  int64_t socket_receive(void* data, size_t size, uint32_t* error);
  // Decrypted bytes wait that the socket does not show.
  bool receive_pending() const;
  void note_send_time();
  // The receive buffer of the subclass steps: made on the first receive,
  // grown in 5120-byte steps to at most 524,288 bytes. False when full.
  bool make_receive_room();
  // One receive step's reading into the receive buffer (with TLS, every
  // decrypted byte waiting): 1 when the connection stands, 0 when the peer
  // closed, the socket failed or the buffer is full.
  int receive_into_buffer();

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
  // One handshake step on the worker: 1 on (or done), 0 failed.
  int tls_step();
  void run_loop();
  bool connect_pending();

  const char* class_name;
  std::atomic<int> tls_state{TLS_NONE};
  std::unique_ptr<platform::tls_client> tls;
  mutable std::mutex tls_lock;  // guards the request's texts and the failure
  std::string tls_host;
  std::string tls_ca_file;
  std::string tls_failure;
  platform::socket_waiter waiter;
  std::mutex news_mutex;
  std::condition_variable news_changed;
  uint64_t news_serial = 0;
};
