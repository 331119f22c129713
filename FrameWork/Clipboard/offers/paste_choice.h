// The Paste Special page: the list of paste types that fit the document and
// the clipboard, one option group for the selected type, and the remembered
// picks per source application and data format.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Support/ui/dialog_page.h"

class copy_paste;
class html_image_preview;
struct hth_options_s;

namespace clip {

// One remembered pick: an entry whose source code is 0 is free and ends the
// table for look-ups.
struct repeat_entry_s {
  uint32_t source_code;
  uint32_t source_format;  // file type of the list text's first word
  uint32_t paste_type;
};
constexpr int REPEAT_TABLE_SIZE = 32;
repeat_entry_s* repeat_table();
// The Preferred Formats Only flag kept between dialogs (1 at load).
int& preferred_formats_only();

// Results that keep the dialog open with the focus on a control.
constexpr int REFUSE_AT_LIST = static_cast<int>(0x800000CBu);
constexpr int REFUSE_AT_SUBFOLDER = static_cast<int>(0x80000452u);
constexpr int REFUSE_AT_FILE_NAME = static_cast<int>(0x80000455u);

constexpr const char* PASTE_SPECIAL_TEMPLATE = "PasteSpecial01Dlg";
// The library's module with its string table and dialog templates.
HINSTANCE resource_module();

}  // namespace clip

class cps_dialog : public dialog_page {
 public:
  explicit cps_dialog(copy_paste* owner);
  ~cps_dialog() override;

  int load() override;
  int destroy() override;
  int action() override;
  int validate() override;
  int64_t pre_message() override;

  copy_paste* owner;
  HWND next_viewer = nullptr;
  int target = 0;
  std::string base_path;
  uint32_t source_code = 0;
  char source_name[256] = {};
  int list[clip::PASTE_TYPE_LIST_SIZE] = {};
  int selected = 0;
  int preferred_only = 0;
  int repeat = 0;
  int chosen = 0;
  int chosen_format = 0;
  void* bitmaps[6] = {};
  int scaling = 3;
  int celled_tables = 0;
  html_image_preview* preview = nullptr;
  std::string preview_file;

 private:
  void fill();
  void reload_list();
  void update_state();
  int set_image_options(int image_type);
  void show_group_of(int type);
  void load_scaling(int trackbar, int bitmap_static, int celled_box);
  void show_scaling_bitmap(int bitmap_static, int position);
  void store_hth_controls(hth_options_s* options);
  int check_image_file();
};
