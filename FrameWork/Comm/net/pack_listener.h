// pack_listener: the server side of the packet protocol. It listens on a
// TCP port, accepts every connection as a pack_con numbered from 1, offers
// new ones through a queue, and drives all of them from one worker thread;
// connections the application has released are destroyed once closed.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "Platform/tcp_socket.h"

class pack_con;

class pack_listener {
 public:
  explicit pack_listener(unsigned short port = 0);
  virtual ~pack_listener();
  pack_listener(const pack_listener&) = delete;
  pack_listener& operator=(const pack_listener&) = delete;

  // Listens on `port` (0: the stored one); after a close, listening again
  // starts a new worker.
  int open(unsigned short port);
  void close();
  int is_open();
  // The oldest connection not yet taken, or null; it stays in the list.
  pack_con* new_queue_pop();
  pack_con* find_connection(uint32_t id);
  unsigned short get_port() const { return port; }
  uint32_t get_next_id();
  // The local address to listen on (host order); 0, the default, is every
  // local address.
  void set_bind_address(uint32_t ip) { bind_address = ip; }

  static unsigned long listen_loop(pack_listener* listener);

 protected:
  virtual void process();
  virtual void create_new_connection(uint32_t id, uint64_t socket, uint32_t ip, unsigned short port);
  int want_to_run() const { return run_flag.load() ? 1 : 0; }
  void stop_and_wait();
  void listen_for_connections();
  void add_connection(pack_con* connection);

 private:
  int start_worker();

  std::atomic<uint32_t> run_flag{0};
  unsigned short port;
  uint32_t bind_address = 0;
  mutex socket_lock;
  platform::socket_handle listen_socket = platform::invalid_socket;
  std::thread thread_handle;
  std::atomic<uint32_t> next_id{1};
  mutex new_queue_lock;
  std::deque<pack_con*> new_queue;
  mutex list_lock;
  std::vector<pack_con*> connections;
};
