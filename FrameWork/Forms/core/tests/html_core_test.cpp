// The core-attribute tool without its dialog: which elements the caret or
// a selection collects, the merged values ("(mixed)" where they differ),
// and the tags written back, re-read by the tokenizer.
#include "FrameWork/Forms/core/html_core.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/user_interface.h"

namespace {

// Every start tag of a text as the tokenizer reads it: name and attributes
// (upper-case names, values as text).
using read_tag = std::pair<std::string, std::map<std::string, std::string>>;
std::vector<read_tag> tokenized_tags(const std::string& html) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  std::vector<read_tag> tags;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0) return tags;
  sgml_access access;
  access.setup(&document, -1, -1, -1, -1);
  while (access.parse.next_element() >= 0) {
    sgml_element& e = access.element;
    if (access.parse.item_type != SPI_TYPE_TAG || (e.data.element & 0xF0000000u) != 0x10000000u) continue;
    char name[128] = "";
    e.token_to_element(e.data.element, name);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    read_tag tag{upper, {}};
    for (int i = 0; i < e.data.parameter_count; ++i) {
      sgml_parameter_s& slot = e.data.parameters[i];
      if (slot.flags & SGML_PARAM_DELETED) continue;
      char attribute[128] = "";
      std::vector<char> value(1 << 20);
      e.token_to_attribute(slot.token, attribute);
      e.get_parameter(slot.token, value.data(), static_cast<int>(value.size()));
      std::string upper = attribute;
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      tag.second[upper] = value.data();
    }
    tags.push_back(tag);
  }
  return tags;
}

class CoreTool : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override { platform::ui_set_quiet(false); }
  void load(const std::string& html) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  void caret(int column, int line = 0) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // The start tag texts of the collected records.
  std::vector<std::string> collected() {
    std::vector<std::string> tags;
    const std::string all = document_text(document);
    for (int i = 0; i < tool->record_count(); ++i) {
      const core_element_s* r = tool->record(i);
      EXPECT_EQ(r->start_y, r->end_y);
      size_t at = 0;
      for (int line = 0; line < r->start_y; ++line) at = all.find('\n', at) + 1;
      tags.push_back(all.substr(at + static_cast<size_t>(r->start_x), static_cast<size_t>(r->end_x - r->start_x)));
    }
    return tags;
  }
  int collect() {
    EXPECT_EQ(tool->setup_sgml_stuff(&exchange), 0);
    return tool->create_core_array();
  }
  static core_values_s values(const char* css_class, const char* id, const char* language, const char* title,
                              uint32_t direction = CORE_DIR_MIXED) {
    core_values_s v{};
    std::snprintf(v.css_class, sizeof v.css_class, "%s", css_class);
    std::snprintf(v.id, sizeof v.id, "%s", id);
    std::snprintf(v.language, sizeof v.language, "%s", language);
    std::snprintf(v.title, sizeof v.title, "%s", title);
    v.direction = direction;
    return v;
  }

  mapped_data document;
  edit_data_exchange exchange;
  void renew() { tool = std::make_unique<html_core>(); }
  std::unique_ptr<html_core> tool = std::make_unique<html_core>();
};

TEST_F(CoreTool, TheCaretTakesTheNearestStartTagBeforeIt) {
  struct row {
    const char* html;
    int column;
    const char* tag;  // null: message 4001
  } rows[] = {
      // After a closed inline element: the B, not the enclosing P.
      {"<P>one <B>two</B> three</P>", 20, "<B>"},
      // On the "<" of a start tag: the one before it.
      {"<P>one <B>two</B></P>", 7, "<P>"},
      // Anywhere after the "<" inside a start tag: that tag.
      {"<P>one <B CLASS=x>two</B></P>", 8, "<B CLASS=x>"},
      {"<P>one <B CLASS=x>two</B></P>", 17, "<B CLASS=x>"},
      // Inside an end tag: walks back past it.
      {"<P>one <B>two</B></P>", 15, "<B>"},
      // Before every start tag, or only end tags before the caret.
      {"text <P>x</P>", 2, nullptr},
      {"</P> text", 6, nullptr},
      {"", 0, nullptr},
  };
  for (const row& r : rows) {
    load(r.html);
    caret(r.column);
    renew();
    const int rc = collect();
    if (r.tag == nullptr) {
      EXPECT_EQ(rc, ERROR_CANCEL) << r.html << " at " << r.column;
      EXPECT_NE(platform::ui_last_box_text().find("Unable to locate an element"), std::string::npos);
      continue;
    }
    ASSERT_EQ(rc, 0) << r.html << " at " << r.column;
    EXPECT_EQ(collected(), std::vector<std::string>{r.tag}) << r.html << " at " << r.column;
  }
}

