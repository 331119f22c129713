// The VTQ id text: decoding with escapes and markers, encoding with the
// check character and unique ids, and building records.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Checks both directions between an id text and a vtq_data record. For reading, decode() flattens
// a record into result, type, offset and joined texts, so that table rows can be compared field by
// field. For writing, a record is started with data_reset, filled with data_add_parameter and
// turned into text by data_to_id; seed_unique_ids runs before a unique id is asked for. Slot kinds
// are set by decoding alone, which is why the look-up tests start from id_to_data.
struct decoded {
  int result;
  uint32_t type;
  int offset;
  std::string texts;  // the slots in use, "|" between them
  std::string kinds;  // their kinds, "," between them
};

decoded decode(const std::string& id, int keep_markers = 0) {
  vtq_data record;
  // The order inside the braces matters. A braced list is evaluated from left to right, so
  // id_to_data has filled the record before type and param_offset are read from it.
  decoded out{vtq_support::id_to_data(id.c_str(), &record, keep_markers), record.type, record.param_offset, "", ""};
  for (int i = 0; i < record.param_count(); ++i) {
    out.texts += (i ? "|" : "") + std::string(record.params[i].text);
    out.kinds += (i ? "," : "") + std::to_string(record.params[i].kind);
  }
  return out;
}

TEST(VtqCode, Decoding) {
  struct decode_case {
    const char* id;
    int keep_markers;
    decoded expected;
  };
  // The offset is where the first parameter starts, 8 after "vtq_41E_", or 0 when no delimiter
  // follows. The character at place 7 is the delimiter, so "~" works like "_". A first letter is a
  // marker only in some cases: e gives kind 4 in type 40, but emblnk in type 02 and dValue in type
  // 05 stay whole with kind 0. In type 49, currency:USD is read as a c parameter, while currency:
  // with nothing behind it is not.
  const decode_case cases[] = {
      {"vtq_41", 0, {0, 0x41, 0, "", ""}},
      {"vtq_41E", 0, {0, 0x41, 0, "", ""}},
      {"vtq_41E_", 0, {0, 0x41, 8, "", ""}},
      {"vtq_40E_eus-gaap--Assets", 0, {0, 0x40, 8, "us-gaap:Assets", "4"}},
      {"vtq_40E_eus-gaap--Assets", 1, {0, 0x40, 8, "eus-gaap:Assets", "4"}},
      {"vtq_40E_ea__b_x--y", 0, {0, 0x40, 8, "a_b|x:y", "4,0"}},
      {"vtq_49E_us-gaap--Revenues", 0, {0, 0x49, 8, "us-gaap:Revenues", "0"}},
      {"vtq_49E_currency--", 0, {0, 0x49, 8, "currency:", "0"}},
      {"vtq_49E_currency--USD", 0, {0, 0x49, 8, "urrency:USD", "2"}},
      {"vtq_02E_us-gaap-2022_emblnk", 0, {0, 0x02, 8, "us-gaap-2022|emblnk", "0,0"}},
      {"vtq_05E_edei--X_dValue", 0, {0, 0x05, 8, "dei:X|dValue", "4,0"}},
      // Another delimiter, and a doubled one.
      {"vtq_40E~ea~~b~p2d", 0, {0, 0x40, 8, "a~b|2d", "4,1"}},
      {"xtq_40", 0, {ERROR_SYNTAX, 0, 0, "", ""}},
      {"vtq_4", 0, {VTQ_ERROR_TYPE, 0, 0, "", ""}},
      {"vtq_4G_x", 0, {VTQ_ERROR_TYPE, 0, 0, "", ""}},
  };
  for (const decode_case& c : cases) {
    const decoded got = decode(c.id, c.keep_markers);
    EXPECT_EQ(got.result, c.expected.result) << c.id;
    EXPECT_EQ(got.type, c.expected.type) << c.id;
    EXPECT_EQ(got.offset, c.expected.offset) << c.id;
    EXPECT_EQ(got.texts, c.expected.texts) << c.id;
    EXPECT_EQ(got.kinds, c.expected.kinds) << c.id;
  }
}

