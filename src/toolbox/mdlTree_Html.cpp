// The action of the tag tree's "HTML" root: tag-pair wraps, templates with the caret inside, plain
// snippets, the page skeleton, document types at the top of the page, the frame's insert commands and
// the markup assistants.
#include "base/MemberCall.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "toolbox/HtmlSkeleton.h"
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

// "<dt>" in front of the selection, which stays as it was.
Action definitionItem() {
    return Do([] {
        Writing::WriteStep step;
        step.Write(QStringLiteral("<dt>") + step.Box().SelText());
    });
}

// A document type line at the very start of the page: a tab, the declaration and a line break, in the
// colour of "<!" lines (or, with kKeepColor, the colour the start of the page has); then black.
Action docType(const QString& declaration, vb::OleColor color = mdlColor::kHeadColor) {
    return Do([=] {
        Writing::WriteStep step;
        vb::RichTextBox& txt = step.Box();
        txt.SetSelStart(0);
        const vb::OleColor at =
            color == Writing::kKeepColor && !txt.Text().isEmpty() ? txt.ColorAt(0) : color;
        step.Write(Writing::Piece(QStringLiteral("\t") + declaration + kCrLf, at));
        step.Black();
    });
}

Action xhtml(const QString& kind, const QString& file) {
    return docType(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 %1//EN\" "
                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-%2.dtd\">")
                       .arg(kind, file));
}

// The frame's meta commands that end with the editor focused.
Action mainThenFocus(void (frmMain::*command)()) {
    return Do([=] {
        CallMember(frmMain::instance(), command);
        Writing::Editor().SetFocus();
    });
}

// The form assistant: the frame takes the focus first, then the assistant shows and takes it.
Action formAssistant() {
    return Do([] {
        frmMain::instance().SetFocus();
        frmMain::instance().OpenAssistant(QStringLiteral("frmForms"), Opens::Modeless);
        FocusForm(QStringLiteral("frmForms"));
    });
}

// The meta tag assistant as the menu opens it (the page's style block handed over), then focused.
Action metaAssistant() {
    return Do([] {
        frmMain::instance().mnuMetaTagAssistant_Click();
        FocusForm(QStringLiteral("frmMeta"));
    });
}

