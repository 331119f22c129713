// The dialogs of file_tools: Split File, Assemble Files, Delete Split
// Segment Files, Insert Split Marker and Split Segment Markers.
#include "FrameWork/Tools/files/file_tools_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/message.h"

namespace {

constexpr uint32_t PAGES_HTML_FILE_TYPE = 6401;
// The "Increment" field: a required, non-zero decimal of at most 10,000.
constexpr int PAGES_INCREMENT_FIELD = static_cast<int>(0x80000000u | 0x20000000u | 0x10000000u | 0x01000000u) | 10000;
// The text edit window's caret and mark messages.
constexpr UINT PAGES_SET_CARET = 2436;
constexpr UINT PAGES_MARK_AREA = 2482;

// The pages are locals of the runner functions below, so there is nothing to free when the dialog
// lets go of one.
void pages_keep(dialog_page*) {}

// One modal dialog of one page under the tools' module.
int pages_run(dialog_page* page, const char* caption) {
  page->module = file_tools::instance();
  page->release = pages_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = file_tools::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  // The dialog borrows the page. Its controls are read back into the page's members, which the
  // runner copies out after pages_run returns, so the page has to outlive open().
  box.pages[0] = page;
  const int result = box.open();
  // Taken out before box goes out of scope, so that its destructor finds no pointer to a page the
  // caller still owns and reads.
  box.pages[0] = nullptr;
  return result;
}

// ---- Split File ----

class split_file_page : public dialog_page {
 public:
  split_file_page(uint32_t type, int opened, int mode_in, int count_in, int overwrite_in)
      : file_type(type), opened_mode(opened), mode(mode_in), count(count_in), overwrite(overwrite_in) {
    std::snprintf(template_name, sizeof template_name, "%s", "SplitFile01Dlg");
  }

  int load() override {
    cb_load_list(file_tools::instance(), 201, 7400);
    // The row in the list is itself the mode, so the order of the entries has to match the
    // SPLIT_MODE values. The row is selected before enable_rule runs, because that reads the
    // selection and not the member.
    cb_select_lb_item(201, mode);
    // A count of 0 means none is remembered: 100 for lines, 1 otherwise.
    if (count == 0) count = mode == SPLIT_MODE_LINES ? 100 : 1;
    if (mode == SPLIT_MODE_PAGES || mode == SPLIT_MODE_LINES) tc_set(203, count);
    bc_set(205, overwrite ? 1 : 0);
    enable_rule();
    return 1;
  }

  int action() override {
    if (c_id != 201 || c_ac != win::CBN_SELCHANGE) return 0;
    const int chosen = cb_get_lb_current_selection(201);
    if (opened_mode != SPLIT_MODE_MARKERS) {
      char text[32] = "";
      tc_get(203, text, sizeof text);
      // An empty field gives 0, which lies outside both ranges below, so a field blanked by
      // enable_rule gets a starting value again.
      const int typed = std::atoi(text);
      // Pages take 1 to 25 here and the other modes start at 100, so a number rarely suits both.
      // Going from 100 lines to pages gives 1, since 100 is above 25; going back gives 100, since
      // 1 is below 100.
      if (chosen == SPLIT_MODE_PAGES && (typed < 1 || typed > 25)) tc_set(203, 1);
      else if (chosen != SPLIT_MODE_PAGES && (typed < 100 || typed > SPLIT_MAX_COUNT)) tc_set(203, 100);
    }
    enable_rule();
    return 0;
  }

