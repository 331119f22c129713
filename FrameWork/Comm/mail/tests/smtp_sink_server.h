// Starts the mail tests' SMTP sink (smtp_sink.py, on aiosmtpd) on 127.0.0.1
// and reads back what it received.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/files/tests/local_test_server.h"

class smtp_sink_server : public local_test_server {
 public:
  // mode: "plain", "starttls" or "implicit". The certificates are made in
  // `certs` when it has none yet.
  smtp_sink_server(const std::string& mode, const std::string& certs = "", const std::string& reject = "")
      : local_test_server("smtp", mode) {
    std::vector<std::string> extra = {"--folder", (folder / "mail").string(), "--mode", mode};
    if (!reject.empty()) extra.insert(extra.end(), {"--reject", reject});
    if (!certs.empty()) extra.insert(extra.end(), {"--certs", certs});
    start("/usr/bin/python3", "smtp_sink.py", extra, "FrameWork/Comm/mail/tests");
  }
  // The text of the n-th message received (from 1), "" when it is not there.
  std::string message(int n) const { return read(n, ".eml"); }
  // Its envelope as the sink recorded it (JSON).
  std::string envelope(int n) const { return read(n, ".json"); }
  int count() const {
    int n = 0;
    while (std::filesystem::exists(folder / "mail" / ("msg-" + std::to_string(n + 1) + ".eml"))) ++n;
    return n;
  }

 private:
  std::string read(int n, const char* extension) const {
    std::ifstream in(folder / "mail" / ("msg-" + std::to_string(n) + extension), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};
