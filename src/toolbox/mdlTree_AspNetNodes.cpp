// The action of the tag tree's "ASP.NET" root: control tags and pairs, template wraps, code skeletons
// and directives, the ASP.NET assistants, and the VB, C# and connector groups whose children act by
// their parent's text.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "editor/mdlTags.h"
#include "platform/RichTextBox.h"
#include "platform/TreeView.h"
#include "shell/frmMain.h"
#include "toolbox/AspNetControls.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"
#include "toolbox/mdlTree_AspNet.h"
#include "writing/ActiveEditor.h"
#include "writing/mdlColor.h"

namespace mdlTree {

namespace {

using namespace NodeTable;
using Assistants::Opens;

// The caret distances in this table count a line break as two characters, so replacing it with a
// bare line feed would shift them.
const QString kCrLf = QStringLiteral("\r\n");

// The match is exact and case-sensitive against the parent's caption. Under another parent
// newClass writes nothing, while inLanguage still opens its form with an empty language.
bool isLanguage(const QString& parent) {
    return parent == QLatin1String("VB") || parent == QLatin1String("C#");
}

// A: one tag in its colour; with a placeholder the caret back and "PutIdNameHere" selected.
Action tag(const QString& text, vb::OleColor color = mdlColor::kLinkColor, qsizetype back = 0) {
    // The 13 is the length of PutIdNameHere, and back counts from the end of the text to the start
    // of that name. In the single-line TextBox row 13 characters of name and 19 after it give 32;
    // TextMode="MultiLine" with its leading blank adds 21, hence 53. With back at 0 nothing is
    // selected, even where the text holds the placeholder.
    return Text(text, back, back > 0 ? 13 : 0, color);
}

// B: the tag pair around an empty line that takes the caret; black at the caret afterwards, except for
// the radio-button list.
Action emptyLinePair(const QString& open, const QString& close, vb::OleColor color, qsizetype back,
                     bool black = true) {
    // Captured by value, since the action is kept in the static table and runs long after the
    // arguments of this call are gone.
    return Do([=] {
        Writing::WriteStep step;
        // Two line breaks in a row make the empty line. For the Columns row the closing tag has 10
        // characters and the second break 2, so a back of 12 puts the caret between the breaks.
        step.Write({{open, color}, {kCrLf + kCrLf, mdlColor::kBlack}, {close, color}});
        Back(step, back);
        // Follows the caret move, so that the black applies where typing goes on and not after the
        // closing tag.
        if (black) step.Black();
    });
}

// E: the class skeleton with its name selected; at the very start of the page a line break first.
Action newClass() {
    // Takes the node itself instead of going through Do, because one "New Class" row serves both
    // language groups and only the parent tells them apart.
    return [](const vb::Node& node) {
        const QString parent = ParentText(node);
        // Leaves before the write step exists, so the page is untouched under any other parent.
        if (!isLanguage(parent)) return;
        const bool vbClass = parent == QLatin1String("VB");
        Writing::WriteStep step;
        // A selection that begins at the first character also has a start of 0 and gets the line
        // break.
        if (step.Box().SelStart() == 0) step.Write(kCrLf);
        // Three line breaks leave two empty lines for the body. VB gets "Public Class MyClass"
        // closed by "End Class"; C# gets the same head with " {" and a closing brace.
        step.Write(QStringLiteral("\tPublic Class MyClass") + (vbClass ? QString() : QStringLiteral(" {")) +
                   kCrLf.repeated(3) + (vbClass ? QStringLiteral("\tEnd Class") : QStringLiteral("\t}")));
        // The search text must stay the same as the name in the skeleton above, where it occurs
        // once.
        step.SelectInWrite(QStringLiteral("MyClass"));
        step.Focus();
    };
}

// The code language is empty again when the action ends, however it ends.
struct LanguageScope {
    explicit LanguageScope(const QString& language) { gCodeLanguage = language; }
    // Clears instead of restoring an earlier value, so a scope nested in another would leave the
    // outer one without its language. Copying is deleted because a copy's destructor would empty
    // the global too early.
    ~LanguageScope() { gCodeLanguage.clear(); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

// F: the assistant in the parent's code language (empty under another parent), modal.
Action inLanguage(const QString& form) {
    return [=](const vb::Node& node) {
        const QString parent = ParentText(node);
        // Has to be a named local: a temporary would be destroyed at the end of this statement,
        // before the assistant reads the language. The modal call below returns once the form is
        // closed, so the language holds for as long as the form is open.
        LanguageScope language(isLanguage(parent) ? parent : QString());
        frmMain::instance().OpenAssistant(form, Opens::Modal);
    };
}

Action namespaceBlock() {
    return [](const vb::Node& node) {
        // Starts empty because the insert functions set the language themselves; the scope is here
        // for its destructor, which clears what they set.
        LanguageScope language{QString()};
        const QString parent = ParentText(node);
        if (parent == QLatin1String("VB"))
            InsertNamespaceVB();
        else if (parent == QLatin1String("C#"))
            InsertNamespaceCSharp();
    };
}

// The parent's caption is passed on unchecked, unlike in newClass, so AspNetControls::Connector
// receives whatever group the node sits under.
Action connector(const QString& style) {
    return [=](const vb::Node& node) { AspNetControls::Connector(ParentText(node), style); };
}

// The validator writes where the caret stood when it opened.
Action validator() {
    return Do([] {
        // Stored before the form opens, and only the start: the length of a selection is not kept.
        gSavedSelStart = static_cast<qint32>(Writing::Editor().SelStart());
        frmMain::instance().OpenAssistant(QStringLiteral("frmValidator"), Opens::Modal);
    });
}

Action modal(const QString& form) {
    return Open(form, Opens::Modal);
}

const Rows& rows() {
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned. The captions are the lookup keys, so a node renamed in the tree needs the same
    // change here.
    static const Rows table = {
        {"User Control Registration", modal("frmUserControl")},
        {"ImportNameSpace", inLanguage("frmNamespace")},
        {"Validator", validator()},
        {"AdRotator", modal("frmAdCreator")},
        {"Template Columns",
         emptyLinePair("<asp:TemplateColumn>", "</asp:TemplateColumn>", mdlColor::kLinkColor, 23)},
        {"Columns", emptyLinePair("<columns>", "</columns>", mdlColor::kRedColor, 12)},
        {"ListItem", emptyLinePair("<asp:ListItem>", "</asp:ListItem>", mdlColor::kLinkColor, 17)},
        {"Runat Server", tag("Runat=\"server\"", mdlColor::kScriptColor)},
        {"Page Directives", modal("frmPage")},
        {"Text Control", modal("frmTextBox")},
        {"Page ErrorPage", Do(InsertErrorPage)},
        {"Page.IsPostBack (If/Then)", Do(InsertIsPostBack)},
        {"DataBinder.Eval", Do(InsertDataBinderEval)},
        {"Container.DataItem", Do(InsertContainerDataItem)},
        {"Generic(VB)", Do(InsertGenericSubVB)},
        {"Generic(C#)", Do(InsertGenericMethodCSharp)},
        {"Sub Assistant", modal("frmSub")},
        {"Page_Load (VB)", Do(InsertPageLoadVB)},
        {"Page_Load (C#)", Do(InsertPageLoadCSharp)},
        {"VB Header", Do(InsertScriptBlockVB)},
        {"C# Header", Do(InsertScriptBlockCSharp)},
        {"Placeholder", Do(WrapPlaceholder)},
        {"Literal", Do(WrapLiteral)},
        {"DataReader", connector("dataReader")},
        {"DataSet", connector("dataset")},
        {"Onclick", Do(InsertOnClick)},
        {"OnServerClick", Do(InsertOnServerClick)},
        {"Button", Do(AspNetControls::Button)},
        {"LinkButton", Do(AspNetControls::LinkButton)},
        {"ImageButton", Do(AspNetControls::ImageButton)},
        {"Hyperlink", Do(AspNetControls::Hyperlink)},
        {"Image", Do(AspNetControls::Image)},
        {"Panel", Do(WrapPanel)},
        {"Label", Do(AspNetControls::Label)},
        {"DataList", Do(AspNetControls::DataListSkeleton)},
        {"Repeater", modal("frmRepeater")},
        {"ASP Calendar", Do(AspNetControls::Calendar)},
        {"Comment", Do(WrapServerComment)},
        {"Comment (Remove)", Window(&frmEdit::removeComments)},
        {"New Class", newClass()},
        {"Imports", inLanguage("frmNamespace")},
        {"Add Procedure", inLanguage("frmProperty")},
        {"Namespace", namespaceBlock()},
        {"HeaderTemplate", Do(mdlTags::WrapHeaderTemplate)},
        {"ItemTemplate", Do(mdlTags::WrapItemTemplate)},
        {"AlternatingItemTemplate", Do(mdlTags::WrapAlternatingItemTemplate)},
        {"SeparatorTemplate", Do(mdlTags::WrapSeparatorTemplate)},
        {"SelectedItemTemplate", Do(mdlTags::WrapSelectedItemTemplate)},
        {"EditItemTemplate", Do(mdlTags::WrapEditItemTemplate)},
        {"FooterTemplate", Do(mdlTags::WrapFooterTemplate)},
        {"Table Structure", Do(AspNetControls::TableStructure)},
        {"TableRow", Do(AspNetControls::TableRow)},
        {"TableCell", Do(AspNetControls::TableCell)},
        {"Form Structure", Do(AspNetControls::FormStructure)},
        {"ListBox (Single)", tag("<asp:ListBox id=\"ListBoxSingleSelection\" Runat=\"server\" />")},
        {"ListBox (Multiple)",
         tag("<asp:ListBox id=\"ListBoxMultiple\" SelectionMode=\"Multiple\" Runat=\"server\" />")},
        {"TextBox(SingleLine)",
         tag("<asp:TextBox id=\"PutIdNameHere\" Runat=\"server\" />", mdlColor::kLinkColor, 32)},
        {"TextBox(MultiLine)",
         tag("<asp:TextBox id=\"PutIdNameHere\" TextMode=\"MultiLine\" Runat=\"server\" />",
             mdlColor::kLinkColor, 53)},
        {"TextBox(Password)",
         tag("<asp:TextBox id=\"PutIdNameHere\" TextMode=\"Password\" Runat=\"server\" />")},
        {"Checkbox",
         tag("<asp:Checkbox Text=\"TextGoesHere\" id=\"PutIdNameHere\" GroupName=\"PutGroupNameHere\" "
             "AutoPostBack=\"true/false\" Checked=\"True/False\" Runat=\"server\" />")},
        {"RadioButton", tag("<asp:RadioButton Text=\"TextGoesHere\" id=\"PutIdNameHere\" "
                            "GroupName=\"PutGroupNameHere\" Checked=\"true/false\" Runat=\"server\" />")},
        {"RadioButtonList", emptyLinePair("<asp:RadioButtonList id=\"PutIDNameHere\" Runat=\"server\">",
                                          "</asp:RadioButtonList>", mdlColor::kLinkColor, 23, false)},
        {"CheckBoxList",
         tag("<asp:CheckBoxList id=\"PutIdHere\" Runat=\"server\" />", mdlColor::kScriptColor)},
        {"DropDownList",
         tag("<asp:DropDownList id=\"PutIdNameHere\" Runat=\"server\" />", mdlColor::kLinkColor, 32)},
        {"DataGrid()", Open("frmDataGrid", Opens::Modeless, true)},
        {"DataGrid", Do(AspNetControls::DataGridSkeleton)},
        {"DataList()", Open("frmDataList", Opens::Modeless, true)},
    };
    return table;
}

} // namespace

void DoAspNetNode(const vb::Node& node) {
    Run(rows(), node);
    // Lets pending events be handled before returning, so other handlers can run here; code added
    // after it should not assume that the editor or the tree is unchanged.
    vb::DoEvents();
}

} // namespace mdlTree
