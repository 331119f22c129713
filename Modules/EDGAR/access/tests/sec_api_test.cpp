// The EDGAR Next API client against the stand-in: the checks that keep a
// request from going out, the replies' states and messages, the submission
// paths and headers, and what a dropped connection leaves.
#include "Modules/EDGAR/access/sec_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Modules/EDGAR/access/tests/progress_recorder.h"

namespace {

class sec_api_test : public api_test {};

// What a call needs that the settings do not give.
struct check_case {
  const char* name;
  const char* filer;   // a token name of the stand-in, "" for none, else the text itself
  const char* user;
  bool end_point;
  int call;            // 0 status, 1 filer account, 2 enrolment, 3 status (several) with no body
  const char* error;
};

std::string token_for(edgar_stand_in* server, const char* name) {
  const std::string wanted = name;
  if (wanted == "filer" || wanted == "user" || wanted == "expired" || wanted == "plain") return server->token(wanted);
  return wanted;
}

TEST_F(sec_api_test, ChecksFailBeforeAnythingIsSent) {
  // The return value and the state are the same in all these cases; only the message tells which
  // check failed. The malformed tokens include one with its dots in place but nothing before the
  // first.
  const check_case cases[] = {
      {"no filer token", "", "user", true, 0, "No Filer Token set."},
      {"no user token for a user call", "filer", "", true, 1, "No User Token set."},
      {"no end point", "filer", "user", false, 0, "No API end point set."},
      {"filer token without a dot", "abcdef", "user", true, 0, "Filer token is not valid JSON Web Token."},
      {"filer header empty", ".e30.c2ln", "user", true, 0, "Filer token is not valid JSON Web Token."},
      {"expired filer token", "expired", "user", true, 0, "Filer token is expired."},
      {"user token without a dot", "filer", "xyz", true, 1, "User token is not valid JSON Web Token."},
      {"expired user token", "filer", "expired", true, 1, "User token is expired."},
      {"enrolment without user token", "filer", "", true, 2, "No User Token set."},
      {"status of several with an empty body", "filer", "user", true, 3, "Body required for this command."},
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case. An unchanged count afterwards is the proof that the check came
    // before the sending.
    const size_t before = request_count();
    sec_api api;
    api.set_filer_token(token_for(server, c.filer).c_str());
    api.set_user_token(token_for(server, c.user).c_str());
    api.set_end_point(c.end_point ? server->end_point().c_str() : "");
    int result = 0;
    switch (c.call) {
      case 0: result = api.run_system_status(); break;
      case 1: result = api.run_filer_account("0000123456"); break;
      case 2: result = api.run_enrollment("{\"users\":[]}"); break;
      default: result = api.run_submission_status_multiple(""); break;
    }
    EXPECT_EQ(result, ERROR_EOD);
    EXPECT_EQ(api.get_state(), SEC_API_CHECK_FAILED);
    EXPECT_EQ(error_message(api), c.error);
    EXPECT_EQ(request_count(), before);
  }
}

TEST_F(sec_api_test, OverlongPathOrVerbIsRefusedUnsent) {
  const size_t before = request_count();
  sec_api api;
  aim(&api);
  EXPECT_EQ(api.run_raw(("/" + std::string(255, 'a')).c_str(), "GET", 0, nullptr, nullptr), ERROR_OVERFLOW);
  // A client used again needs reset() first, because the authorization of earlier calls would
  // otherwise stay with it.
  api.reset();
  aim(&api);
  EXPECT_EQ(api.run_raw("/status", std::string(32, 'G').c_str(), 0, nullptr, nullptr), ERROR_OVERFLOW);
  api.reset();
  aim(&api);
  EXPECT_EQ(api.run_raw(("/" + std::string(254, 'a')).c_str(), "GET", 0, nullptr, nullptr), 0);
  // The call itself returned 0: the return value tells whether an answer was received and could be
  // read, and a refusal by the server shows in the response code and the state.
  EXPECT_EQ(api.get_response_code(), 404);
  EXPECT_EQ(request_count(), before + 1);
}

TEST_F(sec_api_test, TokenWithoutExpiryPassesAndHeadersAgreeWithTheJwtLibrary) {
  sec_api api;
  aim(&api);
  // Must follow aim(), which has set the usual token already.
  api.set_filer_token(server->token("plain").c_str());
  ASSERT_EQ(api.run_system_status(), 0);
  EXPECT_EQ(api.get_state(), SEC_API_DONE);
  EXPECT_EQ(member(last_request(), "obj.token_headers[0].typ"), "JWT");
  // member() gives "<missing>" for an element that is not in the recorded line, so here the token
  // had no expiry at all and still passed the check.
  EXPECT_EQ(member(last_request(), "obj.token_headers[0].expiresAt"), "<missing>");

  sec_api both;
  aim(&both);
  // A filer account call sends both tokens, the filer's first, so the user token is at index 1 in
  // the recorded headers.
  ASSERT_EQ(both.run_filer_account("0000123456"), 0);
  json header;
  ASSERT_GE(header.load_jwt_header(server->token("user").c_str()), 0);
  char message[JSON_MESSAGE_SIZE], expiry[128] = {};
  header.get_string_value(header.get_element_using_object_notation("obj.expiresAt", message, sizeof message), expiry,
                          sizeof expiry);
  EXPECT_EQ(member(last_request(), "obj.token_headers[1].expiresAt"), expiry);
}

// Replies and the state, code and message they leave.
struct reply_case {
  const char* name;
  const char* scenario;
  int state;
  int code;
  const char* message;
};

// All four calls return 0, the refused ones too, so a caller has to look at the state. A 204
// counts as an HTTP error although its code is in the success range, because there is no content
// to read.
TEST_F(sec_api_test, RepliesSetStateCodeAndMessage) {
  const reply_case cases[] = {
      {"ok", "{}", SEC_API_DONE, 200, "EDGAR is open"},
      {"no content", "{\"status\": 204}", SEC_API_HTTP_ERROR, 204, "No content returned."},
      {"not found with message", "{\"status\": 404, \"message\": \"No such filer\"}", SEC_API_HTTP_ERROR, 404,
       "No such filer"},
      {"bad request", "{\"status\": 400, \"message\": \"Bad body\"}", SEC_API_HTTP_ERROR, 400, "Bad body"},
  };
  for (const reply_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be set before the call, as it shapes the answer to it.
    server->set_scenario(c.scenario);
    sec_api api;
    aim(&api);
    EXPECT_EQ(api.run_system_status(), 0);
    EXPECT_EQ(api.get_state(), c.state);
    EXPECT_EQ(api.get_response_code(), c.code);
    EXPECT_EQ(error_message(api), c.message);
  }
}

// One body is JSON broken off inside an array, the other is empty. Both make the call itself fail,
// unlike an HTTP error, which returns 0. A body with no JSON in it at all is a different case,
// covered by the status text test below.
TEST_F(sec_api_test, HostileRepliesGiveTheBadReplyState) {
  const char* scenarios[] = {"{\"raw\": \"{\\\"open\\\": [1, 2\"}", "{\"raw\": \"\"}"};
  for (const char* scenario : scenarios) {
    SCOPED_TRACE(scenario);
    server->set_scenario(scenario);
    sec_api api;
    aim(&api);
    EXPECT_LT(api.run_system_status(), 0);
    EXPECT_EQ(api.get_state(), SEC_API_BAD_REPLY);
    EXPECT_NE(error_message(api), "");
  }
}

// The fuzz target of the replies hands them over without a connection: a
// reply taken so reads as the same reply received over the wire.
TEST_F(sec_api_test, ATakenReplyReadsAsTheSameReplyReceived) {
  const char* scenarios[] = {"{}", "{\"status\": 404, \"message\": \"No such filer\"}", "{\"status\": 204}",
                             "{\"raw\": \"<html>not json</html>\"}", "{\"raw\": \"{\\\"open\\\": [1, 2\"}"};
  for (const char* scenario : scenarios) {
    SCOPED_TRACE(scenario);
    server->set_scenario(scenario);
    sec_api received;
    aim(&received);
    // The result is left unchecked because some of these scenarios make the call fail; what counts
    // is that both clients end up alike.
    received.run_system_status();
    const std::string body = received.get_raw_result();
    sec_api taken;
    // Pointer and length are handed over together, so the empty body of the 204 goes the same way
    // as the others.
    taken.take_reply(received.get_response_code(), body.data(), body.size());
    EXPECT_EQ(taken.get_state(), received.get_state());
    EXPECT_EQ(taken.get_response_code(), received.get_response_code());
    EXPECT_EQ(error_message(taken), error_message(received));
    // Compares only whether there is a document, since each client holds its own and the pointers
    // differ.
    EXPECT_EQ(taken.get_json() != nullptr, received.get_json() != nullptr);
    EXPECT_STREQ(taken.get_raw_result(), received.get_raw_result());
  }
}

// A 50 MB answer passes the transfer's size bound: the transfer fails and
// nothing of it is kept.
TEST_F(sec_api_test, OversizedReplyIsCutOffUnread) {
  server->set_scenario("{\"big_mb\": 50}");
  sec_api api;
  aim(&api);
  EXPECT_LT(api.run_system_status(), 0);
  // The state does not move past "under way", because no complete answer came in. A dropped
  // connection and an unreachable host leave the same state.
  EXPECT_EQ(api.get_state(), SEC_API_UNDER_WAY);
  EXPECT_NE(error_message(api), "");
  // With nothing kept the result is an empty string, not a null pointer, so it can be used as text
  // directly.
  EXPECT_STREQ(api.get_raw_result(), "");
}

// A body without any JSON is no bad reply: the call succeeds, the text is kept as received and the
// message comes from the response code.
TEST_F(sec_api_test, ReplyWithoutJsonElementsTakesTheStatusText) {
  server->set_scenario("{\"raw\": \"<html>not json</html>\"}");
  sec_api api;
  aim(&api);
  EXPECT_EQ(api.run_system_status(), 0);
  EXPECT_EQ(api.get_state(), SEC_API_DONE);
  EXPECT_EQ(error_message(api), "Request succeeded.");  // the status text of 200
  EXPECT_STREQ(api.get_raw_result(), "<html>not json</html>");
}

TEST_F(sec_api_test, WrongTokensAreForbidden) {
  sec_api api;
  aim(&api);
  // Both setters must come after aim(), which would put the usual tokens back.
  api.set_filer_token(server->token("plain").c_str());
  api.set_user_token("");
  // A user call with the user token forced empty fails the check; the raw
  // call sends the filer token alone to a route that wants both.
  ASSERT_EQ(api.run_raw("/fm/0000123456", "GET", 0, nullptr, nullptr), 0);
  EXPECT_EQ(api.get_state(), SEC_API_HTTP_ERROR);
  EXPECT_EQ(api.get_response_code(), 403);
  EXPECT_EQ(error_message(api), "Forbidden");
}

// The user token is not sent, but it must be set all the same: without it the check refuses the
// enrolment, as the table of failed checks shows.
TEST_F(sec_api_test, EnrollmentSendsOnlyTheFilerToken) {
  sec_api api;
  aim(&api);
  ASSERT_EQ(api.run_enrollment("{\"users\": [\"a@example.com\"]}"), 0);
  EXPECT_EQ(api.get_state(), SEC_API_DONE);
  const std::string line = last_request();
  // Compared as a whole, so a user token appended after a comma would fail here.
  EXPECT_EQ(member(line, "obj.authorization[0]"), "Bearer " + server->token("filer"));
  EXPECT_EQ(member(line, "obj.method"), "POST");
  EXPECT_EQ(member(line, "obj.path"), "/fm/enrollment");
  EXPECT_EQ(member(line, "obj.accept"), "application/json");
}

TEST_F(sec_api_test, CallsGoToTheirPaths) {
  sec_api api;
  aim(&api);
  ASSERT_EQ(api.run_cred_verify("0000123456"), 0);
  EXPECT_EQ(member(last_request(), "obj.path"), "/fm/0000123456/verify");
  // The verify reply carries the answer to this question. Asked after another kind of reply, as
  // below, the reader gives ERROR_SYNTAX, and before any request ERROR_CONDITION.
  EXPECT_EQ(api.get_can_file(), 1);
  api.reset();
  aim(&api);
  ASSERT_EQ(api.run_submission_status_single("0000123456-27-000001"), 0);
  EXPECT_EQ(member(last_request(), "obj.path"), "/submission/0000123456-27-000001/status");
  EXPECT_EQ(api.get_can_file(), ERROR_SYNTAX);
  api.reset();
  aim(&api);
  ASSERT_EQ(api.run_submission_status_multiple("{\"accessionNumbers\": [\"0000123456-27-000001\"]}"), 0);
  EXPECT_EQ(member(last_request(), "obj.path"), "/submission/status");
  char number[64] = {};
  // Elements of the reply are addressed by path, with "obj" as the root and indices from 0.
  api.get_reply_string("obj.responses[0].accessionNumber", number, sizeof number);
  EXPECT_STREQ(number, "0000123456-27-000001");
}

// Without reset() the second request carries the filer token in two Authorization headers, the one
// of the first call and its own. Index 1 is that second header, and it is gone again after reset()
// and aim().
TEST_F(sec_api_test, AuthorizationAccumulatesWithoutReset) {
  sec_api api;
  aim(&api);
  ASSERT_EQ(api.run_raw("/status", "GET", 0, nullptr, nullptr), 0);
  EXPECT_EQ(member(last_request(), "obj.authorization[1]"), "<missing>");
  ASSERT_EQ(api.run_raw("/status", "GET", 0, nullptr, nullptr), 0);
  EXPECT_EQ(member(last_request(), "obj.authorization[1]"), "Bearer " + server->token("filer"));
  api.reset();
  aim(&api);
  ASSERT_EQ(api.run_raw("/status", "GET", 0, nullptr, nullptr), 0);
  EXPECT_EQ(member(last_request(), "obj.authorization[1]"), "<missing>");
}

TEST_F(sec_api_test, RawCallSendsExtraHeadersAndUserToken) {
  sec_api api;
  aim(&api);
  // The third argument 1 adds the user token, joined to the filer token by a comma within a single
  // header; 0 sends the filer token alone. The extra header text brings its own line end.
  ASSERT_EQ(api.run_raw("/fm/0000123456", "GET", 1, "X-Stand-In-Extra: seen\r\n", nullptr), 0);
  EXPECT_EQ(api.get_state(), SEC_API_DONE);
  EXPECT_EQ(member(last_request(), "obj.extra"), "seen");
  EXPECT_EQ(member(last_request(), "obj.authorization[0]"),
            "Bearer " + server->token("filer") + "," + server->token("user"));
  api.reset();
  aim(&api);
  // An empty text for the extra headers adds none, just like the null pointer in other tests.
  ASSERT_EQ(api.run_raw("/status", "GET", 0, "", nullptr), 0);
  EXPECT_EQ(member(last_request(), "obj.extra"), "<missing>");
}

// A submission file in the temporary folder, open for reading.
struct submission_file {
  // The name depends on the process id only, so just one object may exist at a time within a
  // process. It has to outlive the run_submit call that reads from its handle.
  explicit submission_file(const std::string& text) {
    path = (std::filesystem::temp_directory_path() / ("edgar-submission-" + std::to_string(::getpid()) + ".xml")).string();
    // Binary mode keeps the bytes as given, since the tests compare the body received with this
    // text. The file is closed, and so written out, before it is opened again for reading.
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    handle = file::open(path.c_str(), 0);
  }
  ~submission_file() {
    // The handle is closed before the file is removed.
    file::close(handle);
    std::filesystem::remove(path);
  }
  std::string path;
  HANDLE handle;
};

struct submit_case {
  const char* form_type;
  int live;
  const char* path;
};

TEST_F(sec_api_test, SubmissionRecordChoosesItsPath) {
  // The form type must be "BULK" in exactly these capitals, as "bulk" goes to the single path.
  // Only the value 1 means live: 2 goes to the test path.
  const submit_case cases[] = {{"BULK", 1, "/submission/bulk/live"},
                               {"BULK", 0, "/submission/bulk/test"},
                               {"bulk", 1, "/submission/single/live"},
                               {"10-K", 2, "/submission/single/test"}};
  // One handle serves all four cases, and each expects the whole text as its body, although the
  // case before has already read the file to its end.
  submission_file submission("<edgarSubmission>stand-in</edgarSubmission>");
  for (const submit_case& c : cases) {
    SCOPED_TRACE(c.path);
    // Zeroed, so that the posted mark and the two times checked below can only come from
    // run_submit.
    qvxedgar_submit_s record{};
    record.file = submission.handle;
    std::snprintf(record.form_type, sizeof record.form_type, "%s", c.form_type);
    record.live = c.live;
    sec_api api;
    aim(&api);
    ASSERT_EQ(api.run_submit(&record), 0);
    EXPECT_EQ(api.get_state(), SEC_API_DONE);
    const std::string line = last_request();
    EXPECT_EQ(member(line, "obj.path"), c.path);
    // The login CIK is taken from the preferences' agent CIK, not from the record.
    EXPECT_EQ(member(line, "obj.login_cik"), "0000123456");
    EXPECT_EQ(member(line, "obj.body"), "<edgarSubmission>stand-in</edgarSubmission>");
    EXPECT_EQ(record.posted, 1);
    EXPECT_NE(record.begin_time[0], 0);
    EXPECT_NE(record.complete_time[0], 0);
    char locator[64] = {};
    EXPECT_GE(api.get_locator(locator, sizeof locator), 0);
    EXPECT_NE(locator[0], 0);
  }
}

TEST_F(sec_api_test, PreparedFileFormTakesItsArguments) {
  submission_file submission("<edgarSubmission/>");
  sec_api api;
  aim(&api);
  // This form has no record to report into, so the results are read from the client afterwards.
  ASSERT_EQ(api.run_submit(submission.handle, 1, 1), 0);
  EXPECT_EQ(member(last_request(), "obj.path"), "/submission/bulk/live");
  char tracking[64] = {};
  api.get_tracking(tracking, sizeof tracking);
  // The stand-in numbers its submissions; earlier tests may have filed.
  EXPECT_EQ(std::string(tracking).rfind("TRK-", 0), 0u) << tracking;
  // Four characters of "TRK-" and six for the number.
  EXPECT_EQ(std::strlen(tracking), 10u) << tracking;
}

TEST_F(sec_api_test, WithoutAgentCikTheStandInRefusesTheSubmission) {
  // With an empty agent CIK the client leaves the login header out but does not refuse by itself.
  // The submission goes out, the call returns 0 and the refusal shows in the state and the
  // message.
  edgar_prefs::preferences().agent_cik[0] = 0;
  submission_file submission("<edgarSubmission/>");
  sec_api api;
  aim(&api);
  ASSERT_EQ(api.run_submit(submission.handle, 0, 0), 0);
  EXPECT_EQ(member(last_request(), "obj.login_cik"), "<missing>");
  EXPECT_EQ(api.get_state(), SEC_API_HTTP_ERROR);
  EXPECT_EQ(error_message(api), "X-EDGAR-LOGIN-CIK header required");
}

// The call fails, yet posted is 1 while the completion time stays empty. Together they tell a
// caller that the body has left and may have been received, so that sending it again could file it
// twice.
TEST_F(sec_api_test, DroppedConnectionAfterTheBodyMarksThePost) {
  server->set_scenario("{\"drop_after_body\": true}");
  submission_file submission("<edgarSubmission>dropped</edgarSubmission>");
  qvxedgar_submit_s record{};
  // The live field keeps its zero, so this is a test filing.
  record.file = submission.handle;
  std::snprintf(record.form_type, sizeof record.form_type, "10-K");
  sec_api api;
  aim(&api);
  EXPECT_LT(api.run_submit(&record), 0);
  EXPECT_EQ(api.get_state(), SEC_API_UNDER_WAY);
  EXPECT_EQ(record.posted, 1);
  EXPECT_EQ(record.complete_time[0], 0);
  EXPECT_NE(error_message(api), "");
  EXPECT_EQ(member(last_request(), "obj.body"), "<edgarSubmission>dropped</edgarSubmission>");
}

TEST_F(sec_api_test, UnreachableHostStaysUnderWayWithTheTransportText) {
  sec_api api;
  // No listener is expected on port 1, so the connection fails. The state shows that the checks
  // had passed before that; otherwise it would be SEC_API_CHECK_FAILED.
  api.set_end_point("localhost:1");
  EXPECT_LT(api.run_system_status(), 0);
  EXPECT_EQ(api.get_state(), SEC_API_UNDER_WAY);
  EXPECT_NE(error_message(api), "");
}

// "API URL" and "API Rate Limit" of the application's settings file.
TEST_F(sec_api_test, SettingsFileGivesHostAndWait) {
  const std::filesystem::path settings_file = server->folder / "application.ini";
  // A copy of the text, as the record's own is overwritten in the next statement.
  const std::string saved_name = support::app()->ini_name;
  support::set_record_text(support::app()->ini_name, settings_file.string());
  struct file_case {
    const char* text;
    const char* end_point;  // "" for the built-in host
    uint64_t wait;
  };
  const std::string stand_in = server->end_point();
  // 0x1F4 is 256 + 240 + 4 = 500. A limit of 64, one that is no number and one that is absent all
  // end at 100. The last case has its URL under another section, where it is not looked for.
  const file_case cases[] = {
      {"[EDGAR API Options]\r\nAPI URL=STAND_IN\r\nAPI Rate Limit=0x1F4\r\n", "STAND_IN", 500},
      {"[EDGAR API Options]\r\nAPI Rate Limit=64\r\n", "", 100},
      {"[EDGAR API Options]\r\nAPI Rate Limit=fast\r\n", "", 100},
      {"[Other]\r\nAPI URL=elsewhere\r\n", "", 100},
  };
  // No case expects 200, so a wait time that was never set from the file would be noticed.
  sec_api::wait_time = 200;
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    const size_t at = text.find("STAND_IN");
    if (at != std::string::npos) text.replace(at, 8, stand_in);
    // Each case overwrites the file, and the temporary stream closes it before it is read.
    std::ofstream(settings_file, std::ios::binary) << text;
    char host[128] = {};
    ASSERT_EQ(sec_api::get_api_endpoint(host), 0);
    EXPECT_EQ(std::string(host), c.end_point[0] ? stand_in : std::string("api.edgarfiling.sec.gov"));
    sec_api api;
    // wait_time is a static member shared by all clients, and it must match the file once a client
    // has been constructed.
    EXPECT_EQ(sec_api::wait_time, c.wait);
    if (c.end_point[0]) {
      ASSERT_EQ(api.run_system_status(), 0);
      EXPECT_EQ(api.get_state(), SEC_API_DONE);
    }
  }
  // Both values outlive the test, the wait time as a static and the settings name in the
  // application record, so they are put back for the tests that follow.
  sec_api::wait_time = 200;
  support::set_record_text(support::app()->ini_name, saved_name);
}

