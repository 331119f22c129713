// Random XLink object tables through the relationship builder and the
// dumps (diagnostic mode on, into a private file): objects of any type with
// texts from small sets of labels, concepts, role URIs (more than 512
// tables), ids and orders, so that arcs form cycles, duplicates and
// dangling ends. The builder ends with 0, its tables stay within their
// limits and every tree walk ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

xbrl_dts& base_dts() {
  static xbrl_dts* made = [] {
    auto* dts = new xbrl_dts();
    dts->default_xsd();
    token_entry_s ns{};
    ns.name = "f";
    ns.token = 0x60008000u;
    dts->add_token_to_entry(&dts->namespaces, &ns);
    for (int i = 0; i < 16; ++i) {
      const std::string name = "C" + std::to_string(i);
      token_entry_s row{};
      row.name = name.c_str();
      row.token = 0x10008000u + static_cast<uint32_t>(i);
      row.name_space = 0x60008000u;
      dts->add_token_to_entry(&dts->elements, &row);
    }
    dts->sort_token_list(&dts->elements);
    const std::string log = (std::filesystem::temp_directory_path() / ("cadrel_fuzz_dts_" + std::to_string(std::rand()) + ".log")).string();
    std::snprintf(support::app()->fnADM, sizeof support::app()->fnADM, "%s", log.c_str());
    support::adm_force_start();
    return dts;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  xbrl_dts& dts = base_dts();
  support::adm_create();  // the file starts empty for each input
  xsd_load_s request;
  std::vector<xli_object_s> links;
  xli_text_pool pool;
  request.links = &links;
  request.link_pool = &pool;
  // Each object: type, flags and five texts chosen by one byte each; equal
  // texts share one offset, as an extended link's role is shared by its arcs.
  std::map<std::string, int32_t> interned;
  auto intern = [&](const std::string& value) {
    auto found = interned.find(value);
    if (found != interned.end()) return found->second;
    const int32_t offset = pool.add(value);
    interned[value] = offset;
    return offset;
  };
  auto text = [&](uint8_t pick) -> int32_t {
    switch (pick % 8) {
      case 0: return 0;
      case 1: return intern("l" + std::to_string(pick % 13));
      case 2: return intern("f_C" + std::to_string(pick % 17));
      case 3: return intern("http://f.example/role/r" + std::to_string(pick * 3 % 700));
      case 4: return intern("r" + std::to_string(pick * 3 % 700));
      case 5: return intern(std::to_string(pick % 5) + " - Table " + std::to_string(pick % 600));
      case 6: return intern(pick & 0x80 ? "dep-x" : "domain-member");
      default: return intern(std::to_string(pick % 7) + "." + std::to_string(pick % 3));
    }
  };
  for (size_t at = 0; at + 8 <= size; at += 8) {
    const uint8_t* p = data + at;
    xli_object_s object{};
    object.type = p[0] % 25;
    object.flags = (p[1] & 1) ? XLI_FLAG_PROHIBITED : 0;
    object.dat1 = text(p[2]);
    object.dat2 = text(p[3]);
    object.role = text(p[4]);
    object.dat3 = text(p[5]);
    object.dat4 = (object.type == XLI_CALCULATION_ARC) ? static_cast<int32_t>(p[6]) * 50 : text(p[6]);
    object.dat5 = (object.type == XLI_PRESENTATION_ARC) ? p[7] % 4 : text(p[7]);
    links.push_back(object);
  }
  const int result = dts.process_xlinks(&request);
  require(result == 0);
  require(request.tables.size() <= 512 && request.def_tables.size() <= 512);
  require(request.present_display.size() <= request.present.size());
  dts.debug_dump_xlink(&request);
  dts.debug_dump_pre(&request);
  dts.debug_dump_cal(&request);
  dts.debug_dump_def(&request);
  dts.debug_dump_roles(&request);
  for (size_t t = 0; t < request.tables.size(); ++t) dts.definition_dump_children(&request, static_cast<int>(t));
  for (size_t t = 0; t < request.def_tables.size(); ++t) dts.definition_dump_children(&request, 4096 + static_cast<int>(t));
  return 0;
}
