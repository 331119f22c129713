// The data-type table: the standard list, look-ups, and the checks of a
// value against a type with their messages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_pattern_facet.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The instance data is set up before the list is loaded. A failed EXPECT here is reported but does
// not stop the calling test, which goes on with the model it gets.
std::unique_ptr<xbrl_model> loaded_model() {
  auto model = std::make_unique<xbrl_model>();
  EXPECT_EQ(model->initialize_instance_data(), 0);
  EXPECT_EQ(model->load_standard_data_types(nullptr, 0), 0);
  return model;
}

// Records hold their texts as offsets into the model's pool and not as pointers, so an offset made
// here is good only for records of the same model.
uint32_t pooled(xbrl_model* model, const char* text) {
  int offset = 0;
  model->pool.put_string(text, -1, &offset);
  return static_cast<uint32_t>(offset);
}

struct verdict {
  int result;
  std::string message;
};

// The buffer starts uninitialised, so a case that expects an empty message also checks that
// success writes one.
verdict validate(xbrl_model* model, const char* value, const char* type) {
  char msg[256];
  verdict v;
  v.result = model->validate_against_data_type(value, type, msg);
  v.message = msg;
  return v;
}

}  // namespace

TEST(XbrlDataTypes, StandardListLoadsOnce) {
  auto model = loaded_model();
  EXPECT_EQ(model->data_type_get_record_count(), 85);
  EXPECT_NE(model->get_control_flags() & XM_CONTROL_STANDARD_TYPES, 0u);
  // The second call succeeds without adding anything: the count stays at 85 and no name is
  // doubled.
  EXPECT_EQ(model->load_standard_data_types(nullptr, 0), 0);  // already loaded
  EXPECT_EQ(model->data_type_get_record_count(), 85);
  EXPECT_EQ(model->data_type_find("NOTATION", 0), ERROR_EOD);  // switched off in the list
  EXPECT_EQ(model->data_type_find("ID", 0), ERROR_EOD);
  const int plain = model->data_type_find("monetaryItemType", 0);
  ASSERT_GE(plain, 0);
  // The prefix plays no part in the look-up: the bare name, "xbrli:" and the made-up "any:" all
  // lead to the same index.
  EXPECT_EQ(model->data_type_find("xbrli:monetaryItemType", 0), plain);
  EXPECT_EQ(model->data_type_find("any:monetaryItemType", 0), plain);
  xm_data_type_p_s record;
  ASSERT_EQ(model->data_type_get_record(plain, &record), 0);
  EXPECT_STREQ(record.xml_base_type, "xbrli:monetary");
  EXPECT_STREQ(record.namespace_, "http://www.xbrl.org/2003/instance");
  EXPECT_EQ(record.dt_flags & XM_DT_STANDARD, XM_DT_STANDARD);
  char name[64];
  ASSERT_EQ(xbrl_model::data_type_get_class_string(static_cast<uint32_t>(record.class_), name), 0);
  EXPECT_STREQ(name, "Monetary");
  // Indexes run from 0 to 84, so 85 is the first one out of range.
  EXPECT_EQ(model->data_type_get_record(85, &record), ERROR_RANGE);
  // The table is in name order.
  xm_data_type_p_s a, b;
  for (int i = 1; i < 85; ++i) {
    model->data_type_get_record(i - 1, &a);
    model->data_type_get_record(i, &b);
    // Equal neighbours are allowed. The order is that of strcmp, by byte value, so capitals come
    // before small letters.
    EXPECT_LE(std::strcmp(a.name, b.name), 0) << a.name << " " << b.name;
  }
  // A look-up loads the list by itself.
  xbrl_model fresh;
  fresh.initialize_instance_data();
  EXPECT_GE(fresh.data_type_find("xs:token", 0), 0);
}