TEST_F(CoreTool, TheCaretOnALaterLineWalksBackOverLines) {
  load("<DIV ID=d>\n\n  text\n</DIV>");
  caret(3, 2);
  ASSERT_EQ(collect(), 0);
  EXPECT_EQ(collected(), std::vector<std::string>{"<DIV ID=d>"});
}

TEST_F(CoreTool, SelectModesOtherThanRegionsAreRefused) {
  load("<P>x</P>");
  ASSERT_EQ(tool->setup_sgml_stuff(&exchange), 0);
  exchange.set_select(0, 0, 5, 0, 2, 0);
  EXPECT_EQ(tool->create_core_array(), ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("This select mode is not appropriate"), std::string::npos);
  exchange.select_mode = 7;
  EXPECT_EQ(tool->create_core_array(), ERROR_CONDITION);
  EXPECT_EQ(tool->record_count(), 0);
}

TEST_F(CoreTool, ASelectionCollectsItsStartTagsAndMergesThem) {
  load("<P CLASS=a TITLE=t>1</P><P CLASS=b TITLE=t>2</P><P CLASS=c TITLE=t>3</P><P CLASS=d>4</P>");
  exchange.set_select(0, 0, 72, 0, 1, 0);
  ASSERT_EQ(collect(), 0);
  EXPECT_EQ(collected(), (std::vector<std::string>{"<P CLASS=a TITLE=t>", "<P CLASS=b TITLE=t>",
                                                    "<P CLASS=c TITLE=t>"}));
  EXPECT_STREQ(tool->merged.attr_class, "(mixed)");
  EXPECT_STREQ(tool->merged.attr_title, "t");
}

TEST_F(CoreTool, ManyElementsGrowTheRecordArray) {
  std::string html;
  for (int i = 0; i < 500; ++i) html += "<I>x</I>\n";
  load(html);
  exchange.set_select(0, 0, 0, 500, 1, 0);
  ASSERT_EQ(collect(), 0);
  EXPECT_EQ(tool->record_count(), 500);
  EXPECT_EQ(tool->record(499)->start_y, 499);
}

