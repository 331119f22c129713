// The link dialog's pages: `link_page_a` ("Location": the kind of target,
// the path and file with the folder's file list, the anchors of the document
// or of the chosen HTML file, the link text), `link_page_b` (attributes) and
// `link_page_c` (relationships), opened together with the events and font
// pages; and the pages of the unfinished link-list and contents commands.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/mini_browse.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Forms/events/events_page.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace lt = links_tokens;

namespace {

// The buffer starts zeroed, so a control that yields nothing reads as an empty string.
std::string control_text(HWND page, int id) {
  std::vector<char> text(lt::LINK_TEXT_SIZE + 1, 0);
  cb::get_edit_text(page, id, text.data(), static_cast<int>(text.size()));
  return text.data();
}

}  // namespace

// ---- The location page ----

class link_page_a : public mini_browse_dp {
 public:
  // The page works on the tool's own location through parts, so the tool must outlive it. A null
  // document path becomes an empty string, which load_anchors() and show_for_type() take to mean
  // that there is no folder to browse.
  link_page_a(linking* tool, const char* document_path)
      : tool(tool), parts(&tool->location), document_path(document_path ? document_path : "") {
    std::snprintf(template_name, sizeof template_name, "LinkRef01aDlg");
    module = format::instance();
    edgar = format::is_edgar_mode();
  }
  int load() override;
  int action() override;
  int validate() override;
  int timer() override;

  linking* tool;
  link_location_s* parts;
  // After load(), file_path and base_path point into file_value and document_path, so neither
  // string may be reassigned while the page is open. validate() fills href, and open_link_dialog()
  // reads it once the sheet has closed.
  std::string document_path, file_value, href;
  // Entries stand in the order of the list box rows, because row numbers serve as indexes here. An
  // entry is a name, a tab and a text; one that starts with a space and a parenthesis is a notice,
  // which action() keeps out of the name box.
  std::vector<std::string> anchors;
  bool edgar = false;
  // Set while the code itself writes the anchor name, so that action() doesn't take the resulting
  // change notice for typing.
  bool writing_name = false;
  int list_height = 0;  // the anchor list's height before it was enlarged, 0 when not

 private:
  void show_for_type();
  int load_anchors();
  void show_entry(int index);
  std::string chosen_file() const;
};

// Joins the document's folder, the path and the file. The words "(local)" and "(window)" are not
// folders and are left out. If joining fails, the bare file name is returned.
std::string link_page_a::chosen_file() const {
  if (parts->file.empty()) return "";
  char joined[4096] = "";
  char folder[4096] = "";
  file::get_path(document_path.c_str(), folder, sizeof folder);
  std::string base = folder;
  if (!parts->path.empty() && parts->path != "(local)" && parts->path != "(window)") base += parts->path;
  if (file::add_paths(base.c_str(), parts->file.c_str(), joined, sizeof joined) < 0) return parts->file;
  return joined;
}

// An index out of range changes nothing, as when load_anchors() asks for row 0 of an empty list.
// An entry without a tab empties the text box.
void link_page_a::show_entry(int index) {
  if (index < 0 || index >= static_cast<int>(anchors.size())) return;
  lb::select(hw_page, lt::LP_ANCHOR_LIST, index);
  const std::string& entry = anchors[static_cast<size_t>(index)];
  const size_t tab = entry.find('\t');
  cb::set_edit_text(hw_page, lt::LP_ANCHOR_TEXT, tab == std::string::npos ? "" : entry.c_str() + tab + 1);
}

