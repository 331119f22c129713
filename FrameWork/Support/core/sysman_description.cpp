// The plain-text description of the machine: system name, application
// folders, administrator state, memory and processors. Appends only; the
// pool's results are ignored and nothing fails.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/sysman_detail.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "Platform/accounts.h"
#include "Platform/system_info.h"

namespace sysman {

namespace {

// Every piece of the text is a line ended by CR LF.
void line(xStringPool* pool, const std::string& text) {
  pool->append_string(text.c_str());
  pool->append_string("\r\n");
}

}  // namespace

namespace detail {

namespace {

std::string register_text(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Step 7: the vendor as shown, and its class.
std::string vendor_text(const uint32_t leaf0[4], cpu_vendor_class* vendor) {
  std::string text = register_text(leaf0[1]) + register_text(leaf0[3]) + register_text(leaf0[2]);
  text.resize(std::strlen(text.c_str()));
  *vendor = vendor_other;
  if (text == "AuthenticAMD") {
    *vendor = vendor_amd;
    return "Authentic AMD";
  }
  if (text == "GenuineIntel") {
    *vendor = vendor_intel;
    return "Genuine Intel";
  }
  return text;
}

// Step 9: the brand text of the three extended leaves, trailing spaces cut.
std::string brand_text(cpuid_reader cpuid) {
  std::string brand;
  for (uint32_t leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
    uint32_t r[4] = {};
    cpuid(leaf, r);
    for (uint32_t value : r) brand += register_text(value);
  }
  brand.resize(std::strlen(brand.c_str()));
  while (!brand.empty() && brand.back() == ' ') brand.pop_back();
  return brand;
}

bool feature_shown(const cpu_feature_s& feature, cpu_vendor_class vendor, const uint32_t leaf1[4],
                   const uint32_t extended1[4]) {
  if (feature.vendor != vendor_other && feature.vendor != vendor) return false;
  const uint32_t* r = feature.leaf == 1 ? leaf1 : extended1;
  uint32_t value = feature.register_name == 'c' ? r[2] : r[3];
  return (value >> feature.bit) & 1u;
}

}  // namespace

std::string megabytes_text(uint64_t bytes) {
  char text[32];
  xString::number_with_comma(static_cast<int64_t>(bytes / 1048576u), text);
  return std::string(text) + " MB";
}

void append_processor_text(xStringPool* pool, int processors, const std::vector<int>& speeds, cpuid_reader cpuid) {
  char text[128];
  std::snprintf(text, sizeof text, "Processors: %d", processors);
  line(pool, text);
  uint32_t leaf0[4] = {}, extended0[4] = {};
  if (!cpuid || !cpuid(0, leaf0)) return;
  cpu_vendor_class vendor = vendor_other;
  std::string vendor_name = vendor_text(leaf0, &vendor);
  // Step 8: the speeds.
  for (int i = 0; i < processors; ++i) {
    int mhz = i < static_cast<int>(speeds.size()) ? speeds[static_cast<size_t>(i)] : -1;
    if (mhz >= 0) std::snprintf(text, sizeof text, "     CPU %d: ~%dMHz", i, mhz);
    else std::snprintf(text, sizeof text, "     CPU %d: -unknown speed-", i);
    line(pool, text);
  }
  // Step 9: brand and vendor.
  cpuid(0x80000000u, extended0);
  uint32_t highest = extended0[0];
  if (highest >= 0x80000004u) line(pool, "     " + brand_text(cpuid) + " (" + vendor_name + ")");
  else line(pool, "     " + vendor_name);
  // Step 10: caches.
  uint32_t r[4] = {};
  if (vendor == vendor_amd && highest >= 0x80000005u && cpuid(0x80000005u, r)) {
    std::snprintf(text, sizeof text, "     L1 Cache Size: %uK", (r[2] >> 24) & 0xFFu);
    line(pool, text);
  }
  if (highest >= 0x80000006u && cpuid(0x80000006u, r)) {
    std::snprintf(text, sizeof text, "     L2 Cache Size: %uK", (r[2] >> 16) & 0xFFFFu);
    line(pool, text);
  }
  // Step 11: features.
  line(pool, "     Features:");
  uint32_t leaf1[4] = {}, extended1[4] = {};
  if (highest != 0) cpuid(1, leaf1);
  bool amd_leaf = highest >= 0x80000001u && vendor == vendor_amd;
  if (amd_leaf) cpuid(0x80000001u, extended1);
  for (int i = 0; i < cpu_feature_count; ++i) {
    const cpu_feature_s& feature = cpu_features[i];
    if (feature.leaf == 1 ? highest == 0 : !amd_leaf) continue;
    if (feature_shown(feature, vendor, leaf1, extended1)) line(pool, std::string("        ") + feature.name);
  }
}

}  // namespace detail

namespace {

// Steps 1 to 3: the system's name and kernel, 64-bit or not.
void append_system_name(xStringPool* pool, const std::string& machine) {
  std::string system, release, name;
  platform::kernel_release(&system, &release, nullptr);
  if (!platform::os_pretty_name(&name)) name = system;
  line(pool, name + " (" + system + " " + release + ")");
  if (machine.find("64") != std::string::npos) line(pool, "     Running 64-bit OS");
}

std::string platform_name(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return "x64";
  if (machine == "aarch64" || machine == "arm64") return "arm64";
  return machine;
}

// Step 4: the application's record.
void append_application(xStringPool* pool, const dll_control_s* record, const std::string& machine) {
  line(pool, "Application:");
  if (record->flags & 0x4000) line(pool, "    AEV: Set");
  line(pool, "     Platform: " + platform_name(machine));
  char text[64];
  std::snprintf(text, sizeof text, "     Control (dc->flags): 0x%" PRIX64, record->flags);
  line(pool, text);
  struct folder {
    const char* label;
    const char* path;
  } folders[] = {
      {"     Working Path: ", record->app_path},       {"     Temp Path: ", record->tmp_path},
      {"     Global App Data Path: ", record->gad_path}, {"     Local App Data Path: ", record->lad_path},
      {"     User App Data Path: ", record->uad_path},   {"     Windows Fonts Folder Path: ", record->wff_path},
      {"     Windows Desktop Path: ", record->wdf_path}, {"     Windows Documents Path: ", record->wmd_path},
      {"     Windows Program Files: ", record->wpf_path}, {"     Master INI Name: ", record->ini_name},
      {"     Enterprise Path: ", record->qvxedgar_path},
  };
  for (const folder& f : folders) line(pool, f.label + std::string(f.path, strnlen(f.path, APP_PATH_SIZE)));
  if (is_administrator() == 1)
    line(pool, std::string("     Running as administrator: Yes") +
                   (record->win_major >= 9 && is_elevated() == 1 ? " (UAC Elevated)" : ""));
  else
    line(pool, "     Running as administrator: No");
}

// Step 5: memory.
void append_memory(xStringPool* pool) {
  line(pool, "Memory:");
  platform::memory_status_s status{};
  if (!platform::memory_status(&status)) return;
  line(pool, "     Physical Memory: " + detail::megabytes_text(status.total_physical));
  line(pool, "     Available Physical Memory: " + detail::megabytes_text(status.available_physical));
  line(pool, "     Page File Size: " + detail::megabytes_text(status.total_page_file));
  line(pool, "     Page File Available: " + detail::megabytes_text(status.available_page_file));
}

}  // namespace

int get_system_data(xStringPool* pool) {
  if (!pool) return 0;
  std::string machine;
  platform::kernel_release(nullptr, nullptr, &machine);
  append_system_name(pool, machine);
  append_application(pool, support::app(), machine);
  append_memory(pool);
  int processors = platform::logical_processor_count();
  detail::append_processor_text(pool, processors, platform::processor_speeds(processors), platform::cpuid);
  return 0;
}

std::string platform_text() {
  std::string machine;
  platform::kernel_release(nullptr, nullptr, &machine);
  return platform_name(machine);
}

}  // namespace sysman