  // Each failure returns before a member is written, so mode, count and overwrite change together
  // or not at all. The returned code carries the number of the control at fault in its low bits.
  int validate() override {
    const int chosen = cb_get_lb_current_selection(201);
    // A negative row means that nothing is selected.
    if (chosen < 0 || chosen > SPLIT_MODE_SECTIONS) {
      mb::internal("split_file_page::validate", 1, -1);
      return ERROR_SOFT | 201;
    }
    if (chosen == SPLIT_MODE_SECTIONS && file_type != PAGES_HTML_FILE_TYPE) {
      mb::ok(file_tools::instance(), file_tools_messages::SPLIT_SECTIONS_HTML_ONLY);
      return ERROR_SOFT | 201;
    }
    if (chosen == SPLIT_MODE_PAGES || chosen == SPLIT_MODE_LINES) {
      char text[32] = "";
      uint64_t value = 0;
      if (const int r = tc_get_field(203, "Increment", text, sizeof text, PAGES_INCREMENT_FIELD, &value); r < 0)
        return ERROR_SOFT | 203;
      // The field admits at most 10,000, so the narrowing loses nothing. In the other modes count
      // keeps the value it had after load.
      count = static_cast<int>(value);
    }
    mode = chosen;
    overwrite = bc_get(205) ? 1 : 0;
    return 0;
  }

  uint32_t file_type;
  // opened_mode stays as it was when the dialog opened and steers action; mode is replaced when
  // validate succeeds.
  int opened_mode, mode, count, overwrite;

 private:
  // Fits the number field and its unit label to the mode selected in the list. It leaves the
  // number alone for pages and lines, so load and action may set it just before the call.
  void enable_rule() {
    const int chosen = cb_get_lb_current_selection(201);
    if (chosen == SPLIT_MODE_PAGES || chosen == SPLIT_MODE_LINES) {
      for (int id : {202, 203, 204}) ctrl_enable(id);
      tc_set(204, chosen == SPLIT_MODE_PAGES ? "pages" : "lines");
    } else {
      for (int id : {202, 203, 204}) ctrl_disable(id);
      tc_set(203, "");
      tc_set(204, "");
    }
  }
};

// ---- Assemble Files ----

class assemble_files_page : public dialog_page {
 public:
  assemble_files_page(const std::vector<split_listed_s>& list, int64_t modified, int check, int save_in,
                      int remove_in)
      : rows(list), master_modified(modified), time_check(check), save(save_in), remove(remove_in) {
    std::snprintf(template_name, sizeof template_name, "%s", "AssembleFilesDlg");
  }

  int load() override {
    tc_set(201, file_tools_time_text(master_modified).c_str());
    folder status;
    // One entry is added for each row, in the same order, so that status.entry(i) below belongs to
    // rows[i].
    for (const split_listed_s& row : rows) status.add_entry(row.path.c_str());
    const int unavailable = status.check_status(file::FO_READ, 0xFFFFFFFFu);
    // Stops the dialog for severe codes alone. The code is a negative int, so it is compared
    // unsigned: 0xC0000005 is returned, while 0x82000000 is negative too but lies below the bound,
    // and the list is still filled.
    if (unavailable < 0 && static_cast<uint32_t>(unavailable) >= 0xC0000000u) return unavailable;
    static const int stops[] = {30, 90, 200, 0};
    lb_set_tab_stops(202, stops);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const split_listed_s& row = rows[static_cast<size_t>(i)];
      // The list's own finding (Gap, Time) over the file's status.
      std::string state = row.status == "OK\t" ? split_status_text(status.entry(i)->status) : row.status;
      // The status text brings its own tab, as in "Gap\t", so none is added between it and the
      // time.
      lb_add_string(202, (state + file_tools_time_text(row.modified) + "\t" + row.name).c_str());
    }
    bc_set(203, save ? 1 : 0);
    bc_set(204, remove ? 1 : 0);
    // Runs after both boxes are set, since it clears the delete box again when the save box is
    // off.
    save_rule();
    std::string findings;
    bool gap = false, newer = false;
    for (const split_listed_s& row : rows) {
      gap = gap || row.status == "Gap\t";
      // One segment older than the master is enough; equal times do not count.
      newer = newer || master_modified > row.modified;
    }
    if (gap) findings += "Files are Missing/Out of Sequence\r    ";
    if (newer && time_check) findings += "Master Modified After Split\r    ";
    // Segments that cannot be read are the one finding that disables OK. A gap or a newer master
    // is reported in the same message, but the user may go on.
    if (unavailable > 0) {
      findings += "Files Unable to Access Segment(s)";
      ctrl_disable(win::IDOK);
    }
    if (!findings.empty()) mb::ok(file_tools::instance(), file_tools_messages::ASSEMBLE_ERRORS, findings.c_str());
    return 1;
  }

