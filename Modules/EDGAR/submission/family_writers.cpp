// The form-family writers of the submission XML: for each writer kind of
// the forms library the root element with its namespaces, the live flag,
// the family's flag block and its elements and sections in the family's
// order. A failing write ends the writer with its result.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/submission_xml_section.h"

namespace family_writer {

using submission_xml::section;
using submission_xml::with_namespace;
using step = std::function<int()>;

// Fields whose presence on the form decides an element.
constexpr int FIELD_SMALL_BUSINESS = 38;
// sf_coreg_fee hands this to answer_on_form, so the seasoned issuer answer goes out there if the
// form carries field 40 and the answer is not -1. sf_coreg writes the same element without the
// field test.
constexpr int FIELD_SEASONED = 40;
using qvxedgar_fields::FIELD_EMERGING;
using qvxedgar_fields::FIELD_EX_TRANSITION;
// These numbers go to the forms library as they stand, so each must match the number that library
// uses for the field. A wrong one would silently drop an element or write it on the wrong forms.
constexpr int FIELD_COMBO = 162;
constexpr int FIELD_NEW_REGISTRANT = 175;
constexpr int FIELD_GENERAL_INSTRUCTION = 176;
constexpr int FIELD_ELIGIBLE_FUND = 177;
// Decides the insuranceProductFlag element at the end of the flag block in sf_singlefiler_sc.
constexpr int FIELD_INSURANCE_PRODUCT = 183;
// Fields 119 and 121 are tested through tf_of_field, where a hidden field counts as present. The
// constants used with on_form go through the plain is_field_on_form test instead.
constexpr int FIELD_RULE_15GA1 = 119;  // bRule15ga1, whose flag isRule15Ga1 carries
constexpr int FIELD_RULE_15GA2 = 121;

// The comment-coded payor name of the co-registrant family's own payor block.
constexpr int PAYOR_COMMENT_LIMIT = 511;

// The steps in order, up to the first negative result.
int run(std::initializer_list<step> steps) {
  // The list holds callables, so a condition inside a step is tested when its turn comes and not
  // when the list is built. The lambdas capture locals by reference, which holds because they are
  // called before run returns.
  for (const step& s : steps) {
    int result = s();
    // Zero and positive results both mean "go on", and a positive value is dropped. With step
    // results 0, 3, -5 the third ends the run with -5 and a fourth step is not called.
    if (result < 0) return result;
  }
  return 0;
}

// The element helpers of one save.
struct writer {
  // A writer owns neither the submission nor the save record; it borrows both for one call. Copies
  // of the writer would share the same save state: namespace, indent, context, item index and
  // write_all.
  const qvxedgar& m;
  qvxedgar_save_data_s* s;

  // The answer depends on the submission type, so the same value can be written for one form and
  // left out for another.
  bool on_form(int field) const { return qvxedgar_man::instance().is_field_on_form(m.fSubmissionType, field) != 0; }
  int text(uint32_t token, const char* value) const { return m.sf_data_element(s, token, value); }
  // Looks at the first character, so value must point to a string. An empty string leaves the
  // element out and counts as success.
  int text_if(uint32_t token, const char* value) const { return value[0] ? text(token, value) : 0; }
  int tf(uint32_t token, int value) const { return m.sf_data_element_tf(s, token, value); }
  // An element the field table does not map, written for the field it
  // belongs to: left out when the form does not carry that field.
  int tf_of_field(uint32_t token, int field, int value) const {
    // With write_all on, the form is not consulted. Otherwise a field that is on the form but
    // hidden still lets the element through.
    if (!s->write_all && !qvxedgar_man::instance().is_field_on_form_inc_hidden(m.fSubmissionType, field)) return 0;
    const int outer = s->write_all;
    // The switch is on for this single element. The earlier value is put back before the result is
    // returned, so a failing write does not leave write_all changed for the steps that follow.
    s->write_all = 1;
    int result = tf(token, value);
    s->write_all = outer;
    return result;
  }
  // Writes "true" or nothing: a flag of 0 or -1 leaves the element out and does not give "false".
  // Use tf where a false answer must show.
  int true_if(uint32_t token, int flag) const { return flag == 1 ? text(token, "true") : 0; }
  int code(uint32_t token, int value) const { return m.sf_data_element(s, token, value); }
  // -1 stands for "not answered". Code 0 is a real value and is written, so a test for nonzero
  // here would lose answers.
  int code_if(uint32_t token, int value) const { return value != -1 ? code(token, value) : 0; }
  int container(uint32_t token, const step& children, uint32_t name_space = 0) const {
    // A name_space of 0 means that the caller names no namespace of its own for the section. The
    // children run inside this call, so what they capture by reference is still alive.
    return section(s, token, name_space, children);
  }
  // A section written with `context` set to its element.
  int in_context(uint32_t context, const step& write) const {
    // The context is kept in the save record and read by the writers called inside. It must be set
    // before write runs.
    s->context = context;
    int result = write();
    // The context goes back to 0, not to its earlier value, after success and failure alike. A
    // nested in_context therefore clears the outer context for whatever follows it, so keep such
    // calls side by side or make the inner one the last.
    s->context = 0;
    return result;
  }

