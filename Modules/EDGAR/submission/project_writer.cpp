// The project writer's header: the comment lines that name the generator,
// the file and the user, and the signature whose first and third groups
// come from their hashes while the second is the save's tick count.
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/xstring_hash.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/clock_seam.h"

namespace {

// The third group's fixed mask, the same in every build.
constexpr uint32_t SIGNATURE_MASK = 0x5A3C96E1u;

const char* generator_name() {
  const dll_control_s* record = support::app();
  if (!record) return "";
  return record->ais_alternate[0] ? record->ais_alternate : record->app_title;
}

// The file-name part of a path, after its last '/' or '\'.
const char* file_name_part(const char* path) {
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

uint16_t hash16(const char* text, uint16_t seed) { return uint16_t(xString::hash_string_16(text, seed)); }

}  // namespace

int qvxedgar::save_file_add_header(xStringPool* pool, const char* target, const char* suffix) {
  if (!pool) return ERROR_PARAMETER;
  int result = pool->append_string("<!-- Projects Must be Exported Prior to Filing -->\r\n");
  const char* generator = generator_name();
  if (result >= 0) result = pool->print("<!-- Generator: %s -->\r\n", generator);
  uint16_t first = hash16(generator, 0);
  if (result >= 0 && target && *target) {
    const char* name = file_name_part(target);
    result = pool->print("<!-- File: %s -->\r\n", name);
    first = hash16(name, first);
  }
  char user[512] = "";
  sysman::get_user_name_basic(user);
  if (result >= 0) result = pool->print("<!-- User: %s -->\r\n", user);
  const uint32_t a = uint32_t(hash16(user, 0)) << 16 | first;
  const uint32_t tick = uint32_t(platform::seam_tick_count_ms());
  const uint32_t c = a ^ (a << 2) ^ SIGNATURE_MASK;
  if (result >= 0) result = pool->print("<!-- Signature: %08X-%08X-%08X -->\r\n", a, tick, c);
  if (result >= 0) result = pool->append_string("\r\n");
  if (result < 0) return result;
  if (suffix)
    pool->print("<!doctype pqp public \"~//QVX//DTD PROJECT 3X %s \">\r\n", suffix);
  else
    pool->append_string("<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\r\n");
  return 0;
}
