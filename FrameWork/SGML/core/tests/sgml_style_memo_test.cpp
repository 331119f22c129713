// Style texts met again take the declarations of their first translation:
// two tokenizers walk the same documents, one keeping translated styles and
// one translating each afresh, and after every item their element records
// must be the same to the byte (slots, heap, flags, errors, the tag written
// out again), and again after a declaration without a position of its own
// is added to each (it takes the validator's last declaration position).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/tests/record_state.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

const char* const STYLE_MEMO_EDGES =
    "<p style=\"color: red; margin: 0 1pt\">a</p><p style=\"color: red; margin: 0 1pt\">b</p>\n"
    "  <td style=\"padding:0 1pt\">1</td><td width=10 style=\"padding:0 1pt\">2</td>\n"
    "<td bgcolor=red style=\"background-color:#c0c0c0;padding:2px 1pt 2px 0;text-align:right\">3</td>"
    "<td bgcolor=red style=\"background-color:#c0c0c0;padding:2px 1pt 2px 0;text-align:right\">4</td>\n"
    "<span style=\"font-family:'Helvetica',sans-serif;font-size:9pt\">x</span>"
    "<span style=\"font-family:'Helvetica',sans-serif;font-size:9pt\">y</span>\n"
    "<div style=\"bogus: 1; width: garbage\">e</div><div style=\"bogus: 1; width: garbage\">e</div>\n"
    "<div style=\"color: red; color: blue;;\">d</div><div style=\"color: red; color: blue;;\">d</div>\n"
    "<b style=\"font: bold 9pt Arial\">f</b><b style=\"font: bold 9pt Arial\">f</b>\n"
    "<i style=\"width: 10px !important; border: 1px solid black\">g</i>"
    "<i style=\"width: 10px !important; border: 1px solid black\">g</i>\n"
    "<em style=\"color: red\" style=\"color: red\">two</em><em style=\"color: red\">one</em>\n"
    "<u style=\"margin: &amp; 1pt\">h</u><u style=\"margin: 0 1pt\" style=\"margin: 0 1pt\">h</u>\n"
    "<td style=\"padding:0 1pt\">same text, another element</td><th style=\"padding:0 1pt\">5</th>\n"
    "<p style=\"\">empty</p><p style=\" ; \">blank</p><p style=\"color:\">no value</p><p style=\"color:\">again</p>\n"
    "                                                              <td style=\"padding:0 1pt\">far right</td>\n"
    // Colours and texts kept on the heap, from the same and from other heap
    // positions (a colour attribute of another length before the style).
    "<td bgcolor=red style=\"background-color:#c0c0c0;padding:1pt\">6</td>"
    "<td bgcolor=navy style=\"background-color:#c0c0c0;padding:1pt\">7</td>"
    "<td style=\"background-color:#c0c0c0;padding:1pt\">8</td>"
    "<td bgcolor=red style=\"background-color:#c0c0c0;padding:1pt\">9</td>"
    "<td bgcolor=navy style=\"background-color:#c0c0c0;padding:1pt\">10</td>\n"
    "<td style=\"background-color:rgb(1,2,3);border:1px solid #abcdef\">a</td>"
    "<td style=\"background-color:rgb(1,2,3);border:1px solid #abcdef\">b</td>\n"
    "<p style=\"font-family:'Times New Roman';color:#102030\">c</p>"
    "<p style=\"font-family:'Times New Roman';color:#102030\">c</p>\n"
    // One text at the value position and column it was kept at, then with
    // only one of them moved: the tag broken over lines, or indented.
    "<td style=\"padding:3pt 1pt;color:red\">p</td>\n"
    "<td style=\"padding:3pt 1pt;color:red\">q</td>\n"
    "<td\nstyle=\"padding:3pt 1pt;color:red\">r</td>\n"
    "<td\n     style=\"padding:3pt 1pt;color:red\">s</td>\n"
    "     <td style=\"padding:3pt 1pt;color:red\">t</td>\n"
    "<td style=\"padding:3pt 1pt;color:red\">u</td>\n";