// Type 0 lists the anchors of the open document, type 1 those of the chosen file. Any other type
// gets a negative result, with the list already emptied.
int link_page_a::load_anchors() {
  lb::reset(hw_page, lt::LP_ANCHOR_LIST);
  anchors.clear();
  if (parts->type == 0) {
    link_location::scan_anchors(tool->document, edgar, &anchors);
  } else if (parts->type == 1) {
    if (document_path.empty())
      anchors.emplace_back(" (no browse path)");
    else if (parts->file.empty())
      anchors.emplace_back(" (no file)");
    else
      link_location::file_anchors(chosen_file(), edgar, &anchors);
  } else {
    return static_cast<int>(0x80000000u);
  }
  for (const std::string& entry : anchors) lb::add_string(hw_page, lt::LP_ANCHOR_LIST, entry.c_str());
  int chosen = 0;
  // The part before the tab is compared, or the whole entry if it has none. The loop doesn't stop
  // at a match, so the last of several equal names is selected; without a match row 0 is.
  if (!parts->anchor.empty()) {
    for (size_t i = 0; i < anchors.size(); ++i)
      if (anchors[i].compare(0, anchors[i].find('\t'), parts->anchor) == 0) chosen = static_cast<int>(i);
  } else if (parts->new_link && !parts->text.empty()) {
    // A new link that has no anchor yet gets one suggested from its text. It is stored in parts as
    // well, so a later reload finds it through the branch above.
    const int match = link_location::matching_anchor(anchors, parts->text);
    if (match >= 0) {
      chosen = match;
      const std::string& entry = anchors[static_cast<size_t>(match)];
      parts->anchor = entry.substr(0, entry.find('\t'));
      writing_name = true;
      cb::set_edit_text(hw_page, lt::LP_ANCHOR_NAME, parts->anchor.c_str());
      writing_name = false;
    }
  }
  show_entry(chosen);
  return 0;
}

// Shows the boxes that the type uses. Type 2, for example, shows path, file and anchor name but no
// anchor list, while type 7 shows the path and the script.
void link_page_a::show_for_type() {
  const int type = parts->type;
  const auto show = [this](int id, bool shown) { shown ? ctrl_show(id) : ctrl_hide(id); };
  const bool anchors_shown = type <= 1;
  show(lt::LP_PATH, type >= 1 && type != 6);
  show(lt::LP_FILE, (type >= 1 && type <= 5));
  show(lt::LP_BROWSE, type == 1);
  show(lt::LP_ANCHOR_LIST, anchors_shown);
  show(lt::LP_ANCHOR_TEXT, anchors_shown);
  show(lt::LP_LIST_SIZE, anchors_shown);
  show(lt::LP_ANCHOR_COPY, anchors_shown);
  show(lt::LP_ANCHOR_NAME, anchors_shown || type == 2);
  show(lt::LP_SCRIPT, type == 7);
  show(lt::LP_SCRIPT_LABEL, type == 7);
  if (type == 1 && document_path.empty()) ctrl_disable(lt::LP_BROWSE);
  if (type >= 2) ctrl_disable(lt::LP_BROWSE);
  if (type == 1) {
    const bool html = linking::get_link_file_type(parts->file.c_str()) == LINK_FILE_HTML;
    html ? ctrl_enable(lt::LP_ANCHOR_LIST) : ctrl_disable(lt::LP_ANCHOR_LIST);
  }
}

int link_page_a::load() {
  // The browse part: the path and file controls, the filter lists.
  folder_text_id = lt::LP_PATH;
  file_combo_id = lt::LP_FILE;
  button_id = lt::LP_BROWSE;
  filter_list_id = edgar ? lt::LIST_EDGAR_FILTERS : lt::LIST_FILTERS;
  std::snprintf(pattern, sizeof pattern, "*.htm");
  // The pointer goes to a copy because parts->file is assigned again while the page is open, which
  // could leave a pointer into it dangling.
  file_value = parts->file;
  file_path = file_value.c_str();
  base_path = document_path.c_str();
  // The type list.
  for (const std::string& entry : link_location::type_list(edgar, links_state::last_link().type))
    cb::add_string(hw_page, lt::LP_TYPE, entry.c_str());
  // This has to come before the selection and the preset lookup: presets is indexed by the type
  // without a check and covers 0 to 7.
  if (edgar && parts->type > 2) parts->type = 0;
  cb::select_lb_item(hw_page, lt::LP_TYPE, parts->type);
  static const char* const presets[] = {"(window)", "", "http://", "ftp://", "mailto:", "", "", "javascript:"};
  // Only a new link with an empty path gets a preset, such as "mailto:" for type 4. An existing
  // link shows its path even when that is empty.
  cb::set_edit_text(hw_page, lt::LP_PATH,
                    parts->path.empty() && parts->new_link ? presets[parts->type] : parts->path.c_str());
  if (parts->type == 1) mini_browse_dp::load();
  cb::set_edit_text(hw_page, lt::LP_FILE, parts->file.c_str());
  // The file list half again as wide as its box; a new file link drops it
  // open a moment after the page shows.
  win::RECT box{};
  win::GetWindowRect(win::GetDlgItem(hw_page, lt::LP_FILE), &box);
  win::SendDlgItemMessageA(hw_page, lt::LP_FILE, win::CB_SETDROPPEDWIDTH,
                           static_cast<WPARAM>((box.right - box.left) * 3 / 2), 0);
  if (parts->new_link && parts->type == 1) win::SetTimer(hw_page, lt::LP_FILE, 250, nullptr);
  writing_name = true;
  cb::set_edit_text(hw_page, lt::LP_ANCHOR_NAME, parts->anchor.c_str());
  writing_name = false;
  cb::set_edit_text(hw_page, lt::LP_SCRIPT, parts->script.c_str());
  cb::set_edit_text(hw_page, lt::LP_LINK_TEXT, parts->text.c_str());
  // The cells of a row keep their own text, so validate() doesn't read this box back for a row
  // link either.
  if (parts->row_link) ctrl_disable(lt::LP_LINK_TEXT);
  if (!edgar) ctrl_hide(lt::LP_EXHIBIT);
  bc::set(hw_page, lt::LP_EXHIBIT, parts->exhibit ? 1 : 0);
  if (parts->type <= 1) load_anchors();
  show_for_type();
  return 1;
}

