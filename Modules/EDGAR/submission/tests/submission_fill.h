// A submission project with every value set, for each writer kind of the
// forms library: the forms text of one form per kind carrying every field,
// and the model filled so that each element has a value. The writer tests
// check the written documents; the reader tests read them back.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Modules/EDGAR/submission/qvxedgar.h"

namespace submission_fill {

inline const char* const kinds[] = {"ABS_15GFiler", "CoReg", "CoReg_Fee", "CoReg_SC", "CoReg_SC_Fee", "CoReg_Serial",
                             "CORRESP", "ModulesSegments", "Ownership", "SD", "Section16", "SingleFiler",
                             "SingleFiler_SC", "SingleFiler_SC_Fee", "Subject", "Subject_Fee", "Subject_SC",
                             "SubjectCoreg", "SubjectGroup", "SubjectGroup_Fee", "SubjectGroup_SC"};

inline const char* const field_keys[] = {
#define EDGAR_FIELD(key, name, token, parent, index) key,
#include "Modules/EDGAR/submission/edgar_field_table.inc"
#undef EDGAR_FIELD
};

// Fields whose presence on the form decides an element: they go in the
// required list, which the form tests read; the rest fill the optional
// and hidden lists (63 each at most).
inline const int decisive[] = {38, 40, 160, 161, 162, 175, 176, 177, 183};

inline std::string form_section(const std::string& name, const std::string& kind, bool all_fields) {
  std::string text = "[" + name + "]\nTemplate=" + kind + "\nDescription=" + name + "\n";
  if (!all_fields) return text;
  std::vector<int> order(std::begin(decisive), std::end(decisive));
  for (int f = 0; f < int(std::size(field_keys)); ++f)
    if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
  for (size_t i = 0; i < order.size(); ++i)
    text += std::string(field_keys[order[i]]) + "=" + (i < 63 ? "R" : i < 126 ? "O" : "H") + "\n";
  return text;
}

// Every value set: texts carry their key, flags 1, answers yes, codes the
// first entry of their list, code sets two entries; one record per list.
inline void fill(qvxedgar& m) {
#define TEXT(key, n, e, g) std::snprintf(m.key, sizeof m.key, "%s", #key);
#define FLAG(key, e, g) m.key = 1;
#define ANSWER(key, e, g) m.key = 6;
#define CODE(key, list, e, g) m.key = 0;
#define CODE_SET(key, list, n, e, g) m.key[0] = 0, m.key[1] = 1;
#define FORM(key, e, g)
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
  m.fInvComp = 1;
  qvxedgar_filer_s filer = qvxedgar::new_filer();
  std::strcpy(filer.sCIK, "0000000001");
  std::strcpy(filer.sCCC, "ccc1");
  std::strcpy(filer.sNum, "333-000001");
  std::strcpy(filer.sName, "Filer One");
  std::strcpy(filer.sSIC, "1000");
  filer.bEmerging = 1;
  filer.bExTransition = 1;
  filer.bDuty = 1;
  m.oFiler = filer;
  m.oFiler.fFormType = m.fSubmissionType;
  m.oFiler.fFormType2 = m.fSubmissionType;
  std::strcpy(filer.sCIK, "0000000002");
  std::strcpy(filer.sName, "Co-registrant");
  filer.fFormType = m.fSubmissionType;
  m.CoReg = {filer};
  std::strcpy(filer.sCIK, "0000000003");
  std::strcpy(filer.sName, "ABS-EE co-registrant");
  m.ABSCo = {filer};
  m.List429 = {{"333-000429"}};
  m.Groups = {{"Group member"}};
  m.SN = {{"Serial company"}};
  m.Emails = {{"a@example.com"}};
  m.Access = {{"0000000001-26-000001"}};
  m.Mods = {{1, "MOD1", "0000000004", "ccc4", "EX-99", "Module one"}};
  m.Offsets = {{"0000000005", 0, "333-000005", "2026-01-02", "$5.00"}};
  m.Offers = {{"Common stock", "100", "$1.00", "$100.00", 0}};
  m.Shares = {{"S000000001", "$1.00", "$2.00", "$3.00", "$4.00", "$5.00", "$6.00", "$7.00"}};
  qvxedgar_series_s s = qvxedgar::new_series();
  std::strcpy(s.sSeriesID, "S000000001");
  std::strcpy(s.sClassID, "C000000001");
  std::strcpy(s.sSeriesName, "Series one");
  std::strcpy(s.sClassName, "Class one");
  std::strcpy(s.sAcqCIK, "0000000006");
  s.fAcqInvComp = 1;
  s.fTarInvComp = 1;
  std::strcpy(s.sTarCIK, "0000000007");
  std::strcpy(s.sTarSeriesID, "S000000002");
  std::strcpy(s.sTarClassID, "C000000002");
  std::strcpy(s.sTarSeriesName, "Target series");
  std::strcpy(s.sTarClassName, "Target class");
  m.ExSer = {s};
  m.MerSer = {s};
  s.sSeriesID[0] = 0;
  m.NewSer = {s};
}


}  // namespace submission_fill
