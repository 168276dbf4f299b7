/*
 * Lays out a small dialog whose texts, modes and tag function come from the derived class through
 * the constructor. Loading selects the first mode, and Apply hands the texts of both boxes to the
 * tag function and writes what it returns.
 */
#include "assistants/aspnet/AspNetTagDialog.h"

#include "assistants/Captioned.h"
#include "base/HTMLModule.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

AspNetTagDialog::AspNetTagDialog(const QString& name, const QString& caption, const QString& modeLabel,
                                 const QStringList& modes, TagFor tagFor)
    : vb::Form(name), m_tagFor(tagFor) {
    using Assistants::Captioned;
    using Assistants::Placed;
    SetCaption(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblID = Captioned<vb::Label>(Client(), "lblID", "ID", 120, 180, 1215, 255);
    txtID = Placed<vb::TextBox>(Client(), "txtID", 1440, 120, 2415, 315);
    lblMode = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblMode"), 120, 600, 1215, 255);
    lblMode->SetCaption(modeLabel);
    cboDotNetText = Placed<vb::ComboBox>(Client(), "cboDotNetText", 1440, 540, 2415, 315);
    cboDotNetText->AddItems(modes);
    cmdCancel = Captioned<vb::CommandButton>(Client(), "cmdCancel", "Cancel", 1560, 1080, 1095, 375);
    cmdApply = Captioned<vb::CommandButton>(Client(), "cmdApply", "&Apply", 2760, 1080, 1095, 375);
    // As the default button, Apply is also pressed by Enter.
    cmdApply->SetDefault(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // The layout is in twips, but this is a Qt call that takes pixels, hence the conversion.
    setFixedSize(vb::TwipsToPixels(4035), vb::TwipsToPixels(1635));
}

void AspNetTagDialog::Form_Load() {
    // The order of the modes given to the constructor decides which one is preselected.
    cboDotNetText->SetListIndex(0);
    CenterOnScreen();
}

void AspNetTagDialog::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(objectName(), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step(Writing::WriteStep::kInsertion);
            // The mode box can hold typed text, so there may be no tag; the focus call and the
            // unload below still run then.
            if (const std::optional<QString> tag = m_tagFor(txtID->Text(), cboDotNetText->Text())) {
                step.Write({*tag, mdlColor::kScriptColor});
                step.Black();
            }
            step.Focus();
            // Unloading comes last because the steps above still read this form's controls and
            // m_tagFor.
            vb::Unload(this);
        });
}

void AspNetTagDialog::cmdCancel_Click() {
    vb::Unload(this);
}
