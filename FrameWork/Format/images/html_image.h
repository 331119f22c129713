// `html_image`, the picture tool: the `IMG` element at the caret inserted,
// re-pointed, opened, copied to the clipboard, deleted and described, sized,
// placed, wrapped and bordered, and its file renamed with every reference
// to it. `html_iframe` is the inline frame tool. The pages of the picture
// dialogs live beside them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/mini_browse.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"

class edit_data_exchange;
class html_image_preview;
class image;
class log;
class mapped_data;

// What a rename is about: the document, the image, the names and the scope.
struct hi_rename_s {
  char document_folder[4096];
  char source_location[4096];
  char old_reference[4096];
  char new_location[4096];
  char new_reference[4096];
  int32_t search_project;
  int32_t search_folder;
  int32_t do_not_rename;
  int32_t source_not_accessible;
  const char* project_list;
};

class html_image {
 public:
  html_image();
  ~html_image();
  html_image(const html_image&) = delete;
  html_image& operator=(const html_image&) = delete;

  int setup_sgml_stuff(edit_data_exchange* exchange);

  // ---- Source, opening, clipboard, deleting and description ----
  int image_insert(edit_data_exchange* exchange, char* names);
  int image_reference(edit_data_exchange* exchange);
  int get_image_url(edit_data_exchange* exchange, char* location, char* tag_text);
  int open_image_reference(edit_data_exchange* exchange);
  int image_copy_data(edit_data_exchange* exchange);
  int image_delete(edit_data_exchange* exchange);
  int image_description(edit_data_exchange* exchange);
  static int image_general_popup(const win::POINT* point);
  int image_wrap_text_popup(const win::POINT* point);

  // ---- Size, position, wrapping, border, style and map ----
  int image_size(edit_data_exchange* exchange);
  int image_position(edit_data_exchange* exchange);
  int image_wrap_text(edit_data_exchange* exchange, int function);
  int image_border(edit_data_exchange* exchange);
  int image_style(edit_data_exchange* exchange);
  int image_map(edit_data_exchange* exchange);

  // ---- Renaming ----
  int rename(edit_data_exchange* exchange, const char* project_list, hi_rename_s* record);
  // The references of one file changed from the old to the new reference:
  // the number of tags changed, or a negative error.
  static int rename_resource(const char* file, const char* old_reference, const char* new_reference, class log* entries);

  mapped_data* document = nullptr;
  sgml_access access;
  std::vector<char> tag_text;
  parameter parameters;

 private:
  // The selection rule, attach and the tag at the caret read (into the
  // tag buffer when `into_buffer`): 0, or the result to return.
  int locate_image(edit_data_exchange* exchange, bool into_buffer, int kind_message = 0);
  // The current element written over its tag area.
  int write_element(edit_data_exchange* exchange);
  // The current element as tag text, written in its own transaction, the
  // caret put just inside the tag.
  int write_element_placed(edit_data_exchange* exchange);
};

class html_iframe {
 public:
  html_iframe();
  ~html_iframe();
  html_iframe(const html_iframe&) = delete;
  html_iframe& operator=(const html_iframe&) = delete;

  int setup_sgml_stuff(edit_data_exchange* exchange);
  int iframe_properties(edit_data_exchange* exchange);

  mapped_data* document = nullptr;
  sgml_access access;
  parameter parameters;
};

// The source page: a file below the document's folder, with its preview.
class hi_reference : public mini_browse_dp {
 public:
  static constexpr int TEXT_SIZE = 4096;
  explicit hi_reference(const char* template_name);
  ~hi_reference() override;

  int load() override;
  int validate() override;
  int preview(int typed) override;

  char result_location[TEXT_SIZE] = "";
  char alternative_text[TEXT_SIZE] = "";
  char caption_text[TEXT_SIZE] = "";
  char base_location[TEXT_SIZE] = "";
  char initial_name[TEXT_SIZE] = "";
  image* picture = nullptr;
  html_image_preview* shown = nullptr;
};

// The description page: ALT, TITLE and ID.
class hi_description : public dialog_page {
 public:
  static constexpr int TEXT_SIZE = 4096;
  hi_description();
  ~hi_description() override;

  int load() override;
  int validate() override;

  char alternate_text[TEXT_SIZE] = "";
  char tool_tip_text[TEXT_SIZE] = "";
  char image_name[TEXT_SIZE] = "";
};

// The size page: height and width, the aspect lock against the image's own
// pixels, and the clipping group (hidden in "ImageSize01Dlg").
class hi_size : public dialog_page {
 public:
  hi_size();
  ~hi_size() override;
  int load() override;
  int action() override;
  int validate() override;
  // The width or height recomputed from the box that changed.
  void size_step(int control);

  uint32_t height = 0xFFFFFFFFu, width = 0xFFFFFFFFu;
  uint32_t clip_shape = 0xFFFFFFFFu, clip_top = 0xFFFFFFFFu, clip_right = 0xFFFFFFFFu, clip_bottom = 0xFFFFFFFFu,
           clip_left = 0xFFFFFFFFu;
  uint32_t overflow = 0xFFFFFFFFu;
  char location[16384] = "";
  int32_t pixel_width = 0, pixel_height = 1;
  // Whether the user changed the clipping group: the element's clip is
  // rewritten only then.
  bool clip_changed = false;
  // Whether the image's size is known (the lock can work).
  bool image_known = false;
  // Set while the step writes a box, so that the box's own notice of the
  // new text does not run the step back.
  bool writing = false;
};

class hi_position : public dialog_page {
 public:
  hi_position();
  ~hi_position() override;
  int load() override;
  int validate() override;
  uint32_t position = 0xFFFFFFFFu, top = 0xFFFFFFFFu, left = 0xFFFFFFFFu, right = 0xFFFFFFFFu,
           bottom = 0xFFFFFFFFu, z_index = 0xFFFFFFFFu;
};

class hi_align_page : public dialog_page {
 public:
  hi_align_page();
  ~hi_align_page() override;
  int load() override;
  int action() override;
  int validate() override;
  void enable_step();
  uint32_t float_value = 0xFFFFFFFFu, vertical_align = 0xFFFFFFFFu, top = 0xFFFFFFFFu, right = 0xFFFFFFFFu,
           bottom = 0xFFFFFFFFu, left = 0xFFFFFFFFu;
  void* bitmaps[3] = {nullptr, nullptr, nullptr};
};

class hi_style : public dialog_page {
 public:
  hi_style();
};

class hi_map : public dialog_page {
 public:
  hi_map();
};

namespace image_layout {
// The process-wide aspect lock (1 locked) and whether a picture border was
// confirmed; both start afresh with `forget`.
int& aspect_lock();
void forget();
}  // namespace image_layout

// The rename page: the old and the new reference and the scope.
class hi_rename_page : public dialog_page {
 public:
  hi_rename_page();
  ~hi_rename_page() override;
  int load() override;
  int validate() override;
  hi_rename_s record{};
};

namespace image_rename {
// The process-wide rename options start afresh (first use again).
void forget();
// The texts of the last multi-file rename's log, one entry a line.
std::string& last_log();
}  // namespace image_rename
