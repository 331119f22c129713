// The location page: the labels of the locations that can be chosen, the
// templates of the item type from the shared, user and custom template
// files, and the choice the creator goes on with.
#include "FrameWork/Collaboration/editors/location_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

constexpr char TEMPLATE[] = "Location01Dlg";
constexpr int FIRST_RADIO = 201, LAST_RADIO = 204, COMBO = 205, BROWSE = 206;
constexpr int SELECT_LIST_SIZE = 1048576;
constexpr int NO_LOCATION_CHOSEN = static_cast<int>(0x80000002u);

class location_page : public dialog_page {
 public:
  location_page(cm_location* location, int type) : location(location), type(type) {}

  int load() override {
    int preselect = 202;
    if (location->enterprise_label[0] == 0) ctrl_disable(201);
    if (location->project_label[0] != 0) {
      relabel(203, "currently open project", location->project_label);
      preselect = 203;
    } else {
      ctrl_disable(203);
    }
    if (location->entry_label[0] != 0) {
      relabel(204, "a specific file", location->entry_label);
      preselect = 204;
    } else {
      ctrl_disable(204);
    }
    bc_set(preselect, 1);
    load_templates();
    return 1;
  }

  int action() override {
    if (c_id != BROWSE) return 0;
    std::string chosen;
    if (const int r = collab_editors::browse_template_file(custom_template_file(), &chosen); r < 0) return r;
    custom_template_file() = chosen;
    load_templates();
    return 0;
  }

  int validate() override {
    location->chosen_location = -1;
    for (int id = FIRST_RADIO; id <= LAST_RADIO; ++id)
      if (bc_get(id) == 1) location->chosen_location = id - FIRST_RADIO + 1;
    if (location->chosen_location < 0) {
      mb::ok(collab_editors::module(), collab_strings::MSG_SELECT_LOCATION);
      return NO_LOCATION_CHOSEN;
    }
    const int item = cb_get_lb_current_selection(COMBO);
    location->template_index = item > 0 ? item - 1 : -1;
    return 0;
  }

 private:
  void relabel(int id, const char* words, const char* label) {
    char text[256] = {};
    bc_get_text(id, text);
    std::string shown = text;
    const size_t at = shown.find(words);
    if (at != std::string::npos) shown.replace(at, std::strlen(words), label);
    bc_set_text(id, shown.c_str());
  }

  // The shared folder's file, the user's and the custom one, in this order:
  // each file's "[Control]" sets the location of the groups after it.
  void load_templates() {
    cm_ct_manager& list = location->templates;
    list.release_template_pool();
    list.has_lines = true;
    for (int place : {0, 1}) {
      char path[4096] = {};
      if (collaboration::get_ctd_file(place, type, path) >= 0 && path[0] != 0) list.append_file(path);
    }
    if (!custom_template_file().empty()) list.append_file(custom_template_file().c_str());
    list.read_templates();
    cb_reset(COMBO);
    if (!list.entries.empty()) {
      ctrl_enable(COMBO);
      cb_add_string(COMBO, "(select optional template or group)");
      list.fill_template_combo(hw_page);
      cb_select_lb_item(COMBO, 0);
    } else {
      cb_add_string(COMBO, "(no templates available)");
      cb_select_lb_item(COMBO, 0);
      ctrl_disable(COMBO);
    }
  }

  cm_location* location;
  int type;
};

}  // namespace

int location_init(cm_location* location) {
  if (!collab_app::shared_folder().empty()) std::strcpy(location->enterprise_label, "Enterprise");
  const dll_control_s* record = collaboration::app();
  if (record->fnProject[0] != 0 &&
      file_types::get_file_type_by_extension(record->fnProject) == static_cast<int>(FT_PENMARQ_PROJECT_3X)) {
    char name[4096] = {};
    file::get_filename(record->fnProject, name, sizeof name);
    xString::trail_off(name, location->project_label, sizeof location->project_label);
  }
  std::vector<char> list(SELECT_LIST_SIZE);
  const int result = app_settings::get_environment_variable("ProjectInfoSelectList", list.data(), SELECT_LIST_SIZE - 1);
  if (list[0] != 0) {
    if (result >= 2)
      std::strcpy(location->entry_label, "multiple files");
    else
      xString::copy_and_truncate(list.data(), location->entry_label, sizeof location->entry_label);
  }
  return 0;
}

int location_dialog(cm_location* location, const char* title, int type) {
  auto* page = new location_page(location, type);
  const int result = collab_editors::run_page(page, TEMPLATE, title);
  return result < 0 ? result : 0;
}

void location_cleanup(cm_location* location) { location->templates.release_template_pool(); }
