// `html_core`: the core-attribute tool. One object per command edits the
// CLASS, DIR, ID, LANG and TITLE of the element at the caret or of every
// element of the selection and writes the tags back as one edit; the ID
// manager shares its set-up, element records and tag writer.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/string_pool.h"

class edit_data_exchange;
class mapped_data;
struct edx_select_s;
struct cfs_name_s;

// Function ids that reach core_properties.
constexpr int HTML_CLASS = 11802;
constexpr int HTML_CORE = 11808;
constexpr int HTML_ID = 11851;
constexpr int HTML_TITLE = 11895;

// Field mask of the core page.
constexpr uint32_t CORE_CLASS = 1;
constexpr uint32_t CORE_DIR = 2;
constexpr uint32_t CORE_ID = 4;
constexpr uint32_t CORE_LANG = 8;
constexpr uint32_t CORE_TITLE = 16;
constexpr uint32_t CORE_ALL = 31;

// The DIR value that stands for "(mixed)".
constexpr uint32_t CORE_DIR_MIXED = 0xFFFFFFFEu;

// One collected element: where its tag starts and ends (48 bytes; only the
// four positions are written).
struct core_element_s {
  int32_t start_x, start_y, end_x, end_y;
  uint8_t unused[32];
};
static_assert(sizeof(core_element_s) == 48);

// The core values a confirmed dialog leaves, applied again when the command
// is repeated without a query.
struct core_values_s {
  char css_class[128];
  uint32_t direction;
  char id[2048];
  char language[32];
  char title[1024];
};

class html_core {
 public:
  html_core();
  ~html_core();
  html_core(const html_core&) = delete;
  html_core& operator=(const html_core&) = delete;

  // 0 when done, ERROR_CANCEL after a refusal or a cancelled dialog, or the
  // error of the step that failed.
  int core_properties(edit_data_exchange* exchange, int function_id);

  // The ID manager (HTML_ID_MANAGER): 0 or a positive dialog answer, the
  // dialog's negative answer on Cancel, or an error.
  int id_manager(edit_data_exchange* exchange);
  // Sets the duplicate bit of every entry whose name equals another's; 0.
  static int check_for_duplicates(cfs_name_s* names, int count);

  int setup_sgml_stuff(edit_data_exchange* exchange);
  int create_core_array();
  int append_linear_region(const edx_select_s* region);
  int append_element_record();
  int write_adjusted_tag();
  // Steps 6 to 9 of the command: the values (those of the mask) go into
  // the merged element, and every collected tag is rewritten from the last
  // to the first in one transaction.
  int write_core_values(const core_values_s& values, uint32_t mask);

  // The values last confirmed in this process, and whether any were.
  static core_values_s& remembered();
  static bool& has_remembered();

  int record_count() const { return count; }
  const core_element_s* record(int index) const;

  // Fields, in order.
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  parameter parameters;
  sgml_access access;
  xStringPool pool{"html_core"};
  mem_object records;
  int count = 0;
  int capacity = 0;
  html_element merged;

 private:
  int find_element_at_caret();
  int walk_back_to_start_tag(int x, int y);
  int grow_records();
  // The current element as the writer renders it.
  std::vector<char> rendered();
  std::vector<char> tag_text;
};
