// What the system description reports of the machine: the distribution's
// name, memory, logical processors, their speeds and the CPUID instruction.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// PRETTY_NAME (else NAME) of /etc/os-release; false when there is none.
bool os_pretty_name(std::string* name);

struct memory_status_s {
  uint64_t total_physical;
  uint64_t available_physical;
  uint64_t total_page_file;  // swap space
  uint64_t available_page_file;
};
// From /proc/meminfo; false when it cannot be read.
bool memory_status(memory_status_s* status);

int logical_processor_count();
// The speed of each logical processor in MHz, -1 where it is not known.
std::vector<int> processor_speeds(int count);

// Runs the processor identification instruction for `leaf` (sub-leaf 0)
// into eax, ebx, ecx, edx; false on processors without it.
bool cpuid(uint32_t leaf, uint32_t registers[4]);
// Whether leaf 1 reports every feature bit of `ecx_bits` in ecx. Asked when a
// caller first needs it, so that no processor query runs at program start.
bool processor_reports(uint32_t ecx_bits);
constexpr uint32_t CPU_PCLMUL = 1u << 1, CPU_SSE4_1 = 1u << 19, CPU_AES = 1u << 25;

}  // namespace platform
