// The file-type tables: the FT names with their codes, the extensions and
// the MIME types, each in its fixed order (lookups take the first match).
#include "FrameWork/Support/filetypes/file_types_tables.h"

namespace file_types_detail {

// clang-format off
const ft_name_row_s name_table[] = {
    {"FT_WORD", 0x00001201u},
    {"FT_POWERPOINT", 0x00001202u},
    {"FT_PDF", 0x00001211u},
    {"FT_WORDPERFECT", 0x00001213u},
    {"FT_PAGEMAKER", 0x00001221u},
    {"FT_INDB", 0x00001222u},
    {"FT_INDD", 0x00001223u},
    {"FT_IDML", 0x00001224u},
    {"FT_QUARKXPRESS", 0x00001231u},
    {"FT_ANSI", 0x00001801u},
    {"FT_OEM", 0x00001802u},
    {"FT_UNICODE", 0x00001803u},
    {"FT_ASCII", 0x00001804u},
    {"FT_UTF_8", 0x00001805u},
    {"FT_MAC", 0x00001811u},
    {"FT_TEXT", 0x00001812u},
    {"FT_HTML", 0x00001901u},
    {"FT_HTML_CODE", 0x00001902u},
    {"FT_HTML_CLEANED", 0x00001903u},
    {"FT_RTF", 0x00001904u},
    {"FT_CSS", 0x00001905u},
    {"FT_SASS", 0x00001907u},
    {"FT_SCSS", 0x00001908u},
    {"FT_POSTSCRIPT", 0x00001A12u},
    {"FT_SEC_MESSAGE", 0x00001B01u},
    {"FT_DIF", 0x00002002u},
    {"FT_SYLK", 0x00002003u},
    {"FT_EXCEL", 0x00002201u},
    {"FT_XML_EDGAR_COMPRESSED", 0x00002313u},
    {"FT_CSV", 0x00002801u},
    {"FT_MAP", 0x00002804u},
    {"FT_DAT", 0x00002805u},
    {"FT_JSON", 0x00002806u},
    {"FT_XML", 0x00002901u},
    {"FT_XSD", 0x00002902u},
    {"FT_NETSCAPE_BOOKMARK", 0x00002903u},
    {"FT_RSD", 0x00002904u},
    {"FT_RSS", 0x00002905u},
    {"FT_DTD", 0x00002906u},
    {"FT_XBRL", 0x00002B01u},
    {"FT_XFR", 0x00002B02u},
    {"FT_XML_SECTION_16", 0x00002B04u},
    {"FT_XML_FORM_13F", 0x00002B05u},
    {"FT_XML_FORM_13F_TAB", 0x00002B06u},
    {"FT_XML_FORM_13H", 0x00002B07u},
    {"FT_XML_FORM_D", 0x00002B08u},
    {"FT_XML_FORM_MA", 0x00002B09u},
    {"FT_XML_FORM_N_MFP", 0x00002B10u},
    {"FT_XML_EDGAR", 0x00002B12u},
    {"FT_XML_FORM_ABS", 0x00002B15u},
    {"FT_XML_FORM_SDR", 0x00002B16u},
    {"FT_XML_FORM_SDR_EXHIBIT", 0x00002B17u},
    {"FT_XML_REG_A", 0x00002B18u},
    {"FT_XML_FORM_17A", 0x00002B19u},
    {"FT_XML_FORM_C", 0x00002B1Au},
    {"FT_XML_FORM_CFP", 0x00002B1Bu},
    {"FT_XML_FORM_N_MFP1", 0x00002B1Cu},
    {"FT_XML_FORM_TA", 0x00002B1Eu},
    {"FT_XML_FORM_ATS", 0x00002B1Fu},
    {"FT_XML_FORM_N_CEN", 0x00002B20u},
    {"FT_IXBRL", 0x00002B21u},
    {"FT_XML_FORM_N_PORT", 0x00002B23u},
    {"FT_XML_FORM_144", 0x00002B24u},
    {"FT_XML_FORM_N_PX", 0x00002B25u},
    {"FT_XML_FORM_N_PX_PVR", 0x00002B26u},
    {"FT_XML_SCH_13DG", 0x00002B27u},
    {"FT_XML_FORM_N_CR", 0x00002B28u},
    {"FT_XML_FORM_24F_2", 0x00002B22u},
    {"FT_XML_FORM_SHO", 0x00002B29u},
    {"FT_VTQ", 0x00002B31u},
    {"FT_QJK", 0x00002B32u},
    {"FT_XDS", 0x00002C01u},
    {"FT_XDT", 0x00002C02u},
    {"FT_XFT", 0x00002C03u},
    {"FT_IXBRL_FEE_EXHIBIT", 0x00002D01u},
    {"FT_XML_EDGAR_COM_24F_2", 0x00102313u},
    {"FT_XML_EDGAR_COM_144", 0x00202313u},
    {"FT_XML_EDGAR_COM_NPX", 0x00302313u},
    {"FT_XML_EDGAR_COM_13DG", 0x00402313u},
    {"FT_XML_EDGAR_COM_NCR", 0x00502313u},
    {"FT_XML_EDGAR_COM_SHO", 0x00602313u},
    {"FT_XML_EDGAR_COM_ELO", 0x01002313u},
    {"FT_XML_EDGAR_COM_13F", 0x02002313u},
    {"FT_XML_EDGAR_COM_13H", 0x03002313u},
    {"FT_XML_EDGAR_COM_MA", 0x04002313u},
    {"FT_XML_EDGAR_COM_SDR", 0x05002313u},
    {"FT_XML_EDGAR_COM_RGA", 0x06002313u},
    {"FT_XML_EDGAR_COM_17A", 0x07002313u},
    {"FT_XML_EDGAR_COM_C", 0x08002313u},
    {"FT_XML_EDGAR_COM_CFP", 0x09002313u},
    {"FT_XML_EDGAR_COM_17H", 0x0A002313u},
    {"FT_XML_EDGAR_COM_TA", 0x0B002313u},
    {"FT_XML_EDGAR_COM_CEN", 0x0C002313u},
    {"FT_XML_EDGAR_COM_NPT", 0x0D002313u},
    {"FT_XML_EDGAR_COM_S16", 0x0E002313u},
    {"FT_XML_EDGAR_COM_ATS", 0x0F002313u},
    {"FT_XBRL_INS", 0x01002B01u},
    {"FT_XBRL_SCH", 0x02002B01u},
    {"FT_XBRL_CAL", 0x03002B01u},
    {"FT_XBRL_DEF", 0x04002B01u},
    {"FT_XBRL_LAB", 0x05002B01u},
    {"FT_XBRL_PRE", 0x06002B01u},
    {"FT_XBRL_REF", 0x07002B01u},
    {"FT_XML_EDGAR_S16", 0x0E002B12u},
    {"FT_XML_ABS_AUTOLEASE", 0x01002B15u},
    {"FT_XML_ABS_AUTOLOAN", 0x02002B15u},
    {"FT_XML_ABS_CMBS", 0x03002B15u},
    {"FT_XML_ABS_DS", 0x04002B15u},
    {"FT_XML_ABS_RMBS", 0x05002B15u},
    {"FT_XML_ABS_NOTES", 0x06002B15u},
    {"FT_XML_FORM_SDR_EX_A", 0x01002B17u},
    {"FT_XML_FORM_SDR_EX_B", 0x02002B17u},
    {"FT_XML_FORM_SDR_EX_C", 0x03002B17u},
    {"FT_XML_FORM_SDR_EX_G", 0x04002B17u},
    {"FT_XML_FORM_SDR_EX_I", 0x05002B17u},
    {"FT_XML_FORM_SDR_EX_T", 0x06002B17u},
    {"FT_XDS_II", 0x01002C01u},
    {"FT_BITMAP", 0x00003001u},
    {"FT_DIB", 0x00003002u},
    {"FT_META", 0x00003003u},
    {"FT_ENHMETA", 0x00003004u},
    {"FT_GIF", 0x00003005u},
    {"FT_JPEG", 0x00003006u},
    {"FT_PNG", 0x00003007u},
    {"FT_TIFF", 0x00003008u},
    {"FT_PCX", 0x00003009u},
    {"FT_EXIF", 0x0000300Au},
    {"FT_EMZ", 0x0000300Bu},
    {"FT_EPS", 0x0000300Cu},
    {"FT_ICON", 0x00003010u},
    {"FT_AVI", 0x00004001u},
    {"FT_FLASH", 0x00004002u},
    {"FT_MIDI", 0x00004003u},
    {"FT_MOVIE", 0x00004004u},
    {"FT_MP3", 0x00004005u},
    {"FT_WAVE", 0x00004006u},
    {"FT_WMA", 0x00004007u},
    {"FT_FLAC", 0x00004008u},
    {"FT_OBJECT", 0x00004009u},
    {"FT_FILES", 0x00005001u},
    {"FT_DROP", 0x00005002u},
    {"FT_ZIP", 0x00005003u},
    {"FT_BAK", 0x00005004u},
    {"FT_MHT_EXTRACTED", 0x00005006u},
    {"FT_FOLDER", 0x00005007u},
    {"FT_FOLDER_UP", 0x00005008u},
    {"FT_GZIP", 0x00005009u},
    {"FT_HTTP", 0x00005103u},
    {"FT_HTTPS", 0x00005104u},
    {"FT_FTP", 0x00005105u},
    {"FT_PDFZONE", 0x00005208u},
    {"FT_MHT", 0x00005805u},
    {"FT_MIME", 0x00005906u},
    {"FT_XML_LOG_DATA", 0x00005A10u},
    {"FT_CADREL_C", 0x00006011u},
    {"FT_EXE", 0x0000610Bu},
    {"FT_DLL", 0x0000610Cu},
    {"FT_BATCH", 0x00006801u},
    {"FT_C", 0x00006802u},
    {"FT_C_PLUSPLUS", 0x00006803u},
    {"FT_C_HEADER", 0x00006804u},
    {"FT_C_SHARP", 0x00006805u},
    {"FT_JAVA", 0x00006806u},
    {"FT_JAVASCRIPT", 0x00006807u},
    {"FT_PERL", 0x00006808u},
    {"FT_PHP", 0x00006809u},
    {"FT_VBSCRIPT", 0x0000680Au},
    {"FT_SQL", 0x0000680Du},
    {"FT_RESOURCE_SCRIPT", 0x0000680Eu},
    {"FT_ERB", 0x0000680Fu},
    {"FT_CADREL", 0x00006810u},
    {"FT_PYTHON", 0x00006813u},
    {"FT_XULE", 0x00006818u},
    {"FT_CAB_FILELIST", 0x00007401u},
    {"FT_MSI_FILELIST", 0x00007402u},
    {"FT_WINDOWS_LINK", 0x00007601u},
    {"FT_QVX_EDIT_OBJECT", 0x00007602u},
    {"FT_VAXEL_PROJECT", 0x00007801u},
    {"FT_PENMARQ_PROJECT_3X", 0x00007905u},
    {"FT_MSVS_PROJECT", 0x00007A01u},
    {"FT_MP3_PLAYLIST", 0x00007B01u},
    {"FT_SEC_COMPOSITE_EDGAR", 0x00007D01u},
    {"FT_SEC_RETURN_COPY", 0x00007D02u},
    {"FT_PQP_3X_24F_2", 0x00107905u},
    {"FT_PQP_3X_144", 0x00207905u},
    {"FT_PQP_3X_NPX", 0x00307905u},
    {"FT_PQP_3X_13DG", 0x00407905u},
    {"FT_PQP_3X_NCR", 0x00507905u},
    {"FT_PQP_3X_SHO", 0x00607905u},
    {"FT_PQP_3X_ELO", 0x01007905u},
    {"FT_PQP_3X_13H", 0x02007905u},
    {"FT_PQP_3X_13F", 0x03007905u},
    {"FT_PQP_3X_MA", 0x04007905u},
    {"FT_PQP_3X_SDR", 0x05007905u},
    {"FT_PQP_3X_RGA", 0x06007905u},
    {"FT_PQP_3X_17A", 0x07007905u},
    {"FT_PQP_3X_C", 0x08007905u},
    {"FT_PQP_3X_CFP", 0x09007905u},
    {"FT_PQP_3X_17H", 0x0A007905u},
    {"FT_PQP_3X_TA", 0x0B007905u},
    {"FT_PQP_3X_CEN", 0x0C007905u},
    {"FT_PQP_3X_NPT", 0x0D007905u},
    {"FT_PQP_3X_S16", 0x0E007905u},
    {"FT_PQP_3X_ATS", 0x0F007905u},
    {"FT_CLOUD", 0x00008001u},
    {"FT_COMPUTER", 0x00008002u},
    {"FT_DESKTOP", 0x00008003u},
    {"FT_LIBRARIES", 0x00008004u},
    {"FT_LOCAL_CD_DVD", 0x00008005u},
    {"FT_LOCAL_CLOUD", 0x00008006u},
    {"FT_LOCAL_DISK", 0x00008007u},
    {"FT_LOCAL_FLOPPY", 0x00008008u},
    {"FT_LOCAL_NETWORK", 0x00008009u},
    {"FT_LOCAL_RAMDISK", 0x0000800Au},
    {"FT_LOCAL_REMOVABLE", 0x0000800Cu},
    {"FT_MY_DOCUMENTS", 0x0000800Du},
    {"FT_NETWORK", 0x0000800Eu},
    {"FT_PROJECT", 0x00008010u},
    {"FT_RECENT", 0x00008011u},
    {"FT_SHARE", 0x00008012u},
    {"FT_DISPLAY_CONNECT_BOTTOM", 0x0000F001u},
    {"FT_DISPLAY_CONNECT_MIDDLE", 0x0000F002u},
    {"FT_DISPLAY_CONNECT_PASS", 0x0000F003u},
    {"FT_DISPLAY_MINUS", 0x0000F004u},
    {"FT_DISPLAY_MINUS_BOTTOM", 0x0000F005u},
    {"FT_DISPLAY_MINUS_MIDDLE", 0x0000F006u},
    {"FT_DISPLAY_MINUS_TOP", 0x0000F007u},
    {"FT_DISPLAY_PLUS", 0x0000F008u},
    {"FT_DISPLAY_PLUS_BOTTOM", 0x0000F009u},
    {"FT_DISPLAY_PLUS_MIDDLE", 0x0000F00Au},
    {"FT_DISPLAY_PLUS_TOP", 0x0000F00Bu},
    {"FT_DISPLAY_SPACE", 0x0000F00Cu},
    {nullptr, 0},
};

const ft_extension_row_s extension_table[] = {
    {".css", 0x00001905u},  // FT_CSS
    {".sass", 0x00001907u},  // FT_SASS
    {".scss", 0x00001908u},  // FT_SCSS
    {".doc", 0x00001201u},  // FT_WORD
    {".docx", 0x00001201u},  // FT_WORD
    {".htm", 0x00001901u},  // FT_HTML
    {".html", 0x00001901u},  // FT_HTML
    {".ghd", 0x00001901u},  // FT_HTML
    {".pdf", 0x00001211u},  // FT_PDF
    {".ppt", 0x00001202u},  // FT_POWERPOINT
    {".pptx", 0x00001202u},  // FT_POWERPOINT
    {".ps", 0x00001A12u},  // FT_POSTSCRIPT
    {".rtf", 0x00001904u},  // FT_RTF
    {".shtm", 0x00001901u},  // FT_HTML
    {".shtml", 0x00001901u},  // FT_HTML
    {".txt", 0x00001801u},  // FT_ANSI
    {".log", 0x00001906u},  // FT_LOG
    {".pm6", 0x00001221u},  // FT_PAGEMAKER
    {".p65", 0x00001221u},  // FT_PAGEMAKER
    {".indb", 0x00001223u},  // FT_INDD
    {".indd", 0x00001223u},  // FT_INDD
    {".idml", 0x00001224u},  // FT_IDML
    {".xpr", 0x00001231u},  // FT_QUARKXPRESS
    {".bmp", 0x00003001u},  // FT_BITMAP
    {".gif", 0x00003005u},  // FT_GIF
    {".jpg", 0x00003006u},  // FT_JPEG
    {".jpeg", 0x00003006u},  // FT_JPEG
    {".png", 0x00003007u},  // FT_PNG
    {".wmf", 0x00003003u},  // FT_META
    {".emf", 0x00003004u},  // FT_ENHMETA
    {".dib", 0x00003002u},  // FT_DIB
    {".emz", 0x0000300Bu},  // FT_EMZ
    {".eps", 0x0000300Cu},  // FT_EPS
    {".ico", 0x00003010u},  // FT_ICON
    {".csv", 0x00002801u},  // FT_CSV
    {".json", 0x00002806u},  // FT_JSON
    {".map", 0x00002804u},  // FT_MAP
    {".dat", 0x00002805u},  // FT_DAT
    {".xls", 0x00002201u},  // FT_EXCEL
    {".xlsx", 0x00002201u},  // FT_EXCEL
    {".xlsm", 0x00002201u},  // FT_EXCEL
    {".xds", 0x00002C01u},  // FT_XDS
    {".xdt", 0x00002C02u},  // FT_XDT
    {".xft", 0x00002C03u},  // FT_XFT
    {".xfr", 0x00002B02u},  // FT_XFR
    {".xml", 0x00002901u},  // FT_XML
    {".xsd", 0x00002902u},  // FT_XSD
    {".qjk", 0x00002B32u},  // FT_QJK
    {".rss", 0x00002905u},  // FT_RSS
    {".dtd", 0x00002906u},  // FT_DTD
    {".avi", 0x00004001u},  // FT_AVI
    {".fla", 0x00004002u},  // FT_FLASH
    {".mid", 0x00004003u},  // FT_MIDI
    {".mov", 0x00004004u},  // FT_MOVIE
    {".mp3", 0x00004005u},  // FT_MP3
    {".swf", 0x00004002u},  // FT_FLASH
    {".wav", 0x00004006u},  // FT_WAVE
    {".wma", 0x00004007u},  // FT_WMA
    {".flac", 0x00004008u},  // FT_FLAC
    {".gz", 0x00005009u},  // FT_GZIP
    {".zip", 0x00005003u},  // FT_ZIP
    {".mht", 0x00005805u},  // FT_MHT
    {".bak", 0x00005004u},  // FT_BAK
    {".bat", 0x00006801u},  // FT_BATCH
    {".c", 0x00006802u},  // FT_C
    {".cpp", 0x00006803u},  // FT_C_PLUSPLUS
    {".h", 0x00006804u},  // FT_C_HEADER
    {".hpp", 0x00006804u},  // FT_C_HEADER
    {".rh", 0x00006804u},  // FT_C_HEADER
    {".cs", 0x00006805u},  // FT_C_SHARP
    {".java", 0x00006806u},  // FT_JAVA
    {".js", 0x00006807u},  // FT_JAVASCRIPT
    {".cx", 0x00006810u},  // FT_CADREL
    {".cxc", 0x00006810u},  // FT_CADREL
    {".ms", 0x00006810u},  // FT_CADREL
    {".msc", 0x00006810u},  // FT_CADREL
    {".php", 0x00006809u},  // FT_PHP
    {".pl", 0x00006808u},  // FT_PERL
    {".py", 0x00006813u},  // FT_PYTHON
    {".xule", 0x00006818u},  // FT_XULE
    {".vbs", 0x0000680Au},  // FT_VBSCRIPT
    {".vbx", 0x0000680Au},  // FT_VBSCRIPT
    {".rc", 0x0000680Eu},  // FT_RESOURCE_SCRIPT
    {".erb", 0x0000680Fu},  // FT_ERB
    {".kvf", 0x00007801u},  // FT_VAXEL_PROJECT
    {".pqp", 0x00007905u},  // FT_PENMARQ_PROJECT_3X
    {".vjproj", 0x00007A01u},  // FT_MSVS_PROJECT
    {".mu3", 0x00007B01u},  // FT_MP3_PLAYLIST
    {".cab", 0x00007401u},  // FT_CAB_FILELIST
    {".msi", 0x00007402u},  // FT_MSI_FILELIST
    {".lnk", 0x00007601u},  // FT_WINDOWS_LINK
    {".eis", 0x00002313u},  // FT_XML_EDGAR_COMPRESSED
    {".exe", 0x0000610Bu},  // FT_EXE
    {"", 0},
};

const ft_mime_row_s mime_table[] = {
    {"text/plain", 0x00001801u},  // FT_ANSI
    {"text/html", 0x00001901u},  // FT_HTML
    {"text/rtf", 0x00001904u},  // FT_RTF
    {"text/css", 0x00001905u},  // FT_CSS
    {"text/x-sass", 0x00001907u},  // FT_SASS
    {"text/x-scss", 0x00001908u},  // FT_SCSS
    {"application/msword", 0x00001201u},  // FT_WORD
    {"application/pdf", 0x00001211u},  // FT_PDF
    {"application/postscript", 0x00001A12u},  // FT_POSTSCRIPT
    {"application/wordperfect5.1", 0x00001213u},  // FT_WORDPERFECT
    {"text/csv", 0x00002801u},  // FT_CSV
    {"text/xml", 0x00002901u},  // FT_XML
    {"application/vnd.ms-excel", 0x00002201u},  // FT_EXCEL
    {"image/x-bitmap", 0x00003002u},  // FT_DIB
    {"image/x-emf", 0x00003003u},  // FT_META
    {"image/gif", 0x00003005u},  // FT_GIF
    {"image/jpeg", 0x00003006u},  // FT_JPEG
    {"image/png", 0x00003007u},  // FT_PNG
    {"image/tiff", 0x00003008u},  // FT_TIFF
    {"image/x-pcx", 0x00003009u},  // FT_PCX
    {"image/x-eps", 0x0000300Cu},  // FT_EPS
    {"video/x-msvideo", 0x00004001u},  // FT_AVI
    {"application/x-shockwave-flash", 0x00004002u},  // FT_FLASH
    {"video/quicktime", 0x00004004u},  // FT_MOVIE
    {"audio/mpeg", 0x00004005u},  // FT_MP3
    {"audio/x-wav", 0x00004006u},  // FT_WAVE
    {"audio/x-ms-wma", 0x00004007u},  // FT_WMA
    {"audio/flac", 0x00004008u},  // FT_FLAC
    {"application/x-gzip", 0x00005009u},  // FT_GZIP
    {"application/x-compressed", 0x00005003u},  // FT_ZIP
    {"application/javascript", 0x00006807u},  // FT_JAVASCRIPT
    {"application/x-httpd-php", 0x00006809u},  // FT_PHP
    {"", 0},
};
// clang-format on

}  // namespace file_types_detail
