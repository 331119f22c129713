// Content tests not yet built answer "not of this kind".
#include "FrameWork/Support/filetypes/file_types.h"

// Answers every content test here with 0, the value that means the content is not of the kind
// asked about. The control argument is unnamed and never read, so the answer depends on neither
// the text nor the file handle, and a null pointer is accepted too. No type, description or
// property is stored, so whatever the caller had in its file data before the call is still there
// afterwards. The functions share no state and can be called in any order.
int file_types::is_sec_return_copy(signature_control_s*) { return 0; }
int file_types::is_sec_composite(signature_control_s*) { return 0; }
int file_types::is_sec_message(signature_control_s*) { return 0; }
int file_types::is_edgarlink_online(signature_control_s*) { return 0; }
int file_types::is_xml_form_abs(signature_control_s*) { return 0; }
int file_types::is_xml_form_13f(signature_control_s*) { return 0; }
int file_types::is_xml_form_13f_table(signature_control_s*) { return 0; }
int file_types::is_xml_form_13h(signature_control_s*) { return 0; }
int file_types::is_xml_form_144(signature_control_s*) { return 0; }
int file_types::is_xml_form_17(signature_control_s*) { return 0; }
int file_types::is_xml_form_17h(signature_control_s*) { return 0; }
int file_types::is_xml_form_24f_2(signature_control_s*) { return 0; }
int file_types::is_xml_form_ats(signature_control_s*) { return 0; }
int file_types::is_xml_form_cfp(signature_control_s*) { return 0; }
int file_types::is_xml_form_c(signature_control_s*) { return 0; }
int file_types::is_xml_form_d(signature_control_s*) { return 0; }
int file_types::is_xml_form_ma(signature_control_s*) { return 0; }
int file_types::is_xml_form_n_cen(signature_control_s*) { return 0; }
int file_types::is_xml_form_n_cr(signature_control_s*) { return 0; }
int file_types::is_xml_form_n_mfp(signature_control_s*) { return 0; }
int file_types::is_xml_form_n_port(signature_control_s*) { return 0; }
int file_types::is_xml_form_n_px(signature_control_s*) { return 0; }
int file_types::is_xml_form_n_px_pvr(signature_control_s*) { return 0; }
int file_types::is_xml_form_sdr(signature_control_s*) { return 0; }
int file_types::is_xml_form_sdr_exhibit(signature_control_s*) { return 0; }
int file_types::is_xml_form_sho(signature_control_s*) { return 0; }
int file_types::is_xml_form_ta(signature_control_s*) { return 0; }
int file_types::is_xml_schedule_13dg(signature_control_s*) { return 0; }
int file_types::is_xml_regulation_a(signature_control_s*) { return 0; }
int file_types::is_xml_section_16(signature_control_s*) { return 0; }
int file_types::is_xml_section_16_filing(signature_control_s*) { return 0; }
int file_types::is_xml_edgarlink_online(signature_control_s*) { return 0; }
int file_types::is_xml_rsd(signature_control_s*) { return 0; }
int file_types::is_xml_rss(signature_control_s*) { return 0; }
int file_types::is_xds(signature_control_s*) { return 0; }
int file_types::is_xdsx(signature_control_s*) { return 0; }
int file_types::is_xml_log(signature_control_s*) { return 0; }
int file_types::is_qjk(signature_control_s*) { return 0; }
// Here 0 is a result code and not an answer about the content. Both arguments are ignored, so the
// properties held in the control's file data stay as they were and the extra text is not stored as
// the options property.
int file_types::get_edgar_stats(signature_control_s*, const char*) { return 0; }
