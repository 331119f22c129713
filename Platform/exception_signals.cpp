// Signal handlers that turn processor exceptions into Windows exception
// records for the report filter. Everything reached from a handler is
// async-signal-safe: fixed tables filled at install time, write(2), no
// allocation and no stdio.
#include "Platform/exception_signals.h"
#include "Platform/file_image.h"

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

namespace platform {

namespace {

const int caught_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<exception_filter> installed_filter{nullptr};
volatile sig_atomic_t active_signal = 0;
long zone_offset = 0;
constexpr unsigned REPORT_SECONDS = 10;

// Loaded modules as they stood at install time.
struct module_entry {
  uint64_t base, end;
  char name[256];
};
constexpr int MODULE_SLOTS = 128;
module_entry modules[MODULE_SLOTS];
int module_count = 0;

int note_module(dl_phdr_info* info, size_t, void*) {
  if (module_count >= MODULE_SLOTS) return 1;
  module_entry& entry = modules[module_count];
  uint64_t low = ~0ull, high = 0;
  for (int n = 0; n < info->dlpi_phnum; n++) {
    if (info->dlpi_phdr[n].p_type != PT_LOAD) continue;
    uint64_t start = info->dlpi_addr + info->dlpi_phdr[n].p_vaddr;
    if (start < low) low = start;
    if (start + info->dlpi_phdr[n].p_memsz > high) high = start + info->dlpi_phdr[n].p_memsz;
  }
  if (high == 0) return 0;
  entry.base = low;
  entry.end = high;
  const char* name = info->dlpi_name;
  char program[256];
  if (!name || !*name) {
    ssize_t n = readlink("/proc/self/exe", program, sizeof(program) - 1);
    program[n > 0 ? n : 0] = 0;
    name = program;
  }
  size_t length = strnlen(name, sizeof(entry.name) - 1);
  memcpy(entry.name, name, length);
  entry.name[length] = 0;
  module_count++;
  return 0;
}

void snapshot() {
  module_count = 0;
  dl_iterate_phdr(note_module, nullptr);
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  zone_offset = local.tm_gmtoff;
}

// The Windows code for a signal and its detail code.
DWORD exception_code(int signal, const siginfo_t* info, const void* stack_pointer) {
  switch (signal) {
    case SIGSEGV: {
      uint64_t fault = reinterpret_cast<uint64_t>(info->si_addr), sp = reinterpret_cast<uint64_t>(stack_pointer);
      // A fault just below the stack pointer is the stack running out.
      if (sp && fault < sp + 4096 && fault + 65536 > sp) return 0xC00000FD;
      return 0xC0000005;
    }
    case SIGBUS: return info->si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGFPE:
      switch (info->si_code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0xC0000090;
      }
    case SIGILL: return (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG) ? 0xC0000096 : 0xC000001D;
    default: return 0x40000015;  // the fatal application exit that abort gives
  }
}

// Registers and the faulting instruction from the machine context.
void read_context(const ucontext_t* uc, CONTEXT* context, void** address, uint64_t* access) {
#if defined(__x86_64__)
  const greg_t* r = uc->uc_mcontext.gregs;
  uint64_t csgsfs = static_cast<uint64_t>(r[REG_CSGSFS]);
  context->SegCs = static_cast<WORD>(csgsfs & 0xFFFF);
  context->SegSs = static_cast<WORD>((csgsfs >> 48) & 0xFFFF);
  context->EFlags = static_cast<DWORD>(r[REG_EFL]);
  context->StackPointer = static_cast<uint64_t>(r[REG_RSP]);
  *address = reinterpret_cast<void*>(r[REG_RIP]);
  // Page-fault error code: bit 1 a write, bit 4 an instruction fetch.
  uint64_t error = static_cast<uint64_t>(r[REG_ERR]);
  *access = (error & 16) ? 8 : (error & 2) ? 1 : 0;
#elif defined(__aarch64__)
  context->StackPointer = uc->uc_mcontext.sp;
  context->EFlags = static_cast<DWORD>(uc->uc_mcontext.pstate);
  *address = reinterpret_cast<void*>(uc->uc_mcontext.pc);
  *access = 2;  // not told: shown as unknown
#else
  (void)uc;
  (void)context;
  (void)address;
  *access = 2;
#endif
}

void on_signal(int signal, siginfo_t* info, void* raw_context) {
  active_signal = signal;
  EXCEPTION_RECORD record{};
  CONTEXT context{};
  void* address = info->si_addr;
  uint64_t access = 2;
  if (raw_context) read_context(static_cast<ucontext_t*>(raw_context), &context, &address, &access);
  record.ExceptionCode = exception_code(signal, info, reinterpret_cast<void*>(context.StackPointer));
  record.ExceptionAddress = address;
  if (signal == SIGSEGV || signal == SIGBUS) {
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = access;
    record.ExceptionInformation[1] = reinterpret_cast<uint64_t>(info->si_addr);
  }
  EXCEPTION_POINTERS pointers{&record, &context};
  // A report that hangs (a lock held by the faulting code) is ended by
  // SIGALRM's default action.
  alarm(REPORT_SECONDS);
  exception_filter filter = installed_filter.load();
  if (filter) filter(&pointers);
  exception_stop();
}

// The report runs on this stack, settings write included (paths and lines of
// 4 KB each): it must hold far more than a minimal signal frame.
constexpr size_t ALTERNATE_STACK_SIZE = 512 * 1024;

void install_alternate_stack() {
  static thread_local bool done = false;
  if (done) return;
  static thread_local char* stack = nullptr;
  if (!stack) stack = new (std::nothrow) char[ALTERNATE_STACK_SIZE];
  if (!stack) return;
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = ALTERNATE_STACK_SIZE;
  sigaltstack(&alternate, nullptr);
  done = true;
}

}  // namespace

int install_exception_filter(exception_filter filter) {
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  installed_filter = filter;
  for (int signal : caught_signals) {
    struct sigaction action {};
    if (filter) {
      action.sa_sigaction = on_signal;
      action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    } else {
      action.sa_handler = SIG_DFL;
    }
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  if (filter) {
    install_alternate_stack();
    snapshot();
  }
  // A read past the end of a mapped file cut shorter is the images' own.
  file_image_keep_guard();
  return 0;
}

bool signal_safe_append(const char* path, const char* text, size_t length) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, text, length) == static_cast<ssize_t>(length);
  close(fd);
  return ok;
}

void signal_safe_stderr(const char* text, size_t length) {
  ssize_t ignored = write(2, text, length);
  (void)ignored;
}

const char* signal_safe_module(const void* address, uint64_t* base) {
  uint64_t at = reinterpret_cast<uint64_t>(address);
  for (int n = 0; n < module_count; n++) {
    if (at >= modules[n].base && at < modules[n].end) {
      if (base) *base = modules[n].base;
      return modules[n].name;
    }
  }
  if (base) *base = 0;
  return "";
}

void signal_safe_local_time(int* year, int* month, int* day, int* hour, int* minute, int* second,
                            int* microsecond) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t seconds = static_cast<int64_t>(now.tv_sec) + zone_offset;
  int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) rest += 86400, days--;
  // Civil date from a day count (proleptic Gregorian, days since 1970-01-01).
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t doe = days - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
  *hour = static_cast<int>(rest / 3600);
  *minute = static_cast<int>(rest / 60 % 60);
  *second = static_cast<int>(rest % 60);
  if (microsecond) *microsecond = static_cast<int>(now.tv_nsec / 1000);
}

void exception_stop() {
  int signal = active_signal;
  if (signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
  }
  _exit(3);
}

}  // namespace platform
