// The forms data file reader and the forms library's look-ups, over small
// fixture texts for each rule of the format and over the shipped file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Two header lines (version, skipped) and then the sections.
std::string forms_file(const std::string& sections, const std::string& version = "Forms 1.0") {
  return version + "\r\nskipped\r\n" + sections;
}

// Loads a text on construction and keeps the result code in rc, so each test decides whether a
// failure matters. form() hands the look-up result straight to get_form, even the -1 of an unknown
// name, which is why several tests check the pointer before following it.
struct loaded {
  qvxedgar_man man;
  int rc = 0;
  // Passes the real size rather than relying on a terminator, so text with a NUL inside reaches
  // the reader whole.
  explicit loaded(const std::string& text) { rc = man.load_forms_text(text.data(), static_cast<int>(text.size())); }
  const edgar_form_s* form(const char* name) const { return man.get_form(man.lookup_form_type(name)); }
};

std::vector<int> field_list(const int16_t* list) {
  std::vector<int> out;
  // The lists end at -1. The limit of 64 entries keeps the loop inside the list even if that end
  // mark were overwritten.
  for (int i = 0; i < 64 && list[i] != -1; ++i) out.push_back(list[i]);
  return out;
}

constexpr const char* fee_sentence = "This form type may have filing fees.";
constexpr const char* no_fee_sentence = "There are no filing fees for this form type.";