// Values written into three elements with different classes: "(mixed)"
// keeps each one's own, a value goes into all, an empty text removes.
TEST_F(CoreTool, WritingBackKeepsMixedValuesAndSetsOrRemovesTheOthers) {
  const char* html = "<P CLASS=a TITLE=t ALIGN=center>1</P>\n<P CLASS=b TITLE=t>2</P>\n<P CLASS=c TITLE=t>3</P>";
  struct row {
    core_values_s values;
    uint32_t mask;
    std::vector<std::map<std::string, std::string>> expected;
  } rows[] = {
      {values("(mixed)", "(mixed)", "(mixed)", "t"), CORE_ALL,
       {{{"CLASS", "a"}, {"TITLE", "t"}, {"ALIGN", "center"}}, {{"CLASS", "b"}, {"TITLE", "t"}},
        {{"CLASS", "c"}, {"TITLE", "t"}}}},
      {values("new", "(mixed)", "en", "t"), CORE_ALL,
       {{{"CLASS", "new"}, {"TITLE", "t"}, {"LANG", "en"}, {"ALIGN", "center"}},
        {{"CLASS", "new"}, {"TITLE", "t"}, {"LANG", "en"}},
        {{"CLASS", "new"}, {"TITLE", "t"}, {"LANG", "en"}}}},
      {values("(mixed)", "", "", ""), CORE_ALL,
       {{{"CLASS", "a"}, {"ALIGN", "center"}}, {{"CLASS", "b"}}, {{"CLASS", "c"}}}},
      // Only the fields of the mask are written.
      {values("", "", "", ""), CORE_TITLE,
       {{{"CLASS", "a"}, {"ALIGN", "center"}}, {{"CLASS", "b"}}, {{"CLASS", "c"}}}},
  };
  for (const row& r : rows) {
    load(html);
    renew();
    exchange.set_select(0, 0, 40, 2, 1, 0);
    ASSERT_EQ(collect(), 0);
    ASSERT_EQ(tool->record_count(), 3);
    ASSERT_EQ(tool->write_core_values(r.values, r.mask), 0);
    const std::string written = document_text(document);
    std::vector<std::map<std::string, std::string>> attributes;
    for (const read_tag& tag : tokenized_tags(written)) attributes.push_back(tag.second);
    EXPECT_EQ(attributes, r.expected) << written;
    EXPECT_EQ(written.substr(written.size() - 5), "3</P>") << "the text between the tags stays";
  }
}

// Several regions: each tag keeps its position until it is written, so a
// longer tag written first may not move the later ones.
TEST_F(CoreTool, SeveralRegionsAreRewrittenFromTheLastToTheFirst) {
  load("<B>1</B> <I>2</I>\n<U>3</U>");
  ASSERT_EQ(tool->setup_sgml_stuff(&exchange), 0);
  ASSERT_EQ(exchange.set_working_select_array(3), 0);
  exchange.select_count = 0;
  ASSERT_EQ(exchange.add_select_entry(0, 0, 8, 0), 0);
  ASSERT_EQ(exchange.add_select_entry(9, 0, 17, 0), 0);
  ASSERT_EQ(exchange.add_select_entry(0, 1, 8, 1), 0);
  exchange.set_select(3, -1);
  ASSERT_EQ(tool->create_core_array(), 0);
  ASSERT_EQ(collected(), (std::vector<std::string>{"<B>", "<I>", "<U>"}));
  ASSERT_EQ(tool->write_core_values(values("a-rather-long-class-name", "(mixed)", "(mixed)", "(mixed)"), CORE_CLASS),
            0);
  const std::string written = document_text(document);
  std::vector<std::string> names;
  for (const read_tag& tag : tokenized_tags(written)) {
    names.push_back(tag.first);
    EXPECT_EQ(tag.second.at("CLASS"), "a-rather-long-class-name") << written;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"B", "I", "U"})) << written;
  EXPECT_NE(written.find(">1</B> <"), std::string::npos) << written;
  EXPECT_NE(written.find(">2</I>\n<"), std::string::npos) << written;
}

TEST_F(CoreTool, AMegabyteTitleIsWrittenWhole) {
  const std::string title(512 * 1024, 'x');
  load("<P>x</P>");
  caret(2);
  ASSERT_EQ(collect(), 0);
  ASSERT_EQ(exchange.transaction_open(0), 0);
  tool->merged.set_string(title.c_str(), &tool->merged.attr_title, 1);
  ASSERT_EQ(tool->access.parse.get_tag_at_position(0, 0), 0);
  ASSERT_EQ(tool->merged.merge_to_sgml_element(&tool->access.element), 0);
  ASSERT_EQ(tool->write_adjusted_tag(), 0);
  exchange.transaction_close();
  const auto tags = tokenized_tags(document_text(document));
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].second.at("TITLE").size(), title.size());
}

