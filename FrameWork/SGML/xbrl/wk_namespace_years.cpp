// Taxonomy-year look-ups: a prefix and a taxonomy year form the namespace
// URI of that prefix's taxonomy, which then answers as uri_to_namespace.
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The namespace roots of the owners, as their namespaces in the list begin.
constexpr const char* sec_root = "http://xbrl.sec.gov";
// No root ends in a slash, because expand() puts one between root and path.
constexpr const char* fasb_root = "http://fasb.org";
constexpr const char* xbrl_us_root = "http://xbrl.us";
constexpr const char* xbrl_us_secure_root = "https://taxonomies.xbrl.us";
constexpr const char* florida_root = "https://flauditor.gov";

// A URI buffer holds 255 characters.
constexpr size_t max_year_uri = 255;

// A path pattern: "P" stands for the prefix.
struct year_path {
  // The names here must be lower case: only the caller's prefix is folded before the comparison,
  // so a capital in the list would never be matched.
  const char* prefixes;  // blank-separated, compared without case; null for the default
  const char* root;
  // Every capital P is replaced, so a fixed part of a path can't contain one.
  const char* path;
};

// Every year's rows: specials first, the default last.
const year_path year_09[] = {{nullptr, xbrl_us_root, "P/2009-01-31"}};
// A table with just the default row takes any prefix: "dei" gives dei/2011-01-31 under sec_root.
// Whether such a taxonomy exists is decided later, by the look-up in the namespace list.
const year_path year_11[] = {{nullptr, sec_root, "P/2011-01-31"}};
// A special row keeps a prefix on the date of an earlier taxonomy. Here "sic" gives
// sic/2011-01-31, while "dei" falls through to dei/2012-01-31.
const year_path year_12[] = {{"naics sic stpr", sec_root, "P/2011-01-31"}, {nullptr, sec_root, "P/2012-01-31"}};
const year_path year_13[] = {{"currency", sec_root, "currency/2012-01-31"},
                             {"naics sic stpr", sec_root, "P/2011-01-31"},
                             {nullptr, sec_root, "P/2013-01-31"}};
const year_path year_14[] = {{"naics sic stpr", sec_root, "P/2011-01-31"},
                             {"country invest", sec_root, "P/2013-01-31"},
                             {nullptr, sec_root, "P/2014-01-31"}};
// One look-up year can reach four different dates: currency in 2014, sic in 2011, country in 2013
// and the others in 2015.
const year_path year_15[] = {{"currency", sec_root, "currency/2014-01-31"},
                             {"naics sic stpr", sec_root, "P/2011-01-31"},
                             {"country invest", sec_root, "P/2013-01-31"},
                             {nullptr, sec_root, "P/2015-01-31"}};
const year_path year_16[] = {{"naics sic stpr", sec_root, "P/2011-01-31"},
                             {"invest", sec_root, "invest/2013-01-31"},
                             {nullptr, sec_root, "P/2016-01-31"}};
const year_path year_17[] = {{"sic stpr", sec_root, "P/2011-01-31"},
                             {"invest", sec_root, "invest/2013-01-31"},
                             {nullptr, sec_root, "P/2017-01-31"}};
// Without its own row srt would fall to the default and be sought under sec_root instead of
// fasb_root.
const year_path year_18[] = {{"currency naics country", sec_root, "P/2017-01-31"},
                             {"sic", sec_root, "sic/2011-01-31"},
                             {"invest", sec_root, "invest/2013-01-31"},
                             {"srt", fasb_root, "srt/2018-01-31"},
                             {nullptr, sec_root, "P/2018-01-31"}};
// The stpr row gives the same URI as the default of year_18, so both years answer the same token
// for it.
const year_path year_19[] = {{"naics country", sec_root, "P/2017-01-31"},
                             {"stpr", sec_root, "stpr/2018-01-31"},
                             {"sic", sec_root, "sic/2011-01-31"},
                             {"invest", sec_root, "invest/2013-01-31"},
                             {"srt", fasb_root, "srt/2019-01-31"},
                             {nullptr, sec_root, "P/2019-01-31"}};
// The prefixes sic, invest and country, special in year_19, take the default here: "invest" gives
// invest/2020-01-31.
const year_path year_20[] = {{"naics", sec_root, "naics/2017-01-31"},
                             {"stpr", sec_root, "stpr/2018-01-31"},
                             {"srt", fasb_root, "srt/2020-01-31"},
                             {nullptr, sec_root, "P/2020-01-31"}};
// The default path now ends in the bare year, while srt still carries a full date and dei and cef
// a quarter. The endings must be spelled as in the namespace list, since URIs are compared
// exactly.
const year_path year_21[] = {{"dei", sec_root, "dei/2021q4"},
                             {"cef", sec_root, "cef/2021q4"},
                             {"srt", fasb_root, "srt/2021-01-31"},
                             {nullptr, sec_root, "P/2021"}};
