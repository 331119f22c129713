// A private CUPS server for a test program, started on first use on
// 127.0.0.1 with raw queues "alpha" (the default) and "beta" ("Room 2",
// "Second queue") to /dev/null whose job files are kept in its spool
// folder; CUPS_SERVER points the program at it. cupsd needs root: without
// it (or without cupsd) the tests that need printers skip; a server that
// could have run but did not come up fails them with the reason (why()).
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace print_testing {

// Output and error output together: the cups tools report on stderr.
inline std::string run(const std::string& command) { return peer::output(command + " 2>&1"); }

inline std::string scratch_folder() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp");
}

// The lowest port the system hands out to connections and to servers that
// ask for any port; a private port below it is never taken by one of those.
inline int lowest_ephemeral_port() {
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  int low = 0;
  return in >> low && low > 0 ? low : 32768;
}

// The socket inodes listening on the TCP port, on any address.
inline std::vector<std::string> listening_sockets(int port) {
  std::vector<std::string> inodes;
  char wanted[8];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) inodes.push_back(inode);
    }
  }
  return inodes;
}

// Whether the process holds one of the sockets.
inline bool holds_socket(int pid, const std::vector<std::string>& inodes) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    for (const std::string& inode : inodes)
      if (target == "socket:[" + inode + "]") return true;
  }
  return false;
}

// A process that is still running (an exited child not yet reaped is not).
inline bool running(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z' &&
         line[name_end + 2] != 'X';
}

// The last lines of a file, for a report; with `errors`, only the lines of
// cupsd's errors ("E" and "X"), not its warnings.
inline std::string tail_of(const std::string& file, bool errors = false, size_t count = 15) {
  std::istringstream text(peer::read_file(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);)
    if (!errors || line.rfind("E ", 0) == 0 || line.rfind("X ", 0) == 0) lines.push_back(line);
  std::string tail;
  for (size_t n = lines.size() > count ? lines.size() - count : 0; n < lines.size(); ++n) tail += lines[n] + "\n";
  return tail;
}

