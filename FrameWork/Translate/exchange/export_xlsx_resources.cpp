// The workbook writer's fixed XML: the fragments of string ids 9001 to 9052
// and the three XML resources (package relationships, the default "Office
// Theme" and the tail of the style part), written from ECMA-376 Part 1.
#include <cstring>

#include "FrameWork/Translate/exchange/export_xlsx_detail.h"

namespace {

// Supplies the constant XML from which the workbook's package parts are assembled, as string
// literals compiled into the program. Short pieces sit in a table keyed by number and are fetched
// through text(); three longer blocks are separate arrays fetched by name through resource(). Both
// lookups hand out pointers to static storage, so nothing is allocated, no initialising call is
// needed, and a caller must neither free nor modify what it gets. Several pieces are printf
// formats and several are only the opening or closing half of an element, so the caller has to
// supply matching arguments and the right order.
struct xlsx_text_entry {
  // Needs to be unique: the lookup stops at the first match, so a second entry with the same
  // number would never be reached. Gaps are allowed, for example 9004 and 9012 to 9019.
  int id;
  // Either plain XML or a printf format. The formats are 9002 (two strings), 9020 (two ints), 9022
  // (one string), 9025 (four strings), 9031 (three strings) and 9045 (two ints). The compiler
  // can't check arguments against a format fetched at run time, so a changed conversion here has
  // to be matched at its callers. Inserted strings land in the XML as they are, so names
  // containing & or < must be escaped beforehand.
  const char* text;
};

// The namespaces are macros and not constants because adjacent string literals are joined at
// compile time, which lets them be spliced into the middle of the longer fragments below.
#define XLSX_NS_MAIN "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
// Serves two purposes: it is the namespace bound to the r prefix on the workbook element, and the
// stem of relationship types. Entry 9033, for instance, becomes this address followed by
// "/styles".
#define XLSX_NS_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
#define XLSX_NS_MC "http://schemas.openxmlformats.org/markup-compatibility/2006"
// Differs from XLSX_NS_REL in "package" against "officeDocument". This one is the namespace of the
// Relationships element itself and the stem of the core-properties type; swapping the two gives
// well-formed XML whose relationships a reader doesn't recognise.
#define XLSX_NS_PKG_REL "http://schemas.openxmlformats.org/package/2006/relationships"

// Many entries work in groups that must be written in sequence: 9001, one 9002 per part, 9003;
// 9020, one 9022 per title, 9021; 9030, one 9031 per relationship, 9032; 9040 then 9041 around the
// workbook's content; 9045 then 9046 around the shared strings. Entries 9005 to 9011 are content
// types for the second argument of 9002, and 9033 to 9036 are types for the second argument of
// 9031. The second number of 9020 is the vector's size and must equal the count of 9022 lines:
// three titles need a 3 there.
const xlsx_text_entry xlsx_texts[] = {
    {9001,
     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\" />"
     "<Default Extension=\"xml\" ContentType=\"application/xml\" />"},
    {9002, "<Override PartName=\"%s\" ContentType=\"%s\" />"},
    {9003, "</Types>"},
    {9005, "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
    {9006, "application/vnd.openxmlformats-package.core-properties+xml"},
    {9007, "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"},
    {9008, "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"},
    {9009, "application/vnd.openxmlformats-officedocument.theme+xml"},
    {9010, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"},
    {9011, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"},
    {9020,
     "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
     "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
     "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
     "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
     "</vt:variant><vt:variant><vt:i4>%d</vt:i4></vt:variant></vt:vector></HeadingPairs>"
     "<TitlesOfParts><vt:vector size=\"%d\" baseType=\"lpstr\">"},
    {9021,
     "</vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
     "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>14.0300</AppVersion></Properties>"},
    {9022, "<vt:lpstr>%s</vt:lpstr>"},
    {9025,
     "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
     "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
     "<dc:creator>%s</dc:creator><cp:lastModifiedBy>%s</cp:lastModifiedBy>"
     "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%s</dcterms:created>"
     "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">%s</dcterms:modified></cp:coreProperties>"},
    {9030, "<Relationships xmlns=\"" XLSX_NS_PKG_REL "\">"},
    {9031, "<Relationship Id=\"%s\" Type=\"%s\" Target=\"%s\" />"},
    {9032, "</Relationships>"},
    {9033, XLSX_NS_REL "/styles"},
    {9034, XLSX_NS_REL "/theme"},
    {9035, XLSX_NS_REL "/worksheet"},
    {9036, XLSX_NS_REL "/sharedStrings"},
    {9040,
     "<workbook xmlns=\"" XLSX_NS_MAIN "\" xmlns:r=\"" XLSX_NS_REL "\">"
     "<fileVersion appName=\"pqc\" /><workbookPr defaultThemeVersion=\"124226\" />"},
    {9041, "<calcPr calcId=\"145621\" /></workbook>"},
    {9045, "<sst xmlns=\"" XLSX_NS_MAIN "\" count=\"%d\" uniqueCount=\"%d\">"},
    {9046, "</sst>"},
    {9050, XLSX_NS_MAIN},
    {9051, XLSX_NS_REL},
    {9052, XLSX_NS_MC},
};

// A complete part with its own XML declaration, so it must not be preceded by begin_part, which
// would put a second declaration in the file. The declaration is 55 characters plus CR LF, which
// gives the 57 of XML_DECLARATION_LENGTH. The targets are relative to the package root, so the
// archive must store the parts under exactly these paths, or a reader can't find the workbook from
// here.
const char xlsx_def_rels_file[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"" XLSX_NS_PKG_REL "\">"
    "<Relationship Id=\"rId3\" Type=\"" XLSX_NS_REL "/extended-properties\" Target=\"docProps/app.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"" XLSX_NS_PKG_REL "/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId1\" Type=\"" XLSX_NS_REL "/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// A fragment, not a document: it has no declaration and no root element, and it doesn't close the
// styleSheet element, which is left to the code that writes the part. The schema fixes the order
// of the children, so this belongs after the cell formats. The "Normal" style points at xfId 0, so
// the part needs at least one cellStyleXfs entry. The x14 prefix is declared on the ext element
// itself and needs nothing from the root.
const char xlsx_tmp_styles[] =
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" "
    "defaultPivotStyle=\"PivotStyleLight16\"/><extLst><ext uri=\"{EB79DEF2-80B8-43e5-95BD-54CBDDF9020C}\" "
    "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\">"
    "<x14:slicerStyles defaultSlicerStyle=\"SlicerStyleLight1\"/></ext></extLst>";

// Also a complete part with its own declaration. The East Asian typeface names are raw characters
// in the literal, so this source must stay UTF-8 and be compiled that way for the bytes to agree
// with the declared encoding. The schema requires at least three entries in each of the fill,
// line, effect and background lists, and each has exactly three, so none can be dropped. Line
// widths are in EMU, 12700 to the point: 9525, 25400 and 38100 are 0.75, 2 and 3 points.
const char xlsx_def_theme_file[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
    "<a:themeElements><a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/>"
    "</a:dk1><a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/>"
    "</a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
    "<a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3>"
    "<a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5>"
    "<a:accent6><a:srgbClr val=\"F79646\"/></a:accent6><a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink>"
    "<a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink></a:clrScheme><a:fontScheme name=\"Office\">"
    "<a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
    "<a:font script=\"Jpan\" typeface=\"ＭＳ Ｐゴシック\"/><a:font script=\"Hang\" typeface=\"맑은 고딕\"/>"
    "<a:font script=\"Hans\" typeface=\"宋体\"/><a:font script=\"Hant\" typeface=\"新細明體\"/>"
    "<a:font script=\"Arab\" typeface=\"Times New Roman\"/>"
    "<a:font script=\"Hebr\" typeface=\"Times New Roman\"/><a:font script=\"Thai\" typeface=\"Tahoma\"/>"
    "<a:font script=\"Ethi\" typeface=\"Nyala\"/><a:font script=\"Beng\" typeface=\"Vrinda\"/>"
    "<a:font script=\"Gujr\" typeface=\"Shruti\"/><a:font script=\"Khmr\" typeface=\"MoolBoran\"/>"
    "<a:font script=\"Knda\" typeface=\"Tunga\"/><a:font script=\"Guru\" typeface=\"Raavi\"/>"
    "<a:font script=\"Cans\" typeface=\"Euphemia\"/>"
    "<a:font script=\"Cher\" typeface=\"Plantagenet Cherokee\"/>"
    "<a:font script=\"Yiii\" typeface=\"Microsoft Yi Baiti\"/>"
    "<a:font script=\"Tibt\" typeface=\"Microsoft Himalaya\"/><a:font script=\"Thaa\" typeface=\"MV Boli\"/>"
    "<a:font script=\"Deva\" typeface=\"Mangal\"/><a:font script=\"Telu\" typeface=\"Gautami\"/>"
    "<a:font script=\"Taml\" typeface=\"Latha\"/><a:font script=\"Syrc\" typeface=\"Estrangelo Edessa\"/>"
    "<a:font script=\"Orya\" typeface=\"Kalinga\"/><a:font script=\"Mlym\" typeface=\"Kartika\"/>"
    "<a:font script=\"Laoo\" typeface=\"DokChampa\"/><a:font script=\"Sinh\" typeface=\"Iskoola Pota\"/>"
    "<a:font script=\"Mong\" typeface=\"Mongolian Baiti\"/>"
    "<a:font script=\"Viet\" typeface=\"Times New Roman\"/>"
    "<a:font script=\"Uigh\" typeface=\"Microsoft Uighur\"/><a:font script=\"Geor\" typeface=\"Sylfaen\"/>"
    "</a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
    "<a:font script=\"Jpan\" typeface=\"ＭＳ Ｐゴシック\"/><a:font script=\"Hang\" typeface=\"맑은 고딕\"/>"
    "<a:font script=\"Hans\" typeface=\"宋体\"/><a:font script=\"Hant\" typeface=\"新細明體\"/>"
    "<a:font script=\"Arab\" typeface=\"Arial\"/><a:font script=\"Hebr\" typeface=\"Arial\"/>"
    "<a:font script=\"Thai\" typeface=\"Tahoma\"/><a:font script=\"Ethi\" typeface=\"Nyala\"/>"
    "<a:font script=\"Beng\" typeface=\"Vrinda\"/><a:font script=\"Gujr\" typeface=\"Shruti\"/>"
    "<a:font script=\"Khmr\" typeface=\"DaunPenh\"/><a:font script=\"Knda\" typeface=\"Tunga\"/>"
    "<a:font script=\"Guru\" typeface=\"Raavi\"/><a:font script=\"Cans\" typeface=\"Euphemia\"/>"
    "<a:font script=\"Cher\" typeface=\"Plantagenet Cherokee\"/>"
    "<a:font script=\"Yiii\" typeface=\"Microsoft Yi Baiti\"/>"
    "<a:font script=\"Tibt\" typeface=\"Microsoft Himalaya\"/><a:font script=\"Thaa\" typeface=\"MV Boli\"/>"
    "<a:font script=\"Deva\" typeface=\"Mangal\"/><a:font script=\"Telu\" typeface=\"Gautami\"/>"
    "<a:font script=\"Taml\" typeface=\"Latha\"/><a:font script=\"Syrc\" typeface=\"Estrangelo Edessa\"/>"
    "<a:font script=\"Orya\" typeface=\"Kalinga\"/><a:font script=\"Mlym\" typeface=\"Kartika\"/>"
    "<a:font script=\"Laoo\" typeface=\"DokChampa\"/><a:font script=\"Sinh\" typeface=\"Iskoola Pota\"/>"
    "<a:font script=\"Mong\" typeface=\"Mongolian Baiti\"/><a:font script=\"Viet\" typeface=\"Arial\"/>"
    "<a:font script=\"Uigh\" typeface=\"Microsoft Uighur\"/><a:font script=\"Geor\" typeface=\"Sylfaen\"/>"
    "</a:minorFont></a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst><a:solidFill>"
    "<a:schemeClr val=\"phClr\"/></a:solidFill><a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\">"
    "<a:schemeClr val=\"phClr\"><a:tint val=\"50000\"/><a:satMod val=\"300000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"35000\"><a:schemeClr val=\"phClr\"><a:tint val=\"37000\"/><a:satMod val=\"300000\"/>"
    "</a:schemeClr></a:gs><a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:tint val=\"15000\"/>"
    "<a:satMod val=\"350000\"/></a:schemeClr></a:gs></a:gsLst><a:lin ang=\"16200000\" scaled=\"1\"/>"
    "</a:gradFill><a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\">"
    "<a:shade val=\"51000\"/><a:satMod val=\"130000\"/></a:schemeClr></a:gs><a:gs pos=\"80000\">"
    "<a:schemeClr val=\"phClr\"><a:shade val=\"93000\"/><a:satMod val=\"130000\"/></a:schemeClr></a:gs>"
    "<a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:shade val=\"94000\"/><a:satMod val=\"135000\"/>"
    "</a:schemeClr></a:gs></a:gsLst><a:lin ang=\"16200000\" scaled=\"0\"/></a:gradFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"9525\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill>"
    "<a:schemeClr val=\"phClr\"><a:shade val=\"95000\"/><a:satMod val=\"105000\"/></a:schemeClr>"
    "</a:solidFill><a:prstDash val=\"solid\"/></a:ln><a:ln w=\"25400\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">"
    "<a:solidFill><a:schemeClr val=\"phClr\"></a:schemeClr></a:solidFill><a:prstDash val=\"solid\"/>"
    "</a:ln><a:ln w=\"38100\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr val=\"phClr\">"
    "</a:schemeClr></a:solidFill><a:prstDash val=\"solid\"/></a:ln></a:lnStyleLst><a:effectStyleLst>"
    "<a:effectStyle><a:effectLst>"
    "<a:outerShdw blurRad=\"40000\" dist=\"20000\" dir=\"5400000\" rotWithShape=\"0\">"
    "<a:srgbClr val=\"000000\"><a:alpha val=\"38000\"/></a:srgbClr></a:outerShdw></a:effectLst>"
    "</a:effectStyle><a:effectStyle><a:effectLst>"
    "<a:outerShdw blurRad=\"40000\" dist=\"23000\" dir=\"5400000\" rotWithShape=\"0\">"
    "<a:srgbClr val=\"000000\"><a:alpha val=\"35000\"/></a:srgbClr></a:outerShdw></a:effectLst>"
    "</a:effectStyle><a:effectStyle><a:effectLst>"
    "<a:outerShdw blurRad=\"40000\" dist=\"23000\" dir=\"5400000\" rotWithShape=\"0\">"
    "<a:srgbClr val=\"000000\"><a:alpha val=\"35000\"/></a:srgbClr></a:outerShdw></a:effectLst>"
    "</a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/>"
    "</a:solidFill><a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\">"
    "<a:tint val=\"40000\"/><a:satMod val=\"350000\"/></a:schemeClr></a:gs><a:gs pos=\"40000\">"
    "<a:schemeClr val=\"phClr\"><a:tint val=\"45000\"/><a:shade val=\"99000\"/><a:satMod val=\"350000\"/>"
    "</a:schemeClr></a:gs><a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"><a:shade val=\"20000\"/>"
    "<a:satMod val=\"255000\"/></a:schemeClr></a:gs></a:gsLst><a:path path=\"circle\">"
    "<a:fillToRect l=\"50000\" t=\"-80000\" r=\"50000\" b=\"180000\"/></a:path></a:gradFill>"
    "<a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\">"
    "<a:tint val=\"80000\"/><a:satMod val=\"300000\"/></a:schemeClr></a:gs><a:gs pos=\"100000\">"
    "<a:schemeClr val=\"phClr\"><a:shade val=\"30000\"/><a:satMod val=\"200000\"/></a:schemeClr></a:gs>"
    "</a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/></a:path>"
    "</a:gradFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/>"
    "<a:extraClrSchemeLst/></a:theme>";

}  // namespace

namespace xlsx_detail {

const char* text(int id) {
  // A linear scan, so the table needn't be sorted and entries can be added anywhere. Id 9003 is
  // found on the third comparison.
  for (const xlsx_text_entry& entry : xlsx_texts)
    if (entry.id == id) return entry.text;
  // An id in a gap, such as 9004, ends here. The result has to be checked before it is used as a
  // printf format or appended to a std::string, since both are undefined for a null pointer.
  return nullptr;
}

// Names are compared exactly, including case, and name itself must not be null because strcmp
// reads it at once. Only the pointer comes back, not the array's size, so callers take the length
// from the terminating zero.
const char* resource(const char* name) {
  if (std::strcmp(name, "XLSX_DEF_RELS_FILE") == 0) return xlsx_def_rels_file;
  if (std::strcmp(name, "XLSX_DEF_THEME_FILE") == 0) return xlsx_def_theme_file;
  // Unlike the two above, this result can't be stored as a part by itself; it has to be appended
  // to style XML already begun.
  if (std::strcmp(name, "XLSX_TMP_STYLES") == 0) return xlsx_tmp_styles;
  // An unknown or differently cased name, such as "xlsx_tmp_styles", gives null and not an empty
  // string.
  return nullptr;
}

}  // namespace xlsx_detail
