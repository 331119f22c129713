// The fixed map from Windows time-zone names to IANA zones, for settings
// and scripts written with the Windows names.
#include <cstring>

#include "Platform/time_zone.h"

namespace platform {
namespace {

// Translates Windows time-zone names to IANA names by walking one constant table, and lists the
// Windows names by position. Both public functions read the same array, so the order of its rows
// is also the order a caller sees when listing by index. Nothing is allocated or changed at run
// time: the results point at string literals, which stay valid for the whole run and must not be
// freed. Null is the one failure answer, for an unknown name as for an index out of range.
struct windows_zone_name {
  const char* windows;
  const char* iana;
};

// Etc zones carry the POSIX sign, the reverse of the Windows one: UTC-11 is eleven hours behind
// UTC and so pairs with Etc/GMT+11. Some targets, such as Asia/Calcutta and Europe/Kiev, are older
// spellings that tzdata keeps as links to the present names.
const windows_zone_name windows_zone_names[] = {
    {"Dateline Standard Time", "Etc/GMT+12"},
    {"UTC-11", "Etc/GMT+11"},
    {"Hawaiian Standard Time", "Pacific/Honolulu"},
    {"Alaskan Standard Time", "America/Anchorage"},
    {"Pacific Standard Time", "America/Los_Angeles"},
    {"Pacific Standard Time (Mexico)", "America/Tijuana"},
    {"US Mountain Standard Time", "America/Phoenix"},
    {"Mountain Standard Time", "America/Denver"},
    {"Mountain Standard Time (Mexico)", "America/Mazatlan"},
    {"Central America Standard Time", "America/Guatemala"},
    {"Central Standard Time", "America/Chicago"},
    {"Central Standard Time (Mexico)", "America/Mexico_City"},
    {"Canada Central Standard Time", "America/Regina"},
    {"SA Pacific Standard Time", "America/Bogota"},
    {"Eastern Standard Time", "America/New_York"},
    {"US Eastern Standard Time", "America/Indiana/Indianapolis"},
    {"Venezuela Standard Time", "America/Caracas"},
    {"Atlantic Standard Time", "America/Halifax"},
    {"SA Western Standard Time", "America/La_Paz"},
    {"Pacific SA Standard Time", "America/Santiago"},
    {"Newfoundland Standard Time", "America/St_Johns"},
    {"E. South America Standard Time", "America/Sao_Paulo"},
    {"Argentina Standard Time", "America/Buenos_Aires"},
    {"Greenland Standard Time", "America/Godthab"},
    {"UTC-02", "Etc/GMT+2"},
    {"Azores Standard Time", "Atlantic/Azores"},
    {"Cape Verde Standard Time", "Atlantic/Cape_Verde"},
    {"UTC", "Etc/UTC"},
    {"GMT Standard Time", "Europe/London"},
    {"Greenwich Standard Time", "Atlantic/Reykjavik"},
    {"W. Europe Standard Time", "Europe/Berlin"},
    {"Central Europe Standard Time", "Europe/Budapest"},
    {"Romance Standard Time", "Europe/Paris"},
    {"Central European Standard Time", "Europe/Warsaw"},
    {"W. Central Africa Standard Time", "Africa/Lagos"},
    {"GTB Standard Time", "Europe/Bucharest"},
    {"E. Europe Standard Time", "Europe/Chisinau"},
    {"FLE Standard Time", "Europe/Kiev"},
    {"Israel Standard Time", "Asia/Jerusalem"},
    {"Egypt Standard Time", "Africa/Cairo"},
    {"South Africa Standard Time", "Africa/Johannesburg"},
    {"Turkey Standard Time", "Europe/Istanbul"},
    {"Arab Standard Time", "Asia/Riyadh"},
    {"Russian Standard Time", "Europe/Moscow"},
    {"E. Africa Standard Time", "Africa/Nairobi"},
    {"Iran Standard Time", "Asia/Tehran"},
    {"Arabian Standard Time", "Asia/Dubai"},
    {"Afghanistan Standard Time", "Asia/Kabul"},
    {"Pakistan Standard Time", "Asia/Karachi"},
    {"India Standard Time", "Asia/Calcutta"},
    {"Nepal Standard Time", "Asia/Katmandu"},
    {"Bangladesh Standard Time", "Asia/Dhaka"},
    {"Myanmar Standard Time", "Asia/Rangoon"},
    {"SE Asia Standard Time", "Asia/Bangkok"},
    {"China Standard Time", "Asia/Shanghai"},
    {"Singapore Standard Time", "Asia/Singapore"},
    {"Taipei Standard Time", "Asia/Taipei"},
    {"W. Australia Standard Time", "Australia/Perth"},
    {"Tokyo Standard Time", "Asia/Tokyo"},
    {"Korea Standard Time", "Asia/Seoul"},
    {"Cen. Australia Standard Time", "Australia/Adelaide"},
    {"AUS Central Standard Time", "Australia/Darwin"},
    {"E. Australia Standard Time", "Australia/Brisbane"},
    {"AUS Eastern Standard Time", "Australia/Sydney"},
    {"West Pacific Standard Time", "Pacific/Port_Moresby"},
    {"Tasmania Standard Time", "Australia/Hobart"},
    {"Central Pacific Standard Time", "Pacific/Guadalcanal"},
    {"New Zealand Standard Time", "Pacific/Auckland"},
    {"Fiji Standard Time", "Pacific/Fiji"},
    {"Tonga Standard Time", "Pacific/Tongatapu"},
};

// Folds just A to Z by adding 32, so 'E' (69) compares as 'e' (101). The locale plays no part, and
// other bytes must match exactly.
bool same_ascii_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  // The loop ended because at least one string did, so equality here means both ended together.
  // "UTC" against "UTC-11" stops at the terminator and '-', and is no match.
  return *a == *b;
}

}  // namespace

// An empty name passes the null test but matches no row, so it too gives null.
const char* windows_zone_to_iana(const char* windows_name) {
  if (!windows_name) return nullptr;
  // Whole names are compared, so "Pacific Standard Time" cannot catch the "(Mexico)" row, and the
  // order of the rows does not affect the result.
  for (const windows_zone_name& entry : windows_zone_names)
    if (same_ascii_no_case(entry.windows, windows_name)) return entry.iana;
  // An IANA name such as "Europe/Berlin" also ends here, since the search looks at the Windows
  // column alone.
  return nullptr;
}

}  // namespace platform

namespace platform {

// To list the names, count up from 0 until null comes back.
const char* windows_zone_name_at(int index) {
  // The row count comes from the array itself, so added rows are included without another edit.
  // The cast keeps the comparison signed.
  if (index < 0 || index >= static_cast<int>(sizeof windows_zone_names / sizeof windows_zone_names[0])) return nullptr;
  return windows_zone_names[index].windows;
}

}  // namespace platform
