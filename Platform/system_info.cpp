// Machine facts for the system description from /etc/os-release, /proc,
// /sys and the CPUID instruction.
#include "Platform/system_info.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

namespace {

// Line ends go first, so that a closing quote is the last character when the ends are compared.
std::string unquoted(std::string value) {
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  // The length test keeps a value that is one lone quote from counting as both ends of a pair.
  // Unlike quotes stay as they are.
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

bool os_pretty_name(std::string* name) {
  std::ifstream in("/etc/os-release");
  if (!in) in.open("/usr/lib/os-release");
  std::string line, pretty, plain;
  while (std::getline(in, line)) {
    // A line shorter than the key just compares unequal. When a key occurs twice, the later line
    // wins.
    if (line.compare(0, 12, "PRETTY_NAME=") == 0) pretty = unquoted(line.substr(12));
    else if (line.compare(0, 5, "NAME=") == 0) plain = unquoted(line.substr(5));
  }
  std::string found = !pretty.empty() ? pretty : plain;
  if (found.empty()) return false;
  // The name is written only on success, and a null pointer merely asks whether there is a name.
  if (name) *name = found;
  return true;
}

bool memory_status(memory_status_s* status) {
  std::ifstream in("/proc/meminfo");
  if (!in || !status) return false;
  *status = {};
  // Each row ties a key of the file to the member it fills, so one loop serves all of them.
  struct field {
    const char* key;
    uint64_t* value;
  } fields[] = {{"MemTotal:", &status->total_physical},
                {"MemAvailable:", &status->available_physical},
                {"SwapTotal:", &status->total_page_file},
                {"SwapFree:", &status->available_page_file}};
  std::string key;
  uint64_t kilobytes = 0;
  std::string unit;
  bool any = false;
  // Reading ends at the first line that is not a key followed by a number, or at the end of the
  // file.
  while (in >> key >> kilobytes) {
    // Drops the rest of the line (the "kB"), so that the next read starts at a key.
    std::getline(in, unit);
    for (const field& f : fields)
      if (key == f.key) {
        *f.value = kilobytes * 1024;
        any = true;
      }
  }
  // One known key is enough for success. Members whose key was absent stay 0.
  return any;
}

int logical_processor_count() {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf answers -1 on failure, and callers still get a usable count of 1.
  return count > 0 ? static_cast<int>(count) : 1;
}

std::vector<int> processor_speeds(int count) {
  // A negative count gives an empty list. The -1 also tells the second pass which processors still
  // lack a speed.
  std::vector<int> speeds(static_cast<size_t>(count > 0 ? count : 0), -1);
  // The rated speed where cpufreq tells it, else the speed /proc/cpuinfo shows.
  for (int i = 0; i < count; ++i) {
    char path[96];
    std::snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu%d/cpufreq/cpuinfo_max_freq", i);
    std::ifstream in(path);
    long kilohertz = 0;
    // The file gives kHz: 3600000 becomes 3600 MHz.
    if (in >> kilohertz && kilohertz > 0) speeds[static_cast<size_t>(i)] = static_cast<int>(kilohertz / 1000);
  }
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  // The processor that the following lines describe, or -1 before the first "processor" line.
  int current = -1;
  while (std::getline(info, line)) {
    if (line.compare(0, 9, "processor") == 0) {
      size_t colon = line.find(':');
      current = colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
    } else if (line.compare(0, 7, "cpu MHz") == 0 && current >= 0 && current < count &&
               speeds[static_cast<size_t>(current)] < 0) {
      size_t colon = line.find(':');
      double mhz = 0;
      size_t start = colon == std::string::npos ? line.size() : line.find_first_not_of(" \t", colon + 1);
      // from_chars skips no blanks, hence the search for the start, and it ignores the locale, so
      // the decimal sign is always a point. 2899.998 is rounded to 2900.
      if (start != std::string::npos && std::from_chars(line.data() + start, line.data() + line.size(), mhz).ec == std::errc())
        speeds[static_cast<size_t>(current)] = static_cast<int>(mhz + 0.5);
    }
  }
  return speeds;
}

bool cpuid(uint32_t leaf, uint32_t registers[4]) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(leaf, 0, a, b, c, d);
  registers[0] = a;
  registers[1] = b;
  registers[2] = c;
  registers[3] = d;
  return true;
#else
  (void)leaf;
  registers[0] = registers[1] = registers[2] = registers[3] = 0;
  return false;
#endif
}

bool processor_reports(uint32_t ecx_bits) {
  uint32_t registers[4] = {};
  // Comparing with the whole mask demands every bit: for CPU_AES | CPU_PCLMUL (0x2000002), a
  // processor with only one of the two answers false.
  return cpuid(1, registers) && (registers[2] & ecx_bits) == ecx_bits;
}

}  // namespace platform
