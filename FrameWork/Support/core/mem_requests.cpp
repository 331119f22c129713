// Diagnostics of memory descriptors: the description that failure reports
// show, the heap check, and the request table of open blocks that a
// diagnostic run keeps so that unreleased blocks can be listed.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/global_memory.h"
#include "Platform/win_error.h"

using namespace mem_detail;

namespace {

struct request_record {
  void* handle;
  char id_name[16];
  char class_name[16];
};
static_assert(sizeof(request_record) == 40, "a request record is a handle and two names");

mutex& request_lock() {
  static mutex table_lock;
  return table_lock;
}

mem_acd_s request_table;

request_record* records() { return static_cast<request_record*>(request_table.pointer); }

// The record holding `handle`, or -1; the caller holds the table's lock.
int find_request(const void* handle) {
  if (!request_table.pointer) return -1;
  for (int n = 0; n < request_table.used; n++)
    if (records()[n].handle == handle) return n;
  return -1;
}

}  // namespace

bool mem_detail::is_open_request(const void* handle) {
  auto_mutex hold(&request_lock());
  return find_request(handle) >= 0;
}

namespace mem {

int get_error_string(const mem_acd_s* acd, const char* operation, char* text, int size) {
  uint32_t last_error = win_error::get_last();
  if (!text) return static_cast<int>(last_error);
  std::string out = operation ? operation : "";
  out += "(...): m_gc: ";
  if (acd) out.append(acd->class_name, strnlen(acd->class_name, sizeof(acd->class_name)));
  out += " m_id: ";
  if (acd) out.append(acd->id_name, strnlen(acd->id_name, sizeof(acd->id_name)));
  char number[40];
  if (size != MEM_NO_SIZE) {
    snprintf(number, sizeof(number), " size: %08X", static_cast<unsigned>(size));
    out += number;
  }
  if (last_error) {
    snprintf(number, sizeof(number), " error: %d", static_cast<int>(last_error));
    out += number;
  }
  int heap = platform::heap_status();
  if (heap != -2) {
    snprintf(number, sizeof(number), " heap: %d", heap);
    out += number;
  }
  snprintf(text, MEM_ERROR_TEXT_SIZE, "%s", out.c_str());
  return static_cast<int>(last_error);
}

int heap_check(const char* where) {
  int heap = platform::heap_status();
  if (heap == -2) return 0;
  mb::internal("mem::heap_check", where ? where : "", heap, -1);
  return ERROR_MEMORY;
}

// Blocks are entered while diagnostic mode is on, so that a dump lists what
// a run left unreleased; the table itself is not entered.
int add_request(mem_acd_s* acd) {
  if (!acd || !acd->handle || acd == &request_table) return 0;
  auto_mutex hold(&request_lock());
  if (!request_table.handle) {
    request_table.lock = nullptr;
    if (alloc(&request_table, sizeof(request_record), "mrt", "mem", 0, 0) < 0) return 0;
  }
  if (request_table.used + 2 >= request_table.allocated && realloc(&request_table, 0) < 0) return 0;
  request_record& record = records()[request_table.used++];
  record.handle = acd->handle;
  memcpy(record.id_name, acd->id_name, sizeof(record.id_name));
  memcpy(record.class_name, acd->class_name, sizeof(record.class_name));
  return 0;
}

int remove_request(mem_acd_s* acd) {
  if (!acd || !acd->handle || acd == &request_table) return 0;
  auto_mutex hold(&request_lock());
  int n = find_request(acd->handle);
  if (n < 0) return 0;
  records()[n] = records()[--request_table.used];
  return 0;
}

int swap_request_handles(void* old_handle, void* new_handle) {
  auto_mutex hold(&request_lock());
  int n = find_request(old_handle);
  if (n < 0) return fail("swap_request_handles", 1, ERROR_CONDITION);
  records()[n].handle = new_handle;
  return 0;
}

int delete_request_table() {
  auto_mutex hold(&request_lock());
  return release(&request_table);
}

int dump_open_requests(const char* heading) {
  support::adm_printf("%s:", heading ? heading : "Memory That Failed To Release");
  auto_mutex hold(&request_lock());
  for (int n = 0; n < request_table.used && request_table.pointer; n++) {
    const request_record& record = records()[n];
    if (!record.handle) continue;
    support::adm_printf("  %4d %08X %-16s %-16s %10d", n,
               static_cast<unsigned>(reinterpret_cast<uintptr_t>(record.handle)), record.class_name,
               record.id_name, global_size(record.handle));
  }
  return 0;
}

}  // namespace mem