  // The frame's pieces.
  int live(uint32_t token = elo_tag::liveTestFlag) const { return text(token, m.bLive == 1 ? "LIVE" : "TEST"); }
  int submission_type() const { return code(elo_tag::submissionType, m.fSubmissionType); }
  int contact() const { return m.sf_contact_data(s); }
  int filer(int relationship = -1, int form_type = -1, int emerging = 0) const {
    // The defaults -1, -1 and 0 suit most families. sf_ownership passes a relationship,
    // sf_coreg_fee the filer's own form type, and sf_singlefiler sets emerging to 1.
    return in_context(elo_tag::filer, [&] { return m.sf_filer_data(s, m.oFiler, relationship, form_type, emerging); });
  }
  // The filer container that a family writes itself: CIK, CCC and file number.
  int own_filer() const {
    // The filer token serves twice: as the context for the text writers and as the container's own
    // element.
    return in_context(elo_tag::filer, [&] {
      return container(elo_tag::filer, [&] {
        // CIK and CCC are handed on even when empty, while the file number is left out if it is
        // empty.
        return run({[&] { return text(elo_tag::filerId, m.oFiler.sCIK); },
                    [&] { return text(elo_tag::filerCcc, m.oFiler.sCCC); },
                    [&] { return text_if(elo_tag::fileNumber, m.oFiler.sNum); }});
      });
    });
  }
  int coregs() const { return in_context(elo_tag::coregs, [&] { return m.sf_coreg_data(s); }); }
  int sros() const { return m.sf_sros_data(s); }
  // `sros` with the one entry "NONE" (code 0).
  int sros_none() const {
    // Writes the list in the common namespace without looking at the submission's own SROs. The
    // single-filer families use it for forms whose type calls for "NONE".
    return container(elo_tag::sros, [&] { return code(elo_tag::sroId, 0); }, elo_ns::com);
  }
  int notifications() const { return in_context(elo_tag::notifications, [&] { return m.sf_notifications_data(s); }); }
  int module_references() const { return in_context(elo_tag::moduleSegments, [&] { return m.sf_modsegref_data(s); }); }
  // Mode 0 is the usual form. sf_modulesegments is the caller that passes 1.
  int documents(int mode = 0) const { return in_context(elo_tag::documents, [&] { return m.sf_documents_data(s, mode); }); }
  // Notifications, module references and documents, the common tail.
  int tail() const {
    // Families that need another element between these three call the parts themselves.
    // sf_coreg_sc_fee, for one, places the fee exhibit flag between the module references and the
    // documents.
    return run({[&] { return notifications(); }, [&] { return module_references(); }, [&] { return documents(); }});
  }
  // The fee table flag has three states: -1 leaves the element out, while 0 and 1 are both written
  // as codes.
  int fee_table() const { return code_if(elo_tag::feeTableIncludedFlag, m.bFeeTable); }
  // Zero leaves the element out, so a plain "no" is not written here. sf_coreg_serial calls tf
  // directly and hands on the zero as well.
  int fee_exhibit() const { return m.bFeeExhibitFlag != 0 ? tf(elo_tag::ftExhibitFlag, m.bFeeExhibitFlag) : 0; }
  int emerging() const {
    // Each of the two flags has its own field test, as a form may carry one and not the other.
    return run({[&] { return on_form(FIELD_EMERGING) ? tf(elo_tag::emergingGrowthCompanyFlag, m.oFiler.bEmerging) : 0; },
                [&] {
                  // The transition period answer goes with an emerging growth company. With
                  // bEmerging at 0 the first flag is still handed on, but this one is left out
                  // whatever bExTransition holds.
                  return on_form(FIELD_EX_TRANSITION) && m.oFiler.bEmerging == 1
                             ? tf(elo_tag::exTransitionPeriodFlag, m.oFiler.bExTransition)
                             : 0;
                }});
  }
  int answer_on_form(uint32_t token, int field, int value) const {
    // Both tests must pass: the form carries the field, and the question was answered. An answer
    // of 0 on a form with the field is written; -1 is not.
    return on_form(field) && value != -1 ? code(token, value) : 0;
  }
  // `references`: the 429 file numbers, with the 462(b) reference when `with_462b`.
  int references_list(bool with_462b) const {
    // Writes the children alone; the caller opens the references container and decides whether an
    // empty list deserves one.
    for (const qvxedgar_text_s& number : m.List429) {
      int result = text(elo_tag::references_429, number.text);
      if (result < 0) return result;
    }
    // The 462(b) reference follows the last 429 number. Callers that pass false have no place for
    // it, and a stored sRef462B is then ignored without an error.
    return with_462b ? text_if(elo_tag::references_462b, m.sRef462B) : 0;
  }
  // The fee container with the fee block, the offerings (when `offerings`)
  // and the offsets.
  int fee_records(bool offerings) const {
    // The edgarFee context covers the fee block, offerings and offsets together, so the helpers
    // called here must not go through in_context themselves.
    return in_context(elo_tag::edgarFee, [&] {
      return container(elo_tag::edgarFee, [&] {
        // The result is carried through both loops. If the second of three offerings gives -7, the
        // third is not written, the offsets loop does not start, and -7 is returned.
        int result = m.sf_fee_data(s, 0, 0);
        // With offerings false the loop ends before its first pass, so stored offers are skipped.
        // sf_subject_group_fee relies on this.
        for (size_t i = 0; offerings && result >= 0 && i < m.Offers.size(); ++i)
          result = m.sf_fee_sub_offer_data(s, m.Offers[i]);
        // The offsets come after the last offering. The test on result keeps them out once an
        // earlier record has failed.
        for (size_t i = 0; result >= 0 && i < m.Offsets.size(); ++i)
          result = m.sf_fee_sub_offset_data(s, m.Offsets[i]);
        return result;
      });
    });
  }
  // A single filled value is enough to call for the subject block. The block itself then decides
  // which of the four values may be left out.
  bool subject_set() const { return m.sSubComCIK[0] || m.sSubComIRS[0] || m.sSubComName[0] || m.sSubComNum[0]; }
  int group_names() const {
    // With no groups the loop writes nothing and returns 0, so callers need no test of their own.
    return in_context(elo_tag::groupName, [&] {
      for (const qvxedgar_text_s& name : m.Groups) {
        int result = text(elo_tag::groupName, name.text);
        if (result < 0) return result;
      }
      return 0;
    });
  }
  // The subject company block: CIK, IRS number and file number if set,
  // name, then the investment company block and the group names when asked.
  int subject(bool inv_company, bool groups) const {
    return container(elo_tag::subCompanyFiler, [&] {
      // The context is set for these four values and not for the whole container. The investment
      // company block then runs with context 0, and group_names can set its own context without
      // disturbing the rest.
      return run({[&] { return in_context(elo_tag::subCompanyFiler, [&] {
                    // The CIK and the name are handed on even when empty; the IRS number and the
                    // file number appear if set.
                    return run({[&] { return text(elo_tag::filerId, m.sSubComCIK); },
                                [&] { return text_if(elo_tag::irsNumber, m.sSubComIRS); },
                                [&] { return text_if(elo_tag::fileNumber, m.sSubComNum); },
                                [&] { return text(elo_tag::filerName, m.sSubComName); }});
                  }); },
                  [&] { return inv_company ? m.sf_inv_company_data(s, qvxedgar::INV_COMPANY_SUBJECT) : 0; },
                  [&] { return groups ? group_names() : 0; }});
    });
  }
  int combo_form_types() const {
    // -1 means that no form type was chosen. Without this test a filing with no combined forms
    // would still open the container.
    if (m.oFiler.fFormType == -1 && m.oFiler.fFormType2 == -1) return 0;
    return container(elo_tag::comboFormTypes, [&] {
      // Both values use the same element token, so the container holds one or two comboFormType
      // elements, the first choice first. With fFormType at -1 and fFormType2 set, the second
      // stands alone.
      return run({[&] { return code_if(elo_tag::comboFormType, m.oFiler.fFormType); },
                  [&] { return code_if(elo_tag::comboFormType, m.oFiler.fFormType2); }});
    });
  }
  // The `seriesClasses` container with the given sections, each only with
  // records: 'm' merger, 'e' existing, 'n' new.
  int series_classes(const char* order) const {
    // A first pass over the letters finds out whether there is anything to write, because the
    // container must be opened before its first section. The tests must stay the same as those in
    // the writing pass.
    bool any = false;
    for (const char* p = order; *p; ++p)
      any = any || (*p == 'm' && !m.MerSer.empty()) || (*p == 'e' && !m.ExSer.empty()) || (*p == 'n' && !m.NewSer.empty());
    // Records of a kind that order does not name do not count. With "em" and nothing but new
    // series stored, the result is 0 and no container is opened.
    if (!any) return 0;
    return container(elo_tag::seriesClasses, [&] {
      // The letters also give the order of the sections: "men" writes merger, existing, new, while
      // "em" writes existing before merger. A letter other than these three is passed over.
      for (const char* p = order; *p; ++p) {
        int result = 0;
        // Each kind sets its own context. The existing series use the container's own token for
        // it.
        if (*p == 'm' && !m.MerSer.empty()) result = in_context(elo_tag::mergeSeriesClass, [&] { return m.sf_mgrsc_data(s); });
        if (*p == 'e' && !m.ExSer.empty()) result = in_context(elo_tag::seriesClasses, [&] { return m.sf_exsc_data(s); });
        if (*p == 'n' && !m.NewSer.empty()) result = in_context(elo_tag::newSeriesClass, [&] { return m.sf_newsc_data(s); });
        if (result < 0) return result;
      }
      return 0;
    });
  }
};

// The flag blocks: a container and its true/false children in order.
enum flag_id { CONFIRM, DELAY, OVERRIDE, RETURN, SERIAL };

// The flags come out in the order of the caller's list, which differs between families, so do not
// sort the lists or treat them as sets. The children argument is passed to the container as its
// namespace, and more adds elements after the last flag.
int flag_block(const writer& w, uint32_t container, std::initializer_list<flag_id> flags, uint32_t children = 0,
               const step& more = nullptr) {
  return w.container(container, [&] {
    for (flag_id f : flags) {
      int result = 0;
      // The switch covers each flag_id. A new id without a case here would leave result at 0 and
      // write nothing, without an error.
      switch (f) {
        case CONFIRM: result = w.tf(elo_tag::confirmingCopyFlag, w.m.bConfirmCopy); break;
        case DELAY: result = w.tf(elo_tag::delayingAmendmentFlag, w.m.bDelayAmend); break;
        case OVERRIDE: result = w.tf(elo_tag::overrideInternetFlag, w.m.bOverrideInternet); break;
        case RETURN: result = w.tf(elo_tag::returnCopyFlag, w.m.bRetCopy); break;
        case SERIAL: result = w.tf(elo_tag::serialFlag, w.m.bSerial); break;
      }
      if (result < 0) return result;
    }
    // An empty std::function tests as false, so the default of nullptr means that nothing follows
    // the flags.
    return more ? more() : 0;
  }, children);
}

// The root start line with the family's namespace declarations, the live
// flag and the family's own body, then the root end tag.
int frame(const writer& w, uint32_t prefix, bool fee, bool series, const step& body) {
  // The save record carries the writing state from one helper to the next. The function sets it up
  // for the root, so a family body can rely on the namespace, an indent of 2 and a context of 0.
  qvxedgar_save_data_s* s = w.s;
  std::string line = "<";
  char name[64] = "", uri[512] = "";
  // The root element takes the family's own prefix, so the start line here and the end tag below
  // must both be built from the same prefix token.
  qvxedgar::ldtd().token_to_namespace(prefix, name);
  line += std::string(name) + ":edgarSubmission";
  // The declarations follow this order, and a 0 marks one the family does not need. For
  // sf_coreg_fee (fee true, series false) the list is corf, com, comf, 0, xsi, which gives four
  // declarations.
  for (uint32_t ns : {prefix, elo_ns::com, fee ? elo_ns::comf : 0u, series ? elo_ns::comsc : 0u, elo_ns::xsi}) {
    if (!ns) continue;
    // Both buffers are emptied on each pass, so that the text of the namespace before cannot show
    // up again if a lookup fills in nothing.
    name[0] = uri[0] = 0;
    // The schema-instance prefix is the W3C's own, not one of the DTD's.
    if (ns == elo_ns::xsi) std::strcpy(name, "xsi");
    else qvxedgar::ldtd().token_to_namespace(ns, name);
    elo_dtd::namespace_to_uri(ns, uri);
    line += std::string(" xmlns:") + name + "=\"" + uri + "\"";
  }
  line += ">";
  // The state must be in place before the first write: the root stands at indent 0, and later
  // elements take the family's namespace from here.
  s->name_space = prefix;
  s->indent = 0;
  s->context = 0;
  // The start line is passed as finished text, since it carries the declarations. The end tag
  // below goes through the save record's element instead.
  int result = qvxedgar::sf_data_tag(s, line.c_str(), SF_TAG_LINE_AFTER);
  if (result < 0) return result;
  s->indent = 2;
  // The assignments run from left to right, so body is not called if the live flag fails. After a
  // failure the function returns with no root end tag written, and the output is then incomplete.
  if ((result = w.live()) < 0 || (result = body()) < 0) return result;
  s->indent = 0;
  // The element must be set before sf_data_tag is called, as this overload takes its tag from the
  // save record and not from an argument.
  s->element.set_element(elo_tag::end_of(elo_tag::edgarSubmission), prefix);
  return qvxedgar::sf_data_tag(s, SF_TAG_LINE_AFTER);
}

// Fills the caller's buffer and returns that same buffer, so the call can stand as an argument.
// The text lasts until the buffer is used again. The list number must be one that find_code_list
// knows, because its result is dereferenced.
const char* list_text(int list, int index, char* buffer, size_t size) {
  edgar_strings::get(*edgar_strings::find_code_list(list), index, buffer, size);
  return buffer;
}

}  // namespace family_writer

