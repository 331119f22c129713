// The throw-away CAs of the stand-in sites a test program runs. Each site
// adds its CA for its life; the client trusts one bundle of every CA still
// added, so sites may overlap (a suite's shared site and a test's own) and
// one ending does not leave the other untrusted.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/internet.h"
#include "Platform/process.h"

class stand_in_trust {
 public:
  // Adding a CA again trusts the bundle anew (after a test set another).
  static void add(const std::filesystem::path& ca) {
    std::vector<std::filesystem::path>& cas = state().cas;
    if (std::find(cas.begin(), cas.end(), ca) == cas.end()) cas.push_back(ca);
    write();
  }
  static void remove(const std::filesystem::path& ca) {
    std::vector<std::filesystem::path>& cas = state().cas;
    const auto at = std::find(cas.begin(), cas.end(), ca);
    if (at != cas.end()) cas.erase(at);
    write();
  }

 private:
  struct state_s {
    std::vector<std::filesystem::path> cas;
    int written = 0;
  };
  static state_s& state() {
    static state_s s;
    return s;
  }
  // A bundle under a new name each time, so the client reads it again.
  static void write() {
    state_s& s = state();
    const std::filesystem::path old =
        std::filesystem::temp_directory_path() /
        ("cadrel-trust-" + std::to_string(platform::current_process_id()) + "-" + std::to_string(s.written) + ".pem");
    std::error_code ignored;
    if (s.cas.empty()) {
      internet::set_extra_ca_bundle("");
      std::filesystem::remove(old, ignored);
      return;
    }
    ++s.written;
    const std::filesystem::path bundle =
        std::filesystem::temp_directory_path() /
        ("cadrel-trust-" + std::to_string(platform::current_process_id()) + "-" + std::to_string(s.written) + ".pem");
    {
      std::ofstream out(bundle.string(), std::ios::binary | std::ios::trunc);
      for (const std::filesystem::path& ca : s.cas) out << std::ifstream(ca.string(), std::ios::binary).rdbuf();
    }
    internet::set_extra_ca_bundle(bundle.string().c_str());
    std::filesystem::remove(old, ignored);
  }
};
