/*
 * Composes an ASP.NET validator from the user's choices and inserts it into the page. On loading,
 * the form scans the editor's text for input controls and offers their ids in two lists. The
 * handlers of the type and expression lists then show only the boxes that suit the choice, and
 * picking a control proposes an ID for its validator. Apply gathers the boxes into a Choices
 * value, lets Markup build the text from it without touching any control, and writes the result at
 * the saved caret position.
 */
#include "assistants/aspnet/frmValidator.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/FormSize.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

namespace {

// These strings serve both as list entries and as the keys that DoType, Markup and cboType_Click
// compare with, so the list and the tests cannot drift apart.
const QString kRequired = QStringLiteral("Required Field");
const QString kRegular = QStringLiteral("Regular Expression");
const QString kCompare = QStringLiteral("Compare Expression");
// The designed client: the buttons end at 2985, the custom expression box at 7095 across.
constexpr int kClientWidth = 7335;
constexpr int kClientHeight = 3300;

// The leading space lets results be joined directly after an element name or after one another.
QString attribute(const QString& name, const QString& value) {
    return u' ' + name + QStringLiteral("=\"") + value + u'"';
}

} // namespace

frmValidator::frmValidator() : vb::Form(QStringLiteral("frmValidator")) {
    SetCaption(QStringLiteral("Validator Assistant"));
    const auto label = [this](const char* name, const char* caption, int left, int top, int width) {
        // Labels sit 60 twips lower than the boxes of their row: 60 plus a height of 255 equals
        // the 315 of a box, so their bottom edges line up.
        auto* l = vb::MakeControl<vb::Label>(Client(), QLatin1String(name), left, top + 60, width, 255);
        l->SetCaption(QLatin1String(caption));
        return l;
    };
    const auto combo = [this](const char* name, int left, int top, int width) {
        return vb::MakeControl<vb::ComboBox>(Client(), QLatin1String(name), left, top, width, 315);
    };
    const auto box = [this](const char* name, int left, int top, int width) {
        return vb::MakeControl<vb::TextBox>(Client(), QLatin1String(name), left, top, width, 315);
    };
    lblType = label("lblType", "Validation Type:", 120, 120, 1575);
    cboType = combo("cboType", 1800, 120, 2415);
    lblDisplay = label("lblDisplay", "Display", 4380, 120, 735);
    cboDisplay = combo("cboDisplay", 5160, 120, 1935);
    Label3 = label("Label3", "Expression", 120, 540, 1575);
    cboExpression = combo("cboExpression", 1800, 540, 2415);
    // This label and its list occupy the same place as the expression pair above. That works
    // because cboType_Click shows at most one of the two pairs.
    lblCompare = label("lblCompare", "Control To Compare", 120, 540, 1575);
    cboCompare = combo("cboCompare", 1800, 540, 2415);
    chkRequired =
        vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkRequired"), 4380, 560, 2715, 255);
    chkRequired->SetCaption(QStringLiteral("Required Field Also?"));
    lblToValidate = label("lblToValidate", "Control To Validate:", 120, 960, 1575);
    cboToValidate = combo("cboToValidate", 1800, 960, 2415);
    lblValue = label("lblValue", "Initial Value", 4380, 960, 1335);
    txtValue = box("txtValue", 5760, 960, 1335);
    lblID = label("lblID", "Name/ID:", 120, 1380, 1575);
    txtID = box("txtID", 1800, 1380, 2415);
    lblError = label("lblError", "Error Message", 120, 1800, 1575);
    txtError = box("txtError", 1800, 1800, 5295);
    lblCustomExp = label("lblCustomExp", "Custom Expression:", 120, 2220, 1575);
    TxtCustomExp = box("TxtCustomExp", 1800, 2220, 5295);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 4800, 2640, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 6000, 2640, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cboType->Click = [this] { cboType_Click(); };
    cboExpression->Click = [this] { cboExpression_Click(); };
    cboToValidate->Click = [this] { cboToValidate_Click(); };
    txtID->Change = [this] { txtID->SetBackColor(vb::vbWhite); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    resize(vb::TwipsToPixels(kClientWidth), vb::TwipsToPixels(kClientHeight));
}

QString frmValidator::DoType(const QString& type) {
    if (type == kRequired) return QStringLiteral("RequiredFieldValidator");
    if (type == kRegular) return QStringLiteral("RegularExpressionValidator");
    if (type == kCompare) return QStringLiteral("CompareValidator");
    return QString();
}

// The result goes into the markup as the pattern itself. An empty custom text still yields a
// value, "()", which is different from the no-value result for an unlisted entry.
std::optional<QString> frmValidator::DoExpression(const QString& entry, const QString& custom) {
    // Exactly five digits: 12345 matches, 12345-6789 does not.
    if (entry == QLatin1String("US Zip Code")) return QStringLiteral("^\\d{5}$");
    if (entry == QLatin1String("Email"))
        return QStringLiteral("^[\\w-]+@[\\w-]+\\.(com|net|org|edu|mil|gov)$");
    // Two forms are accepted: an extension alone, such as "x12345", or a seven-digit number with
    // an optional area code before it and an optional extension after it, such as "(212) 555-0100
    // x12345".
    if (entry == QLatin1String("US Phone"))
        return QStringLiteral(
            "(^x\\s*[0-9]{5}$)|(^(\\([1-9][0-9]{2}\\)\\s)?[1-9][0-9]{2}-[0-9]{4}(\\sx\\s*[0-9]{5})?$)");
    if (entry == QLatin1String("Internet URL"))
        return QStringLiteral("(http://([\\w-]+\\.)+[\\w-]+(/[\\w- ./?%&=]*)?)");
    if (entry == QLatin1String("Custom")) return u'(' + custom + u')';
    return std::nullopt;
}

QString frmValidator::Markup(const Choices& c) {
    const QString element = DoType(c.type);
    const QString toValidate = attribute(QStringLiteral("ControlToValidate"), c.toValidate);
    const QString display = attribute(QStringLiteral("Display"), c.display);
    const QString error = attribute(QStringLiteral("ErrorMessage"), c.error);
    // Shared tail that ends the opening tag and begins the closing one as far as its asp: prefix,
    // so an element name and a closing bracket must follow wherever it is used.
    const QString runat = QStringLiteral(" Runat=\"server\">\r\n\t</asp:");
    QString out;
    // The additional validator comes first and takes the main ID with a 2 appended, vldName2
    // beside vldName, because server control IDs must differ within a page.
    if (c.requiredAlso)
        out += QStringLiteral("\r\n<asp:RequiredFieldValidator ID=\"") + c.id + QStringLiteral("2\" ") +
               toValidate + display + attribute(QStringLiteral("InitialValue"), c.value) + error + runat +
               QStringLiteral("RequiredFieldValidator>");
    out +=
        QStringLiteral("\r\n<asp:") + element + attribute(QStringLiteral("ID"), c.id) + toValidate + display;
    // An empty initial value is left out, as that is what a RequiredFieldValidator assumes by
    // default.
    if (c.type == kRequired && !c.value.isEmpty()) out += attribute(QStringLiteral("InitialValue"), c.value);
    out += error;
    if (c.type == kRegular) {
        // With no expression for the entry, the whole attribute is omitted rather than written
        // empty.
        if (const auto expression = DoExpression(c.expression, c.customExpression))
            out += attribute(QStringLiteral("ValidationExpression"), *expression);
    }
    if (c.type == kCompare) {
        // This space separates the comparison attributes from the error message. Either attribute,
        // both or neither may follow, depending on which boxes hold text.
        out += u' ';
        if (!c.toCompare.isEmpty())
            out += QStringLiteral("ControlToCompare = \"") + c.toCompare + QStringLiteral("\" ");
        if (!c.value.isEmpty()) out += QStringLiteral("ValueToCompare = \"") + c.value + u'"';
    }
    return out + runat + element + u'>';
}

bool frmValidator::IsASPNetFormField(QStringView tag) {
    // Only the start of the tag is tested, in any letter case, so the view must begin at the
    // opening bracket, as ScanInputIds arranges.
    for (const char16_t* kind :
         {u"<ASP:TEXTBOX", u"<ASP:LISTBOX", u"<ASP:RADIOBUTTONLIST", u"<ASP:DROPDOWNLIST"})
        if (tag.startsWith(QStringView(kind), Qt::CaseInsensitive)) return true;
    return false;
}

// Appends to the caller's list and leaves it unchanged when the tag has no quoted id.
void frmValidator::DoFields(QStringView tag, QStringList& ids) {
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = tag.indexOf(u"id=\"", from, Qt::CaseInsensitive);
        if (hit < 0) return;
        // Skips the four characters of the search text. In a tag that opens with asp:TextBox, one
        // space and id="txtName", the hit is at 13, the value starts at 17 and its closing quote
        // is at 24.
        const qsizetype start = hit + 4;
        const qsizetype close = tag.indexOf(u'"', start);
        if (close < 0) return;
        const QStringView value = tag.mid(start, close - start);
        // Ids that read submit or reset, in any letter case, are not offered as validation
        // targets.
        if (value.compare(u"SUBMIT", Qt::CaseInsensitive) != 0 &&
            value.compare(u"RESET", Qt::CaseInsensitive) != 0)
            ids << value.toString();
        from = close + 1;
        if (from >= tag.size() - 1) return;
    }
}

