// Tags met again take a copy of their first read: two tokenizers walk the
// same documents, one copying tags it read before and one reading every
// tag afresh, and after every item the item (kind, text, positions, result
// bits) and the element (record to the byte, errors, positions, status,
// the tag written out again, and a declaration added after it) must be the
// same; so again after the DTD, the element's settings or the parser's
// modes change between two reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/tests/record_state.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Tags alike but for a byte, a letter's case, the quotes or a reference;
// the same tags at other columns and lines; tags with ">" inside quotes,
// prefixes, empty-tag slashes, unknown names and values, a tag longer than
// any kept, and tags left open at a line's end.
std::string copy_edges() {
  std::string out;
  for (int round = 0; round < 3; ++round) {
    out += "<td style=\"width: 50%\">a</td><td style=\"width: 51%\">b</td><td style=\"Width: 50%\">c</td>\n";
    out += std::string(static_cast<size_t>(round * 7), ' ') +
           "<td style='width: 50%'>d</td><TD style=\"width: 50%\">e</TD><td style=width:50%>f</td>\n";
    out += "<a href=\"x?a=1&amp;b=2\">g</a><a href=\"x?a=1&b=2\">h</a><a href=\"x?a=1&bogus;\">i</a>\n";
    out += "<p title=\"a>b\" class=c>j</p><p title=\"a>b\" class=d>k</p><br/><br /><hr noshade>\n";
    out += "<x:td x:foo=\"1\">l</x:td><td bogus=\"1\" align=nowhere>m</td><td align=right width=10>n</td>\n";
    out += "<td colspan=0 rowspan=100000 bgcolor=#zzzzzz>o</td><font size=+2 color=red face=Arial>p</font>\n";
    out += "<span style=\"font: bold 9pt Arial; margin: 0 1pt\">q</span><span style=\"bogus: 1\">r</span>\n";
    out += "<img src=\"a.gif\" alt=\"\" width=\"10\" height=\"10\"><img src=\"a.gif\" alt=\"\" width=\"10\" height=\"10\">\n";
    out += "<div style=\"color: red\" style=\"color: blue\">s</div><div style=\"color: &#114;ed\">t</div>\n";
    std::string long_tag = "<span title=\"";
    while (long_tag.size() < 1100) long_tag += "long ";
    out += long_tag + "\">u</span>" + long_tag + "\">v</span>\n";
    out += "<td style=\"width: 50%\"\n>w</td><td style=\"width: 50%\">x</td><td\nstyle=\"width: 50%\">y</td>\n";
    out += "<a href=\"open\n<p>z</p><a href=\"open\n<p>z</p>\n";
    out += "</td></ td></tr><tr><tr ><tr\t><?php x ?><!-- c --><!DOCTYPE html><%x%>\n";
  }
  // A line longer than the columns a slot holds: the same tags before,
  // across and after column 0xFFFF.
  std::string wide;
  while (wide.size() < 70000)
    wide += "<td style=\"width: 50%; padding: 0 1pt\" align=right>1</td><span style=\"bogus: 1\">2</span><br/>";
  return out + wide + "\n";
}

// Names as the tokenizer finds them in one look: prefixes, colons first
// and doubled, end tags with prefixes and spaces, a lone slash, names
// followed by a quote, a slash or a line's end, and names longer than a
// small buffer holds.
std::string name_edges() {
  std::string out;
  for (int round = 0; round < 2; ++round) {
    out += "<a:b:c>1</a:b:c><:x>2</:x><x::y>3</x::y><x:>4</x:></>5<//td>6</td >7</td\t>\n";
    out += "<td\"x\">8</td><td/>9<td/ >10<td\n>11</td\n><tr\n<tr>12<\ttd>13</ td>\n";
    out += "<x:td x:a=1>14</x:td><TD>15</TD><Td:TR>16</Td:TR><td-1.x_y>17</td-1.x_y><td\x01>18\n";
    out += "<" + std::string(40, 'n') + ">19</" + std::string(40, 'n') + "><" + std::string(13, 'm') + " a=1>20\n";
    out += "<" + std::string(14, 'k') + ">21</" + std::string(13, 'k') + "><abcdefghijklm>22<abcdefghijkl>23\n";
    out += "<td";
  }
  return out + "\n";
}

