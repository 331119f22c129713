// sec_cik_lookup: the CIK and CCC look-ups of the EDGAR sites; here the
// test that tells a look-up's failure text from a company name.
#pragma once

class sec_cik_lookup {
 public:
  // 1 when the text is one of the look-up's failure texts, else 0; the
  // second argument is not used.
  static int is_name_bad_cik_ccc(const char* name, const void* unused = nullptr);
};