TEST(XbrlDataTypes, FindByNameSortedOrNot) {
  // Every name answers the first record of that name, whether the table is
  // in name order (searched by halves) or has records appended since.
  auto model = loaded_model();
  // A plain scan from the front is the reference that data_type_find is compared with. It reads
  // the table as it stands at each call, so it stays right after the appends and the new sort.
  auto first_of = [&](const char* name) {
    for (int i = 0; i < model->data_types.count(); ++i)
      if (std::strcmp(model->text(model->data_types.at(i)->name), name) == 0) return i;
    return ERROR_EOD;
  };
  auto check_all = [&](const char* when) {
    for (int i = 0; i < model->data_types.count(); ++i) {
      const std::string name = model->text(model->data_types.at(i)->name);
      EXPECT_EQ(model->data_type_find(name.c_str(), 0), first_of(name.c_str())) << name << " " << when;
      EXPECT_EQ(model->data_type_find(("any:" + name).c_str(), 0), first_of(name.c_str())) << name << " " << when;
    }
    EXPECT_EQ(model->data_type_find("noSuchItemType", 0), ERROR_EOD) << when;
    // The empty name is held to the same rule as the others: its first record if there is one,
    // ERROR_EOD if not.
    EXPECT_EQ(model->data_type_find("", 0), first_of("")) << when;
  };
  check_all("sorted");
  // The copied record keeps its other offsets, which stay good because the copy goes back into the
  // same model.
  xm_data_type_s extra = *model->data_types.at(0);
  extra.name = pooled(model.get(), "aaaFirstType");
  // This name belongs near the front but is appended at the end, so a search by halves that still
  // took the table as sorted could miss it.
  model->data_types.append(extra, "dtam");
  // With two records of this name the look-up must still answer the earlier one, also after the
  // sort has put them side by side.
  extra.name = pooled(model.get(), "stringItemType");  // a second of a name
  model->data_types.append(extra, "dtam");
  check_all("appended");
  EXPECT_GE(model->data_type_find("aaaFirstType", 0), 0);
  model->data_type_sort();
  check_all("sorted again");
}

TEST(XbrlDataTypes, ListCompletesTypesLoadedBefore) {
  xbrl_model model;
  model.initialize_instance_data();
  xm_data_type_s own{};
  // The record has only a name and a documentation text when the list arrives; its other fields
  // are zero.
  own.name = pooled(&model, "monetary");
  own.documentation = pooled(&model, "from the taxonomy");
  ASSERT_EQ(model.data_types.append(own, "dtam"), 0);
  ASSERT_EQ(model.load_standard_data_types(nullptr, 1), 0);
  EXPECT_EQ(model.data_type_get_record_count(), 85);  // 84 added, one completed
  xm_data_type_p_s record;
  ASSERT_EQ(model.data_type_get_record(model.data_type_find("monetary", 0), &record), 0);
  // The empty base type was filled in from the list while the documentation already there was
  // kept, so loading completes a record and does not replace it.
  EXPECT_STREQ(record.xml_base_type, "xs:decimal");
  EXPECT_STREQ(record.documentation, "from the taxonomy");
  // Of the two flags only the completed one may be set, which keeps such a record apart from one
  // that came wholly from the list.
  EXPECT_EQ(record.dt_flags & (XM_DT_STANDARD | XM_DT_COMPLETED), XM_DT_COMPLETED);
}

