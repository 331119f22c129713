// The pastes' option sets from whatever the application settings hold:
// records of any bytes (names without an end, any scaling, any flags) taken
// as the module's copies through their states, compared after a confirmed
// Paste Special, and a dropped picture's name made from them. No step may
// crash or read past a field; each state moves only as the option rules
// say; a dropped picture's name is a bare file name in the drop's own folder.
//
// Input: byte 0 picks the drop's paste type, byte 1 the three sets' states
// to start from; the rest fills the settings' image, RTF and HTML records
// in turn (what is short of them stays as it was).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

constexpr int DROP_TYPES[] = {11044, 11048, 11049, 11050, 11051, 11052, 11053, 11054,
                              11055, 11056, 11057, 11059, 11060, 11063, 11064, 11065};

const std::string& drop_folder() {
  static const std::string* folder = [] {
    auto* name = new std::string(std::filesystem::temp_directory_path().string() + "/fuzz-clip-options-" +
                                 std::to_string(getpid()));
    std::filesystem::create_directories(*name);
    // Numbers taken already, so that the free one is searched for.
    for (const char* taken : {"/image_001.png", "/picture_007.jpg", "/picture_008.jpg"})
      std::fclose(std::fopen((*name + taken).c_str(), "w"));
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(*folder, error);
    });
    return name;
  }();
  return *folder;
}

template <typename Record>
void fill_from(Record* record, const uint8_t*& data, size_t& size) {
  const size_t n = size < sizeof(Record) ? size : sizeof(Record);
  std::memcpy(record, data, n);
  data += n;
  size -= n;
}

template <typename Record>
bool same(const Record& a, const Record& b) {
  return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  const int type = DROP_TYPES[data[0] % (sizeof DROP_TYPES / sizeof DROP_TYPES[0])];
  const int states = data[1];
  data += 2;
  size -= 2;

  eii_options_s eii{};
  rpi_options_s rpi{};
  hth_options_s hth{};
  translate_options::get_eii_options(&eii);
  translate_options::get_rpi_options(&rpi);
  translate_options::get_hth_options(&hth);
  fill_from(&eii, data, size);
  fill_from(&rpi, data, size);
  fill_from(&hth, data, size);
  translate_options::set_eii_options(&eii);
  translate_options::set_rpi_options(&rpi);
  translate_options::set_hth_options(&hth);

  clip::paste_option_copies& c = clip::option_copies();
  c.eii_state = states % 3;
  c.rpi_state = (states / 3) % 3;
  c.hth_state = (states / 9) % 3;
  const clip::paste_option_copies before = c;
  copy_paste object;
  eii_options_s got_eii{};
  rpi_options_s got_rpi{};
  hth_options_s got_hth{};
  object.get_eii_options(&got_eii);
  object.get_rpi_options(&got_rpi);
  object.get_hth_options(&got_hth);
  // States 0 and 1 follow the settings; state 2 keeps its copy.
  require(same(got_eii, before.eii_state == 2 ? before.eii : eii));
  require(same(got_rpi, before.rpi_state == 2 ? before.rpi : rpi));
  require(same(got_hth, before.hth_state == 2 ? before.hth : hth));
  require(c.eii_state == (before.eii_state == 2 ? 2 : 1));
  require(c.rpi_state == (before.rpi_state == 2 ? 2 : 1));
  require(c.hth_state == (before.hth_state == 2 ? 2 : 1));
  // Copies equal to the settings stay in state 1.
  object.perform_option_compare();
  require(c.eii_state == (before.eii_state == 2 ? 2 : 1));
  require(copy_paste::has_options_changed() == (c.hth_state == 2 ? 1 : 0));

  // A picture dropped into the folder.
  const std::string folder = drop_folder();
  std::string path = folder + "/dropped.bmp";
  const eii_options_s kept = c.eii;
  require(copy_paste::prep_drag_drop_image(path.data(), type) == 0);
  const char* name = c.eii.image_base_filename;
  const char* full = clip::eii_full_path(&c.eii);
  require(std::memchr(name, 0, sizeof c.eii.image_base_filename) != nullptr);
  if (!same(c.eii, kept)) {
    require(std::memchr(full, 0, clip::EII_FULL_PATH_SIZE) != nullptr);
    require(std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr);
    require(std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0);
    require(std::string(full) == folder + "/" + name);
    require(std::memcmp(c.eii.image_sub_path, kept.image_sub_path, sizeof kept.image_sub_path) == 0);
  }
  // Only the drop's folder is looked at: nothing is written there.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++files;
  }
  require(files == 3);
  return 0;
}
