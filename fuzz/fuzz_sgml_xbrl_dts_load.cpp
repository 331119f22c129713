// Hostile taxonomies through the DTS loader: the input is split at form
// feeds into up to four files (a.xsd, b.xsd, c.xml, d.xml) of one folder
// that may import, reference and locate each other under any spelling; a
// web schema comes from a seeded cache and the proxies point at a closed
// port. Every load ends with 0 or a result code, each file is read once,
// and the relationships and dumps run over whatever was read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path made = [] {
    const fs::path root = fs::temp_directory_path() / ("cadrel_fuzz_dts_" + std::to_string(std::rand()));
    fs::create_directories(root / "tax" / "sub");
    const fs::path cached = root / "user" / "Quorvane" / "Taxonomy Cache" / "stub.example" / "s.xsd";
    fs::create_directories(cached.parent_path());
    std::ofstream(cached) << "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                             "targetNamespace=\"urn:s\"><xs:import namespace=\"urn:a\" schemaLocation=\"a.xsd\"/>"
                             "<xs:element id=\"s_A\" name=\"A\"/></xs:schema>";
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
  const char* const names[] = {"a.xsd", "b.xsd", "c.xml", "d.xml"};
  size_t at = 0;
  for (const char* name : names) {
    const size_t cut = at <= text.size() ? text.find('\f', at) : std::string::npos;
    const std::string part = at <= text.size() ? text.substr(at, cut == std::string::npos ? std::string::npos : cut - at)
                                               : std::string();
    std::ofstream(folder() / name, std::ios::binary | std::ios::trunc) << part;
    at = cut == std::string::npos ? text.size() + 1 : cut + 1;
  }
  xbrl_dts dts;
  xsd_load_s request;
  xStringPool log;
  std::vector<xli_object_s> links;
  xli_text_pool pool;
  request.doc_name = (folder() / "a.xsd").string();
  request.log_pool = &log;
  request.links = &links;
  request.link_pool = &pool;
  int result = dts.load_xsd(&request);
  require(result == 0 || result < 0);
  require(request.depth == 0 && request.file == nullptr && request.file_list == nullptr);
  dts.process_typed_def(&request);
  result = dts.process_xlinks(&request);
  require(result == 0 || result < 0);
  require(request.tables.size() <= 512 && request.def_tables.size() <= 512);
  for (size_t i = 0; i < request.present_display.size(); ++i)
    require(request.present_display[i] >= 0 && static_cast<size_t>(request.present_display[i]) < request.present.size());
  // Diagnostic mode stays off here: the dumps must write nothing.
  dts.debug_dump_xlink(&request);
  dts.debug_dump_pre(&request);
  dts.debug_dump_cal(&request);
  dts.debug_dump_def(&request);
  dts.debug_dump_roles(&request);
  for (size_t t = 0; t < request.tables.size(); ++t) dts.definition_dump_children(&request, static_cast<int>(t));
  return 0;
}
