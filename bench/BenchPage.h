// A large ASP/HTML page for the benchmarks: thousands of tags, server-script blocks, lists and forms.
#pragma once

#include <QByteArray>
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

// A large HTML page saved as Windows-1252 (as older editors saved them): headings, paragraphs with accented
// letters, curly quotes, dashes and the euro sign as single bytes (so the page is not valid UTF-8 from its
// first paragraph on), lists, tables, links, images and forms.
inline QByteArray MakeWindows1252Page(qsizetype targetBytes = 5 * 1024 * 1024) {
    const QByteArray head =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
        "<title>Caf\xe9 price list</title>\r\n<style type=\"text/css\">\r\nbody { font-family: Arial; "
        "}\r\n</style>\r\n</head>\r\n<body>\r\n";
    const QByteArray block =
        "<h2>Men\xfc %1 \x96 Caf\xe9 cr\xe8me</h2>\r\n<p>Our \x93special\x94 of the day costs \x80 %1,50; "
        "the <b>pr\xe9"
        "f\xe9r\xe9</b> dish of <i>Fran\xe7oise</i> \x97 na\xefve and s\xfc\xdf \x85 "
        "<a href=\"menu%1.htm\">more</a>.</p>\r\n<ul>\r\n<li>Cr\xea"
        "pe %1</li>\r\n<li>G\xe2teau "
        "\x91maison\x92</li>\r\n<li>Th\xe9 \x95 caf\xe9</li>\r\n</ul>\r\n<ol>\r\n<li>Entr\xe9"
        "e</li>"
        "\r\n<li>Plat</li>\r\n</ol>\r\n<table border=\"1\" width=\"100%\">\r\n<tr><td>Prix</td><td><font "
        "color=\"red\">\x80 %1</font></td></tr>\r\n</table>\r\n<form name=\"f%1\" method=\"post\" "
        "action=\"order.asp\">\r\n<input type=\"text\" name=\"qty%1\" value=\"1\">\r\n<input "
        "type=\"submit\" value=\"Commander\">\r\n</form>\r\n<!-- fin %1 -->\r\n<div><img "
        "src=\"plat%1.gif\" alt=\"Plat du jour\"></div>\r\n";
    QByteArray page = head;
    page.reserve(targetBytes + 4096);
    for (int i = 1; page.size() < targetBytes; ++i)
        page += QByteArray(block).replace("%1", QByteArray::number(i));
    page += "</body>\r\n</html>\r\n";
    return page;
}

} // namespace bench
