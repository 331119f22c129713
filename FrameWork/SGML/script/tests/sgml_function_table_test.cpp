// The group's name table: its rows, the one name that stands twice, the
// codes' group byte and ranges, and every code a family fixes; the kinds'
// description texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "FrameWork/SGML/script/sgml_script.h"

namespace {

// Pairs a text with the code expected for it. The table tests use it for function names; the
// object kinds test uses it for description texts, where an empty name means that the code has no
// description.
struct quoted_code {
  const char* name;
  uint32_t code;
};

// The codes the families fix by name.
constexpr quoted_code quoted_codes[] = {
    {"SGMLGetItemPosSY", 0x5A000037},
    {"SGMLGetItemPosition", 0x5A00003A},
    {"SGMLGetItemPosEX", 0x5A000041},
    {"SGMLGetParameterValue", 0x5A000077},
    {"SGMLPullParameterValue", 0x5A000081},
    {"DTDCreateObject", 0x5A000201},
    {"DTDEnumerateAttributes", 0x5A000202},
    {"DTDEnumerateElements", 0x5A000203},
    {"DTDEnumerateNamespaces", 0x5A000204},
    {"DTDEnumerateProperties", 0x5A000205},
    {"DTDGetCSSPropertyCase", 0x5A000206},
    {"DTDGetObject", 0x5A000207},
    {"DTDGetNamespaces", 0x5A000208},
    {"DTDGetProperties", 0x5A000209},
    {"DTDGetTagCase", 0x5A000211},
    {"DTDParseDocType", 0x5A000212},
    {"DTDParseTagCase", 0x5A000213},
    {"HTMLAddSegment", 0x5A000301},
    {"HTMLCreateWriterObject", 0x5A000302},
    {"HTMLSetNewLineMode", 0x5A000303},
    {"HTMLWriterToFile", 0x5A000304},
    {"HTMLWriterToString", 0x5A000305},
    {"HTMLAddStyleSheet", 0x5A000311},
    {"HTMLSetDTD", 0x5A000312},
    {"HTMLSetEncoding", 0x5A000313},
    {"HTMLAddHead", 0x5A000314},
    {"HTMLAddFoot", 0x5A000315},
    {"HTMLSetLinkClass", 0x5A000320},
    {"HTMLSetBlockClass", 0x5A000321},
    {"HTMLSetBlockStyle", 0x5A000322},
    {"HTMLSetCellClass", 0x5A000323},
    {"HTMLSetCellStyle", 0x5A000324},
    {"HTMLSetRowClass", 0x5A000325},
    {"HTMLSetRowStyle", 0x5A000326},
    {"HTMLSetTableClass", 0x5A000327},
    {"HTMLSetTableStyle", 0x5A000328},
    {"HTMLSetTableSpacing", 0x5A000329},
    {"HTMLAddBreak", 0x5A000341},
    {"HTMLAddImage", 0x5A000342},
    {"HTMLAddHyperlink", 0x5A000343},
    {"HTMLAddSpan", 0x5A000344},
    {"HTMLAddText", 0x5A000345},
    {"HTMLGetTextMode", 0x5A000346},
    {"HTMLSetTextMode", 0x5A000347},
    {"HTMLAddPara", 0x5A000351},
    {"HTMLBeginPara", 0x5A000352},
    {"HTMLCompletePara", 0x5A000353},
    {"HTMLParaOpen", 0x5A000356},
    {"HTMLParaClose", 0x5A000357},
    {"HTMLAddDataSheet", 0x5A000361},
    {"HTMLAddTable", 0x5A000362},
    {"HTMLBeginTable", 0x5A000363},
    {"HTMLCompleteTable", 0x5A000364},
    {"HTMLColumnSetWidth", 0x5A000365},
    {"HTMLColumnSetWidths", 0x5A000366},
    {"HTMLBeginRow", 0x5A000367},
    {"HTMLCompleteRow", 0x5A000368},
    {"HTMLApplyCellStyle", 0x5A000369},
    {"HTMLBeginCell", 0x5A00036A},
    {"HTMLCompleteCell", 0x5A00036B},
    {"HTMLTableOpen", 0x5A000371},
    {"HTMLTableClose", 0x5A000372},
    {"HTMLTableSetColumnStyle", 0x5A000373},
    {"HTMLRowOpen", 0x5A000375},
    {"HTMLRowClose", 0x5A000376},
    {"HTMLAddCell", 0x5A000377},
    {"HTMLAddRow", 0x5A000378},
    {"HTMLCellOpen", 0x5A000381},
    {"HTMLCellClose", 0x5A000382},
    {"HTMLAddPageBreak", 0x5A000391},
    {"HTMLAddLinkedText", 0x5A0003A1},
    {"OutlineCreateObject", 0x5A000501},
    {"OutlineGetItemColumn", 0x5A000502},
    {"OutlineGetItemCount", 0x5A000503},
    {"OutlineGetItemHTML", 0x5A000504},
    {"OutlineGetItemPosEX", 0x5A000505},
    {"OutlineGetItemPosEY", 0x5A000506},
    {"OutlineGetItemPosSX", 0x5A000507},
    {"OutlineGetItemPosSY", 0x5A000508},
    {"OutlineGetItemProperties", 0x5A000509},
    {"OutlineGetItemRow", 0x5A000511},
    {"OutlineGetItemSpan", 0x5A000512},
    {"OutlineGetItemText", 0x5A000513},
    {"OutlineGetItemType", 0x5A000514},
    {"OutlineGetProperties", 0x5A000515},
    {"OutlineGetString", 0x5A000516},
    {"OutlineSetFile", 0x5A000517},
    {"OutlineSetObject", 0x5A000518},
    {"HTMLHeaderOpen", 0x5A000601},
    {"HTMLHeaderWrite", 0x5A000602},
    {"HTMLHeaderGetComponents", 0x5A000611},
    {"HTMLHeaderHasDTD", 0x5A000612},
    {"HTMLHeaderHasHeader", 0x5A000613},
    {"HTMLHeaderHasLinkData", 0x5A000614},
    {"HTMLHeaderHasMetaData", 0x5A000615},
    {"HTMLHeaderHasScriptData", 0x5A000616},
    {"HTMLHeaderHasStyleData", 0x5A000617},
    {"HTMLHeaderHasTitle", 0x5A000618},
    {"HTMLHeaderGetDTDComponents", 0x5A000621},
    {"HTMLHeaderGetDTDString", 0x5A000622},
    {"HTMLHeaderSetDTD", 0x5A000623},
    {"HTMLHeaderWriteDTD", 0x5A000624},
    {"HTMLLinkAddItem", 0x5A000631},
    {"HTMLLinkClear", 0x5A000632},
    {"HTMLLinkDeleteItem", 0x5A000633},
    {"HTMLLinkEnumerate", 0x5A000634},
    {"HTMLLinkGetItem", 0x5A000635},
    {"HTMLLinkGetItemCount", 0x5A000636},
    {"HTMLLinkSetItem", 0x5A000637},
    {"HTMLLinkWrite", 0x5A000638},
    {"HTMLMetaAddItem", 0x5A000641},
    {"HTMLMetaClear", 0x5A000642},
    {"HTMLMetaDeleteItem", 0x5A000643},
    {"HTMLMetaEnumerate", 0x5A000644},
    {"HTMLMetaGetItem", 0x5A000645},
    {"HTMLMetaGetItemCount", 0x5A000646},
    {"HTMLMetaSetItem", 0x5A000647},
    {"HTMLMetaWrite", 0x5A000648},
    {"HTMLHeaderGetTitle", 0x5A000651},
    {"HTMLHeaderSetTitle", 0x5A000652},
    {"HTMLHeaderWriteTitle", 0x5A000653},
    {"HTMLHeaderGetBase", 0x5A000671},
    {"HTMLHeaderSetBase", 0x5A000672},
    {"HTMLHeaderWriteBase", 0x5A000673},
    {"HTMLPageBreakCreate", 0x5A000701},
    {"HTMLPageBreakCreateCode", 0x5A000702},
    {"HTMLPageBreakGetCount", 0x5A000703},
    {"HTMLPageBreakGetPosition", 0x5A000704},
    {"HTMLPageBreakGetProperties", 0x5A000705},
    {"HTMLPageBreakEnumerate", 0x5A000706},
    {"HTMLPageBreakMap", 0x5A000707},
    {"HTMLStyleAddAttribute", 0x5A000751},
    {"HTMLStyleAddBlock", 0x5A000752},
    {"HTMLStyleAddItem", 0x5A000753},
    {"HTMLStyleCreate", 0x5A000754},
    {"HTMLStyleGetProperties", 0x5A000755},
    {"HTMLStyleNormalize", 0x5A000756},
    {"HTMLStyleRenderCode", 0x5A000757},
    {"HTMLStyleRenderText", 0x5A000758},
    {"HTMLStyleReset", 0x5A000759},
    {"HTMLStyleSetProperties", 0x5A000761},
    {"HTMLStyleSetSelectArea", 0x5A000762},
    {"HTMLConformCode", 0x5A000F11},
    {"HTMLTidyCode", 0x5A000F12},
    {"HTMLToXHTML", 0x5A000F13},
    {"SGMLFindText", 0x5A000F14},
    {"SGMLValidate", 0x5A000F15},
    {"HTMLIsBlockElement", 0x5A000F31},
    {"HTMLIsBlockBasicElement", 0x5A000F32},
    {"HTMLIsBodyContainerElement", 0x5A000F33},
    {"HTMLIsListContainer", 0x5A000F34},
    {"HTMLIsListItem", 0x5A000F35},
    {"HTMLIsInlineElement", 0x5A000F36},
    {"HTMLIsInlineStyleElement", 0x5A000F37},
    {"HTMLIsSelfContainedElement", 0x5A000F38},
    {"HTMLIsRevisionElement", 0x5A000F39},
    {"HTMLIsTableElement", 0x5A000F41},
    {"HTMLIsTableFrameElement", 0x5A000F42},
    {"HTMLIsContainerElement", 0x5A000F43},
    {"HTMLIsFlowContainerElement", 0x5A000F44},
    {"HTMLIsFormControlElement", 0x5A000F45},
    {"HTMLIsHeadElement", 0x5A000F46},
    {"HTMLIsField", 0x5A000F47},
    {"HTMLIsFieldBlock", 0x5A000F48},
    {"HTMLIsFieldInline", 0x5A000F49},
    {"HTMLTableFindCell", 0x5A001170},
    {"HTMLTableGetCell", 0x5A001171},
    {"HTMLTableGetCellAsText", 0x5A001172},
    {"HTMLTableGetCellClass", 0x5A001173},
    {"HTMLTableGetCellProperties", 0x5A001174},
    {"HTMLTableGetColumnCount", 0x5A001175},
    {"HTMLTableGetColumnProperties", 0x5A001176},
    {"HTMLTableGetDiscreteCount", 0x5A001177},
    {"HTMLTableGetMapCount", 0x5A001178},
    {"HTMLTableGetRowClass", 0x5A001179},
    {"HTMLTableGetRowCount", 0x5A001181},
    {"HTMLTableGetRowProperties", 0x5A001182},
    {"HTMLTableGetWidths", 0x5A001183},
    {"HTMLTableGetWidthValues", 0x5A001184},
    {"HTMLTableInsertRow", 0x5A001185},
    {"HTMLTableInsertColumn", 0x5A001186},
    {"HTMLTableMap", 0x5A001187},
    {"HTMLTableToString", 0x5A001188},
    {"HTMLTableToTable", 0x5A001189},
    {"HTMLTableGetTablePosition", 0x5A00118A},
    {"HTMLTableGetRowPositions", 0x5A00118B},
    {"HTMLTableToText", 0x5A001191},
    {"HTMLTableWrite", 0x5A001192},
    {"FieldCreateObject", 0x5A001201},
    {"FieldDeleteParameter", 0x5A001203},
    {"FieldFindClosingField", 0x5A001204},
    {"FieldFindField", 0x5A001205},
    {"FieldFromParameters", 0x5A001206},
    {"FieldGetFieldContent", 0x5A001207},
    {"FieldGetFieldPosEX", 0x5A001208},
    {"FieldGetFieldPosEY", 0x5A001209},
    {"FieldGetFieldPosSX", 0x5A001211},
    {"FieldGetFieldPosSY", 0x5A001212},
    {"FieldGetFieldProperties", 0x5A001213},
    {"FieldGetFieldResult", 0x5A001214},
    {"FieldGetParameter", 0x5A001215},
    {"FieldGetParameters", 0x5A001216},
    {"FieldGetParseString", 0x5A001217},
    {"FieldGetFieldToken", 0x5A001218},
    {"FieldLoadString", 0x5A001219},
    {"FieldNextField", 0x5A001221},
    {"FieldReset", 0x5A001222},
    {"FieldSetParameter", 0x5A001223},
    {"FieldTokenToString", 0x5A001224},
    {"FieldToParameters", 0x5A001225},
    {"FieldToString", 0x5A001226},
    {"FieldWrite", 0x5A001227},
    {"EnumerateSetFields", 0x5A001251},
    {"HTMLContextCreate", 0x5A001301},
    {"HTMLContextScan", 0x5A001302},
    {"HTMLGetClasses", 0x5A001303},
    {"HTMLGetColors", 0x5A001304},
    {"HTMLGetContext", 0x5A001305},
    {"HTMLGetFonts", 0x5A001306},
    {"HTMLGetNames", 0x5A001307},
    {"HTMLGetObjects", 0x5A001308},
    {"RSSGetItemCount", 0x5A001381},
    {"RSSGetItemProperties", 0x5A001382},
    {"RSSGetProperties", 0x5A001383},
    {"RSSLoadFeed", 0x5A001384},
    {"MIMEAddFile", 0x5A001401},
    {"MIMECreate", 0x5A001402},
    {"MIMEEnumerateItems", 0x5A001403},
    {"MIMEItemToFile", 0x5A001404},
    {"MIMEItemsToFiles", 0x5A001405},
    {"MIMEItemToString", 0x5A001406},
    {"MIMEGetItemProperties", 0x5A001407},
    {"MIMEGetProperties", 0x5A001408},
    {"MIMEOpen", 0x5A001409},
    {"MIMESetProperty", 0x5A001411},
    {"MIMEWrite", 0x5A001412},
    {"iXBRLAddItem", 0x5A001501},
    {"iXBRLCommit", 0x5A001502},
    {"iXBRLCreateObject", 0x5A001503},
    {"iXBRLFindByContext", 0x5A001505},
    {"iXBRLFindByName", 0x5A001506},
    {"iXBRLFindByPosition", 0x5A001507},
    {"iXBRLGetIDMap", 0x5A001508},
    {"iXBRLGetItemCount", 0x5A001509},
    {"iXBRLGetItemProperties", 0x5A001511},
    {"iXBRLGetMappedTextObject", 0x5A001512},
    {"XBRLLoad", 0x5A001716},
    {"XBRLLoadInstance", 0x5A001717},
    {"XBRLGetCalculationArc", 0x5A001891},
};

// Indexes the table by name for look-ups. The walk stops at the row with an empty name, and
// emplace keeps the first row of a repeated name, so the 480 rows give 479 entries. A second code
// for the same name would go unnoticed here; the row count test checks for that.
std::map<std::string, uint32_t> rows_by_name() {
  std::map<std::string, uint32_t> rows;
  for (const gtm_s_entry_s* row = sgml::function_table(); row->name[0] != 0; ++row) rows.emplace(row->name, row->token);
  return rows;
}

// Walks the table by its reported row count, not by its end mark, and gathers the distinct names
// on the way. The later checks on repeated names and shared codes work from that gathered map.
TEST(SgmlFunctionTable, HoldsFourHundredEightyRowsOfFourHundredSeventyNineNames) {
  EXPECT_EQ(sgml::function_table_rows(), 480);
  // Rows occupy indexes 0 to 479, so index 480 must be the empty-named end mark. The loops that
  // walk until an empty name rely on it to stop.
  EXPECT_STREQ(sgml::function_table()[480].name, "");
  int add_table_rows = 0;
  std::map<std::string, uint32_t> seen;
  for (int n = 0; n < sgml::function_table_rows(); ++n) {
    const gtm_s_entry_s& row = sgml::function_table()[n];
    // The mask keeps the top byte alone: 0x5A000362 becomes 0x5A000000. A code with another top
    // byte fails whatever its lower digits are.
    EXPECT_EQ(row.token & 0xFF000000u, 0x5A000000u) << row.name;
    // Counts the name that is allowed to stand twice. Both rows must carry the same code, so a
    // look-up by name gives one answer whichever row it meets.
    if (std::strcmp(row.name, "HTMLAddTable") == 0) {
      ++add_table_rows;
      EXPECT_EQ(row.token, 0x5A000362u);
    }
    // For a name already seen, emplace inserts nothing and returns the existing entry, so the next
    // check compares this row's code with the first one. For a new name it compares the code with
    // itself and passes.
    auto [at, added] = seen.emplace(row.name, row.token);
    EXPECT_EQ(at->second, row.token) << row.name << " has two codes";
  }
  EXPECT_EQ(add_table_rows, 2);
  // 480 rows less one repeat leave 479 names. Together with the count of two above, this shows
  // that HTMLAddTable is the sole repeated name: another repeat would bring the number down to
  // 478.
  EXPECT_EQ(seen.size(), 479u);
  // Two names never share a code.
  std::set<uint32_t> codes;
  // Goes through the distinct names rather than the rows, because the second HTMLAddTable row
  // would otherwise be reported as a shared code. The insert returns false when an earlier name
  // already holds the code.
  for (const auto& [name, code] : seen) EXPECT_TRUE(codes.insert(code).second) << name;
}

// The list the group registers holds the same rows in name order, so the
// engine merges it without a sort.
TEST(SgmlFunctionTable, TheRegisteredListIsTheSameRowsInNameOrder) {
  // Multimaps keep both HTMLAddTable rows, so a row lost or doubled in the sorted list shows up as
  // a difference. Plain maps would hide a repeated name.
  std::multimap<std::string, uint32_t> families, by_name;
  for (const gtm_s_entry_s* row = sgml::function_table(); row->name[0] != 0; ++row) families.emplace(row->name, row->token);
  const gtm_s_entry_s* sorted = sgml::function_table_by_name();
  // Fills by_name and checks the order in one pass. The order has to be checked on the list
  // itself, since the multimap sorts whatever it is given and would hide a misplaced row.
  for (int n = 0; n < sgml::function_table_rows(); ++n) {
    by_name.emplace(sorted[n].name, sorted[n].token);
    // The first row has no predecessor, and n - 1 would index before the list.
    if (n > 0) {
      // The order is that of strcmp, which is case-sensitive: names starting with a capital come
      // before the iXBRL ones. Equality is allowed because the two HTMLAddTable rows stand next to
      // each other.
      EXPECT_LE(std::strcmp(sorted[n - 1].name, sorted[n].name), 0) << sorted[n].name << " is out of order";
    }
  }
  // The sorted list needs its own empty-named end mark after the last row, as the family-ordered
  // table does.
  EXPECT_STREQ(sorted[sgml::function_table_rows()].name, "");
  // Compares names and codes together, so a name with the wrong code fails even when its place is
  // right. The two HTMLAddTable entries have equal codes, so their relative order cannot matter.
  EXPECT_EQ(by_name, families);
}

// Looks from the fixed list into the table. A table row that the fixed list does not mention is
// not reported here; such rows are held by the range and count checks of the other tests.
TEST(SgmlFunctionTable, EveryFixedCodeStandsAtItsName) {
  std::map<std::string, uint32_t> rows = rows_by_name();
  for (const quoted_code& fixed : quoted_codes) {
    auto at = rows.find(fixed.name);
    // Has to be an assertion that ends the test: reading the entry at the end iterator on the next
    // line would be undefined. One missing name therefore hides the results for the names after
    // it.
    ASSERT_NE(at, rows.end()) << fixed.name;
    EXPECT_EQ(at->second, fixed.code) << fixed.name;
  }
}

// Cuts the table into consecutive blocks and checks the end names, the size and the code bounds of
// each. Adding a function means raising its family's row count here, the total of 480, and the
// bound or end name if the new row moves it.
TEST(SgmlFunctionTable, EachFamilyKeepsItsRange) {
  struct family {
    const char* first;
    const char* last;
    uint32_t low, high;
    int rows;
  };
  // A family's rows stand together; the first and last name bound it.
  const family families[] = {
      {"SGMLGetCodeIndent", "SGMLValueToTWIPS", 0x5A000001, 0x5A0000B2, 83},
      {"CSSClearProperties", "CSSSetProperties", 0x5A0000C1, 0x5A0000C7, 7},
      {"SGMLElementToString", "SGMLStringToProperty", 0x5A000101, 0x5A000106, 6},
      {"DTDCreateObject", "DTDParseTagCase", 0x5A000201, 0x5A000213, 12},
      {"HTMLAddSegment", "HTMLAddLinkedText", 0x5A000301, 0x5A0003A1, 59},
      {"OutlineCreateObject", "OutlineSetObject", 0x5A000501, 0x5A000518, 17},
      {"HTMLHeaderOpen", "HTMLHeaderWriteBase", 0x5A000601, 0x5A000673, 36},
      {"HTMLPageBreakCreate", "HTMLPageBreakMap", 0x5A000701, 0x5A000707, 7},
      {"HTMLStyleAddAttribute", "HTMLStyleSetSelectArea", 0x5A000751, 0x5A000762, 11},
      {"SGMLElementToLog", "SGMLValidate", 0x5A000F04, 0x5A000F15, 6},
      {"HTMLIsBlockElement", "HTMLIsFieldInline", 0x5A000F31, 0x5A000F49, 18},
      {"HTMLTableFindCell", "HTMLTableWrite", 0x5A001170, 0x5A001192, 23},
      {"FieldCreateObject", "EnumerateSetFields", 0x5A001201, 0x5A001251, 25},
      {"HTMLContextCreate", "HTMLGetObjects", 0x5A001301, 0x5A001308, 8},
      {"RSSGetItemCount", "RSSLoadFeed", 0x5A001381, 0x5A001384, 4},
      {"MIMEAddFile", "MIMEWrite", 0x5A001401, 0x5A001412, 11},
      {"iXBRLAddItem", "iXBRLGetMappedTextObject", 0x5A001501, 0x5A001512, 10},
      {"VTQCreateCalculationComponent", "VTQPropertiesToEngram", 0x5A001602, 0x5A001644, 28},
      {"XBRLAddInstance", "XBRLGetUnits", 0x5A001701, 0x5A001964, 109},
  };
  const gtm_s_entry_s* table = sgml::function_table();
  // Index of the current family's first row, carried from one family to the next. The first family
  // takes rows 0 to 82, so the second starts at 83 and, with 7 rows, the third starts at 90.
  int at = 0;
  for (const family& f : families) {
    // Adds the family's first name to any failure in this pass, since the checks below otherwise
    // report only a row or a bound.
    SCOPED_TRACE(f.first);
    // A wrong start means that the blocks have slipped, and every later comparison would fail as
    // well, so the test ends at the first one.
    ASSERT_STREQ(table[at].name, f.first);
    // The last row is at + rows - 1: for the first family 0 + 83 - 1 = 82. A family that has
    // gained or lost a row without its count being changed usually shows here.
    ASSERT_STREQ(table[at + f.rows - 1].name, f.last);
    // Both bounds are inclusive and the codes between them may have gaps: the DTD family has 12
    // rows over the 19 values from 0x5A000201 to 0x5A000213. The ranges of different families do
    // not overlap, so a row with another family's code fails.
    for (int n = at; n < at + f.rows; ++n) {
      EXPECT_GE(table[n].token, f.low) << table[n].name;
      EXPECT_LE(table[n].token, f.high) << table[n].name;
    }
    // Rows are counted, not names, so the 59 of the HTMLAddSegment family include both
    // HTMLAddTable rows.
    at += f.rows;
  }
  // The family sizes must add up to the whole table. Less than 480 would mean rows after the last
  // family that no range has checked.
  EXPECT_EQ(at, 480);
}

// Object kinds have a numbering of their own that shares the top byte with the function codes:
// 0x5A000010 is a kind here and also lies within the first function family's range. The two sets
// must not be looked up in each other's tables.
TEST(SgmlObjectKinds, DescriptionsNameTheGroupsKindsOnly) {
  // The cases with empty text probe the edges: 0x5A000004 and 0x5A00000F bound the gap between the
  // two runs of kinds, 0x5A00001C follows the last kind, 1 lacks the group's top byte, and
  // 0x5A000000 has that byte with no kind number.
  const quoted_code kinds[] = {
      {"SGML Object", 0x5A000001},         {"DTD Object", 0x5A000002},
      {"MIME Object", 0x5A000003},         {"HTML Writer Object", 0x5A000010},
      {"Outline Object", 0x5A000011},      {"HTML Header File Object", 0x5A000012},
      {"HTML Table Object", 0x5A000013},   {"Field Object", 0x5A000014},
      {"RSS/Atom Object", 0x5A000015},     {"iXBRL Object", 0x5A000016},
      {"HTML Context Object", 0x5A000017}, {"HTML Page Break Object", 0x5A000018},
      {"HTML Style Object", 0x5A000019},   {"VTQ Object", 0x5A00001A},
      {"XBRL Object", 0x5A00001B},         {"", 0x5A000004},
      {"", 0x5A00000F},                    {"", 0x5A00001C},
      {"", 1},                             {"", 0x5A000000},
  };
  for (const quoted_code& kind : kinds) {
    // Filled beforehand so that an unknown kind passes only if the call really writes an empty
    // string. A buffer that started out empty would pass even if it were left untouched.
    char text[64] = "left over";
    // The call returns 0 for unknown kinds too, so the text, not the return value, tells whether a
    // kind belongs to the group. The null first argument shows that no owner is needed for these
    // look-ups.
    EXPECT_EQ(sgml::script_get_object_description(nullptr, static_cast<int>(kind.code), text), 0);
    EXPECT_STREQ(text, kind.name) << std::hex << kind.code;
  }
}

}  // namespace