// A null preset, as for type 1, leaves the path box alone. Notices not returned from here, and
// changes of the file, go on to the browse base.
int link_page_a::action() {
  static const char* const presets[] = {"(window)", nullptr, "http://", "ftp://", "mailto:", "", "", "javascript:"};
  if (c_id == lt::LP_TYPE && c_ac == win::CBN_SELCHANGE) {
    const int type = cb::get_lb_current_selection(hw_page, lt::LP_TYPE);
    if (type < 0) return 0;
    parts->type = type;
    if (presets[type] != nullptr) cb::set_edit_text(hw_page, lt::LP_PATH, presets[type]);
    if (type != 1) cb::set_edit_text(hw_page, lt::LP_FILE, "");
    parts->path = control_text(hw_page, lt::LP_PATH);
    parts->file = control_text(hw_page, lt::LP_FILE);
    if (type <= 1) load_anchors();
    else lb::reset(hw_page, lt::LP_ANCHOR_LIST), anchors.clear();
    if (type == 1) mini_browse_dp::load();
    show_for_type();
    return 0;
  }
  // The first entry with exactly the typed name is selected. Without a match the selection is
  // cleared and the typed name stays.
  if (c_id == lt::LP_ANCHOR_NAME && c_ac == win::EN_CHANGE && !writing_name) {
    const std::string typed = control_text(hw_page, lt::LP_ANCHOR_NAME);
    for (size_t i = 0; i < anchors.size(); ++i)
      if (anchors[i].compare(0, anchors[i].find('\t'), typed) == 0) {
        show_entry(static_cast<int>(i));
        return 0;
      }
    lb::select(hw_page, lt::LP_ANCHOR_LIST, -1);
    return 0;
  }
  if (c_id == lt::LP_ANCHOR_LIST && c_ac == win::LBN_DBLCLK) {
    // A double click acts as the OK button. The message is posted rather than sent, so this
    // handler returns before the sheet acts on it.
    win::PostMessageA(win::GetParent(hw_page), win::WM_COMMAND, win::IDOK, 0);
    return 0;
  }
  if (c_id == lt::LP_ANCHOR_LIST && c_ac == win::LBN_SELCHANGE) {
    const int index = lb::get_current_selection(hw_page, lt::LP_ANCHOR_LIST);
    if (index < 0 || index >= static_cast<int>(anchors.size())) return 0;
    const std::string& entry = anchors[static_cast<size_t>(index)];
    if (entry.rfind(" (", 0) != 0) {
      writing_name = true;
      cb::set_edit_text(hw_page, lt::LP_ANCHOR_NAME, entry.substr(0, entry.find('\t')).c_str());
      writing_name = false;
    }
    show_entry(index);
    return 0;
  }
  if (c_id == lt::LP_ANCHOR_COPY) {
    const int index = lb::get_current_selection(hw_page, lt::LP_ANCHOR_LIST);
    std::string text;
    const std::string entry = index >= 0 && index < static_cast<int>(anchors.size()) ? anchors[static_cast<size_t>(index)] : "";
    if (link_location::anchor_link_text(entry, false, &text) == 0)
      cb::set_edit_text(hw_page, lt::LP_LINK_TEXT, text.c_str());
    return 0;
  }
  if (c_id == lt::LP_LIST_SIZE) {
    // Down to the bottom of the link text, or back to the height it had.
    const auto client_rect = [this](int id) {
      win::RECT r{};
      win::GetWindowRect(win::GetDlgItem(hw_page, id), &r);
      // Converts both corners from screen to page coordinates, which MoveWindow expects for a
      // child window.
      win::MapWindowPoints(nullptr, hw_page, reinterpret_cast<win::POINT*>(&r), 2);
      return r;
    };
    const win::RECT list = client_rect(lt::LP_ANCHOR_LIST);
    // list_height doubles as the toggle's state. With a list from 100 to 180 and a link text
    // ending at 260, the first press stores 80 and sets the height to 160; the second restores 80
    // and stores 0.
    const bool enlarge = list_height == 0;
    int height = list_height;
    if (enlarge) {
      list_height = list.bottom - list.top;
      height = client_rect(lt::LP_LINK_TEXT).bottom - list.top;
    } else {
      list_height = 0;
    }
    win::MoveWindow(win::GetDlgItem(hw_page, lt::LP_ANCHOR_LIST), list.left, list.top, list.right - list.left, height,
                    TRUE);
    bc::set_text(hw_page, lt::LP_LIST_SIZE, enlarge ? "-" : "+");
    // A hidden edit box keeps its text, so validate() can still read the link text while the list
    // is enlarged.
    for (int id : {lt::LP_ANCHOR_TEXT, lt::LP_LINK_TEXT, lt::LP_ANCHOR_COPY}) enlarge ? ctrl_hide(id) : ctrl_show(id);
    return 0;
  }
  // The name is stored at once so that the anchors follow the file. There is no return, because
  // the browse base handles this notice too.
  if (c_id == lt::LP_FILE && (c_ac == win::CBN_SELCHANGE || c_ac == win::CBN_EDITCHANGE)) {
    parts->file = control_text(hw_page, lt::LP_FILE);
    if (parts->type == 1) load_anchors();
  }
  return mini_browse_dp::action();
}

