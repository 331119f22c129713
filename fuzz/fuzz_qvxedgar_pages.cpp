// Fuzzes the page readers of the public EDGAR look-ups: any page, read as a
// company's archive list, as its filing rows (with or without a stop date,
// a month boundary and a maximum count) and as a file-number company page,
// gives one of the readers' answers, bounded rows and fields that end
// within their widths.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "fuzz/fuzz_require.h"

namespace {

bool page_answer(int result) {
  return result == 0 || result == 1 || result == 2 || result == ERROR_EOD || result == ERROR_OVERFLOW ||
         result == static_cast<int>(0x88000002u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t switches = data[0];
  const std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* boundary = (switches & 4) ? "2022-11-30" : nullptr;
  for (int reader = 0; reader < 2; ++reader) {
    ea_object object;
    if (switches & 1) std::strcpy(object.stop_date, "2022-12-20");
    if (switches & 2) object.max_count = 5;
    const int result = reader == 0 ? object.read_archive_folder_page(page, boundary)
                                   : object.read_filing_index_page(page, boundary);
    require(page_answer(result));
    if (result == 1) require(switches & 1);
    if (result == 2) require(boundary != nullptr);
    const size_t rows = reader == 0 ? object.get_archive_list().size() : object.get_filing_rows().size();
    if (switches & 2) require(rows <= 5);
    require(rows <= page.size() / 8 + 1);
    for (const auto& record : object.get_archive_list()) require(record.path.size() == 43);
  }
  ea_filer_data_s company;
  const int result = ea_object::read_company_page(page, &company);
  require(result == 0 || result == ERROR_PARAMETER || result == ERROR_OVERFLOW ||
          result == static_cast<int>(0x88000002u));
  require(std::strlen(company.company_name) < sizeof company.company_name);
  require(std::strlen(company.cik) < sizeof company.cik);
  require(std::strlen(company.mailing_address) < sizeof company.mailing_address);
  require(std::strlen(company.business_address) < sizeof company.business_address);
  require(std::strlen(company.phone) < sizeof company.phone);
  require(std::strlen(company.fye) < sizeof company.fye);
  return 0;
}
