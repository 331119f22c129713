// A field comment read straight from its line equals the tokenizer's reading
// of it: the field (name, flags, place, every slot) and the parser after it
// (the item's place and the next item read). Comments the direct reader
// does not take are left to the tokenizer untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// What a reading leaves: the field and the parser's item, then the item read
// after it.
struct line_reading_s {
  int rc = 0;
  uint32_t name_token = 0, flags = 0;
  int start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  std::vector<std::string> slots;
  int item_type = 0, item_start_x = 0, item_start_y = 0, item_end_x = 0, item_end_y = 0;
  int next_rc = 0, next_type = 0, next_start_x = 0, next_end_x = 0, next_end_y = 0;
  std::string next_text;
};

std::string line_reading_text(const line_reading_s& r) {
  std::string out = "rc " + std::to_string(r.rc) + " name " + std::to_string(r.name_token) + " flags " +
                    std::to_string(r.flags) + " at " + std::to_string(r.start_x) + "," + std::to_string(r.start_y) +
                    "-" + std::to_string(r.end_x) + "," + std::to_string(r.end_y) + " slots";
  for (const std::string& s : r.slots) out += " [" + s + "]";
  out += " item " + std::to_string(r.item_type) + " " + std::to_string(r.item_start_x) + "," +
         std::to_string(r.item_start_y) + "-" + std::to_string(r.item_end_x) + "," + std::to_string(r.item_end_y);
  out += " next " + std::to_string(r.next_rc) + " " + std::to_string(r.next_type) + " " +
         std::to_string(r.next_start_x) + "-" + std::to_string(r.next_end_x) + "," + std::to_string(r.next_end_y) +
         " [" + r.next_text + "]";
  return out;
}

class FieldLine : public ::testing::Test {
 protected:
  // The document is the line, then a second line the next item may run into.
  void map(const std::string& line) {
    text = line + "\n<p>after</p>";
    uint64_t flags = MD_MAP_KEEP_TABS;
    doc = std::make_unique<mapped_data>();
    ASSERT_EQ(doc->map_string(text.c_str(), &flags, nullptr), 0);
    exchange = std::make_unique<edit_data_exchange>();
    ASSERT_EQ(exchange->setup_from_mapped_data(doc.get()), 0);
    tokenized = std::make_unique<sgml_field>();
    direct = std::make_unique<sgml_field>();
    ASSERT_EQ(tokenized->set_edit_data_exchange(exchange.get()), 0);
    ASSERT_EQ(direct->set_edit_data_exchange(exchange.get()), 0);
  }

  static void finish(sgml_field& f, line_reading_s* r) {
    sgml_parse& p = *f.parser;
    r->name_token = f.name_token;
    r->flags = f.flags;
    r->start_x = f.start_x;
    r->start_y = f.start_y;
    r->end_x = f.end_x;
    r->end_y = f.end_y;
    for (const sgml_field_param_s& slot : f.parameters)
      if (slot.key || slot.value)
        r->slots.push_back(std::to_string(slot.key) + "=" + (slot.value ? slot.value : "(null)") + "/" +
                           std::to_string(slot.flags));
    r->item_type = p.item_type;
    r->item_start_x = p.item_start_x;
    r->item_start_y = p.item_start_y;
    r->item_end_x = p.item_end_x;
    r->item_end_y = p.item_end_y;
    r->next_rc = p.next_item();
    r->next_type = p.item_type;
    r->next_start_x = p.item_start_x;
    r->next_end_x = p.item_end_x;
    r->next_end_y = p.item_end_y;
    r->next_text.assign(p.item_buffer ? p.item_buffer : "", static_cast<size_t>(p.item_length));
  }

  // The tokenizer's reading of the comment at `at` (false: no comment item).
  bool read_tokenized(int at, line_reading_s* r) {
    sgml_parse& p = *tokenized->parser;
    if (p.set_data_range(at, 0, -1, -1) < 0 || p.next_item() < 0) return false;
    if (p.item_type != SPI_TYPE_TAG || p.get_sgml_element_class()->data.element != 0x40000001u) return false;
    r->rc = tokenized->sgml_element_to_field(nullptr);
    finish(*tokenized, r);
    return true;
  }

