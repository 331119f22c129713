// The type word an edit window answers when asked its type: which view it
// is, how its positions count, what it shows and whether it lends an edit
// exchange. The view kinds are this system's own numbers; scripts get the
// same values as defines, read from this header.
#pragma once
#include <cstdint>

// Fields of the word.
constexpr uint32_t EDX_TYPE_ID_MASK = 0x00000FFF;   // the view kind
constexpr uint32_t EDX_TYPE_POS_MASK = 0x000FF000;  // how positions count
constexpr uint32_t EDX_TYPE_MASK = 0xC0000000;      // edit, view, project or tab view

constexpr uint32_t EDX_TYPE_POS_TEXT = 0x00001000;
constexpr uint32_t EDX_TYPE_READ_ONLY = 0x00100000;
constexpr uint32_t EDX_TYPE_TEXT = 0x00200000;
constexpr uint32_t EDX_TYPE_CODE = 0x08000000;
constexpr uint32_t EDX_TYPE_SUPPORT_EDX = 0x20000000;

// View kinds (the word's low twelve bits). The text view's is the one its
// windows have always answered; the data view sits beside it. The EDGAR
// project views hold a block of their own from 0x400: the project view
// first, then the XML form views.
constexpr uint32_t EDX_TYPE_QVX_TEXT_VIEW = 0x090;
constexpr uint32_t EDX_TYPE_QVX_DATA_VIEW = 0x0A0;

constexpr uint32_t EDX_TYPE_EDGAR_VIEW = 0x400;
constexpr uint32_t EDX_TYPE_XML_13F_VIEW = 0x401;
constexpr uint32_t EDX_TYPE_XML_13H_VIEW = 0x402;
constexpr uint32_t EDX_TYPE_XML_144_VIEW = 0x403;
constexpr uint32_t EDX_TYPE_XML_17_VIEW = 0x404;
constexpr uint32_t EDX_TYPE_XML_17H_VIEW = 0x405;
constexpr uint32_t EDX_TYPE_XML_24F2_VIEW = 0x406;
constexpr uint32_t EDX_TYPE_XML_ATS_VIEW = 0x407;
constexpr uint32_t EDX_TYPE_XML_C_VIEW = 0x408;
constexpr uint32_t EDX_TYPE_XML_CEN_VIEW = 0x409;
constexpr uint32_t EDX_TYPE_XML_CFP_VIEW = 0x40A;
constexpr uint32_t EDX_TYPE_XML_D_VIEW = 0x40B;
constexpr uint32_t EDX_TYPE_XML_MA_VIEW = 0x40C;
constexpr uint32_t EDX_TYPE_XML_MFP_VIEW = 0x40D;
constexpr uint32_t EDX_TYPE_XML_NPT_VIEW = 0x40E;
constexpr uint32_t EDX_TYPE_XML_NPX_VIEW = 0x40F;
constexpr uint32_t EDX_TYPE_XML_NSAR_VIEW = 0x410;
constexpr uint32_t EDX_TYPE_XML_RGA_VIEW = 0x411;
constexpr uint32_t EDX_TYPE_XML_S16_VIEW = 0x412;
constexpr uint32_t EDX_TYPE_XML_S16_COM_VIEW = 0x413;
constexpr uint32_t EDX_TYPE_XML_SDR_VIEW = 0x414;
constexpr uint32_t EDX_TYPE_XML_TA_VIEW = 0x415;

// What the text edit windows answer.
constexpr uint32_t EDX_TEXT_VIEW_WORD =
    EDX_TYPE_SUPPORT_EDX | EDX_TYPE_CODE | EDX_TYPE_TEXT | EDX_TYPE_POS_TEXT | EDX_TYPE_QVX_TEXT_VIEW;
static_assert(EDX_TEXT_VIEW_WORD == 0x28201090, "the text view's word is what stored settings and peers know");