// The 2,000-row table of the column insert's benchmark.
std::string long_table() {
  std::string out = "<table>\n";
  for (int row = 0; row < 2000; ++row)
    out += "<tr>\n<td style=\"width: 50%\">" + std::to_string(row) + "</td>\n<td style=\"width: 50%\">x</td>\n</tr>\n";
  return out + "</table>\n";
}

struct copy_source_s {
  std::string name, text;
};

std::vector<copy_source_s> copy_sources() {
  const std::filesystem::path data = CADREL_TEST_DATA;
  std::vector<copy_source_s> out{{"edges", copy_edges()}, {"long table", long_table()}};
  for (const char* file : record_state::repeat_files) out.push_back({file, test_files::read_file(data / file)});
  return out;
}

// Everything of the item and the element a later reader can see.
std::string copy_state(sgml_parse& parse, sgml_element& e, const char* buffer) {
  std::string out;
  auto put = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  for (int v : {parse.item_type, parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y,
                parse.item_length, parse.line_end_count, parse.tags_left_open, e.start_column, e.start_line,
                e.end_column, e.end_line, e.style_column, e.style_line, e.style_offset})
    put(&v, sizeof v);
  put(&parse.item_result, sizeof parse.item_result);
  put(&parse.item_tag_left_open, sizeof parse.item_tag_left_open);
  out.append(buffer, static_cast<size_t>(parse.item_length));
  put(&e.data.name_space, sizeof e.data.name_space);
  // Where each error entry lies and what it holds, besides its text.
  for (int i = 0; i < e.get_error_count(); ++i)
    if (const sgml_error_s* entry = e.get_error_entry(i))
      for (int v : {entry->start_column, entry->start_line, entry->end_column, entry->end_line, int{entry->offset},
                    int{entry->parameter}, static_cast<int>(entry->code), int{entry->severity}})
        put(&v, sizeof v);
  record_state::append_record(e, &out);
  return out;
}

class ParseCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(vocabulary.class_init(), 0);
    ASSERT_EQ(vocabulary.default_html(4, nullptr), 0);
    ASSERT_EQ(copied.set_dtd(&vocabulary), 0);
    ASSERT_EQ(fresh.set_dtd(&vocabulary), 0);
  }

  // Both walks over one document, `between` run on both sides before item
  // `at` (when given); the number of tags compared.
  int compare(const copy_source_s& source, const std::function<void(sgml_parse&, sgml_element&)>& setup = {},
              int at = -1, const std::function<void(sgml_parse&, sgml_element&)>& between = {},
              size_t buffer_size = 1 << 20) {
    mapped_data document;
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(source.text.c_str(), &f, nullptr), 0) << source.name;
    sgml_parse copying, reading;
    copying.set_sgml_element_class(&copied);
    reading.set_sgml_element_class(&fresh);
    reading.set_tag_copies(0);
    for (sgml_parse* p : {&copying, &reading}) {
      EXPECT_EQ(p->set_mapped_data(&document), 0);
      EXPECT_EQ(p->set_data_range(0, 0, -1, -1), 0);
    }
    if (setup) {
      setup(copying, copied);
      setup(reading, fresh);
    }
    record_state::walk_side_s a{&copying, &copied, buffer_size};
    record_state::walk_side_s b{&reading, &fresh, buffer_size};
    int tags = 0;
    for (int item = 0;; ++item) {
      if (item == at && between) {
        between(copying, copied);
        between(reading, fresh);
      }
      record_state::step(a, false, copy_state);
      record_state::step(b, false, copy_state);
      EXPECT_EQ(a.rc, b.rc) << source.name << " item " << item;
      if (a.rc != 0 || b.rc != 0) break;
      if (copying.item_type == SPI_TYPE_TAG) ++tags;
      if (!record_state::read_alike(a, b, source.name, item)) return tags;
    }
    return tags;
  }

  dtd vocabulary;
  sgml_element copied, fresh;
};

TEST_F(ParseCopies, EveryTagAsReadAfresh) {
  for (const copy_source_s& source : copy_sources()) EXPECT_GT(compare(source), 20) << source.name;
}