using namespace family_writer;

int qvxedgar::sf_coreg(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  // The family's own payor block is in the fee namespace, which the root
  // therefore declares.
  return frame(w, elo_ns::cor, true, false, [&] {
    // The list order is the order of the elements in the output, so a new element must be placed
    // where the family expects it. The shell company, voluntary filer and seasoned issuer answers
    // go through code and not code_if, so their values are handed on even when they are -1.
    return run({
        [&] { return sf_flags_data(save); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.filer(); },
        [&] { return w.text_if(elo_tag::sponsorId, sSponsorCIK); },
        [&] { return sf_absasset_data(save); },
        [&] { return sf_abssubasset_data(save); },
        [&] { return w.coregs(); },
        [&] { return w.sros(); },
        [&] { return w.fee_table(); },
        [&] { return w.code_if(elo_tag::act, fAct); },
        [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
        [&] { return w.text_if(elo_tag::effectiveDate, dEffectiveDate); },
        [&] { return w.text_if(elo_tag::accessionNumber, sAccession); },
        [&] { return fInvComp != -1 ? sf_inv_company_data(save, INV_COMPANY_TEXT) : 0; },
        [&] { return sf_items_data(save); },
        [&] { return sf_items2_data(save); },
        [&] { return w.code_if(elo_tag::itemSubmissionType, fItemType); },
        [&] {
          // The fiscal year end sits in a container of its own, which is opened just for a date
          // that is set.
          return dFiscalYear[0] ? w.container(elo_tag::fiscalYear, [&] { return w.text(elo_tag::fiscalYearEnd, dFiscalYear); })
                                : 0;
        },
        [&] { return sf_depositor_data(save); },
        [&] {
          // An answer of "no" counts as content. With qSuccessor at 0 and no file number the
          // container is written with the flag alone; it is left out when the answer is -1 and the
          // number is empty.
          if (!sFileNumberSucc[0] && qSuccessor == -1) return 0;
          return w.container(elo_tag::successorCompany, [&] {
            return run({[&] { return w.code_if(elo_tag::successorFilingFlag, qSuccessor); },
                        [&] { return w.text_if(elo_tag::successorFileNumber, sFileNumberSucc); }});
          }, elo_ns::com);
        },
        [&] { return w.subject_set() || !Groups.empty() ? w.subject(false, true) : 0; },
        [&] { return w.code(elo_tag::shellCompanyFlag, bShellComp); },
        [&] { return w.code(elo_tag::voluntaryFilerFlag, bVoluntary); },
        [&] { return w.code(elo_tag::wellKnownSeasonedIssuerFlag, bSeasoned); },
        [&] { return w.answer_on_form(elo_tag::filerNewRegistrantFlag, FIELD_NEW_REGISTRANT, qNewReg); },
        [&] { return w.answer_on_form(elo_tag::pursuantGeneralInstructionFlag, FIELD_GENERAL_INSTRUCTION, qPurGI); },
        [&] { return w.emerging(); },
        [&] { return w.code_if(elo_tag::acceleratedFilerStatus, fAccelerated); },
        [&] { return w.on_form(FIELD_SMALL_BUSINESS) ? w.tf(elo_tag::smallBusinessFlag, bSmallBusiness) : 0; },
        [&] { return w.on_form(FIELD_COMBO) ? w.tf(elo_tag::isComboSubmission, bIsCombo) : 0; },
        [&] {
          // One filled value or one co-registrant is enough to open the container. The parts
          // inside are then tested again one by one, so no empty part is asked for.
          if (!dABSEEStartPeriod[0] && !dABSEEEndPeriod[0] && !dABSEENum[0] && !dABSEEAccession[0] && ABSCo.empty())
            return 0;
          return w.container(elo_tag::abseeElements, [&] {
            return run({[&] { return w.text_if(elo_tag::abseeStartPeriod, dABSEEStartPeriod); },
                        [&] { return w.text_if(elo_tag::abseeEndPeriod, dABSEEEndPeriod); },
                        [&] { return w.text_if(elo_tag::abseeFileNumber, dABSEENum); },
                        [&] {
                          if (ABSCo.empty()) return 0;
                          // The context has to surround the whole list, because sf_filer_data is
                          // used for the main filer too and is called here without going through
                          // the filer helper.
                          return w.in_context(elo_tag::abseeCoregs, [&] {
                            return w.container(elo_tag::abseeCoregs, [&] {
                              for (const qvxedgar_filer_s& filer : ABSCo) {
                                // Each co-registrant passes its own form type, with no
                                // relationship (-1) and the emerging argument at 1.
                                int result = sf_filer_data(save, filer, -1, filer.fFormType, 1);
                                if (result < 0) return result;
                              }
                              return 0;
                            });
                          });
                        },
                        [&] { return w.text_if(elo_tag::abseeAccessionNumber, dABSEEAccession); }});
          });
        },
        [&] { return w.text_if(elo_tag::selectedCategory, sSelectedCate); },
        [&] { return w.fee_exhibit(); },
        [&] {
          // Either the CIK or the CCC opens the payor block, and both are then handed on. A payor
          // name without the two does not open it.
          if (!sPayorCIK[0] && !sPayorCCC[0]) return 0;
          return w.in_context(elo_tag::edgarFee, [&] {
            return w.container(elo_tag::feePayorInformation, [&] {
              // The object lives until this lambda returns, so it covers the three children. It is
              // created after the container has been called for, so the container is asked for
              // under the family's namespace.
              with_namespace fee(save, elo_ns::comf);
              return run({[&] { return w.text(elo_tag::filerId, sPayorCIK); },
                          [&] { return w.text(elo_tag::filerCcc, sPayorCCC); },
                          [&] { return sf_comment_field(save, "Name", sPayorName, PAYOR_COMMENT_LIMIT); }});
            });
          });
        },
        [&] { return List429.empty() ? 0 : w.container(elo_tag::references, [&] { return w.references_list(false); }); },
        [&] { return w.tail(); },
    });
  });
}

int qvxedgar::sf_abs15g(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::abs, false, false, [&] {
    // Contact, SROs and report periods come before the submission type here, while many other
    // families begin with the type. The order belongs to the family, so its list should not be
    // brought into line with the others.
    return run({
        [&] { return flag_block(w, elo_tag::flag, {CONFIRM, OVERRIDE, RETURN}); },
        [&] { return w.contact(); },
        [&] { return w.sros(); },
        [&] { return w.text_if(elo_tag::startPeriodOfReport, dPeriodStart); },
        [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
        [&] { return w.submission_type(); },
        [&] { return w.text(elo_tag::accessionNumber, sAccession); },
        [&] { return w.code(elo_tag::assetClassType, fAssetClass); },
        [&] { return w.own_filer(); },
        [&] {
          // The two rule blocks are tested separately, so the container can hold the first, the
          // second or both.
          return w.container(elo_tag::rule15GaType, [&] {
            return run({
                [&] {
                  // Just the value 1 selects the rule. With 0 or -1 the items stored for it are
                  // ignored, even if they are filled in.
                  if (bRule15ga1 != 1) return 0;
                  return w.container(elo_tag::rule15Ga1Type, [&] {
                    // The three "no activity" elements are written as "Y" or left out; there is no
                    // "N".
                    return run({[&] { return w.tf_of_field(elo_tag::isRule15Ga1, FIELD_RULE_15GA1, bRule15ga1); },
                                [&] { return w.code(elo_tag::rule15Ga1Item, fRule15ga1Item); },
                                [&] { return w.code_if(elo_tag::filedItem101, qFiledItem101); },
                                [&] { return w.text_if(elo_tag::fileNumberItem101, sFileNumberItem101); },
                                [&] { return bNoActInitial == 1 ? w.text(elo_tag::noActivityInitial, "Y") : 0; },
                                [&] { return bNoActQtr == 1 ? w.text(elo_tag::noActivityQtr, "Y") : 0; },
                                [&] { return bNoActAnnual == 1 ? w.text(elo_tag::noActivityAnnual, "Y") : 0; }});
                  });
                },
                [&] {
                  if (bRule15ga2 != 1) return 0;
                  return w.container(elo_tag::rule15Ga2Type, [&] {
                    // The securitizer, depositor and issuer parts each decide for themselves
                    // whether they have something to write.
                    return run({
                        [&] { return w.tf_of_field(elo_tag::isRule15Ga2, FIELD_RULE_15GA2, bRule15ga2); },
                        [&] { return w.code(elo_tag::rule15Ga2Item, fRule15ga2Item); },
                        [&] { return w.code_if(elo_tag::isRegistered, qRegistered); },
                        [&] {
                          // The two yes/no answers use -1 for "not answered". A securitizer with
                          // qSecHasCIK at 0 and the rest unset still gets its container, holding
                          // that one answer.
                          if (!sSecCIK[0] && !sSecNum[0] && qSecHasCIK == -1 && qSecHasNum == -1) return 0;
                          return w.container(elo_tag::securitizer, [&] {
                            return run({[&] { return w.code_if(elo_tag::securitizerHasCik, qSecHasCIK); },
                                        [&] { return w.text_if(elo_tag::securitizerCik, sSecCIK); },
                                        [&] { return w.code_if(elo_tag::securitizerHas025FileNumber, qSecHasNum); },
                                        [&] { return w.text_if(elo_tag::securitizerFileNumber, sSecNum); }});
                          });
                        },
                        [&] { return sf_depositor_data(save); },
                        [&] {
                          // Follows the same rule as the securitizer: an answer of 0 to the file
                          // number question is content and opens the container.
                          if (!sIssEntCIK[0] && !sIssEntName[0] && !sIssEntNum[0] && qIssEntHasNum == -1) return 0;
                          return w.container(elo_tag::issuer, [&] {
                            return run({[&] { return w.text_if(elo_tag::issuingEntityCik, sIssEntCIK); },
                                        [&] { return w.text_if(elo_tag::issuingEntityName, sIssEntName); },
                                        [&] { return w.code_if(elo_tag::issuingEntityHasFileNumber, qIssEntHasNum); },
                                        [&] { return w.text_if(elo_tag::issuingEntityFileNumber, sIssEntNum); }});
                          });
                        },
                        [&] { return w.text_if(elo_tag::underwriterCik, sUnderCIK); },
                    });
                  });
                },
            });
          });
        },
        [&] { return w.tail(); },
    });
  });
}

int qvxedgar::sf_coreg_fee(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::corf, true, false, [&] {
    // The fee container comes last, after the documents, and includes the offerings. The answers
    // that depend on the form's fields go through answer_on_form, so an unanswered question leaves
    // no element.
    return run({
        [&] { return flag_block(w, elo_tag::flags, {CONFIRM, DELAY, OVERRIDE, RETURN}); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.filer(-1, oFiler.fFormType); },
        [&] { return w.coregs(); },
        [&] { return w.sros(); },
        [&] { return w.fee_table(); },
        [&] { return w.on_form(FIELD_SMALL_BUSINESS) ? w.tf(elo_tag::smallBusinessFlag, bSmallBusiness) : 0; },
        [&] { return sf_inv_company_data(save, INV_COMPANY_STRUCTURED); },
        [&] { return w.answer_on_form(elo_tag::wellKnownSeasonedIssuerFlag, FIELD_SEASONED, bSeasoned); },
        [&] { return w.answer_on_form(elo_tag::filerNewRegistrantFlag, FIELD_NEW_REGISTRANT, qNewReg); },
        [&] { return w.answer_on_form(elo_tag::pursuantGeneralInstructionFlag, FIELD_GENERAL_INSTRUCTION, qPurGI); },
        [&] { return w.answer_on_form(elo_tag::eligibleFundFlag, FIELD_ELIGIBLE_FUND, qEligibleFund); },
        [&] { return w.emerging(); },
        [&] { return w.code_if(elo_tag::acceleratedFilerStatus, fAccelerated); },
        [&] { return w.fee_exhibit(); },
        [&] {
          // One of the two kinds of reference is enough. With no 429 numbers and sRef462B set, the
          // container holds the 462(b) element alone.
          return List429.empty() && !sRef462B[0] ? 0
                                                 : w.container(elo_tag::references, [&] { return w.references_list(true); });
        },
        [&] { return w.text_if(elo_tag::effectiveDate, dEffectiveDate); },
        [&] { return w.code_if(elo_tag::act, fAct); },
        [&] { return w.tail(); },
        [&] { return w.fee_records(true); },
    });
  });
}

