// Fuzzes entity decoding and escaping, and the amount reader that decodes
// entities first: no read past the text, no write past the sizes given,
// and every entity written reads back as its code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number.h"

namespace {

// Codes 0x80 to 0x9F map to their Unicode values, so 0x80 gives 0x20AC. A zero in the table marks
// a code with no mapping, which comes back unchanged, as 0x81 does.
uint32_t windows_1252(uint32_t code) {
  static const uint16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  if (code >= 0x80 && code <= 0x9F && high[code - 0x80]) return high[code - 0x80];
  return code;
}

void check_round_trip(uint32_t code, uint32_t flags) {
  // value_to_entity is passed no buffer size, so the buffer must hold CE_MAX_ENTITY_SIZE
  // characters. The strict upper bound below leaves room for the terminator.
  std::vector<char> entity(character_entities::CE_MAX_ENTITY_SIZE);
  int length = character_entities::value_to_entity(code, entity.data(), flags);
  require(length > 0 && length < character_entities::CE_MAX_ENTITY_SIZE);
  require(std::strlen(entity.data()) == static_cast<size_t>(length));
  // Larger codes are checked only for a well-formed length; the read-back is not tested for them.
  if (code > 0xFFFFFF) return;
  uint32_t expected = (flags & character_entities::CE_XML_ONLY) ? code : windows_1252(code);
  // HTML 4's "&lang;" and "&rang;" name the older angle brackets; read back
  // they resolve through the full table to U+27E8 and U+27E9.
  if (!(flags & character_entities::CE_XML_ONLY) && (expected == 0x2329 || expected == 0x232A)) expected += 0x27E8 - 0x2329;
  int read = 0;
  require(character_entities::entity_to_dchar(entity.data(), nullptr, 0, &read) == static_cast<int>(expected));
  // The reader must consume the whole entity, not just enough of it to find the code.
  require(read == length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  // Sizes run from 1 to 80; at 1 there is room for the terminator alone.
  int out_size = 1 + data[0] % 80;
  uint32_t code;
  std::memcpy(&code, data + 1, 4);
  // Bits 16 to 19 reach only string_to_pcdata; the other calls mask them off.
  uint32_t flags = (data[0] & 0x13) | (static_cast<uint32_t>(data[1] & 0xF) << 16);
  data += 5;
  size -= 5;
  std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
  text.push_back(0);
  // A zero byte inside the input ends the text early, so later bounds use this length and not
  // size.
  size_t length = std::strlen(text.data());

  check_round_trip(code, flags & 0x13);
  // Most 32-bit codes exceed 0xFFFFFF and skip the read-back. Masking brings them into range:
  // 0x120020AC becomes 0x20AC.
  check_round_trip(code & 0x1FFFF, flags & 0x13);

  for (size_t at = 0; at < length; ++at) {
    if (text[at] != '&') continue;
    uint32_t value = 0;
    int entity_length = 0;
    int result = character_entities::entity_to_dchar(text.data() + at, &value, at & 1, &entity_length);
    require(entity_length >= 0 && static_cast<size_t>(entity_length) <= length - at);
    // A decoded entity must have a length, or a loop advancing by it would stand still.
    if (result >= 0) require(entity_length > 0);
    char16_t unit = 0;
    character_entities::entity_to_wchar(text.data() + at, &unit, 0, nullptr);
  }

  std::vector<char> narrow(out_size);
  int count = 0;
  character_entities::entities_to_string(text.data(), narrow.data(), out_size, &count);
  require(std::strlen(narrow.data()) < static_cast<size_t>(out_size));
  // Here out_size counts char16_t units, not bytes.
  std::vector<char16_t> wide(out_size);
  character_entities::entities_to_string(text.data(), wide.data(), out_size, &count);
  character_entities::entities_to_string_xml(text.data(), wide.data(), out_size, &count);
  character_entities::cdata_to_string(text.data(), narrow.data(), out_size, &count, flags & 1);
  require(std::strlen(narrow.data()) < static_cast<size_t>(out_size));
  int result = character_entities::string_to_cdata(text.data(), narrow.data(), out_size);
  require(result == ERROR_OVERFLOW || (result >= 0 && result < out_size));
  result = character_entities::string_to_pcdata(text.data(), narrow.data(), out_size, flags);
  require(std::strlen(narrow.data()) < static_cast<size_t>(out_size));

  // Amounts are read from entity, UTF-8 or Windows-1252 text alike.
  xString::is_financial_s record{};
  record.flags = flags & 0x13u;
  xString::is_financial(text.data(), &record);
  // memchr stops at the array's end, so a missing terminator fails the check without an overread.
  require(std::memchr(record.number, 0, sizeof record.number) != nullptr);
  return 0;
}
