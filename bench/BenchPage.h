// A large ASP/HTML page for the benchmarks: thousands of tags, server-script blocks, lists and forms.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bench {

// Glues a fixed head, numbered copies of one block and the closing tags together, so the same
// target gives the same page in each run. The length is counted in UTF-16 units of the QString,
// which equals the byte count once saved in a single-byte encoding or UTF-8, because the text is
// plain ASCII. A target no longer than the head gives a page with an empty body.
inline QString MakeLargePage(qsizetype targetBytes = 5 * 1024 * 1024) {
    const QString head = QStringLiteral(
        "<%@ Language=VBScript %>\r\n<html>\r\n<head>\r\n<title>Orders</title>\r\n"
        "<meta name=\"keywords\" content=\"orders, list\">\r\n<link rel=\"stylesheet\" href=\"site.css\">\r\n"
        "<script language=\"JavaScript\">\r\nfunction check(f) { return f.name.value != \"\"; "
        "}\r\n</script>\r\n"
        "</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n");
    // arg() puts the number in place of all the %1 markers at once: for i = 7 the copy has
    // "Section 7", "page7.asp" and a form named "f7", so names differ from copy to copy. The other
    // percent signs here (the script marks and "100%") have no digit after them and stay as they
    // are. A percent sign followed by a digit, if added to this text, would be read as a marker
    // too.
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
    // The spare 4096 holds the block that crosses the target and the closing tags, so the page
    // grows without being copied to a larger buffer on the way.
    page.reserve(targetBytes + 4096);
    // The size is tested before a block goes in, so the last block is whole and the page ends up
    // to one block, plus the closing tags, past the target.
    for (int i = 1; page.size() < targetBytes; ++i)
        page += block.arg(i);
    page += QStringLiteral("</body>\r\n</html>\r\n");
    return page;
}

// A large HTML page saved as Windows-1252 (as older editors saved them): headings, paragraphs with accented
// letters, curly quotes, dashes and the euro sign as single bytes (so the page is not valid UTF-8 from its
// first paragraph on), lists, tables, links, images and forms.
inline QByteArray MakeWindows1252Page(qsizetype targetBytes = 5 * 1024 * 1024) {
    // The accented letter is one byte, 0xE9, as the declared charset has it. Keep this a
    // QByteArray: going through QString would need a decoder that knows the charset, and saving
    // that as UTF-8 would turn the letter into two bytes.
    const QByteArray head =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
        "<title>Caf\xe9 price list</title>\r\n<style type=\"text/css\">\r\nbody { font-family: Arial; "
        "}\r\n</style>\r\n</head>\r\n<body>\r\n";
    // Some literals are cut right after an escape because a hex escape swallows all the hex digits
    // that follow it. Without the cut in "pr\xe9" "f", the f would join the number and the value
    // would no longer fit a byte; "Entr\xe9" "e" is cut for the same reason. Keep those cuts when
    // rewrapping the text.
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
    // replace() changes the array it is called on, so it works on a copy and the block keeps its
    // markers for the next round. For i = 12 the price "%1,50" becomes "12,50", while "100%" is
    // left alone because a quote follows it, not a 1.
    for (int i = 1; page.size() < targetBytes; ++i)
        page += QByteArray(block).replace("%1", QByteArray::number(i));
    page += "</body>\r\n</html>\r\n";
    return page;
}

