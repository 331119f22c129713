// The processor features the system description lists, in the order it
// lists them, with the CPUID bit that shows each.
#include "FrameWork/Support/core/sysman_detail.h"

namespace sysman::detail {

const cpu_feature_s cpu_features[] = {
    {1, 'd', 0, vendor_other, "x87 FPU on Chip"},
    {1, 'd', 1, vendor_other, "Virtual-8086 Mode Enhancement"},
    {1, 'd', 2, vendor_other, "Debugging Extensions"},
    {1, 'd', 3, vendor_other, "Page Size Extensions"},
    {1, 'd', 4, vendor_other, "Time Stamp Counter"},
    {1, 'd', 5, vendor_other, "RDMSR and WRMSR Support"},
    {1, 'd', 6, vendor_other, "Physical Address Extensions"},
    {1, 'd', 7, vendor_other, "Machine Check Exception"},
    {1, 'd', 8, vendor_other, "CMPXCHG8B Instruction"},
    {1, 'd', 9, vendor_other, "APIC on Chip"},
    {1, 'd', 11, vendor_other, "SYSENTER and SYSEXIT"},
    {1, 'd', 12, vendor_other, "Memory Type Range Registers"},
    {1, 'd', 13, vendor_other, "PTE Global Bit"},
    {1, 'd', 14, vendor_other, "Machine Check Architecture"},
    {1, 'd', 15, vendor_other, "Conditional Move/Compare Inst."},
    {1, 'd', 16, vendor_other, "Page Attribute Table"},
    {1, 'd', 17, vendor_other, "Page Size Extension"},
    {1, 'd', 18, vendor_other, "Processor Serial Number"},
    {1, 'd', 19, vendor_other, "CFLUSH Instruction"},
    {1, 'd', 21, vendor_other, "Debug Store"},
    {1, 'd', 22, vendor_other, "Thermal Monitor and Clock Ctrl"},
    {1, 'd', 23, vendor_other, "MMX Technology"},
    {1, 'd', 24, vendor_other, "FXSAVE/FXRSTOR"},
    {1, 'd', 25, vendor_other, "SSE Extensions"},
    {1, 'd', 26, vendor_other, "SSE2 Extensions"},
    {1, 'd', 27, vendor_other, "Self Snoop"},
    {1, 'd', 28, vendor_other, "Hyper-threading technology"},
    {1, 'd', 29, vendor_other, "Thermal Monitor"},
    {1, 'd', 31, vendor_other, "Pend. Brk. En."},
    {1, 'c', 0, vendor_other, "SSE3 Extenstions"},
    {1, 'c', 9, vendor_other, "Supplemental SSE3 Extensions"},
    {1, 'c', 19, vendor_other, "SSE4.1 Extensions"},
    {1, 'c', 20, vendor_other, "SSE4.2 Extensions"},
    {1, 'c', 7, vendor_intel, "Intel Enhanced SpeedStep"},
    {1, 'c', 5, vendor_intel, "Virtual Machine Extensions"},
    {1, 'c', 18, vendor_intel, "Direct Cache Access"},
    {0x80000001u, 'd', 26, vendor_amd, "1GB Page Support"},
    {0x80000001u, 'd', 22, vendor_amd, "AMD MMX Extenstions"},
    {0x80000001u, 'd', 31, vendor_amd, "3DNow!"},
    {0x80000001u, 'd', 30, vendor_amd, "Enhanced 3DNow!"},
    {0x80000001u, 'c', 2, vendor_amd, "Secure virtual machine"},
    {0x80000001u, 'c', 6, vendor_amd, "SSE4A Extensions"},
};

const int cpu_feature_count = static_cast<int>(sizeof cpu_features / sizeof cpu_features[0]);

}  // namespace sysman::detail