TEST(VtqCode, TooManyOrTooLongFields) {
  std::string id = "vtq_40E";
  for (int i = 0; i < 21; ++i) id += "_x" + std::to_string(i);
  decoded got = decode(id);
  // The low bits carry the index of the field that failed. Fields x0 to x19 fill the twenty slots,
  // so x20 is reported as 20, and the slots filled before it stay usable.
  EXPECT_EQ(got.result, VTQ_ERROR_FIELD | 20);
  EXPECT_EQ(got.texts.substr(0, 6), "x0|x1|");
  EXPECT_NE(got.texts.find("x19"), std::string::npos);
  EXPECT_EQ(got.texts.find("x20"), std::string::npos);
  // Twenty fields and a closing delimiter are fine.
  id = "vtq_40E";
  for (int i = 0; i < 20; ++i) id += "_g";
  EXPECT_EQ(decode(id + "_").result, 0);
  // A slot holds 4095 characters and the ending zero. The long field has index 1 because "a" took
  // slot 0.
  got = decode("vtq_40E_a_" + std::string(4096, 'x'));
  EXPECT_EQ(got.result, VTQ_ERROR_FIELD | 1);
  EXPECT_EQ(got.texts, "a");
  EXPECT_EQ(decode("vtq_40E_" + std::string(4095, 'x')).result, 0);
}

TEST(VtqCode, EncodingWithCheckCharacterAndUniqueId) {
  vtq_data record;
  vtq_support::data_reset(0x40, &record);
  ASSERT_EQ(vtq_support::data_add_parameter("us-gaap:Assets", VTQ_PARAM_ELEMENT, &record), 0);
  char id[4096];
  // With 0 as the last argument the character at place 6 is a plain E and no unique id is added.
  // The marker e and the "--" come from adding the parameter as an element.
  ASSERT_EQ(vtq_support::data_to_id(&record, id, 0), 0);
  EXPECT_STREQ(id, "vtq_40E_eus-gaap--Assets");

  vtq_support::seed_unique_ids(12345);
  ASSERT_EQ(vtq_support::data_to_id(&record, id, 1), 0);
  const std::string with_unique = id;
  ASSERT_EQ(with_unique.rfind("vtq_40", 0), 0u);
  // The search starts behind the eight-character prefix, where the parameters begin.
  const size_t z = with_unique.find("_z", 8);
  ASSERT_NE(z, std::string::npos);
  const std::string digits = with_unique.substr(z + 2);
  EXPECT_GE(digits.size(), 1u);
  // Eleven digits of base 62 are enough for any 64-bit number, and ten are not.
  EXPECT_LE(digits.size(), 11u);
  EXPECT_EQ(digits.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            std::string::npos);
  std::string placeholder = with_unique;
  // The check character cannot cover itself, so it is worked out over the text with "~" in its
  // place. Checking an id needs the same swap first.
  placeholder[6] = '~';
  EXPECT_EQ(with_unique[6], vtq_support::create_check_character(placeholder.c_str()));

  // A record that has a unique id gets no second one.
  vtq_data again;
  // Markers are kept here so that the slots hold the texts data_to_id has to write again.
  ASSERT_EQ(vtq_support::id_to_data(with_unique.c_str(), &again, 1), 0);
  ASSERT_EQ(vtq_support::data_to_id(&again, id, 1), 0);
  EXPECT_EQ(std::string(id), with_unique);
}

