// Pictures into HTML documents: the conversions of Paste Special, which write
// the clipboard picture as an image file and insert an IMG tag for it, and
// the paste of an image object copied by the family's copy.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "Platform/win/clipboard.h"

namespace {

constexpr uint32_t IMAGE_PASTE_IMG = 0x1000003C;
constexpr uint32_t IMAGE_PASTE_SRC = 0x30000145;
constexpr uint32_t IMAGE_PASTE_ALT = 0x3000006F;
constexpr int GIF_256_COLOURS = 0x400;
constexpr int JPEG_QUALITY = 75;
constexpr unsigned short JPEG_DPI = 96;
constexpr int PNG_LEVEL = 6;

enum class written_as { native, gif, jpeg, png };

struct image_paste_row {
  int type;
  unsigned (*format)();  // the clipboard format read
  const char* temporary_extension;
  written_as output;
};

unsigned dib_format() { return win::CF_DIB; }
unsigned gif_format() { return clipboard::registered_id(CBF_GIF); }
unsigned jpeg_format() { return clipboard::registered_id(CBF_JPG); }
unsigned png_format() { return clipboard::registered_id(CBF_PNG); }
unsigned meta_format() { return win::CF_ENHMETAFILE; }

const image_paste_row image_paste_rows[] = {
    {11048, dib_format, ".dib", written_as::gif},     {11049, dib_format, ".dib", written_as::jpeg},
    {11050, dib_format, ".dib", written_as::png},     {11051, gif_format, nullptr, written_as::native},
    {11052, gif_format, ".gif", written_as::jpeg},    {11053, gif_format, ".gif", written_as::png},
    {11054, jpeg_format, nullptr, written_as::native}, {11055, jpeg_format, ".jpg", written_as::gif},
    {11056, jpeg_format, ".jpg", written_as::png},    {11057, meta_format, ".emf", written_as::gif},
    {11059, meta_format, ".emf", written_as::jpeg},   {11060, meta_format, ".emf", written_as::png},
    {11063, png_format, nullptr, written_as::native}, {11064, png_format, ".png", written_as::gif},
    {11065, png_format, ".png", written_as::jpeg},
};

const image_paste_row* image_paste_row_of(int type) {
  for (const image_paste_row& r : image_paste_rows)
    if (r.type == type) return &r;
  return nullptr;
}

bool image_paste_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

// A packed DIB has no file header for the loader to know it by.
int load_picture(image* picture, const std::string& name, bool packed_dib) {
  if (!packed_dib) return picture->load(name.c_str(), 1);
  std::ifstream in(name, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return ERROR_SOFT;
  if (bytes.size() > 0x7FFFFFFF) return ERROR_RANGE;
  return picture->load_dib(bytes.data(), static_cast<int>(bytes.size()));
}

int export_picture(image* picture, const char* path, written_as output) {
  switch (output) {
    case written_as::gif: return picture->export_gif(path, GIF_256_COLOURS, 0);
    case written_as::jpeg: return picture->export_jpeg(path, JPEG_QUALITY, JPEG_DPI);
    case written_as::png: return picture->export_png(path, PNG_LEVEL, 0);
    case written_as::native: break;
  }
  return ERROR_CONDITION;
}

}  // namespace

html_paste::temporary_file::~temporary_file() { remove(); }

void html_paste::temporary_file::remove() {
  if (name.empty()) return;
  file::delete_file(name.c_str(), 0x10001);
  name.clear();
}

int html_paste::paste_html_image(edit_data_exchange* exchange, int paste_type, char* written_path, progress*) {
  // 1.
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  sgml_access access;
  if (const int result = access.setup(md, -1, -1, -1, -1); result < 0) return result;
  access.element.reset(0);
  // 2.
  if (edx->select_mode != 0 && edx->select_mode != 4) {
    mb::ok(clip::instance(), 1041);
    return ERROR_CANCEL;
  }
  // 3. The place: the caret, or the IMG tag that holds it.
  edit_area_s target{caret_x, caret_y, caret_x, caret_y};
  bool rewrite = false;
  const int found = access.parse.get_sgml_at_position(caret_x, caret_y);
  if (image_paste_severe(found)) return found;
  const sgml_parse& parse = access.parse;
  const bool held = found >= 0;
  if (held && !(parse.item_start_x == caret_x && parse.item_start_y == caret_y)) {
    if (access.element.data.element != IMAGE_PASTE_IMG) {
      mb::ok(clip::instance(), 1042);
      return ERROR_CANCEL;
    }
    target = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    rewrite = true;
  }
  const bool keep_tag = held && access.element.data.element == IMAGE_PASTE_IMG;
  (void)rewrite;
  const image_paste_row* row = image_paste_row_of(paste_type);
  if (!row) {
    mb::internal("html_paste::paste_html_image", 1, -1);
    return ERROR_CONDITION;
  }
  // 4.
  if (!clip.is_clipboard_open())
    if (const int result = clip.open_existing(nullptr, 0); result < 0) return result;
  eii_options_s settings;
  clip.get_eii_options(&settings);
  const char* full_path = clip::eii_full_path(&settings);
  if (row->output == written_as::native) {
    // 5.
    if (const int result = clip.get_data(full_path, row->format()); result < 0) return result;
  } else {
    // 6.
    temp_image.remove();
    char name[4096];
    if (const int result = file::get_temp_filename(name, row->temporary_extension, "paste_html_image"); result < 0)
      return result;
    temp_image.name = name;
    if (const int result = clip.get_data(name, row->format()); result < 0) return result;
    image picture;
    if (const int result = load_picture(&picture, temp_image.name, row->format() == win::CF_DIB); result < 0)
      return result;
    if (const int result = export_picture(&picture, full_path, row->output); result < 0) return result;
  }
  // 7. The tag: a new IMG, or the one at the caret with its other attributes.
  if (!keep_tag) access.element.clear_element(IMAGE_PASTE_IMG);
  std::string source;
  if (settings.image_sub_path[0]) {
    char folder[4096 + 2];
    file::path_to_uri_delimiters(settings.image_sub_path, folder);
    file::add_path_delimiter(folder, '/');
    source = folder;
  }
  source += settings.image_base_filename;
  access.element.set_parameter(IMAGE_PASTE_SRC, source.c_str());
  access.element.set_parameter(IMAGE_PASTE_ALT, clip::eii_description(&settings));
  std::vector<char> room;
  if (const int written = sgml_text::element_to_room(access.element, &room); written < 0) return written;
  // 8.
  if (const int opened = edx->transaction_open(0); opened < 0) return opened;
  edx->segment = md_segment_s{};
  edx->segment.region = target;
  edx->segment.text = room.data();
  const int result = edx->write_segment();
  edx->transaction_close();
  if (result < 0) return result;
  edx->set_caret_position(edx->segment.end_column_after, edx->segment.end_line_after);
  edx->update_window_as_required(0);
  // 9.
  if (written_path) {
    std::memcpy(written_path, source.c_str(), source.size() + 1);
    written_path[source.size() + 1] = 0;
  }
  return 0;
}

int html_paste::paste_image() {
  // 1.
  if (edx->select_mode != 0 && edx->select_mode != 4) {
    mb::ok(clip::instance(), 1041);
    return ERROR_CANCEL;
  }
  // 2.
  const char* copied = control.strings[0];
  if (!copied || !copied[0]) {
    mb::ok(clip::instance(), 1046, 1);
    return ERROR_CANCEL;
  }
  // 3.
  const bool rooted = file::is_path_root(copied) != 0;
  const char* document_name = md->get_filename();
  const bool untitled = md->is_untitled() || !document_name || !document_name[0];
  if (!rooted && untitled) {
    mb::ok(clip::instance(), 1045);
    return ERROR_CANCEL;
  }
  // 4.
  edit_area_s target{caret_x, caret_y, caret_x, caret_y};
  sgml_access access;
  if (const int result = access.setup(md, -1, -1, -1, -1); result < 0) return result;
  const int insertable = access.parse.is_valid_pcdata_insert_position(caret_x, caret_y);
  if (insertable < 0) return insertable;
  if (insertable == 0) {
    const int found = access.parse.get_tag_at_position(caret_x, caret_y);
    if (edx->select_mode == 4 && found >= 0 && access.element.data.element == IMAGE_PASTE_IMG) {
      target = {access.parse.item_start_x, access.parse.item_start_y, access.parse.item_end_x,
                access.parse.item_end_y};
    } else {
      mb::ok(clip::instance(), 1042);
      return ERROR_CANCEL;
    }
  }
  // 5. A relative reference holds only in the folder it was copied from.
  if (!rooted && !clip::equal_no_case(document_name, control.source) &&
      file::is_same_path(document_name, control.source) == 0) {
    mb::ok(clip::instance(), 1047);
    return ERROR_CANCEL;
  }
  // 6.
  return paste_image_link(&target);
}

int html_paste::paste_image_link(edit_area_s* target) {
  // 1.
  xStringPool pool;
  if (clip.get_ansi(&pool) < 0) {
    mb::ok(clip::instance(), 1046, 11);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int opened = edx->transaction_open(0); opened < 0) return opened;
  edx->segment = md_segment_s{};
  edx->segment.region = *target;
  edx->segment.text = pool.get_string_pointer(0);
  const int result = edx->write_segment();
  edx->transaction_close();
  if (result < 0) return result;
  edx->set_caret_position(-1, -1);
  edx->update_window_as_required(0);
  return 0;
}
