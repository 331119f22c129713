// Fuzzes the readers of the company pages: the company database's
// detailed page (fields, series and classes), the filing site's company
// area ("company.name = \"value\";" lines), the CIK look-up's cells, the
// not-found test and the verdict texts. Every field stays within its
// width and every record the table holds has a kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const char* text = page.c_str();

  cik_data_s company{};
  char list[256];
  mem_object table;
  company.series_list = list;
  company.series_list_size = sizeof list;
  company.series = &table;
  const int code = sec_cik_lookup::read_company_db_page(text, &company);
  require(code == 0 || code == ERROR_EOD || (static_cast<uint32_t>(code) & 0xFFFFFFF0u) == 0x84001000u ||
          code == ERROR_MEMORY);
  require(std::strlen(company.company_name) < sizeof company.company_name);
  require(std::strlen(company.fiscal_year_end) < sizeof company.fiscal_year_end);
  require(std::strlen(list) < sizeof list);
  if (table.is_allocated()) {
    const mem_acd_s* acd = table;
    require(acd->element_size == static_cast<int>(sizeof(cik_series_s)));
    const cik_series_s* records = static_cast<const cik_series_s*>(table.get_pointer());
    for (int i = 0; i < acd->used; ++i) {
      require(records[i].kind == 'S' || records[i].kind == 'C');
      require(std::strlen(records[i].id) <= 10);
      require(std::strlen(records[i].ticker) < sizeof records[i].ticker);
    }
  }

  for (int flags : {0, 0x1F, 0x1001F}) {
    const std::string line = sec_cik_lookup::read_company_area(text, flags & 1, flags);
    // Twelve values of at most 511 characters, with their separators.
    require(line.size() <= 12 * (511 + 3) + 2);
  }

  char name[256] = "x", file_number[32] = "x", irs[32] = "x", address[512] = "x";
  require(sec_cik_lookup::read_cik_cells(text, name, file_number, irs, address) == 0);

  char found[256] = "x";
  const int not_found = sec_cik_lookup::check_not_found_page(text, found);
  require(not_found == 0 || not_found == ERROR_CANCEL);
  require((not_found == 0) == (found[0] == 0));

  char ccc[9] = "xxxxxxxx";
  const int bad = sec_cik_lookup::is_name_bad_cik_ccc(text, ccc);
  require(bad == 0 || bad == 1);
  require(ccc[0] == 0 || std::strlen(ccc) == 8);
  return 0;
}