  // The direct reading: 0 when the reader leaves the comment to the tokenizer.
  int read_direct(int at, line_reading_s* r) {
    const char* line = nullptr;
    int length = 0;
    EXPECT_EQ(doc->read_line_in_place(0, &line, &length), 1);
    const int taken = direct->read_plain_comment(line, length, at, 0);
    if (taken == 0) return 0;
    r->rc = taken > 0 ? 0 : taken;
    finish(*direct, r);
    return taken;
  }

  // Whether the direct reader took the comment at `at`; when it did, its
  // reading equals the tokenizer's.
  bool same_reading(const std::string& line, int at) {
    map(line);
    if (HasFatalFailure()) return false;
    line_reading_s a, b;
    const int taken = read_direct(at, &b);
    if (taken == 0) return false;
    EXPECT_TRUE(read_tokenized(at, &a)) << line;
    EXPECT_EQ(line_reading_text(a), line_reading_text(b)) << line;
    return true;
  }

  std::string text;
  std::unique_ptr<mapped_data> doc;
  std::unique_ptr<edit_data_exchange> exchange;
  std::unique_ptr<sgml_field> tokenized, direct;
};

// The spellings the field code writes are read directly; every other one is
// left to the tokenizer, and what is read equals its reading.
TEST_F(FieldLine, SpellingsReadDirectlyOrLeftToTheTokenizer) {
  const struct {
    const char* line;
    int at;
    bool direct;
  } rows[] = {
      {"<!-- Field: Insert; Name: Who -->old<!-- Field: /Insert -->", 0, true},
      {"x <!-- Field: Sequence; Type: Arabic; Name: Fig -->0<!-- Field: /Sequence -->", 2, true},
      {"<!-- Field: /Sequence -->", 0, true},
      {"<!-- Field: Set; Name: Who; Value: Some%3Bbody%2D%2D%3E -->", 0, true},
      {"<!-- Field: Set; Name: Who; Value: \"quoted; not\" -->", 0, true},
      {"<!-- Field: Insert; Name:Who;Options:  OnSave  OnOpen ; -->", 0, true},
      {"<!-- Field: Insert; Name: a; b; Value: c -->", 0, true},  // "b; Value:" is one name
      {"<!-- Field: Insert; Name: -->", 0, true},
      {"<!-- Field: Insert; Name -->", 0, true},   // no colon: the pairs end
      {"<!-- Field: ; Name: x -->", 0, true},      // no field name
      {"<!-- Field: Nothing; Name: x -->", 0, true},  // an unknown field name
      {"<!-- Field: Insert; Colour: red -->", 0, true},  // an unknown key
      {"<!-- Field: insert; NAME: x -->", 0, true},
      {"<!-- Field: Insert; Name: x --->", 0, true},  // the text keeps one dash
      {"<!-- Field: Insert; Name: x - y -- z -->tail -->", 0, true},
      {"<!-- Field: Date-Time; Format: %Y-%m; Value: 50%25 -->", 0, true},
      {"<!-- Field: Insert; Name: x -->", 0, true},
      {"<!-- Field: Insert; Name: x-->", 0, true},
      {"<!-- Field: Annotation -->", 0, true},  // not a container: closes itself
      // Left to the tokenizer.
      {"<!--Field: Insert; Name: x -->", 0, false},
      {"<!-- field: Insert; Name: x -->", 0, false},  // quotes would count there
      {"<!-- Field : Insert -->", 0, false},
      {"<!-- Name: x; Field: Insert -->", 0, false},
      {"<!-- Field: Insert; Name: x", 0, false},        // closes on a later line
      {"<!-- Field: Insert; Name: <b>x</b> -->", 0, false},
      {"<!-- Field: Insert; Name: a>b -->", 0, false},
      {"<!-- Field: Insert;\tName: x -->", 0, false},
      {"<!-- Field: Insert; Name: \xC3\xA9 -->", 0, false},
      {"<!-- Field: Insert; Name: x\x01 -->", 0, false},
      {"<!-- -->", 0, false},
      {"<!---->", 0, false},
      {"<!-->", 0, false},
      {"<p>", 0, false},
      {"", 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(same_reading(row.line, row.at), row.direct);
  }
}

// Many pairs, long names and long comments: up to a limit read directly,
// past it left to the tokenizer.
TEST_F(FieldLine, LimitsOfTheDirectReader) {
  auto with_pairs = [](int count) {
    std::string line = "<!-- Field: Insert";
    for (int i = 1; i < count; ++i) line += "; Name: v" + std::to_string(i);
    return line + " -->";
  };
  EXPECT_TRUE(same_reading(with_pairs(32), 0));
  EXPECT_FALSE(same_reading(with_pairs(33), 0));
  EXPECT_FALSE(same_reading(with_pairs(49), 0));
  EXPECT_TRUE(same_reading("<!-- Field: Insert; " + std::string(62, 'K') + ": v -->", 0));
  EXPECT_FALSE(same_reading("<!-- Field: Insert; " + std::string(63, 'K') + ": v -->", 0));
  const std::string value(1900, 'v');
  EXPECT_TRUE(same_reading("<!-- Field: Set; Name: n; Value: " + value + " -->", 0));
  EXPECT_FALSE(same_reading("<!-- Field: Set; Name: n; Value: " + value + value + " -->", 0));
}

// The parser after a direct reading goes on where the tokenizer would: a
// walk of next items from there sees the same items.
TEST_F(FieldLine, ParserGoesOnAfterTheComment) {
  EXPECT_TRUE(same_reading("<!-- Field: Sequence; Name: Fig -->12<!-- Field: /Sequence -->", 0));
  EXPECT_TRUE(same_reading("a<!-- Field: Insert -->", 1));  // the comment ends the line
  EXPECT_TRUE(same_reading("<!-- Field: Insert -->&amp; x", 0));
  // Reading directly leaves the field as a later tokenizer read finds it.
  map("<!-- Field: Set; Name: a; Value: 1 --><!-- Field: Mark -->");
  const char* line = nullptr;
  int length = 0;
  ASSERT_EQ(doc->read_line_in_place(0, &line, &length), 1);
  ASSERT_EQ(direct->read_plain_comment(line, length, 0, 0), 1);
  EXPECT_EQ(direct->name_token, SGML_FIELD_NAME_SET);
  EXPECT_EQ(direct->get_next_field(-1, -1), static_cast<int>(SGML_FIELD_NAME_MARK));
  EXPECT_EQ(direct->start_x, 38);
}

// Random comments of field words, blanks, separators, dashes and markup
// characters: whatever the direct reader takes, it reads as the tokenizer.
TEST_F(FieldLine, RandomCommentsReadAsTheTokenizerReadsThem) {
  const char* const words[] = {" ",        "  ",     ";",       ":",      "-",        "--",       "->",
                               "-->",      "--->",   "Name",    "Name:",  "Value:",   "Type:",    "Options:",
                               "Insert",   "/Insert", "Sequence", "Set",   "Field:",   "field:",   "%2D",
                               "%",        "%3",     "\"",      "'",      "x",        "<",        ">",
                               "\t",       "\x01",   "\xC3\xA9", "Date-Time", "Format:", "/",       "ID:"};
  std::mt19937 random(20270102);
  std::uniform_int_distribution<size_t> word(0, std::size(words) - 1);
  std::uniform_int_distribution<int> count(0, 14), start(0, 5);
  int taken = 0;
  const int rounds = 4000;
  for (int round = 0; round < rounds; ++round) {
    std::string line = std::string(static_cast<size_t>(start(random)), 'a');
    const int at = static_cast<int>(line.size());
    line += start(random) == 0 ? "<!--" : "<!-- Field:";
    for (int i = count(random); i > 0; --i) line += words[word(random)];
    if (start(random) != 0) line += " -->";
    if (start(random) < 2) line += words[word(random)];
    SCOPED_TRACE(line);
    if (same_reading(line, at)) ++taken;
    if (HasFailure()) break;
  }
  // A good share of the comments are of the kind read directly.
  EXPECT_GT(taken, rounds / 10);
}

}  // namespace