// The element's own slots in front of the kept styles: one text under
// several elements and attributes, in other cases of letters, with
// !important, refused and unknown values, texts long and just too long to
// keep, and more distinct texts than there are slots, met again in turn.
std::string style_front_edges() {
  std::string out;
  for (const char* tag : {"td", "th", "col", "div", "td"}) {
    out += std::string("<") + tag + " style=\"width: 50%\">a</" + tag + ">";
    out += std::string("<") + tag + " style=\"WIDTH: 50%\">b</" + tag + ">";
    out += std::string("<") + tag + " style=\"Width: 50% !important\">c</" + tag + ">";
    out += std::string("<") + tag + " style=\"width: 50%!IMPORTANT\">c</" + tag + ">";
    out += std::string("<") + tag + " style=\"width: fifty\">d</" + tag + ">";
    out += std::string("<") + tag + " style=\"widht: 50%\">e</" + tag + ">\n";
  }
  // The same text as another attribute's value and after other values.
  out += "<td title=\"width: 50%\" style=\"width: 50%\">f</td><td width=\"9\" style=\"width: 50%\">g</td>\n";
  std::string long_value = "font-family: ";
  while (long_value.size() < 1000) long_value += "Arial, ";
  long_value += "serif";
  std::string too_long = long_value;
  while (too_long.size() < 1100) too_long += "; color: red";
  for (int round = 0; round < 3; ++round) {
    out += "<span style=\"" + long_value + "\">h</span><span style=\"" + too_long + "\">i</span>\n";
    for (int i = 0; i < 150; ++i)
      out += "<td style=\"padding: " + std::to_string(i) + "px; color: #" + std::to_string(100000 + i * 7) +
             "\">" + std::to_string(i) + "</td>";
    out += "\n";
  }
  return out;
}

struct style_memo_source_s {
  std::string name, text;
};

std::vector<style_memo_source_s> style_memo_sources() {
  const std::filesystem::path data = CADREL_TEST_DATA;
  std::vector<style_memo_source_s> out{{"edges", STYLE_MEMO_EDGES}, {"front edges", style_front_edges()}};
  for (const char* file : record_state::repeat_files) out.push_back({file, test_files::read_file(data / file)});
  return out;
}

// Everything of an element record a later reader can see.
std::string style_memo_state(sgml_element& e) {
  std::string out;
  record_state::append_record(e, &out);
  record_state::put(&out, &e.style_offset, sizeof e.style_offset);
  return out;
}

class StyleMemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(vocabulary.class_init(), 0);
    ASSERT_EQ(vocabulary.default_html(4, nullptr), 0);
    ASSERT_EQ(kept.set_dtd(&vocabulary), 0);
    ASSERT_EQ(fresh.set_dtd(&vocabulary), 0);
  }
  void TearDown() override { sgml_element::set_style_memo_enabled(true); }

  // Both walks over one document; the number of tags compared.
  int compare(const style_memo_source_s& source, bool reporting, sgml_element* keeping = nullptr) {
    sgml_element& kept = keeping ? *keeping : this->kept;
    mapped_data document;
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(source.text.c_str(), &f, nullptr), 0) << source.name;
    sgml_parse kept_parse, fresh_parse;
    kept_parse.set_sgml_element_class(&kept);
    fresh_parse.set_sgml_element_class(&fresh);
    if (reporting) {
      kept.enable_error_reporting();
      fresh.enable_error_reporting();
    }
    for (sgml_parse* p : {&kept_parse, &fresh_parse}) {
      EXPECT_EQ(p->set_mapped_data(&document), 0);
      EXPECT_EQ(p->set_data_range(0, 0, -1, -1), 0);
    }
    record_state::walk_side_s a{&kept_parse, &kept, 1 << 20};
    record_state::walk_side_s b{&fresh_parse, &fresh, 1 << 20};
    auto state = [](sgml_parse&, sgml_element& element, const char*) { return style_memo_state(element); };
    int tags = 0;
    // Each walk's element is read with the kept styles on or off before the
    // other walk reads on.
    for (int item = 0;; ++item) {
      sgml_element::set_style_memo_enabled(true);
      record_state::step(a, true, state);
      sgml_element::set_style_memo_enabled(false);
      record_state::step(b, true, state);
      EXPECT_EQ(a.rc, b.rc) << source.name << " item " << item;
      if (a.rc != 0 || b.rc != 0) break;
      EXPECT_EQ(kept_parse.item_type, fresh_parse.item_type) << source.name << " item " << item;
      if (kept_parse.item_type != SPI_TYPE_TAG) continue;
      ++tags;
      EXPECT_EQ(kept_parse.item_result, fresh_parse.item_result) << source.name << " item " << item;
      if (!record_state::read_alike(a, b, source.name, item)) return tags;
    }
    return tags;
  }

  dtd vocabulary;
  sgml_element kept, fresh;
};

