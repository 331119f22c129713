// The item-type table of the XBRL data types: code n (1-based) is the
// n-th name, written back with its prefix.
#include "FrameWork/SGML/xbrl/xbrl_item_types.h"

#include <array>

#include "FrameWork/Support/core/packed_texts.h"

namespace {

// Read when the program is compiled only: the prefixes and the names go
// into blocks of their own.
constexpr xbrl_item_type_s xbrl_item_type_rows[XBRL_ITEM_TYPE_COUNT] = {
    {"xbrli:", "decimalItemType"},  // 1
    {"xbrli:", "floatItemType"},  // 2
    {"xbrli:", "doubleItemType"},  // 3
    {"xbrli:", "monetaryItemType"},  // 4
    {"xbrli:", "sharesItemType"},  // 5
    {"xbrli:", "pureItemType"},  // 6
    {"xbrli:", "fractionItemType"},  // 7
    {"xbrli:", "integerItemType"},  // 8
    {"xbrli:", "nonPositiveIntegerItemType"},  // 9
    {"xbrli:", "negativeIntegerItemType"},  // 10
    {"xbrli:", "longItemType"},  // 11
    {"xbrli:", "intItemType"},  // 12
    {"xbrli:", "shortItemType"},  // 13
    {"xbrli:", "byteItemType"},  // 14
    {"xbrli:", "nonNegativeIntegerItemType"},  // 15
    {"xbrli:", "unsignedLongItemType"},  // 16
    {"xbrli:", "unsignedIntItemType"},  // 17
    {"xbrli:", "unsignedShortItemType"},  // 18
    {"xbrli:", "unsignedByteItemType"},  // 19
    {"xbrli:", "positiveIntegerItemType"},  // 20
    {"xbrli:", "stringItemType"},  // 21
    {"xbrli:", "booleanItemType"},  // 22
    {"xbrli:", "hexBinaryItemType"},  // 23
    {"xbrli:", "base64BinaryItemType"},  // 24
    {"xbrli:", "anyURIItemType"},  // 25
    {"xbrli:", "QNameItemType"},  // 26
    {"xbrli:", "durationItemType"},  // 27
    {"xbrli:", "dateTimeItemType"},  // 28
    {"xbrli:", "timeItemType"},  // 29
    {"xbrli:", "dateItemType"},  // 30
    {"xbrli:", "gYearMonthItemType"},  // 31
    {"xbrli:", "gYearItemType"},  // 32
    {"xbrli:", "gMonthDayItemType"},  // 33
    {"xbrli:", "gDayItemType"},  // 34
    {"xbrli:", "gMonthItemType"},  // 35
    {"xbrli:", "normalizedStringItemType"},  // 36
    {"xbrli:", "tokenItemType"},  // 37
    {"xbrli:", "languageItemType"},  // 38
    {"xbrli:", "NameItemType"},  // 39
    {"xbrli:", "NCNameItemType"},  // 40
    {"xbrli:", "contextEntityType"},  // 41
    {"xbrli:", "dateUnion"},  // 42
    {"xbrli:", "contextPeriodType"},  // 43
    {"xbrli:", "contextScenarioType"},  // 44
    {"xbrli:", "measuresType"},  // 45
    {"us-types:", "FederalHomeLoanBankAdvancesGeneralDebtObligationsDisclosuresInterestRateTypeItemType"},  // 46
    {"us-types:", "FederalHomeLoanBankAdvancesStateFHLBBank-InterestRateTypeItemType"},  // 47
    {"us-types:", "MalpracticeInsurance-OccurrenceOrClaims-madeItemType"},  // 48
    {"us-types:", "MalpracticeInsurance-RetrospectivelyRatedItemType"},  // 49
    {"us-types:", "OilGasAccountingPolicyFullCostOrSuccessfulEffortsItemType"},  // 50
    {"us-types:", "OilGasAccountingPolicySalesMethodOrEntitlementsMethodItemType"},  // 51
    {"us-types:", "percentItemType"},  // 52
    {"us-types:", "textBlockItemType"},  // 53
    {"us-types:", "domainItemType"},  // 54
    {"us-types:", "perShareItemType"},  // 55
    {"us-types:", "dateStringItemType"},  // 56
    {"us-types:", "durationStringItemType"},  // 57
    {"us-types:", "periodStringItemType"},  // 58
    {"us-types:", "perUnitItemType"},  // 59
    {"us-types:", "volumeItemType"},  // 60
    {"us-types:", "areaItemType"},  // 61
    {"us-types:", "lengthItemType"},  // 62
    {"us-types:", "boeItemType"},  // 63
    {"us-types:", "reportTypeItemType"},  // 64
    {"us-types:", "yesNoItemType"},  // 65
    {"us-types:", "filerCategoryItemType"},  // 66
    {"us-types:", "currencyItemType"},  // 67
    {"us-types:", "countryItemType"},  // 68
    {"us-types:", "nineDigitItemType"},  // 69
    {"us-types:", "centralIndexKeyItemType"},  // 70
    {"us-types:", "fiscalPeriodItemType"},  // 71
    {"us-types:", "massItemType"},  // 72
    {"us-types:", "energyItemType"},  // 73
    {"us-types:", "powerItemType"},  // 74
    {"us-types:", "SECReportItemType"},  // 75
    {"us-types:", "restrictedInvestmentItemType"},  // 76
    {"us-types:", "foreignCurrencyContractTransactionItemType"},  // 77
    {"us-types:", "investmentOnLoanForShortSalesItemType"},  // 78
    {"us-types:", "investmentPledgedItemType"},  // 79
    {"ref:", "string"},  // 80
    {"ref:", "anyURI"},  // 81
    {"rr:", "NonNegativePure4Type"},  // 82
    {"rr:", "NonPositivePure4Type"},  // 83
    {"rr:", "NonNegativeMonetaryType"},  // 84
    {"rr:", "NonPositiveMonetaryType"},  // 85
    {"dei:", "yesNoItemType"},  // 86
    {"dei:", "filerCategoryItemType"},  // 87
    {"dei:", "currencyItemType"},  // 88
    {"dei:", "countryItemType"},  // 89
    {"dei:", "nineDigitItemType"},  // 90
    {"dei:", "centralIndexKeyItemType"},  // 91
    {"dei:", "fiscalPeriodItemType"},  // 92
    {"dei:", "submissionTypeItemType"},  // 93
    {"nonnum:", "domainItemType"},  // 94
    {"nonnum:", "escapedItemType"},  // 95
    {"nonnum:", "xmlNodesItemType"},  // 96
    {"nonnum:", "xmlItemType"},  // 97
    {"nonnum:", "textBlockItemType"},  // 98
    {"num:", "percentItemType"},  // 99
    {"num:", "perShareItemType"},  // 100
    {"num:", "areaItemType"},  // 101
    {"num:", "volumeItemType"},  // 102
    {"num:", "massItemType"},  // 103
    {"num:", "weightItemType"},  // 104
    {"num:", "energyItemType"},  // 105
    {"num:", "powerItemType"},  // 106
    {"num:", "lengthItemType"},  // 107
    {"num:", "memoryItemType"},  // 108
    {"us-types:", "zoneStatusItemType"},  // 109
    {"us-types:", "fundedStatusItemType"},  // 110
    {"us-types:", "fundingImprovementAndRehabilitationPlanItemType"},  // 111
    {"us-types:", "surchargeItemType"},  // 112
    {"us-types:", "threeDigitItemType"},  // 113
    {"us-types:", "nineDigitItemType"},  // 114
    {"us-types:", "interestRateItemType"},  // 115
    {"rxd:", "Co"},  // 116
    {"rxd:", "P"},  // 117
    {"rxd:", "Cu"},  // 118
    {"rxd:", "Cm"},  // 119
    {"rxd:", "K"},  // 120
    {"rxd:", "AmendmentNumber"},  // 121
    {"us-types:", "flowItemType"},  // 122
    {"dei:", "legalEntityIdentifierItemType"},  // 123
    {"us-types:", "authorizedUnlimitedItemType"},  // 124
    {"us-types:", "distributionsReceivedApproach"},  // 125
    {"us-types:", "forfeitureMethod"},  // 126
    {"us-types:", "extensibleListItemType"},  // 127
    {"us-types:", "gYearListItemType"},  // 128
    {"srt-types:", "extensibleListItemType"},  // 129
    {"dei:", "invCompanyType"},  // 130
    {"dei:", "fileNumberItemType"},  // 131
    {"srt-types:", "perUnitItemType"},  // 132
    {"us-types:", "advertisingExpenseMethodItemType"},  // 133
    {"us-types:", "authorizedUnlimitedItemType"},  // 134
    {"us-types:", "combinedComponentType"},  // 135
    {"us-types:", "contractApplicationItemType"},  // 136
    {"us-types:", "financialDesignationType"},  // 137
    {"us-types:", "giltiPolicyType"},  // 138
    {"us-types:", "transitionOptionType"},  // 139
    {"dei:", "tradingSymbolItemType"},  // 140
    {"dei:", "securityReportingObligationItemType"},  // 141
    {"dei:", "accountingStandardItemType"},  // 142
    {"dei:", "employerIdItemType"},  // 143
    {"dei:", "sicNumberItemType"},  // 144
    {"dei:", "otherReportingStandardItemNumberItemType"},  // 145
    {"dei:", "edgarExchangeCodeItemType"},  // 146
    {"dei:", "countryCodeItemType"},  // 147
    {"dei:", "edgarStateCountryItemType"},  // 148
    {"dei:", "stateOrProvinceItemType"},  // 149
    {"us-types:", "capitalizationPolicyType"},  // 150
    {"us-types:", "accruedInterestWriteOffMethodItemType"},  // 151
    {"us-types:", "includedExcludedItemType"},  // 152
    {"us-types:", "surchargeMethodGSIB"},  // 153
    {"dei:", "securityTitleItemType"},  // 154
    {"dei:", "sequenceNumberItemType"},  // 155
    {"us-types:", "controlOfRightsItemType"},  // 156
    {"enum2:", "enumerationItemType"},  // 157
    {"enum2:", "enumerationSetItemType"},  // 158
    {"dtr-types:", "areaItemType"},  // 159
    {"dtr-types:", "domainItemType"},  // 160
    {"dtr-types:", "electricChargeItemType"},  // 161
    {"dtr-types:", "electricCurrentItemType"},  // 162
    {"dtr-types:", "energyItemType"},  // 163
    {"dtr-types:", "escapedItemType"},  // 164
    {"dtr-types:", "flowItemType"},  // 165
    {"dtr-types:", "forceItemType"},  // 166
    {"dtr-types:", "frequencyItemType"},  // 167
    {"dtr-types:", "guidanceItemType"},  // 168
    {"dtr-types:", "gYearListItemType"},  // 169
    {"dtr-types:", "insolationItemType"},  // 170
    {"dtr-types:", "irradianceItemType"},  // 171
    {"dtr-types:", "lengthItemType"},  // 172
    {"dtr-types:", "massFlowItemType"},  // 173
    {"dtr-types:", "massItemType"},  // 174
    {"dtr-types:", "memoryItemType"},  // 175
    {"dtr-types:", "monetaryPerAreaItemType"},  // 176
    {"dtr-types:", "monetaryPerDurationItemType"},  // 177
    {"dtr-types:", "monetaryPerEnergyItemType"},  // 178
    {"dtr-types:", "monetaryPerLengthItemType"},  // 179
    {"dtr-types:", "monetaryPerMassItemType"},  // 180
    {"dtr-types:", "monetaryPerVolumeItemType"},  // 181
    {"dtr-types:", "noDecimalsMonetaryItemType"},  // 182
    {"dtr-types:", "noLangStringItemType"},  // 183
    {"dtr-types:", "noLangTokenItemType"},  // 184
    {"dtr-types:", "nonNegativeMonetaryItemType"},  // 185
    {"dtr-types:", "nonNegativeNoDecimalsMonetaryItemType"},  // 186
    {"dtr-types:", "percentItemType"},  // 187
    {"dtr-types:", "perShareItemType"},  // 188
    {"dtr-types:", "planeAngleItemType"},  // 189
    {"dtr-types:", "powerItemType"},  // 190
    {"dtr-types:", "prefixedContentItemType"},  // 191
    {"dtr-types:", "pressureItemType"},  // 192
    {"dtr-types:", "speedItemType"},  // 193
    {"dtr-types:", "SQNameItemType"},  // 194
    {"dtr-types:", "SQNamesItemType"},  // 195
    {"dtr-types:", "temperatureItemType"},  // 196
    {"dtr-types:", "textBlockItemType"},  // 197
    {"dtr-types:", "voltageItemType"},  // 198
    {"dtr-types:", "volumeItemType"},  // 199
    {"dtr-types:", "weightItemType"},  // 200
    {"dtr-types:", "xmlItemType"},  // 201
    {"dtr-types:", "xmlNodesItemType"},  // 202
    {"dei:", "formTypeItemType"},  // 203
    {"dei:", "nonemptySequenceNumberItemType"},  // 204
    {"dei:", "dateOrAsapItemType"},  // 205
    {"dei:", "trueItemType"},  // 206
    {"dei:", "internationalNameItemType"},  // 207
    {"xs:", "nonNegativeInteger"},  // 208
    {"us-gaap-supplement:", "costBearerItemType"},  // 209
    {"srt-supplement:", "financialInstrumentGlobalIdentifierItemType"},  // 210
    {"dei:", "conformedNameItemType"},  // 211
    {"us-types:", "costBearerItemType"},  // 212
    {"srt-types:", "financialInstrumentGlobalIdentifierItemType"},  // 213
    {"dtr-types:", "dateTimeItemType"},  // 214
    {"dtr-types:", "ghgEmissionsItemType"},  // 215
    {"oef:", "nonNegativePure4ItemType"},  // 216
    {"oef:", "nonPositivePure4ItemType"},  // 217
    {"oef:", "nonPositiveMonetaryItemType"},  // 218
    {"oef:", "shareholderReportTypeItemType"},  // 219
    {"rxp:", "paymentTypeItemType"},  // 220
    {"rxp:", "conversionMethodItemType"},  // 221
    {"rxp:", "yesItemType"},  // 222
    {"rxp:", "extractionMethodItemType"},  // 223
    {"rxp:", "subnationalJurisdictionCodeItemType"},  // 224
    {"rxp:", "countryCodeItemType"},  // 225
    {"enum:", "enumerationItemType"},  // 226
    {"acfr:", "auditOpinionItemType"},  // 227
    {"acfr:", "auditStatusItemType"},  // 228
    {"acfr:", "EmployeeRetirementSystemAdministeredByItemType"},  // 229
    {"acfr:", "fundTypeItemType"},  // 230
    {"acfr:", "NormalCostForEmployeesItemType"},  // 231
    {"acfr:", "oPEBPlanItemType"},  // 232
    {"acfr:", "oPEBPlanStatusItemType"},  // 233
    {"acfr:", "participatingEmployeeItemType"},  // 234
    {"acfr:", "pensionPlanCategoryItemType"},  // 235
    {"acfr:", "pensionPlanStatusItemType"},  // 236
    {"acfr:", "planTypeItemType"},  // 237
    {"acfr:", "typeOfGovernmentItemType"},  // 238
    {"acfr:", "UnitTypeItemType"},  // 239
    {"uas-codes:", "countyAreaIncorporatedOrUnincorporatedItemType"},  // 240
    {"uas-codes:", "districtTypeItemType"},  // 241
    {"uas-codes:", "supportingDocumentationItemType"},  // 242
    {"uas-codes:", "typeOfGovernmentItemType"},  // 243
    {"uas-codes:", "yesNoItemType"},  // 244
    {"uas-codes:", "yesNoNotApplicableItemType"},  // 245
    {"type:", "applicationSubjectToStateReviewUnderExecutiveOrder12372"},  // 246
    {"type:", "basisOfAccountingItemType"},  // 247
    {"type:", "grantApplicationSubmissionTypeCode"},  // 248
    {"type:", "grantApplicationTypeOfRevision"},  // 249
    {"type:", "grantFinancialReportType"},  // 250
    {"type:", "grantTypeOfApplication"},  // 251
    {"type:", "auditPeriodCoveredItemType"},  // 252
    {"type:", "auditReportItemType"},  // 253
    {"ref:", "URIDate"},  // 254
    {"type:", "clusterItemType"},  // 255
    {"type:", "deMinimusCostRateItemType"},  // 256
    {"type:", "federalProgramIdentifierItemType"},  // 257
    {"type:", "specialPurposeFrameworkItemType"},  // 258
    {"type:", "uniformAuditGuidanceItemType"},  // 259
    {"type:", "YesNoSingleCharItemType"},  // 260
    {"ffd:", "submissionTypeItemType"},  // 261
    {"ffd:", "formTypeItemType"},  // 262
    {"ffd:", "filerNameItemType"},  // 263
    {"ffd:", "feeExhibitTypeItemType"},  // 264
    {"ffd:", "nonNegativeDecimal2ItemType"},  // 265
    {"ffd:", "nonNegativeDecimal4lItemType"},  // 266
    {"ffd:", "nonNegativeIntegerItemType"},  // 267
    {"ffd:", "nonNegative1TMonetary2ItemType"},  // 268
    {"ffd:", "nonNegative100TMonetary2ItemType"},  // 269
    {"ffd:", "securityTypeItemType"},  // 270
    {"ffd:", "paymentTypeItemType"},  // 271
    {"ffd:", "indicatorTypeItemType"},  // 272
    {"ffd:", "stateOrCountryCodeItemType"},  // 273
    {"ffd:", "naItemType"},  // 274
    {"ffd:", "securityTitleItemType"},  // 275
    {"ffd:", "fileNumberItemType"},  // 276
    {"rxp:", "alternativeReportingRegimeItemType"},  // 277
    {"xs:", "token"},  // 278
    {"spac:", "dissentOrAbstainItemType"},  // 279
    {"spac:", "sponsorAffiliatePromoterItemType"},  // 280
    {"spac:", "formOfOrganizationItemType"},  // 281
    {"dtr-types:", "energyPerMonetaryItemType"},  // 282
    {"dtr-types:", "ghgEmissionsPerMonetaryItemType"},  // 283
    {"dtr-types:", "volumePerMonetaryItemType"},  // 284
};

// Takes one field out of each row and keeps the row order, so index n means the same type in the
// rows and in both columns: row 0 gives "decimalItemType" for true and "xbrli:" for false. The
// position is the code minus one, so a new type belongs at the end, with XBRL_ITEM_TYPE_COUNT
// raised to match. A row inserted in the middle would change the code of every type after it.
constexpr std::array<const char*, XBRL_ITEM_TYPE_COUNT> xbrl_item_type_column(bool names) {
  // The braces set all entries to null before the loop fills them. They are needed because, before
  // C++20, a constexpr function may not declare a local variable without initializing it.
  std::array<const char*, XBRL_ITEM_TYPE_COUNT> column{};
  // The column and the rows have the same length, XBRL_ITEM_TYPE_COUNT, so one index fits both. As
  // the loop runs during compilation, an index outside the rows would stop the build instead of
  // reading stray memory.
  for (size_t n = 0; n < column.size(); ++n)
    column[n] = names ? xbrl_item_type_rows[n].name : xbrl_item_type_rows[n].prefix;
  // Returned by value, which std::array allows and a plain array does not. The entries are
  // pointers to texts with static storage, not to anything local, so they remain valid after the
  // return and may be kept in a constexpr variable.
  return column;
}

// Being constexpr, the variable forces the call to run in the compiler, and nothing has to be
// built at program start. The same local name can occur in several rows, such as "percentItemType"
// at codes 52, 99 and 187, so an entry here does not identify a type without its prefix.
constexpr auto xbrl_item_name_column = xbrl_item_type_column(true);
// Holds one prefix for each code, although long runs of rows share the same one. That keeps the
// lookup as simple as for the names: the code minus one is the index, with no second table that
// says which prefix a type uses.
constexpr auto xbrl_item_prefix_column = xbrl_item_type_column(false);
// The lookup below depends on entry n of the packed texts being entry n of the column. Any change
// to the packing has to keep this order, or codes would return the names of other types.
constexpr auto xbrl_item_name_texts = CADREL_PACKED_TEXTS(xbrl_item_name_column);
// Packed apart from the names but in the same order, so one index reaches both halves of a type.
// Index 51, for code 52, gives "us-types:" here and "percentItemType" in the name texts.
constexpr auto xbrl_item_prefix_texts = CADREL_PACKED_TEXTS(xbrl_item_prefix_column);

}  // namespace