QStringList frmValidator::ScanInputIds(const QString& text) {
    QStringList ids;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0) break;
        // A tag runs to the first closing bracket after its opening one, even if that bracket
        // stands inside an attribute value. An unclosed tag ends the scan and the ids found so far
        // are returned.
        const qsizetype close = text.indexOf(u'>', open);
        if (close < 0) break;
        // The view borrows the text's own buffer, so the scan copies nothing but the ids that
        // DoFields keeps.
        const QStringView tag = QStringView(text).mid(open, close - open + 1);
        if (IsASPNetFormField(tag)) DoFields(tag, ids);
        from = close + 1;
    }
    return ids;
}

void frmValidator::GETASPNetFormFields() {
    vb::RichTextBox* txt = Writing::EditorOrNull();
    if (!txt) return; // no document to scan: the lists stay empty
    QStringList ids;
    {
        // The inner block bounds the lifetime of the hourglass and the update lock: both are
        // released before the lists are filled and the editor gets the focus.
        vb::ScopedHourglass hourglass;
        vb::ScopedUpdateLock lock(txt);
        ids = ScanInputIds(txt->Text());
    }
    // Both lists get the same ids in the same order, repeated ids included.
    for (const QString& id : ids) {
        cboToValidate->AddItem(id);
        cboCompare->AddItem(id);
    }
    txt->SetFocus();
}