// Tags whose names end where a tag's read looks for a copy, and names that
// overflow the buffer: read as step by step, in every buffer size about
// the names' lengths and with error reporting.
TEST_F(ParseCopies, NamesAsReadStepByStep) {
  const copy_source_s names{"names", name_edges()};
  const auto reporting = [](sgml_parse&, sgml_element& e) { e.enable_error_reporting(); };
  for (size_t size : {size_t{6}, size_t{15}, size_t{16}, size_t{17}, size_t{18}, size_t{44}, size_t{1} << 20}) {
    EXPECT_GT(compare(names, nullptr, -1, nullptr, size), 5) << size;
    EXPECT_GT(compare(names, reporting, -1, nullptr, size), 5) << size;
  }
  EXPECT_GT(compare(names), 60);
}

// With error entries, the parser's modes and the element's settings: each
// reads as a fresh read would under it.
TEST_F(ParseCopies, ModesAndSettings) {
  const std::vector<copy_source_s> sources = copy_sources();
  const std::vector<std::pair<const char*, std::function<void(sgml_parse&, sgml_element&)>>> setups = {
      {"error reporting", [](sgml_parse&, sgml_element& e) { e.enable_error_reporting(); }},
      {"XHTML strict", [](sgml_parse& p, sgml_element&) { p.set_xhtml_strict(); }},
      {"names only", [](sgml_parse& p, sgml_element&) { p.set_tag_names_only(1); }},
      {"plain values",
       [](sgml_parse& p, sgml_element&) {
         const uint32_t checked[] = {0x1000006Du};
         p.set_plain_values_as_text(1, checked, 1);
       }},
      {"read in place", [](sgml_parse& p, sgml_element&) { p.set_read_in_place(1); }},
  };
  for (const auto& [name, setup] : setups)
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}}) EXPECT_GT(compare(sources[i], setup), 100) << name << " " << sources[i].name;
}

// A tokenizer that cannot see what the CSS validator noted (no hook for
// it) reads tags whose styles it validates afresh, and one whose DTD has
// no CSS validator copies them: either way each tag reads as a fresh read.
TEST_F(ParseCopies, WithoutTheValidatorsNotes) {
  const std::vector<copy_source_s> sources = copy_sources();
  const dtd_css_position_seen seen = dtd::css_position_seen_hook();
  ASSERT_NE(seen, nullptr);
  dtd::set_css_position_seen_hook(nullptr);
  for (size_t i : {size_t{0}, size_t{1}}) EXPECT_GT(compare(sources[i]), 100) << "no hook " << sources[i].name;
  dtd::set_css_position_seen_hook(seen);
  vocabulary.css_validator = nullptr;
  for (size_t i : {size_t{0}, size_t{1}}) EXPECT_GT(compare(sources[i]), 100) << "no validator " << sources[i].name;
}

