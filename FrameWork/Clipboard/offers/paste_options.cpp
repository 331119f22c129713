// The option sets of the pastes: module copies that follow the application
// settings until a confirmed Paste Special leaves them different, and the
// numbered image name for a dropped picture.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"

namespace clip {

paste_option_copies& option_copies() {
  static paste_option_copies copies{};
  return copies;
}

}  // namespace clip

namespace {

// States 0 and 1 read the application settings again; 2 keeps the copy.
template <typename set_type>
void refresh_copy(set_type* copy, int* state, int (*load)(set_type*)) {
  if (*state == 2) return;
  load(copy);
  *state = 1;
}

const char* image_extension_for(int paste_type) {
  switch (paste_type) {
    case clip::EDIT_PASTE_DIB_GIF: case clip::PASTE_GIF_NATIVE: case clip::PASTE_JPEG_GIF:
    case clip::EDIT_PASTE_META_GIF: case clip::PASTE_PNG_GIF:
      return ".gif";
    case clip::EDIT_PASTE_DIB_JPEG: case clip::PASTE_GIF_JPEG: case clip::PASTE_JPEG_NATIVE:
    case clip::EDIT_PASTE_META_JPEG: case clip::PASTE_PNG_JPEG:
      return ".jpg";
    case clip::EDIT_PASTE_DIB_PNG: case clip::PASTE_GIF_PNG: case clip::PASTE_JPEG_PNG:
    case clip::EDIT_PASTE_META_PNG: case clip::PASTE_PNG_NATIVE:
      return ".png";
    default:
      return nullptr;
  }
}

}  // namespace

int copy_paste::get_hth_options(hth_options_s* out) {
  clip::paste_option_copies& c = clip::option_copies();
  refresh_copy(&c.hth, &c.hth_state, &translate_options::get_hth_options);
  *out = c.hth;
  return 0;
}

int copy_paste::get_rpi_options(rpi_options_s* out) {
  clip::paste_option_copies& c = clip::option_copies();
  refresh_copy(&c.rpi, &c.rpi_state, &translate_options::get_rpi_options);
  *out = c.rpi;
  return 0;
}

int copy_paste::get_eii_options(eii_options_s* out) {
  clip::paste_option_copies& c = clip::option_copies();
  refresh_copy(&c.eii, &c.eii_state, &translate_options::get_eii_options);
  *out = c.eii;
  return 0;
}

int copy_paste::get_rta_options(int* out) {
  *out = clip::option_copies().rta_flag;
  return 0;
}

int copy_paste::perform_option_compare() {
  clip::paste_option_copies& c = clip::option_copies();
  if (c.eii_state == 1 && translate_options::compare_eii_options(&c.eii) < 0) c.eii_state = 2;
  if (c.hth_state == 1 && translate_options::compare_hth_options(&c.hth) < 0) c.hth_state = 2;
  if (c.rpi_state == 1 && translate_options::compare_rpi_options(&c.rpi) < 0) c.rpi_state = 2;
  return 0;
}

int copy_paste::has_options_changed() {
  const clip::paste_option_copies& c = clip::option_copies();
  if (c.hth_state == 2) return 1;
  if (c.hth_state == 1) return translate_options::compare_hth_options(&c.hth) < 0 ? 1 : 0;
  return 0;
}

int copy_paste::prep_drag_drop_image(char* path, int paste_type) {
  const char* extension = image_extension_for(paste_type);
  if (!extension || !path) return 0;
  clip::paste_option_copies& c = clip::option_copies();
  // The name: the module's file name with the target's extension. Only its
  // file-name part counts: the picture goes into the drop's own folder,
  // whatever folders a stored name carries.
  char name[4096];
  const char* field = c.eii.image_base_filename;
  const size_t length = strnlen(field, sizeof c.eii.image_base_filename);
  size_t start = 0;
  for (size_t i = 0; i < length; ++i)
    if (field[i] == '/' || field[i] == '\\') start = i + 1;
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(length - start), field + start);
  file::remove_extension(name, nullptr);
  if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) std::strcpy(name, "image_001");
  char folder[4096];
  if (file::get_path(path, folder, sizeof folder) < 0) return 0;
  auto held = std::make_unique<file::file_sequence_s>();
  file::file_sequence_s& sequence = *held;
  const int written = std::snprintf(sequence.name, sizeof sequence.name, "%s%s%s", folder, name, extension);
  if (written < 0 || written >= static_cast<int>(sizeof sequence.name)) return 0;
  if (file::sequential_create_image(&sequence) < 0) return 0;
  if (file::sequential_get_next_name(&sequence) < 0) return 0;
  // The free name keeps the folder it was made in; what follows it is the
  // file name (read as a whole: a ':' in it is no drive on this system).
  const size_t folder_length = std::strlen(folder);
  if (std::strncmp(sequence.name, folder, folder_length) != 0) return 0;
  const char* file_name = sequence.name + folder_length;
  std::snprintf(c.eii.image_base_filename, sizeof c.eii.image_base_filename, "%s", file_name);
  std::snprintf(clip::eii_full_path(&c.eii), clip::EII_FULL_PATH_SIZE, "%s", sequence.name);
  return 0;
}
