// The converter's control-word codes, taken from the shared map on first use.
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

#include "FrameWork/Translate/conversion/rtf_support.h"

// Builds one record of control-word codes and hands out the same record on every call. The first
// call runs the lambda, which asks rtf_support::code_of for each spelling, and the language makes
// sure that this happens once even when two threads arrive together. Handlers such as table_word
// then compare reader->code with the fields, so no strings are compared while converting. The
// codes come from the same map that read_control uses, which is why the two can be compared at
// all.
const rpi_words_s& rpi_words() {
  static const rpi_words_s words = [] {
    // code_of answers 0 for a spelling the map doesn't hold, and also when the map couldn't be
    // loaded. A word added here must therefore exist in the shared map to be recognised.
    auto c = [](const char* word) { return rtf_support::code_of(word); };
    // Value-initialised, so a field that is added to the struct but not assigned here is 0 and not
    // random.
    rpi_words_s w{};
    w.ansi = c("\\ansi"), w.mac = c("\\mac"), w.pc = c("\\pc"), w.pca = c("\\pca");
    w.colortbl = c("\\colortbl"), w.fonttbl = c("\\fonttbl"), w.deff = c("\\deff"), w.info = c("\\info");
    w.stylesheet = c("\\stylesheet"), w.notabind = c("\\notabind");
    w.paperw = c("\\paperw"), w.margl = c("\\margl"), w.margr = c("\\margr"), w.pgwsxn = c("\\pgwsxn");
    w.marglsxn = c("\\marglsxn"), w.margrsxn = c("\\margrsxn");
    // The position in the list is the index in the record: headers take 0 to 3, footers 4 to 7 and
    // the footnote separator 8. The loop bound and the array size in the header must change along
    // with the list.
    const char* furniture[9] = {"\\header", "\\headerl", "\\headerr", "\\headerf", "\\footer",
                                "\\footerl", "\\footerr", "\\footerf", "\\ftnsep"};
    for (int n = 0; n < 9; ++n) w.furniture[n] = c(furniture[n]);
    // Same rule of position as index: decimal is 0, letters are 2 and 3, Roman numerals 4 and 5.
    const char* formats[6] = {"\\pgndec", "\\pgnid", "\\pgnucltr", "\\pgnlcltr", "\\pgnucrm", "\\pgnlcrm"};
    for (int n = 0; n < 6; ++n) w.page_formats[n] = c(formats[n]);
    w.facingp = c("\\facingp"), w.sectd = c("\\sectd"), w.pgnrestart = c("\\pgnrestart");
    w.pgnstart = c("\\pgnstart"), w.pgnstarts = c("\\pgnstarts"), w.sbknone = c("\\sbknone");
    w.sbkpage = c("\\sbkpage"), w.rtlsect = c("\\rtlsect"), w.chpgn = c("\\chpgn"), w.sectnum = c("\\sectnum");
    w.field = c("\\field"), w.fldinst = c("\\fldinst"), w.fldrslt = c("\\fldrslt");
    w.bliptag = c("\\bliptag"), w.bkmkstart = c("\\bkmkstart"), w.bkmkend = c("\\bkmkend");
    w.flddirty = c("\\flddirty"), w.ffres = c("\\ffres");
    w.column = c("\\column"), w.line = c("\\line"), w.tab = c("\\tab"), w.par = c("\\par"), w.pard = c("\\pard");
    w.sect = c("\\sect"), w.page = c("\\page"), w.xe = c("\\xe"), w.pict = c("\\pict"), w.objdata = c("\\objdata");
    w.shppict = c("\\shppict");
    // The nested forms have codes of their own; table_word treats \nestcell like \cell and
    // \nestrow like \row.
    w.cell = c("\\cell"), w.row = c("\\row"), w.nestcell = c("\\nestcell"), w.nestrow = c("\\nestrow");
    w.trowd = c("\\trowd"), w.intbl = c("\\intbl"), w.cellx = c("\\cellx"), w.clmrg = c("\\clmrg");
    w.trleft = c("\\trleft"), w.trgaph = c("\\trgaph"), w.trql = c("\\trql"), w.trqr = c("\\trqr");
    w.trqc = c("\\trqc"), w.trftsWidth = c("\\trftsWidth"), w.trwWidth = c("\\trwWidth");
    w.clvertalt = c("\\clvertalt"), w.clvertalc = c("\\clvertalc"), w.clvertalb = c("\\clvertalb");
    w.clvmgf = c("\\clvmgf"), w.clbrdrt = c("\\clbrdrt"), w.clbrdrb = c("\\clbrdrb"), w.clbrdrl = c("\\clbrdrl");
    w.clbrdrr = c("\\clbrdrr"), w.itap = c("\\itap"), w.nesttableprops = c("\\nesttableprops");
    // \brdrhair is looked up again for border_dash[2], so both fields hold the same code.
    w.nonesttables = c("\\nonesttables"), w.rtlrow = c("\\rtlrow"), w.brdrhair = c("\\brdrhair");
    w.fi = c("\\fi"), w.li = c("\\li"), w.ri = c("\\ri"), w.sb = c("\\sb"), w.sa = c("\\sa"), w.ql = c("\\ql");
    w.qr = c("\\qr"), w.qj = c("\\qj"), w.qc = c("\\qc"), w.pagebb = c("\\pagebb"), w.s = c("\\s");
    w.tldot = c("\\tldot"), w.tleq = c("\\tleq"), w.tlhyph = c("\\tlhyph"), w.tlth = c("\\tlth"), w.tlul = c("\\tlul");
    w.tqr = c("\\tqr"), w.tqc = c("\\tqc"), w.tqdec = c("\\tqdec"), w.tx = c("\\tx");
    // This is not a word of the RTF standard, so it is recognised only if the shared map carries
    // exactly this spelling.
    w.list_tab = c("\\QVXListTab");  // the list tab of captured list text
    // Short words can't catch longer ones: the reader gathers all the letters before its lookup,
    // so \b, \box and \brdrb arrive as different codes.
    w.plain = c("\\plain"), w.b = c("\\b"), w.i = c("\\i"), w.caps = c("\\caps"), w.scaps = c("\\scaps");
    w.strike = c("\\strike"), w.striked = c("\\striked"), w.strikedl = c("\\strikedl"), w.ul = c("\\ul");
    w.uldb = c("\\uldb"), w.ulth = c("\\ulth"), w.uld = c("\\uld"), w.uldash = c("\\uldash");
    w.uldashd = c("\\uldashd"), w.uldashdd = c("\\uldashdd"), w.ulwave = c("\\ulwave"), w.ulw = c("\\ulw");
    w.ulnone = c("\\ulnone"), w.super = c("\\super"), w.sub = c("\\sub"), w.up = c("\\up"), w.dn = c("\\dn");
    w.nosupersub = c("\\nosupersub"), w.outl = c("\\outl"), w.shad = c("\\shad"), w.embo = c("\\embo");
    w.impr = c("\\impr"), w.highlight = c("\\highlight"), w.cf = c("\\cf"), w.f = c("\\f"), w.fs = c("\\fs");
    w.deleted = c("\\deleted"), w.revised = c("\\revised"), w.v = c("\\v"), w.ltrch = c("\\ltrch");
    w.rtlch = c("\\rtlch"), w.listtext = c("\\listtext"), w.pntext = c("\\pntext");
    w.bullet = c("\\bullet"), w.emdash = c("\\emdash"), w.endash = c("\\endash"), w.emspace = c("\\emspace");
    w.enspace = c("\\enspace"), w.lquote = c("\\lquote"), w.rquote = c("\\rquote"), w.ldblquote = c("\\ldblquote");
    w.rdblquote = c("\\rdblquote"), w.chdate = c("\\chdate"), w.chdpl = c("\\chdpl"), w.chdpa = c("\\chdpa");
    w.chtime = c("\\chtime"), w.rtlmark = c("\\rtlmark"), w.u = c("\\u"), w.uc = c("\\uc");
    w.brdrt = c("\\brdrt"), w.brdrb = c("\\brdrb"), w.brdrl = c("\\brdrl"), w.brdrr = c("\\brdrr"), w.box = c("\\box");
    w.brdrw = c("\\brdrw"), w.brsp = c("\\brsp"), w.brdrnone = c("\\brdrnone"), w.brdrdot = c("\\brdrdot");
    // The border styles are sorted into three lists, so that a style can be classed by the list
    // its code is found in.
    const char* dash[7] = {"\\brdrs", "\\brdrdash", "\\brdrhair", "\\brdrdashsm", "\\brdrdashd", "\\brdrdashdd",
                           "\\brdrdashdotstr"};
    for (int n = 0; n < 7; ++n) w.border_dash[n] = c(dash[n]);
    const char* twice[15] = {"\\brdrth",       "\\brdrsh",      "\\brdrdb",      "\\brdrtriple",  "\\brdrtnthsg",
                             "\\brdrthtnsg",   "\\brdrtnthtnsg", "\\brdrtnthmg",  "\\brdrthtnmg",  "\\brdrtnthtnmg",
                             "\\brdrtnthlg",   "\\brdrthtnlg",  "\\brdrtnthtnlg", "\\brdremboss",  "\\brdrengrave"};
    for (int n = 0; n < 15; ++n) w.border_double[n] = c(twice[n]);
    // Single wave first, double wave second.
    w.border_wave[0] = c("\\brdrwavy"), w.border_wave[1] = c("\\brdrwavydb");
    w.picw = c("\\picw"), w.pich = c("\\pich"), w.picwgoal = c("\\picwgoal"), w.pichgoal = c("\\pichgoal");
    w.object = c("\\object"), w.shp = c("\\shp"), w.shprslt = c("\\shprslt"), w.shpinst = c("\\shpinst");
    w.shptxt = c("\\shptxt"), w.sp = c("\\sp"), w.sn = c("\\sn"), w.sv = c("\\sv"), w.dptxbxtext = c("\\dptxbxtext");
    // The order must match the one noted at picture_kinds in the header, since the index is all
    // that tells the kinds apart.
    const char* kinds[8] = {"\\emfblip",   "\\pngblip",   "\\jpegblip", "\\macpict",
                            "\\pmmetafile", "\\wmetafile", "\\dibitmap", "\\wbitmap"};
    for (int n = 0; n < 8; ++n) w.picture_kinds[n] = c(kinds[n]);
    return w;
  }();
  return words;
}