// Hidden boxes are read as well. Markup uses the expression only for a regular-expression
// validator and the control to compare only for a compare validator.
frmValidator::Choices frmValidator::CurrentChoices() const {
    Choices c;
    c.type = cboType->Text();
    c.display = cboDisplay->Text();
    c.expression = cboExpression->Text();
    c.toValidate = cboToValidate->Text();
    c.toCompare = cboCompare->Text();
    c.value = txtValue->Text();
    c.id = txtID->Text();
    c.error = txtError->Text();
    c.customExpression = TxtCustomExp->Text();
    c.requiredAlso = chkRequired->Value() == vb::vbChecked;
    return c;
}

void frmValidator::Form_Load() {
    cboToValidate->Clear();
    GETASPNetFormFields();
    for (const QString& type : {kRequired, kRegular, kCompare})
        cboType->AddItem(type);
    for (const char* display : {"Dynamic", "Static", "None"})
        cboDisplay->AddItem(QLatin1String(display));
    for (const char* entry : {"US Zip Code", "Email", "US Phone", "Internet URL", "Custom"})
        cboExpression->AddItem(QLatin1String(entry));
    // Index 0 can be selected only once the lists have entries, so this follows the filling. The
    // expression list must be ready too, because cboType_Click selects its first entry.
    cboDisplay->SetListIndex(0);
    cboType->SetListIndex(0);
    lblCustomExp->SetVisible(false);
    TxtCustomExp->SetVisible(false);
    // The client keeps its designed size, buttons included, whatever the desktop's title bar takes.
    vb::SetClientSize(*this, kClientWidth, kClientHeight);
    CenterOnScreen();
}

void frmValidator::Form_Activate() {
    // Brings the focus back to the dialog, since the document scan ends by giving it to the
    // editor.
    SetFocus();
}

void frmValidator::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmValidator::cboType_Click() {
    const QString type = cboType->Text();
    const bool regular = type == kRegular, compare = type == kCompare;
    // Typed text that is none of the three types leaves the layout as it was.
    if (type != kRequired && !regular && !compare) return;
    Label3->SetVisible(regular);
    cboExpression->SetVisible(regular);
    chkRequired->SetVisible(regular);
    lblCompare->SetVisible(compare);
    cboCompare->SetVisible(compare);
    // The value box serves two types, as the initial value or as the value to compare, and only
    // its caption changes. It gives way to the tick box for a regular expression.
    lblValue->SetVisible(!regular);
    txtValue->SetVisible(!regular);
    lblValue->SetCaption(type == kRequired ? QStringLiteral("Initial Value")
                                           : QStringLiteral("Value to Compare"));
    // Starts from the first expression, US Zip Code, each time this type is chosen.
    if (regular) cboExpression->SetListIndex(0);
}

void frmValidator::cboExpression_Click() {
    const bool custom = cboExpression->Text() == QLatin1String("Custom");
    lblCustomExp->SetVisible(custom);
    TxtCustomExp->SetVisible(custom);
    // The size is the same with or without the custom row, which ends at 2535, above the buttons
    // at 2640.
    vb::SetClientSize(*this, kClientWidth, kClientHeight);
}

void frmValidator::cboToValidate_Click() {
    // The first three characters are taken as a type prefix and replaced: txtName becomes vldName,
    // and an id of three characters or fewer gives just "vld". An ID typed earlier is overwritten.
    txtID->SetText(QStringLiteral("vld") + cboToValidate->Text().mid(3));
}

void frmValidator::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmValidator"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            // The ID is the one box that must be filled. Without it the dialog stays open and the
            // document is not touched.
            if (txtID->Text().isEmpty()) {
                txtID->SetBackColor(vb::vbRed);
                txtID->SetFocus();
                return;
            }
            const QString markup = Markup(CurrentChoices());
            // Has to precede Write, because the caret may have moved since the dialog was opened.
            step.Box().SetSelStart(gSavedSelStart);
            step.Write(markup);
            vb::Unload(this);
        });
}

void frmValidator::cmdCancel_Click() {
    vb::Unload(this);
}
