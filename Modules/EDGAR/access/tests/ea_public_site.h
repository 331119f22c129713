// The stand-in public EDGAR site (ea_public_site.py) for the look-ups'
// tests: browse pages on HTTPS and archive folders on plain HTTP, both on
// 127.0.0.1, made from tests/data/edgar/public_site.json, with a request
// log. The HTTPS side's throw-away CA is trusted while the fixture lives
// (with the EDGAR Next stand-in's, see trust()).
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/files/tests/local_test_server.h"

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
  // Trusts this site's CA, and the EDGAR Next stand-in's when one runs in
  // this process, through one bundle: both may serve the same test program.
  void trust() const {
    const std::filesystem::path bundle = folder / "trusted.pem";
    std::ofstream out(bundle.string(), std::ios::binary | std::ios::trunc);
    out << std::ifstream((folder / "ca.pem").string(), std::ios::binary).rdbuf();
    const std::filesystem::path api = std::filesystem::temp_directory_path() /
                                      ("cadrel-edgar-next-" + std::to_string(platform::current_process_id())) / "ca.pem";
    if (std::filesystem::exists(api)) out << std::ifstream(api.string(), std::ios::binary).rdbuf();
    out.close();
    internet::set_extra_ca_bundle(bundle.string().c_str());
  }
  ~ea_public_site() { internet::set_extra_ca_bundle(""); }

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
