// The taxonomy year table of the well-known namespaces (year codes as the
// DTS keeps them in bits 16-23 of its flags: 1 = 2005 ... 18 = 2025).
#pragma once
#include <cstdint>

namespace xbrl_dts_years {

// The year whose member namespaces hold the token, or 0.
uint32_t member_year(uint32_t token);
// The year code the token fixes as a primary namespace, or 0.
uint32_t primary_year(uint32_t token);
// True when a DTS of that year takes the older namespace without the
// not-recommended advisory.
bool is_accepted_older(uint32_t year, uint32_t token);

}  // namespace xbrl_dts_years