int qvxedgar::sf_coreg_sc(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::corsc, false, true, [&] {
    // The series sections close the family, in the order merger, existing, new. The common series
    // namespace is declared on the root for them, which is why frame gets true for series.
    return run({
        [&] { return flag_block(w, elo_tag::flags, {CONFIRM, DELAY, RETURN, OVERRIDE}); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.filer(); },
        [&] { return w.coregs(); },
        [&] { return w.sros(); },
        [&] { return w.code_if(elo_tag::act, fAct); },
        [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
        [&] { return w.text_if(elo_tag::effectiveDate, dEffectiveDate); },
        [&] { return sf_inv_company_data(save, INV_COMPANY_FLAGGED); },
        [&] { return w.code_if(elo_tag::insuranceSubstitutionFlag, qInsSub); },
        [&] { return w.tail(); },
        [&] { return w.series_classes("men"); },
    });
  });
}

int qvxedgar::sf_coreg_sc_fee(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::corfsc, true, true, [&] {
    // The tail is split up here so that the fee exhibit flag can stand before the documents. The
    // "em" order leaves new series out: records in NewSer do not reach this family's output.
    return run({
        [&] { return flag_block(w, elo_tag::flags, {CONFIRM, RETURN, OVERRIDE}); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.filer(); },
        [&] { return w.coregs(); },
        [&] { return w.sros(); },
        [&] { return w.fee_table(); },
        [&] { return sf_inv_company_data(save, INV_COMPANY_FLAGGED); },
        [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
        [&] { return w.notifications(); },
        [&] { return w.module_references(); },
        [&] { return w.fee_exhibit(); },
        [&] { return w.documents(); },
        [&] { return w.series_classes("em"); },
        [&] { return w.fee_records(true); },
    });
  });
}

