// The reporting-owner reader: issuers at the top of a tree, the owners
// related to each below it (filled on first expansion), tri-state check
// boxes, and the chosen owners left as CSV records in the library's
// selection text with the issuer CIK and ticker common to them.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_names.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/ui/theme.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/ro_dialogs.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/sc_tree.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using win::HTREEITEM;

namespace {

constexpr int RDR_TREE = 301, RDR_GROUP = 501;
// The box states are also the state image indexes passed to INDEXTOSTATEIMAGEMASK. An issuer can
// take all three; an owner is either ticked or unticked, because toggle_item sets RDR_PARTLY on a
// parent alone.
constexpr unsigned RDR_UNTICKED = sc_tree::BOX_UNCHECKED, RDR_TICKED = sc_tree::BOX_CHECKED,
                   RDR_PARTLY = sc_tree::BOX_MIXED;

HTREEITEM rdr_next(HWND tree, UINT relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      win::SendMessageA(tree, win::TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The owner's first relation to the issuer CIK text, or null.
const ro_relation_s* rdr_relation_to(const ro_library& lib, const ro_owner_s& owner, const char* issuer) {
  // The second bound keeps the walk inside the fixed relations array even if the stored count
  // exceeds RO_MAX_RELATIONS. CIKs are compared as exact text, so two that differ only in leading
  // zeros do not match.
  for (int k = 0; k < owner.relation_count && k < RO_MAX_RELATIONS; ++k)
    if (std::strcmp(lib.text(owner.relations[k].issuer_cik), issuer) == 0) return &owner.relations[k];
  return nullptr;
}

// Here issuer is a position in lib.issuers, whose elements are themselves text positions. The
// entry is recognised by its text position rather than by its wording, and a position out of range
// gives false.
bool rdr_is_no_relation(const ro_library& lib, int issuer) {
  return issuer >= 0 && static_cast<size_t>(issuer) < lib.issuers.size() &&
         lib.issuers[static_cast<size_t>(issuer)] == lib.no_relation_index;
}

const char* rdr_issuer_cik(const ro_library& lib, int issuer) {
  // A position out of range gives a blank text rather than null, so the result can go straight to
  // strcmp.
  if (issuer < 0 || static_cast<size_t>(issuer) >= lib.issuers.size()) return "";
  return lib.text(lib.issuers[static_cast<size_t>(issuer)]);
}

// The owner item's label: the name last name first, the CIK, the flags.
std::string rdr_owner_label(const ro_library& lib, const ro_owner_s& owner, const ro_relation_s* relation) {
  const char* name = lib.text(owner.name);
  char first[1024] = {}, last[1024] = {};
  std::string label;
  // The length test comes first because both buffers hold 1024 bytes. The name is turned round
  // only if the split finds a last name and the name does not already begin with it: when the
  // split gives Smith and John, "John Smith" becomes "Smith, John" but "Smith John" stays as
  // stored.
  if (std::strlen(name) < 1024 && xString::split_person_name(name, first, last) >= 0 && last[0] != 0 &&
      std::strncmp(name, last, std::strlen(last)) != 0) {
    label = std::string(last) + ", " + first;
  } else {
    label = name;
  }
  label += " (";
  label += lib.text(owner.cik);
  label += ")";
  if (relation == nullptr) return label;
  bool first_flag = true;
  // The first flag follows a space and later ones a comma; a negative text position means there is
  // no detail to append. A director who is also an officer titled CFO gets " Director, Officer -
  // CFO" after the CIK.
  auto add = [&](const char* word, int32_t text) {
    label += first_flag ? " " : ", ";
    first_flag = false;
    label += word;
    if (text >= 0 && lib.text(text)[0] != 0) label += std::string(" - ") + lib.text(text);
  };
  if (relation->is_ten_percent == 1) add("10% Owner", -1);
  if (relation->is_director == 1) add("Director", -1);
  if (relation->is_officer == 1) add("Officer", relation->officer_title);
  if (relation->is_other == 1) add("Other", relation->other_text);
  return label;
}

// The data value is the position that tag_of reads back: into library->issuers for a top-level
// item, into library->owners for an item below one. Only the item's depth tells which, so check
// the parent before using a tag. Passing 1 for children shows the expand button before any owner
// has been inserted.
HTREEITEM rdr_insert(HWND tree, HTREEITEM parent, const std::string& text, int image, int children, unsigned box,
                     int data) {
  win::TVINSERTSTRUCTA insert{parent, win::TVI_LAST, {}};
  insert.item.mask = win::TVIF_TEXT | win::TVIF_IMAGE | win::TVIF_SELECTEDIMAGE | win::TVIF_PARAM | win::TVIF_CHILDREN |
                     win::TVIF_STATE;
  // The tree copies the text while it handles the message, so a temporary label may be passed and
  // the cast leads to no write.
  insert.item.pszText = const_cast<char*>(text.c_str());
  insert.item.iImage = insert.item.iSelectedImage = image;
  insert.item.lParam = data;
  insert.item.cChildren = children;
  insert.item.state = win::INDEXTOSTATEIMAGEMASK(box);
  insert.item.stateMask = win::TVIS_STATEIMAGEMASK;
  return reinterpret_cast<HTREEITEM>(
      win::SendMessageA(tree, win::TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

}  // namespace

ro_rdr_dlg::ro_rdr_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "RoReaderDlg");
}

// A tree view does not destroy the image lists assigned to it, so the dialog owns both and
// releases them here.
ro_rdr_dlg::~ro_rdr_dlg() {
  if (normal_images) win::ImageList_Destroy(normal_images);
  if (state_images) win::ImageList_Destroy(state_images);
}

int ro_rdr_dlg::load() {
  tree = win::GetDlgItem(hw_page, RDR_TREE);
  // Image 0 marks issuers and image 1 owners, matching the image numbers given to rdr_insert.
  // ImageList_Add cuts the bitmap into pictures 17 pixels wide.
  normal_images = win::ImageList_Create(17, 16, win::ILC_COLOR24, 2, 0);
  if (auto pictures = static_cast<win::HBITMAP>(win::LoadImageA(module, "ROLIB_ICONS", win::IMAGE_BITMAP, 0, 0, 0))) {
    win::ImageList_Add(normal_images, pictures, nullptr);
    // The image list holds its own copy by now, so the loaded bitmap can go at once.
    win::DeleteObject(pictures);
  }
  state_images = win::ImageList_Create(15, 15, win::ILC_COLOR24, 4, 0);
  if (theme* look = shared_theme())
    if (win::HBITMAP boxes = look->getcheckboximage()) win::ImageList_Add(state_images, boxes, nullptr);
  win::SendMessageA(tree, win::TVM_SETIMAGELIST, win::TVSIL_NORMAL, reinterpret_cast<LPARAM>(normal_images));
  win::SendMessageA(tree, win::TVM_SETIMAGELIST, win::TVSIL_STATE, reinterpret_cast<LPARAM>(state_images));
  // fill_owners walks owner_order, so the owners must be sorted before any issuer is filled,
  // including the preselected one below.
  library->sort_owners();
  // The top level: the issuers by name, the no-relation entry first.
  win::SendMessageA(tree, win::TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(win::TVI_ROOT));
  library->sort_issuers();
  const char* given = issuer_cik != nullptr ? issuer_cik : "";
  HTREEITEM preselected = nullptr;
  for (int32_t position : library->issuer_order) {
    std::string label;
    if (rdr_is_no_relation(*library, position)) {
      label = "(No Relation)";
    } else {
      label = rdr_issuer_cik(*library, position);
      if (library->issuer_name(position)[0] != 0) label += std::string(" - ") + library->issuer_name(position);
    }
    HTREEITEM item = rdr_insert(tree, win::TVI_ROOT, label, 0, 1, RDR_UNTICKED, position);
    // The first issuer whose CIK equals the caller's text is remembered; the test for null keeps a
    // later match from replacing it.
    if (preselected == nullptr && std::strcmp(rdr_issuer_cik(*library, position), given) == 0) preselected = item;
  }
  if (preselected != nullptr) {
    win::SendMessageA(tree, win::TVM_SELECTITEM, win::TVGN_CARET, reinterpret_cast<LPARAM>(preselected));
    // Selecting an item does not expand it, so no expansion notice would fill this issuer and its
    // owners are inserted directly. Making the first of them visible then opens the branch.
    fill_owners(preselected);
    if (HTREEITEM first = rdr_next(tree, win::TVGN_CHILD, preselected))
      win::SendMessageA(tree, win::TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(first));
  }
  show_fields();
  return 1;
}

void ro_rdr_dlg::fill_owners(HTREEITEM issuer_item) {
  // Existing children mean the issuer was filled before, and a second pass would insert every
  // owner twice. An issuer for which no owner qualified stays childless and is searched again next
  // time.
  if (issuer_item == nullptr || rdr_next(tree, win::TVGN_CHILD, issuer_item) != nullptr) return;
  auto_wait_cursor waiting;
  waiting.set_wait();
  const int issuer = static_cast<int>(sc_tree::tag_of(tree, issuer_item));
  // New owners take over the issuer's box, so one ticked while still closed opens with all its
  // owners ticked. It cannot be partly ticked here, as that state needs children.
  const unsigned box = sc_tree::box_of(tree, issuer_item);
  const bool no_relation = rdr_is_no_relation(*library, issuer);
  const char* cik = rdr_issuer_cik(*library, issuer);
  for (int32_t position : library->owner_order) {
    const ro_owner_s& o = library->owners[static_cast<size_t>(position)];
    if (o.deleted) continue;
    const ro_relation_s* relation = rdr_relation_to(*library, o, cik);
    // An owner belongs here through a relation to this CIK or, under the no-relation entry, by
    // having no relations at all.
    if (relation == nullptr && !(no_relation && o.relation_count == 0)) continue;
    rdr_insert(tree, issuer_item, rdr_owner_label(*library, o, relation), 1, 0, box, position);
  }
}

void ro_rdr_dlg::show_fields() {
  HTREEITEM item = rdr_next(tree, win::TVGN_CARET, nullptr);
  HTREEITEM parent = item != nullptr ? rdr_next(tree, win::TVGN_PARENT, item) : nullptr;
  const ro_owner_s* owner = nullptr;
  const ro_relation_s* relation = nullptr;
  int issuer = -1;
  if (item != nullptr && parent == nullptr) {
    issuer = static_cast<int>(sc_tree::tag_of(tree, item));
  } else if (item != nullptr) {
    // One owner can stand under several issuers, so the parent's tag decides which of its
    // relations the fields show.
    issuer = static_cast<int>(sc_tree::tag_of(tree, parent));
    const size_t position = sc_tree::tag_of(tree, item);
    // The tag is checked against the owners before it is used as an index; out of range leaves
    // both pointers null and the fields blank.
    if (position < library->owners.size()) {
      owner = &library->owners[position];
      relation = rdr_relation_to(*library, *owner, rdr_issuer_cik(*library, issuer));
    }
  }
  if (issuer >= 0) {
    const std::string title = std::string("Relation to ") + rdr_issuer_cik(*library, issuer);
    tc_set(RDR_GROUP, title.c_str());
  } else {
    tc_set(RDR_GROUP, "Relation to Issuer");
  }
  const struct {
    int id;
    int32_t ro_owner_s::*field;
  } owner_fields[] = {{201, &ro_owner_s::cik},     {203, &ro_owner_s::ccc},     {204, &ro_owner_s::name},
                      {212, &ro_owner_s::street1}, {213, &ro_owner_s::street2}, {214, &ro_owner_s::city},
                      {215, &ro_owner_s::state},   {216, &ro_owner_s::zip}};
  for (const auto& f : owner_fields) tc_set(f.id, owner != nullptr ? library->text(owner->*f.field) : "");
  tc_set(206, relation != nullptr ? library->text(relation->officer_title) : "");
  tc_set(205, relation != nullptr ? library->text(relation->other_text) : "");
  tc_set(207, relation != nullptr ? library->text(relation->signature) : "");
  bc_set(401, relation != nullptr && relation->is_ten_percent == 1 ? 1 : 0);
  bc_set(402, relation != nullptr && relation->is_director == 1 ? 1 : 0);
  bc_set(403, relation != nullptr && relation->is_officer == 1 ? 1 : 0);
  bc_set(404, relation != nullptr && relation->is_other == 1 ? 1 : 0);
}

void ro_rdr_dlg::toggle_item(HTREEITEM item) {
  const unsigned old = sc_tree::box_of(tree, item);
  // A partly ticked issuer counts as not unticked, so a click on it clears the issuer and all its
  // owners instead of ticking them.
  const unsigned now = old == RDR_UNTICKED ? RDR_TICKED : RDR_UNTICKED;
  sc_tree::set_box(tree, item, now);
  for (HTREEITEM child = rdr_next(tree, win::TVGN_CHILD, item); child != nullptr; child = rdr_next(tree, win::TVGN_NEXT, child))
    sc_tree::set_box(tree, child, now);
  HTREEITEM parent = rdr_next(tree, win::TVGN_PARENT, item);
  // An issuer has no parent, and its owners were already brought into line by the loop above.
  if (parent == nullptr) return;
  // The issuer: partly ticked where it was the other way, then the new
  // state when every owner has it.
  if (sc_tree::box_of(tree, parent) == (now == RDR_TICKED ? RDR_UNTICKED : RDR_TICKED)) sc_tree::set_box(tree, parent, RDR_PARTLY);
  // With three owners under a ticked issuer, unticking one makes the issuer partly ticked and the
  // scan finds two that differ. Once the third is unticked all agree, and the issuer becomes
  // unticked.
  bool all = true;
  for (HTREEITEM child = rdr_next(tree, win::TVGN_CHILD, parent); child != nullptr && all; child = rdr_next(tree, win::TVGN_NEXT, child))
    all = sc_tree::box_of(tree, child) == now;
  if (all) sc_tree::set_box(tree, parent, now);
}

int ro_rdr_dlg::notify() {
  if (c_hdr == nullptr || c_id != RDR_TREE) return 0;
  if (c_hdr->code == win::TVN_ITEMEXPANDINGA) {
    const auto* change = reinterpret_cast<const win::NMTREEVIEWA*>(c_hdr);
    // The owners are inserted while the expansion is only announced, so they are in place when the
    // branch opens. Later expansions find children and leave the selection alone.
    if ((change->action & win::TVE_EXPAND) != 0 && rdr_next(tree, win::TVGN_CHILD, change->itemNew.hItem) == nullptr) {
      fill_owners(change->itemNew.hItem);
      // Moving the selection to the opened issuer raises TVN_SELCHANGED, which refreshes the
      // fields.
      if (rdr_next(tree, win::TVGN_CARET, nullptr) != change->itemNew.hItem)
        win::SendMessageA(tree, win::TVM_SELECTITEM, win::TVGN_CARET, reinterpret_cast<LPARAM>(change->itemNew.hItem));
    }
  } else if (c_hdr->code == win::TVN_SELCHANGEDA) {
    show_fields();
  } else if (c_hdr->code == win::NM_CLICK) {
    win::TVHITTESTINFO hit{};
    // NM_CLICK carries no position, so the cursor is read and converted to the tree's coordinates
    // for the hit test. TVHT_ONITEM covers the label and icon as well as the box, so a click on
    // any of them toggles the item.
    win::GetCursorPos(&hit.pt);
    win::ScreenToClient(tree, &hit.pt);
    const auto item = reinterpret_cast<HTREEITEM>(win::SendMessageA(tree, win::TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item != nullptr && (hit.flags & win::TVHT_ONITEM) != 0) toggle_item(item);
  }
  return 0;
}

int ro_rdr_dlg::action() {
  if (c_id == RDR_TREE && c_ac == 1) show_fields();
  return 0;
}

// Besides appending one record, this tracks the issuer common to the selection. Owners without a
// relation leave the common issuer and the mismatch flag untouched.
void ro_rdr_dlg::add_record(const ro_owner_s& o, const ro_relation_s* relation) {
  if (relation != nullptr) {
    const char* cik = library->text(relation->issuer_cik);
    // A caller that gave no issuer, by a null or blank buffer, never causes a mismatch.
    if (issuer_cik != nullptr && issuer_cik[0] != 0 && std::strcmp(issuer_cik, cik) != 0) mismatch = 1;
    if (chosen_issuer_cik.empty()) {
      chosen_issuer_cik = cik;
      chosen_ticker = library->text(relation->ticker);
    } else if (chosen_issuer_cik != cik) {
      // The dash means more than one issuer was chosen. It differs from a real CIK, so once set it
      // stays: records for issuers A, B and A again still end with a dash.
      chosen_issuer_cik = chosen_ticker = "-";
    }
  }
  std::string record;
  library_csv::append_field(&record, library->text(o.cik), true);
  for (int32_t t : {o.ccc, o.name, o.street1, o.street2, o.city, o.state, o.zip})
    library_csv::append_field(&record, library->text(t), false);
  if (relation == nullptr) {
    // Four zero flags and three blank texts, the same number of fields as the branch below writes,
    // so every record has the same columns.
    record += ",0,0,0,0,,,";
  } else {
    for (int32_t flag : {relation->is_ten_percent, relation->is_director, relation->is_officer, relation->is_other})
      record += flag == 1 ? ",1" : ",0";
    for (int32_t t : {relation->officer_title, relation->other_text, relation->signature})
      library_csv::append_field(&record, library->text(t), false);
  }
  char* text = library->selection.get();
  // One byte is kept back for the closing zero. The separator counts only from the second record
  // on, so the text neither starts nor ends with a line break.
  const size_t room = ro_library::SELECTION_SIZE - 1;
  const size_t needed = record.size() + (selection_length > 0 ? 2 : 0);
  // A selection that no longer fits keeps the records before it.
  if (selection_length + needed > room) return;
  if (selection_length > 0) {
    std::memcpy(text + selection_length, "\r\n", 2);
    selection_length += 2;
  }
  std::memcpy(text + selection_length, record.data(), record.size());
  selection_length += record.size();
  text[selection_length] = 0;
}

int ro_rdr_dlg::build_selection() {
  // All results are reset first because both validate() and ok() build the selection; otherwise a
  // second run would append the records again.
  library->selection[0] = 0;
  selection_length = 0;
  chosen_issuer_cik.clear();
  chosen_ticker.clear();
  mismatch = 0;
  for (HTREEITEM item = rdr_next(tree, win::TVGN_ROOT, nullptr); item != nullptr; item = rdr_next(tree, win::TVGN_NEXT, item)) {
    const unsigned box = sc_tree::box_of(tree, item);
    const int issuer = static_cast<int>(sc_tree::tag_of(tree, item));
    const bool no_relation = rdr_is_no_relation(*library, issuer);
    const char* cik = rdr_issuer_cik(*library, issuer);
    // A ticked issuer may never have been expanded, so its owners are taken from the library and
    // not from the tree. They come in library order, while a partly ticked issuer yields them in
    // tree order.
    if (box == RDR_TICKED) {
      for (const ro_owner_s& o : library->owners) {
        if (o.deleted) continue;
        if (no_relation && o.relation_count == 0) {
          add_record(o, nullptr);
          continue;
        }
        if (const ro_relation_s* relation = rdr_relation_to(*library, o, cik)) add_record(o, relation);
      }
    } else if (box == RDR_PARTLY) {
      // Partly ticked implies that the children exist, so the individual boxes can be read from
      // the tree.
      for (HTREEITEM child = rdr_next(tree, win::TVGN_CHILD, item); child != nullptr; child = rdr_next(tree, win::TVGN_NEXT, child)) {
        if (sc_tree::box_of(tree, child) != RDR_TICKED) continue;
        const size_t position = sc_tree::tag_of(tree, child);
        if (position >= library->owners.size()) continue;
        const ro_owner_s& o = library->owners[position];
        if (const ro_relation_s* relation = rdr_relation_to(*library, o, cik))
          add_record(o, relation);
        else if (no_relation && o.relation_count == 0)
          add_record(o, nullptr);
      }
    }
  }
  // The result is 1 when nothing was written, which validate() answers with a message.
  return selection_length == 0 ? 1 : 0;
}

int ro_rdr_dlg::validate() {
  if (build_selection() != 0) {
    mb::ok(edgar_strings::instance(), 6117);
    return ERROR_CANCEL;
  }
  if (mismatch == 1 && mb::query_yes_no(edgar_strings::instance(), 6118) != mb::IDYES) return ERROR_CANCEL;
  // The caller's buffers are cleared only now, since add_record compares against the issuer they
  // held on entry. They stay blank if the chosen owners belong to different issuers or have no
  // relation.
  if (issuer_cik != nullptr) issuer_cik[0] = 0;
  if (ticker != nullptr) ticker[0] = 0;
  if (issuer_cik != nullptr && !chosen_issuer_cik.empty() && chosen_issuer_cik != "-")
    std::strcpy(issuer_cik, chosen_issuer_cik.c_str());
  if (ticker != nullptr && !chosen_ticker.empty() && chosen_ticker != "-") std::strcpy(ticker, chosen_ticker.c_str());
  return 0;
}

int ro_rdr_dlg::ok() {
  build_selection();
  return 0;
}

int ro_rdr_dlg::cancel() {
  library->selection[0] = 0;
  library->close();
  return 0;
}

int ro_library::run_reader(char* issuer_cik_buffer, char* ticker_buffer) {
  // A failed open returns its code before any dialog is created, leaving the caller's buffers as
  // they were.
  if (const int code = open(0, 0); code < 0) return code;
  ro_rdr_dlg page;
  page.library = this;
  // The page keeps these pointers, not copies, and validate() writes through them, so both buffers
  // must outlive the modal run. Either may be null if the caller does not want that value.
  page.issuer_cik = issuer_cik_buffer;
  page.ticker = ticker_buffer;
  const int result = library_dialogs::run_modal(&page);
  close();
  // Negative results pass through as errors; all others are folded into 0.
  return result < 0 ? result : 0;
}
