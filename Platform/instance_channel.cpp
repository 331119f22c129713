// The hand-over socket between instances of one program (see the header):
// a listening thread that serves one connection at a time, checks the
// peer's user with SO_PEERCRED and reads one bounded frame; and the sender.
#include "Platform/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "Platform/error_stream.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/user_folders.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// A connected peer that sends nothing must not hold the listener.
constexpr int PEER_WAIT_MS = 5000;

// Goes over the socket as eight raw bytes in the machine's own byte order, which suits a Unix
// socket because both ends share one machine. The length counts the text's terminating zero: "abc"
// is sent with length 4, so the whole frame takes 12 bytes.
struct frame_head {
  uint32_t identifier;
  uint32_t length;
};

// Only a folder of our own that nobody else may enter (a link is refused).
bool folder_is_private(const std::string& folder, bool follow) {
  struct stat st{};
  const int found = follow ? ::stat(folder.c_str(), &st) : ::lstat(folder.c_str(), &st);
  // The mask 077 covers the group's and others' bits: mode 0700 passes, while 0750 leaves 050 and
  // is refused.
  return found == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The user's data folder's own place for sockets (made with mode 0700 and
// every missing folder above it), for when the shared temporary folder's is
// not ours: anybody may make /tmp/cadrel-<uid> before we do.
std::string data_socket_folder() {
  const std::string folder = user_data_folder() + "Quorvane/instances";
  // Makes one folder per round, starting past the leading '/': "/a/b" gives "/a", then "/a/b". At
  // the last step find returns npos and substr yields the whole path; the break must come before
  // ++at, which would wrap npos round to 0 and start again.
  for (size_t at = 1; at != std::string::npos; ++at) {
    at = folder.find('/', at);
    const std::string step = folder.substr(0, at);
    if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    if (at == std::string::npos) break;
  }
  // EEXIST was accepted above, so the last folder may be one that somebody else made, or a link;
  // it is checked here before use.
  return folder_is_private(folder, false) ? folder + "/" : std::string();
}

// The refusal of the temporary folder's socket place is told once a process.
void report_refused_temp_folder(const std::string& instead) {
  static std::atomic<bool> told{false};
  // exchange hands back the old value, so of several threads arriving together just one goes on to
  // write.
  if (told.exchange(true)) return;
  const std::string refused = fs_temp_path() + "cadrel-" + std::to_string(::getuid());
  struct stat st{};
  const char* why = ::lstat(refused.c_str(), &st) != 0   ? " cannot be made"
                    : !S_ISDIR(st.st_mode)               ? " is not a folder"
                    : st.st_uid != ::getuid()            ? " belongs to another user"
                                                         : " is open to other users";
  const std::string line = "The folder " + refused + why + ": the instance socket is made in " +
                           (instead.empty() ? std::string("no folder") : instead) + " instead.\n";
  error_stream_write(line.data(), line.size());
}

// Sender and listener each work out this folder for themselves, so they meet only if both come to
// the same choice; changing the order of the candidates separates a new program from one already
// running. An empty result means that no candidate would do.
std::string private_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && folder_is_private(runtime, true)) {
    std::string folder = runtime;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  std::string folder = temp_folder();
  if (!folder.empty()) return folder;
  folder = data_socket_folder();
  report_refused_temp_folder(folder);
  return folder;
}

bool fill_address(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The path must leave room for at least one zero byte, which the memset has already put there; a
  // path that exactly fills sun_path is refused.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

// Waits until the descriptor is ready for `events` or the time is up.
bool wait_for(int descriptor, short events, std::chrono::steady_clock::time_point deadline) {
  while (true) {
    // The time left is worked out anew in each round, so interrupted polls don't lengthen the
    // wait. The cast cuts off fractions: with less than a millisecond left, the time counts as up.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{descriptor, events, 0};
    int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    // Also reached when poll reports an error or a hang-up; the recv or send that follows then
    // finds out which.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Reads exactly `size` bytes before the deadline.
bool read_all(int descriptor, void* data, size_t size, std::chrono::steady_clock::time_point deadline) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    if (!wait_for(descriptor, POLLIN, deadline)) return false;
    // A stream may deliver a frame in pieces, so the loop takes what there is and waits again.
    // MSG_DONTWAIT keeps the call from blocking past the deadline if the data is not there after
    // all.
    ssize_t got = ::recv(descriptor, at, size, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Zero means that the peer closed before `size` bytes had come.
    if (got <= 0) return false;
    at += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool write_all(int descriptor, const void* data, size_t size, std::chrono::steady_clock::time_point deadline) {
  auto* at = static_cast<const char*>(data);
  while (size > 0) {
    if (!wait_for(descriptor, POLLOUT, deadline)) return false;
    // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
    // default ends the process; here it is an ordinary failure.
    ssize_t sent = ::send(descriptor, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent <= 0) return false;
    at += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// The kernel supplies these credentials, not the peer's own data. Both ends ask: the listener
// before it reads a frame, the sender before it writes one.
bool same_user(int connection) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return peer.uid == ::geteuid();
}

// Returns a connected descriptor that the caller must close, or -1 with *error set. errno is
// copied before close, which could change it; callers tell "nobody listens" from other failures by
// this value.
int connect_to(const std::string& path, int* error) {
  sockaddr_un address;
  if (!fill_address(path, &address)) {
    *error = ENAMETOOLONG;
    return -1;
  }
  int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) {
    *error = errno;
    return -1;
  }
  int done;
  do done = ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  while (done != 0 && errno == EINTR);
  if (done != 0) {
    *error = errno;
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

bool instance_is_listening(const char* name) {
  const std::string path = instance_socket_path(name);
  if (path.empty()) return false;
  std::ifstream table("/proc/net/unix");
  if (!table) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
  }
  // Lines: Num RefCount Protocol Flags Type St Inode Path; a listening
  // socket has the flag __SO_ACCEPTCON (0x10000).
  constexpr unsigned long ACCEPTS_CONNECTIONS = 0x10000;
  std::string line;
  // The first line holds the column titles.
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string number, references, protocol, flags, type, state, inode, socket_path;
    // Sockets without a path have seven fields, so the eighth read fails and the line is passed
    // over.
    if (!(fields >> number >> references >> protocol >> flags >> type >> state >> inode >> socket_path)) continue;
    if (socket_path != path) continue;
    // The flags are hexadecimal: "00010000" has the bit, "00000000" has not. Connections accepted
    // from a listener show its path too, so a match without the bit doesn't end the search.
    if (std::strtoul(flags.c_str(), nullptr, 16) & ACCEPTS_CONNECTIONS) return true;
  }
  return false;
}

std::string instance_socket_path(const char* name) {
  if (name == nullptr || name[0] == 0) return std::string();
  std::string folder = private_folder();
  if (folder.empty()) return std::string();
  std::string file;
  for (const char* c = name; *c; ++c) {
    // Works byte by byte, so a letter of two UTF-8 bytes becomes "__". Different names can share a
    // socket: "a b" and "a_b" both give "a_b.instance".
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                       *c == '.' || *c == '_' || *c == '-';
    file += plain ? *c : '_';
  }
  std::string path = folder + file + ".instance";
  sockaddr_un address;
  // The address is filled merely to test the length, so callers get an empty string instead of a
  // path that cannot be bound.
  return fill_address(path, &address) ? path : std::string();
}

instance_listener::~instance_listener() { stop(); }

// `listening` is set only after socket, bind, listen and pipe have succeeded, so stop() and the
// destructor do nothing after a start that returned an error. The thread is made last, when the
// fields it reads are in place.
uint32_t instance_listener::start(const char* name, instance_handler serve_request, void* serve_context) {
  if (listening >= 0) return win_error::already_exists;
  path = instance_socket_path(name);
  sockaddr_un address;
  if (!fill_address(path, &address)) return win_error::filename_exceed_range;
  int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return win_error::from_errno(errno);
  // Sockets are made for the owner only, whatever the umask.
  ::fchmod(descriptor, 0600);
  int bound = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (bound != 0 && errno == EADDRINUSE) {
    // A live instance answers a connect; a socket left behind does not.
    int error = 0;
    int probe = connect_to(path, &error);
    if (probe >= 0) {
      ::close(probe);
      ::close(descriptor);
      return win_error::already_exists;
    }
    struct stat st{};
    // Removes the file only if the connect was refused and it is a socket of our own user.
    // Otherwise it stays, and the second bind fails and supplies the error returned below.
    if (error == ECONNREFUSED && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid())
      ::unlink(path.c_str());
    bound = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (bound != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(descriptor, 8) != 0) {
    uint32_t error = win_error::from_errno(errno);
    ::close(descriptor);
    return error;
  }
  struct stat st{};
  // Device and inode number identify this very socket file, so that stop() can tell it from a
  // later one with the same path.
  if (::lstat(path.c_str(), &st) == 0) {
    socket_device = st.st_dev;
    socket_number = st.st_ino;
  }
  if (::pipe2(wake, O_CLOEXEC) != 0) {
    uint32_t error = win_error::from_errno(errno);
    ::close(descriptor);
    ::unlink(path.c_str());
    return error;
  }
  listening = descriptor;
  ended = false;
  handler = serve_request;
  context = serve_context;
  thread = std::thread([this] { serve(); });
  return 0;
}

// The byte is never read out of the pipe, so the wake-up isn't lost if the thread is busy with a
// request: its next poll still sees it.
void instance_listener::request_stop() {
  if (listening < 0) return;
  char one = 1;
  ssize_t ignored = ::write(wake[1], &one, 1);
  (void)ignored;
}

void instance_listener::stop() {
  if (listening < 0) return;
  request_stop();
  // The join comes before the closes because the thread still polls these descriptors. For the
  // same reason the handler must not call stop(): a thread cannot join itself.
  if (thread.joinable()) thread.join();
  ::close(listening);
  ::close(wake[0]);
  ::close(wake[1]);
  listening = -1;
  wake[0] = wake[1] = -1;
  // Only the socket this listener made: another instance may have taken
  // the name since.
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && st.st_dev == socket_device && st.st_ino == socket_number)
    ::unlink(path.c_str());
}

void instance_listener::serve() {
  serve_requests();
  // Set however the loop ended, a failed poll included, so whoever waits for has_ended() isn't
  // left waiting.
  ended = true;
}

void instance_listener::serve_requests() {
  while (true) {
    pollfd entries[2] = {{listening, POLLIN, 0}, {wake[0], POLLIN, 0}};
    int ready = ::poll(entries, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the socket, so connections still queued when a stop is requested are not
    // served.
    if (entries[1].revents != 0) return;
    if ((entries[0].revents & POLLIN) == 0) continue;
    int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    serve_one(connection);
    ::close(connection);
  }
}

void instance_listener::serve_one(int connection) {
  if (!same_user(connection)) {
    foreign_peers++;
    return;
  }
  // One deadline covers head and text together; a peer that trickles bytes gets no extra time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PEER_WAIT_MS);
  frame_head head{};
  // Mark and length are checked before the buffer is made, so a peer cannot demand more than
  // INSTANCE_TEXT_LIMIT bytes of memory. An identifier 0x33170002 shifted right by 16 gives 0x3317
  // and passes.
  if (!read_all(connection, &head, sizeof head, deadline) || (head.identifier >> 16) != INSTANCE_MARK ||
      head.length == 0 || head.length > INSTANCE_TEXT_LIMIT) {
    bad_frames++;
    return;
  }
  std::vector<char> text(head.length);
  // The last byte must be zero, so the handler may read the text as a C string.
  if (!read_all(connection, text.data(), text.size(), deadline) || text.back() != 0) {
    bad_frames++;
    return;
  }
  int32_t answer = handler ? handler(context, head.identifier, text.data(), text.size()) : 0;
  // The answer has a deadline of its own, since the handler may have used up the first one.
  write_all(connection, &answer, sizeof answer, std::chrono::steady_clock::now() + std::chrono::milliseconds(PEER_WAIT_MS));
}

uint32_t instance_send(const char* name, uint32_t identifier, const char* text, int32_t* answer,
                       uint32_t timeout_ms) {
  std::string path = instance_socket_path(name);
  if (path.empty()) return win_error::file_not_found;
  return instance_send_to(path, identifier, text, answer, timeout_ms);
}

uint32_t instance_send_to(const std::string& path, uint32_t identifier, const char* text, int32_t* answer,
                          uint32_t timeout_ms) {
  if (text == nullptr) text = "";
  // Counts the terminating zero, as the listener does; a null text goes out as length 1.
  const size_t length = std::strlen(text) + 1;
  if (length > INSTANCE_TEXT_LIMIT) return win_error::invalid_parameter;
  int error = 0;
  int descriptor = connect_to(path, &error);
  if (descriptor < 0) {
    // No socket, or one that nobody listens on: no running instance.
    if (error == ENOENT || error == ECONNREFUSED) return win_error::file_not_found;
    return win_error::from_errno(error);
  }
  // The answer must come from an instance of our own user.
  if (!same_user(descriptor)) {
    ::close(descriptor);
    return win_error::access_denied;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  frame_head head{identifier, static_cast<uint32_t>(length)};
  int32_t got = 0;
  bool sent = write_all(descriptor, &head, sizeof head, deadline) && write_all(descriptor, text, length, deadline);
  bool answered = sent && read_all(descriptor, &got, sizeof got, deadline);
  ::close(descriptor);
  // A listener that refuses the frame closes without an answer, which shows here as
  // pipe_not_connected if time remains. *answer is left untouched on failure.
  if (!answered) return std::chrono::steady_clock::now() >= deadline ? win_error::timeout : win_error::pipe_not_connected;
  if (answer) *answer = got;
  return 0;
}

}  // namespace platform
