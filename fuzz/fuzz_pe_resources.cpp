// Fuzzes the PE resource reader and writer: any bytes are read or refused;
// a module that reads has one resource replaced and one added, and the
// rebuilt image reads back with exactly the resources put there.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Support/fn_windows/pe_resource_update.h"
#include "fuzz/fuzz_require.h"

namespace {

bool same(const pe_resource& a, const pe_resource& b) {
  return pe_resources::key_matches(a.type, b.type) && pe_resources::key_matches(a.name, b.name) &&
         a.language == b.language && a.data == b.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  std::vector<pe_resource> resources;
  if (pe_resources::read(image, &resources) < 0) return 0;
  static const std::string path = "/tmp/fuzz_pe_resources_" + std::to_string(getpid()) + ".dll";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(image.data(), 1, image.size(), out);
  std::fclose(out);
  pe_resource_update update;
  require(update.begin(path.c_str()) == 0);
  std::string replaced = "replaced", added(37, 'x');
  pe_resource_key rcdata, fresh;
  rcdata.id = 10;
  fresh.is_id = false;
  fresh.text = u"FUZZ";
  if (!resources.empty())
    require(update.put(resources[0].type, resources[0].name, resources[0].language, &replaced) == 0);
  require(update.put(rcdata, fresh, 0x0800, &added) == 0);
  std::string rebuilt;
  if (update.build(&rebuilt) < 0) return 0;  // no room for a new section header
  std::vector<pe_resource> after;
  require(pe_resources::read(rebuilt, &after) == 0);
  const std::vector<pe_resource>& wanted = update.resources();
  require(after.size() == wanted.size());
  for (const pe_resource& r : wanted) {
    bool found = false;
    for (const pe_resource& a : after) found = found || same(a, r);
    require(found);
  }
  return 0;
}
