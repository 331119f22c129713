// The folder list's query page: a dialog page over a folder listing that
// fills list box 201 when it loads, run by the dialog framework.
#include "FrameWork/Support/ui/folder_query_page.h"

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"

// The query's template, compiled from folder_query.rc.
int register_folder_query(HINSTANCE module);

namespace {

constexpr int ID_LIST = 201;

class query_page : public dialog_page {
 public:
  query_page(folder* list, uint32_t flags, uint32_t mask) : list_(list), flags_(flags), mask_(mask) {}

  int load() override {
    if (!(flags_ & FOLDER_QUERY_ERROR_FILES)) {
      list_->lb_load_list(hw_page, ID_LIST, mask_);
      return 1;
    }
    for (int i = 0; i < list_->count(); ++i) {
      const folder_file_s* item = list_->entry(i);
      if (static_cast<uint32_t>(item->status) < 0x01000000u) continue;
      char error[support::WINDOWS_ERROR_TEXT_SIZE];
      support::translate_windows_error(item->status, error, 0);
      std::string line = std::string(item->name) + ", " + error;
      if (lb::add_string(hw_page, ID_LIST, line.c_str()) < 0) break;
    }
    return 1;
  }

 private:
  folder* list_;
  uint32_t flags_, mask_;
};

}  // namespace

namespace folder_query_page {

int run(folder* list, uint32_t flags, uint32_t mask) {
  static const bool registered = register_folder_query(support::base_module()) == 0;
  (void)registered;
  dialog d;
  auto* page = new query_page(list, flags, mask);
  std::snprintf(page->template_name, sizeof page->template_name, "%s", list->dialog_name);
  page->module = list->dialog_instance ? list->dialog_instance : support::base_module();
  std::snprintf(d.caption, sizeof d.caption, "%s", list->dialog_caption);
  d.pages[0] = page;
  return d.open();
}

void install() { folder::set_query_runner(run); }

}  // namespace folder_query_page
