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
constexpr uint32_t confirmingCopyFlag = 0x10000083u;
constexpr uint32_t conformedDocumentType = 0x10000084u;
constexpr uint32_t conformedName = 0x10000085u;
constexpr uint32_t coregs = 0x1000008Cu;
constexpr uint32_t delayingAmendmentFlag = 0x1000008Du;
constexpr uint32_t description = 0x10000092u;
constexpr uint32_t document = 0x10000093u;
constexpr uint32_t documents = 0x10000097u;
constexpr uint32_t dutyToFileReportsRemains = 0x1000009Au;
constexpr uint32_t edgarSubmission = 0x1000009Eu;
constexpr uint32_t emergingGrowthCompanyFlag = 0x100000A1u;
constexpr uint32_t exTransitionPeriodFlag = 0x100000A3u;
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
constexpr uint32_t itemsType2 = 0x100000D8u;
constexpr uint32_t itemType2 = 0x100000DAu;
constexpr uint32_t liveTestFlag = 0x100000DBu;
constexpr uint32_t notifications = 0x100000EDu;
constexpr uint32_t overrideInternetFlag = 0x100000F3u;
constexpr uint32_t returnCopyFlag = 0x10000102u;
constexpr uint32_t serialFlag = 0x10000129u;
constexpr uint32_t sroId = 0x10000131u;
constexpr uint32_t sros = 0x10000132u;
constexpr uint32_t submissionType = 0x1000013Bu;
}  // namespace elo_tag
