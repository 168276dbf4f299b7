// The menu items that only open an assistant (the Insert, Format and Web Page menus). Each opens its
// form through the assistant registry; a form no line registers yet opens nothing, and its launcher
// then does nothing at all.
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"

void frmMain::mnuInsertAnchor_Click() {
    OpenAssistant(QStringLiteral("frmAnchor"));
}

void frmMain::mnuInsertLink_Click() {
    OpenAssistant(QStringLiteral("frmLinks"));
}

void frmMain::mnuInsertMailto_Click() {
    // The mail dialog's Cancel puts the caret back here. Without a document there is nothing to link.
    const vb::RichTextBox* txt = Writing::EditorOrNull();
    if (!txt) return;
    gSavedSelStart = static_cast<qint32>(txt->SelStart());
    OpenAssistant(QStringLiteral("frmEmail"));
}

void frmMain::mnuInsertImage_Click() {
    ImageSelect();
}

void frmMain::ImageSelect() {
    OpenAssistant(QStringLiteral("frmSelect"));
}

void frmMain::mnuWebImage_Click() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("mnuWebImage_Click")),
                     [this] { OpenAssistant(QStringLiteral("frmChooseImage")); });
}

void frmMain::mnuInternational_Click() {
    OpenAssistant(QStringLiteral("frmSymbol"));
}

void frmMain::mnuFocus_Click() {
    OpenAssistant(QStringLiteral("frmFocus"));
}

void frmMain::mnuTabs_Click() {
    // The collection mode and the rescan belong to the tab-order dialog: nothing happens without it.
    const QString dialog = QStringLiteral("frmFieldTabs");
    if (!HasAssistant(dialog)) return;
    gFieldTabIndexMode = true;
    OpenAssistant(dialog);
    GetFormFields();
}

void frmMain::mnuFormsAssistant_Click() {
    OpenAssistant(QStringLiteral("frmForms"));
}

void frmMain::mnuInsertFormContents_Click() {
    OpenAssistant(QStringLiteral("frmContents"));
}

void frmMain::mnuFormatAssistant_Click() {
    OpenAssistant(QStringLiteral("frmFontFormat"));
}

void frmMain::mnuPick_Click() {
    OpenAssistant(QStringLiteral("frmColors"));
}

void frmMain::mnuSafe_Click() {
    OpenAssistant(QStringLiteral("frmSafe"));
}