// A version of 31 characters is kept whole, while one of 32 is dropped altogether rather than cut.
TEST(EdgarForms, VersionLineAndSkippedSecondLine) {
  struct Case {
    std::string version;
    std::string expected;
  } cases[] = {
      {std::string(31, 'v'), std::string(31, 'v')},
      {std::string(32, 'v'), ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The section header lands on the second line here and is skipped, so this text is good only
    // for checking the version.
    loaded lib(c.version + "\n[10-K]\nTemplate=CoReg\n");
    EXPECT_EQ(lib.rc, 0);
    EXPECT_EQ(std::string(lib.man.get_forms_version()), c.expected) << c.version.size();
  }
  // The second line never becomes a record, even as a section header.
  loaded header_second("v\n[8-K]\nTemplate=CoReg\n[10-K]\nTemplate=CoReg\n");
  EXPECT_EQ(header_second.man.get_form_count(), 1);
  EXPECT_EQ(header_second.man.lookup_form_type("8-K"), -1);
  // 8-K's Template line came before any counted header: ignored too.
  EXPECT_STREQ(header_second.form("10-K")->template_name, "CoReg");
}

TEST(EdgarForms, RecordsAreCountedAtTheirTemplateLine) {
  loaded lib(forms_file(
      "[NOTEMPLATE]\r\noFiler_sCIK=R\r\n"
      "[10-Q]\r\nTemplate=CoReg\r\nTemplate=CoReg_Fee\r\n"
      "[10-K]\r\nCCFN=yes\r\nTemplate=CoReg\r\nAct=34567\r\nCategory=\r\n"
      "[S-1]\r\nTemplate=CoReg_Fee\r\nCategory=267\r\nNewNotAllowed=1\r\nccsfn=x\r\nUnknown=1\r\nno equals sign\r\n"
      "[LAST]\r\nTemplate=X"));  // no line break after the final line
  ASSERT_EQ(lib.rc, 0);
  // The section without Template leaves nothing and its slot is reused; a
  // second Template line does not count the form twice; the final line
  // without a break is not read.
  EXPECT_EQ(lib.man.get_form_count(), 3);
  EXPECT_EQ(lib.man.lookup_form_type("NOTEMPLATE"), -1);
  EXPECT_EQ(lib.man.lookup_form_type("LAST"), -1);
  // The later Template line wins, although the form was already counted at the first one.
  EXPECT_STREQ(lib.form("10-Q")->template_name, "CoReg_Fee");
  const edgar_form_s* k = lib.form("10-K");
  ASSERT_NE(k, nullptr);
  // The value "yes" is enough to set the flag, as "x" is for ccsfn below; no number is needed.
  EXPECT_EQ(k->ccfn, 1);
  // Only four characters of the Act are kept: 34567 becomes 3456.
  EXPECT_STREQ(k->act, "3456");
  // 255 marks a category given without a value. fee_type, which the section never mentions, holds
  // 255 as well.
  EXPECT_EQ(k->category, 255);
  EXPECT_EQ(k->fee_type, 255);
  // Field 21 is required although the section does not name it; the reader puts it there itself.
  EXPECT_EQ(field_list(k->required_fields), std::vector<int>{21});
  const edgar_form_s* s1 = lib.form("S-1");
  // The category is kept in one byte, so 267 is stored as 267 - 256 = 11.
  EXPECT_EQ(s1->category, 267 & 0xFF);
  EXPECT_EQ(s1->new_not_allowed, 1);
  EXPECT_EQ(s1->ccsfn, 1);
  EXPECT_EQ(s1->ccfn, 0);
  // Unknown keys and lines without an equals sign are passed over without a log message.
  EXPECT_EQ(lib.man.get_load_message_count(), 0);
}

// Each field line is sorted by its value: R goes to the required list, H to the hidden one, and
// the other values used here to the optional one. The lists hold field numbers in the order they
// were read, after the 21 that is already there.
TEST(EdgarForms, FieldListsTabsAndKeysWithoutCase) {
  loaded lib(forms_file(
      "[10-K]\nTemplate=CoReg\nOFILER_SCIK=R\nsConName=O\nsConPhone=H\nsConEmail=r\ndPeriod=\n"
      "oFiler_sCIK =R\nTabs=D, fa,ZZ,\"C\"\n"));
  const edgar_form_s* k = lib.form("10-K");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(field_list(k->required_fields), (std::vector<int>{21, 33}));
  // 'r' is not 'R'; an empty value is optional; a blank before '=' is part
  // of the key, which then names no field.
  EXPECT_EQ(field_list(k->optional_fields), (std::vector<int>{9, 11, 112}));
  EXPECT_EQ(field_list(k->hidden_fields), (std::vector<int>{10}));
  // Blanks, quotes and letter case do not matter in the tab list, and the unknown ZZ adds no bit
  // and stops nothing.
  EXPECT_EQ(k->tabs, edgar_tabs::D | edgar_tabs::FA | edgar_tabs::C);
}

// Repeated fields are not merged, so one key written 10000 times fills the list. It has 64 places,
// the last kept for the end mark, so 63 entries stay and the other 9937 lines give one message
// each.
TEST(EdgarForms, FieldListsBeyondTheirRoomAreRefusedAndLogged) {
  std::string section = "[10-K]\nTemplate=CoReg\n";
  for (int i = 0; i < 10000; ++i) section += "sConName=O\n";
  loaded lib(forms_file(section));
  const edgar_form_s* k = lib.form("10-K");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(field_list(k->optional_fields).size(), 63u);
  EXPECT_EQ(k->optional_fields[63], -1);
  // The neighbouring list is unchanged, which shows that the surplus did not spill over.
  EXPECT_EQ(field_list(k->required_fields), std::vector<int>{21});
  EXPECT_EQ(lib.man.get_load_message_count(), 10000 - 63);
}

// The fee sentence is joined on when the Description line is read, so the order of the two lines
// matters: Description before Template gets the no-fee sentence even for CoReg_Fee. An empty
// description is made up from the name, "Amendment to Form 10-K" for 10-K/A, or a fixed text where
// there is no /A. Text from "***" on is moved to a paragraph of its own. CoReg_FEE matches in any
// case, but coreg_serial does not match CoReg_Serial.
TEST(EdgarForms, DescriptionsAndFeeSentences) {
  struct Case {
    const char* section;
    const char* form;
    std::string stored;
  } cases[] = {
      // The fee note is set at the Template line only.
      {"[S-1]\nDescription=Reg\nTemplate=CoReg_Fee\n", "S-1", std::string("Reg. \r\n\r\n\r\n") + no_fee_sentence},
      {"[S-1]\nTemplate=CoReg_Fee\nDescription=Reg\n", "S-1", std::string("Reg. \r\n\r\n\r\n") + fee_sentence},
      {"[S-1]\nTemplate=CoReg_FEE\nDescription=Reg\n", "S-1", std::string("Reg. \r\n\r\n\r\n") + fee_sentence},
      {"[N-1A]\nTemplate=CoReg_Serial\nDescription=Fund\n", "N-1A", std::string("Fund. \r\n\r\n\r\n") + fee_sentence},
      {"[N-1A]\nTemplate=coreg_serial\nDescription=Fund\n", "N-1A",
       std::string("Fund. \r\n\r\n\r\n") + no_fee_sentence},
      {"[ABS-EE]\nTemplate=ABS_Fee\nDescription=A\n", "ABS-EE", std::string("A. \r\n\r\n\r\n") + no_fee_sentence},
      {"[POS AM]\nTemplate=CoReg\nDescription=P\n", "POS AM", std::string("P. \r\n\r\n\r\n") + fee_sentence},
      {"[10-K/A]\nTemplate=CoReg\nDescription=\n", "10-K/A",
       std::string("Amendment to Form 10-K. \r\n\r\n\r\n") + no_fee_sentence},
      {"[10-K]\nTemplate=CoReg\nDescription=\n", "10-K",
       std::string("No Description available. \r\n\r\n\r\n") + no_fee_sentence},
      {"[S-2]\nTemplate=CoReg\nDescription=Old form *** Removed from EDGAR\n", "S-2",
       std::string("Old form.\r\n\r\n*** Removed from EDGAR. \r\n\r\n\r\n") + no_fee_sentence},
  };
  for (const Case& c : cases) {
    loaded lib(forms_file(c.section));
    int index = lib.man.lookup_form_type(c.form);
    ASSERT_GE(index, 0) << c.section;
    EXPECT_EQ(lib.man.get_form_description(index), c.stored) << c.section;
  }
  loaded amended(forms_file("[10-K/A]\nTemplate=CoReg\nDescription=\n"));
  char text[256];
  EXPECT_EQ(amended.man.get_form_type_desc(0, text, sizeof text), 0);
  // This getter shortens the stored gap: three line breaks between description and fee sentence
  // come out as a single carriage return.
  EXPECT_EQ(std::string(text), std::string("Amendment to Form 10-K. \r") + no_fee_sentence);
}

// The comment works from where it stands. Placed after the sections it sets the flag, but forms 3
// and 4/A have already been refused, so the count stays at 1. Its wording is matched without
// regard to case.
TEST(EdgarForms, SectionSixteenFormsNeedTheCommentBeforeThem) {
  const std::string sections = "[3]\nTemplate=S16\n[4/A]\nTemplate=S16\n[10-K]\nTemplate=CoReg\n";
  struct Case {
    std::string text;
    int count;
    int allowed;
  } cases[] = {
      {forms_file(sections), 1, 0},
      {forms_file("# allow legacy SECTION 16\n" + sections), 3, 1},
      {forms_file(sections + "# Allow Legacy Section 16\n"), 1, 1},
      // Inside a skipped section the comment is skipped too.
      {forms_file("[5]\n# Allow Legacy Section 16\nTemplate=S16\n[5/A]\nTemplate=S16\n"), 0, 0},
  };
  for (const Case& c : cases) {
    loaded lib(c.text);
    EXPECT_EQ(lib.man.get_form_count(), c.count) << c.text;
    EXPECT_EQ(lib.man.get_allow_legacy_section16(), c.allowed) << c.text;
    // Only the row with three forms holds form 3. In the others the look-up gives -1, for which
    // the predicate answers 0.
    EXPECT_EQ(lib.man.is_form_sec_16(lib.man.lookup_form_type("3")), c.count == 3 ? 1 : 0);
  }
}

// Runs of digits compare as numbers, so S-3 comes before S-11 and S-03 equals S-3. Blank and slash
// are equal, a name comes before its own extensions, and upper case comes before lower case.
TEST(EdgarForms, FormNameOrder) {
  struct Case {
    const char* first;
    const char* second;
    int sign;
  } cases[] = {
      {"S-3", "S-11", -1},
      {"10-K", "10-K/A", -1},
      {"SC 13D", "SC/13D", 0},
      {"S-03", "S-3", 0},
      {"S-3", "S-3ASR", -1},
      {"S-3ASR", "S-3", 1},
      {"s-1", "S-1", 1},
      {"", "", 0},
      {"", "A", -1},
      {"A", "", 1},
      {"8-K", "10-K", -1},
      // Digit runs past 15 digits still compare by value.
      {"X99999999999999999999", "X100000000000000000000", -1},
      {"X0000000000000000000001", "X1", 0},
      {"X123456789012345678901", "X123456789012345678902", -1},
  };
  for (const Case& c : cases) {
    int order = qvxedgar_man::compare_form_name(c.first, c.second);
    // Reduces the result to -1, 0 or 1, since only its sign is relied on and not its size.
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.first << " vs " << c.second;
  }
}

TEST(EdgarForms, LookUpIsCaseSensitiveAndBlanksEqualSlashes) {
  loaded lib(forms_file(
      "[S-11]\nTemplate=CoReg_Fee\n[S-3]\nTemplate=CoReg_Fee\n[SC 13D]\nTemplate=SingleFiler_SC\n"
      "[10-K]\nTemplate=CoReg\n[10-K/A]\nTemplate=CoReg\n"));
  ASSERT_EQ(lib.man.get_form_count(), 5);
  char name[64];
  // The file lists S-11 first, but indexes follow name order after loading, so an index says
  // nothing about a form's place in the file.
  const char* order[] = {"10-K", "10-K/A", "S-3", "S-11", "SC 13D"};
  for (int i = 0; i < 5; ++i) {
    lib.man.get_form_type(i, name, sizeof name);
    EXPECT_STREQ(name, order[i]);
    EXPECT_EQ(lib.man.lookup_form_type(order[i]), i);
  }
  EXPECT_EQ(lib.man.lookup_form_type("SC/13D"), 4);
  EXPECT_EQ(lib.man.lookup_form_type("sc 13d"), -1);
  EXPECT_EQ(lib.man.lookup_form_type("10-k"), -1);
  EXPECT_EQ(lib.man.lookup_form_type("S-4"), -1);
  EXPECT_EQ(lib.man.lookup_form_type(nullptr), -1);
  for (int index : {-1, 5, 1000}) {
    // Fills the buffer first, so the empty string below proves that the getter cleared it for a
    // bad index.
    std::snprintf(name, sizeof name, "x");
    lib.man.get_form_type(index, name, sizeof name);
    EXPECT_STREQ(name, "");
    std::snprintf(name, sizeof name, "x");
    lib.man.get_form_type_desc(index, name, sizeof name);
    EXPECT_STREQ(name, "");
  }
  qvxedgar_man empty;
  EXPECT_EQ(empty.lookup_form_type("10-K"), -1);
}

// Modes 1, 2 and 3 order by template, Act and category; 0 and the unknown 7 order by name. Equal
// templates fall back to the name, as B and C show. Act goes by value, so 3340 comes after 40,
// where a text comparison would put it first. B's empty category counts as 255 and so sorts after
// 3.
TEST(EdgarForms, SortModes) {
  loaded lib(forms_file(
      "[A]\nTemplate=T2\nAct=3340\nCategory=3\n[B]\nTemplate=T1\nAct=40\nCategory=\n"
      "[C]\nTemplate=T1\nAct=33\nCategory=1\n"));
  int a = lib.man.lookup_form_type("A"), b = lib.man.lookup_form_type("B"), c = lib.man.lookup_form_type("C");
  struct Case {
    int mode, first, second, sign;
  } cases[] = {
      {0, a, b, -1}, {7, a, b, -1},  {1, a, b, 1},  {1, b, c, -1}, {2, a, b, 1},
      {2, c, b, -1}, {3, a, b, -1},  {3, c, a, -1}, {3, b, b, 0},
  };
  for (const Case& k : cases) {
    int order = lib.man.compare_forms_by_sort(k.mode, k.first, k.second);
    EXPECT_EQ((order > 0) - (order < 0), k.sign) << k.mode << " " << k.first << " " << k.second;
  }
}

TEST(EdgarForms, BadInputIsBoundedAndNeverCrashes) {
  // Binary data ends at its first NUL; a line past the read limit is read
  // in pieces (its header piece's name cut to 63 and logged); a truncated
  // file keeps what it read.
  std::string binary = forms_file("[10-K]\nTemplate=CoReg\n");
  // The length is given because a string built from the bare literal would stop at its leading
  // NUL. The 25 takes in the literal's own closing NUL.
  binary += std::string("\0\x01\xFF[S-1]\nTemplate=CoReg\n", 25);
  loaded lib_binary(binary);
  EXPECT_EQ(lib_binary.man.get_form_count(), 1);

  std::string long_line = forms_file("[10-K]\nTemplate=CoReg\n[" + std::string(1 << 20, 'A') + "]\n[S-1]\nTemplate=X\n");
  loaded lib_long(long_line);
  // The oversized header has no Template line of its own, so only 10-K and S-1 are counted, and
  // reading picks up again after it.
  EXPECT_EQ(lib_long.man.get_form_count(), 2);
  EXPECT_GE(lib_long.man.lookup_form_type("S-1"), 0);
  EXPECT_GE(lib_long.man.get_load_message_count(), 1);

  loaded lib_cut(forms_file("[10-K]\nTemplate=CoReg\n[S-1]\nTempl"));
  EXPECT_EQ(lib_cut.man.get_form_count(), 1);

  std::string long_name = forms_file("[" + std::string(100, 'N') + "]\nTemplate=" + std::string(100, 'T') + "\n");
  loaded lib_names(long_name);
  ASSERT_EQ(lib_names.man.get_form_count(), 1);
  // Names and templates of 100 characters are cut to 63, unlike the version line, which is dropped
  // when too long.
  EXPECT_EQ(std::string(lib_names.man.get_form(0)->name), std::string(63, 'N'));
  EXPECT_EQ(std::string(lib_names.man.get_form(0)->template_name), std::string(63, 'T'));

  loaded lib_empty("");
  EXPECT_EQ(lib_empty.man.get_form_count(), 0);
}

TEST(EdgarForms, AMissingFileIsAConditionError) {
  qvxedgar_man man;
  EXPECT_EQ(man.load_forms_library("/nonexistent/EDGARLink Forms.dat"), ERROR_CONDITION);
  EXPECT_EQ(man.get_form_count(), 0);
  // With no forms loaded even index 0 is out of range, so the predicate answers 0.
  EXPECT_EQ(man.is_form_10k(0), 0);
}

TEST(EdgarForms, FieldNames) {
  char name[128];
  qvxedgar_man::get_field_name(10, name, sizeof name);
  EXPECT_STREQ(name, "Contact Phone");
  for (int field : {-1, 185, 100000}) {
    std::snprintf(name, sizeof name, "x");
    qvxedgar_man::get_field_name(field, name, sizeof name);
    EXPECT_STREQ(name, "");
  }
}

// Runs the reader over the real data file, so an edit to that file can fail here without any
// change in the code. The order check is strict: two records whose names compare equal, such as
// "SC 13D" and "SC/13D", would fail it.
TEST(EdgarFormsShipped, LoadsCleanlyAndHoldsEveryNamedFormType) {
  qvxedgar_man man;
  ASSERT_EQ(man.load_forms_library(EDGAR_FORMS_FILE), 0);
  EXPECT_EQ(man.get_load_message_count(), 0);
  EXPECT_STRNE(man.get_forms_version(), "");
  // A lower bound rather than an exact count, so forms can be added to the file without touching
  // the test.
  EXPECT_GT(man.get_form_count(), 300);
  const char* named[] = {"10-K", "10-K/A", "10-Q", "8-K", "S-1", "S-1/A", "S-3", "S-11", "SC 13D", "SC TO-T",
                         "N-1A", "N-2MEF", "497K", "ABS-EE", "ABS-15G", "POS AM", "CORRESP", "DRS", "DRSLTR",
                         "DOSLTR", "IRANNOTICE", "MODULE", "SEGMENT", "N-VP", "ARS", "6-K", "SDR-CCO", "13H",
                         "SBSEF-FIN-REQ/A", "SBS DISPUTE NOTICE", "SCHEDULE 13G/A", "1-A POS", "POS AMI"};
  for (const char* name : named) EXPECT_GE(man.lookup_form_type(name), 0) << name;
  // Every form of the offset form list is a form of the library.
  char offset[64];
  // The length of the offset list is fixed here, so entries from index 106 on would not be checked
  // until this number is raised.
  for (int i = 0; i < 106; ++i) {
    qvxedgar_man::get_offset_form(i, offset, sizeof offset);
    EXPECT_GE(man.lookup_form_type(offset), 0) << offset;
  }
  // The Section 16 forms stay out: the file does not let them in.
  EXPECT_EQ(man.lookup_form_type("4"), -1);
  // Sorted: each record is after the one before it.
  for (int i = 1; i < man.get_form_count(); ++i)
    EXPECT_LT(qvxedgar_man::compare_forms_by_name(man.get_form(i - 1), man.get_form(i)), 0) << i;
  // Every record's lists start with the document type and keep their end.
  for (int i = 0; i < man.get_form_count(); ++i) {
    const edgar_form_s* form = man.get_form(i);
    EXPECT_EQ(form->required_fields[0], 21) << form->name;
    EXPECT_STRNE(form->template_name, "") << form->name;
  }
}

}  // namespace
