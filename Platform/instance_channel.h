// The channel by which a second instance of a program hands its request to
// the running one: a per-user Unix socket named after the running
// instance's frame class, in $XDG_RUNTIME_DIR, else the private temporary
// folder, else (when another user made that folder first) a folder of our
// own in the user's data folder. Only peers of the same user are served;
// each request is one frame (identifier, length, text with its terminating
// zero) and gets one 32-bit answer back.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace platform {

// The longest text a request may carry, its terminating zero included.
constexpr size_t INSTANCE_TEXT_LIMIT = 1 << 20;
// A request's identifier carries this mark in bits 16 to 31.
constexpr uint32_t INSTANCE_MARK = 0x3317;

// The socket's file name for an instance name (characters other than
// letters, digits, '.', '_' and '-' become '_'); empty when no private
// folder can be had or the name is too long for a socket.
std::string instance_socket_path(const char* name);
// Whether an instance listens under the name now. A socket file left by an
// instance that was killed is not one; without the system's socket table
// (/proc/net/unix) the socket file alone is taken for one.
bool instance_is_listening(const char* name);

// Serves one request on the listener's thread; the answer goes back.
typedef int32_t (*instance_handler)(void* context, uint32_t identifier, const char* text, size_t length);

class instance_listener {
 public:
  instance_listener() = default;
  ~instance_listener();
  instance_listener(const instance_listener&) = delete;
  instance_listener& operator=(const instance_listener&) = delete;

  // Listens under the name (a socket left by an instance that ended is
  // replaced): 0; 183 when a live instance listens under it already;
  // else the system error.
  uint32_t start(const char* name, instance_handler handler, void* context);
  // Wakes the thread to end after the request it serves; a thread that
  // serves requests by sending to the caller's windows keeps pumping until
  // has_ended(), then calls stop().
  void request_stop();
  bool has_ended() const { return ended.load(); }
  // Ends the thread and removes the socket; callable more than once.
  void stop();
  bool is_listening() const { return listening >= 0; }
  // Connections refused so far: peers of another user, and frames that
  // were bad or short.
  int foreign_peer_count() const { return foreign_peers.load(); }
  int bad_frame_count() const { return bad_frames.load(); }

 private:
  void serve();
  void serve_requests();
  void serve_one(int connection);

  int listening = -1;
  int wake[2] = {-1, -1};
  std::string path;
  uint64_t socket_device = 0, socket_number = 0;
  instance_handler handler = nullptr;
  void* context = nullptr;
  std::thread thread;
  std::atomic<int> foreign_peers{0};
  std::atomic<int> bad_frames{0};
  std::atomic<bool> ended{false};
};

// Sends one request to the instance listening under the name and waits at
// most timeout_ms for its answer: 0 with *answer set; 2 when no instance
// listens; 1460 when no answer came in time; 87 for a text that is too
// long; else the system error.
uint32_t instance_send(const char* name, uint32_t identifier, const char* text, int32_t* answer,
                       uint32_t timeout_ms);
// The same to a socket named by its file name.
uint32_t instance_send_to(const std::string& socket_path, uint32_t identifier, const char* text, int32_t* answer,
                          uint32_t timeout_ms);

}  // namespace platform
