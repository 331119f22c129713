// The option page "Text / Code View" over a copy of the option sets, and
// the page that names a set, gives its file type or its extensions.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/TextEdit/options/tv_options.h"

// The result of a font size outside 4 to 24 points.
constexpr int TV_FONT_SIZE_REFUSED = static_cast<int>(0x800000D6u);

class tv_options_page : public dialog_page {
 public:
  static constexpr int LIST = 201, COPY_HTML = 202, COPY_ASCII = 203, COPY_PRINT_IMAGE = 204, COPY_RTF = 205,
                       SIDE_BAR = 206, LINE_NUMBERS = 207, REVISIONS = 208, GUIDES = 209, SPACES = 210,
                       LINE_ENDINGS = 211, COLOR_CODE = 212, FONT_SIZE = 214, ENABLE_TABS = 215, TAB_SPACING = 216,
                       WORD_SKIP = 217, ADD = 218, REMOVE = 219, FIRST_TAB = 221, NEXT_TAB = 222, BACK_FILL = 223,
                       AUTO_INDENT = 224, SPELLING = 225, CARET_HIGHLIGHT = 226;
  // The first row whose set may be deleted.
  static constexpr int FIRST_DELETABLE_ROW = 4;

  explicit tv_options_page(const tv_option_set_s* from);
  // A page over the library's sets, deleted when its sheet closes.
  static tv_options_page* create();

  int load() override;
  int action() override;
  int validate() override;
  int wrapup() override;

  // A font-size text ("8.5pt", "10", " 9 pt") as the set's size word
  // (0x80000000 plus hundredths of a point): 0, or -1 when it is no number
  // of 4 to 24 points.
  static int read_font_size(const char* text, int32_t* size);
  // The size word as the combo box shows it ("8pt", "8.5pt").
  static void font_size_text(int32_t size, char* out, int out_size);

  tv_option_set_s sets[TV_OPTION_SET_COUNT];
  int shown = -1;

 private:
  int store_shown();
  void switch_to_selected();
  void show_set(const tv_option_set_s& set);
  void enable_controls(bool on, int row);
  void refill_list(int select);
  int edit_name(int index, bool adding);
};

class tvo_set_name_page : public dialog_page {
 public:
  static constexpr int NAME = 201, FILE_TYPE = 202, EXTENSIONS = 203;

  tvo_set_name_page(const char* set_name, int32_t file_type_code, const char* extensions, bool is_adding);
  int load() override;
  int action() override;
  int validate() override;

  char name[TV_SET_NAME_SIZE];
  int32_t file_type_code;
  char extension_override[TV_SET_TEXT_SIZE];
  bool adding;

 private:
  void enable_extensions();
};
