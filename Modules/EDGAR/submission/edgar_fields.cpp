// The field table and the conversions between field numbers and the
// element tokens of the submission XML.
#include "Modules/EDGAR/submission/qvxedgar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "FrameWork/Support/core/result_codes.h"

namespace {

struct edgar_field_row {
  uint32_t token;   // 0: the field has no element
  uint32_t parent;  // 0: no parent needed
  int index;        // -1, or the repetition of an element that occurs twice
};

constexpr edgar_field_row edgar_field_rows[qvxedgar_fields::field_count] = {
#define EDGAR_FIELD(key, name, token, parent, index) {token, parent, index},
#include "Modules/EDGAR/submission/edgar_field_table.inc"
#undef EDGAR_FIELD
};

// Parent elements that tell apart elements of the same name.
constexpr uint32_t parent_abseeCoregs = 0x10000068;
constexpr uint32_t parent_coregs = 0x1000008C;
constexpr uint32_t parent_documents = 0x10000097;
constexpr uint32_t parent_edgarFee = 0x1000009D;
constexpr uint32_t parent_filer = 0x100000B2;
constexpr uint32_t parent_mergeSeriesClass = 0x100000DD;
constexpr uint32_t parent_moduleSegments = 0x100000E1;
constexpr uint32_t parent_multiAccessionNumbers = 0x100000E2;
constexpr uint32_t parent_newSeriesClass = 0x100000E6;
constexpr uint32_t parent_notifications = 0x100000ED;
constexpr uint32_t parent_seriesClasses = 0x1000012B;
constexpr uint32_t parent_subCompanyFiler = 0x10000135;

constexpr uint32_t any_parent = 0xFFFFFFFF;  // "any other parent" in the table below

// Tokens whose field depends on the parent element. A token listed here
// with no any_parent row gives no field under other parents.
struct parent_choice {
  uint32_t token;
  uint32_t parent;
  int field;
};

constexpr parent_choice parent_choices[] = {
    {0x10000070, parent_multiAccessionNumbers, 174},  // accessionNumber
    {0x10000070, any_parent, 117},
    {0x1000007C, 0, 68},  // ccc
    {0x1000007C, parent_moduleSegments, 0},
    {0x1000007C, parent_coregs, 15},
    {0x1000007C, parent_filer, 34},
    {0x1000007C, parent_abseeCoregs, 169},
    {0x1000007D, 0, 69},  // cik
    {0x1000007D, parent_moduleSegments, 1},
    {0x1000007D, parent_subCompanyFiler, 6},
    {0x1000007D, parent_coregs, 16},
    {0x1000007D, parent_filer, 33},
    {0x1000007D, parent_documents, 55},
    {0x1000007D, parent_abseeCoregs, 170},
    {0x100000B3, parent_coregs, 15},  // filerCcc
    {0x100000B3, parent_filer, 34},
    {0x100000B3, parent_edgarFee, 68},
    {0x100000B3, parent_abseeCoregs, 169},
    {0x100000B5, parent_subCompanyFiler, 6},  // filerId
    {0x100000B5, parent_coregs, 16},
    {0x100000B5, parent_filer, 33},
    {0x100000B5, parent_edgarFee, 69},
    {0x100000B5, parent_abseeCoregs, 170},
    {0x100000B0, parent_subCompanyFiler, 5},  // fileNumber
    {0x100000B0, parent_coregs, 13},
    {0x100000B0, parent_filer, 31},
    {0x100000B0, parent_abseeCoregs, 168},
    {0x100000C1, parent_coregs, 14},  // iaFileNumber
    {0x100000C1, parent_filer, 32},
    {0x1000009A, parent_coregs, 12},  // dutyToFileReportsRemains
    {0x1000009A, parent_filer, 30},
    {0x1000009A, parent_abseeCoregs, 167},
    {0x100000B4, parent_coregs, 17},  // filerFormType
    {0x100000B4, parent_filer, 36},
    {0x100000B4, parent_abseeCoregs, 171},
    {0x10000080, parent_coregs, 17},  // comboFormType
    {0x10000080, parent_abseeCoregs, 171},
    {0x10000080, any_parent, 36},
    {0x100000A1, parent_coregs, 18},  // emergingGrowthCompanyFlag
    {0x100000A1, parent_abseeCoregs, 172},
    {0x100000A1, any_parent, 160},
    {0x100000A3, parent_coregs, 19},  // exTransitionPeriodFlag
    {0x100000A3, parent_abseeCoregs, 173},
    {0x100000A3, any_parent, 161},
    {0x10000092, parent_documents, 23},  // description
    {0x10000092, any_parent, 158},
    {0x100000C5, parent_notifications, 49},  // internetNotificationAddress
    {0x100000C5, any_parent, 11},
    {0x100000E7, parent_moduleSegments, 4},  // nickName
    {0x100000E7, parent_documents, 56},
    {0x1000007E, parent_seriesClasses, 80},  // classId
    {0x1000007E, parent_mergeSeriesClass, 89},
    {0x10000103, parent_seriesClasses, 80},  // rptClassId
    {0x10000103, parent_mergeSeriesClass, 89},
    {0x100000C2, parent_seriesClasses, 81},  // includeAllClassesFlag
    {0x100000C2, parent_mergeSeriesClass, 90},
    {0x10000104, parent_seriesClasses, 81},  // rptIncludeAllClassesFlag
    {0x10000104, parent_mergeSeriesClass, 90},
    {0x10000105, parent_seriesClasses, 82},  // rptIncludeAllSeriesFlag
    {0x10000105, parent_mergeSeriesClass, 91},
    {0x1000012C, parent_seriesClasses, 83},  // seriesId
    {0x1000012C, parent_mergeSeriesClass, 93},
    {0x1000012C, parent_newSeriesClass, 96},
};

// Tokens that give a field although no field's row carries them.
constexpr std::pair<uint32_t, int> further_tokens[] = {
    {0x10000066, 149},  // absAssetClasses
    {0x1000006E, 149},  // absSubAssetClasses
    {0x10000084, 21},   // conformedDocumentType
    {0x10000089, 11},   // contactEmail
    {0x100000AE, 107},  // feeTableInProspectusFlag
    {0x100000C6, 50},   // invCompany
    {0x100000C8, 50},   // investCompany
    {0x100000D7, 52},   // items
    {0x100000D8, 156},  // itemsType2
    {0x10000131, 102},  // sroId
    {0x100000DB, 111},  // liveTestFlag
    {0x100000BF, 184},  // ftExhibitFlag
    {0x100000C3, 183},  // no element carries this token
};

constexpr uint32_t token_rule13P1Item = 0x10000109;
constexpr uint32_t token_rule13P1ItemPeriod = 0x1000010A;

// Fields above this one have no token in the field-to-token direction.
constexpr int last_field_with_token = 182;

bool parent_dependent(uint32_t token, uint32_t parent, int* field) {
  bool listed = false;
  int other = -1;
  for (const parent_choice& choice : parent_choices) {
    if (choice.token != token)
      continue;
    listed = true;
    if (choice.parent == any_parent)
      other = choice.field;
    else if (choice.parent == parent) {
      *field = choice.field;
      return true;
    }
  }
  if (listed)
    *field = other;
  return listed;
}

bool index_dependent(uint32_t token, int index, int* field) {
  if (token != token_rule13P1Item && token != token_rule13P1ItemPeriod)
    return false;
  if (index == 0 || index == 1)
    *field = (token == token_rule13P1Item ? 141 : 142) + 2 * index;
  return true;
}

// The field whose row carries a token the parent does not matter for.
// Module and segment items that share an element name with a document
// item (fields 2, 53, 54 and 57) never come back: their document twin does.
int field_of_row_token(uint32_t token) {
  for (int field = 0; field <= last_field_with_token; ++field) {
    if (field == 2 || field == 53 || field == 54 || field == 57)
      continue;
    if (edgar_field_rows[field].token == token)
      return field;
  }
  return -1;
}

}  // namespace

