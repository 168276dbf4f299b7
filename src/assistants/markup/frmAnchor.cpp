/*
 * Wraps the editor's selection in a named anchor. Loading offers the selected text as the name;
 * Apply reads the selection again, builds the tag with Markup and writes it over the selection.
 * Every way of closing goes through Form_Unload, which hands the focus back to the editor if there
 * is one.
 */
#include "assistants/markup/frmAnchor.h"

#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"

frmAnchor::frmAnchor() : vb::Form(QStringLiteral("frmAnchor")) {
    SetCaption(QStringLiteral("Anchor Page"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblAnchor = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblAnchor"), 120, 120, 3615, 255);
    lblAnchor->SetCaption(QStringLiteral("Enter the Name of Your Anchor to Be"));
    txtAnchor = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtAnchor"), 120, 420, 3615, 315);
    Check1 = vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("Check1"), 120, 855, 1815, 255);
    Check1->SetCaption(QStringLiteral("Visible?"));
    cmdOK = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdOK"), 120, 1290, 1095, 345);
    cmdOK->SetCaption(QStringLiteral("&Apply"));
    cmdOK->SetDefault(true);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 2640, 1290, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // Lets the form receive Escape while the text box or another control has the focus.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(3855), vb::TwipsToPixels(1770));
}

// Only the name is escaped, for its double quotes; the selection goes back as markup. Name "top"
// and selection "Start" give <A Name="top">Start</A> when visible, and <A
// Name="top"><!--Start--></A> when not.
QString frmAnchor::Markup(const QString& name, const QString& selection, bool visible) {
    const QString open =
        QStringLiteral("<A Name=\"") + ScriptStrings::HtmlAttribute(name, u'"') + QStringLiteral("\">");
    if (visible) return open + selection + QStringLiteral("</A>");
    return open + QStringLiteral("<!--") + selection + QStringLiteral("--></A>");
}

void frmAnchor::Form_Load() {
    CenterOnScreen();
    // The selection is the name to start from; typing replaces it.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txtAnchor->SetText(txt->SelText());
    txtAnchor->SetSelStart(0);
    txtAnchor->SetSelLength(static_cast<int>(txtAnchor->Text().size()));
}

void frmAnchor::Form_Activate() {
    txtAnchor->SetFocus();
}

void frmAnchor::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmAnchor::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    // The editor may have been closed while the dialog stayed open.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

// An empty name writes nothing but still closes the dialog. The selection is taken from the step's
// own box at this moment, not from the text seen at load, so a selection changed while the dialog
// was open is the one wrapped.
void frmAnchor::cmdOK_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmAnchor"), QStringLiteral("cmdOK_Click")), [this] {
            if (!txtAnchor->Text().isEmpty()) {
                Writing::WriteStep step;
                step.Write(Markup(txtAnchor->Text(), step.Box().SelText(), Check1->Value() == vb::vbChecked));
            }
            vb::Unload(this);
        });
}

void frmAnchor::cmdCancel_Click() {
    vb::Unload(this);
}
