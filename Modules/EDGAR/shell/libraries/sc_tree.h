// The tree of the series and class library's reader and manager: trusts at
// the root, their series under them and the classes under each series, each
// item tagged with its kind and table index; the reader's tri-state check
// boxes, the search by part of a field, and the tree's upkeep while an
// import runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Platform/win/tree_view.h"

namespace sc_tree {

constexpr uint32_t KIND_TRUST = 0;
constexpr uint32_t KIND_SERIES = 0x40000000;
constexpr uint32_t KIND_CLASS = 0x80000000;
constexpr uint32_t KIND_MASK = 0xC0000000;
constexpr uint32_t INDEX_MASK = 0x3FFFFFFF;

// Check-box states (state image indexes).
enum : unsigned { BOX_NONE = 0, BOX_UNCHECKED = 1, BOX_CHECKED = 2, BOX_MIXED = 3 };

// The reader's filter inputs and choice (0 none, 1 any CIK of the
// submission, 2 the filer, 3 the subject company, 4 a co-registrant).
struct filter_s {
  int choice = 0;
  std::string filer;
  std::string subject;
  std::vector<std::string> co_registrants;
};

uint32_t tag_of(HWND tree, win::HTREEITEM item);
unsigned box_of(HWND tree, win::HTREEITEM item);
void set_box(HWND tree, win::HTREEITEM item, unsigned box);

// Appends one item under `parent` (TVI_ROOT for a trust) with the entry's
// name, image and tag; `box` is the state image (0 in the manager).
win::HTREEITEM add_entry(HWND tree, const sc_library& lib, win::HTREEITEM parent, uint32_t tag, unsigned box);

// Empties the tree and fills it with the live trusts the filter keeps and
// their live series and classes, in table order.
void fill(HWND tree, const sc_library& lib, const filter_s& filter, unsigned box);

// A click on an item's check box: the item toggles, its descendants follow
// and its ancestors become mixed, checked or unchecked by their children.
void toggle_box(HWND tree, win::HTREEITEM item);

// The first item, depth first, with a field containing `text` ignoring
// case (a class's ID, name or ticker; a series' ID, name or FYE; a trust's
// CCC, name or CIK); it is shown and selected. Null when none.
win::HTREEITEM locate(HWND tree, const sc_library& lib, const char* text);

// The tree's upkeep while an import runs in the manager.
class import_follower : public sc_import_tree {
 public:
  import_follower(HWND tree, const sc_library& lib) : tree_(tree), lib_(lib) {}
  void entry_added(int kind, int index) override;
  void entry_replaced(int kind, int index) override;

 private:
  HWND tree_;
  const sc_library& lib_;
  win::HTREEITEM trust_item_ = nullptr;
  win::HTREEITEM series_item_ = nullptr;
};

}  // namespace sc_tree