TEST(VtqCode, BuildingRecords) {
  vtq_data record;
  vtq_support::data_reset(0x40, &record);
  EXPECT_EQ(vtq_support::data_add_parameter("a_b", VTQ_PARAM_ELEMENT, &record), 0);
  // The text is stored ready for writing, with its marker in front and "_" doubled.
  EXPECT_STREQ(record.params[0].text, "ea__b");
  EXPECT_EQ(record.params[0].kind, 0);  // set only by decoding
  EXPECT_EQ(vtq_support::data_add_parameter(-7, 0, &record), 0);
  // The argument type picks the overload and with it the form: an int is written in decimal, and
  // unsigned types in hex with two, four or eight digits. Without the casts, 10 would be stored as
  // "10".
  EXPECT_EQ(vtq_support::data_add_parameter(static_cast<unsigned char>(10), 0, &record), 0);
  EXPECT_EQ(vtq_support::data_add_parameter(static_cast<unsigned short>(10), 0, &record), 0);
  EXPECT_EQ(vtq_support::data_add_parameter(static_cast<uint32_t>(10), 0, &record), 0);
  EXPECT_STREQ(record.params[1].text, "-7");
  EXPECT_STREQ(record.params[2].text, "0A");
  EXPECT_STREQ(record.params[3].text, "000A");
  EXPECT_STREQ(record.params[4].text, "0000000A");
  // Five slots are in use by now, so this fills the rest and the next call has no room.
  for (int i = 5; i < VTQ_MAX_PARAMS; ++i) ASSERT_EQ(vtq_support::data_add_parameter("x", 0, &record), 0);
  EXPECT_EQ(vtq_support::data_add_parameter("x", 0, &record), ERROR_OVERFLOW);
  vtq_support::data_reset(1, &record);
  // Adding cuts a long text and still returns 0, unlike decoding, which reports it. The marker u
  // is part of the 4095 characters.
  ASSERT_EQ(vtq_support::data_add_parameter(std::string(5000, 'q').c_str(), VTQ_PARAM_UNIT, &record), 0);
  EXPECT_EQ(std::string(record.params[0].text).size(), 4095u);
  EXPECT_EQ(record.params[0].text[0], 'u');

  char text[64] = "a_b:c";
  // Works in place and can double the length, so the buffer needs spare room.
  vtq_support::encode_param_text(text);
  EXPECT_STREQ(text, "a__b--c");
  EXPECT_EQ(vtq_support::is_engram("vtq_"), 1);
  EXPECT_EQ(vtq_support::is_engram("VTQ_41"), 0);
}

TEST(VtqCode, MarkersAndParameterLookUps) {
  vtq_data record;
  ASSERT_EQ(vtq_support::id_to_data("vtq_40E_eX_pd5_dcps_zabc_ux", &record, 0), 0);
  EXPECT_EQ(record.find_code(VTQ_PARAM_DISPLAY), 2);
  EXPECT_EQ(record.find_code(VTQ_PARAM_FOOTNOTES), ERROR_EOD);
  char out[8];
  EXPECT_EQ(vtq_support::get_engram_parameter(&record, VTQ_PARAM_DISPLAY, out, sizeof out), 0);
  EXPECT_STREQ(out, "cps");
  // A size of 0 does not stop the text from being written.
  EXPECT_EQ(vtq_support::get_engram_parameter(&record, VTQ_PARAM_ELEMENT, out, 0), 0);
  EXPECT_STREQ(out, "X");
  // Markers come back up to the unique id; what follows it stays as it is.
  vtq_support::add_param_markers(&record);
  EXPECT_STREQ(record.params[0].text, "eX");
  EXPECT_STREQ(record.params[1].text, "pd5");
  EXPECT_STREQ(record.params[2].text, "dcps");
  EXPECT_STREQ(record.params[3].text, "abc");
  EXPECT_STREQ(record.params[4].text, "x");
  // A precision already led by "p" and a code letter keeps its text.
  ASSERT_EQ(vtq_support::id_to_data("vtq_40E_ppd", &record, 1), 0);
  vtq_support::add_param_markers(&record);
  EXPECT_STREQ(record.params[0].text, "ppd");
  // A plain parameter ends the look-up.
  ASSERT_EQ(vtq_support::id_to_data("vtq_40E_xplain_dc", &record, 0), 0);
  // The display parameter dc is in the record, but it stands behind xplain, which has kind 0. The
  // output is cleared when nothing is found.
  EXPECT_EQ(vtq_support::get_engram_parameter(&record, VTQ_PARAM_DISPLAY, out, sizeof out), ERROR_EOD);
  EXPECT_STREQ(out, "");
}

}  // namespace
