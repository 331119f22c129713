// The function tables of the EDGAR script group: the full one of the IDE
// and the console's reduced one, both in the group's own order (the engine
// sorts the names of all groups).
#include "Modules/EDGAR/shell/edgar_script.h"

namespace {

constexpr uint32_t G = qvxedgar_script::GROUP_CODE;

constexpr gtm_s_entry_s full_rows[] = {
    {"CompressEIS", G | 0x001},
    {"DecompressEIS", G | 0x002},
    {"EDGARArchiveGetDocDescription", G | 0x011},
    {"EDGARArchiveGetDocFile", G | 0x012},
    {"EDGARArchiveGetDocFileType", G | 0x013},
    {"EDGARArchiveGetDocName", G | 0x014},
    {"EDGARArchiveGetDocType", G | 0x016},
    {"EDGARArchiveGetFileCount", G | 0x017},
    {"EDGARArchiveGetObjectType", G | 0x018},
    {"EDGARArchiveGetProperty", G | 0x021},
    {"EDGARArchiveGetOwner", G | 0x019},
    {"EDGARArchiveOpen", G | 0x022},
    {"EDGARFetchArchiveList", G | 0x023},
    {"EDGARFetchFileNumberInfo", G | 0x024},
    {"EDGARFetchFilingsByCIK", G | 0x025},
    {"EDGARFetchFilingsByFileNumber", G | 0x026},
    {"EDGARGetClassTable", G | 0x031},
    {"EDGARLookupCIK", G | 0x032},
    {"EDGARLookupClass", G | 0x033},
    {"EDGARLookupSeries", G | 0x035},
    {"EDGARSelectForm", G | 0x036},
    {"EDGARUpdateFeeTable", G | 0x037},
    {"EDGARAddLibraryEntry", G | 0x041},
    {"EDGARClearLibrary", G | 0x042},
    {"EDGARDeleteLibraryEntry", G | 0x043},
    {"EDGAREnumerateLibrary", G | 0x044},
    {"EDGAREnumerateLibraryEntries", G | 0x045},
    {"EDGARExportLibrary", G | 0x046},
    {"EDGARGetLibraryEntry", G | 0x047},
    {"EDGARGetLibraryFolder", G | 0x048},
    {"EDGARImportLibrary", G | 0x049},
    {"EDGARSetLibraryFolder", G | 0x051},
    {"EDGARUpdateLibraryEntry", G | 0x052},
    {"EDGARSessionGetHTTPHandle", G | 0x061},
    {"EDGARSessionGetProperties", G | 0x062},
    {"EDGARSessionOpenSession", G | 0x063},
    {"EDGARSystemSubmit", G | 0x064},
    {"EDGARValidateDate", G | 0x071},
    {"EDGARValidateFilename", G | 0x072},
    {"EDGARValidateNumber", G | 0x073},
    {"EDGARValidateURL", G | 0x074},
    {"EDGARValidateValue", G | 0x075},
    {"EDGARResponseGetAcceptedCode", G | 0x091},
    {"EDGARResponseGetFiledBy", G | 0x092},
    {"EDGARResponseGetFileNumbers", G | 0x093},
    {"EDGARResponseGetIssuer", G | 0x094},
    {"EDGARResponseGetItems", G | 0x095},
    {"EDGARResponseGetMessages", G | 0x096},
    {"EDGARResponseGetOwners", G | 0x097},
    {"EDGARResponseGetRegistrants", G | 0x098},
    {"EDGARResponseGetSeries", G | 0x099},
    {"EDGARResponseGetSubjectCompanies", G | 0x0A1},
    {"EDGARResponseIsAccepted", G | 0x0A2},
    {"EDGARResponseLoadFile", G | 0x0A3},
    {"EDGARResponseLoadString", G | 0x0A4},
    {"EDGARResponseProps", G | 0x0A5},
    {"EDGARResponseToHTML", G | 0x0A6},
    {"EDGARGetMailboxEntry", G | 0x101},
    {"EDGARGetMailboxFolder", G | 0x102},
    {"EDGARGetMailboxMessage", G | 0x103},
    {"EDGARGetMailboxOptions", G | 0x104},
    {"EDGARSetMailboxFolder", G | 0x105},
    {"EDGARSetMailboxOptions", G | 0x106},
    {"EDGARGetLoginCIK", G | 0x121},
    {"EDGARHasCredentials", G | 0x122},
    {"EDGARSetCredentials", G | 0x123},
    {"EDGARSetUserCredentials", G | 0x124},
    {"EDGARSubmitDelayPrompt", G | 0x125},
    {"EDGARNextIsBetaEnabled", G | 0x126},
    {"EDGARNextIsAPIExpired", G | 0x127},
    {"EDGARNextIsAPISetup", G | 0x128},
    {"EDGARNextAPIViewFiler", G | 0x12A},
    {"EDGARNextAPISubmit", G | 0x129},
    {"EDGARNextMakeAPICall", G | 0x12B},
    {"EDGARNextTestFilerToken", G | 0x12C},
    {"EDGARNextTestUserToken", G | 0x12D},
    {"EDGARNextIsSystemTransitional", G | 0x180},
    {"EDGARNextIsSystemBeta", G | 0x181},
    {"EDGARNextDownloadUserAPIToken", G | 0x150},
    {"", 0},
};

constexpr gtm_s_entry_s console_rows[] = {
    {"EDGARArchiveGetDocDescription", G | 0x011},
    {"EDGARArchiveGetDocFile", G | 0x012},
    {"EDGARArchiveGetDocFileType", G | 0x013},
    {"EDGARArchiveGetDocName", G | 0x014},
    {"EDGARArchiveGetDocType", G | 0x016},
    {"EDGARArchiveGetFileCount", G | 0x017},
    {"EDGARArchiveGetObjectType", G | 0x018},
    {"EDGARArchiveGetProperty", G | 0x021},
    {"EDGARArchiveGetOwner", G | 0x019},
    {"EDGARArchiveOpen", G | 0x022},
    {"EDGARFetchArchiveList", G | 0x023},
    {"EDGARFetchFileNumberInfo", G | 0x024},
    {"EDGARFetchFilingsByCIK", G | 0x025},
    {"EDGARFetchFilingsByFileNumber", G | 0x026},
    {"EDGARGetClassTable", G | 0x031},
    {"EDGARLookupCIK", G | 0x032},
    {"EDGARLookupClass", G | 0x033},
    {"EDGARLookupSeries", G | 0x035},
    {"", 0},
};

// The names as images the name table reads where they lie.
using edgar_full_names = gtm_compiled_names<full_rows>;
using edgar_console_names = gtm_compiled_names<console_rows>;

}  // namespace

const gtm_s_entry_s* qvxedgar_script::function_table() { return packed_rows<full_rows, &gtm_s_entry_s::name>::rows(); }
const gtm_s_entry_s* qvxedgar_script::console_function_table() {
  return packed_rows<console_rows, &gtm_s_entry_s::name>::rows();
}
const gtm::sorted_image_s* qvxedgar_script::function_image() { return &edgar_full_names::view; }
const gtm::sorted_image_s* qvxedgar_script::console_function_image() { return &edgar_console_names::view; }
int qvxedgar_script::function_count() { return static_cast<int>(sizeof full_rows / sizeof full_rows[0]) - 1; }
int qvxedgar_script::console_function_count() {
  return static_cast<int>(sizeof console_rows / sizeof console_rows[0]) - 1;
}
