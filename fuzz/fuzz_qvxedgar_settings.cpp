// Fuzzes the EDGAR settings reader: any settings text, or the same lines as
// a project's items, is read without harm; every text field stays ended
// within its width; and what the application form writes reads back to the
// same fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/shell/option_keys.h"
#include "Modules/EDGAR/shell/settings_values.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void require_ended_fields() {
  for (const option_key_s* key = option_keys; key->name; ++key)
    if (key->kind == OPT_TEXT || key->kind == OPT_PROTECTED || key->kind == OPT_LEGACY)
      require(std::memchr(settings_values::text_field(*key), 0, key->size) != nullptr);
}

// The fields the application form writes, as one text to compare.
std::string written_fields() {
  std::string image;
  for (const option_key_s* key = option_keys; key->name; ++key) {
    if (std::strcmp(key->name, "Hide Graphics on Summary") == 0) continue;
    switch (key->kind) {
      case OPT_TEXT:
      case OPT_PROTECTED:
      case OPT_LEGACY: image += settings_values::text_field(*key); break;
      case OPT_INT:
      case OPT_SWITCH:
      case OPT_QSS_MODE:
      case OPT_RATE_MODE: image += std::to_string(*settings_values::int_field(*key)); break;
      default: break;
    }
    image += '\n';
  }
  return image;
}

// The input's lines as items of section "qvxedgar" of a project pool.
void as_project(const std::string& text) {
  xStringPool project;
  if (project.item_initialize_pool(64) < 0) return;
  project.item_set_section("qvxedgar");
  size_t at = 0;
  for (int count = 0; at < text.size() && count < 256; ++count) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0)
      project.item_add_entry(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
    at = end + 1;
  }
  qvxedgar_shell::options().set_project_parameters(&project);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  qvxedgar_options& options = qvxedgar_shell::options();
  options.set_defaults();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    as_project(text);
  } else {
    options.set_parameters(text.c_str());
  }
  require_ended_fields();

  xStringPool first;
  require(options.get_parameters(&first) == 0);
  const std::string saved = written_fields();
  const std::string written(first.get_string_pointer(0), static_cast<size_t>(first.get_pool_size()));
  options.set_defaults();
  require(options.set_parameters(written.c_str()) == 0);
  const std::string again = written_fields();
  if (again != saved && std::getenv("FUZZ_EXPLAIN")) std::fprintf(stderr, "before:\n%s\nafter:\n%s\n", saved.c_str(), again.c_str());
  require(again == saved);
  return 0;
}
