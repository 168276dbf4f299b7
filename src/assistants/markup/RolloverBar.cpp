/*
 * Composes the strings of a rollover bar. The caller gathers ArrayLine, NamePiece and PreloadPiece
 * for each button and hands the three joined texts to Script, while the joined Markup texts go
 * through Bar. The parts meet in the page: a link's handlers pass a place, the script finds that
 * element of its buttons array, and the fifth entry there names the image to change. With the ASP
 * test, Script also sets the strPage variable that each button's markup compares.
 */
#include "assistants/markup/RolloverBar.h"

#include "writing/ScriptStrings.h"

#include <QDir>

namespace RolloverBar {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTableOpen = QStringLiteral("<table>\r\n\t<tr>\r\n\t\t<td>\r\n");
const QString kTableClose = QStringLiteral("\r\n\t\t</td>\r\n\t</tr>\r\n</table>\r\n");

// A string of the script: its text escaped for the delimiting quote.
QString jsString(const QString& text, QChar quote) {
    return quote + ScriptStrings::JsContents(text, quote) + quote;
}

// For place 0 this gives onMouseOver="domouseover(0);return true;" with a leading blank, so
// handlers can be appended straight after one another.
QString handler(const char* attribute, const char* function, int place) {
    return QStringLiteral(" %1=\"%2(%3);return true;\"")
        .arg(QLatin1String(attribute), QLatin1String(function))
        .arg(place);
}

// The list without its final comma.
QString withoutLast(const QString& list) {
    // The pieces each end in a comma, so "button1,button2," becomes "button1,button2"; an empty
    // list stays empty.
    return list.isEmpty() ? list : list.chopped(1);
}

} // namespace

QString BelowFolder(const QString& webFolder, const QString& path) {
    if (webFolder.isEmpty()) return path;
    // Cleaning drops a trailing slash, so the slash added below is the only separator.
    const QString folder = QDir::cleanPath(webFolder);
    // The root already ends in its slash; adding another would make a prefix "//" that ordinary
    // paths do not have.
    if (folder == QLatin1String("/")) return path.startsWith(u'/') ? path.mid(1) : path;
    // The slash in the comparison keeps whole names apart: for folder "/web/site",
    // "/web/site/img/a.gif" gives "img/a.gif", but "/web/site2/a.gif" comes back whole.
    if (path.startsWith(folder + u'/')) return path.mid(folder.size() + 1);
    return path;
}

QString WebPath(const QString& boxText) {
    return boxText.startsWith(u'/') ? boxText : u'/' + boxText;
}

// The order of the entries is fixed by the functions in Script, which read 0 as the normal image,
// 1 as over, 2 as down, 3 as the status text and 4 as the image name. The number is filled in
// before the paths are joined on, so a "%1" inside a path is left alone.
QString ArrayLine(const Button& b) {
    const QChar dq = u'"';
    return QStringLiteral("var button%1=new Array(").arg(b.number) + jsString(b.primary, dq) + u',' +
           jsString(b.over, dq) + u',' + jsString(b.down, dq) + u',' + jsString(b.status, dq) + u',' +
           jsString(QStringLiteral("button%1").arg(b.number), dq) + QStringLiteral(");") + kCrLf;
}

// Single quotes delimit here, so the escaping is done for that quote, unlike in ArrayLine.
QString PreloadPiece(const Button& b) {
    const QChar sq = u'\'';
    return jsString(b.over, sq) + u',' + jsString(b.down, sq) + u',';
}

QString NamePiece(const Button& b) {
    return QStringLiteral("button%1,").arg(b.number);
}

