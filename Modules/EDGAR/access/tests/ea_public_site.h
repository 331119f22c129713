// The stand-in public EDGAR site (ea_public_site.py) for the look-ups'
// tests: browse pages on HTTPS and archive folders on plain HTTP, both on
// 127.0.0.1, made from tests/data/edgar/public_site.json, with a request
// log. The HTTPS side's throw-away CA is trusted while the fixture lives
// (beside the EDGAR Next stand-in's).
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Modules/EDGAR/access/tests/stand_in_trust.h"

class ea_public_site : public local_test_server {
 public:
  ea_public_site() : local_test_server("edgar-public", "") {
    const std::string fixture =
        local_test_server::script_path("public_site.json", "tests/data/edgar");
    start("/usr/bin/python3", "ea_public_site.py", {"--folder", folder.string(), "--fixture", fixture},
          "Modules/EDGAR/access/tests");
    if (!ready()) return;
    std::ifstream in((folder / "http_port").string());
    in >> http_port;
    trust();
  }
  // Trusted beside the EDGAR Next stand-in's CA when one runs too.
  void trust() const { stand_in_trust::add(folder / "ca.pem"); }
  ~ea_public_site() {
    if (ready()) stand_in_trust::remove(folder / "ca.pem");
  }

  // The "EDGAR Hosts" lines that point the look-ups here.
  std::string hosts_section() const {
    return "[EDGAR Hosts]\r\nPublic Site=https://localhost:" + std::to_string(port) +
           "\r\nPublic Archives=http://127.0.0.1:" + std::to_string(http_port) + "\r\n";
  }
  // The paths asked for, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in((folder / "requests.log").string());
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find("\"path\": \"");
      if (at == std::string::npos) continue;
      const size_t end = line.find('"', at + 9);
      lines.push_back(line.substr(at + 9, end - at - 9));
    }
    return lines;
  }
  void clear_requests() const { std::ofstream((folder / "requests.log").string(), std::ios::trunc); }

  int http_port = 0;
};
