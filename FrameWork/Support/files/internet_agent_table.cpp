// User-agent templates of the internet session, by Windows version code.
// "XX" stands for the application's identity, "YY" for the platform suffix.
#include "FrameWork/Support/files/internet_detail.h"

namespace internet::detail {

const agent_template agent_templates[] = {
    {14, "Mozilla/5.0 (Windows NT 10.0YY; Trident/7.0; rv:11.0) like Gecko",
     "Mozilla/5.0 (compatible; XX; Windows NT 10.0YY)"},
    {13, "Mozilla/5.0 (Windows NT 10.0YY; Trident/7.0; rv:11.0) like Gecko",
     "Mozilla/5.0 (compatible; XX; Windows NT 10.0YY)"},
    {12, "Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko",
     "Mozilla/5.0 (compatible; XX; Windows NT 6.3YY)"},
    {11, "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2)", "Mozilla/5.0 (compatible; XX; Windows NT 6.2YY)"},
    {10, "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1)", "Mozilla/5.0 (compatible; XX; Windows NT 6.1YY)"},
    {9, "Mozilla/5.0 (compatible; MSIE 8.0; Windows NT 6.0)", "Mozilla/5.0 (compatible; XX; Windows NT 6.0YY)"},
    {8, "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)", "Mozilla/5.0 (compatible; XX; Windows NT 5.1YY)"},
    {7, "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2)", "Mozilla/5.0 (compatible; XX; Windows NT 5.2YY)"},
    {0, "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT)", "Mozilla/5.0 (compatible; XX; Windows NTYY)"},
};

}  // namespace internet::detail
