// Hostile filter texts for the browse requests: the script filter syntax
// translated in place (it must end inside its buffer, leave a list ended by
// two NULs, and keep the separator it stopped at), the pairs of the list
// read back by number, the pair a default extension selects (it must list
// that extension), and the extension added to a chosen name (never past the
// name's buffer, nothing for a name that has one).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz/fuzz_require.h"

namespace {

// The Browse functions read the filter into 1,024 bytes and keep one byte
// more for the list's second closing NUL.
constexpr size_t FILTER_SIZE = 1024, BUFFER_SIZE = FILTER_SIZE + 1;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Each part of a pattern list, trimmed, compared without ASCII case.
bool lists(const std::string& patterns, const std::string& wanted) {
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(at, end - at);
    one.erase(0, one.find_first_not_of(' '));
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (one.size() == wanted.size() &&
        std::equal(one.begin(), one.end(), wanted.begin(), [](char a, char b) { return lower(a) == lower(b); }))
      return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int wanted_index = data[0] % 8;
  // The rest: a filter text, then after a 0xFF byte a file name and after
  // another the default extension.
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string filter = rest.substr(0, rest.find('\xFF'));
  std::string name, extension;
  if (filter.size() < rest.size()) {
    name = rest.substr(filter.size() + 1);
    const size_t cut = name.find('\xFF');
    if (cut != std::string::npos) {
      extension = name.substr(cut + 1, 63);
      name.resize(cut);
    }
  }
  filter = filter.c_str();
  name = name.c_str();
  extension = extension.c_str();
  if (filter.size() >= FILTER_SIZE) filter.resize(FILTER_SIZE - 1);

  // Translation.
  char buffer[BUFFER_SIZE] = {};
  std::memcpy(buffer, filter.data(), filter.size());
  const int translated = dialog_module::sk_translate_filters(buffer);
  require(translated == 0 || translated == ERROR_SYNTAX);
  if (translated == 0) {
    for (size_t i = 0; i < filter.size(); ++i) {
      const bool separator = filter[i] == '|' || filter[i] == '&';
      require(separator ? buffer[i] == '\0' : buffer[i] == filter[i]);
    }
  } else {
    // The separator it stopped at stays.
    require(std::memchr(buffer, '|', filter.size()) || std::memchr(buffer, '&', filter.size()));
  }
  require(buffer[BUFFER_SIZE - 1] == '\0' && buffer[BUFFER_SIZE - 2] == '\0');

  // Pairs by number lie inside the buffer.
  int pairs = 0;
  for (int n = 0; n < 600; ++n) {
    const char* description = browse::get_filter_list_description(buffer, n);
    const char* pattern = browse::get_filter_list_extension(buffer, n);
    if (!description) {
      require(!pattern);
      break;
    }
    require(description >= buffer && description < buffer + BUFFER_SIZE);
    if (pattern) require(pattern > description && pattern < buffer + BUFFER_SIZE);
    if (pattern) ++pairs;
  }

  // The pair of a default extension lists it.
  const int index = browse::filter_index_of_extension(buffer, extension.c_str(), name.c_str());
  require(index >= 0 && index <= pairs + 1);
  // (Checked for ASCII extensions: letters beyond it fold as Windows-1252.)
  const bool ascii = std::all_of(extension.begin(), extension.end(), [](char c) { return (c & 0x80) == 0; });
  if (index > 0 && !extension.empty() && ascii) {
    const char* pattern = browse::get_filter_list_extension(buffer, index - 1);
    require(pattern && lists(pattern, "*." + extension));
  }

  // The extension added to a name.
  auto request = std::make_unique<file_browse_s>();
  request->filters = buffer;
  request->filter_index = wanted_index;
  const std::string kept = name.substr(0, FB_PATH_SIZE - 1);
  std::memcpy(request->file_name, kept.data(), kept.size());
  const int added = browse::add_default_extension(request.get());
  require(std::memchr(request->file_name, '\0', FB_PATH_SIZE) != nullptr);
  const std::string after = request->file_name;
  require(after.compare(0, kept.size(), kept) == 0);
  if (added < 0) require(after == kept);
  return 0;
}
