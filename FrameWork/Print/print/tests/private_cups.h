// A private CUPS server for a test program, started on first use on
// 127.0.0.1 with raw queues "alpha" (the default) and "beta" ("Room 2",
// "Second queue") to /dev/null whose job files are kept in its spool
// folder; CUPS_SERVER points the program at it. cupsd needs root: without
// it ok() is false and the tests that need printers skip.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace print_testing {

// Output and error output together: the cups tools report on stderr.
inline std::string run(const std::string& command) { return peer::output(command + " 2>&1"); }

inline std::string scratch_folder() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp");
}

class private_cups {
 public:
  static private_cups& get() {
    static private_cups server;
    return server;
  }
  bool ok() const { return pid_ > 0; }
  const std::string& host() const { return host_; }
  const std::string& spool() const { return spool_; }
  std::string lp(const std::string& arguments) { return run("CUPS_SERVER=" + host_ + " " + arguments); }
  // The newest job file in the spool, once its job is there.
  std::string last_job_file() {
    std::string newest;
    for (int attempt = 0; attempt < 50 && newest.empty(); ++attempt) {
      newest = run("ls -t '" + spool_ + "' | grep '^d' | head -1");
      while (!newest.empty() && (newest.back() == '\n' || newest.back() == '\r')) newest.pop_back();
      if (newest.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return newest.empty() ? "" : spool_ + "/" + newest;
  }
  // How many job files the spool holds now.
  int job_files() { return std::atoi(run("ls '" + spool_ + "' | grep -c '^d'").c_str()); }
  // The server stops and its folder goes with it.
  ~private_cups() {
    if (pid_ <= 0) return;
    const std::string pid = std::to_string(pid_);
    run("kill " + pid + "; for i in $(seq 50); do kill -0 " + pid + " 2>/dev/null || break; sleep 0.1; done");
    run("rm -rf '" + root_ + "'");
  }

 private:
  private_cups() {
    if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0) return;
    root_ = scratch_folder() + "/cups-" + std::to_string(getpid());
    spool_ = root_ + "/spool";
    run("mkdir -p '" + root_ + "'/spool '" + root_ + "'/tmp '" + root_ + "'/cache '" + root_ + "'/state '" + root_ +
        "'/logs");
    // cupsd leaves at once when another program holds its port (the
    // ephemeral range overlaps ours): the next attempt takes another.
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) start(20000 + int((getpid() + 7919 * attempt) % 20000));
    if (pid_ <= 0) {
      std::fprintf(stderr, "private_cups: cupsd did not start\n");
      return;
    }
    setenv("CUPS_SERVER", host_.c_str(), 1);
    // A busy machine can lose the first requests; the queues are there
    // once lpstat lists them.
    for (int attempt = 0; attempt < 20 && !queues_ready(); ++attempt) {
      lp("lpadmin -p alpha -E -v file:///dev/null");
      lp("lpadmin -p beta -E -v file:///dev/null -L 'Room 2' -D 'Second queue'");
      lp("lpadmin -d alpha");
      if (!queues_ready()) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (!queues_ready()) std::fprintf(stderr, "private_cups: the queues did not come up on %s\n", host_.c_str());
  }
  // cupsd on the port, once its scheduler answers; pid_ stays 0 when it left.
  void start(int port) {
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
    run("chmod -R 777 '" + root_ + "'");
    const int pid = std::atoi(run("cupsd -f -c '" + root_ + "/cupsd.conf' -s '" + root_ +
                                  "/cups-files.conf' >/dev/null 2>&1 & echo $!")
                                  .c_str());
    if (pid <= 0) return;
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (lp("lpstat -r").find("scheduler is running") != std::string::npos) {
        pid_ = pid;
        return;
      }
      if (run("kill -0 " + std::to_string(pid) + " 2>/dev/null && echo alive").find("alive") == std::string::npos) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    run("kill " + std::to_string(pid));
  }
  bool queues_ready() {
    const std::string queues = lp("lpstat -p"), chosen = lp("lpstat -d");
    return queues.find("printer alpha") != std::string::npos && queues.find("printer beta") != std::string::npos &&
           chosen.find("alpha") != std::string::npos;
  }
  int pid_ = 0;
  std::string root_, spool_, host_;
};

}  // namespace print_testing