  int action() override {
    if (c_id == 203) save_rule();
    return 0;
  }

  int validate() override {
    save = bc_get(203) ? 1 : 0;
    // save_rule has cleared this box if saving is off, so remove is not handed back as 1 without
    // save.
    remove = bc_get(204) ? 1 : 0;
    return 0;
  }

  // A reference to the caller's list, not a copy: the list must stay alive and unchanged while the
  // dialog is open.
  const std::vector<split_listed_s>& rows;
  int64_t master_modified;
  int time_check, save, remove;

 private:
  // Deleting is offered only while the master is to be saved.
  void save_rule() {
    if (bc_get(203)) {
      ctrl_enable(204);
    } else {
      bc_set(204, 0);
      ctrl_disable(204);
    }
  }
};

// ---- Delete Split Segment Files ----

class split_delete_page : public dialog_page {
 public:
  explicit split_delete_page(const std::vector<std::string>& list) : rows(list) {
    std::snprintf(template_name, sizeof template_name, "%s", "DeleteFilesDlg");
  }
  int load() override {
    static const int stops[] = {30, 90, 0};
    lb_set_tab_stops(201, stops);
    for (const std::string& row : rows) lb_add_string(201, row.c_str());
    return 1;
  }
  const std::vector<std::string>& rows;
};

// ---- Insert Split Marker ----

class marker_insert_page : public dialog_page {
 public:
  marker_insert_page() { std::snprintf(template_name, sizeof template_name, "%s", "SplitMarkerInsert01Dlg"); }
  int load() override {
    // Keeps the typed name within the buffer that validate reads it into, which has one more
    // character for the ending NUL.
    cb_limit_edit_size(201, SPLIT_MARKER_NAME_MAX);
    return 1;
  }
  int validate() override {
    char text[SPLIT_MARKER_NAME_MAX + 1] = "";
    tc_get(201, text, sizeof text);
    // An empty name is accepted here and handed on; a caller that needs one has to test for it.
    name = text;
    return 0;
  }
  std::string name;
};

// ---- Split Segment Markers ----

class marker_props_page : public dialog_page {
 public:
  marker_props_page(edit_data_exchange* edx, std::vector<marker_map_entry_s>* markers)
      : exchange(edx), map(markers) {
    std::snprintf(template_name, sizeof template_name, "%s", "SplitMarkerProps01Dlg");
  }