int qvxedgar::sf_coreg_serial(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::corser, true, false, [&] {
    // The references container and the fee exhibit flag are passed on without a test of their
    // content. The three tail parts are called one by one, because these two elements stand
    // between the module references and the documents.
    return run({
        [&] { return flag_block(w, elo_tag::flags, {CONFIRM, RETURN, DELAY, OVERRIDE, SERIAL}); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.filer(); },
        [&] { return w.text_if(elo_tag::depositorId, sDepCIK); },
        [&] { return w.text_if(elo_tag::sponsorId, sSponsorCIK); },
        [&] { return sf_absasset_data(save); },
        [&] { return sf_abssubasset_data(save); },
        [&] { return w.text_if(elo_tag::startPeriod, dStartPeriod); },
        [&] { return w.text_if(elo_tag::endPeriod, dEndPeriod); },
        [&] { return w.text_if(elo_tag::accessionNumber, sAccession); },
        [&] { return w.coregs(); },
        [&] {
          // The container of serial names is opened just when there is at least one name.
          if (SN.empty()) return 0;
          return w.container(elo_tag::serials, [&] {
            for (const qvxedgar_text_s& name : SN) {
              int result = w.text(elo_tag::serialCompanyName, name.text);
              if (result < 0) return result;
            }
            return 0;
          });
        },
        [&] { return w.sros(); },
        [&] { return w.fee_table(); },
        [&] { return w.notifications(); },
        [&] { return w.module_references(); },
        [&] { return w.container(elo_tag::references, [&] { return w.references_list(true); }); },
        [&] { return w.tf(elo_tag::ftExhibitFlag, bFeeExhibitFlag); },
        [&] { return w.documents(); },
        [&] {
          // The serial fee block, unless every fee value is empty.
          if (bFeeTable == -1 && bLastFiling != 1 && !sPaymentFYE[0] && !sPaymentYear[0] && !sPayorCIK[0] &&
              !sPayorCCC[0] && !sFeeAmount[0] && !sFeeBasis[0] && Offsets.empty() && Offers.empty() && Shares.empty())
            return 0;
          // The context covers the sales shares as well as the fee block, offerings and offsets,
          // so none of these steps may reset it.
          return w.in_context(elo_tag::edgarFee, [&] {
            return w.container(elo_tag::edgarFee, [&] {
              return run({
                  [&] { return sf_fee_data(save, 0, 0); },
                  [&] {
                    // The loop is written out here and not left to fee_records, because the sales
                    // shares have to follow inside the same container.
                    for (const qvxedgar_offer_s& offer : Offers) {
                      int result = sf_fee_sub_offer_data(save, offer);
                      if (result < 0) return result;
                    }
                    return 0;
                  },
                  [&] {
                    for (const qvxedgar_fee_off_s& offset : Offsets) {
                      int result = sf_fee_sub_offset_data(save, offset);
                      if (result < 0) return result;
                    }
                    return 0;
                  },
                  [&] {
                    // A last filing flag other than 1 does not open this part by itself. With the
                    // flag at 0, no dates and no share records, nothing is written.
                    if (bLastFiling != 1 && !sPaymentFYE[0] && !sPaymentYear[0] && Shares.empty()) return 0;
                    // The namespace object is created before the container is called for, so the
                    // container and its children both fall under it. In the payor block of
                    // sf_coreg it is created inside the container.
                    with_namespace fee(save, elo_ns::comf);
                    return w.container(elo_tag::submissionSalesShares, [&] {
                      // The flag is left out at 0. With bLastFiling at 0 and a payment year set,
                      // the container starts with the year. The fiscal year end is handed on even
                      // when it is empty.
                      return run({[&] { return bLastFiling != 0 ? w.tf(elo_tag::salesSharesLastFilingFlag, bLastFiling) : 0; },
                                  [&] { return w.text_if(elo_tag::salesSharesPaymentYear, sPaymentYear); },
                                  [&] { return w.text(elo_tag::salesSharesFiscalYearEnd, sPaymentFYE); },
                                  [&] {
                                    for (const qvxedgar_shares_s& shares : Shares) {
                                      int result = sf_fee_sub_shares_data(save, shares);
                                      if (result < 0) return result;
                                    }
                                    return 0;
                                  }});
                    });
                  },
              });
            });
          });
        },
    });
  });
}

