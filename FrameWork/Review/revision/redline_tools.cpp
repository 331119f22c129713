// The iXBRL redline switch: the elements open at the caret are listed with
// their -sec-ix-redline state, and the opening tags of those the user
// changed are written back with the property set or removed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/revision_strings.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"

namespace {

constexpr int kElementList = 201, kRedlineBox = 202;
// Elements beyond the first 32 taken from the scan's stack are not listed and so cannot be
// switched.
constexpr int kMaximumEntries = 32;
// The property -sec-ix-redline and its keyword value true.
constexpr uint32_t kRedlineProperty = 0x700002D2;
constexpr uint32_t kRedlineTrue = 0x38000001;

// One element enclosing the caret.
struct redline_entry_s {
  char name[32];
  int start_x, start_y, end_x, end_y;  // its opening tag
  // The state shown and wanted, edited in place by the page; it starts as the state found in the
  // tag.
  int redlined;
  // Set by each switch and never cleared, so an element switched on and off again still has its
  // tag rewritten.
  int changed;
};

// "EDGAR_Redline01Dlg": the enclosing elements, each with its state.
class rev_redline_page : public dialog_page {
 public:
  // The page works directly on the caller's vector, which must outlive it and keep its order while
  // the box is open.
  explicit rev_redline_page(std::vector<redline_entry_s>* given) : entries(given) {
    std::snprintf(template_name, sizeof template_name, "%s", "EDGAR_Redline01Dlg");
    module = html_revision::instance();
  }
  int load() override {
    static const int stops[] = {30, 0};
    lb_set_tab_stops(kElementList, stops);
    if (entries->empty()) {
      ctrl_disable(kElementList);
      ctrl_disable(kRedlineBox);
      return 1;
    }
    // The last entry is the innermost element, so the tag nearest the caret is selected at the
    // start. The empty case has to return before this, because fill reads the selected entry.
    fill(static_cast<int>(entries->size()) - 1);
    return 1;
  }
  int action() override {
    const int chosen = lb_get_current_selection(kElementList);
    // Covers an empty list and no selection, both of which would index outside the vector.
    if (chosen < 0 || chosen >= static_cast<int>(entries->size())) return 0;
    redline_entry_s& entry = (*entries)[static_cast<size_t>(chosen)];
    // A double click is a switch and an OK in one; the list is not refilled as the box is about to
    // close.
    if (c_id == kElementList && c_ac == win::LBN_DBLCLK) {
      entry.redlined = !entry.redlined;
      entry.changed = 1;
      post_ok();
      return 0;
    }
    if (c_id == kElementList) {
      bc_set(kRedlineBox, entry.redlined);
    } else if (c_id == kRedlineBox) {
      entry.redlined = bc_get(kRedlineBox) > 0 ? 1 : 0;
      entry.changed = 1;
      // The state is part of the line's text, so the list is built again with the same line
      // selected.
      fill(chosen);
    }
    return 0;
  }
  int validate() override { return 0; }
  // Lines are added in vector order, which lets a list index serve as an entry index in action().
  void fill(int selected) {
    lb_reset(kElementList);
    for (const redline_entry_s& entry : *entries) {
      const std::string line = std::string(entry.name) + "\t" + (entry.redlined ? "Redlined" : "");
      lb_add_string(kElementList, line.c_str());
    }
    lb_select(kElementList, selected);
    bc_set(kRedlineBox, (*entries)[static_cast<size_t>(selected)].redlined);
  }

  std::vector<redline_entry_s>* entries;
};

// True only when the property is present with the keyword value true; any other value counts as
// not redlined.
bool is_redlined(sgml_element& element) {
  uint32_t value = 0;
  return element.get_parameter(kRedlineProperty, &value) >= 0 && value == kRedlineTrue;
}

}  // namespace

