// Fuzzes the notice reader and its page: any text is read into a notice or
// refused, every field stays terminated inside its width, and the page of
// whatever was read is written with an output bounded by the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Modules/EDGAR/access/edgar_message.h"
#include "fuzz/fuzz_require.h"

namespace {

template <size_t N>
bool notice_field_ends(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  edgar_message m;
  m.load_message_from_string(text.c_str());
  require(m.result_code >= 0 && m.result_code <= 6);
  require(notice_field_ends(m.accession_number) && notice_field_ends(m.company_name) &&
          notice_field_ends(m.form_type) && notice_field_ends(m.file_numbers));
  for (const em_party_s& p : m.reporting_owners) require(notice_field_ends(p.file_numbers));
  for (const em_series_s& s : m.series) require(notice_field_ends(s.series_id) && notice_field_ends(s.ticker));
  for (const em_error_s& e : m.messages) {
    require(notice_field_ends(e.edgar_code) && notice_field_ends(e.file_name) && e.message != nullptr);
    require(std::strlen(e.message) <= static_cast<size_t>(EM_MESSAGE_LIMIT));
  }
  xStringPool page;
  require(m.write_as_html(&page) >= 0);
  // Each input byte becomes at most one reference or a few cells' worth of markup.
  require(static_cast<size_t>(page.get_pool_size()) <= 64 * 1024 + 600 * size);
  return 0;
}
