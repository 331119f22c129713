// The packet listener: listening, accepting, one worker pass over every
// accepted connection, and their release.
#include "FrameWork/Comm/net/pack_listener.h"

#include <algorithm>

#include "FrameWork/Comm/net/pack_con.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

// The worker starts here, before any socket is open. Until open stores one, listen_for_connections
// returns at once on each pass. A failed start leaves the listener usable, because open calls
// start_worker again.
pack_listener::pack_listener(unsigned short listen_port) : port(listen_port) {
  if (start_worker() < 0) mb::internal("pack_listener::pack_listener", 1, -1);
}

// The connections still listed go with the listener.
pack_listener::~pack_listener() {
  // The worker's pass calls into the listed connections, so it is stopped before they are deleted.
  close();
  stop_and_wait();
  auto_mutex hold(&list_lock);
  for (pack_con* connection : connections) delete connection;
  connections.clear();
  // The queue holds the same pointers as the list, so its entries are dropped here and not deleted
  // a second time.
  auto_mutex queue_hold(&new_queue_lock);
  new_queue.clear();
}

int pack_listener::start_worker() {
  // A joinable handle means the worker is still there, so opening a fresh listener keeps the
  // constructor's thread.
  if (thread_handle.joinable()) return 0;
  // The flag goes up before the thread exists, since listen_loop tests it first and would
  // otherwise end at once.
  run_flag = 1;
  try {
    thread_handle = std::thread(listen_loop, this);
  } catch (...) {
    run_flag = 0;
    return ERROR_WINDOWS_API | static_cast<int>(win_error::not_enough_memory);
  }
  return 0;
}

int pack_listener::open(unsigned short wanted) {
  auto_mutex hold(&socket_lock);
  if (listen_socket != platform::invalid_socket) {
    mb::internal("pack_listener::open", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (wanted != 0) port = wanted;
  platform::socket_handle made = platform::invalid_socket;
  uint32_t code = platform::socket_create(&made);
  if (code) {
    mb::internal("pack_listener::open", 2, static_cast<int>(code));
    return ERROR_WINDOWS_API | static_cast<int>(code);
  }
  int step = 0;
  code = platform::socket_listen(made, bind_address, port, &step);
  if (code) {
    platform::socket_close(made);
    mb::internal("pack_listener::open", step == 1 ? 3 : 4, static_cast<int>(code));
    return ERROR_WINDOWS_API | static_cast<int>(code);
  }
  platform::socket_set_receive_buffer(made, 65536);
  // Without this, the accept loop would block the worker while it holds socket_lock.
  platform::socket_set_nonblocking(made);
  listen_socket = made;
  hold.release();
  // A listener closed before listens again with a new worker.
  int started = start_worker();
  if (started < 0) mb::internal("pack_listener::open", 5, -1);
  return started;
}

void pack_listener::close() {
  // The worker is joined before socket_lock is taken. Its pass needs that lock too, so joining
  // while holding it could deadlock. Accepted connections stay in the list.
  stop_and_wait();
  auto_mutex hold(&socket_lock);
  platform::socket_close(listen_socket);
  listen_socket = platform::invalid_socket;
}

int pack_listener::is_open() {
  auto_mutex hold(&socket_lock);
  return listen_socket != platform::invalid_socket ? 1 : 0;
}

pack_con* pack_listener::new_queue_pop() {
  auto_mutex hold(&new_queue_lock);
  if (new_queue.empty()) return nullptr;
  pack_con* connection = new_queue.front();
  new_queue.pop_front();
  return connection;
}

pack_con* pack_listener::find_connection(uint32_t id) {
  auto_mutex hold(&list_lock);
  for (pack_con* connection : connections)
    if (connection->get_id() == id) return connection;
  return nullptr;
}

uint32_t pack_listener::get_next_id() { return next_id++; }

void pack_listener::stop_and_wait() {
  run_flag = 0;
  // A thread cannot join itself. Called on the worker, this only clears the flag, and the loop
  // ends after the current pass.
  if (thread_handle.joinable() && thread_handle.get_id() != std::this_thread::get_id()) thread_handle.join();
}

unsigned long pack_listener::listen_loop(pack_listener* listener) {
  while (listener->want_to_run()) {
    platform::sleep_milliseconds(3);
    listener->process();
  }
  return 0;
}

void pack_listener::process() {
  // Accepting comes before list_lock is taken, because add_connection locks the list itself.
  listen_for_connections();
  auto_mutex hold(&list_lock);
  // The index advances only for kept entries. When entry 1 of three is erased, the former entry 2
  // moves to index 1 and is handled next.
  for (size_t i = 0; i < connections.size();) {
    pack_con* connection = connections[i];
    tcp_con_state_e state = connection->get_state();
    if (connection->is_free() && state != TCS_CONNECTED && state != TCS_DISCONNECTING) {
      // Released while still waiting to be taken: it leaves the queue first.
      {
        auto_mutex queue_hold(&new_queue_lock);
        new_queue.erase(std::remove(new_queue.begin(), new_queue.end(), connection), new_queue.end());
      }
      delete connection;
      connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A zero result starts a disconnect unless one is already under way or done. The entry stays
    // listed until the application releases it.
    if (connection->process() == 0) {
      tcp_con_state_e now = connection->get_state();
      if (now == TCS_CONNECTING || now == TCS_CONNECTED) connection->disconnect();
    }
    ++i;
  }
}

void pack_listener::listen_for_connections() {
  auto_mutex hold(&socket_lock);
  if (listen_socket == platform::invalid_socket) return;
  // Takes every waiting client in one pass and stops at the first accept that gives none.
  for (;;) {
    platform::socket_handle accepted = platform::invalid_socket;
    uint32_t ip = 0;
    uint16_t peer_port = 0;
    if (platform::socket_accept(listen_socket, &accepted, &ip, &peer_port) != 0) return;
    platform::socket_set_nonblocking(accepted);
    platform::socket_set_receive_buffer(accepted, 65536);
    create_new_connection(get_next_id(), static_cast<uint64_t>(accepted), ip, peer_port);
  }
}

void pack_listener::create_new_connection(uint32_t id, uint64_t socket, uint32_t ip, unsigned short peer_port) {
  add_connection(new pack_con(id, socket, ip, peer_port));
}

void pack_listener::add_connection(pack_con* connection) {
  {
    // The connection is listed before it is offered, so whoever pops it can also find it by id.
    // The inner scope ends one lock before the next is taken.
    auto_mutex hold(&list_lock);
    connections.push_back(connection);
  }
  auto_mutex hold(&new_queue_lock);
  new_queue.push_back(connection);
}