// Gives the local name without its prefix, and an empty string, never null, for a code outside the
// table. The way back from text to code is not unique: codes 124 and 134 both stand for
// "us-types:authorizedUnlimitedItemType", so comparing codes is not the same as comparing types by
// their text.
const char* xbrl_item_type_name(int code) {
  // Both bounds have to be tested while the code is still a signed int. Code 0 would otherwise
  // become -1 and, as a size_t, a huge index. Code 1 reads entry 0 and code XBRL_ITEM_TYPE_COUNT
  // reads the last entry.
  return code >= 1 && code <= XBRL_ITEM_TYPE_COUNT ? xbrl_item_name_texts[size_t(code - 1)] : "";
}

// The text already ends in its colon, so the caller joins prefix and name with nothing between
// them. The prefix is what tells apart types of the same name: code 157 gives "enum2:" and code
// 226 gives "enum:", both in front of "enumerationItemType".
const char* xbrl_item_type_prefix(int code) {
  // The range test has to stay the same as the one for the names. An unknown code then gives two
  // empty strings, and the joined text is empty too, rather than a prefix without a name or a name
  // without its prefix.
  return code >= 1 && code <= XBRL_ITEM_TYPE_COUNT ? xbrl_item_prefix_texts[size_t(code - 1)] : "";
}
