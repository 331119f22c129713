// The pieces of the system description that do not ask the machine
// (library-internal): megabyte texts and the processor section over a
// CPUID reader, so that tests can hand in a processor of their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class xStringPool;

namespace sysman::detail {

// Reads CPUID `leaf` into eax, ebx, ecx, edx; false when there is none.
typedef bool (*cpuid_reader)(uint32_t leaf, uint32_t registers[4]);

enum cpu_vendor_class { vendor_other, vendor_intel, vendor_amd };

// One feature line: the leaf (1 or 0x80000001), the register ('c' ECX or
// 'd' EDX), the bit, the vendor class it is shown for (other = all).
struct cpu_feature_s {
  uint32_t leaf;
  char register_name;
  uint8_t bit;
  cpu_vendor_class vendor;
  const char* name;
};
extern const cpu_feature_s cpu_features[];
extern const int cpu_feature_count;

// Whole megabytes with thousands separated by commas: "16,384 MB".
std::string megabytes_text(uint64_t bytes);
// "Processors: %d", the speeds, the processor line, caches and features.
void append_processor_text(xStringPool* pool, int processors, const std::vector<int>& speeds, cpuid_reader cpuid);

}  // namespace sysman::detail