class private_cups {
 public:
  static private_cups& get() {
    static private_cups server;
    return server;
  }
  // The server answers with its queues set up.
  bool ok() const { return ready_; }
  // Why the server is not there although it could have been; empty when
  // this machine cannot run one (no root, no cupsd).
  const std::string& why() const { return why_; }
  const std::string& host() const { return host_; }
  const std::string& spool() const { return spool_; }
  // A cups tool against the server; a tool that hangs is stopped.
  std::string lp(const std::string& arguments) {
    return run("CUPS_SERVER=" + host_ + " timeout " + std::to_string(command_seconds) + " " + arguments);
  }
  // The newest job file in the spool, once its job is there.
  std::string last_job_file() {
    std::string newest;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(job_seconds);
    while (newest.empty()) {
      newest = run("ls -t '" + spool_ + "' | grep '^d' | head -1");
      while (!newest.empty() && (newest.back() == '\n' || newest.back() == '\r')) newest.pop_back();
      if (!newest.empty() || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return newest.empty() ? "" : spool_ + "/" + newest;
  }
  // How many job files the spool holds now.
  int job_files() { return std::atoi(run("ls '" + spool_ + "' | grep -c '^d'").c_str()); }
  // The server stops and its folder goes with it.
  ~private_cups() {
    stop();
    if (!root_.empty()) run("rm -rf '" + root_ + "'");
  }

 private:
  // A loaded machine (a whole test suite at once) can take many seconds to
  // start a cupsd and answer its first requests; well within the two
  // minutes a test may take.
  static constexpr int start_seconds = 45, queue_seconds = 45, job_seconds = 30, command_seconds = 30;

  private_cups() {
    if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0) return;
    root_ = scratch_folder() + "/cups-" + std::to_string(getpid());
    spool_ = root_ + "/spool";
    // A folder left by an earlier process of the same number goes first.
    run("rm -rf '" + root_ + "'; mkdir -p '" + root_ + "'/spool '" + root_ + "'/tmp '" + root_ + "'/cache '" + root_ +
        "'/state '" + root_ + "'/logs");
    // The port comes from below the range the system hands out, so that no
    // connection or server of another test holds it; another private server
    // may, and then the next attempt takes another port.
    const int low = 10000, span = lowest_ephemeral_port() - low > 1000 ? lowest_ephemeral_port() - low : 20000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(start_seconds);
    std::string attempts;
    for (int attempt = 0; attempt < 8 && pid_ <= 0 && std::chrono::steady_clock::now() < deadline; ++attempt) {
      const std::string said = start(low + int((getpid() + 7919L * attempt) % span), deadline);
      if (pid_ <= 0) attempts += "\n  " + host_ + ": " + said;
    }
    if (pid_ <= 0) {
      why_ = "private_cups: cupsd did not start:" + attempts;
      std::fprintf(stderr, "%s\n", why_.c_str());
      return;
    }
    setenv("CUPS_SERVER", host_.c_str(), 1);
    add_queues();
    if (!ready_) std::fprintf(stderr, "%s\n", why_.c_str());
  }

  // cupsd on the port, once it is the one listening there and its scheduler
  // answers; pid_ stays 0 otherwise, and the answer says why.
  std::string start(int port, std::chrono::steady_clock::time_point deadline) {
    host_ = "127.0.0.1:" + std::to_string(port);
    std::ofstream(root_ + "/cupsd.conf") << "Listen " << host_ << "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                         << "PreserveJobFiles Yes\nDefaultAuthType None\n"
                                         << "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                                         << "<Policy default>\n <Limit All>\n  Order deny,allow\n  Allow all\n"
                                         << " </Limit>\n</Policy>\n";
    std::ofstream(root_ + "/cups-files.conf")
        << "ServerRoot " << root_ << "\nRequestRoot " << spool_ << "\nTempDir " << root_ << "/tmp\nCacheDir " << root_
        << "/cache\nStateDir " << root_ << "/state\nAccessLog " << root_ << "/logs/access_log\nErrorLog " << root_
        << "/logs/error_log\nPageLog " << root_ << "/logs/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
        << "User lp\nGroup lp\nSystemGroup root\nFileDevice Yes\n";
    // Each attempt's logs on their own, for its report.
    run("rm -f '" + root_ + "'/logs/*; chmod -R 777 '" + root_ + "'");
    const std::string output = root_ + "/logs/cupsd_output";
    const int pid = std::atoi(run("cupsd -f -c '" + root_ + "/cupsd.conf' -s '" + root_ + "/cups-files.conf' >'" +
                                  output + "' 2>&1 & echo $!")
                                  .c_str());
    if (pid <= 0) return "cupsd could not be run";
    const auto report = [&](const std::string& what) {
      return what + "\n" + tail_of(output) + tail_of(root_ + "/logs/error_log", true);
    };
    // A cupsd that cannot open its port stays running without it, and
    // whatever holds the port answers lpstat: the server counts only once
    // this cupsd holds the listening socket.
    while (true) {
      if (!running(pid)) return report("cupsd stopped");
      const std::vector<std::string> sockets = listening_sockets(port);
      if (!sockets.empty()) {
        if (!holds_socket(pid, sockets)) {
          stop_process(pid);
          return report("another program listens on the port");
        }
        if (lp("lpstat -r").find("scheduler is running") != std::string::npos) {
          pid_ = pid;
          return "";
        }
      }
      if (std::chrono::steady_clock::now() > deadline) {
        stop_process(pid);
        return report("no answer in " + std::to_string(start_seconds) + " s");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  // The queues, asked for again while a busy scheduler loses requests, until
  // lpstat lists them.
  void add_queues() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(queue_seconds);
    std::string said;
    while (true) {
      said = lp("lpadmin -p alpha -E -v file:///dev/null") +
             lp("lpadmin -p beta -E -v file:///dev/null -L 'Room 2' -D 'Second "
                "queue'") +
             lp("lpadmin -d alpha");
      if (queues_ready()) {
        ready_ = true;
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    why_ = "private_cups: the queues did not come up on " + host_ + " in " + std::to_string(queue_seconds) +
           " s\nlpadmin said: " + said + "\nlpstat -p -d: " + lp("lpstat -p -d") + "\nerror_log:\n" +
           tail_of(root_ + "/logs/error_log", true);
  }

  bool queues_ready() {
    const std::string queues = lp("lpstat -p"), chosen = lp("lpstat -d");
    return queues.find("printer alpha") != std::string::npos && queues.find("printer beta") != std::string::npos &&
           chosen.find("alpha") != std::string::npos;
  }

  static void stop_process(int pid) {
    run("kill " + std::to_string(pid));
    for (int wait = 0; wait < 100 && running(pid); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  void stop() {
    if (pid_ > 0) stop_process(pid_);
    pid_ = 0;
    ready_ = false;
  }

  int pid_ = 0;
  bool ready_ = false;
  std::string root_, spool_, host_, why_;
};

}  // namespace print_testing

// In a test's body: skips the test where this machine cannot run the
// private server, and fails it with the reason when the server did not
// come up.
#define PRIVATE_CUPS_OR_SKIP()                                                                            \
  do {                                                                                                    \
    const auto& private_server = print_testing::private_cups::get();                                      \
    if (!private_server.ok()) {                                                                           \
      if (private_server.why().empty()) GTEST_SKIP() << "no private CUPS server (cupsd needs root here)"; \
      FAIL() << private_server.why();                                                                     \
    }                                                                                                     \
  } while (0)