// A large HTML page shaped like a program's manual as documentation tools write it (generated here, word
// by word, from a fixed seed): a navigation list of links with its items run together on one line
// ("</li><li>"), headings with anchors, long paragraphs with inline code, emphasis, links and entities,
// older sections with upper-case lists (<UL>, <OL>, <LI>), definition lists, tables of options and
// preformatted examples full of "&lt;" and "&gt;"; UTF-8, a few accented letters and dashes among the
// words.
inline QByteArray MakeManualPage(qsizetype targetBytes = 5 * 1024 * 1024) {
    // The accented words and the dash are spelled out as UTF-8 bytes, matching the charset the
    // page declares. Adding, removing or moving a word changes the generated page, so timings
    // taken before and after such a change are not of the same input.
    static const char* const words[] = {"the",          "function",
                                        "returns",      "value",
                                        "of",           "a",
                                        "node",         "in",
                                        "document",     "when",
                                        "is",           "called",
                                        "with",         "an",
                                        "empty",        "string",
                                        "pointer",      "to",
                                        "tree",         "each",
                                        "element",      "its",
                                        "attribute",    "namespace",
                                        "parser",       "context",
                                        "may",          "be",
                                        "freed",        "by",
                                        "caller",       "buffer",
                                        "encoding",     "UTF-8",
                                        "error",        "handler",
                                        "for",          "input",
                                        "output",       "stream",
                                        "memory",       "size",
                                        "number",       "list",
                                        "entity",       "r\xc3\xa9sum\xc3\xa9",
                                        "na\xc3\xafve", "\xe2\x80\x93",
                                        "option",       "default",
                                        "flag",         "set",
                                        "see",          "also",
                                        "section"};
    // The seed is local, so each call starts the sequence afresh and repeated calls with one
    // target give the same page. It must stay unsigned: the step below relies on wrapping at 32
    // bits.
    std::uint32_t seed = 20240611;
    // Gives a number from 0 to n - 1 and moves the seed one step; n must not be 0. The low eight
    // bits are dropped because they are the least random: an odd multiple plus an odd number makes
    // the lowest bit simply alternate.
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto word = [&]() { return QByteArray(words[next(sizeof(words) / sizeof(words[0]))]); };
    // Joins count pieces with single spaces and ends with a full stop. The count is of pieces, not
    // words: a link takes two words from the list, and an entity may be glued to its word.
    auto sentence = [&](int count) {
        QByteArray s;
        for (int i = 0; i < count; ++i) {
            if (i) s += ' ';
            // The draw runs from 0 to 13: 0 to 5 wrap the word in markup or entities and the other
            // eight leave it bare, so roughly 6 pieces in 14 carry something to colour. Another
            // case or another draw shifts all that comes after it in the page.
            switch (next(14)) {
            case 0:
                s += "<code>" + word() + "()</code>";
                break;
            case 1:
                s += "<em>" + word() + "</em>";
                break;
            case 2:
                s += "<a href=\"#" + word() + "\">" + word() + "</a>";
                break;
            case 3:
                s += "&quot;" + word() + "&quot;";
                break;
            case 4:
                s += word() + "&nbsp;&#8212;";
                break;
            case 5:
                s += "&lt;" + word() + "&gt;";
                break;
            default:
                s += word();
            }
        }
        return s + ".";
    };
    QByteArray page =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\n<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<title>Reference Manual</title>\n<link rel=\"stylesheet\" href=\"manual.css\">\n</head>\n"
        "<body>\n";
    page.reserve(targetBytes + 8192);
    // Sections are added whole, so the page passes the target by less than one section plus the
    // closing tags. A long section can outgrow the spare room reserved above; the array then
    // enlarges itself.
    for (int section = 1; page.size() < targetBytes; ++section) {
        const QByteArray n = QByteArray::number(section);
        // The navigation list, its items run together.
        page += "<div class=\"navigation\"><ul>";
        // The eight links run on from the section's own number: section 3 lists part3.html to
        // part10.html.
        for (int i = 0; i < 8; ++i)
            page += "<li><a href=\"part" + QByteArray::number(section + i) + ".html\">" + word() + " " +
                    word() + "</a></li>";
        page += "</ul></div>\n<h2><a name=\"s" + n + "\"></a>" + n + ". " + word() + " " + word() + "</h2>\n";
        // The number of paragraphs is drawn once, in the loop's first part; drawn in the condition
        // it would change at each check. It comes to 2, 3 or 4, and a paragraph holds 60 to 149
        // pieces and then 40 to 99 more.
        for (int para = 0, paras = 2 + int(next(3)); para < paras; ++para)
            page += "<p>" + sentence(60 + int(next(90))) + " " + sentence(40 + int(next(60))) + "</p>\n";
        // Sections 3, 6, 9 and so on take the older form, whose list items have no closing tag;
        // the rest take a definition list.
        if (section % 3 == 0) {
            // An older section: upper-case tags, a list item to a line.
            page += "<H3>" + word() + "</H3>\n<UL>\n";
            for (int i = 0, items = 3 + int(next(5)); i < items; ++i)
                page += "<LI>" + sentence(8 + int(next(12))) + "\n";
            page += "</UL>\n<OL>\n<LI>" + sentence(10) + "\n<LI>" + sentence(12) + "\n</OL>\n";
        } else {
            page += "<dl>\n";
            for (int i = 0, items = 2 + int(next(4)); i < items; ++i)
                page +=
                    "<dt><code>" + word() + "</code></dt>\n<dd>" + sentence(15 + int(next(25))) + "</dd>\n";
            page += "</dl>\n";
        }
        page += "<table border=\"1\" "
                "cellpadding=\"2\">\n<tr><th>Option</th><th>Default</th><th>Meaning</th></tr>\n";
        for (int i = 0, rows = 2 + int(next(4)); i < rows; ++i)
            page += "<tr><td><code>" + word() + "</code></td><td>" + QByteArray::number(next(1000)) +
                    "</td><td>" + sentence(6 + int(next(10))) + "</td></tr>\n";
        page += "</table>\n<pre class=\"programlisting\">\n";
        // Three to eight lines of escaped markup, such as "&lt;node value=&quot;flag&quot;/&gt;
        // &amp;&amp; set(size);": dense in entities, yet without a real tag inside the pre
        // element.
        for (int i = 0, lines = 3 + int(next(6)); i < lines; ++i)
            page += "  &lt;" + word() + " " + word() + "=&quot;" + word() + "&quot;/&gt; &amp;&amp; " +
                    word() + "(" + word() + ");\n";
        page += "</pre>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}

} // namespace bench
