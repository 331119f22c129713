// The version-name parser of Saved Versions over arbitrary document and
// candidate names: a single backup is exactly "<base>.bak", a numbered one
// begins "<base> <ext> (" and ends ").bak", and no name is both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FrameWork/Tools/files/versions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::string_view document = input.substr(0, cut);
  const std::string_view candidate = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  const int kind = version_name_kind(document, candidate);
  if (kind < 0 || kind > 2) std::abort();
  if (kind != 0 && (candidate.size() < 4 || candidate.substr(candidate.size() - 4) != ".bak")) std::abort();
  // The backups a name makes are recognised as such.
  const size_t slash = document.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? document : document.substr(slash + 1);
  const size_t dot = name.rfind('.');
  const std::string base(dot == std::string_view::npos ? name : name.substr(0, dot));
  const std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  if (!base.empty()) {
    if (version_name_kind(document, base + ".bak") != 1) std::abort();
    if (version_name_kind(document, base + " " + extension + " (07).bak") != 2) std::abort();
  }
  return 0;
}
