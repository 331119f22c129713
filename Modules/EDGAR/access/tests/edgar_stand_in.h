// The stand-in EDGAR sites (edgar_stand_in.py): the EDGAR Next API, the
// filing and online-forms sites and the sign-in service, each on an HTTPS
// port of its own on 127.0.0.1 with a throw-away CA that the client is told
// to trust; tokens it minted, its request log and the scenario file that
// steers its replies.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Modules/EDGAR/access/tests/stand_in_trust.h"

class edgar_stand_in : public local_test_server {
 public:
  // Each stand-in of the process has a folder of its own: a suite's shared
  // one may still run when a test starts another.
  edgar_stand_in() : local_test_server("edgar-next", std::to_string(next_instance()++)) {
    start("/usr/bin/python3", "edgar_stand_in.py", {"--folder", folder.string()}, "Modules/EDGAR/access/tests");
    trust();
  }
  ~edgar_stand_in() {
    if (ready()) stand_in_trust::remove(folder / "ca.pem");
  }
  // Trusts this stand-in's CA again: fixtures sharing one stand-in across
  // a test program call it when they start, since a test may have set
  // another bundle in between.
  void trust() const {
    if (ready()) stand_in_trust::add(folder / "ca.pem");
  }

  // The API's "host:port"; site_end_point names the others' ("filing",
  // "forms", "sign-in", "companydb" the company database, "public" the
  // public site's series page).
  std::string end_point() const { return "localhost:" + std::to_string(port); }
  std::string site_end_point(const std::string& site) const {
    const std::string ports = read((folder / "ports.json").string());
    const size_t at = ports.find("\"" + site + "\": ");
    if (at == std::string::npos) return "localhost:1";
    return "localhost:" + std::to_string(std::stoi(ports.substr(at + site.size() + 4)));
  }
  // "filer", "user", "expired" (a filer token past its expiry) or "plain"
  // (a header without "expiresAt").
  std::string token(const std::string& name) const { return read((folder / (name + ".jwt")).string()); }
  // The scenario as JSON text ("{}" for the plain answers).
  void set_scenario(const std::string& text) const {
    std::ofstream out((folder / "scenario.json.part").string());
    out << text;
    out.close();
    std::filesystem::rename(folder / "scenario.json.part", folder / "scenario.json");
  }
  // The request log, one JSON line per request.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::istringstream in(read((folder / "requests.log").string()));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }

 private:
  static int& next_instance() {
    static int n = 0;
    return n;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};
