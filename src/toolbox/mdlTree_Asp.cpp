// The action of the tag tree's "ASP" root: lines of server script in the insertion blue, the editor
// window's conversions, the frame's encode commands and the ASP assistants.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"
#include "writing/ActiveEditor.h"
#include "writing/mdlColor.h"
#include "writing/mdlTree.h"

namespace mdlTree {

namespace {

using namespace NodeTable;
using Assistants::Opens;

const QString kCrLf = QStringLiteral("\r\n");

// A line of server script in the insertion blue, then black; the caret back into it when asked.
Action line(const QString& text, qsizetype back = 0) {
    return Text(text, back, 0, mdlColor::kScriptColor);
}

// The editor's Response.Write in the insertion blue; the black that follows paints what it selected,
// and one step back leaves the caret just before the quote that opens the argument.
Action responseWrite() {
    return Do([] {
        SetInsertColor();
        frmMain::instance().ActiveForm().doResponseWrite();
        Writing::WriteStep step;
        step.Black();
        Back(step, 1);
    });
}

// The buffer line always goes to the top of the page, the caret after its line break.
Action buffer() {
    return Do([] {
        Writing::WriteStep step;
        step.Box().SetSelStart(0);
        step.Write({{QStringLiteral("<% Response.Buffer=true %>"), mdlColor::kScriptColor},
                    {kCrLf, mdlColor::kBlack}});
    });
}

// The redirect with the address it has just written selected for typing over.
Action redirect() {
    return Do([] {
        const QString& address = frmMain::kRedirectAddress;
        gSearchText = address;
        Writing::WriteStep step;
        step.Write(Writing::Piece(QStringLiteral("Response.Redirect(\"") + address + QStringLiteral("\")"),
                                  mdlColor::kScriptColor));
        step.Black();
        step.SelectInWrite(address);
    });
}

// A script block with an empty line inside that takes the caret.
Action scriptBlock(const QString& header, const QString& closing) {
    return Do([=] {
        Writing::WriteStep step;
        step.Write(Writing::Piece(QStringLiteral("<%") + kCrLf + header, mdlColor::kScriptColor));
        step.Box().SetSelBold(false);
        step.Write(Writing::Piece(kCrLf + kCrLf, mdlColor::kBlack));
        const QString tail = closing + kCrLf + QStringLiteral("%>");
        step.Write(Writing::Piece(tail, mdlColor::kScriptColor));
        Back(step, tail.size() + 2);
    });
}

// The date assistant writes where the caret stood when it opened.
Action dateAssistant() {
    return Do([] {
        gSavedSelStart = static_cast<qint32>(Writing::Editor().SelStart());
        frmMain::instance().OpenAssistant(QStringLiteral("frmDate"), Opens::Modal);
    });
}

Action adoAssistant() {
    return Do([] {
        frmMain::instance().SetFocus();
        frmMain::instance().OpenAssistant(QStringLiteral("frmADOConnect"), Opens::Modeless);
    });
}

Action serverVariables() {
    return Do([] {
        WriteText(QStringLiteral("Request.ServerVariables(\"\")"), 2, 0, mdlColor::kScriptColor);
        frmMain::instance().ActiveForm().DoSVPopup();
    });
}

const Rows& rows() {
    static const Rows table = {
        // The Response object.
        {"Write (Response)", responseWrite()},
        {"Buffer", buffer()},
        {"Clear", line("Response.Clear" + kCrLf)},
        {"Content_Type", line("Response.ContentType = \"text/HTML\"" + kCrLf)},
        {"Cookies", line("Response.Cookies(\"mycookie\")(\"type\") = value" + kCrLf)},
        {"Expires", line("Response.Expires = 0" + kCrLf)},
        {"Expires Absolute", line("Response.Expires = #1/1/2000 00:00:00#")},
        {"Expires Absolute Now", line("Response.Expires = Now()-1" + kCrLf)},
        {"Flush", line("Response.Flush" + kCrLf)},
        {"Redirect (Response)", redirect()},
        {"End", line("Response.End" + kCrLf)},
        // The Request object.
        {"Form", line("Request.Form(\"\")", 2)},
        {"QueryString", line("Request.Querystring(\"\")", 2)},
        {"ServerVariables", serverVariables()},
        // Conversions of the selection.
        {"Response.Write-Replace Double Quotes", Window(&frmEdit::DoQuotes)},
        {"SQL - AlphaToNumeric", Window(&frmEdit::AlphaToNum)},
        // Script blocks.
        {"New Sub", scriptBlock("Sub MySubName()", "End Sub")},
        {"New Function", scriptBlock("Function MyFunctionName()", "End Function")},
        // The ASP assistants.
        {"ADO Connection", adoAssistant()},
        {"CDO Connection", Open("frmCDO", Opens::Modeless)},
        {"Date Assistant", dateAssistant()},
        {"Include Statement", Open("frmInclude", Opens::Modal)},
        {"Objects", Open("frmObject", Opens::Modeless)},
        {"Request", Open("frmRequest", Opens::Modeless)},
        {"Replace", Open("frmReplace", Opens::Modeless)},
        {"Response", Open("frmResponse", Opens::Modeless)},
        // Encodes and the session line.
        {"HTML Encode", Main(&frmMain::doHTMLEncode)},
        {"URL Encode", Main(&frmMain::DoURLEncode)},
        {"Session Definition", line("MyVar=Session(\"\") ", 3)},
    };
    return table;
}

} // namespace

void DoAspNode(const vb::Node& node) {
    Run(rows(), node);
    Writing::Editor().SetFocus();
}

} // namespace mdlTree