// What the progress window is told: the call's message, and for a
// submission the send's end; nothing for an answer from the cache.
TEST_F(sec_api_test, ProgressMessages) {
  progress_recorder window;
  sec_api api;
  aim(&api);
  api.set_progress(&window);
  ASSERT_EQ(api.run_system_status(), 0);
  EXPECT_EQ(window.messages.front(), "Checking EDGAR Status...");

  qvxedgar_submit_s record{};
  submission_file submission("<edgarSubmission/>");
  record.file = submission.handle;
  // A recorder of its own, so that the first message in it belongs to the submission and not to
  // the status call.
  progress_recorder sending;
  api.reset();
  aim(&api);
  api.set_progress(&sending);
  ASSERT_EQ(api.run_submit(&record), 0);
  EXPECT_EQ(sending.messages.front(), "Sending Submission...");
  EXPECT_TRUE(sending.saw_message("File Send Complete"));
  // (The HTTP layer may report its own state after it.)
  EXPECT_NE(std::find(sending.submessages.begin(), sending.submessages.end(), "Reading Response..."),
            sending.submessages.end());

  // Turns on the answer cache for the rest of this test. The first verify call is sent and its
  // answer stored; the second, with the same CIK, is answered from there.
  edgar_prefs::preferences().api_cache_override = 300;
  api.reset();
  aim(&api);
  ASSERT_EQ(api.run_cred_verify("0000123456"), 0);  // stored
  progress_recorder cached;
  // Resetting the client does not empty the cache, which is what the unchanged request count below
  // relies on.
  api.reset();
  aim(&api);
  api.set_progress(&cached);
  const size_t before = request_count();
  ASSERT_EQ(api.run_cred_verify("0000123456"), 0);
  EXPECT_EQ(request_count(), before);
  EXPECT_TRUE(cached.messages.empty());
}

// The readers may be called on a client that has sent nothing: they give an error code, a null
// document or an empty text.
TEST_F(sec_api_test, ReadersBeforeAnyRequest) {
  sec_api api;
  EXPECT_EQ(api.get_response_code(), ERROR_EOD);
  EXPECT_EQ(api.get_json(), nullptr);
  EXPECT_STREQ(api.get_raw_result(), "");
  EXPECT_EQ(api.get_can_file(), ERROR_CONDITION);
  // Filled with "x" beforehand, to show that the buffer is emptied and not just left alone.
  char locator[32] = "x";
  EXPECT_EQ(api.get_locator(locator, sizeof locator), 0);
  EXPECT_STREQ(locator, "");
}

}  // namespace