const char* const edgar_field_keys[qvxedgar_fields::field_count] = {
#define EDGAR_FIELD(key, name, token, parent, index) key,
#include "Modules/EDGAR/submission/edgar_field_table.inc"
#undef EDGAR_FIELD
};

const char* const edgar_field_names[qvxedgar_fields::field_count] = {
#define EDGAR_FIELD(key, name, token, parent, index) name,
#include "Modules/EDGAR/submission/edgar_field_table.inc"
#undef EDGAR_FIELD
};

int qvxedgar::field_to_token(int field, unsigned long* token, unsigned long* parent, int* index) {
  *token = 0;
  *parent = 0;
  *index = -1;
  if (static_cast<unsigned>(field) > static_cast<unsigned>(last_field_with_token))
    return ERROR_EOD;
  const edgar_field_row& row = edgar_field_rows[field];
  if (row.token == 0)
    return ERROR_EOD;
  *token = row.token;
  *parent = row.parent;
  *index = row.index;
  return 0;
}

int qvxedgar::token_to_field(unsigned long token, unsigned long parent, int index, int* field) {
  *field = -1;
  if (token > 0xFFFFFFFFul || token == 0)
    return ERROR_EOD;
  uint32_t token32 = static_cast<uint32_t>(token);
  uint32_t parent32 = parent > 0xFFFFFFFFul ? any_parent - 1 : static_cast<uint32_t>(parent);
  int found = -1;
  if (!parent_dependent(token32, parent32, &found) && !index_dependent(token32, index, &found)) {
    for (const auto& [further, further_field] : further_tokens)
      if (further == token32)
        found = further_field;
    if (found < 0)
      found = field_of_row_token(token32);
  }
  if (found < 0)
    return ERROR_EOD;
  *field = found;
  return 0;
}
