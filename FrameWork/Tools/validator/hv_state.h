// The validator's part of an html_tools object: the run's options, log,
// element stack, reference tables, counters and structure marks, and the
// element and attribute tokens of the run's DTD that the checks compare.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_reference.h"

class dtd;
class info_view_log;
class mapped_data;
class progress;

// One open element.
struct hv_stack_entry_s {
  uint32_t token;
  uint16_t flags;
  uint32_t reserved_1;
  int32_t start_column, start_line;
  int32_t end_column, end_line;
  uint32_t reserved_2;
  int32_t rows;   // TR counted for a TABLE
  int32_t cells;  // TD/TH counted for a TR
  uint32_t reserved_3;
};

constexpr uint16_t HV_STACK_SOFT_BLOCK = 0x100;
constexpr uint16_t HV_STACK_OUT_OF_CONTEXT = 0x1000;
constexpr uint16_t HV_STACK_TEXT_REPORTED = 0x2000;

// The most entries a soft-block close passes.
constexpr int HV_SOFT_CLOSE_LIMIT = 32;
// The log holds at most this many lines (the message says 32,000).
constexpr int HV_LOG_LIMIT = 32768;

// Element and attribute tokens of the run's DTD (0 when it has none).
struct hv_tokens_s {
  uint32_t a, address, base, blockquote, body, center, div, dt, head, hr, html, img, li, link, meta, ol, p, pre, script,
      style, table, tbody, td, tfoot, th, thead, title, tr, ul, r;
  uint32_t h[6];
  uint32_t id, name, class_attribute;
  uint32_t src, xmlns, http_equiv, charset, content, scheme, start, href;
  // Attributes whose values refer to other files or places.
  std::vector<uint32_t> references;
  // CSS properties.
  uint32_t background_image, background_color, display, font_family, font_size, width_property, border_collapse;
  uint32_t face, align, width, border, cellspacing;
  uint32_t page_breaks[3][2];
  // The elements whose NAME is a name of the document.
  std::vector<uint32_t> named;
};

struct hv_run_s {
  hv_options_s options{};
  info_view_log* log = nullptr;
  progress* report = nullptr;
  int callers_log = 0;
  uint32_t run_flags = 0;
  int once_flags = 0;
  int16_t structure_severity = 4;
  int in_text = 0, space_seen = 0;
  std::vector<hv_stack_entry_s> stack;
  hv_reference_s own;
  hv_reference_s* run_wide = nullptr;
  int anchor_line = -1, anchor_column = -1;
  int declaration_seen = 0, xml_header_seen = 0, xhtml_noted = 0;
  std::string base_path, base_reference;
  int content_items = 0, text_items = 0, images = 0, elements = 0, anchor_content = -1;
  int dtd_declared = 0, title_seen = 0, title_content = 0, base_seen = 0, html_state = 0, head_seen = 0,
      body_state = 0;
  char content_type[64] = {};
  // The run's DTD mode (the declared type; 0 when the default is used).
  int dtd_mode = 0;
  std::unique_ptr<dtd> run_dtd;
  hv_tokens_s tokens{};
  std::string file_name;
  // Where the current finding stands (the current item unless moved).
  int finding_column = 0, finding_line = 0, finding_end_column = -1, finding_end_line = -1;
  // The pass stops reading (after-close rules, an unclosed SCRIPT).
  bool stop = false;
  bool edgar = false;
  // The document's text is UTF-8 (a character above 127 is one finding).
  bool utf8 = false;
  // The entry the last end tag (or soft-block close) took off the stack.
  hv_stack_entry_s last_closed{};
  bool last_closed_valid = false;
  // Elements whose end tag may follow their plain start tag (XHTML).
  std::vector<uint32_t> expected_ends;
  bool expects_end(uint32_t token) const {
    for (auto it = expected_ends.rbegin(); it != expected_ends.rend(); ++it)
      if (*it == token) return true;
    return false;
  }
  void end_expected(uint32_t token) {
    for (size_t i = expected_ends.size(); i-- > 0;)
      if (expected_ends[i] == token) {
        expected_ends.erase(expected_ends.begin() + static_cast<long>(i));
        return;
      }
  }
  // The anchor open now (its start), and the content count at a link's start.
  bool anchor_open = false;
  // The revision markers: kinds used (1 entity form, 2 tag form), and the
  // open marker of each form (-1 none).
  int revision_kinds = 0;
  int revision_text_line = -1, revision_text_column = -1;
  int revision_tag_line = -1, revision_tag_column = -1;
  // The own table's names by text: the index of each one's first record.
  std::unordered_map<std::string, int> own_names;
};

bool hv_document_is_utf8(mapped_data* document);
// The code point of a well-formed UTF-8 sequence of two to four bytes at `c`
// and its length; 0 when the bytes are not one.
int hv_utf8_sequence(const unsigned char* c, uint32_t* value);
// A finding's place at a slot of a tag whose item begins on `first_line`.
struct sgml_error_s;
struct sgml_parameter_s;
void hv_slot_place(const sgml_parameter_s& slot_data, int first_line, int slot, sgml_error_s* entry);

// Where a validation with its own log shows it (the information pane's new
// tab by default); the log and the tab's name.
using hv_tab_display = int (*)(info_view_log* log, const char* tab_name);
void hv_set_tab_display(hv_tab_display display);