// A second element reading the same tags takes the styles the first kept,
// and a reload of the vocabulary in place leaves none of them to be taken.
TEST_F(StyleMemo, SharedAndReloadedKeptStyles) {
  const std::vector<style_memo_source_s> sources = style_memo_sources();
  EXPECT_GT(compare(sources[2], false), 20000);
  sgml_element second;
  ASSERT_EQ(second.set_dtd(&vocabulary), 0);
  second.share_kept_styles(kept);
  EXPECT_EQ(second.style_memo, kept.style_memo);
  EXPECT_GT(compare(sources[2], false, &second), 20000);
  EXPECT_GT(compare(sources[0], false, &second), 20);
  // Reloaded as another kind, with the elements still bound to it.
  ASSERT_EQ(vocabulary.release_tables(), 0);
  ASSERT_EQ(vocabulary.default_html(5, nullptr), 0);
  EXPECT_GT(compare(sources[0], false, &second), 20);
  EXPECT_GT(compare(sources[2], false), 20000);
}

// Elements made one after another on a thread, as commands make theirs,
// start with the front slots an element before them let go: their records
// are those of a fresh translation, under the same tables and under
// others; an element alive keeps its front to itself.
TEST_F(StyleMemo, FrontSlotsPassToTheThreadsNextElement) {
  const std::vector<style_memo_source_s> sources = style_memo_sources();
  const sgml_style_front* left[2] = {};
  {
    sgml_element first, beside;
    ASSERT_EQ(first.set_dtd(&vocabulary), 0);
    ASSERT_EQ(beside.set_dtd(&vocabulary), 0);
    EXPECT_GT(compare(sources[1], false, &first), 100);
    EXPECT_GT(compare(sources[1], false, &beside), 100);
    left[0] = first.style_front.get();
    left[1] = beside.style_front.get();
    ASSERT_NE(left[0], nullptr);
    EXPECT_NE(left[0], left[1]);
  }
  for (int round = 0; round < 2; ++round) {
    sgml_element next;
    ASSERT_EQ(next.set_dtd(&vocabulary), 0);
    EXPECT_GT(compare(sources[1], false, &next), 100);
    EXPECT_GT(compare(sources[0], false, &next), 20);
    EXPECT_TRUE(next.style_front.get() == left[0] || next.style_front.get() == left[1]);
  }
  // Other tables, in another object: what the fronts hold is not theirs.
  auto other = std::make_unique<dtd>();
  ASSERT_EQ(other->class_init(), 0);
  ASSERT_EQ(other->default_html(5, nullptr), 0);
  {
    sgml_element apart;
    ASSERT_EQ(apart.set_dtd(other.get()), 0);
    ASSERT_EQ(fresh.set_dtd(other.get()), 0);
    EXPECT_GT(compare(sources[1], false, &apart), 100);
    EXPECT_GT(compare(sources[0], false, &apart), 20);
  }
  ASSERT_EQ(fresh.set_dtd(&vocabulary), 0);
  sgml_element back;
  ASSERT_EQ(back.set_dtd(&vocabulary), 0);
  EXPECT_GT(compare(sources[0], false, &back), 20);
}

