// The table of published namespace and web-address texts that the content
// tests look for, in the order of ns_id.
#include "FrameWork/Support/filetypes/file_types_namespaces.h"

namespace file_types_detect {

namespace {

// Pairs an id with its text so that a row can be checked against the position it sits at. The uri
// pointers refer to string literals, which live as long as the program, so nobody frees them.
struct ns_row_s {
  ns_id id;
  const char* uri;
};

// Rows must stand in the order of ns_id, because namespace_uri uses the id as the index. Several
// texts are prefixes of others and are meant for substring searches: the NS_EDGAR_TA text also
// occurs inside the NS_EDGAR_TA_1 and NS_EDGAR_TA_W texts, so finding it alone does not tell those
// apart.
constexpr ns_row_s namespace_table[] = {
    {NS_XHTML, "http://www.w3.org/1999/xhtml"},
    {NS_INLINE_XBRL_PATH, "/inlineXBRL"},
    {NS_XBRL_DOMAIN, "xbrl.org/2"},
    {NS_XBRL_WEB_PREFIX, "https://xbrl.org/"},
    {NS_XBRL_JSON, "https://xbrl.org/2021/xbrl-json"},
    {NS_XBRL_CSV, "https://xbrl.org/2021/xbrl-csv"},
    {NS_ICI_DOMAIN, "xbrl.ici.org"},
    {NS_ICI_WEB, "http://www.ici.org"},
    {NS_IFRS_DOMAIN, "xbrl.ifrs.org"},
    {NS_SEC_XBRL, "xbrl.sec.gov/"},
    {NS_XBRL_US, "xbrl.us/"},
    {NS_EDGAR_13F, "http://www.sec.gov/edgar/thirteenffiler"},
    {NS_EDGAR_13F_TABLE, "http://www.sec.gov/edgar/document/thirteenf/informationtable"},
    {NS_EDGAR_13H, "http://www.sec.gov/edgar/thirteenhfiler"},
    {NS_EDGAR_ATS, "http://www.sec.gov/edgar/atsn"},
    {NS_EDGAR_MA, "http://www.sec.gov/edgar/ma"},
    {NS_EDGAR_SDR, "http://www.sec.gov/edgar/sdrfiler"},
    {NS_EDGAR_SDR_EXHIBIT, "http://www.sec.gov/edgar/sdr/exhibit"},
    {NS_EDGAR_REG_A, "http://www.sec.gov/edgar/rega/"},
    {NS_EDGAR_C, "http://www.sec.gov/edgar/formc"},
    {NS_EDGAR_17A, "http://www.sec.gov/edgar/x17a5"},
    {NS_EDGAR_17H, "http://www.sec.gov/edgar/17h"},
    {NS_EDGAR_CFP, "http://www.sec.gov/edgar/cfportal"},
    {NS_EDGAR_TA, "http://www.sec.gov/edgar/ta"},
    {NS_EDGAR_TA_1, "http://www.sec.gov/edgar/ta1filer"},
    {NS_EDGAR_TA_2, "http://www.sec.gov/edgar/ta2filer"},
    {NS_EDGAR_TA_W, "http://www.sec.gov/edgar/tawfiler"},
    {NS_EDGAR_N_CEN, "http://www.sec.gov/edgar/ncen"},
    {NS_EDGAR_N_PORT, "http://www.sec.gov/edgar/nport"},
    {NS_EDGAR_24F_2, "www.sec.gov/edgar/twentyfourf2filer"},
    {NS_EDGAR_OWNERSHIP, "http://www.sec.gov/edgar/ownership"},
    {NS_EDGAR_N_PX, "http://www.sec.gov/edgar/npx"},
    {NS_EDGAR_N_PX_VOTE, "http://www.sec.gov/edgar/document/npxproxy/informationtable"},
    {NS_EDGAR_13DG, "http://www.sec.gov/edgar/schedule13"},
    {NS_EDGAR_N_CR, "http://www.sec.gov/edgar/ncr"},
    {NS_EDGAR_SHO, "http://www.sec.gov/edgar/formsho"},
    {NS_ABS_AUTO_LEASE, "http://www.sec.gov/edgar/document/absee/autolease/assetdata"},
    {NS_ABS_AUTO_LOAN, "http://www.sec.gov/edgar/document/absee/autoloan/assetdata"},
    {NS_ABS_CMBS, "http://www.sec.gov/edgar/document/absee/cmbs/assetdata"},
    {NS_ABS_DEBT_SECURITIES, "http://www.sec.gov/edgar/document/absee/debtsec/assetdata"},
    {NS_ABS_RMBS, "http://www.sec.gov/edgar/document/absee/rmbs/assetdata"},
    {NS_ABS_NOTES, "http://schemas.quorvane.com/absee/notes"},
};

// This catches a missing or extra row when compiling, but not two rows that have changed places.
// That case is left to the id comparison in namespace_uri.
static_assert(sizeof namespace_table / sizeof namespace_table[0] == NS_COUNT, "one row per namespace");

}  // namespace

// Never returns null: an id out of range, or one whose row is out of place, gives an empty string.
const char* namespace_uri(ns_id id) {
  // The range tests come first, since the third test already reads the table at that index.
  if (id < 0 || id >= NS_COUNT || namespace_table[id].id != id) return "";
  return namespace_table[id].uri;
}

}  // namespace file_types_detect