int qvxedgar::sf_corresp(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::corresp, false, false, [&] {
    // Correspondence needs just the return copy and override flags, and has no SRO list, period or
    // fees.
    return run({[&] { return flag_block(w, elo_tag::flags, {RETURN, OVERRIDE}); }, [&] { return w.submission_type(); },
                [&] { return w.contact(); }, [&] { return w.filer(); }, [&] { return w.coregs(); },
                [&] { return w.tail(); }});
  });
}

int qvxedgar::sf_modulesegments(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::mod, false, false, [&] {
    // Has no module references step, and its documents are written in mode 1. For both reasons it
    // cannot use tail.
    return run({[&] { return flag_block(w, elo_tag::flag, {OVERRIDE, RETURN}); }, [&] { return w.submission_type(); },
                [&] { return w.contact(); }, [&] { return w.filer(); }, [&] { return w.notifications(); },
                [&] { return w.documents(1); }});
  });
}

int qvxedgar::sf_ownership(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::own, false, false, [&] {
    return run({[&] { return flag_block(w, elo_tag::flag, {OVERRIDE, RETURN}); },
                [&] { return w.submission_type(); },
                [&] { return w.contact(); },
                [&] { return w.filer(fRelation); },
                [&] {
                  // The context surrounds the whole container here, which works because the three
                  // children set no context of their own. The block does not depend on
                  // subject_set, and its three values are handed on even when empty.
                  return w.in_context(elo_tag::subCompanyFiler, [&] {
                    return w.container(elo_tag::subCompanyFiler, [&] {
                      return run({[&] { return w.text(elo_tag::filerId, sSubComCIK); },
                                  [&] { return w.text(elo_tag::irsNumber, sSubComIRS); },
                                  [&] { return w.text(elo_tag::filerName, sSubComName); }});
                    });
                  });
                },
                [&] { return w.sros(); },
                [&] { return w.tail(); }});
  });
}

int qvxedgar::sf_sd(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  // One buffer serves the item texts of both rules. It stands outside the lambdas so that they can
  // share it by reference, and each text is written before the next one replaces it.
  char item[16];
  return frame(w, elo_ns::sdf, false, false, [&] {
    return run({
        [&] { return flag_block(w, elo_tag::flag, {CONFIRM, OVERRIDE, RETURN}); },
        [&] { return w.contact(); },
        [&] { return w.submission_type(); },
        [&] { return w.text_if(elo_tag::accessionNumber, sAccession); },
        [&] { return w.own_filer(); },
        [&] { return w.coregs(); },
        [&] {
          return w.container(elo_tag::rule13, [&] {
            return run({
                [&] {
                  // Rule 13p-1 and rule 13q-1 are chosen separately, each by the value 1; other
                  // values skip the block with its stored periods.
                  if (bRule13P1 != 1) return 0;
                  return w.container(elo_tag::rule13P1, [&] {
                    // The two item periods, each written with its item index.
                    const struct {
                      // Pairs each item's switch with its period text. The position in this array
                      // is also the item's index in the code list, so the rows must stay in the
                      // list's order.
                      int on;
                      const char* period;
                    } periods[] = {{bRule13P1Item101, dRule13P1Item101}, {bRule13P1Item102, dRule13P1Item102}};
                    for (int i = 0; i < 2; ++i) {
                      if (periods[i].on != 1) continue;
                      // The index tells the writers which of the two periods they are working on.
                      // If just item 102 is on, pass 0 is skipped and pass 1 runs with item_index
                      // 1, list entry 1 and dRule13P1Item102.
                      save->item_index = i;
                      int result = w.container(elo_tag::rule13P1ItemPeriod, [&] {
                        return run({[&] {
                                      return w.text(elo_tag::rule13P1Item,
                                                    list_text(edgar_strings::rule_13p1_item, i, item, sizeof item));
                                    },
                                    [&] { return w.text(elo_tag::period, periods[i].period); }});
                      });
                      // -1 means that no item is current. It is put back before the result is
                      // tested, so that a failure does not leave the index set in the save record.
                      save->item_index = -1;
                      if (result < 0) return result;
                    }
                    return 0;
                  });
                },
                [&] {
                  if (bRule13Q1 != 1) return 0;
                  return w.container(elo_tag::rule13Q1, [&] {
                    // This rule has a single item, so the list index is fixed at 0 and item_index
                    // is left alone.
                    return run({[&] {
                                  return w.text(elo_tag::rule13Q1Item,
                                                list_text(edgar_strings::rule_13q1_item, 0, item, sizeof item));
                                },
                                [&] { return w.text(elo_tag::period, dRule13Q1Item201); },
                                [&] { return w.code(elo_tag::resourceExtIssuer, qResourceExtIssuer); }});
                  });
                },
            });
          });
        },
        [&] { return w.tail(); },
    });
  });
}

int qvxedgar::sf_singlefiler(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  const qvxedgar_man& forms = qvxedgar_man::instance();
  return frame(w, elo_ns::sf, false, false, [&] {
    // The period of report is written when dPeriod is set and dPeriodStart is empty. dPeriodStart
    // is a different field from dStartPeriod, which feeds the startPeriod element above it.
    return run({
        [&] { return flag_block(w, elo_tag::flag, {CONFIRM, OVERRIDE, RETURN}); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.text_if(elo_tag::startPeriod, dStartPeriod); },
        [&] { return w.text_if(elo_tag::endPeriod, dEndPeriod); },
        [&] { return w.text_if(elo_tag::briefDescription, sBriefDesc); },
        [&] { return w.filer(-1, -1, 1); },
        [&] { return w.text_if(elo_tag::accessionNumber, sAccession); },
        [&] {
          // Three cases: one group of forms gets the fixed "NONE" entry, another gets no SRO list
          // at all, and the rest get the submission's own list. The first test wins if a form
          // should pass both.
          if (forms.is_form_sbs(fSubmissionType)) return w.sros_none();
          return forms.is_form_nrsro(fSubmissionType) ? 0 : w.sros();
        },
        [&] { return dPeriod[0] && !dPeriodStart[0] ? w.text(elo_tag::periodOfReport, dPeriod) : 0; },
        [&] { return w.text_if(elo_tag::calendarYearEnd, dCalendarYearEnd); },
        [&] { return w.text_if(elo_tag::description, sDescription); },
        [&] { return w.notifications(); },
        [&] { return w.module_references(); },
        [&] {
          // These forms use a document writer of their own. The documents context is set by hand
          // here, as the documents helper that normally does it is bypassed.
          if (!forms.is_form_sdr(fSubmissionType)) return w.documents();
          return w.in_context(elo_tag::documents, [&] { return sf_documents_data_conf(save); });
        },
    });
  });
}