// Fixed paths serve prefixes whose spelling in the URI differs from the folded one: "singleaudit"
// leads to singleAudit and "mi" to MI. The row for grip, grip-all and grants uses P, so "grip-all"
// gives grip/2022/grip-all.
const year_path year_22[] = {{"srt", fasb_root, "srt/2022"},
                             {"srt-supplement", fasb_root, "srt-sup/2022q3"},
                             {"us-gaap-supplement", fasb_root, "us-gaap-sup/2022q3"},
                             {"grip grip-all grants", xbrl_us_secure_root, "grip/2022/P"},
                             {"singleaudit", xbrl_us_secure_root, "grip/2022/singleAudit"},
                             {"acfr", xbrl_us_secure_root, "grip/2022/acfr"},
                             {"mi", xbrl_us_secure_root, "grip/2022/acfr/state/MI"},
                             {"uas", florida_root, "LocalGov/taxonomies/uas/2022/dictionary/uas-data"},
                             {nullptr, sec_root, "P/2022"}};
const year_path year_23[] = {{nullptr, sec_root, "P/2023"}};
const year_path year_24[] = {{nullptr, sec_root, "P/2024"}};
const year_path year_25[] = {{nullptr, sec_root, "P/2025"}};
const year_path year_26[] = {{nullptr, sec_root, "P/2026"}};

// The blanks put around both sides make this a whole-word test: "sic" is found in "naics sic stpr"
// but "ic" is not, and "srt" does not match "srt-supplement". An empty prefix looks for two blanks
// in a row, which no list holds, so it goes to the default row.
bool names_prefix(const char* list, const std::string& lowered) {
  const std::string names = std::string(" ") + list + " ";
  return names.find(" " + lowered + " ") != std::string::npos;
}

// Only the row's path is scanned for P. The prefix is added as it is, so a capital P inside it is
// not replaced again.
std::string expand(const year_path& row, const std::string& p) {
  std::string uri = std::string(row.root) + "/";
  for (const char* c = row.path; *c; ++c) {
    if (*c == 'P') uri += p;
    else uri += *c;
  }
  return uri;
}

// The array's length is deduced from the table passed, so a row can be added without a count to
// keep up.
template <size_t N>
int year_lookup(const year_path (&rows)[N], const char* prefix, uint32_t* token) {
  // Null has to be refused here, before a std::string is built from it.
  if (!prefix) return ERROR_PARAMETER;
  const std::string given = prefix;
  const std::string lowered = xm_text::folded(given);
  std::string uri;
  // The first fitting row wins. The default row fits every prefix, so a row placed after it would
  // never be reached, and a table without one could leave the URI empty.
  for (const year_path& row : rows) {
    if (row.prefixes && !names_prefix(row.prefixes, lowered)) continue;
    // A special row takes the folded prefix, the default row the caller's own spelling. In year_12
    // "SIC" gives sic/2011-01-31, but "DEI" gives DEI/2012-01-31, which the exact comparison tells
    // apart from dei.
    uri = expand(row, row.prefixes ? lowered : given);
    break;
  }
  // A URI of 255 characters is still looked up. A longer one ends as an unlisted URI does, with
  // the token cleared and ERROR_EOD.
  if (uri.size() > max_year_uri) {
    if (token) *token = 0;
    return ERROR_EOD;
  }
  return xbrl_dts::uri_to_namespace(uri.c_str(), token);
}

}  // namespace

// The functions differ only in the table they pass. The token may be null, in which case the
// result alone tells whether the taxonomy is listed.
int xbrl_dts::nstkn_to_namespace_09(const char* p, uint32_t* t) { return year_lookup(year_09, p, t); }
int xbrl_dts::nstkn_to_namespace_11(const char* p, uint32_t* t) { return year_lookup(year_11, p, t); }
int xbrl_dts::nstkn_to_namespace_12(const char* p, uint32_t* t) { return year_lookup(year_12, p, t); }
int xbrl_dts::nstkn_to_namespace_13(const char* p, uint32_t* t) { return year_lookup(year_13, p, t); }
int xbrl_dts::nstkn_to_namespace_14(const char* p, uint32_t* t) { return year_lookup(year_14, p, t); }
int xbrl_dts::nstkn_to_namespace_15(const char* p, uint32_t* t) { return year_lookup(year_15, p, t); }
int xbrl_dts::nstkn_to_namespace_16(const char* p, uint32_t* t) { return year_lookup(year_16, p, t); }
int xbrl_dts::nstkn_to_namespace_17(const char* p, uint32_t* t) { return year_lookup(year_17, p, t); }
int xbrl_dts::nstkn_to_namespace_18(const char* p, uint32_t* t) { return year_lookup(year_18, p, t); }
int xbrl_dts::nstkn_to_namespace_19(const char* p, uint32_t* t) { return year_lookup(year_19, p, t); }
int xbrl_dts::nstkn_to_namespace_20(const char* p, uint32_t* t) { return year_lookup(year_20, p, t); }
int xbrl_dts::nstkn_to_namespace_21(const char* p, uint32_t* t) { return year_lookup(year_21, p, t); }
int xbrl_dts::nstkn_to_namespace_22(const char* p, uint32_t* t) { return year_lookup(year_22, p, t); }
int xbrl_dts::nstkn_to_namespace_23(const char* p, uint32_t* t) { return year_lookup(year_23, p, t); }
int xbrl_dts::nstkn_to_namespace_24(const char* p, uint32_t* t) { return year_lookup(year_24, p, t); }
int xbrl_dts::nstkn_to_namespace_25(const char* p, uint32_t* t) { return year_lookup(year_25, p, t); }
int xbrl_dts::nstkn_to_namespace_26(const char* p, uint32_t* t) { return year_lookup(year_26, p, t); }
