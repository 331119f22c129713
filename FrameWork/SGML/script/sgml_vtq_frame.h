// What the VTQ handlers share: the VTQ Object look-up, the code text of a
// call (a handle and an index, or the text itself), keyed-array checks and
// the list writer.
#pragma once
#include <cstdio>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace sgml_vtq {

using sgml_frame::BAD_HANDLE;
constexpr int OUT_OF_RANGE = static_cast<int>(0x87000002u);
constexpr int ARRAY_ERROR = static_cast<int>(0xC6000000u);
constexpr int PARAMETER_TYPE = static_cast<int>(0x80000FE8u);
constexpr int HANDLE_OR_STRING = static_cast<int>(0x80000FE7u);
constexpr int ARRAY_KEY_SIZE = 128;

// Pairs written into the call's list; each write is skipped once one has
// failed, and result() is 0 or that failure.
class list_writer {
 public:
  list_writer(script* owner, sp_call_s* call) : owner(owner), call(call) {}
  void text(const char* key, const char* value) {
    if (failure == 0 && !refused) keep(sgml_frame::put_cluster_text(owner, call, key, value != nullptr ? value : "", &refused));
  }
  void text(const char* key, const std::string& value) { text(key, value.c_str()); }
  void number(const char* key, long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    text(key, buffer);
  }
  void word(const char* key, uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    text(key, buffer);
  }
  int result() const { return failure; }
  int count() const { return written; }
  // A value was too large: the call's result is the refusal, written.
  bool was_refused() const { return refused; }

 private:
  void keep(int rc) {
    if (rc < 0) failure = rc;
    else ++written;
  }
  script* owner;
  sp_call_s* call;
  int failure = 0;
  int written = 0;
  bool refused = false;
};

}  // namespace sgml_vtq