// Returns 0 to accept the page. Any other result of build_href() holds in its low 16 bits the id
// of the control to focus: 0x800000C9 would mean control 201.
int link_page_a::validate() {
  parts->path = control_text(hw_page, lt::LP_PATH);
  parts->file = control_text(hw_page, lt::LP_FILE);
  parts->anchor = control_text(hw_page, lt::LP_ANCHOR_NAME);
  parts->script = control_text(hw_page, lt::LP_SCRIPT);
  if (!parts->row_link) parts->text = control_text(hw_page, lt::LP_LINK_TEXT);
  parts->exhibit = bc::get(hw_page, lt::LP_EXHIBIT) == 1;
  const int built = link_location::build_href(parts, edgar, document_path.c_str(), &href);
  if (built == 0) return 0;
  if (!parts->filter.empty()) {
    std::snprintf(pattern, sizeof pattern, "%s", parts->filter.c_str());
    load_list();
  }
  if (parts->file.empty()) cb::set_edit_text(hw_page, lt::LP_FILE, "");
  ctrl_focus(built & 0xFFFF);
  return built;
}

int link_page_a::timer() {
  if (wparam != static_cast<uint64_t>(lt::LP_FILE)) return 0;
  // A Windows timer repeats until it is killed, so stopping it here makes the list drop open only
  // once.
  win::KillTimer(hw_page, lt::LP_FILE);
  win::SendDlgItemMessageA(hw_page, lt::LP_FILE, win::CB_SHOWDROPDOWN, TRUE, 0);
  return 0;
}

// ---- Attributes and relationships ----

