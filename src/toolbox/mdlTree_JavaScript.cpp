// The action of the tag tree's "Javascript" root: document and window calls, event attributes, brace
// skeletons, the function skeleton with its name selected, the frame's script commands and three
// assistants. Its texts take the format at the caret.
#include "base/Globals.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"
#include "writing/ActiveEditor.h"

namespace mdlTree {

namespace {

using namespace NodeTable;
using Assistants::Opens;

const QString kCrLf = QStringLiteral("\r\n");

// The head, then a pair of braces around an empty line; the caret after the last line break.
QString braces(const QString& head) {
    return head + kCrLf + QStringLiteral("{") + kCrLf + kCrLf + QStringLiteral("}") + kCrLf;
}

// An event attribute with the caret between its quotes.
Action event(const QString& name) {
    return Text(name + QStringLiteral("=\"\""), 1);
}

// The parameter tag with the caret between the quotes of its name.
Action parameter() {
    return Do([] {
        Writing::WriteStep step;
        gSavedSelStart = static_cast<qint32>(step.Box().SelStart());
        step.Write(QStringLiteral("<param name=\"\" value=\"\" valuetype=\"\" type=\"\" id=\"\">"));
        step.Box().SetSelStart(gSavedSelStart + 13);
    });
}

// The function skeleton with its placeholder name selected where it was written.
Action function() {
    return Do([] {
        Writing::WriteStep step;
        gSavedSelStart = static_cast<qint32>(step.Box().SelStart());
        gSearchText = QStringLiteral("FunctionNameGoesHere");
        step.Write(braces(QStringLiteral("function ") + gSearchText + QStringLiteral("()")));
        step.SelectInWrite(gSearchText);
    });
}

// The rollover assistant writes where the caret stood when it opened.
Action navBar() {
    return Do([] {
        gSavedSelStart = static_cast<qint32>(Writing::Editor().SelStart());
        frmMain::instance().OpenAssistant(QStringLiteral("frmGen1"), Opens::Modal);
    });
}

const Rows& rows() {
    static const Rows table = {
        // The document object.
        {"Document.Write", Text("document.write(\"\")", 2)},
        {"Document.WriteIn", Text("document.writeIn(\"\")", 2)},
        {"Document.Open", Text("document.open()")},
        {"Document.Close", Text("document.close()")},
        {"Document.Clear", Text("document.clear()")},
        {"Document.Location", Text("document.location")},
        // The window object.
        {"Window.Open Assistant", Open("frmJSOpen", Opens::Modal)},
        {"Window.Open", Text("window.open(\"\", \"\")")},
        {"Window.Close", Text("window.close()")},
        {"Window.Alert", Text("window.alert(\"\")", 2)},
        {"Window.Prompt", Text("window.prompt(\"\", \"\")")},
        // Event attributes.
        {"onMouseDown", event("onMouseDown")},
        {"onMouseUp", event("onMouseUp")},
        {"onMouseMove", event("onMouseMove")},
        {"onMouseOut", event("onMouseOut")},
        {"onMouseOver", event("onMouseOver")},
        {"onKeyDown", event("onKeyDown")},
        {"onKeyPress", event("onKeyPress")},
        {"onClick", event("onClick")},
        {"onDblClick", event("onDblClick")},
        {"onLoad", event("onLoad")},
        {"onBlur", event("onBlur")},
        // Skeletons and the other children of the root.
        {"Function", function()},
        {"Javascript Structure", Main(&frmMain::DoJs)},
        {"Javascript Dynamic", Main(&frmMain::DoInsertDynamic)},
        {"For/Loop", Text(braces("for()"))},
        {"If", Text(braces("if()"))},
        {"If/Else", Text(braces("if()") + "else {" + kCrLf + kCrLf + "}" + kCrLf)},
        {"While Loop", Text(braces("while()"))},
        {"With Object", Text(braces("with()"))},
        {"Parameter", parameter()},
        {"Set Form Field Focus", Open("frmFocus", Opens::Modeless)},
        {"Nav Bar Assistant", navBar()},
        // Mouse movements.
        {"Status Bar Message", Main(&frmMain::DoMouseStatus)},
        {"On Mouse Over", Main(&frmMain::DoWithFunctionOnMouseOver)},
        {"On Mouse Out", Main(&frmMain::DoWithFunctionOnMouseOut)},
    };
    return table;
}

} // namespace

void DoJavascriptNode(const vb::Node& node) {
    Run(rows(), node);
}

} // namespace mdlTree
