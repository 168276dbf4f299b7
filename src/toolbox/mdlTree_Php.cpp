// The action of the tag tree's "PHP" root: PHP snippets in the format at the caret, their placeholders
// selected, and the script tags around the selection or an empty line.
#include "platform/RichTextBox.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"

namespace mdlTree {

namespace {

using namespace NodeTable;

const QString kCrLf = QStringLiteral("\r\n");

// Around the selection the caret ends after the wrapped text; around nothing it stands on the empty
// line between the tags.
Action openCloseScript() {
    return Do([] {
        Writing::WriteStep step;
        const QString sel = step.Box().SelText();
        if (!sel.isEmpty()) {
            step.Write(QStringLiteral("<?php") + kCrLf + sel + kCrLf + QStringLiteral("?>"));
            Back(step, 3);
            return;
        }
        const qsizetype at =
            step.Write(QStringLiteral("<?php") + kCrLf + kCrLf + QStringLiteral("?>") + kCrLf);
        step.Box().SetSelStart(at + 7);
    });
}

const Rows& rows() {
    static const Rows table = {
        {"Define PHP", Text("<script language=\"php\">" + kCrLf.repeated(3) + "</script>" + kCrLf, 14)},
        {"Echo", Text("echo \"PutEchoHere\" ;", 14, 11)},
        {"Print", Text("print \"PutPrintHere\" ;", 15, 12)},
        {"Variable", Text("$myvar = \"InsertVariableHere\";" + kCrLf, 22, 18)},
        {"Include", Text("include(\"MyFile.inc\");" + kCrLf, 15, 10)},
        {"Insert Function", Text("MyFunction();" + kCrLf)},
        {"If/Then (PHP)", Text("if ($foo) :" + kCrLf + "\techo \"TestsTrue\\n\" ;" + kCrLf +
                               "elseif ($bar) : " + kCrLf + "\techo \"almost\\n\";" + kCrLf +
                               "else :" + kCrLf + "\techo \"TestsFalse\\n\" ;" + kCrLf + "endif;" + kCrLf)},
        {"Open/Close Script", openCloseScript()},
    };
    return table;
}

} // namespace

void DoPhpNode(const vb::Node& node) {
    Run(rows(), node);
}

} // namespace mdlTree
