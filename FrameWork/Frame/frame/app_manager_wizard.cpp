// The first-run wizard: the introduction page (simple or advanced mode, or
// skip), every module's first-run pages of the chosen mode, the finish page;
// settings saved when it ends, reloaded when it is cancelled.
#include <cstdio>
#include <memory>
#include <vector>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

namespace {

// Builds and runs the first-run wizard. The modules' pages are gathered first, then set between an
// introduction and a finish page in one table that each page points to. The introduction writes
// the chosen mode into a variable the pages share, and the next and previous steps walk the table
// and pass over pages of the other mode. At the end the settings are saved, or loaded again when
// the wizard returns an error.
constexpr int SIMPLE_BUTTON = 201;
constexpr int ADVANCED_BUTTON = 202;
constexpr int SKIP_BOX = 203;

class introduction_page : public fr_wizard_p {
 public:
  int enterpage() override {
    // Shows the choice that exitpage stored, so coming back to this page keeps it; without a mode
    // pointer, simple is checked.
    const bool advanced = mode != nullptr && *mode == FR_MODE_ADVANCED;
    win::CheckDlgButton(hw_page, SIMPLE_BUTTON, advanced ? win::BST_UNCHECKED : win::BST_CHECKED);
    win::CheckDlgButton(hw_page, ADVANCED_BUTTON, advanced ? win::BST_CHECKED : win::BST_UNCHECKED);
    return 0;
  }
  int exitpage(int) override {
    if (mode != nullptr)
      *mode = win::IsDlgButtonChecked(hw_page, ADVANCED_BUTTON) == win::BST_CHECKED ? FR_MODE_ADVANCED
                                                                                      : FR_MODE_SIMPLE;
    return 0;
  }
  int wiz_next_page() override {
    // "Skip Wizard" ends the wizard here.
    if (win::IsDlgButtonChecked(hw_page, SKIP_BOX) == win::BST_CHECKED) {
      // Stores the choice and posts the cancel, then answers with an error in place of a template
      // id, so no next page is named.
      exitpage(0);
      post_cancel();
      return ERROR_EOD;
    }
    return fr_wizard_p::wiz_next_page();
  }
};

class finish_page : public fr_wizard_p {};

template <typename Page>
Page* made_page(int template_id) {
  auto* page = new Page;
  page->template_id = static_cast<uint16_t>(template_id);
  page->module = frame_module::instance();
  return page;
}

bool of_mode(const fr_page_s& entry, int32_t mode) { return entry.mode == mode || entry.mode == FR_MODE_BOTH; }

}  // namespace

int fr_wizard_p::wiz_next_page() {
  if (page_table == nullptr || page_count <= 0 || mode == nullptr) return ERROR_SOFT;
  const int last = page_count - 1;  // the finish page
  if (px >= last) return ERROR_SOFT;
  // With a table of introduction, simple page, advanced page and finish page, advanced mode and px
  // 0, index 1 is passed over and index 2 answers. The loop stops before the finish page, which
  // answers when no page matches.
  for (int i = px + 1; i < last; ++i)
    if (of_mode(page_table[i], *mode)) return page_table[i].page->template_id;
  return page_table[last].page->template_id;
}

int fr_wizard_p::wiz_previous_page() {
  if (page_table == nullptr || page_count <= 0 || mode == nullptr) return ERROR_SOFT;
  if (px <= 0) return ERROR_SOFT;
  // Index 0 is left out of the loop and answers when no earlier page matches, so the way back ends
  // at the introduction in either mode.
  for (int i = px - 1; i > 0; --i)
    if (of_mode(page_table[i], *mode)) return page_table[i].page->template_id;
  return page_table[0].page->template_id;
}

int app_manager::first_run_wizard() {
  // 1. Every module's first-run pages, 30 at most.
  std::vector<fr_page_s> modules;
  bool full = false;
  for (int slot = 0; slot < app_settings::SETTINGS_TABLE_SIZE && !full; ++slot) {
    dll_settings* settings = app_settings::get_dll_settings_class(slot);
    if (settings == nullptr) continue;
    for (int index = 0; index < PAGES_PER_MODULE; ++index) {
      frw_ent_s entry{};
      if (settings->get_first_run_page(index, &entry) < 0) break;
      // Thirty pages fit; one more entry sets `full`. Its page is deleted here because `modules`
      // does not hold it.
      if (static_cast<int>(modules.size()) == MAX_WIZARD_PAGES) {
        full = true;
        delete static_cast<dialog_page*>(entry.page);
        break;
      }
      if (entry.page) modules.push_back({static_cast<fr_wizard_p*>(entry.page), entry.mode});
    }
  }
  if (full || modules.empty()) {
    for (const fr_page_s& entry : modules) delete entry.page;
    mb::internal("app_manager::first_run_wizard", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 2. The introduction, the modules' pages, the finish page.
  std::vector<fr_page_s> table;
  table.push_back({made_page<introduction_page>(INTRODUCTION_PAGE), FR_MODE_BOTH});
  table.insert(table.end(), modules.begin(), modules.end());
  table.push_back({made_page<finish_page>(FINISH_PAGE), FR_MODE_BOTH});
  int32_t chosen = FR_MODE_SIMPLE;
  void* shared_a = nullptr;
  void* shared_b = nullptr;
  ::dialog wizard;
  wizard.mode = ::dialog::WIZARD;
  wizard.hinstance = frame_module::instance();
  wizard.parent = support::app()->hwFrame;
  for (size_t i = 0; i < table.size(); ++i) {
    fr_wizard_p* page = table[i].page;
    // The table is complete before its address is handed out, since a later push_back could move
    // it. The pages also point to the locals above, so these must outlive the wizard's run.
    page->page_table = table.data();
    page->page_count = static_cast<int32_t>(table.size());
    page->mode = &chosen;
    page->shared_a = &shared_a;
    page->shared_b = &shared_b;
    wizard.pages[i] = page;
  }
  // 3. The run; a cancelled or skipped wizard leaves the settings as filed.
  int result = wizard.open();
  if (result < 0) {
    // The cast picks the file-name overload, as a bare null would fit the pool overload just as
    // well. A null name makes the load look up the settings file itself.
    application_settings_load(static_cast<const char*>(nullptr));
    return result;
  }
  // The 0 lets the save ask before it turns from the template to the user's file; a refusal comes
  // back as ERROR_CANCEL.
  return application_settings_save(0);
}