int qvxedgar::sf_singlefiler_sc(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  const qvxedgar_man& forms = qvxedgar_man::instance();
  return frame(w, elo_ns::sfsc, false, true, [&] {
    return run({
        [&] {
          // The insurance product flag has no token: it is spelled here.
          return flag_block(w, elo_tag::flag, {CONFIRM, RETURN, OVERRIDE}, 0, [&] {
            // A product flag other than 1, an unset one included, is written as "false" if the
            // form has the field. Without the field the element is left out.
            return w.on_form(FIELD_INSURANCE_PRODUCT)
                       ? sf_data_element_named(save, "insuranceProductFlag", bInsPrd == 1 ? "true" : "false")
                       : 0;
          });
        },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.text_if(elo_tag::contactEmail, sConEmail); },
        [&] { return w.filer(); },
        [&] {
          // For the two kinds of form tested here the stored SROs are ignored and the fixed "NONE"
          // entry is written.
          if (forms.is_form_nliquid(fSubmissionType) || forms.is_form_nrn(fSubmissionType)) return w.sros_none();
          return w.sros();
        },
        [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
        [&] { return sf_inv_company_data(save, INV_COMPANY_TEXT); },
        [&] { return w.tail(); },
        [&] { return w.series_classes("e"); },
        [&] { return w.text_if(elo_tag::accessionNumber, sAccession); },
        [&] { return sf_multiaccession_data(save); },
    });
  });
}

int qvxedgar::sf_singlefiler_sc_fee(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::sfscf, true, true, [&] {
    // The period is handed on through text even when empty, whereas sf_singlefiler_sc leaves an
    // empty one out. The fee container closes the family, after the series.
    return run({
        [&] { return sf_flags_data(save); },
        [&] { return w.submission_type(); },
        [&] { return w.contact(); },
        [&] { return w.filer(); },
        [&] { return w.sros(); },
        [&] { return w.text(elo_tag::periodOfReport, dPeriod); },
        [&] { return sf_inv_company_data(save, INV_COMPANY_TEXT); },
        [&] { return w.tail(); },
        [&] { return w.series_classes("e"); },
        [&] {
          return w.in_context(elo_tag::edgarFee, [&] {
            return w.container(elo_tag::edgarFee, [&] {
              // Passes 1 and 1 to sf_fee_data where the other families pass 0 and 0, and follows
              // it with the sales figures. Offers and offsets are not written here, so fee_records
              // does not fit.
              return run({[&] { return sf_fee_data(save, 1, 1); }, [&] { return sf_fee_sales(save); }});
            });
          });
        },
    });
  });
}

int qvxedgar::sf_subject(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::sub, false, false, [&] {
    // The subject block depends on one of the four subject values being set, and is asked for
    // without the investment company block and the group names.
    return run({[&] { return flag_block(w, elo_tag::flag, {CONFIRM, RETURN, OVERRIDE}); },
                [&] { return w.submission_type(); },
                [&] { return w.contact(); },
                [&] { return w.filer(); },
                [&] { return w.subject_set() ? w.subject(false, false) : 0; },
                [&] { return w.sros(); },
                [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
                [&] { return w.tail(); }});
  });
}

int qvxedgar::sf_subject_fee(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::subf, true, false, [&] {
    // The fee records come after the tail, as the last element before the root end tag.
    return run({[&] { return flag_block(w, elo_tag::flag, {CONFIRM, DELAY, RETURN, OVERRIDE}); },
                [&] { return w.submission_type(); },
                [&] { return w.contact(); },
                [&] { return w.filer(); },
                [&] { return w.subject_set() ? w.subject(false, false) : 0; },
                [&] { return w.sros(); },
                [&] { return w.fee_table(); },
                [&] { return w.fee_exhibit(); },
                [&] { return w.text_if(elo_tag::effectiveDate, dEffectiveDate); },
                [&] { return w.text_if(elo_tag::depository, sDepository); },
                [&] {
                  // The 462(b) reference is not written in this family, so the test looks at the
                  // 429 numbers alone. With sRef462B set and no 429 numbers there is no container.
                  return List429.empty() ? 0 : w.container(elo_tag::references, [&] { return w.references_list(false); });
                },
                [&] { return w.tail(); },
                [&] { return w.fee_records(true); }});
  });
}

int qvxedgar::sf_subject_sc(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::subsc, false, true, [&] {
    // The subject block also carries the investment company data, so an investment company answer
    // opens it even when the four subject values are empty. Dropping those two tests would lose
    // the answer.
    return run({[&] { return flag_block(w, elo_tag::flag, {CONFIRM, RETURN, OVERRIDE}); },
                [&] { return w.submission_type(); },
                [&] { return w.contact(); },
                [&] { return w.filer(); },
                [&] { return w.subject_set() || fInvComp != -1 || bInvComp == 1 ? w.subject(true, false) : 0; },
                [&] { return w.sros(); },
                [&] { return w.text_if(elo_tag::periodOfReport, dPeriod); },
                [&] { return w.tail(); },
                [&] { return w.series_classes("e"); }});
  });
}

int qvxedgar::sf_subject_coreg(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::subcor, false, true, [&] {
    // Contact comes after the co-registrants here. The series go through sf_exser_data with just
    // the context set: this function opens no seriesClasses container and does not test for
    // records.
    return run({[&] { return flag_block(w, elo_tag::flag, {CONFIRM, RETURN, OVERRIDE}); },
                [&] { return w.submission_type(); },
                [&] { return w.filer(); },
                [&] { return w.tf(elo_tag::isN1orN3InvCompany, bIsN1N3Comp); },
                [&] { return w.subject_set() ? w.subject(false, false) : 0; },
                [&] { return w.coregs(); },
                [&] { return w.contact(); },
                [&] { return w.sros(); },
                [&] { return w.tail(); },
                [&] { return w.in_context(elo_tag::seriesClasses, [&] { return sf_exser_data(save); }); }});
  });
}

// The subject group family up to its SROs, shared by its fee form.
int qvxedgar::sf_subject_group_head(qvxedgar_save_data_s* save) const {
  // A second writer on the same save record continues the caller's state. It must run inside the
  // body of a frame, since it sets up neither a root nor an indent of its own.
  const writer w{*this, save};
  // Returns 0 or the first negative result, so the callers can use the whole head as one step of
  // their own list. A change here affects both sf_subject_group and sf_subject_group_fee.
  return run({[&] { return flag_block(w, elo_tag::flag, {CONFIRM, RETURN, OVERRIDE}); },
              [&] { return w.submission_type(); },
              [&] { return w.filer(); },
              [&] { return w.combo_form_types(); },
              [&] { return w.subject_set() || !Groups.empty() ? w.subject(false, true) : 0; },
              [&] { return w.contact(); },
              [&] { return w.sros(); }});
}