// Changes between two reads of the same tags: the tags after them read as
// under the change, never as kept from before it.
TEST_F(ParseCopies, ChangesBetweenReads) {
  const std::vector<copy_source_s> sources = copy_sources();
  using step_fn = std::function<void(sgml_parse&, sgml_element&)>;
  const step_fn one_plain = [](sgml_parse& p, sgml_element&) {
    const uint32_t checked[] = {0x1000006Du};
    p.set_plain_values_as_text(1, checked, 1);
  };
  // The change, and what the walk of the table starts under (none for most).
  struct change_s {
    const char* name;
    step_fn change;
    step_fn table_setup = {};  // none: the tables as loaded
  };
  const std::vector<change_s> changes = {
      {"an element renamed",
       [this](sgml_parse& p, sgml_element& e) {
         if (&e != &copied) return;
         int index = -1;
         // Made once: the second document reads under the change already made.
         if (vocabulary.string_to_entry_index(&vocabulary.elements, "td", &index) != 0) return;
         ASSERT_EQ(vocabulary.rename_token_entry(&vocabulary.elements, index, "zcell"), 0);
         (void)p;
       }},
      {"attribute names in upper case",
       [this](sgml_parse&, sgml_element& e) {
         if (&e == &copied) {
           ASSERT_EQ(vocabulary.set_token_case(&vocabulary.attributes, 0), 0);
         }
       }},
      {"a property taken off",
       [this](sgml_parse&, sgml_element& e) {
         if (&e != &copied) return;
         int width = -1;
         if (vocabulary.string_to_entry_index(&vocabulary.properties, "width", &width) < 0) return;
         // A list's rows written directly: the writer notes the change.
         vocabulary.properties.entries.erase(vocabulary.properties.entries.begin() + width);
         vocabulary.note_change();
       }},
      {"an element added",
       [this](sgml_parse&, sgml_element& e) {
         if (&e != &copied) return;
         const token_entry_s row{"zcell", 0x10000F01u, 0, 0, 0};
         ASSERT_GE(vocabulary.add_token_to_entry(&vocabulary.elements, &row), 0);
       }},
      {"element names compared without case",
       [this](sgml_parse&, sgml_element& e) {
         if (&e != &copied) return;
         vocabulary.elements.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
         vocabulary.note_change();
       }},
      {"the DTD's flags", [this](sgml_parse&, sgml_element& e) {
         if (&e == &copied) vocabulary.dtd_flags ^= DTD_FLAG_XML_SYNTAX;
       }},
      {"the DTD's kind", [this](sgml_parse&, sgml_element& e) {
         if (&e == &copied) vocabulary.dtd_type = (vocabulary.dtd_type & ~0xFFu) | 6;
       }},
      {"a value check added",
       [this](sgml_parse&, sgml_element& e) {
         if (&e != &copied) return;
         // One that passes every value on (the HTML checks come first).
         const uint64_t before = vocabulary.changes();
         ASSERT_EQ(vocabulary.add_attribute_validator(
                       [](sgml_element*, uint32_t, const char*, uint32_t*, uint32_t, char*) { return ERROR_CONTEXT; }),
                   0);
         EXPECT_NE(vocabulary.changes(), before);
       }},
      {"the CSS validator taken off", [this](sgml_parse&, sgml_element& e) {
         if (&e == &copied) vocabulary.css_validator = nullptr;
       }},
      {"a namespace declared",
       [this](sgml_parse&, sgml_element& e) {
         if (&e == &copied) ASSERT_GE(vocabulary.xmlns_add_entry("zz", "http://example.com/zz"), 0);
       }},
      {"error reporting turned on", [](sgml_parse&, sgml_element& e) { e.enable_error_reporting(); }},
      {"the element's flags", [](sgml_parse&, sgml_element& e) { e.set_parse_flags(0x20000u); }},
      {"the default namespace", [](sgml_parse& p, sgml_element&) { p.default_name_space = 0x60000003u; }},
      {"the plain elements checked",
       [](sgml_parse& p, sgml_element&) {
         const uint32_t checked[] = {0x1000006Du, 0x10000070u};
         p.set_plain_values_as_text(1, checked, 2);
       },
       one_plain},
  };
  for (const change_s& c : changes) {
    // Each change on tables as loaded.
    ASSERT_EQ(vocabulary.release_tables(), 0);
    ASSERT_EQ(vocabulary.default_html(4, nullptr), 0);
    EXPECT_GT(compare(sources[1], c.table_setup, 4000, c.change), 100) << c.name;
    EXPECT_GT(compare(sources[0], nullptr, 300, c.change), 100) << c.name;
  }
}