  int load() override {
    for (int id : {205, 206, 207, 208}) ctrl_webding_font(id);
    order.clear();
    // order turns a row of the list into an index of the map. The map itself is not sorted,
    // because the first, previous, next and last buttons follow its own order. With "beta" at 0
    // and "Alpha" at 1, order becomes {1, 0}: row 0 shows marker 1, and row_of(1) gives 0.
    for (size_t i = 0; i < map->size(); ++i) order.push_back(static_cast<int>(i));
    auto lower = [](std::string text) {
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF, which characters above 127 can be where char is signed.
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return lower((*map)[static_cast<size_t>(a)].name) < lower((*map)[static_cast<size_t>(b)].name);
    });
    for (int index : order) cb_add_string(201, marker_list_text((*map)[static_cast<size_t>(index)]).c_str());
    current = map->empty() ? -1 : marker_current(*map, exchange ? exchange->caret_line : 0);
    if (current >= 0) cb_select_lb_item(201, row_of(current));
    show();
    enable_rule();
    return 1;
  }

  int action() override {
    if (c_id == 201) {
      if (c_ac == win::CBN_EDITCHANGE) {
        char text[SPLIT_MARKER_NAME_MAX + 1] = "";
        cb_get_edit_text(201, text, sizeof text);
        typed = text;
        has_typed = true;
      } else if (c_ac == win::CBN_SELCHANGE) {
        if (has_typed) commit(typed);
        const int row = cb_get_lb_current_selection(201);
        if (row >= 0 && row < static_cast<int>(order.size())) current = order[static_cast<size_t>(row)];
        show();
        enable_rule();
      }
      return 0;
    }
    if (current < 0 || c_ac != win::BN_CLICKED) return 0;
    // Flipping the flag lets one button delete and undelete; enable_rule sets its caption to
    // match. Markers are flagged and not erased, so the indices in order and current stay valid.
    if (c_id == 203) {
      (*map)[static_cast<size_t>(current)].flags ^= MARKER_DELETED;
    } else if (c_id == 204) {
      for (marker_map_entry_s& marker : *map) marker.flags |= MARKER_DELETED;
    } else if (c_id >= 205 && c_id <= 208) {
      // The text in the field belongs to the marker being left, so it is stored before current
      // changes.
      commit_edit();
      const int last = static_cast<int>(map->size()) - 1;
      // The buttons 205 to 208 go to the first, previous, next and last marker. With three markers
      // and current at 2, next gives target 3, which is beyond last (2), so current stays.
      const int target = c_id == 205 ? 0 : c_id == 206 ? current - 1 : c_id == 207 ? current + 1 : last;
      if (target >= 0 && target <= last) current = target;
      bc_highlight(c_id, 0);
      // Moves the focus off the button before enable_rule, which may disable that very button on
      // reaching an end of the map.
      ctrl_focus(201);
    } else {
      return 0;
    }
    show();
    enable_rule();
    return 0;
  }

  int validate() override {
    // OK can be pressed straight after typing, with no move to another marker that would have
    // stored the text.
    commit_edit();
    return 0;
  }

 private:
  int row_of(int marker) const {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == marker) return static_cast<int>(i);
    return -1;
  }
  void commit_edit() {
    char text[SPLIT_MARKER_NAME_MAX + 1] = "";
    cb_get_edit_text(201, text, sizeof text);
    commit(text);
  }
  // Stores the text in the current marker through marker_commit_name and renews its row if the
  // name or the flags changed. Without a current marker the text is dropped.
  void commit(const std::string& text) {
    has_typed = false;
    if (current < 0) return;
    marker_map_entry_s& marker = (*map)[static_cast<size_t>(current)];
    const int was = marker.flags;
    // A copy, because marker_commit_name changes the marker in place and the old name is needed
    // for the comparison.
    const std::string before = marker.name;
    marker_commit_name(&marker, text);
    if (marker.name == before && marker.flags == was) return;
    const int row = row_of(current);
    cb_delete_string(201, row);
    // The new text goes back into the same row even if it would now sort elsewhere: renaming
    // "alpha" to "zeta" in row 0 leaves it in row 0. Moving it would break the match between the
    // rows and order.
    cb_insert_string(201, row, marker_list_text(marker).c_str());
    cb_select_lb_item(201, row);
  }
  void show() {
    if (current < 0) return;
    const marker_map_entry_s& marker = (*map)[static_cast<size_t>(current)];
    cb_set_edit_text(201, marker_list_text(marker).c_str());
    tc_set(202, marker_position_text(*map, current).c_str());
    if (exchange != nullptr && exchange->window != nullptr) {
      // The caret takes the position before the line, while the area below takes the line before
      // the position.
      int caret[2] = {marker.start_position, marker.start_line};
      // SendMessage returns after the window has handled the message, so pointers to these local
      // arrays are valid for long enough; a posted message would outlive them.
      win::SendMessageA(exchange->window, PAGES_SET_CARET, 2, reinterpret_cast<LPARAM>(caret));
      int area[5] = {marker.start_line, marker.start_position, marker.end_line, marker.end_position, 0};
      win::SendMessageA(exchange->window, PAGES_MARK_AREA, 0x20000000, reinterpret_cast<LPARAM>(area));
    }
  }
  // Expects current to be a valid index whenever the map has entries, since the caption is taken
  // from that marker's flags.
  void enable_rule() {
    if (map->empty()) {
      for (int id : {static_cast<int>(win::IDOK), 201, 203, 205, 206, 207, 208}) ctrl_disable(id);
      return;
    }
    for (int id : {static_cast<int>(win::IDOK), 201, 203}) ctrl_enable(id);
    // With a single marker both are true, and all four movement buttons are disabled.
    const bool first = current <= 0, last = current >= static_cast<int>(map->size()) - 1;
    for (int id : {205, 206}) first ? ctrl_disable(id) : ctrl_enable(id);
    for (int id : {207, 208}) last ? ctrl_disable(id) : ctrl_enable(id);
    bc_set_text(203, ((*map)[static_cast<size_t>(current)].flags & MARKER_DELETED) ? "&Undelete" : "&Delete");
  }

  edit_data_exchange* exchange;
  std::vector<marker_map_entry_s>* map;
  std::vector<int> order;
  int current = -1;
  // The text last typed into the field, waiting for commit while has_typed is set; commit clears
  // the flag even when nothing changes.
  std::string typed;
  bool has_typed = false;
};

}  // namespace

