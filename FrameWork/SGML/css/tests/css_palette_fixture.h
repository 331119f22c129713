// A palette test's helpers: loading text, naming the messages of the error
// entries by their string-table number, element tokens and the tokens of
// the properties read back, a written document's text, and a scratch folder
// for sheets on disk.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace css_test {

// Gives each palette test an empty scratch folder of its own and static helpers that turn text
// into a loaded palette and its results into plain values to compare. Tests write sheets into the
// folder, load them by mapped document or by string, then read errors and tokens through
// palette.access. Those helpers answer with an empty list or 0 while access is null, so a test
// that expects no errors should also be sure that a load took place.
class PaletteFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t color = 0x70000051u;
  static constexpr uint32_t margin_top = 0x700000B0u;

  // The folder is named after the test alone, without its suite, so tests of one name in different
  // suites get the same path and must not run at the same time. Clearing it first drops what an
  // aborted run left behind.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::path(::testing::TempDir()) / (std::string("css_palette_") + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // load_string takes a writable pointer, hence the copy. The copy is gone on return, so whatever
  // a test reads from the palette afterwards cannot point into it.
  static int load(css& palette, const std::string& text, uint32_t* flags = nullptr) {
    std::string copy = text;
    return palette.load_string(copy.data(), flags);
  }
  // The message number of each error entry, by the text before its first
  // format directive; 0 for a text of no palette message.
  static std::vector<int> error_ids(css& palette) {
    std::vector<int> ids;
    if (!palette.access) return ids;
    sgml_element& e = palette.access->element;
    for (int i = 0; i < e.get_error_count(); ++i) {
      const std::string text = e.get_error_text(i) ? e.get_error_text(i) : "";
      int found = 0;
      // The first number whose text fits wins, so messages of like wording resolve to the lowest
      // one.
      for (int id = 1511; id <= 1537 && !found; ++id) {
        const char* format = sgml_strings::load(id);
        if (!format) continue;
        const std::string whole = format;
        const std::string head = whole.substr(0, whole.find('%'));
        const size_t last = whole.rfind('%');
        // Skips the last '%' and one letter after it: "max %d characters" gives the head "max "
        // and the tail " characters". A message without a directive is all head with an empty
        // tail.
        const std::string tail = last == std::string::npos ? "" : whole.substr(last + 2);
        // The length test comes first: it keeps head and tail from overlapping and the subtraction
        // below from wrapping round.
        if (text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
            text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
          found = id;
      }
      ids.push_back(found);
    }
    return ids;
  }
  static std::vector<std::string> error_texts(css& palette) {
    std::vector<std::string> texts;
    if (!palette.access) return texts;
    for (int i = 0; i < palette.access->element.get_error_count(); ++i)
      texts.emplace_back(palette.access->element.get_error_text(i));
    return texts;
  }
  static uint32_t element_token(css& palette, const char* name) {
    uint32_t token = 0;
    if (palette.access) palette.access->get_dtd()->element_to_token(name, &token);
    return token;
  }
  static uint32_t attribute_token(css& palette, const char* name) {
    uint32_t token = 0;
    if (palette.access) palette.access->get_dtd()->attribute_to_token(name, &token);
    return token;
  }
  static std::string document_text(mapped_data& document) {
    xStringPool pool("test");
    pool.append_from_file(&document);
    return pool.is_data_available() ? pool.get_string_pointer(0) : "";
  }
  std::string path(const std::string& name) const {
    std::string p = (folder / name).string();
    return p;
  }
  void write_file(const std::string& name, const std::string& text) const {
    // Binary mode keeps the \r and \r\n of the test texts as written on every platform.
    std::ofstream out(folder / name, std::ios::binary);
    out << text;
  }

  std::filesystem::path folder;
};

}  // namespace css_test
