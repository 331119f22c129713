// Users, groups and the machine's names as the operating system knows them:
// the password and group databases, the host name and its DNS form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

uint32_t real_user_id();
uint32_t effective_user_id();

// The account name and the display name (the GECOS field up to its first
// comma) of a user id; false, with the last error set, when there is none.
bool user_of_id(uint32_t uid, std::string* name, std::string* display_name);
// The same for the process's own (real) user.
bool own_user(std::string* name, std::string* display_name);
// The answer the local account file gives when the name service would read
// it first: true when the service configuration (nsswitch.conf's text) lists
// "files" first for passwd, with no action after it.
bool passwd_files_come_first(std::string_view nsswitch);
// The first entry of uid in an account file's text (passwd(5) lines), with
// the name and the whole GECOS field; false when it is not there, or when a
// line before it is one the file service could read otherwise (a "+"/"-"
// compat entry, leading blanks, a field count other than seven, an id that
// is not a plain number): the service is asked then.
bool account_in_passwd_text(std::string_view text, uint32_t uid, std::string* name, std::string* gecos);
// A user id or group id by account name; false when there is no such account.
bool user_id_of_name(const char* name, uint32_t* uid);
bool group_id_of_name(const char* name, uint32_t* gid);
bool group_of_id(uint32_t gid, std::string* name);
// True when the calling process holds the group (effective or supplementary).
bool caller_in_group(uint32_t gid);
// Gives up the process's identity for good and becomes the user and group
// (no supplementary groups): a child that must act as another user, as the
// tests of per-user services need. Only root may; false otherwise.
bool become_user(uint32_t uid, uint32_t gid);

// The host name as gethostname gives it; false with the last error set.
bool host_name(std::string* name);
// The fully qualified DNS name of this host (the host name when it carries
// a domain, else the resolver's canonical name); false when unknown.
bool host_dns_name(std::string* name);

// The running kernel: its name ("Linux"), release ("6.8.0-45-generic") and
// machine ("x86_64").
bool kernel_release(std::string* system, std::string* release, std::string* machine);

}  // namespace platform
