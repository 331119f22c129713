"""Get Mail's pages of the stand-in filing site: the submission status page
(handler=submitquery) as a first HTML table whose rows link to their notice
pages, and the notice pages (handler=notice) holding "<PRE>\\n" and the
notice, or one of EDGAR's error texts. Steered by the scenario's words
"mail_rows" (rows of accession, form type, date, mode, status),
"mail_notices" (notice text by accession number), "mail_notice_all" (the
notice of every other number) and "mail_error" (an error text every notice
page shows)."""
import html


def mail_page(handler, fields, plan):
    """(status, page) for a Get Mail handler, or None for other handlers."""
    if handler == "submitquery":
        rows = plan.get("mail_rows", [])
        text = ("<html><body><table><tr><th>Accession Number</th><th>Form Type</th><th>Date</th>"
                "<th>Mode</th><th>Status</th></tr>")
        for accession, form, date, mode, status in rows:
            text += ('<tr><td><A HREF="/servlet/MultiHandlerServlet?handler=notice&amp;acc=%s">%s</A></td>'
                     "<td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>"
                     % (accession, accession, form, date, mode, status))
        return 200, text + "</table></body></html>"
    if handler == "notice":
        if plan.get("mail_error"):
            return 200, "<html><body><H3>" + plan["mail_error"] + "</H3></body></html>"
        accession = fields.get("acc", [""])[0]
        notice = plan.get("mail_notices", {}).get(accession, plan.get("mail_notice_all"))
        if notice is None:
            return 200, "<html><body>No Submissions Are Available</body></html>"
        return 200, "<html><body><PRE>\n" + html.escape(notice, quote=False) + "</PRE></body></html>"
    return None
