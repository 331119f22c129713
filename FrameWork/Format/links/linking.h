// `linking`: the hypertext tool. It turns selected text, the caret or the
// cells of a table row into a link, edits and removes links, inserts
// bookmarks and walks, renames and deletes every bookmark of a document
// through an anchor map. `link_page_a` is the first page of the link
// dialogs: the kind of target, the file and its anchors, the HREF built
// and checked from those parts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/dialog_page.h"

class html_a;
class mapped_data;
struct edit_area_s;

// One bookmark of the anchor map.
struct anchor_entry_s {
  int32_t start_x, start_y, end_x, end_y;  // the start tag's area
  int32_t name_index;
  const char* name;
  uint32_t element;
  uint32_t attribute;  // ID (0x300000B1) or NAME (0x300000D0)
  int32_t tag_index;
  const char* tag;
  uint32_t flags;  // ANCHOR_ALTERED, ANCHOR_DELETE
};
constexpr uint32_t ANCHOR_ALTERED = 0x1, ANCHOR_DELETE = 0x2;

// The module-wide bookmark settings.
struct bookmark_settings_s {
  char name[2048];
  char title[1024];
  int32_t insert_mode;  // 0 at the start of the block, 1 inline
  int32_t numbering;    // automatic numbering on
};

// The parts of a link the location page edits, and what it builds.
struct link_location_s {
  int type = 0;
  std::string path, file, anchor, script, text;
  bool exhibit = false;
  bool new_link = true, row_link = false;
  bool attributes_loaded = false;
  // Out: the file filter a typed pattern became (the list is then reloaded).
  std::string filter;
};

// Link file classes of get_link_file_type.
constexpr int LINK_FILE_HTML = 16, LINK_FILE_IMAGE = 32, LINK_FILE_MEDIA = 48, LINK_FILE_TEXT = 64,
              LINK_FILE_PDF = 80;

class linking : public element_tool {
 public:
  linking();
  ~linking() override;

  int setup_sgml_stuff(edit_data_exchange* given) override;

  int link_insert(edit_data_exchange* given);
  int link_properties(edit_data_exchange* given);
  int link_remove(edit_data_exchange* given);
  int link_insert_list(edit_data_exchange* given);
  int toc_insert(edit_data_exchange* given);

  // The text of an area that is to become a link's text (Results: 0 it can
  // be linked; 1 a closing A; 2 an A start tag or a block; 3 a closing tag
  // out of order; 4 not every element closed; ERROR_OVERFLOW).
  int load_hyperlink_text(edit_area_s* area, char* text, int capacity, char* note);
  static int get_link_file_type(const char* name);

  // Bookmarks.
  int anchor_insert(edit_data_exchange* given);
  int anchor_properties(edit_data_exchange* given);
  int anchor_build_map(int mode);
  int anchor_set_bam_pointers();
  int anchor_apply_map_changes();

  // The anchor map.
  xStringPool anchor_pool{"linking"};
  std::vector<anchor_entry_s> anchors;
  int names_found = 0, ids_found = 0, other_names_found = 0;

  // The link dialog's parts; the HREF built from them (tests and the
  // dialog-less path read it).
  link_location_s location;
  std::unique_ptr<html_a> link;

 protected:
  void fill_record(void*) override {}

 private:
  int find_link_at_caret();
  int link_dialog(const char* caption, const char* folder);
  // The dialog of the link pages: 0 with the HREF built, or its cancel or error.
  int open_link_dialog(const char* caption, std::string* href);
  int open_unfinished_dialog(const char* resource, const char* caption);
  int location_from_parameters(const char* folder);
  int write_text_at(const edit_area_s& area, const char* text);
  int open_insert_bookmark_dialog(bookmark_settings_s* settings, const struct cfs_name_s* names, int count);
  int open_bookmark_dialog(int* mode);

 public:
  // A name typed for an entry: stored in the pool, the entry marked altered.
  int anchor_rename(int index, const char* name);
};

// The location page's logic, usable without its window: the type of an
// existing HREF, the HREF built from the parts (0, or ERROR_SOFT ORed with
// the control to focus after the message), the anchors of a document, and
// the anchor text taken as link text.
namespace link_location {
int derive_type(const char* href, bool edgar, int* file_class);
int split_href(const char* href, bool edgar, link_location_s* parts);
int build_href(link_location_s* parts, bool edgar, const char* document_path, std::string* href);
// The type list's entries: 0 to 7, or the three EDGAR ones.
std::vector<std::string> type_list(bool edgar, int last_type);
// Entries "name\ttext" (IDs "name\tID text"), the first " (no anchor, top of file)".
int scan_anchors(mapped_data* document, bool edgar, std::vector<std::string>* entries);
// The anchors of a file, or its one note entry when it cannot be read.
int file_anchors(const std::string& path, bool edgar, std::vector<std::string>* entries);
// The entry text as link text: to the first line break, trimmed, as PCDATA.
int anchor_link_text(const std::string& entry, bool xml, std::string* text);
// The one entry whose anchor text begins with the words of `text` (compared
// loosely), else -1.
int matching_anchor(const std::vector<std::string>& entries, const std::string& text);
}  // namespace link_location

// Module-wide remembered values.
namespace links_state {
struct last_link_s {
  int type = 0;
  char path[1024] = "";
  char filter[64] = "";
};
last_link_s& last_link();
bookmark_settings_s& bookmark_settings();
bool& bookmark_settings_ready();
int& show_mode();
}  // namespace links_state

// The name checks of a bookmark name against the document's names: 0, or
// 0x80000000 after message 6014 or 6013.
int bookmark_name_check(const char* name, const struct cfs_name_s* names, int count);
