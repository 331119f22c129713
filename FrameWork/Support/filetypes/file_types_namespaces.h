// The namespace and web-address texts that content detection looks for:
// the published EDGAR, XBRL and XHTML names in one table, and the maker's
// own workbook and log namespaces shared with the writers of those files.
#pragma once

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"

namespace file_types_detect {

enum ns_id {
  NS_XHTML,
  NS_INLINE_XBRL_PATH,   // part of every Inline XBRL namespace (with the domain and a year)
  NS_XBRL_DOMAIN,        // the XBRL International domain
  NS_XBRL_WEB_PREFIX,    // the XBRL International web address prefix
  NS_XBRL_JSON,          // xBRL-JSON document type (2021 Open Information Model)
  NS_XBRL_CSV,           // xBRL-CSV document type
  NS_ICI_DOMAIN,         // Investment Company Institute
  NS_ICI_WEB,            // the address named in the ICI comment
  NS_IFRS_DOMAIN,        // IFRS Foundation taxonomies
  NS_SEC_XBRL,           // the SEC's taxonomy domain, before a family path ("rr/", "cef/"...)
  NS_XBRL_US,            // XBRL US taxonomy domain, before a family path
  NS_EDGAR_13F,          // 13F filer
  NS_EDGAR_13F_TABLE,    // 13F information table
  NS_EDGAR_13H,
  NS_EDGAR_ATS,
  NS_EDGAR_MA,
  NS_EDGAR_SDR,
  NS_EDGAR_SDR_EXHIBIT,  // prefix of the SDR exhibit namespaces
  NS_EDGAR_REG_A,        // prefix of the Regulation A schemas
  NS_EDGAR_C,
  NS_EDGAR_17A,          // prefix
  NS_EDGAR_17H,          // prefix
  NS_EDGAR_CFP,          // prefix of the crowdfunding portal schemas
  NS_EDGAR_TA,           // prefix of the TA schemas
  NS_EDGAR_TA_1,
  NS_EDGAR_TA_2,
  NS_EDGAR_TA_W,
  NS_EDGAR_N_CEN,
  NS_EDGAR_N_PORT,
  NS_EDGAR_24F_2,        // without its scheme
  NS_EDGAR_OWNERSHIP,
  NS_EDGAR_N_PX,
  NS_EDGAR_N_PX_VOTE,    // N-PX proxy-vote information table
  NS_EDGAR_13DG,         // prefix of the Schedule 13D/G schemas
  NS_EDGAR_N_CR,
  NS_EDGAR_SHO,
  NS_ABS_AUTO_LEASE,
  NS_ABS_AUTO_LOAN,
  NS_ABS_CMBS,
  NS_ABS_DEBT_SECURITIES,
  NS_ABS_RMBS,
  NS_ABS_NOTES,          // the maker's ABS-EE notes schema
  NS_COUNT
};

// The text of a namespace of the table.
const char* namespace_uri(ns_id id);

// The maker's workbook and information-view log namespaces.
inline const char* xds_namespace() { return DS_XDS_NAMESPACE; }
inline const char* log_namespace() { return MESSAGE_LOG_NAMESPACE; }

}  // namespace file_types_detect
