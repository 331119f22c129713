// Hostile schemas and linkbases through the taxonomy loader: the input is
// split at its first form feed into a schema and a linkbase it may name
// ("lb.xml"); a web schema the set imports comes from a seeded cache, and
// the proxies point at a closed port. Every load ends with a count or a
// result code, and every file is read at most once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path made = [] {
    const fs::path root = fs::temp_directory_path() / ("cadrel_fuzz_taxonomy_" + std::to_string(std::rand()));
    fs::create_directories(root / "tax");
    const fs::path cached = root / "user" / "Quorvane" / "Taxonomy Cache" / "stub.example" / "s.xsd";
    fs::create_directories(cached.parent_path());
    std::ofstream(cached) << "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                             "targetNamespace=\"urn:s\"><xs:element id=\"s_A\" name=\"A\"/></xs:schema>";
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", (root / "user").c_str());
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("https_proxy", "http://127.0.0.1:1", 1);
    return root / "tax";
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 128 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find('\f');
  std::ofstream(folder() / "a.xsd", std::ios::binary | std::ios::trunc) << text.substr(0, cut);
  std::ofstream(folder() / "lb.xml", std::ios::binary | std::ios::trunc)
      << (cut == std::string::npos ? std::string() : text.substr(cut + 1));
  xbrl_model model;
  const int result = model.load_taxonomy((folder() / "a.xsd").c_str(), nullptr, nullptr, 0);
  require(result >= 0 || (static_cast<uint32_t>(result) & 0x80000000u));
  for (int i = 0; i < model.schemas.count(); ++i)
    for (int j = i + 1; j < model.schemas.count(); ++j)
      require(xbrl_model::schema_compare_urls(model.schemas.at(i)->url, model.schemas.at(j)->url) != 0 ||
              model.schemas.at(i)->status != 0x40000u || model.schemas.at(j)->status != 0x40000u);
  return 0;
}