// A value refused for running over two lines is merged as "(mixed)", not
// as none: a new class for a selection that holds such an element keeps it.
TEST_F(CoreTool, AValueOverTwoLinesSurvivesANewValueForTheSelection) {
  load("<P>x</P><BUTTON ONCLICK=\"go(\n1)\">y</BUTTON>");
  exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0);
  ASSERT_EQ(collect(), 0);
  ASSERT_EQ(tool->write_core_values(values("new", "(mixed)", "(mixed)", "(mixed)"), CORE_CLASS), 0);
  const auto tags = tokenized_tags(document_text(document));
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[1].second, (std::map<std::string, std::string>{{"CLASS", "new"}, {"ONCLICK", "go(\r1)"}}))
      << document_text(document);
}

// The same for a CSS property the style reader refused (a family name with
// an open quote): a new class for the selection keeps the style as it was.
TEST_F(CoreTool, ARefusedStylePropertySurvivesANewValueForTheSelection) {
  load("<P>x</P><SPAN STYLE=\"color:#000000;font-family:'Times New Roman;font-size:10pt\">y</SPAN>");
  exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0);
  ASSERT_EQ(collect(), 0);
  const auto before = tokenized_tags(document_text(document));
  ASSERT_EQ(tool->write_core_values(values("new", "(mixed)", "(mixed)", "(mixed)"), CORE_CLASS), 0);
  const auto after = tokenized_tags(document_text(document));
  ASSERT_EQ(after.size(), 2u);
  auto expected = before[1].second;
  expected["CLASS"] = "new";
  EXPECT_EQ(after[1].second, expected) << document_text(document);
}

// Every value left "(mixed)": whatever the markup, each tag re-reads to
// the attributes it had (the writer may change quotes and case only).
TEST_F(CoreTool, UnchangedValuesLeaveEveryAttribute) {
  std::string many = "<P";
  for (int i = 0; i < 300; ++i) many += " DATA-A" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
  many += ">x</P>";
  const std::string rows[] = {
      many,
      "<P\nCLASS=a\nTITLE=over\nLANG=en>x</P>",
      "<!DOCTYPE html><!-- <P CLASS=no> --><P CLASS=yes ID=i LANG=en DIR=rtl>x</P>",
      "<P TITLE=\"a &amp; b\" CLASS='q'>x</P><B>y</B>",
      "<P CLASS=a>x<B CLASS=\"open>y</B>",
      "<P CLASS=a>x<B",
  };
  for (const std::string& html : rows) {
    load(html);
    renew();
    exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0);
    const int collected_rc = collect();
    if (collected_rc < 0) {
      EXPECT_EQ(document_text(document), html) << "a failed collection writes nothing";
      continue;
    }
    const auto before = tokenized_tags(document_text(document));
    ASSERT_EQ(tool->write_core_values(values("(mixed)", "(mixed)", "(mixed)", "(mixed)"), CORE_ALL), 0) << html;
    EXPECT_EQ(tokenized_tags(document_text(document)), before) << html << "\nbecame\n" << document_text(document);
  }
}

TEST(FormsModule, StartUpChecksTheRecordAndRegistersOnce) {
  platform::ui_set_quiet(true);
  dll_control_s wrong{};
  wrong.cs_size = 12;
  EXPECT_EQ(forms::set_app_data(&wrong), ERROR_PARAMETER);
  EXPECT_EQ(platform::ui_last_box_text(), "Internal Error #1 \"set_app_data()\"");
  EXPECT_EQ(forms::app(), support::app()) << "a refused record is not kept";

  // The library keeps the record for the rest of the process: it points
  // at the base library's own, as a program's would be.
  dll_control_s& record = *support::app();
  ASSERT_EQ(record.cs_size, APP_RECORD_SIZE);
  ASSERT_EQ(forms::set_app_data(&record), 0);
  ASSERT_EQ(forms::set_app_data(&record), 0);
  EXPECT_EQ(forms::app(), &record);
  int slots = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == forms::module_object()) ++slots;
  EXPECT_EQ(slots, 1);
  const dll_control* module = forms::module_object();
  EXPECT_STREQ(module->name, "Forms");
  EXPECT_EQ(module->version[0], 6);
  EXPECT_EQ(module->version[2], 0x62);
  EXPECT_EQ(module->instance, forms::instance());
  platform::ui_set_quiet(false);
}

}  // namespace
