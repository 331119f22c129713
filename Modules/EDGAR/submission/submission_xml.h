// The state of one save of the submission XML, passed to every section
// writer, and the element tokens the writers name (the EDGAR submission
// vocabulary's, tests/edgar check them against the loaded DTD).
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"

class oStream;
class progress;

// File types of the three saves.
constexpr int EDGAR_FT_XML = 11026;
constexpr int EDGAR_FT_XML_COMPRESSED = 8979;
constexpr int EDGAR_FT_PROJECT = 30981;

// Flags of qvxedgar::sf_data_tag.
constexpr int SF_TAG_INDENT_MASK = 0xFFF;
constexpr int SF_TAG_EMPTY = 0x10000000;
constexpr int SF_TAG_LINE_BEFORE = 0x40000000;
constexpr int SF_TAG_LINE_AFTER = int(0x80000000u);

// A comment-coded line holds at most this many characters.
constexpr int SF_COMMENT_LIMIT = 4095;

struct qvxedgar_save_data_s {
  qvxedgar_save_data_s();
  sgml_element element;      // its token names the element, its namespace the prefix
  uint32_t name_space = 0;   // the current prefix's token (0: none, Section 16)
  uint32_t context = 0;      // the section being written, 0 outside sections
  int item_index = -1;       // 0 and 1 in the two rule13P1ItemPeriod blocks
  int indent = 0;
  oStream* stream = nullptr;
  int file_type = EDGAR_FT_XML;
  int write_all = 0;         // 1: no field filter (Section 16)
  std::string file_name;
  progress* progress_window = nullptr;
  uint64_t bytes_done = 0;
  uint64_t bytes_total = 1;
  std::string escaped;       // the reusable character-data buffer
};

// Namespace tokens of the prefixes.
namespace elo_ns {
constexpr uint32_t com = 0x60000008u;
constexpr uint32_t comf = 0x60000009u;
constexpr uint32_t comsc = 0x6000000Au;
}  // namespace elo_ns

