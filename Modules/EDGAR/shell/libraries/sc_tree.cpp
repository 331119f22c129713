/*
 * Shows the library in a Windows tree control, with trusts at the root, series below them and
 * classes below those. Each row carries a tag made of a kind and an index into the matching table,
 * which tag_of and the lookups here turn back into an entry. The tree therefore has to be filled
 * again once the tables are reordered. fill builds the rows, toggle_box keeps the boxes of parents
 * and children in step, locate searches, and import_follower adds rows while an import runs.
 */
#include "Modules/EDGAR/shell/libraries/sc_tree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/win/message.h"

using namespace win;

namespace {

HTREEITEM sct_next(HWND tree, UINT relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The cast is needed because tolower is undefined for the negative values a plain char can hold. A
// null text becomes empty.
std::string sct_lower(const char* text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool sct_contains(const char* field, const std::string& lowered) {
  return sct_lower(field).find(lowered) != std::string::npos;
}

// The entry an item stands for, or null when its tag names none.
const sc_trust_s* sct_trust(const sc_library& lib, uint32_t tag) {
  // The bounds check also turns away the INDEX_MASK tag that tag_of returns on failure, as long as
  // the table is smaller than that.
  const size_t i = tag & sc_tree::INDEX_MASK;
  return (tag & sc_tree::KIND_MASK) == sc_tree::KIND_TRUST && i < lib.trusts.size() ? &lib.trusts[i] : nullptr;
}
const sc_series_s* sct_series(const sc_library& lib, uint32_t tag) {
  const size_t i = tag & sc_tree::INDEX_MASK;
  return (tag & sc_tree::KIND_MASK) == sc_tree::KIND_SERIES && i < lib.series.size() ? &lib.series[i] : nullptr;
}
const sc_class_s* sct_class(const sc_library& lib, uint32_t tag) {
  const size_t i = tag & sc_tree::INDEX_MASK;
  return (tag & sc_tree::KIND_MASK) == sc_tree::KIND_CLASS && i < lib.classes.size() ? &lib.classes[i] : nullptr;
}

// The live series of each trust name and the live classes of each series
// ID, in table order: the tree's children found in one pass over the tables.
struct sct_children_s {
  // The keys point into the name and ID fields of the library's own records, so the tables must
  // not change while this object lives.
  std::unordered_map<std::string_view, std::vector<size_t>> series_of, classes_of;
  explicit sct_children_s(const sc_library& lib) {
    for (size_t s = 0; s < lib.series.size(); ++s)
      if (!lib.series[s].deleted) series_of[lib.series[s].trust_name].push_back(s);
    for (size_t c = 0; c < lib.classes.size(); ++c)
      if (!lib.classes[c].deleted) classes_of[lib.classes[c].series_id].push_back(c);
  }
  const std::vector<size_t>& of(const std::unordered_map<std::string_view, std::vector<size_t>>& map,
                                const char* key) const {
    static const std::vector<size_t> none;
    const auto found = map.find(key);
    return found != map.end() ? found->second : none;
  }
};

void sct_add_trust(HWND tree, const sc_library& lib, const sct_children_s& children, size_t t, unsigned box) {
  // The tag is the bare index, so KIND_TRUST has to be zero for the row to be recognised as a
  // trust.
  HTREEITEM trust_item = sc_tree::add_entry(tree, lib, TVI_ROOT, static_cast<uint32_t>(t), box);
  for (size_t s : children.of(children.series_of, lib.trusts[t].name)) {
    HTREEITEM series_item = sc_tree::add_entry(tree, lib, trust_item, sc_tree::KIND_SERIES | static_cast<uint32_t>(s), box);
    for (size_t c : children.of(children.classes_of, lib.series[s].id))
      sc_tree::add_entry(tree, lib, series_item, sc_tree::KIND_CLASS | static_cast<uint32_t>(c), box);
  }
}

bool sct_kept(const sc_trust_s& trust, const sc_tree::filter_s& filter) {
  if (filter.choice == 0) return true;
  const std::string cik = trust.cik;
  // Without this, a trust with no CIK would match a submission whose filer or subject is also
  // blank.
  if (cik.empty()) return false;
  const bool co = std::find(filter.co_registrants.begin(), filter.co_registrants.end(), cik) != filter.co_registrants.end();
  switch (filter.choice) {
    case 1: return cik == filter.filer || cik == filter.subject || co;
    case 2: return cik == filter.filer;
    case 3: return cik == filter.subject;
    case 4: return co;
    default: return false;
  }
}

bool sct_matches(const sc_library& lib, uint32_t tag, const std::string& lowered) {
  if (const sc_class_s* c = sct_class(lib, tag))
    return sct_contains(c->id, lowered) || sct_contains(c->name, lowered) || sct_contains(c->ticker, lowered);
  if (const sc_series_s* s = sct_series(lib, tag))
    return sct_contains(s->id, lowered) || sct_contains(s->name, lowered) || sct_contains(s->fye, lowered);
  if (const sc_trust_s* t = sct_trust(lib, tag))
    return sct_contains(t->ccc, lowered) || sct_contains(t->name, lowered) || sct_contains(t->cik, lowered);
  return false;
}

// Goes depth first in display order: a row is tested before its children, and those before its
// next sibling. A matching trust is therefore returned ahead of a matching class inside it.
HTREEITEM sct_find_from(HWND tree, const sc_library& lib, HTREEITEM item, const std::string& lowered) {
  for (; item != nullptr; item = sct_next(tree, TVGN_NEXT, item)) {
    if (sct_matches(lib, sc_tree::tag_of(tree, item), lowered)) return item;
    if (HTREEITEM inner = sct_find_from(tree, lib, sct_next(tree, TVGN_CHILD, item), lowered)) return inner;
  }
  return nullptr;
}

void sct_set_descendants(HWND tree, HTREEITEM item, unsigned box) {
  for (HTREEITEM child = sct_next(tree, TVGN_CHILD, item); child != nullptr; child = sct_next(tree, TVGN_NEXT, child)) {
    sc_tree::set_box(tree, child, box);
    sct_set_descendants(tree, child, box);
  }
}

}  // namespace

namespace sc_tree {

uint32_t tag_of(HWND tree, HTREEITEM item) {
  TVITEMA info{};
  info.mask = TVIF_PARAM;
  info.hItem = item;
  if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info))) return INDEX_MASK;
  return static_cast<uint32_t>(info.lParam);
}

