// The menu items that only open an assistant (the Insert, Format and Web Page menus). Each opens its
// form through the assistant registry; a form no line registers yet opens nothing, and its launcher
// then does nothing at all.
#include "commands/LauncherCommands.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"

void LauncherCommands::mnuInsertAnchor_Click() {
    OpenAssistant(QStringLiteral("frmAnchor"));
}

void LauncherCommands::mnuInsertLink_Click() {
    OpenAssistant(QStringLiteral("frmLinks"));
}

void LauncherCommands::mnuInsertMailto_Click() {
    // The mail dialog's Cancel puts the caret back here. Without a document there is nothing to link.
    const vb::RichTextBox* txt = Writing::EditorOrNull();
    if (!txt) return;
    gSavedSelStart = static_cast<qint32>(txt->SelStart());
    OpenAssistant(QStringLiteral("frmEmail"));
}

void LauncherCommands::mnuInsertImage_Click() {
    ImageSelect();
}

void LauncherCommands::ImageSelect() {
    OpenAssistant(QStringLiteral("frmSelect"));
}

void LauncherCommands::mnuWebImage_Click() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("mnuWebImage_Click")),
                     [this] { OpenAssistant(QStringLiteral("frmChooseImage")); });
}

void LauncherCommands::mnuInternational_Click() {
    OpenAssistant(QStringLiteral("frmSymbol"));
}

void LauncherCommands::mnuFocus_Click() {
    OpenAssistant(QStringLiteral("frmFocus"));
}

void LauncherCommands::mnuTabs_Click() {
    // The collection mode and the rescan belong to the tab-order dialog: nothing happens without it.
    const QString dialog = QStringLiteral("frmFieldTabs");
    if (!Frame().HasAssistant(dialog)) return;
    gFieldTabIndexMode = true;
    OpenAssistant(dialog);
    Frame().GetFormFields();
}

void LauncherCommands::mnuFormsAssistant_Click() {
    OpenAssistant(QStringLiteral("frmForms"));
}

void LauncherCommands::mnuInsertFormContents_Click() {
    OpenAssistant(QStringLiteral("frmContents"));
}

void LauncherCommands::mnuFormatAssistant_Click() {
    OpenAssistant(QStringLiteral("frmFontFormat"));
}

void LauncherCommands::mnuPick_Click() {
    OpenAssistant(QStringLiteral("frmColors"));
}

void LauncherCommands::mnuSafe_Click() {
    OpenAssistant(QStringLiteral("frmSafe"));
}

void LauncherCommands::ShowSqlBuilder() {
    // Its preset makes it stand-alone once a builder left open by another flow is closed.
    OpenAssistant(QStringLiteral("frmSQL.StandAlone"));
}