int qvxedgar::sf_subject_group(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::subgrp, false, false, [&] {
    // The rule 163, rule 433 and first filing flags appear when they are 1; there is no "false"
    // form of them in this family.
    return run({[&] { return sf_subject_group_head(save); },
                [&] { return w.true_if(elo_tag::rule163Flag, bRule163); },
                [&] { return w.true_if(elo_tag::rule433Flag, bRule433); },
                [&] { return w.true_if(elo_tag::firstFilingIssuingEntityFlag, bFirst); },
                [&] { return sf_depositor_data(save); },
                [&] { return w.tail(); }});
  });
}

int qvxedgar::sf_subject_group_fee(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::subgrpf, true, false, [&] {
    return run({[&] { return sf_subject_group_head(save); },
                [&] { return w.fee_table(); },
                [&] { return w.fee_exhibit(); },
                [&] { return w.tail(); },
                [&] {
                  // Offers are not part of this test, because fee_records(false) would not write
                  // them. A submission whose only fee content is an offering therefore gets no fee
                  // container here.
                  if (!sPayorCIK[0] && !sPayorCCC[0] && !sFeeAmount[0] && !sFeeBasis[0] && Offsets.empty()) return 0;
                  return w.fee_records(false);
                }});
  });
}

int qvxedgar::sf_subject_group_sc(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  return frame(w, elo_ns::subgrpsc, false, true, [&] {
    return run({[&] { return flag_block(w, elo_tag::flag, {CONFIRM, RETURN, OVERRIDE}); },
                [&] { return w.submission_type(); },
                [&] { return w.filer(); },
                [&] {
                  // Opens the block for a subject value, an investment company answer or a group
                  // name. These match the three parts written inside.
                  if (!w.subject_set() && fInvComp == -1 && bInvComp != 1 && Groups.empty()) return 0;
                  return w.container(elo_tag::subCompanyFiler, [&] {
                    // The block is spelled out because it differs from the subject helper: it has
                    // no IRS number, and the file number is handed on even when empty. The context
                    // again covers just the plain values, so group_names can set its own.
                    return run({[&] { return w.in_context(elo_tag::subCompanyFiler, [&] {
                                  return run({[&] { return w.text(elo_tag::filerId, sSubComCIK); },
                                              [&] { return w.text(elo_tag::fileNumber, sSubComNum); },
                                              [&] { return w.text(elo_tag::filerName, sSubComName); }});
                                }); },
                                [&] { return sf_inv_company_data(save, INV_COMPANY_SUBJECT); },
                                [&] { return w.group_names(); }});
                  });
                },
                [&] { return w.contact(); },
                [&] { return w.sros(); },
                [&] { return w.true_if(elo_tag::rule163Flag, bRule163); },
                [&] { return w.true_if(elo_tag::rule433Flag, bRule433); },
                [&] { return w.tail(); },
                [&] { return w.series_classes("m"); }});
  });
}

int qvxedgar::sf_section16(qvxedgar_save_data_s* save) const {
  const writer w{*this, save};
  // This family does not use frame, so it has to set up the save record itself. The value stays at
  // 1 for the rest of the save and is not put back at the end.
  save->write_all = 1;
  // The root has no prefix and no declarations, so the namespace is 0 both here and on the end tag
  // below.
  save->name_space = 0;
  save->indent = 0;
  save->context = 0;
  int result = sf_data_tag(save, "<edgarSubmission>", SF_TAG_LINE_AFTER);
  if (result < 0) return result;
  save->indent = 2;
  // The submission type comes before the live flag, the reverse of what frame does, and the flag
  // uses the testOrLive token.
  result = run({[&] { return w.submission_type(); },
                [&] { return w.live(elo_tag::testOrLive); },
                [&] {
                  // The contact names have no tokens: they are spelled here.
                  return w.container(elo_tag::pointOfContact, [&] {
                    // The three contact values are handed on without a test for empty text.
                    return run({[&] { return sf_data_element_named(save, "contactName", sConName); },
                                [&] { return sf_data_element_named(save, "contactPhoneNumber", sConPhone); },
                                [&] { return sf_data_element_named(save, "contactEmailAddress", sConEmail); }});
                  });
                },
                [&] { return w.tf(elo_tag::returnCopy, bRetCopy); },
                [&] { return sf_notifications_data_16(save); },
                [&] { return sf_documents_data_16(save); }});
  // A failure leaves the function before the end tag, as in frame. The indent must return to 0
  // before that tag, so that it lines up with the start line.
  if (result < 0) return result;
  save->indent = 0;
  save->element.set_element(elo_tag::end_of(elo_tag::edgarSubmission), 0);
  return sf_data_tag(save, SF_TAG_LINE_AFTER);
}

int qvxedgar::sf_submission(qvxedgar_save_data_s* save) const {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  // An unknown submission type counts as success with nothing written, so a result of 0 does not
  // prove that there is a submission element.
  if (!form) return 0;
  using member = int (qvxedgar::*)(qvxedgar_save_data_s*) const;
  // Maps the template name of a form to its writer. A new family needs a row here, or its forms
  // fall through to the final return with no output and no error.
  static const struct {
    const char* kind;
    member write;
  } kinds[] = {
      {"ABS_15GFiler", &qvxedgar::sf_abs15g},
      {"CoReg", &qvxedgar::sf_coreg},
      {"CoReg_Fee", &qvxedgar::sf_coreg_fee},
      {"CoReg_SC", &qvxedgar::sf_coreg_sc},
      {"CoReg_SC_Fee", &qvxedgar::sf_coreg_sc_fee},
      {"CoReg_Serial", &qvxedgar::sf_coreg_serial},
      {"CORRESP", &qvxedgar::sf_corresp},
      {"ModulesSegments", &qvxedgar::sf_modulesegments},
      {"Ownership", &qvxedgar::sf_ownership},
      {"SD", &qvxedgar::sf_sd},
      {"Section16", &qvxedgar::sf_section16},
      {"SingleFiler", &qvxedgar::sf_singlefiler},
      {"SingleFiler_SC", &qvxedgar::sf_singlefiler_sc},
      {"SingleFiler_SC_Fee", &qvxedgar::sf_singlefiler_sc_fee},
      {"Subject", &qvxedgar::sf_subject},
      {"Subject_Fee", &qvxedgar::sf_subject_fee},
      {"Subject_SC", &qvxedgar::sf_subject_sc},
      {"SubjectCoreg", &qvxedgar::sf_subject_coreg},
      {"SubjectGroup", &qvxedgar::sf_subject_group},
      {"SubjectGroup_Fee", &qvxedgar::sf_subject_group_fee},
      {"SubjectGroup_SC", &qvxedgar::sf_subject_group_sc},
  };
  // The whole name must match, upper and lower case included, so "CoReg" does not catch
  // "CoReg_Fee" and the order of the rows does not matter. The writer's result is returned
  // unchanged.
  for (const auto& k : kinds)
    if (std::strcmp(form->template_name, k.kind) == 0) return (this->*k.write)(save);
  return 0;  // "NMFP_Submission" and any other kind: no submission element
}
