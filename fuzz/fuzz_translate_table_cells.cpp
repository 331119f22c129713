// Random bytes through the table exchange's cell tests: typing, scrubbing,
// gutter tests and splitting amounts, whose outputs must stay within their
// buffers and keep their stated limits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Translate/exchange/table_exchange.h"
#include "fuzz_require.h"

// Feeds one text of up to 16 KB to each cell helper in turn, with no state carried from one helper
// to the next. The helpers that edit in place get a copy of their own, so the later calls still
// see the original text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* t = text.c_str();
  uint32_t flags = 0;
  require(table_exchange::get_cell_type(t, &flags) == 0);
  require((flags & 0xF) <= ME_CF_TYPE_LEADER);
  char prefix[256], number[256], suffix[256];
  tec_html_wo_s options{};
  for (int percent = 0; percent < 2; ++percent) {
    options.percent_in_gutter = percent;
    require(table_exchange::break_cell_components(t, prefix, number, suffix, &options) == 0);
    // The three parts share one limit: even a 16,384-byte cell may leave at most 254 characters
    // across them, so each fits its 256-byte array with its terminator.
    require(std::strlen(prefix) + std::strlen(number) + std::strlen(suffix) <= 254);
  }
  for (int alignment = 0; alignment < 3; ++alignment) {
    const int g = table_exchange::is_right_hand_gutter(t, alignment);
    require(g == 0 || g == 1);
  }
  table_exchange::is_currency_gutter(t);
  table_exchange::is_nil(t);
  table_exchange::is_currency_nil_exception(t);
  char small[32];
  const int scrubbed = table_exchange::scrub_cell_spaces(t, small, sizeof small);
  // Stricter than the check on the leading-space scrub below: of 32 bytes at most 30 may be text
  // here, 31 there.
  require(std::strlen(small) <= sizeof small - 2);
  (void)scrubbed;
  table_exchange::scrub_leading_spaces(t, small, sizeof small);
  require(std::strlen(small) < sizeof small);
  std::string word = text;
  table_exchange::scrub_word(word.data());
  std::string leader(t);
  table_exchange::write_html_trim_leader(leader.data());
  // Room for every character doubled plus four bytes. An empty cell gets 4 bytes and must report 2
  // or 3 written; "abc" gets 10 and may report 2 to 9.
  std::string field(std::strlen(t) * 2 + 4, '\0');
  const int n = table_exchange::write_csv_create_field(t, field.data());
  require(n >= 2 && static_cast<size_t>(n) < field.size());
  return 0;
}
