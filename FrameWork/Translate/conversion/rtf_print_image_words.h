// The codes of the control words the RTF-to-print-image converter acts on,
// looked up once in the shared control-word map.
#pragma once
#include <cstdint>

// Holds a code for each control word the converter compares with the reader's current token;
// rpi_words() fills it once and the converter reads it through a const reference. Arrays gather
// words that are searched as a family, and their order is set by the lists in rpi_words().
struct rpi_words_s {
  uint32_t ansi, mac, pc, pca, colortbl, fonttbl, deff, info, stylesheet, notabind;
  uint32_t paperw, margl, margr, pgwsxn, marglsxn, margrsxn;
  // \header and its variants, then \footer and its variants, then \ftnsep.
  uint32_t furniture[9];
  uint32_t facingp, page_formats[6], sectd, pgnrestart, pgnstart, pgnstarts, sbknone, sbkpage, rtlsect, chpgn;
  uint32_t sectnum, field, fldinst, fldrslt, bliptag, bkmkstart, bkmkend, flddirty, ffres;
  uint32_t column, line, tab, par, pard, sect, page, xe, pict, objdata, shppict;
  uint32_t cell, row, nestcell, nestrow, trowd, intbl, cellx, clmrg, trleft, trgaph, trql, trqr, trqc;
  uint32_t trftsWidth, trwWidth, clvertalt, clvertalc, clvertalb, clvmgf, clbrdrt, clbrdrb, clbrdrl, clbrdrr;
  uint32_t itap, nesttableprops, nonesttables, rtlrow, brdrhair;
  uint32_t fi, li, ri, sb, sa, ql, qr, qj, qc, pagebb, s, tldot, tleq, tlhyph, tlth, tlul, tqr, tqc, tqdec, tx, list_tab;
  uint32_t plain, b, i, caps, scaps, strike, striked, strikedl, ul, uldb, ulth, uld, uldash, uldashd, uldashdd;
  uint32_t ulwave, ulw, ulnone, super, sub, up, dn, nosupersub, outl, shad, embo, impr, highlight, cf, f, fs;
  uint32_t deleted, revised, v, ltrch, rtlch, listtext, pntext;
  uint32_t bullet, emdash, endash, emspace, enspace, lquote, rquote, ldblquote, rdblquote, chdate, chdpl, chdpa;
  uint32_t chtime, rtlmark, u, uc;
  uint32_t brdrt, brdrb, brdrl, brdrr, box, brdrw, brsp, brdrnone, brdrdot;
  // The sizes equal the loop bounds in rpi_words(), so an added style needs both changed.
  uint32_t border_dash[7], border_double[15], border_wave[2];
  uint32_t picw, pich, picwgoal, pichgoal;
  uint32_t object, shp, shprslt, shpinst, shptxt, sp, sn, sv, dptxbxtext;
  // \emfblip, \pngblip, \jpegblip, \macpict, \pmmetafile, \wmetafile, \dibitmap, \wbitmap
  uint32_t picture_kinds[8];
};

// The reference stays valid until the program ends, so callers may keep it.
const rpi_words_s& rpi_words();
