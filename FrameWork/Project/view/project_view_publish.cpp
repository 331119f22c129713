// The project view's publishing commands: Update Fields, Publish HTML Help
// with the interactive options, Publish/Update Web and Create Website
// Sitemap, each through one publish object; after an upload or a sitemap
// the entries' file data are refreshed.
#include "FrameWork/Project/publish/publish.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The file data of every entry read again, the view redrawn.
int publish_view_refresh(project_view* view) { return view->view_refresh(0, nullptr); }

}  // namespace

int project_view::document_field_update() {
  publish run;
  run.update_fields();
  return 0;
}

int project_view::project_publish_html_help() {
  publish run;
  return run.html_help(nullptr);
}

int project_view::project_publish_web() {
  publish run;
  if (const int rc = run.web_via_ftp(); rc < 0) return rc;
  return publish_view_refresh(this);
}

int project_view::project_publish_sitemap() {
  publish run;
  if (const int rc = run.create_sitemap(); rc < 0) return rc;
  return publish_view_refresh(this);
}