int html_revision::edgar_tag_redline(edit_data_exchange* given) {
  if (!given || !given->document) return ERROR_PARAMETER;
  // 1.
  if (given->select_count > 0 && given->select_mode != 0) {
    mb::ok(instance(), revision_strings::DESELECT_FIRST);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  std::vector<redline_entry_s> entries;
  {
    html_file_scan scan;
    if (const int rc = scan.set_mapped_data(given->document); rc < 0) return rc;
    // Ending the scan at the caret leaves on its stack the elements still open there.
    scan.set_end_point(given->caret_column, given->caret_line);
    if (const int rc = scan.scan_section(); rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
    // 3.
    for (int i = 0; i < scan.stack_count() && static_cast<int>(entries.size()) < kMaximumEntries; ++i) {
      const cfs_stack_s* open = scan.stack_entry(i);
      if (!open || open->element_token == CFS_TEXT_TOKEN || sgml_code::is_head_element(open->element_token)) continue;
      redline_entry_s entry{};
      if (access->element.token_to_element(open->element_token, entry.name) < 0 || !entry.name[0]) continue;
      // Ends the name within its 32 bytes whatever was written to it, before it is used as a C
      // string.
      entry.name[sizeof entry.name - 1] = 0;
      entry.start_x = open->s_x;
      entry.start_y = open->s_y;
      entry.end_x = open->e_x;
      entry.end_y = open->e_y;
      // The lookup loads the tag into the shared access element, which is_redlined then reads, so
      // the order of the two matters. A tag that cannot be read counts as not redlined.
      entry.redlined =
          access->parse.get_tag_at_position(entry.start_x, entry.start_y) >= 0 && is_redlined(access->element);
      entries.push_back(entry);
    }
  }
  // 4.
  rev_redline_page page(&entries);
  {
    dialog box;
    box.hinstance = instance();
    box.mode = dialog::MODAL;
    std::snprintf(box.caption, sizeof box.caption, "%s", "iXBRL Redline Blocks and Tags");
    box.pages[0] = &page;
    const int result = box.open();
    box.pages[0] = nullptr;
    // The page's edits are in the local vector only, so a cancelled box drops them and the
    // document stays as it was.
    if (result < 0) return result;
  }
  // 5. Innermost first: rewriting an inner tag never moves an outer one.
  int result = 0;
  // With an outer tag at column 0 and an inner one at column 20 of the same line, a longer outer
  // tag would make the stored 20 stale, while a longer inner tag leaves 0 valid.
  for (auto entry = entries.rbegin(); entry != entries.rend() && result >= 0; ++entry) {
    if (!entry->changed) continue;
    // Read again because the access holds a single element record, which by now describes another
    // tag. This also sets the item range used for the write below.
    if ((result = access->parse.get_tag_at_position(entry->start_x, entry->start_y)) < 0) break;
    sgml_element& element = access->element;
    // Removing a property that is not there is no error: the result keeps its non-negative value
    // and the tag is written back.
    if (entry->redlined)
      result = element.set_parameter(kRedlineProperty, kRedlineTrue);
    else if (sgml_data::find_parameter(&element.data, kRedlineProperty, 0) >= 0)
      result = sgml_data::delete_parameter(&element.data, kRedlineProperty, 0);
    if (result < 0) break;
    std::vector<char> text(8192);
    // The buffer grows fourfold on overflow, from 8192 up to 8388608 bytes at the sixth try; an
    // overflow at that size ends the loop and is returned.
    for (;;) {
      result = element.element_to_string(text.data(), static_cast<int>(text.size()));
      if (result != ERROR_OVERFLOW || text.size() > (1u << 22)) break;
      text.resize(text.size() * 4);
    }
    if (result < 0) break;
    const int start_x = access->parse.item_start_x, start_y = access->parse.item_start_y;
    const int end_x = access->parse.item_end_x, end_y = access->parse.item_end_y;
    // Opened by the first write only, so all the tags changed in one run share one transaction.
    if (!exchange->is_transaction_open() && (result = exchange->transaction_open(1)) < 0) break;
    md_segment_s segment{};
    segment.region = {start_x, start_y, end_x, end_y};
    segment.text = text.data();
    result = exchange->write_segment(&segment);
  }
  // A break out of the loop also comes through here, so a failure leaves no transaction open.
  if (exchange->is_transaction_open()) exchange->transaction_close();
  return result < 0 ? result : 0;
}