const Rows& rows() {
    static const Rows table = {
        // Tag-pair wraps under the insertion flag.
        {"<ADDRESS>", Wrap(9, "<address>", "</address>")},
        {"<BLOCKQUOTE>", Do(WrapBlockquote)},
        {"<DIV>", Wrap(5, "<div>", "</div>")},
        {"<SPAN>", Wrap(6, "<span>", "</span>")},
        {"<PRE>", Wrap(5, "<pre>", "</pre>")},
        // Attribute wraps, written in the colour at the caret.
        {"<INS>", WrapInPlace(5, "<ins Cite=\"\" DateTime=\"\" Title=\"\">", "</INS>")},
        {"<MARQUEE>", WrapInPlace(9,
                                  "<marquee Align=\"\" Behavior=\"scroll|slide|alternate\" bgcolor=\"\" "
                                  "height=\"\" width=\"\" direction=\"left|right\" loop=\"infinite|value\" "
                                  "scrollamount=\"\" scrolldelay=\"\" title=\"\">",
                                  "</marquee>")},
        {"<DIR>Directory List", WrapInPlace(5, "<dir>", "</dir>")},
        {"<CAPTION> Table Caption",
         WrapInPlace(9, "<caption align=\"\" valign=\"\" title=\"\">", "</caption>")},
        {"<COLGROUP> Table Column Group",
         WrapInPlace(10, "<colgroup align=\"\" valign=\"\" span=\"\" width=\"\" title=\"\">", "</colgroup>")},
        {"<COL> Table Column",
         WrapInPlace(5, "<col align=\"\" valign=\"\" span=\"\" width=\"\" title=\"\">", "</col>")},
        {"<THEAD> Table Head", WrapInPlace(7, "<thead align=\"\" bgcolor=\"\" title=\"\">", "</thead>")},
        {"<TFOOT> Table Foot", WrapInPlace(7, "<tfoot align=\"\" bgcolor=\"\" title=\"\">", "</tfoot>")},
        {"<TBODY> Table Body", WrapInPlace(7, "<tbody align=\"\" bgcolor=\"\" title=\"\">", "</tbody>")},
        {"<ACRONYM> Acronym Quote", WrapInPlace(9, "<acronym>", "</acronym>")},
        {"<BIG> Large Text", WrapInPlace(5, "<big>", "</big>")},
        {"<CITE> Citation Reference", WrapInPlace(6, "<cite>", "</cite>")},
        {"<CODE> Source Code Quotation", WrapInPlace(6, "<code>", "</code>")},
        {"<EM> Emphasized Text", WrapInPlace(4, "<em>", "</em>")},
        {"<KBD> Keyboard Text", WrapInPlace(5, "<kbd>", "</kbd>")},
        {"<SMALL> Small Text", WrapInPlace(7, "<small>", "</small>")},
        {"<STRIKE> Strikethrough Text", WrapInPlace(8, "<strike>", "</strike>")},
        {"<STRONG> Strong Text", WrapInPlace(8, "<strong>", "</strong>")},
        {"<TT> Teletype Text", WrapInPlace(4, "<tt>", "</tt>")},
        {"<SUB> Subscript Text", WrapInPlace(5, "<sub>", "</sub>")},
        {"<SUP> Superscript Text", WrapInPlace(5, "<sup>", "</sup>")},
        // Templates with the caret inside.
        {"<LAYER>", Text("<layer name=\"\" left=\"\" top=\"\" src=\"\" z-index=\"\" above=\"\" below=\"\" "
                         "width=\"\" clip=\"\" visibility=\"\" bgcolor=\"\" background=\"\"></layer>",
                         8)},
        {"<LISTING>", Text("<listing title=\"\"></listing>", 10)},
        {"<ISINDEX> Input Prompt", Text("<isindex prompt=\"\" action=\"\">", 12)},
        {"<LINK> Document Relationship", Text("<link rel=\"\" type=\"\" href=\"\" title=\"\">", 12)},
        {"<STYLE> Embedded Stylesheet", Text("<style TYPE=\"text/css\">" + kCrLf + "<!-- " +
                                                 kCrLf.repeated(4) + "-->" + kCrLf + "</STYLE>" + kCrLf,
                                             21)},
        // Plain snippets.
        {"<DD>Definition Description", Text("<dd>")},
        {"<DT>Definition Item", definitionItem()},
        {"1/4", Text("&frac14; ")},
        {"1/2", Text("&frac12; ")},
        {"3/4", Text("&frac34; ")},
        // The page skeleton.
        {"<HTML> HTML Document", Do(HtmlSkeleton::DoHtml)},
        {"<HEAD> Document Head", Do(HtmlSkeleton::DoHead)},
        {"<BODY> Document Body", Do(HtmlSkeleton::DoBody)},
        {"<TITLE> Document Title", Do(HtmlSkeleton::DoTitle)},
        {"<BASE> Document Base URL", Do(HtmlSkeleton::DoBase)},
        {"<BASEFONT> Document Base Font", Do(HtmlSkeleton::DoBaseFont)},
        // Document types.
        {"Strict", xhtml("Strict", "strict")},
        {"Transitional", xhtml("Transitional", "transitional")},
        {"Frameset", xhtml("Frameset", "frameset")},
        {"HTML 4.0 Spec",
         docType("<!DOCTYPE HTML PUBLIC \"-//w3c//dtd html 4.0//en\">", Writing::kKeepColor)},
        {"HTML 3.2 Spec", docType("<!DOCTYPE HTML PUBLIC \"-//w3c//dtd html 3.2//en\">")},
        {"HTML 2 Spec", docType("<!DOCTYPE HTML PUBLIC  \"-//ietf//dtd html 2.0//en\">")},
        {"HTML 1 Spec", docType("<!DOCTYPE HTML PUBLIC  \"-//ietf//dtd html level 1//en\">")},
        // The frame's insert commands.
        {"<CENTER>", Main(&frmMain::Center)},
        {"<BOLD>", Main(&frmMain::Bold)},
        {"<ITALICS>", Main(&frmMain::Italics)},
        {"<LI> List Item", Main(&frmMain::DoListItem)},
        {"<OL> Ordered List", Main(&frmMain::DoOrdered)},
        {"<UL> Unordered List", Main(&frmMain::DoUnOrdered)},
        {"<MENU> Menu List", Main(&frmMain::DoMenu)},
        {"<DL>Definition List", Main(&frmMain::DoList)},
        {"<TABLE>", Main(&frmMain::Table)},
        {"<TR> Table Row", Main(&frmMain::Row)},
        {"<TD> Table Data Cell", Main(&frmMain::Cell)},
        {"Author", Main(&frmMain::DoAuthor)},
        {"Description", Main(&frmMain::DoDescription)},
        {"Redirect", mainThenFocus(&frmMain::DoRefresh)},
        {"Keywords", mainThenFocus(&frmMain::DoKeywords)},
        {"Create Table From Text", Main(&frmMain::TableFromText)},
        // The markup assistants, modeless.
        {"Font Format", Open("frmFontFormat", Opens::Modeless)},
        {"Form", formAssistant()},
        {"Form Contents", Open("frmContents", Opens::Modeless, true)},
        {"Frames", Open("frmFrames2", Opens::Modeless, true)},
        {"Meta Tags", metaAssistant()},
        {"Table", Open("frmTableWizard", Opens::Modeless, true)},
    };
    return table;
}

} // namespace

void DoHtmlNode(const vb::Node& node) {
    Run(rows(), node);
    Writing::Editor().SetFocus();
}

} // namespace mdlTree
