/*
 * Asks for a language, a name and an argument list and writes an empty or filled subroutine into
 * the editor. Form_Load fills the two lists, and Apply passes the boxes' text and the editor's
 * selection to Compose. Compose touches no control: it returns the text with a caret offset, or
 * nothing for a language it does not know. Apply then writes the text, places the caret by that
 * offset and closes the dialog.
 */
#include "assistants/aspnet/frmSub.h"

#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "writing/WriteStep.h"

frmSub::frmSub() : vb::Form(QStringLiteral("frmSub")) {
    SetCaption(QStringLiteral("Create New SubRoutine"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblLanguage = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblLanguage"), 120, 180, 1215, 255);
    lblLanguage->SetCaption(QStringLiteral("Language: "));
    cboLanguage =
        vb::MakeControl<vb::ComboBox>(Client(), QStringLiteral("cboLanguage"), 1380, 120, 2775, 315);
    lblSubName = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblSubName"), 120, 600, 1215, 255);
    lblSubName->SetCaption(QStringLiteral("Sub Name: "));
    txtSubName = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtSubName"), 1380, 540, 2775, 315);
    lblArguments = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblArguments"), 120, 1020, 1215, 255);
    lblArguments->SetCaption(QStringLiteral("Arguments: "));
    cboArguments =
        vb::MakeControl<vb::ComboBox>(Client(), QStringLiteral("cboArguments"), 1380, 960, 2775, 315);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 1800, 1500, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 3060, 1500, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4335), vb::TwipsToPixels(2010));
}

std::optional<frmSub::Skeleton> frmSub::Compose(const QString& language, const QString& name,
                                                const QString& arguments, const QString& body) {
    // The three words are matched exactly, case included. Other text is taken as the argument list
    // itself, so "x As Integer" gives "Sub Foo(x As Integer)" in VB.
    const bool general = arguments == QLatin1String("General");
    const bool dataGrid = arguments == QLatin1String("DataGrid");
    const bool none = arguments == QLatin1String("None");
    if (language == QLatin1String("C#")) {
        QString head = QStringLiteral("void ") + name + u'(';
        // In C# each branch closes the parenthesis and opens the brace itself, whereas the VB
        // branches add only the arguments and leave the parenthesis to the shared line after them.
        if (general)
            head += QStringLiteral("Object sender, EventArgs e){");
        else if (dataGrid)
            head += QStringLiteral("Object sender, DataGridCommandEventArgs e){");
        else
            head += (none ? QString() : arguments) + QStringLiteral("){");
        head += QStringLiteral("\r\n");
        if (!body.isEmpty()) return Skeleton{head + body + QStringLiteral("\r\n}"), -1};
        // The caret offset is the length of the head, which puts it on the blank line of the body.
        // For the name Foo with None, the head is 11 characters and a two-character line break, so
        // the offset is 13.
        return Skeleton{head + QStringLiteral("\r\n\r\n}"), head.size()};
    }
    if (language == QLatin1String("VB")) {
        QString head = QStringLiteral("Sub ") + name + u'(';
        if (general)
            head += QStringLiteral("Source as Object, E as EventArgs");
        else if (dataGrid)
            head += QStringLiteral("sender As Object, e As DataGridCommandEventArgs");
        else if (!none)
            head += arguments;
        head += QStringLiteral(")\r\n");
        if (!body.isEmpty()) return Skeleton{head + body + QStringLiteral("\r\nEnd Sub\r\n"), -1};
        return Skeleton{head + QStringLiteral("\r\nEnd Sub\r\n"), head.size()};
    }
    // Reached for typed text such as "vb" too, because the language test is case-sensitive.
    return std::nullopt;
}

void frmSub::Form_Load() {
    cboLanguage->AddItem(QStringLiteral("VB"));
    cboLanguage->AddItem(QStringLiteral("C#"));
    cboLanguage->SetListIndex(0);
    for (const char* choice : {"None", "General", "DataGrid"})
        cboArguments->AddItem(QLatin1String(choice));
    cboArguments->SetListIndex(0);
    CenterOnScreen();
}

void frmSub::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmSub::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmSub"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            // The selection is read before anything is written, since it becomes the body of the
            // new routine.
            const auto skeleton =
                Compose(cboLanguage->Text(), txtSubName->Text(), cboArguments->Text(), step.Box().SelText());
            if (skeleton) {
                const qsizetype at = step.Write(skeleton->text);
                // The offset counts from where the text was inserted: a start of 200 and an offset
                // of 13 give 213. With a body the offset is -1 and the caret stays where Write
                // left it.
                if (skeleton->caret >= 0) step.Box().SetSelStart(at + skeleton->caret);
            }
            step.Focus();
            vb::Unload(this);
        });
}

void frmSub::cmdCancel_Click() {
    vb::Unload(this);
}