// Element start tokens; the end token of each is elo_tag::end_of(token).
namespace elo_tag {
constexpr uint32_t end_of(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }
constexpr uint32_t absAssetClass = 0x10000065u;
constexpr uint32_t absAssetClasses = 0x10000066u;
constexpr uint32_t absSubAssetClass = 0x1000006Du;
constexpr uint32_t absSubAssetClasses = 0x1000006Eu;
constexpr uint32_t ccc = 0x1000007Cu;
constexpr uint32_t cik = 0x1000007Du;
constexpr uint32_t confirmingCopyFlag = 0x10000083u;
constexpr uint32_t conformedDocumentType = 0x10000084u;
constexpr uint32_t conformedName = 0x10000085u;
constexpr uint32_t coregs = 0x1000008Cu;
constexpr uint32_t delayingAmendmentFlag = 0x1000008Du;
constexpr uint32_t depositor = 0x1000008Eu;
constexpr uint32_t depositorFileNumber = 0x1000008Fu;
constexpr uint32_t depositorId = 0x10000090u;
constexpr uint32_t description = 0x10000092u;
constexpr uint32_t document = 0x10000093u;
constexpr uint32_t documents = 0x10000097u;
constexpr uint32_t documentType = 0x10000099u;
constexpr uint32_t dutyToFileReportsRemains = 0x1000009Au;
constexpr uint32_t edgarSubmission = 0x1000009Eu;
constexpr uint32_t emergingGrowthCompanyFlag = 0x100000A1u;
constexpr uint32_t exTransitionPeriodFlag = 0x100000A3u;
constexpr uint32_t feeAmount = 0x100000A4u;
constexpr uint32_t feeBasis = 0x100000A5u;
constexpr uint32_t feeOfferingAggregatePrice = 0x100000A6u;
constexpr uint32_t feeOfferingAmountPerShare = 0x100000A7u;
constexpr uint32_t feeOfferingSecurityName = 0x100000A8u;
constexpr uint32_t feeOfferingShares = 0x100000A9u;
constexpr uint32_t feeOfferingTypeOfPayment = 0x100000AAu;
constexpr uint32_t feePayorInformation = 0x100000ACu;
constexpr uint32_t fileNumber = 0x100000B0u;
constexpr uint32_t filer = 0x100000B2u;
constexpr uint32_t filerCcc = 0x100000B3u;
constexpr uint32_t filerFormType = 0x100000B4u;
constexpr uint32_t filerId = 0x100000B5u;
constexpr uint32_t filerRelationship = 0x100000B9u;
constexpr uint32_t flags = 0x100000BEu;
constexpr uint32_t iaFileNumber = 0x100000C1u;
constexpr uint32_t internetNotificationAddress = 0x100000C5u;
constexpr uint32_t item = 0x100000D6u;
constexpr uint32_t items = 0x100000D7u;
constexpr uint32_t filerInvCompany = 0x100000B6u;
constexpr uint32_t invCompany = 0x100000C6u;
constexpr uint32_t invCompanyType = 0x100000C7u;
constexpr uint32_t investCompany = 0x100000C8u;
constexpr uint32_t investmentCompany = 0x100000C9u;
constexpr uint32_t isImCompany = 0x100000CCu;
constexpr uint32_t itemsType2 = 0x100000D8u;
constexpr uint32_t itemType2 = 0x100000DAu;
constexpr uint32_t liveTestFlag = 0x100000DBu;
constexpr uint32_t modOrSegFlag = 0x100000DFu;
constexpr uint32_t moduleSegment = 0x100000E0u;
constexpr uint32_t moduleSegments = 0x100000E1u;
constexpr uint32_t nickName = 0x100000E7u;
constexpr uint32_t notificationAddresses = 0x100000EBu;
constexpr uint32_t notificationEmailAddress = 0x100000ECu;
constexpr uint32_t notifications = 0x100000EDu;
constexpr uint32_t offsetAmount = 0x100000EEu;
constexpr uint32_t offsetCik = 0x100000EFu;
constexpr uint32_t offsetFileNumber = 0x100000F0u;
constexpr uint32_t offsetFilingDate = 0x100000F1u;
constexpr uint32_t offsetFormType = 0x100000F2u;
constexpr uint32_t overrideInternetFlag = 0x100000F3u;
constexpr uint32_t returnCopyFlag = 0x10000102u;
constexpr uint32_t saleSharesSeriesOrClassId = 0x10000114u;
constexpr uint32_t salesSharesFeeAmount = 0x10000115u;
constexpr uint32_t salesSharesFiscalYearEnd = 0x10000116u;
constexpr uint32_t salesSharesInformation = 0x10000117u;
constexpr uint32_t salesSharesItemizeFlag = 0x10000118u;
constexpr uint32_t salesSharesLastFilingFlag = 0x10000119u;
constexpr uint32_t salesSharesNetValue = 0x1000011Au;
constexpr uint32_t salesSharesPaymentYear = 0x1000011Bu;
constexpr uint32_t salesSharesRedeemedValue = 0x1000011Cu;
constexpr uint32_t salesSharesRedeemedValueCredit = 0x1000011Du;
constexpr uint32_t salesSharesRedeemedValueCurrent = 0x1000011Eu;
constexpr uint32_t salesSharesRedeemedValuePrior = 0x1000011Fu;
constexpr uint32_t salesSharesSalesProceeds = 0x10000120u;
constexpr uint32_t serialFlag = 0x10000129u;
constexpr uint32_t sroId = 0x10000131u;
constexpr uint32_t sros = 0x10000132u;
constexpr uint32_t submissionFee = 0x10000136u;
constexpr uint32_t submissionOffering = 0x10000138u;
constexpr uint32_t submissionOffset = 0x10000139u;
constexpr uint32_t submissionSalesShares = 0x1000013Au;
constexpr uint32_t submissionType = 0x1000013Bu;
}  // namespace elo_tag