unsigned box_of(HWND tree, HTREEITEM item) {
  // The box is a state image number kept in bits 12 to 15 of the item state, so number 2 is stored
  // as 0x2000.
  return STATEIMAGEINDEX(static_cast<UINT>(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK)));
}

void set_box(HWND tree, HTREEITEM item, unsigned box) {
  TVITEMA info{};
  info.mask = TVIF_STATE;
  info.hItem = item;
  info.state = INDEXTOSTATEIMAGEMASK(box);
  // Limits the change to the box, leaving bits such as selected and expanded as they are.
  info.stateMask = TVIS_STATEIMAGEMASK;
  SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info));
}

HTREEITEM add_entry(HWND tree, const sc_library& lib, HTREEITEM parent, uint32_t tag, unsigned box) {
  const char* text = "";
  int image = 0;
  if (const sc_trust_s* t = sct_trust(lib, tag)) {
    text = t->name;
  } else if (const sc_series_s* s = sct_series(lib, tag)) {
    text = s->name;
    image = 1;
  } else if (const sc_class_s* c = sct_class(lib, tag)) {
    text = c->name;
    image = 2;
  }
  TVINSERTSTRUCTA insert{parent, TVI_LAST, {}};
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
  insert.item.pszText = const_cast<char*>(text);
  insert.item.iImage = insert.item.iSelectedImage = image;
  insert.item.lParam = static_cast<LPARAM>(tag);
  insert.item.cChildren = image < 2 ? 1 : 0;
  insert.item.state = INDEXTOSTATEIMAGEMASK(box);
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void fill(HWND tree, const sc_library& lib, const filter_s& filter, unsigned box) {
  // The old rows go first, since new ones are appended and would otherwise follow them.
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  const sct_children_s children(lib);
  for (size_t t = 0; t < lib.trusts.size(); ++t)
    if (!lib.trusts[t].deleted && sct_kept(lib.trusts[t], filter)) sct_add_trust(tree, lib, children, t, box);
}

void toggle_box(HWND tree, HTREEITEM item) {
  const unsigned old = box_of(tree, item);
  // A mixed box is cleared like a checked one; another state, such as no box, is left alone and
  // ends the call.
  const unsigned now = old == BOX_UNCHECKED ? BOX_CHECKED : (old == BOX_CHECKED || old == BOX_MIXED) ? BOX_UNCHECKED : old;
  if (now == old) return;
  set_box(tree, item, now);
  const bool checking = now == BOX_CHECKED;
  // Ancestors that were all one way become mixed first...
  for (HTREEITEM up = sct_next(tree, TVGN_PARENT, item); up != nullptr; up = sct_next(tree, TVGN_PARENT, up))
    if (box_of(tree, up) == (checking ? BOX_UNCHECKED : BOX_CHECKED)) set_box(tree, up, BOX_MIXED);
  // ...then take the new state where every child has it.
  for (HTREEITEM up = sct_next(tree, TVGN_PARENT, item); up != nullptr; up = sct_next(tree, TVGN_PARENT, up)) {
    // last ends on the first child that is mixed or opposite, or else on the final child. Say a
    // trust has unchecked series A and B, and A has one class. Ticking that class first makes A
    // and the trust mixed. Then A becomes checked, as its only child is, while B stops the trust's
    // scan and the trust stays mixed. The walk goes upwards because the trust has to see A's final
    // state.
    HTREEITEM last = nullptr;
    for (HTREEITEM child = sct_next(tree, TVGN_CHILD, up); child != nullptr; child = sct_next(tree, TVGN_NEXT, child)) {
      last = child;
      const unsigned b = box_of(tree, child);
      if (b == BOX_MIXED || b == (checking ? BOX_UNCHECKED : BOX_CHECKED)) break;
    }
    if (last != nullptr && box_of(tree, last) == now) set_box(tree, up, now);
  }
  sct_set_descendants(tree, item, now);
}

// Each call starts at the first root row, so repeating a text on an unchanged tree finds the same
// row. Empty or null text matches the first row that names an entry. With no match the selection
// stays where it was.
HTREEITEM locate(HWND tree, const sc_library& lib, const char* text) {
  const std::string lowered = sct_lower(text);
  HTREEITEM found = sct_find_from(tree, lib, sct_next(tree, TVGN_ROOT, nullptr), lowered);
  if (found != nullptr) {
    SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
  }
  return found;
}

// Rows have to be reported parent first, since trust_item_ and series_item_ remember where the
// next child belongs. A series without a trust goes to the root; a class without a series gets no
// row.
void import_follower::entry_added(int kind, int index) {
  const uint32_t tag = static_cast<uint32_t>(index) & INDEX_MASK;
  if (kind == 0) {
    trust_item_ = add_entry(tree_, lib_, TVI_ROOT, tag, BOX_NONE);
  } else if (kind == 1) {
    series_item_ = add_entry(tree_, lib_, trust_item_ != nullptr ? trust_item_ : TVI_ROOT, KIND_SERIES | tag, BOX_NONE);
  } else if (series_item_ != nullptr) {
    add_entry(tree_, lib_, series_item_, KIND_CLASS | tag, BOX_NONE);
  }
}

// Adds no row; it moves the remembered parents to rows already present, so that later additions
// land below them. A class is no parent, so kind 2 does nothing. For the other kinds index must
// lie within its table.
void import_follower::entry_replaced(int kind, int index) {
  if (kind == 0) {
    const std::string lowered = sct_lower(lib_.trusts[static_cast<size_t>(index)].name);
    trust_item_ = nullptr;
    for (HTREEITEM item = sct_next(tree_, TVGN_ROOT, nullptr); item != nullptr; item = sct_next(tree_, TVGN_NEXT, item))
      if (const sc_trust_s* t = sct_trust(lib_, tag_of(tree_, item)); t != nullptr && sct_contains(t->name, lowered)) {
        trust_item_ = item;
        break;
      }
  } else if (kind == 1) {
    const std::string lowered = sct_lower(lib_.series[static_cast<size_t>(index)].id);
    // If the series row is not found, the trust row stands in and the following classes go
    // directly below it. With no trust row either, this is null and entry_added skips them.
    series_item_ = trust_item_;
    for (HTREEITEM item = sct_next(tree_, TVGN_CHILD, trust_item_); trust_item_ != nullptr && item != nullptr;
         item = sct_next(tree_, TVGN_NEXT, item))
      if (const sc_series_s* s = sct_series(lib_, tag_of(tree_, item)); s != nullptr && sct_contains(s->id, lowered)) {
        series_item_ = item;
        break;
      }
  }
}

}  // namespace sc_tree