class link_page_b : public dialog_page {
 public:
  explicit link_page_b(linking* tool) : tool(tool) {
    std::snprintf(template_name, sizeof template_name, "LinkRef01bDlg");
    module = format::instance();
  }
  int load() override {
    tool->location.attributes_loaded = true;
    // The page edits the tool's link element directly, so that element must exist before the sheet
    // opens.
    html_a& a = *tool->link;
    for (const auto& f : fields()) cb::set_edit_text(hw_page, f.control, a.*f.field ? a.*f.field : "");
    cb::set_edit_text(hw_page, 224, a.attr_class ? a.attr_class : "");
    if (format::is_edgar_mode() && (a.attr_class == nullptr || a.attr_class[0] == 0))
      for (int id = 221; id <= 225; ++id) ctrl_hide(id);
    return 1;
  }
  int validate() override {
    html_a& a = *tool->link;
    const std::string target = control_text(hw_page, 201);
    // The check runs before anything is stored, so a refused target leaves the element's
    // attributes as they were.
    if (format::is_edgar_mode() && !target.empty() && !sgml_dialog::is_default(target.c_str())) {
      mb::ok(format::instance(), lt::MESSAGE_EDGAR_TARGET);
      ctrl_focus(201);
      return static_cast<int>(0x80000000u | 201u);
    }
    for (const auto& f : fields()) a.set_string(control_text(hw_page, f.control).c_str(), &(a.*f.field), 1);
    a.set_string(control_text(hw_page, 224).c_str(), &a.attr_class, 1);
    return 0;
  }
  struct field_s {
    int control;
    char* html_a::*field;
  };
  // load() and validate() share this table, so each value goes back to the attribute it came from.
  // The class, control 224, is handled separately in both.
  static std::vector<field_s> fields() {
    return {{201, &html_a::attr_target}, {202, &html_a::attr_type}, {203, &html_a::attr_charset},
            {204, &html_a::attr_hreflang}, {211, &html_a::attr_title}};
  }
  linking* tool;
};

class link_page_c : public dialog_page {
 public:
  explicit link_page_c(linking* tool) : tool(tool) {
    std::snprintf(template_name, sizeof template_name, "LinkRef01cDlg");
    module = format::instance();
  }
  int load() override {
    html_a& a = *tool->link;
    // Control ids belong to the page's own template: 201 is rel here but the target on the
    // attributes page.
    cb::set_edit_text(hw_page, 201, a.attr_rel ? a.attr_rel : "");
    cb::set_edit_text(hw_page, 202, a.attr_rev ? a.attr_rev : "");
    return 1;
  }
  int validate() override {
    html_a& a = *tool->link;
    a.set_string(control_text(hw_page, 201).c_str(), &a.attr_rel, 1);
    a.set_string(control_text(hw_page, 202).c_str(), &a.attr_rev, 1);
    return 0;
  }
  linking* tool;
};

int linking::open_link_dialog(const char* caption, std::string* href) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  auto* location_page = new link_page_a(this, exchange->file_name);
  int next = 0;
  sheet.pages[next++] = location_page;
  sheet.pages[next++] = new link_page_b(this);
  sheet.pages[next++] = new link_page_c(this);
  // In EDGAR mode the events page appears only for a link that already has events. The index
  // advances only when a page was made, so the array has no gap.
  if (!format::is_edgar_mode() || link->has_events()) {
    auto* events = static_cast<events_page*>(events_page::create_page(link.get(), 0));
    if (events != nullptr) {
      events->release = [](dialog_page* made) { events_page::delete_page(made); };
      sheet.pages[next++] = events;
    }
  }
  css_font_page* font = css_font_page::create_page(link.get());
  if (font != nullptr) sheet.pages[next++] = font;
  const int opened = sheet.open();
  // A negative result leaves the caller's href untouched. After any other, the location and font
  // pages are still read, so they must outlive open().
  if (opened < 0) return opened;
  if (font != nullptr) font->page_to_element_data(link.get());
  *href = location_page->href;
  return 0;
}

// ---- The unfinished commands' pages ----

namespace {

class unfinished_page : public dialog_page {
 public:
  explicit unfinished_page(const char* resource) {
    std::snprintf(template_name, sizeof template_name, "%s", resource);
    module = format::instance();
  }
};

}  // namespace

int linking::open_unfinished_dialog(const char* resource, const char* caption) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  sheet.pages[0] = new unfinished_page(resource);
  const int opened = sheet.open();
  return opened < 0 ? opened : 0;
}
