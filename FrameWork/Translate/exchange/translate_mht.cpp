// The front end's web-archive conversions: an archive to one clean HTML
// file, and an archive's parts written as files.
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/conversion/meta_to_html.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/file_system.h"

namespace {

// Each conversion here takes a source and a destination name, asks the user through get_files when
// either is missing, and hands both to a converter that lives only for that call. The converter
// borrows the front end's flags, option text and progress window, so its settings come from the
// translate object. A negative converter result goes back unchanged; anything else becomes 0 after
// a closing message in the window. Extraction first turns its destination into a folder name.
constexpr size_t MHT_QUERY_NAME_SIZE = 4096;  // the size of the query's name fields

// The folder that receives an archive's parts: the destination itself when
// it is a folder, else the folder it lies in.
std::string mht_destination_folder(const char* destination) {
  // A path ending in a slash is taken as a folder without checking that it exists. If "out" is an
  // existing folder the answer is "out/"; otherwise "out/a.html" gives "out/", and "a.html" gives
  // "./". The result ends in a slash in every case.
  std::string path(destination);
  platform::file_status status{};
  if (!path.empty() && path.back() != '/' && platform::fs_status(path.c_str(), &status) &&
      (status.attributes & platform::FILE_ATTRIBUTE_DIRECTORY))
    path += '/';
  if (!path.empty() && path.back() == '/') return path;
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

int translate::mht_to_html(const char* source, const char* destination, progress* window,
                           const hth_options_s* options_set) {
  char asked_source[MHT_QUERY_NAME_SIZE] = {}, asked_destination[MHT_QUERY_NAME_SIZE] = {};
  // One missing name is enough to ask for both, with the known one filled in. The buffers stand at
  // function level because source and destination point into them until the conversion ends.
  if (!source || !source[0] || !destination || !destination[0]) {
    std::snprintf(asked_source, sizeof asked_source, "%s", source ? source : "");
    std::snprintf(asked_destination, sizeof asked_destination, "%s", destination ? destination : "");
    const int asked = get_files("MHT to HTML", asked_source, asked_destination);
    // Any non-zero answer stops here, positive ones included, so the caller sees exactly what
    // get_files returned.
    if (asked != 0) return asked;
    source = asked_source;
    destination = asked_destination;
  }
  if (window) window->set_message("%s", "MHT to HTML");
  hth_register_mht_cleanup();
  ::mht_to_html converter;
  converter.progress_window = window;
  converter.flags = flags;
  converter.option_string = options;
  converter.message_log = &log;
  // doc_to_html and xls_to_html set source_name to the user's document before passing a temporary
  // archive here, so the converter gets that name beside the file it really reads. With no such
  // name the archive stands for itself.
  const char* front_source = source_name && source_name[0] ? source_name : source;
  const int result = converter.mht_file_to_html(source, destination, front_source, nullptr, options_set);
  if (result < 0) return result;
  if (window) window->set_message("%s", "Conversion Complete");
  return 0;
}

int translate::mht_extract(const char* source, const char* destination, progress* window) {
  char asked_source[MHT_QUERY_NAME_SIZE] = {}, asked_destination[MHT_QUERY_NAME_SIZE] = {};
  if (!source || !source[0] || !destination || !destination[0]) {
    std::snprintf(asked_source, sizeof asked_source, "%s", source ? source : "");
    std::snprintf(asked_destination, sizeof asked_destination, "%s", destination ? destination : "");
    const int asked = get_files("MHT to HTML", asked_source, asked_destination);
    if (asked != 0) return asked;
    source = asked_source;
    destination = asked_destination;
  }
  ::mht_to_html converter;
  converter.progress_window = window;
  converter.flags = flags;
  converter.option_string = options;
  converter.message_log = &log;
  // The converter is given a folder, so a file name as destination only tells where the parts go.
  const std::string folder = mht_destination_folder(destination);
  const int result = converter.mht_extract_files(source, folder.c_str());
  if (result < 0) return result;
  if (window) window->set_message("%s", "Extraction Complete");
  return 0;
}

int translate::meta_to_html(const char* source, const char* destination, progress* window) {
  char asked_source[MHT_QUERY_NAME_SIZE] = {}, asked_destination[MHT_QUERY_NAME_SIZE] = {};
  if (!source || !source[0] || !destination || !destination[0]) {
    std::snprintf(asked_source, sizeof asked_source, "%s", source ? source : "");
    std::snprintf(asked_destination, sizeof asked_destination, "%s", destination ? destination : "");
    const int asked = get_files("Meta to HTML", asked_source, asked_destination);
    if (asked != 0) return asked;
    source = asked_source;
    destination = asked_destination;
  }
  if (window) window->set_message("%s", "Meta to HTML");
  ::meta_to_html converter;
  converter.base_path = destination;
  // A null option text becomes an empty one here, while the two archive conversions pass the
  // pointer on as it is.
  converter.option_string = options ? options : "";
  converter.flags = flags;
  converter.progress_window = window;
  translate_options::get_mth_options(&converter.options);
  const int result = converter.stream_to_html(source, destination);
  if (result < 0) return result;
  if (window) window->set_message("%s", "Conversion Complete");
  return 0;
}