// A tokenizer belongs to no thread: one that read with plain values as text
// on one thread and is set to check td's values on another, or that goes
// there and leaves its kept reads to a parser made there, reads the tags
// after as a fresh read under td's list, whatever lists each thread met
// first (here each thread's first).
TEST_F(ParseCopies, ListsSetOnOtherThreads) {
  const copy_source_s table = copy_sources()[1];
  mapped_data document;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(table.text.c_str(), &f, nullptr), 0);
  const uint32_t td[] = {0x1000006Fu};
  const auto bind = [&](sgml_parse& p, sgml_element& e) {
    p.set_sgml_element_class(&e);
    EXPECT_EQ(p.set_mapped_data(&document), 0);
    EXPECT_EQ(p.set_data_range(0, 0, -1, -1), 0);
  };
  // `p` under the list in step with a fresh read; the tags compared.
  const auto compare_under = [&](sgml_parse& p, const uint32_t* checked, int count) {
    bind(p, copied);
    p.set_plain_values_as_text(1, checked, count);
    sgml_parse reading;
    reading.set_tag_copies(0);
    bind(reading, fresh);
    reading.set_plain_values_as_text(1, checked, count);
    record_state::walk_side_s a{&p, &copied, size_t{1} << 16}, b{&reading, &fresh, size_t{1} << 16};
    int tags = 0;
    for (int item = 0;; ++item) {
      record_state::step(a, false, copy_state);
      record_state::step(b, false, copy_state);
      EXPECT_EQ(a.rc, b.rc) << item;
      if (a.rc != 0 || b.rc != 0 || !record_state::read_alike(a, b, "moved", item)) break;
      if (p.item_type == SPI_TYPE_TAG) ++tags;
    }
    return tags;
  };
  // With every value of plain elements as text, then td's checked.
  const auto read_as_text = [&](sgml_parse& p) { EXPECT_GT(compare_under(p, nullptr, 0), 10000) << "as text"; };
  const auto compare_checked = [&](sgml_parse& p) { return compare_under(p, td, 1); };
  const auto on_a_thread = [](const std::function<void()>& run) { std::thread(run).join(); };

  std::unique_ptr<sgml_parse> moved(new sgml_parse);
  on_a_thread([&] { read_as_text(*moved); });
  on_a_thread([&] { EXPECT_GT(compare_checked(*moved), 10000) << "used on another thread"; });

  moved.reset(new sgml_parse);
  on_a_thread([&] { read_as_text(*moved); });
  on_a_thread([&] {
    moved.reset();  // its kept reads wait for the next parser of this thread
    sgml_parse next;
    EXPECT_GT(compare_checked(next), 10000) << "left to a parser of another thread";
  });
}

// Tags whose reads add error entries are copied with them: the entries'
// columns and lines move with the tag once a read in another column and
// one on another line showed which do, and the copies read as fresh reads
// (a value check placed before the HTML one counts the values each side
// reads: the copying side reads far fewer).
TEST(ParseCopiesWithErrors, EntriesMoveWithTheTag) {
  static std::map<const sgml_element*, int> values_read;
  values_read.clear();
  dtd vocabulary;
  ASSERT_EQ(vocabulary.class_init(), 0);
  ASSERT_EQ(vocabulary.add_attribute_validator([](sgml_element* e, uint32_t, const char*, uint32_t*, uint32_t, char*) {
    ++values_read[e];
    return ERROR_CONTEXT;
  }),
            0);
  ASSERT_EQ(vocabulary.default_html(4, nullptr), 0);
  std::string text;
  for (int line = 0; line < 60; ++line) {
    text += std::string(static_cast<size_t>(line % 5) * 3, ' ');
    text += "<td bogus=\"1\" align=nowhere>m</td><td colspan=0 rowspan=100000 bgcolor=#zzzzzz>o</td>";
    text += line % 2 ? "<x:td x:foo=\"1\">l</x:td>\n" : "<td align=right width=10>n</td>\n";
  }
  mapped_data document;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(text.c_str(), &f, nullptr), 0);
  sgml_element copied, fresh;
  sgml_parse copying, reading;
  for (sgml_element* e : {&copied, &fresh}) {
    ASSERT_EQ(e->set_dtd(&vocabulary), 0);
    ASSERT_EQ(e->enable_error_reporting(), 0);
  }
  copying.set_sgml_element_class(&copied);
  reading.set_sgml_element_class(&fresh);
  reading.set_tag_copies(0);
  for (sgml_parse* p : {&copying, &reading}) {
    ASSERT_EQ(p->set_mapped_data(&document), 0);
    ASSERT_EQ(p->set_data_range(0, 0, -1, -1), 0);
  }
  record_state::walk_side_s a{&copying, &copied, 1 << 20};
  record_state::walk_side_s b{&reading, &fresh, 1 << 20};
  int tags = 0, with_errors = 0;
  for (int item = 0;; ++item) {
    record_state::step(a, false, copy_state);
    record_state::step(b, false, copy_state);
    ASSERT_EQ(a.rc, b.rc) << item;
    if (a.rc != 0) break;
    if (copying.item_type == SPI_TYPE_TAG) {
      ++tags;
      if (fresh.get_error_count() > 0) ++with_errors;
    }
    ASSERT_TRUE(record_state::read_alike(a, b, "errors", item));
  }
  EXPECT_GT(tags, 300);
  EXPECT_GT(with_errors, 100);
  EXPECT_GT(values_read[&fresh], 200);
  EXPECT_LT(values_read[&copied] * 4, values_read[&fresh]) << values_read[&copied];
}

}  // namespace