std::string file_tools_time_text(int64_t file_time) {
  // A FILETIME counts units of 100 nanoseconds from 1601, so 10,000,000 make a second, and
  // 11,644,473,600 seconds lie between 1601 and 1970. For example, 116444736000000000 gives 0, the
  // start of 1970 in UTC. Fractions of a second are dropped.
  const int64_t seconds = file_time / 10000000 - 11644473600LL;
  const std::time_t when = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&when);
  // A time that localtime cannot convert gives an empty text, so the list shows an empty column.
  if (local == nullptr) return {};
  char text[32] = "";
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

int split_file_dialog_run(uint32_t file_type, int opened_mode, int* mode, int* count, int* overwrite) {
  // A remembered mode out of range is moved to the nearest valid one, so that load has a row to
  // select: -3 becomes 0.
  split_file_page page(file_type, opened_mode, std::clamp(*mode, 0, SPLIT_MODE_SECTIONS), *count, *overwrite);
  const int result = pages_run(&page, "Split File");
  // On a cancel or a failure the caller's values stay as they came in.
  if (result < 0) return result;
  *mode = page.mode;
  *count = page.count;
  *overwrite = page.overwrite;
  return 0;
}

int assemble_files_dialog_run(const std::vector<split_listed_s>& rows, int64_t master_modified, int time_check,
                              int* save, int* remove) {
  assemble_files_page page(rows, master_modified, time_check, *save, *remove);
  const int result = pages_run(&page, "Assemble Files");
  if (result < 0) return result;
  *save = page.save;
  *remove = page.remove;
  return 0;
}

int split_delete_dialog_run(const std::vector<std::string>& rows) {
  split_delete_page page(rows);
  return pages_run(&page, "Delete Split Segment Files");
}

int marker_insert_dialog_run(std::string* name) {
  marker_insert_page page;
  const int result = pages_run(&page, "Insert Split Marker");
  if (result < 0) return result;
  *name = page.name;
  return 0;
}

int marker_props_dialog_run(edit_data_exchange* exchange, std::vector<marker_map_entry_s>* map) {
  // The page edits the caller's map as the user works, and a cancel does not undo that. A caller
  // that wants to drop the edits has to pass a copy.
  marker_props_page page(exchange, map);
  return pages_run(&page, "Split Segment Markers");
}
