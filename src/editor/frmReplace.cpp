/*
 * Writes a script statement that replaces one text by another in a variable, built from three text
 * boxes. Apply reads the boxes, escapes the two texts, hands the finished line to
 * InsertMoves::WriteColored and unloads the form; Cancel or Escape unloads it without writing.
 */
#include "editor/frmReplace.h"

#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "writing/InsertMoves.h"
#include "writing/ScriptStrings.h"
#include "writing/mdlColor.h"

frmReplace::frmReplace() : vb::Form(QStringLiteral("frmReplace")) {
    SetCaption(QStringLiteral("Item Replace Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraReplace = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraReplace"), 120, 60, 4095, 1635);
    lblVar = vb::MakeControl<vb::Label>(fraReplace, QStringLiteral("lblVar"), 120, 270, 1575, 255);
    lblVar->SetCaption(QStringLiteral("Variable:"));
    txtVar = vb::MakeControl<vb::TextBox>(fraReplace, QStringLiteral("txtVar"), 1740, 240, 2175, 315);
    lblOld = vb::MakeControl<vb::Label>(fraReplace, QStringLiteral("lblOld"), 120, 690, 1575, 255);
    lblOld->SetCaption(QStringLiteral("Item to be Replaced:"));
    txtOld = vb::MakeControl<vb::TextBox>(fraReplace, QStringLiteral("txtOld"), 1740, 660, 2175, 315);
    lblNew = vb::MakeControl<vb::Label>(fraReplace, QStringLiteral("lblNew"), 120, 1110, 1575, 255);
    lblNew->SetCaption(QStringLiteral("Replace Item With:"));
    txtNew = vb::MakeControl<vb::TextBox>(fraReplace, QStringLiteral("txtNew"), 1740, 1080, 2175, 315);
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 1800, 1740, 1155, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 3060, 1740, 1155, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdCancel->SetCancel(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    setFixedSize(vb::TwipsToPixels(4365), vb::TwipsToPixels(2175));
    CenterOnScreen();
}

void frmReplace::Form_Activate() {
    SetFocus();
}

void frmReplace::cmdApply_Click() {
    // The whole step runs inside TrapAssistant, which gets the form and the caller's name for the
    // case of an error. The unload comes last in the lambda, so an error while writing skips it.
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmReplace"), QStringLiteral("cmdApply_Click")), [this] {
            const QString var = txtVar->Text();
            // The variable goes in twice, as typed and without quotes, because it is a name in the
            // script. The other two texts become string literals and pass through Escape first,
            // since a bare quotation mark would end the literal. With s, a and b the line reads s
            // = Replace(s, "a", "b").
            InsertMoves::WriteColored(var + QStringLiteral(" = Replace(") + var + QStringLiteral(", \"") +
                                          ScriptStrings::Escape(txtOld->Text()) + QStringLiteral("\", \"") +
                                          ScriptStrings::Escape(txtNew->Text()) + QStringLiteral("\")"),
                                      mdlColor::kBlue);
            vb::Unload(this);
        });
}

void frmReplace::cmdCancel_Click() {
    vb::Unload(this);
}
