// Starts the mail tests' POP3 server (pop3_server.py) on 127.0.0.1 over a
// mailbox folder of its own.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/files/tests/local_test_server.h"

class pop3_test_server : public local_test_server {
 public:
  // mode: "plain", "starttls" or "implicit"; split cuts every reply into
  // small pieces. Messages are written into mailbox() before start().
  pop3_test_server(const std::string& mode, bool split, const std::string& certs = "")
      : local_test_server("pop3", mode + (split ? "-split" : "")), mode_(mode), split_(split), certs_(certs) {
    std::filesystem::create_directories(folder / "mailbox");
  }
  void add_message(const std::string& name, const std::string& text) {
    std::ofstream out(folder / "mailbox" / name, std::ios::binary);
    out << text;
  }
  void run() {
    std::vector<std::string> extra = {"--mailbox", (folder / "mailbox").string(), "--log", log_path(), "--mode", mode_};
    if (split_) extra.push_back("--split");
    if (!certs_.empty()) extra.insert(extra.end(), {"--certs", certs_});
    start("/usr/bin/python3", "pop3_server.py", extra, "FrameWork/Comm/mail/tests");
  }
  bool has_message(const std::string& name) const { return std::filesystem::exists(folder / "mailbox" / name); }
  // Every command line the server received.
  std::string log() const {
    std::ifstream in(log_path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string log_path() const { return (folder / "commands.log").string(); }
  std::string mode_;
  bool split_;
  std::string certs_;
};