TEST(XbrlDataTypes, NamesOfNumbers) {
  char text[64];
  struct Case {
    int (*name)(uint32_t, char*);
    uint32_t value;
    int result;
    const char* text;
  } cases[] = {
      {xbrl_model::data_type_get_class_string, 0, 0, ""},
      {xbrl_model::data_type_get_class_string, 20, 0, "YearMonth"},
      {xbrl_model::data_type_get_class_string, 21, ERROR_RANGE, ""},
      {xbrl_model::data_type_get_base_string, 11, 0, "ThreeDigits"},
      {xbrl_model::data_type_get_base_string, 12, ERROR_RANGE, ""},
      {xbrl_model::data_type_well_known_string, 17, 0, "nonZeroDecimal"},
      {xbrl_model::data_type_well_known_string, 18, ERROR_RANGE, ""},
  };
  // The same buffer serves all rows, so the empty text after "YearMonth" shows that an
  // out-of-range number clears it. The last valid numbers are 20, 11 and 17. Class 0 is valid too,
  // although its name is empty.
  for (const Case& c : cases) {
    EXPECT_EQ(c.name(c.value, text), c.result) << c.value;
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

TEST(XbrlDataTypes, ValuesAgainstStandardTypes) {
  auto model = loaded_model();
  // Most rows come in pairs around a limit. For xs:int -2147483648 passes and 2147483648 fails.
  // "--02-29" passes because a month and day carry no year, while 2023-02-29 fails since 2023 is
  // not a leap year. An unknown type answers ERROR_EOD, so it can be told from a bad value.
  struct Case {
    const char* value;
    const char* type;
    int result;
    const char* message;
  } cases[] = {
      {"-2147483648", "xs:int", 0, ""},
      {"2147483648", "xs:int", ERROR_SYNTAX,
       "Must be an integer (whole number) between 2,147,483,647 and -2,147,483,648."},
      {"99999999999999999999", "xs:long", ERROR_SYNTAX, "Number is too large for data type."},
      {"-1", "xs:unsignedByte", ERROR_SYNTAX, "Must be a positive integer (whole number) less than 255."},
      {"+1.5", "xs:decimal", 0, ""},
      {"+1.5E3", "xs:double", 0, ""},
      {"+0.25", "xs:float", 0, ""},
      {"+-1", "xs:double", ERROR_SYNTAX, "Must be an real number."},
      {"++1", "xs:decimal", ERROR_SYNTAX, "Must be a decimal number (+ or -)."},
      {"1.5", "xbrli:monetaryItemType", 0, ""},
      {"1.5.", "xbrli:monetaryItemType", ERROR_SYNTAX, "Must be a decimal number (+ or -)."},
      {"0", "xbrli:nonZeroDecimal", ERROR_SYNTAX, "Cannot be zero."},
      {"INF", "xbrli:decimalsType", 0, ""},
      {"-3", "xbrli:decimalsType", 0, ""},
      {"x", "xbrli:decimalsType", ERROR_SYNTAX, "Must be an integer (whole number) or 'INF'."},
      {"INF", "xbrli:precisionType", 0, ""},
      {"-3", "xbrli:precisionType", ERROR_SYNTAX, "String does not match specified pattern: [0-9]+|INF or 'INF'."},
      {"--02-29", "xs:gMonthDay", 0, ""},
      {"--02-30", "xs:gMonthDay", ERROR_SYNTAX, "Must be in the form '---mm-dd', values must be in range."},
      {"--2-29", "xs:gMonthDay", ERROR_SYNTAX, "Must be in the form '--mm-dd' (size)."},
      {"-0-0229", "xs:gMonthDay", ERROR_SYNTAX, "Must be in the form '--mm-dd', (dash placement."},
      {"2024-02-29", "xbrli:dateItemType", 0, ""},
      {"2023-02-29", "xbrli:dateItemType", ERROR_SYNTAX, "Incorrect date format (xs:date)."},
      {"2023/02/28", "xs:date", ERROR_SYNTAX, "Date format can only have dashes (xs:date)."},
      {"yes", "xs:boolean", ERROR_SYNTAX, "Boolean must be 'true'/'false' or '0'/'1' (xs:boolean)."},
      {"P1Y2M", "xs:duration", 0, ""},
      {"1Y", "xs:duration", ERROR_SYNTAX, "Syntax error in ISO duration (xs:duration)."},
      {"2022", "xs:gYear", 0, ""},
      {"22", "xs:gYear", ERROR_SYNTAX, "Must be in the form 'yyyy' (size)."},
      {"a:b", "xs:QName", 0, ""},
      {"1a", "xs:QName", ERROR_SYNTAX, nullptr},
      {"a:b", "xbrli:NCNameItemType", ERROR_SYNTAX, nullptr},
      {"a b", "xs:token", 0, ""},
      {"a  b", "xs:token", ERROR_SYNTAX, nullptr},
      {"en-US", "xs:language", 0, ""},
      {"anything at all", "xbrli:stringItemType", 0, ""},
      {"x", "xbrli:contextEntityType", 0, ""},  // element content: no check of its own
      {"x", "us-gaap:madeUpItemType", ERROR_EOD, "Data Type not found in table."},
  };
  for (const Case& c : cases) {
    const verdict v = validate(model.get(), c.value, c.type);
    EXPECT_EQ(v.result, c.result) << c.type << " '" << c.value << "' " << v.message;
    // A null message means that only the result is checked for that row.
    if (c.message) {
      EXPECT_EQ(v.message, c.message) << c.type << " '" << c.value << "'";
    }
  }
  EXPECT_EQ(model->is_data_type_numeric("xbrli:decimalItemType"), 1);
  EXPECT_EQ(model->is_data_type_numeric("xbrli:monetaryItemType"), 0);  // Monetary, not Numeric
  EXPECT_EQ(model->is_data_type_numeric("nothing"), 0);
  // The test looks at the name after the prefix and needs no model: "textBlockItemType:x" has the
  // local name "x" and is refused.
  EXPECT_EQ(xbrl_model::is_data_type_text_block("us-types:textBlockItemType"), 1);
  EXPECT_EQ(xbrl_model::is_data_type_text_block("textBlockItemType:x"), 0);
}

// Types made here: enumerations over an integer base, length facets, and a
// chain of base types too deep to follow.
TEST(XbrlDataTypes, EnumerationsFacetsAndDepth) {
  auto model = loaded_model();
  // The type starts zeroed, so a null base or enumeration leaves that offset at 0. The lambda
  // returns what append returns, which is the new record's index.
  auto add = [&](const char* name, const char* base, int validation, const char* enums) {
    xm_data_type_s type{};
    type.name = pooled(model.get(), name);
    if (base) type.xml_base_type = pooled(model.get(), base);
    type.base_validation = validation;
    if (enums) type.enum_items = pooled(model.get(), enums);
    return model->data_types.append(type, "dtam");
  };
  add("infOrInteger", nullptr, 3, "INF");
  // INF is the first item, so its list index is 0. A value outside the enumeration goes on to the
  // integer check, which is why 42 passes and "x" gets the integer message.
  EXPECT_EQ(validate(model.get(), "INF", "infOrInteger").result, 0);
  EXPECT_EQ(validate(model.get(), "inf", "infOrInteger").result, 0);  // without case unless Case says so
  EXPECT_EQ(validate(model.get(), "42", "infOrInteger").result, 0);
  EXPECT_EQ(validate(model.get(), "x", "infOrInteger").message, "Must be an integer (whole number) or 'INF'.");
  add("colours", nullptr, 0, "red, green, blue");
  // Items count from 0: red 0, green 1, blue 2. A caller must therefore take any result that is
  // not negative as success. With validation 0 there is no second check to fall back on, so
  // "mauve" fails.
  EXPECT_EQ(validate(model.get(), "green", "colours").result, 1);  // the list index
  const verdict other = validate(model.get(), "mauve", "colours");
  EXPECT_EQ(other.result, ERROR_SYNTAX);
  EXPECT_EQ(other.message, "Selection not found 'red, green, blue'.");

  const int facets = add("shortText", nullptr, 10, nullptr);
  // The pointer leads into the table itself, so the facets change the stored record; it is used
  // only before the next type is added.
  xm_data_type_s* type = model->data_types.at(facets);
  type->max_length = 2;
  type->min_length = 1;
  // With limits 1 and 2, three characters are too many, none is too few and two are just right.
  // Each limit has its own flag, set along with the value.
  type->dt_flags |= XM_DT_MAX_LENGTH | XM_DT_MIN_LENGTH;
  EXPECT_EQ(validate(model.get(), "abc", "shortText").message, "String length cannot be more than 2 characters.");
  EXPECT_EQ(validate(model.get(), "", "shortText").message, "String length must be at least 1 characters.");
  EXPECT_EQ(validate(model.get(), "ab", "shortText").result, 0);

  // Each type names the next as its base, from level0 through level11 to level12, the only one
  // with a check of its own. From level0 that is twelve steps, more than are followed, though the
  // chain has no loop.
  for (int i = 0; i < 12; ++i)
    add(("level" + std::to_string(i)).c_str(), ("x:level" + std::to_string(i + 1)).c_str(), 0, nullptr);
  add("level12", nullptr, 3, nullptr);
  const verdict deep = validate(model.get(), "5", "level0");
  EXPECT_EQ(deep.result, ERROR_CONDITION);
  // Only the first 38 characters are compared, up to the "x" of the prefix, so the test does not
  // fix the level at which the descent stops.
  EXPECT_EQ(deep.message.substr(0, 38), "Schema circular data type recursion 'x");
  // The depth is kept in the model, so it must be back at 0 after a failure too; otherwise the
  // next validation would start part of the way to the limit.
  EXPECT_EQ(model->data_type_depth, 0);
  EXPECT_EQ(validate(model.get(), "5", "level3").result, 0);  // nine levels below it: within the limit
  add("loopA", "x:loopB", 0, nullptr);
  add("loopB", "x:loopA", 0, nullptr);
  // Two types that name each other as base would be followed for ever without the limit; they end
  // with the same result as the chain that is too deep.
  EXPECT_EQ(validate(model.get(), "5", "loopA").result, ERROR_CONDITION);
  EXPECT_EQ(validate(model.get(), "5", "xs:int").result, 0);  // starts again at depth 0
}

TEST(XbrlPatternFacet, SchemaEscapesBecomeEcmaScript) {
  struct Case {
    const char* schema;
    const char* ecmascript;
  } cases[] = {
      {"[0-9]+", "[0-9]+"},
      {"a^b$", "a\\^b\\$"},
      {"\\i\\c*", "[A-Za-z_:\\x80-\\xFF][\\-.0-9A-Za-z_:\\x80-\\xFF]*"},
      {"[\\i-[:]]", "(?:(?![:])[A-Za-z_:\\x80-\\xFF])"},
      {"\\p{Lu}\\P{Nd}", "[A-Z][^0-9]"},
      {"[^a]", "[^a]"},
      {"[a", "[a"},
  };
  // In a schema pattern "^" and "$" are ordinary characters outside a class, so they come out
  // escaped. Class subtraction becomes a negative look-ahead: [\i-[:]] first refuses ":" and then
  // takes a name-start character. Bytes from 0x80 up count as name characters, which lets UTF-8
  // letters through. The unclosed "[a" is passed on as it is.
  for (const Case& c : cases) EXPECT_EQ(xm_pattern::to_ecmascript(c.schema), c.ecmascript) << c.schema;
}
