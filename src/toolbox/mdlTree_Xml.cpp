// The action of the tag tree's "XML" root: the XML declaration and the XSL style-sheet lines, in the
// format at the caret.
#include "base/Globals.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"
#include "writing/ActiveEditor.h"

namespace mdlTree {

namespace {

using namespace NodeTable;

const QString kCrLf = QStringLiteral("\r\n");

// The processing instruction with its new placeholder selected, not one written earlier.
Action useStyleSheet() {
    return Do([] {
        Writing::WriteStep step;
        gSearchText = QStringLiteral("PutStyleSheetHere.xsl");
        step.Write(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + gSearchText +
                   QStringLiteral("\"?>"));
        step.SelectInWrite(gSearchText);
        step.Focus();
    });
}

const Rows& rows() {
    static const Rows table = {
        {"Open XML", Text("<?xml version=\"1.0\" encoding=\"ISO8859-1\" ?>" + kCrLf)},
        {"XSL StyleSheet Create", Text("<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">" +
                                           kCrLf.repeated(3) + "</xsl:stylesheet>",
                                       21)},
        {"Use XSL StyleSheet", useStyleSheet()},
    };
    return table;
}

} // namespace

void DoXmlNode(const vb::Node& node) {
    Run(rows(), node);
}

} // namespace mdlTree
