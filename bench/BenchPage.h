// A large ASP/HTML page for the benchmarks: thousands of tags, server-script blocks, lists and forms.
#pragma once

#include <QString>

namespace bench {

inline QString MakeLargePage(qsizetype targetBytes = 5 * 1024 * 1024) {
    const QString head = QStringLiteral(
        "<%@ Language=VBScript %>\r\n<html>\r\n<head>\r\n<title>Orders</title>\r\n"
        "<meta name=\"keywords\" content=\"orders, list\">\r\n<link rel=\"stylesheet\" href=\"site.css\">\r\n"
        "<script language=\"JavaScript\">\r\nfunction check(f) { return f.name.value != \"\"; "
        "}\r\n</script>\r\n"
        "</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n");
    const QString block = QStringLiteral(
        "<h2>Section %1</h2>\r\n<p>Some <b>bold</b> and <i>italic</i> text with a <a "
        "href=\"page%1.asp\">link</a>."
        "</p>\r\n<%\r\nSet MyRs = MyConn.Execute(\"SELECT * FROM Orders WHERE ID = %1\")\r\nDo While Not "
        "MyRs.EOF\r\n"
        "  Response.Write MyRs(\"Name\") & \"<br>\"\r\n  MyRs.MoveNext\r\nLoop\r\n%>\r\n<ul>\r\n<li>First "
        "%1</li>\r\n"
        "<li>Second</li>\r\n</ul>\r\n<table border=\"1\" width=\"100%\">\r\n<tr><td>Cell</td><td><font "
        "color=\"red\">"
        "%1</font></td></tr>\r\n</table>\r\n<form name=\"f%1\" method=\"post\" action=\"save.asp\">\r\n"
        "<input type=\"text\" name=\"name%1\" value=\"\">\r\n<select name=\"pick%1\"><option "
        "value=\"1\">One</option>"
        "</select>\r\n<textarea name=\"notes%1\"></textarea>\r\n<input type=\"submit\" name=\"go\" "
        "value=\"Save\">\r\n"
        "</form>\r\n<!-- end of section %1 -->\r\n<div><span>x</span><center>y</center><img "
        "src=\"a.gif\"></div>\r\n");
    QString page = head;
    page.reserve(targetBytes + 4096);
    for (int i = 1; page.size() < targetBytes; ++i)
        page += block.arg(i);
    page += QStringLiteral("</body>\r\n</html>\r\n");
    return page;
}

} // namespace bench