QString Markup(const Button& b, bool vertical, bool asp) {
    QString out;
    if (asp) {
        // The ASP test compares the link in a VBScript string.
        out += QStringLiteral("<% if strPage=\"") + ScriptStrings::Escape(b.link) +
               QStringLiteral("\" then %>") + kCrLf;
        // On the page the button links to, its down image stands alone, with no link or handlers.
        out += QStringLiteral("\t<img src=\"") + b.down + QStringLiteral("\">");
        if (vertical) out += QStringLiteral("<br>");
        out += kCrLf + QStringLiteral("<% else %>") + kCrLf;
    }
    // The handlers look the button up by its place in the array of buttons, which follows the order of
    // placing, not the numbers.
    out += QStringLiteral("<a href=\"") + b.link + u'"' + handler("onMouseOver", "domouseover", b.place) +
           handler("onMouseOut", "domouseout", b.place) + handler("onMouseDown", "domousedown", b.place) +
           handler("onMouseUp", "domouseup", b.place) + u'>';
    // This name must equal the fifth entry written by ArrayLine, since the script looks the image
    // up by it.
    out += QStringLiteral("<img name=\"button%1\" src=\"").arg(b.number) + b.primary +
           QStringLiteral("\" border=\"0\"></a>");
    if (vertical) out += QStringLiteral("<br>") + kCrLf;
    if (asp) out += kCrLf + QStringLiteral("<% End If %>") + kCrLf;
    return out + kCrLf;
}

QString Bar(const QString& markup, bool table) {
    return table ? kCrLf + kTableOpen + markup + kTableClose : kCrLf + markup;
}

// Must follow Bar: 2 characters for the line break alone, or 26 with the 24 of the table's opening
// lines.
qsizetype MarkupOffset(bool table) {
    return kCrLf.size() + (table ? kTableOpen.size() : 0);
}

// The array text has to stay second in the list, because the loop below recognises it by index 1.
// The button variables it declares must also come before the buttons array that refers to them.
QString Script(const QString& arrayText, const QString& nameText, const QString& preloadText, bool asp) {
    const QStringList lines = {
        QStringLiteral("<script language=\"JavaScript\"><!--"),
        arrayText, // its own lines, each ending in a line break
        QString(),
        QString(),
        QStringLiteral("var buttons=new Array(") + withoutLast(nameText) + QStringLiteral(");"),
        QStringLiteral("function domouseover(index) {"),
        QStringLiteral("  if (buttons[index][1]!=\"\")"),
        QStringLiteral("    document.images[buttons[index][4]].src=buttons[index][1];"),
        QStringLiteral("   if (buttons[index][3]!=\"\")"),
        QStringLiteral("    window.status=buttons[index][3];"),
        QStringLiteral(" }"),
        QStringLiteral("function domouseout(index) {"),
        QStringLiteral("  if (buttons[index][0]!=\"\")"),
        QStringLiteral("    document.images[buttons[index][4]].src=buttons[index][0];"),
        QStringLiteral("  if (buttons[index][3]!=\"\")"),
        QStringLiteral("    window.status='';"),
        QStringLiteral("}"),
        QStringLiteral("function domousedown(index) {"),
        QStringLiteral("  if (buttons[index][2]!=\"\")"),
        QStringLiteral("    document.images[buttons[index][4]].src=buttons[index][2]"),
        QStringLiteral("}"),
        QStringLiteral("function domouseup(index) {"),
        QStringLiteral("  if (buttons[index][0]!=\"\")"),
        QStringLiteral("    document.images[buttons[index][4]].src=buttons[index][0]"),
        QStringLiteral("}"),
        QString(),
        QString(),
        QStringLiteral("function PLI() { //v3.0"),
        QStringLiteral("  var d=document; if(d.images){ if(!d.NWA) d.NWA=new Array();"),
        QStringLiteral("    var i,j=d.NWA.length,a=PLI.arguments; for(i=0; i<a.length; i++)"),
        QStringLiteral("    if (a[i].indexOf(\"#\")!=0){ d.NWA[j]=new Image; d.NWA[j++].src=a[i];}}"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("PLI(") + withoutLast(preloadText) + u')',
        QStringLiteral("// -->"),
        QStringLiteral("</script>"),
    };
    QString out = kCrLf;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i != 1) out += kCrLf; // the array text ends its own lines
    }
    // This assignment has to run before the tests in the button markup, which compare strPage with
    // each link.
    if (asp)
        out += kCrLf + QStringLiteral("<% strPage= (request.ServerVariables(\"SCRIPT_NAME\")) %>") + kCrLf;
    return out;
}

} // namespace RolloverBar
