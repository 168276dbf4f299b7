/*
 * Fills the tag tree from literal tables. Nodes are added through a small Builder, which hangs a
 * child under its parent by the parent's key, so a parent has to be added before its children and
 * a key may stand once in the whole tree. That is why some groups carry a key that differs from
 * their text and many leaves carry none. Build empties the tree, adds the fixed roots, then the
 * user's entries, whose names are checked against the keys already there, then XML and ASP.NET,
 * and sorts the children of four roots at the end.
 */
#include "toolbox/TagTreeNodes.h"

#include "platform/TreeView.h"

namespace TagTreeNodes {

namespace {

// Adds nodes as the tree shows them: roots and groups keyed (by their text unless told) with the
// folder pictures, leaves keyed by their text where the tree keys them.
class Builder {
public:
    // Keeps a reference, not a copy: the tree must outlive the builder, which here lives for one
    // call of an Add function.
    explicit Builder(vb::TreeView& tree) : m_tree(tree) {}

    // With no relative and tvwLast the root goes to the end of the top level, so the order of the
    // calls is the order of the roots. The key equals the text, which lets Build find a root again
    // for sorting.
    void root(const QString& text) { m_tree.Nodes.Add({}, vb::tvwLast, text, text, "closed", "open"); }
    // A separate key is needed where the text is already a key elsewhere: Javascript's "Document"
    // group takes "JDocument", because "Document" belongs to the HTML group. Children must then
    // name the key, not the text.
    void group(const QString& parent, const QString& text, const QString& key = {}) {
        child(parent, key.isEmpty() ? text : key, text, "closed", "open");
    }
    // A group that shows no picture.
    void plainGroup(const QString& parent, const QString& text, const QString& key) {
        // No images are passed, so child's empty defaults apply.
        child(parent, key, text);
    }
    // Leaves without a key may repeat a text found elsewhere in the tree, but nothing can be
    // attached to them or looked up by key.
    void leaves(const QString& parent, const QStringList& texts) {
        for (const QString& t : texts)
            child(parent, {}, t);
    }
    // Use this for texts that no other node has as its key; a second node with the same key cannot
    // be added.
    void keyedLeaves(const QString& parent, const QStringList& texts) {
        for (const QString& t : texts)
            child(parent, t, t);
    }
    // A leaf with its picture, shown also while it is selected.
    void pictured(const QString& parent, const QString& text, const char* image, bool keyed = false) {
        // The same image goes in twice because the tree has one picture for a node at rest and one
        // for a selected node. By default the leaf has no key, so "DataReader" can stand under two
        // connectors.
        child(parent, keyed ? text : QString(), text, image, image);
    }
    // Everything below a root is added here. An empty key leaves the node unkeyed. The new node is
    // returned so that a caller can go on with it, as AddUserDefined does to set the Tag.
    vb::Node child(const QString& parent, const QString& key, const QString& text,
                   const vb::NodeImage& image = {}, const vb::NodeImage& selected = {}) {
        return m_tree.Nodes.Add(parent, vb::tvwChild, key, text, image, selected);
    }

private:
    vb::TreeView& m_tree;
};

// HTML is not among the roots that Build sorts, so the order of these calls is the order on
// screen. A list that mixes plain leaves, pictured leaves and groups is therefore added in several
// pieces, as under "Document" and "Lists".
void addHtml(Builder& b) {
    b.root("HTML");
    b.group("HTML", "Block");
    b.leaves("Block", {"<ADDRESS>", "<BLOCKQUOTE>", "<CENTER>", "<DIV>", "<SPAN>", "<INS>", "<LAYER>",
                       "<LISTING>", "<MARQUEE>", "<PRE>"});
    b.group("HTML", "Document");
    b.leaves("Document", {"<BASE> Document Base URL", "<BASEFONT> Document Base Font", "<BODY> Document Body",
                          "<HEAD> Document Head", "<HTML> HTML Document", "<ISINDEX> Input Prompt",
                          "<LINK> Document Relationship"});
    // The children attach by the short key "META", while the node shows the longer text. The same
    // holds for "DOCTYPE" below.
    b.plainGroup("Document", "<META> MetaData", "META");
    b.leaves("META", {"Redirect", "Author", "Description", "Keywords"});
    b.plainGroup("Document", "<!DOCTYPE> Prologue Identifiers", "DOCTYPE");
    b.group("DOCTYPE", "XHTML");
    b.keyedLeaves("XHTML", {"Strict", "Transitional", "Frameset"});
    b.leaves("DOCTYPE", {"HTML 4.0 Spec", "HTML 3.2 Spec", "HTML 2 Spec", "HTML 1 Spec"});
    b.leaves("Document", {"<STYLE> Embedded Stylesheet", "<TITLE> Document Title"});
    b.group("HTML", "Lists");
    b.leaves("Lists", {"<LI> List Item"});
    b.pictured("Lists", "<OL> Ordered List", "numlist");
    b.pictured("Lists", "<UL> Unordered List", "reglist");
    // Spacing inside a text is part of it, here with no blank after the tag: the actions compare
    // texts to the letter, so tidying one would part the leaf from its action.
    b.leaves("Lists", {"<MENU> Menu List", "<DIR>Directory List", "<DL>Definition List",
                       "<DT>Definition Item", "<DD>Definition Description"});
    b.group("HTML", "Tables");
    b.pictured("Tables", "<TABLE>", "table");
    b.leaves("Tables", {"<CAPTION> Table Caption", "<COLGROUP> Table Column Group", "<COL> Table Column",
                        "<THEAD> Table Head", "<TFOOT> Table Foot", "<TBODY> Table Body", "<TR> Table Row",
                        "<TD> Table Data Cell", "<TH> Table Header Cell"});
    // Shown as "Text Formatting" but keyed "Formatting", the name its leaves give as their parent.
    b.group("HTML", "Text Formatting", "Formatting");
    b.leaves("Formatting",
             {"<ACRONYM> Acronym Quote", "<BIG> Large Text", "<BOLD>", "<CITE> Citation Reference",
              "<CODE> Source Code Quotation", "<EM> Emphasized Text", "<ITALICS>", "<KBD> Keyboard Text",
              "<SMALL> Small Text", "<STRIKE> Strikethrough Text", "<STRONG> Strong Text",
              "<TT> Teletype Text", "<SUB> Subscript Text", "<SUP> Superscript Text"});
    b.group("HTML", "HTML Assistants");
    // The trailing blank in "Font Format " and "Form " belongs to both text and key. It also keeps
    // "Form " distinct from the "Form" leaf under ASP's "Request Object".
    b.pictured("HTML Assistants", "Font Format ", "Label", true);
    b.pictured("HTML Assistants", "Form ", "forms", true);
    b.keyedLeaves("HTML Assistants", {"Form Contents", "Frames", "Meta Tags"});
    b.pictured("HTML Assistants", "Table", "table", true);
    b.group("HTML", "Fractions");
    b.leaves("Fractions", {"1/4", "1/2", "3/4"});
    b.keyedLeaves("HTML", {"Create Table From Text"});
}

// Build later sorts the direct children of "ASP", so the order of its groups here does not show.
// The order inside each group does, since sorting goes one level deep.
void addAsp(Builder& b) {
    b.root("ASP");
    b.group("ASP", "Response Object");
    // The suffix in "Redirect (Response)" sets this text apart from the "Redirect" leaf under
    // HTML's META group.
    b.leaves("Response Object",
             {"Write (Response)", "Buffer", "Clear", "Content_Type", "Cookies", "Expires", "Expires Absolute",
              "Expires Absolute Now", "Flush", "Redirect (Response)", "End"});
    b.group("ASP", "Request Object");
    b.leaves("Request Object", {"Form", "QueryString", "ServerVariables"});
    b.group("ASP", "Convert");
    b.leaves("Convert", {"Response.Write-Replace Double Quotes", "SQL - AlphaToNumeric"});
    // Shown as "Insert", found as "ASP Insert".
    b.group("ASP", "Insert", "ASP Insert");
    b.keyedLeaves("ASP Insert", {"New Sub", "New Function"});
    b.group("ASP", "ASP Assistants");
    // "Request " and "Response " end in a blank that has to stay, as with the HTML assistants.
    b.keyedLeaves("ASP Assistants", {"ADO Connection", "CDO Connection", "Date Assistant",
                                     "Include Statement", "Objects", "Request ", "Replace", "Response "});
    b.keyedLeaves("ASP", {"HTML Encode", "URL Encode", "Session Definition"});
}

// The deepest of the fixed roots: leaves such as "VBLongDate" stand under root, "Functions",
// "Date-Time" and "DateConstants". Each level's key must exist before the next call names it.
void addVbScript(Builder& b) {
    b.root("VBScript");
    b.keyedLeaves("VBScript", {"On Error Resume Next", "Option Explicit"});
    b.group("VBScript", "Constants");
    b.group("Constants", "Date/Time");
    b.keyedLeaves("Date/Time", {"VBSunday", "VBMonday", "VBTuesday", "VBWednesday", "VBThursday", "VBFriday",
                                "VBSaturday", "VBUseSystem", "VBUseSystemDayofWeek", "VBFirstJan",
                                "VBFirstFourDays", "VBFirstFullWeek"});
    b.group("Constants", "VB String");
    b.keyedLeaves("VB String", {"VBCrLf", "VBFormFeed", "VBNewLine", "VBNullString", "VBNullChar", "VBTab"});
    b.group("Constants", "Colors");
    b.keyedLeaves("Colors", {"VBBlack", "VBRed", "VBGreen", "VBBlue", "VBYellow", "VBCyan", "VBWhite"});
    b.group("VBScript", "Functions");
    b.group("Functions", "Numeric");
    b.keyedLeaves("Numeric", {"ABS", "Atn", "Cbool", "Cbyte", "Cdate", "CdBl", "CInt", "CLng", "Cos", "Csng",
                              "Cstr", "Hex", "Len", "Log", "Oct"});
    // "Date-Time" holds functions and "Date/Time" above holds constants. The two keys differ in
    // one character, and a mix-up would hang the leaves in the other group without an error.
    b.group("Functions", "Date-Time");
    b.keyedLeaves("Date-Time", {"Date", "DateAdd", "DateDiff", "DatePart", "DateSerial", "DateValue"});
    // The group stands between "DateValue" and "Hour". That place is kept, because Build sorts the
    // children of "VBScript" and not those of "Date-Time".
    b.plainGroup("Date-Time", "DateConstants", "DateConstants");
    b.keyedLeaves("DateConstants",
                  {"VBGeneralDate", "VBLongDate", "VBShortDate", "VBLongTime", "VBShortTime"});
    b.keyedLeaves("Date-Time", {"Hour", "IsDate"});
    b.group("Functions", "String");
    b.keyedLeaves("String", {"Asc", "Input", "Instr", "Lcase", "Left", "LTrim", "Mid", "Right"});
    b.keyedLeaves("Functions", {"Array", "Imp", "Int", "Join", "Lbound", "Ubound", "VBBinaryCompare",
                                "VBTextCompare", "LoadPicture", "Not"});
    b.group("VBScript", "ASCII Character Code", "Character Code");
    // These keys are the shown texts, including the two blanks before "(Single Quote)" and
    // "(Comma)".
    b.keyedLeaves("Character Code", {"'  (Single Quote)", "\"", "Space", "<", ">", "%", "&", ",  (Comma)"});
    b.group("VBScript", "Format");
    b.keyedLeaves("Format", {"FormatCurrency", "FormatDateTime", "FormatNumber", "FormatPercent"});
}

// The direct children of "Javascript" are added in several runs, groups and leaves mixed. Build
// sorts them afterwards, so a new direct child may be added in any run after the root.
void addJavascript(Builder& b) {
    b.root("Javascript");
    // Using "Document" as the key here would clash with the HTML group of that name, and leaves
    // given that parent would belong to HTML.
    b.group("Javascript", "Document", "JDocument");
    b.leaves("JDocument", {"Document.Write", "Document.WriteIn", "Document.Open", "Document.Close",
                           "Document.Clear", "Document.Location"});
    b.group("Javascript", "Window");
    b.leaves("Window",
             {"Window.Open Assistant", "Window.Open", "Window.Close", "Window.Alert", "Window.Prompt"});
    b.group("Javascript", "Events");
    b.leaves("Events", {"onMouseDown", "onMouseUp", "onMouseMove", "onMouseOut", "onMouseOver", "onKeyDown",
                        "onKeyPress", "onClick", "onDblClick", "onLoad", "onBlur"});
    b.keyedLeaves("Javascript", {"Function", "Javascript Structure", "Javascript Dynamic", "For/Loop", "If",
                                 "If/Else", "While Loop", "With Object", "Parameter"});
    b.group("Javascript", "Mouse Movements");
    b.keyedLeaves("Mouse Movements", {"Status Bar Message"});
    // A group inside a group: it follows the leaf "Status Bar Message" and stays behind it, as
    // this level is not sorted.
    b.group("Mouse Movements", "With Function");
    b.keyedLeaves("With Function", {"On Mouse Over", "On Mouse Out"});
    b.keyedLeaves("Javascript", {"Set Form Field Focus", "Nav Bar Assistant"});
}

void addPhpAndStyleSheets(Builder& b) {
    b.root("PHP");
    // PHP has no groups, so sorting its direct children orders the whole branch. "StyleSheets"
    // below is not sorted and keeps Embed, Link, Create.
    b.leaves("PHP", {"Define PHP", "Open/Close Script", "Variable", "Insert Function", "If/Then (PHP)",
                     "Echo", "Print", "Include"});
    b.root("StyleSheets");
    b.keyedLeaves("StyleSheets", {"Embed", "Link", "Create"});
}

} // namespace

// One builder serves all five parts, since it holds nothing but the tree. The calls follow the
// order of kRoots.
void AddFixedRoots(vb::TreeView& tree) {
    Builder b(tree);
    addHtml(b);
    addAsp(b);
    addVbScript(b);
    addJavascript(b);
    addPhpAndStyleSheets(b);
}

// Index 0 of names is not read. An empty name still gets its child, with an empty text, so the
// branch holds "Create/Edit" and seven entries whatever the user has filled in.
void AddUserDefined(vb::TreeView& tree, const QString (&names)[8]) {
    Builder b(tree);
    b.root("UserDefined");
    b.keyedLeaves("UserDefined", {"Create/Edit"});
    for (int i = 1; i <= 7; ++i) {
        // Names come from the user: one may repeat another or a fixed node's key. Such a child goes
        // without a key; its action finds the entry by the number it carries, not by key or text.
        const QString& name = names[i];
        // The condition is the whole "empty or exists" test. With names[1] and names[2] both
        // "Intro", the first takes the key "Intro"; the second finds it taken and goes in without
        // one, but keeps its text and its Tag 2.
        const QString key = name.isEmpty() || tree.Nodes.Exists(name) ? QString() : name;
        b.child("UserDefined", key, name).SetTag(i);
    }
}

// "Open XML" comes before the group and stays there, because this root is not sorted.
void AddXml(vb::TreeView& tree) {
    Builder b(tree);
    b.root("XML");
    b.keyedLeaves("XML", {"Open XML"});
    b.group("XML", "XSL StyleSheet");
    b.keyedLeaves("XSL StyleSheet", {"XSL StyleSheet Create", "Use XSL StyleSheet"});
}

// The leaves here go in without keys, so texts such as "Label" or "Comment" need not be unique in
// the tree. Keys are taken by the root and by the groups "SQLConnector", "OleDBConnector", "VB"
// and "C#" alone.
void AddAspNet(vb::TreeView& tree) {
    Builder b(tree);
    const QString root = QStringLiteral("ASP.NET");
    b.root(root);
    // The texts in the order the ASP.NET actions test them, each with the picture of its kind; the four
    // groups stand where their children's texts come in that order.
    const struct {
        // The text doubles as what the action is chosen by; the image must be one of the keys in
        // TreeImages::TagImageKeys.
        const char* text;
        const char* image;
    } first[] = {
        {"User Control Registration", "uc"},
        {"ImportNameSpace", "ns"},
        {"Validator", "validator"},
        {"AdRotator", "adrotator"},
        {"Template Columns", "DataGrid"},
        {"Columns", "DataGrid"},
        {"ListItem", "lt"},
        {"Runat Server", "page"},
        {"Page Directives", "page"},
        {"Text Control", "textbox"},
        {"Page ErrorPage", "page"},
        {"Page.IsPostBack (If/Then)", "page"},
        {"DataBinder.Eval", "di"},
        {"Container.DataItem", "di"},
        {"Generic(VB)", "sub"},
        {"Generic(C#)", "sub"},
        {"Sub Assistant", "sub"},
        {"Page_Load (VB)", "scriptvb"},
        {"Page_Load (C#)", "scriptc#"},
        {"VB Header", "scriptvb"},
        {"C# Header", "scriptc#"},
        {"Placeholder", "placeholder"},
        {"Literal", "literal"},
    };
    for (const auto& n : first)
        b.pictured(root, n.text, n.image);
    // Both connectors get children with the same two texts, so an action can tell them apart by
    // the parent but not by the text.
    for (const char* connector : {"SQLConnector", "OleDBConnector"}) {
        b.group(root, connector);
        b.pictured(connector, "DataReader", "dr");
        b.pictured(connector, "DataSet", "cylinder");
    }
    const struct {
        const char* text;
        const char* image;
    } controls[] = {
        {"Onclick", "Button"},
        {"OnServerClick", "Button"},
        {"Button", "Button"},
        {"LinkButton", "linkbutton"},
        {"ImageButton", "imagebutton"},
        {"Hyperlink", "hyperlink"},
        {"Image", "image"},
        {"Panel", "panel"},
        {"Label", "Label"},
        {"DataList", "datalist"},
        {"Repeater", "repeater"},
        {"ASP Calendar", "calendar"},
        {"Comment", "comment"},
        {"Comment (Remove)", "comment"},
    };
    for (const auto& n : controls)
        b.pictured(root, n.text, n.image);
    // The two languages differ in the group's text and in the class picture. For "C#" the key is
    // "classc#", whose '#' TreeImages turns into an 's' for the file name.
    for (const auto& [language, classImage] : {std::pair{"VB", "classvb"}, std::pair{"C#", "classc#"}}) {
        b.group(root, language);
        b.pictured(language, "New Class", classImage);
        b.pictured(language, "Imports", "ns");
        b.pictured(language, "Add Procedure", "sub");
        b.pictured(language, "Namespace", "ns");
    }
    // Texts here can differ by little, as "DataGrid()" and "DataGrid" do. They are separate
    // entries and must keep both their spelling and their order.
    const struct {
        const char* text;
        const char* image;
    } rest[] = {
        {"HeaderTemplate", "repeater"},
        {"ItemTemplate", "repeater"},
        {"AlternatingItemTemplate", "repeater"},
        {"SeparatorTemplate", "repeater"},
        {"SelectedItemTemplate", "repeater"},
        {"EditItemTemplate", "repeater"},
        {"FooterTemplate", "repeater"},
        {"Table Structure", "table"},
        {"TableRow", "table"},
        {"TableCell", "table"},
        {"Form Structure", "forms"},
        {"ListBox (Single)", "listbox"},
        {"ListBox (Multiple)", "listbox"},
        {"TextBox(SingleLine)", "textbox"},
        {"TextBox(MultiLine)", "textbox"},
        {"TextBox(Password)", "textbox"},
        {"Checkbox", "checkbox"},
        {"RadioButton", "Radio"},
        {"RadioButtonList", "radiobuttonlist"},
        {"CheckBoxList", "cbList"},
        {"DropDownList", "dropdownlist"},
        {"DataGrid()", "DataGrid"},
        {"DataGrid", "DataGrid"},
        {"DataList()", "datalist"},
    };
    for (const auto& n : rest)
        b.pictured(root, n.text, n.image);
}

void Build(vb::TreeView& tree, const QString (&names)[8]) {
    // Clearing first makes Build repeatable: on a filled tree the very first root would meet its
    // own key.
    tree.Nodes.Clear();
    AddFixedRoots(tree);
    AddUserDefined(tree, names);
    AddXml(tree);
    AddAspNet(tree);
    // The children of these roots show in the order of their texts; their own children stay as added.
    for (const char* root : {"VBScript", "Javascript", "ASP", "PHP"})
        tree.Nodes.Item(QLatin1String(root)).SetSorted(true);
}

} // namespace TagTreeNodes
