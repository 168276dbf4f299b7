/*
 * Asks for a name, a kind and a scope and writes an empty procedure at the caret in the language
 * held in gCodeLanguage. The option buttons are turned into words by DoType and DoScope, and
 * Compose sets these into the text and says how far the caret must go back. Apply checks the name
 * first, then writes the text, moves the caret and closes the dialog.
 */
#include "assistants/aspnet/frmProperty.h"

#include "base/HTMLModule.h"
#include "toolbox/mdlTree_AspNet.h"
#include "writing/WriteStep.h"

frmProperty::frmProperty() : vb::Form(QStringLiteral("frmProperty")) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblName = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblName"), 120, 180, 615, 255);
    lblName->SetCaption(QStringLiteral("Name"));
    txtName = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtName"), 840, 120, 2655, 315);
    fraType = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraType"), 120, 600, 1635, 1215);
    fraType->SetCaption(QStringLiteral("Type"));
    optSub = vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optSub"), 120, 270, 1335, 255);
    optSub->SetCaption(QStringLiteral("Sub"));
    optProperty =
        vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optProperty"), 120, 570, 1335, 255);
    optProperty->SetCaption(QStringLiteral("Property"));
    optFunction =
        vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optFunction"), 120, 870, 1335, 255);
    optFunction->SetCaption(QStringLiteral("Function"));
    fraScope = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraScope"), 1860, 600, 1635, 1215);
    fraScope->SetCaption(QStringLiteral("Scope"));
    optPublic = vb::MakeControl<vb::OptionButton>(fraScope, QStringLiteral("optPublic"), 120, 270, 1335, 255);
    optPublic->SetCaption(QStringLiteral("Public"));
    optPrivate =
        vb::MakeControl<vb::OptionButton>(fraScope, QStringLiteral("optPrivate"), 120, 570, 1335, 255);
    optPrivate->SetCaption(QStringLiteral("Private"));
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 120, 1980, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 2400, 1980, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    // The two groups start with a choice each, and their frames keep them independent, so picking
    // a type does not clear the scope.
    optSub->SetValue(true);
    optPublic->SetValue(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // No key preview: Escape leaves the dialog open.
    setFixedSize(vb::TwipsToPixels(3615), vb::TwipsToPixels(2460));
}

// Returns the text together with the number of characters the caret steps back after writing, or
// nothing for a language it does not know. In VB, "Public", "Sub" and "Test" give "Public Sub
// Test()", an empty line and "End Sub"; the type word is used twice, so it must be a valid keyword
// in both places.
std::optional<frmProperty::Skeleton> frmProperty::Compose(const QString& language, const QString& scope,
                                                          const QString& type, const QString& name) {
    if (language == QLatin1String("VB")) {
        QString text = scope + u' ' + type + u' ' + name;
        // A property needs a return type and its Get and Set blocks; the other two kinds get just
        // parentheses and an empty body.
        if (type == QLatin1String("Property"))
            text +=
                QStringLiteral("() As String\r\n\tGet\r\n\r\n\tEnd Get\r\n\r\n\tSet\r\n\r\n\tEnd Set\r\n");
        else
            text += QStringLiteral("()\r\n\r\n");
        text += QStringLiteral("End ") + type + QStringLiteral("\r\n");
        return Skeleton{text, 0};
    }
    // The 4 counts the characters after the wanted spot: carriage return, line feed, tab and
    // closing brace. Changing the end of the text means changing this number too.
    if (language == QLatin1String("C#")) {
        // The caret stays on the indented line between the braces.
        return Skeleton{
            scope + QStringLiteral(" static void ") + name + QStringLiteral("()\r\n\t{\r\n\t\r\n\t}"), 4};
    }
    return std::nullopt;
}

// Tests two buttons and treats everything else as "Sub", so a usable word comes back even if no
// button is set. The words go straight into the generated code.
QString frmProperty::DoType() const {
    if (optProperty->Value()) return QStringLiteral("Property");
    if (optFunction->Value()) return QStringLiteral("Function");
    return QStringLiteral("Sub");
}

QString frmProperty::DoScope() const {
    return optPrivate->Value() ? QStringLiteral("Private") : QStringLiteral("Public");
}

void frmProperty::Form_Load() {
    // Set at load instead of in the constructor, so the title shows the language in force when the
    // dialog opens, for example "VB - Add Procedure".
    SetCaption(gCodeLanguage + QStringLiteral(" - Add Procedure"));
    CenterOnScreen();
}

void frmProperty::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmProperty"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            const QString name = txtName->Text();
            // A missing name, or a single space, turns the box red and returns before anything is
            // written. The dialog stays open with the focus in the box, so the user can type a
            // name and apply again.
            if (name.isEmpty() || name == QLatin1String(" ")) {
                txtName->SetBackColor(vb::vbRed);
                txtName->SetFocus();
                return;
            }
            // For an unknown language Compose returns nothing, so the editor's text stays as it is
            // and the dialog just closes.
            if (const auto skeleton = Compose(gCodeLanguage, DoScope(), DoType(), name)) {
                step.Write(skeleton->text);
                // VB skeletons carry 0, which leaves the caret after the written text.
                if (skeleton->caretBack) step.CaretBack(skeleton->caretBack);
            }
            vb::Unload(this);
        });
}

void frmProperty::cmdCancel_Click() {
    vb::Unload(this);
}
