// The Include-Text HTML loader over hostile source HTML: random markup with
// named areas and image references ("..", rooted, links out of the
// folders, odd delimiters). The field's update answers 0 or an error; every
// image copied lands under the document's folder and comes from under the
// source's folder; nothing outside the two folders is written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

namespace fs = std::filesystem;

struct layout_s {
  std::string root, site, doc, outside;
};

void write_file(const std::string& name, const char* text) { std::ofstream(name, std::ios::binary) << text; }

// root/site (the source, with images and a link out), root/doc (the
// document, with a link out), root/outside (never written).
const layout_s& layout() {
  static const layout_s made = [] {
    char name[] = "/tmp/fuzz_include_XXXXXX";
    layout_s l;
    l.root = std::string(mkdtemp(name)) + "/";
    l.site = l.root + "site/";
    l.doc = l.root + "doc/";
    l.outside = l.root + "outside/";
    for (const std::string& folder : {l.site, l.doc, l.outside, l.site + "images/"}) fs::create_directories(folder);
    write_file(l.site + "a.png", "a");
    write_file(l.site + "images/b.gif", "b");
    write_file(l.root + "up.png", "up");
    write_file(l.outside + "evil.png", "evil");
    ::symlink(l.outside.c_str(), (l.site + "away").c_str());
    ::symlink(l.outside.c_str(), (l.doc + "exit").c_str());
    return l;
  }();
  return made;
}

// Every regular file below `folder`, links not followed.
size_t file_count(const std::string& folder) {
  size_t count = 0;
  std::error_code ignored;
  for (fs::recursive_directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
    if (it->is_regular_file(ignored) && !it->is_symlink(ignored)) ++count;
  return count;
}

bool inside(const std::string& folder, const std::string& path) {
  std::error_code ignored;
  const std::string root = fs::weakly_canonical(folder, ignored).string() + "/";
  const std::string where = fs::weakly_canonical(path, ignored).string();
  return where.compare(0, root.size(), root) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    support::app()->c_function_params = const_cast<char*>("NoQuery: 1");
    format::keep_app_record(support::app());
    return true;
  }();
  (void)ready;
  if (size > 65536) return 0;
  const layout_s& l = layout();
  // The document's folder starts empty but for its link.
  std::error_code ignored;
  for (fs::directory_iterator it(l.doc, ignored), end; it != end; it.increment(ignored))
    if (it->path().filename() != "exit") fs::remove_all(it->path(), ignored);
  // The first line names the area to include; the rest is the source.
  std::string input(reinterpret_cast<const char*>(data), size);
  for (char& c : input)
    if (c == 0) c = ' ';
  const size_t line_end = input.find('\n');
  std::string name = line_end == std::string::npos ? std::string() : input.substr(0, std::min<size_t>(line_end, 64));
  for (char& c : name)
    if (c == '-' || c == ';' || c == '<' || c == '>' || c == '%' || static_cast<unsigned char>(c) < 0x20) c = '_';
  const std::string source = line_end == std::string::npos ? input : input.substr(line_end + 1);
  {
    std::ofstream(l.site + "page.htm", std::ios::binary) << source;
  }
  const size_t outside_before = file_count(l.outside), root_before = file_count(l.root) - file_count(l.doc);
  const std::string document = "<HTML><BODY>\n<!-- Field: Include-Text; File: ../site/page.htm" +
                               (name.empty() ? std::string() : "; Name: " + name) +
                               " -->\n<!-- Field: /Include-Text -->\n</BODY></HTML>\n";
  mapped_data text;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (text.map_string(document.c_str(), &flags, nullptr) != 0) return 0;
  const std::string document_name = l.doc + "doc.htm";
  text.current_name = document_name.c_str();
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&text) != 0) return 0;
  exchange.select_mode = 0;
  exchange.caret_column = exchange.edit_column = 1;
  exchange.caret_line = exchange.edit_line = 1;
  html_field tool;
  const int rc = tool.update_field(&exchange, -1, -1);
  require(rc == 0 || rc < 0);
  // Nothing written outside the document's folder.
  require(file_count(l.outside) == outside_before);
  require(file_count(l.root) - file_count(l.doc) == root_before);
  // Whatever the document's folder now holds lies under it on disk.
  for (fs::recursive_directory_iterator it(l.doc, fs::directory_options::none, ignored), end; it != end;
       it.increment(ignored)) {
    if (it->is_symlink(ignored)) {
      it.disable_recursion_pending();
      continue;
    }
    require(inside(l.doc, it->path().string()));
  }
  // The pairs the loader listed: a destination it would copy to is under
  // the document's folder, its source under the source's folder.
  for (const fld_image_pair_s& pair : tool.include_images()) {
    if (pair.destination.empty()) continue;
    require(pair.destination.compare(0, l.doc.size(), l.doc) == 0);
    require(pair.source.compare(0, l.site.size(), l.site) == 0);
  }
  return 0;
}
