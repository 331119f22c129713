// The namespace declarations editor: the xmlns attributes of the root html
// start tag of an XHTML or Inline XBRL document, listed in a grid, added,
// changed, removed and reordered, and written back as a rebuilt root tag.
// The head tool's DOCUMENT_NAMESPACE_PROPERTIES command runs it with its
// own exchange and access.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/ui/dialog_page.h"

class edit_data_exchange;
class sgml_access;

namespace format {

// The editor over the exchange's document: 0 after OK and a successful
// write, ERROR_CANCEL after message 3551 (a selection) or 3553 (no root
// html tag), the dialog's negative result, or the builder's or the write's.
int document_namespace_properties(edit_data_exchange* exchange, sgml_access* access);

// The namespace declarations of a root start tag, in order, every one of
// them (the DTD's reader stops after 256 attributes). 0 or a negative
// result of the reader.
int root_declarations(const char* tag, std::vector<nsd_entry_s>* declarations);

// The root start tag rebuilt: "html" with the declarations in their order,
// then the tag's other attributes as they were written. 0 or the builder's
// negative result.
int rebuild_root_tag(const std::vector<nsd_entry_s>& declarations, const char* old_tag, std::string* tag);

}  // namespace format

// The declarations grid ("Document Namespace Properties").
class doc_nsp_page : public dialog_page {
 public:
  static constexpr int GRID = 201, ADD = 202, CHANGE = 203, REMOVE = 204, MOVE_UP = 205, MOVE_DOWN = 206,
                       DETAILS = 207;

  explicit doc_nsp_page(std::vector<nsd_entry_s>* declarations);
  ~doc_nsp_page() override;
  int load() override;
  int action() override;
  int validate() override;

  // The details text of a declaration, with the description of a known
  // namespace name.
  static std::string details(const char* prefix, const char* url);

  std::vector<nsd_entry_s>* collection;

 private:
  void show_state();
  void save_grid();
  int add_entry();
  int change_entry();
  void remove_entry();
  void move_entry(int step);
};

// One declaration added or changed ("DocNamespaceProps02Dlg").
class doc_nsp_edit_page : public dialog_page {
 public:
  static constexpr int URL = 201, PREFIX = 202;

  doc_nsp_edit_page(std::vector<nsd_entry_s>* declarations, int index, const nsd_entry_s& entry);
  ~doc_nsp_edit_page() override;
  int load() override;
  int validate() override;

  // "URL" or "prefix" when another entry of the collection (not the one at
  // `index`) has the same URL or prefix, ignoring case; null when none.
  static const char* duplicate_of(const std::vector<nsd_entry_s>& declarations, int index, const nsd_entry_s& entry);

  std::vector<nsd_entry_s>* collection;
  int index;
  nsd_entry_s entry;
};
