// The CIK look-up's failure texts, which stand where a company name would.
#include "Modules/EDGAR/access/sec_cik_lookup.h"

#include <cstring>

int sec_cik_lookup::is_name_bad_cik_ccc(const char* name, const void*) {
  if (!name) return 0;
  if (std::strcmp(name, "(CIK/CCC combination is invalid)") == 0 ||
      std::strcmp(name, "CIK/CCC combination is invalid") == 0)
    return 1;
  return std::strstr(name, "CIK/CCC not verified.") || std::strstr(name, "CCC is incorrect - use ") ? 1 : 0;
}
