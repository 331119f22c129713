// SGML Objects as script handles: the strict look-up's checks of the object
// and its parts, and releases that free what the object owns while lent
// objects stay alive.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

class SgmlObjectHandles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sgml::script_register(); }

  // A new object bound to a text, registered as the script's own.
  static sgml_object* registered_object(script& s, const char* text) {
    auto* object = new sgml_object();
    object->access = new sgml_access();
    int offset = sgml::copy_source_text(object, text);
    EXPECT_GE(offset, 0);
    EXPECT_GE(object->access->set_string(object->source_pool->get_string_pointer(offset)), 0);
    EXPECT_EQ(s.register_object(object, static_cast<int>(sgml::SOT_SGML_OBJECT), 0, 0), 0);
    return object;
  }
};

TEST_F(SgmlObjectHandles, TheStrictLookUpChecksTheObjectAndItsParts) {
  script s;
  sgml_object* object = registered_object(s, "<p>a</p>");
  int failure = 0;
  EXPECT_EQ(sgml::script_find_sgml_object(&s, object, &failure), object);

  // A handle of another kind at the same address is not the object.
  alignas(16) char other[64] = {};
  ASSERT_EQ(s.register_object(other, static_cast<int>(sgml::SOT_DTD_OBJECT), 0, 1), 0);
  EXPECT_EQ(sgml::script_find_sgml_object(&s, other, &failure), nullptr);
  EXPECT_EQ(failure, static_cast<int>(0x80000006u));
  EXPECT_STREQ(s.last_error_text, "Invalid SGML Object Handle");

  // Broken parts of a sound object: the edit object, then the pool.
  struct broken_case {
    void (*spoil)(sgml_object*, void* junk);
    const char* text;
  };
  alignas(16) static char junk[8192];
  const broken_case cases[] = {
      {[](sgml_object* o, void* j) { o->edit = static_cast<edit_data_exchange*>(j); }, "Invalid Edit Object Reference"},
      {[](sgml_object* o, void* j) { o->source_pool = static_cast<xStringPool*>(j); }, "Invalid Pool Object Reference"},
  };
  for (const broken_case& broken : cases) {
    edit_data_exchange* kept_edit = object->edit;
    xStringPool* kept_pool = object->source_pool;
    broken.spoil(object, junk);
    failure = 0;
    EXPECT_EQ(sgml::script_find_sgml_object(&s, object, &failure), nullptr);
    EXPECT_EQ(failure, static_cast<int>(0x8A000006u));
    EXPECT_STREQ(s.last_error_text, broken.text);
    object->edit = kept_edit;
    object->source_pool = kept_pool;
  }
  EXPECT_EQ(sgml::script_find_sgml_object(&s, object, &failure), object);
  EXPECT_EQ(s.release_object(object), 0);
  EXPECT_EQ(sgml::script_find_sgml_object(&s, object, &failure), nullptr);
  EXPECT_EQ(failure, static_cast<int>(0x80000006u));
}

TEST_F(SgmlObjectHandles, ReleasesLeaveLentObjectsAlive) {
  script s;
  // An object bound to an edit object the script holds.
  auto* edit = new edit_data_exchange();
  auto* object = new sgml_object();
  object->access = new sgml_access();
  object->edit = edit;
  ASSERT_EQ(s.register_object(object, static_cast<int>(sgml::SOT_SGML_OBJECT), 0, 0), 0);
  EXPECT_EQ(s.release_object(object), 0);
  EXPECT_EQ(edit_data_exchange::is_valid_class(edit), 1);
  delete edit;

  // A DTD lent by an SGML Object: releasing the lent handle frees nothing.
  sgml_object* owner = registered_object(s, "<p>b</p>");
  dtd* vocabulary = owner->access->get_dtd();
  ASSERT_NE(vocabulary, nullptr);
  ASSERT_EQ(s.register_object(vocabulary, static_cast<int>(sgml::SOT_DTD_OBJECT), 0, SL_HANDLE_NOT_OWNED), 0);
  EXPECT_EQ(sgml::script_find_dtd_object(&s, vocabulary), vocabulary);
  EXPECT_EQ(s.release_object(vocabulary), 0);
  EXPECT_EQ(owner->access->get_dtd(), vocabulary);
  int failure = 0;
  EXPECT_EQ(sgml::script_find_sgml_object(&s, owner, &failure), owner);
  // The owner goes with the script.
}

TEST_F(SgmlObjectHandles, TheXbrlLookUpChecksTheModelAndTheReleaseFreesIt) {
  script s;
  auto* model = new xbrl_model();
  ASSERT_EQ(s.register_object(model, static_cast<int>(sgml::SOT_XBRL_OBJECT), -1, 0), 0);
  int failure = 0;
  EXPECT_EQ(sgml::script_find_xbrl_object(&s, model, &failure), model);
  // A model handle of another kind, and a registered block that is no model.
  alignas(16) static char junk[sizeof(xbrl_model)] = {};
  ASSERT_EQ(s.register_object(junk, static_cast<int>(sgml::SOT_XBRL_OBJECT), -1, 1), 0);
  const void* refused[] = {junk, &s};
  for (const void* handle : refused) {
    failure = 0;
    EXPECT_EQ(sgml::script_find_xbrl_object(&s, const_cast<void*>(handle), &failure), nullptr);
    EXPECT_EQ(failure, static_cast<int>(0x80000006u));
    EXPECT_STREQ(s.last_error_text, "Invalid XBRL Object Handle");
  }
  // The release frees the model (the sanitizer build sees a leak else).
  EXPECT_EQ(s.release_object(model), 0);
  EXPECT_EQ(sgml::script_find_xbrl_object(&s, model, &failure), nullptr);
}

}  // namespace
