// mht_to_html: single-file web archives (MHT, a MIME message holding an HTML
// page with its pictures, style sheets and frames). The archive's parts are
// written into a folder, or the archive is unpacked into a temporary folder
// and its HTML parts cleaned up one after the other into one HTML file.
//
// The clean-up converter lives above this folder, in the translation front
// end; the conversion reaches it through `mht_cleanup::create`, which the
// front end sets at start-up. Without it the conversion refuses to run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class iStream;
class oStream;
class progress;
class log;
struct hth_options_s;

// The clean-up converter as the archive conversion sees it: set up once,
// then run once per chosen part into the same output.
class mht_cleanup {
 public:
  struct setup_s {
    oStream* output = nullptr;
    progress* window = nullptr;
    class log* message_log = nullptr;
    const char* option_string = nullptr;
    const hth_options_s* options = nullptr;  // null: the stored default set
    const char* source_path = nullptr;        // the extraction folder
    const char* source_file = nullptr;        // the front end's source path
    const char* destination_path = nullptr;   // where pictures go, may be null
    uint32_t mode = 0;
    int32_t multi_part = 0;
  };
  virtual ~mht_cleanup() = default;
  // Of the given options (null: the stored set): whether they ask for the
  // HTML header, and their part flags.
  virtual void read_options(const hth_options_s* options, int* include_header, uint32_t* part_flags) = 0;
  virtual int set_up(const setup_s& setup) = 0;
  virtual int convert_part(iStream* input, const char* part_file, uint32_t part_flags,
                           const char* worksheet_name) = 0;
  // The maker; null until the front end registers its own.
  static mht_cleanup* (*create)();
};

// One sheet of a spreadsheet archive: its name and its part's file name,
// each at most 128 characters.
struct mht_sheet_s {
  std::string sheet_name;
  std::string file_name;
};

// Converter flags.
constexpr uint32_t MHT_SILENT = 0x10000;
constexpr uint32_t MHT_NO_WRAPPER = 0x100000;
constexpr uint32_t MHT_SPREADSHEET = 0x200000;
constexpr uint32_t MHT_ALWAYS_WRAPPER = 0x800000;

class mht_to_html {
 public:
  mht_to_html();
  mht_to_html(const mht_to_html&) = delete;
  mht_to_html& operator=(const mht_to_html&) = delete;

  // Writes every part of the archive into `folder`. 0 or an error.
  int mht_extract_files(const char* archive, const char* folder);
  // Converts the archive into `destination`. 0, ERROR_EOD when no part was
  // converted, or an error.
  int mht_file_to_html(const char* archive, const char* destination, const char* source_path,
                       const char* base_path, const hth_options_s* options);
  // Adds the sheets a spreadsheet's frame part names. 0, ERROR_EOD without
  // an XML island, or the read error.
  int read_worksheet_names(const char* file, std::vector<mht_sheet_s>* sheets);

  uint32_t self_size;
  progress* progress_window = nullptr;
  uint32_t flags = 0;
  const char* option_string = nullptr;
  class log* message_log = nullptr;
  std::vector<mht_sheet_s> sheet_list;
  // The extraction folder of the last conversion (removed by then).
  std::string extraction_folder;
};

namespace mht_strings {
constexpr int MSG_FILES_EXTRACTED = 1121;
constexpr int MSG_EXTRACT_FILE_ERROR = 1122;
constexpr int MSG_EXTRACT_ERROR_CODE = 1123;
const char* text(int id);
}  // namespace mht_strings
