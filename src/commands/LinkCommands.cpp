// Names and page backgrounds: the name attribute at the caret and the fixed background on the body tag.
#include "commands/LinkCommands.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"

using namespace InsertMoves;

void LinkCommands::mnuInsertName_Click() {
    // At the very start of the text a blank comes first, as the command has always written it.
    if (Editor().SelStart() == 0) Write(QStringLiteral(" "));
    WriteAndSelect(QStringLiteral("Name=\"NameGoesHere\" \r\n"), QStringLiteral("NameGoesHere"));
}

void LinkCommands::mnuWebFixed_Click() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("mnuWebFixed")), [] {
        // Only the page's body tag takes the attribute: never a "body" in a word, a comment or the title.
        vb::RichTextBox& txt = Editor();
        const QString tag = QStringLiteral("<body");
        gHighlightText = tag;
        gFoundPos = static_cast<qint32>(FindTag(txt.Text(), tag));
        if (gFoundPos == 0) {
            vb::MsgBox(QStringLiteral("This action requires a 'Body' tag."), vb::vbInformation | vb::vbOKOnly,
                       QStringLiteral("Webrix"));
            return;
        }
        txt.SetSelStart(gFoundPos - 1 + tag.size());
        Write(QStringLiteral(" BGPROPERTIES=FIXED"));
    });
}