// Tables loaded afresh alike, in another object (as each command loads the
// document's vocabulary), read through the styles kept before them, and
// give the records a fresh translation gives; tables loaded otherwise keep
// styles of their own.
TEST_F(StyleMemo, KeptStylesOutliveTheirTables) {
  const std::vector<style_memo_source_s> sources = style_memo_sources();
  EXPECT_GT(compare(sources[2], false), 20000);
  const uint64_t identity = vocabulary.vocabulary_identity();
  EXPECT_NE(identity, 0u);
  auto reloaded = std::make_unique<dtd>();
  ASSERT_EQ(reloaded->class_init(), 0);
  ASSERT_EQ(reloaded->default_html(4, nullptr), 0);
  EXPECT_NE(reloaded->tables_generation, vocabulary.tables_generation);
  EXPECT_EQ(reloaded->vocabulary_identity(), identity);
  {
    sgml_element later;
    ASSERT_EQ(later.set_dtd(reloaded.get()), 0);
    ASSERT_EQ(fresh.set_dtd(reloaded.get()), 0);
    EXPECT_GT(compare(sources[2], false, &later), 20000);
    EXPECT_EQ(later.style_memo, kept.style_memo);
    EXPECT_GT(compare(sources[0], false, &later), 20);
  }
  // Other flags: other tables, other kept styles.
  auto other = std::make_unique<dtd>();
  ASSERT_EQ(other->class_init(), 0);
  ASSERT_EQ(other->default_html(4, nullptr), 0);
  other->dtd_flags ^= 0x100;
  EXPECT_NE(other->vocabulary_identity(), identity);
  sgml_element apart;
  ASSERT_EQ(apart.set_dtd(other.get()), 0);
  ASSERT_EQ(fresh.set_dtd(other.get()), 0);
  EXPECT_GT(compare(sources[0], false, &apart), 20);
  EXPECT_NE(apart.style_memo, kept.style_memo);
  // A list changed in place changes the identity too.
  const size_t properties = other->properties.entries.size();
  ASSERT_GT(properties, 0u);
  const uint64_t before = other->vocabulary_identity();
  other->properties.entries.pop_back();
  other->note_change();
  EXPECT_NE(other->vocabulary_identity(), before);
  ASSERT_EQ(fresh.set_dtd(&vocabulary), 0);
}

// Tables changed in place after an element met a style: the style's
// next reading gives what a fresh translation gives under the tables as
// they now stand (a property dropped from the list, the flags changed).
TEST_F(StyleMemo, KeptStylesFollowTablesChangedInPlace) {
  const std::vector<style_memo_source_s> sources = style_memo_sources();
  EXPECT_GT(compare(sources[1], false), 100);
  const size_t properties = vocabulary.properties.entries.size();
  ASSERT_GT(properties, 0u);
  int width = -1;
  ASSERT_GE(vocabulary.string_to_entry_index(&vocabulary.properties, "width", &width), 0);
  ASSERT_GE(width, 0);
  vocabulary.properties.entries.erase(vocabulary.properties.entries.begin() + width);
  ++vocabulary.properties.generation;
  vocabulary.note_change();
  EXPECT_GT(compare(sources[1], false), 100);
  EXPECT_GT(compare(sources[0], false), 20);
  vocabulary.dtd_flags ^= 0x200;
  EXPECT_GT(compare(sources[1], false), 100);
  // Each other writer of the tables: the styles read after it are read
  // under it.
  const std::vector<std::pair<const char*, std::function<void(dtd&)>>> changes = {
      {"a property added",
       [](dtd& d) {
         const token_entry_s row{"x-made-up", 0x70000F00u, 0, 0, 0};
         ASSERT_GE(d.add_token_to_entry(&d.properties, &row), 0);
       }},
      {"property names in upper case", [](dtd& d) { ASSERT_EQ(d.set_token_case(&d.properties, 0), 0); }},
      {"the DTD's kind", [](dtd& d) { d.dtd_type = (d.dtd_type & ~0xFFu) | 6; }},
      {"the CSS validator taken off", [](dtd& d) { d.css_validator = nullptr; }},
      {"a namespace declared", [](dtd& d) { ASSERT_GE(d.xmlns_add_entry("zz", "http://example.com/zz"), 0); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const uint64_t before = vocabulary.changes();
    change(vocabulary);
    EXPECT_NE(vocabulary.changes(), before);
    EXPECT_GT(compare(sources[1], false), 100);
  }
}

TEST_F(StyleMemo, KeptStylesGiveTheRecordsOfAFreshTranslation) {
  int tags = 0;
  for (const style_memo_source_s& source : style_memo_sources()) {
    ASSERT_FALSE(source.text.empty()) << source.name;
    tags += compare(source, false);
  }
  EXPECT_GT(tags, 20000);
}

TEST_F(StyleMemo, KeptStylesWithErrorReportingOn) {
  const std::vector<style_memo_source_s> sources = style_memo_sources();
  EXPECT_GT(compare(sources[0], true), 20);
  EXPECT_GT(compare(sources[2], true), 20000);
}

}  // namespace
