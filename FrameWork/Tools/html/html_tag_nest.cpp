// Show the tag nesting at the caret: the open elements from the document's
// start to the caret in a list, outermost first; choosing one moves the
// caret to it, and leaving without OK puts the caret back.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/message.h"

// The tools' dialogs (html_tools_dialogs.rc).
int register_html_tools_dialogs(HINSTANCE module);

namespace {

constexpr int HTML_TAG_NEST_LIST = 201;
constexpr int HTML_TAG_NEST_SELECT = 1, HTML_TAG_NEST_DOUBLE_CLICK = 2;

bool html_tag_nest_severe(int rc) { return static_cast<uint32_t>(rc) >= 0xC0000000u; }

// The list page. The entries and names are parallel vectors: row i of the list, stack[i] and
// element_names[i] describe the same open element, so a selection index can be used directly on
// the stack.
class tag_nest_page : public dialog_page {
 public:
  tag_nest_page(edit_data_exchange* edx, std::vector<cfs_stack_s> entries, std::vector<std::string> names)
      : exchange(edx), stack(std::move(entries)), element_names(std::move(names)) {
    std::snprintf(template_name, sizeof template_name, "%s", "DisplayTagNest01Dlg");
    module = html_tools::instance();
  }

  int load() override {
    static const int stops[] = {30, 100, 130, 200, 0};
    lb_set_tab_stops(HTML_TAG_NEST_LIST, stops);
    for (size_t i = 0; i < stack.size(); ++i) {
      char line[512];
      std::snprintf(line, sizeof line, "%d\t%s\t%d\t%d", static_cast<int>(i) + 1, element_names[i].c_str(),
                    stack[i].s_y + 1, stack[i].s_x + 1);
      lb_add_string(HTML_TAG_NEST_LIST, line);
    }
    return 1;
  }

  int action() override {
    if (c_id != HTML_TAG_NEST_LIST) return 0;
    if (c_ac == HTML_TAG_NEST_SELECT) {
      const int chosen = lb_get_current_selection(HTML_TAG_NEST_LIST);
      // A negative index means no row is selected; the upper bound keeps the lookup inside the
      // stack.
      if (chosen < 0 || chosen >= static_cast<int>(stack.size())) return 0;
      // Column first, then line, the same layout move_caret sends. SendMessageA returns after the
      // message is handled, so a local array is enough.
      int block[2] = {stack[static_cast<size_t>(chosen)].s_x, stack[static_cast<size_t>(chosen)].s_y};
      if (exchange->window != nullptr)
        win::SendMessageA(exchange->window, HTML_TOOLS_SET_CARET, 2, reinterpret_cast<LPARAM>(block));
    } else if (c_ac == HTML_TAG_NEST_DOUBLE_CLICK) {
      post_ok();
    }
    return 0;
  }

 private:
  edit_data_exchange* exchange;
  std::vector<cfs_stack_s> stack;
  std::vector<std::string> element_names;
};

// The page is a local variable of display_tag_nesting, so its release hook must not delete it.
void html_tag_nest_keep(dialog_page*) {}

}  // namespace

int html_tools::display_tag_nesting(edit_data_exchange* edx) {
  // A static initializer runs once, so the dialogs are registered on the first call and not again.
  static const int registered = register_html_tools_dialogs(instance());
  (void)registered;
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  // Kept before the dialog opens, because each selection in the list moves the real caret.
  const int x = exchange->caret_column, y = exchange->caret_line;
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  if (const int rc = scan.set_mapped_data(document); rc < 0) return rc;
  if (const int rc = scan.set_end_point(x, y); rc < 0) return rc;
  // Lesser errors are let through, and the list then shows the stack as far as the scan built it.
  if (const int rc = scan.scan_section(); html_tag_nest_severe(rc)) return rc;
  std::vector<cfs_stack_s> entries;
  std::vector<std::string> names;
  for (int i = 0; i < scan.stack_count(); ++i) {
    const cfs_stack_s* e = scan.stack_entry(i);
    entries.push_back(*e);
    char name[256] = "";
    // A text run is on the stack too but has no element name to look up.
    if (e->element_token == CFS_TEXT_TOKEN) {
      std::snprintf(name, sizeof name, "%s", "text [#pcdata]");
    } else {
      parser.element.token_to_element(e->element_token, name);
    }
    names.emplace_back(name);
  }
  tag_nest_page page(exchange, std::move(entries), std::move(names));
  page.release = html_tag_nest_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Tag Nest at Position");
  box.pages[0] = &page;
  const int result = box.open();
  // The box is detached from the page before both locals go out of scope.
  box.pages[0] = nullptr;
  // Without OK the caret goes back where it was.
  if (result != 0) move_caret(x, y);
  return 0;
}
