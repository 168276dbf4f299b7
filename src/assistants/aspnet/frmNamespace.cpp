/*
 * Offers a fixed set of namespaces in one sorted list and lets the user move them to a second one,
 * whose content becomes the lines written to the editor. Both directions go through moveSelected,
 * so a name sits in one list at a time and cannot be picked twice. After each move checkList
 * brings the buttons in line with the second list. Apply reads that list and gCodeLanguage, has
 * Lines build the text and writes it as one block before the dialog closes.
 */
#include "assistants/aspnet/frmNamespace.h"

#include "base/HTMLModule.h"
#include "toolbox/mdlTree_AspNet.h"
#include "writing/mdlColor.h"

namespace {

// One text, split at its commas when the dialog loads.
const char* const kNames =
    "System.CodeDom,System.CodeDom.Compiler,System.Collections,System.Collections.Specialized,"
    "System.ComponentModel,System.ComponentModel.Design,System.ComponentModel.Design.Serialization,"
    "System.Configuration,System.Configuration.Assemblies,System.Data,System.Data.Common,System.Data.OleDb,"
    "System.Data.SQLClient,System.Data.SQLTypes,System.Diagnostics,System.Diagnostics.Symbolshare,"
    "System.DirectoryServices,System.Drawing,System.Drawing.Design,System.Drawing.Drawing2D,"
    "System.Drawing.Imaging,System.Drawing.Printing,System.Drawing.Text,System.Globalization,System.IO,"
    "System.IO.IsolatedStorage,System.Messaging,System.Messaging.Design,System.Net,System.Net.Sockets,"
    "System.Reflection,System.Reflection.Emit,System.Resources,System.Runtime.CompilerServices,"
    "System.Runtime.InteropServices,System.Runtime.InteropServices.Expando,System.Runtime.Remoting,"
    "System.Runtime.Remoting.Activation,System.Runtime.Remoting.Channels,System.Runtime.Remoting.Contexts,"
    "System.Runtime.Remoting.Lifetime,System.Runtime.Remoting.Messaging,System.Runtime.Remoting.MetaData,"
    "System.Runtime.Remoting.Metadata.W3cXsd2001,System.Runtime.Remoting.Proxies,"
    "System.Runtime.Remoting.Services,System.Runtime.Serialization,System.Runtime.Serialization.Formatters,"
    "System.Runtime.Serialization.Formatters.Binary,System.Security,System.Security.Cryptography,"
    "System.Security.Cryptography.X509Certificates,System.Security.Permissions,System.Security.Policy,"
    "System.Security.Principal,System.Text,System.Text.RegularExpressions,System.Threading,System.Timers,"
    "System.Web,System.Web.Caching,System.Web.Configuration,System.Web.Mail,System.Web.Security,"
    "System.Web.SessionState,System.Web.UI,System.Web.UI.HtmlControls,System.Web.UI.WebControls,"
    "System.Web.Util,System.WindowsForms,System.WindowsForms.ComponentModel.Com2Interop,"
    "System.WindowsForms.Design,System.WindowsForms.PropertyGridInternal,System.Xml,System.Xml.Schema,"
    "System.Xml.Serialization,System.Xml.XPath,System.Xml.Xsl";

// Reads the list in its displayed order. As lstOutput is sorted, the written lines come out
// alphabetically, whatever order the names were picked in.
QStringList allItems(const vb::ListBox& list) {
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i);
    return items;
}

// Moves the selected entries of from to the sorted list to; the index of the topmost one moved, or -1.
int moveSelected(vb::ListBox& from, vb::ListBox& to) {
    // Stays -1 when nothing is selected, which Additem takes as a sign to leave the list position
    // alone.
    int top = -1;
    // Runs from the last entry to the first because RemoveItem shifts the entries below the
    // removed one up; going forwards would skip entries. The last index stored is therefore the
    // topmost: with entries 2 and 5 selected, 5 moves first, then 2, and 2 is returned.
    for (int i = from.ListCount() - 1; i >= 0; --i) {
        if (!from.Selected(i)) continue;
        to.AddItem(from.List(i));
        from.RemoveItem(i);
        top = i;
    }
    return top;
}

} // namespace

frmNamespace::frmNamespace() : vb::Form(QStringLiteral("frmNamespace")) {
    SetCaption(QStringLiteral("NameSpace Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Frame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("Frame1"), 120, 60, 7335, 4215);
    lstChoose = vb::MakeControl<vb::ListBox>(Frame1, QStringLiteral("lstChoose"), 120, 240, 3135, 3315);
    // Multiple selection is what lets one click on ">>" move several names, and it is why
    // moveSelected tests each entry instead of reading a single index.
    lstChoose->SetMultiSelect(2);
    lstChoose->SetSorted(true);
    cmdAdd = vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("cmdAdd"), 3360, 1200, 615, 375);
    cmdAdd->SetCaption(QStringLiteral(">>"));
    cmdAdd->SetFontBold(true);
    cmdRemove = vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("cmdRemove"), 3360, 1800, 615, 375);
    cmdRemove->SetCaption(QStringLiteral("<<"));
    cmdRemove->SetFontBold(true);
    cmdRemove->SetEnabled(false);
    lstOutput = vb::MakeControl<vb::ListBox>(Frame1, QStringLiteral("lstOutput"), 4080, 240, 3135, 3315);
    lstOutput->SetMultiSelect(2);
    lstOutput->SetSorted(true);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("cmdCancel"), 4800, 3720, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply = vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("cmdApply"), 6000, 3720, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    // Matches the empty output list at the start; from then on checkList sets the state of this
    // button and of cmdRemove.
    cmdApply->SetEnabled(false);
    cmdAdd->Click = [this] { Additem(); };
    cmdRemove->Click = [this] { RemoveItem(); };
    lstChoose->DblClick = [this] { Additem(); };
    lstOutput->DblClick = [this] { RemoveItem(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // Lets the form see key presses before the focused control does, which Form_KeyPress needs to
    // catch Escape.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(7575), vb::TwipsToPixels(4395));
}

QStringList frmNamespace::Names() {
    return QString::fromLatin1(kNames).split(u',');
}

// Builds one line per name, in the order given. For "System.IO", "C#" gives "Using System.IO;" and
// "VB" gives "Import System.IO". The comparison is exact, so an unknown language leaves the result
// empty, and cmdApply_Click must allow for that.
QList<Writing::Piece> frmNamespace::Lines(const QStringList& names, const QString& language) {
    QList<Writing::Piece> pieces;
    for (const QString& name : names) {
        if (language.isEmpty()) {
            // The line break is a piece of its own in black, so that the script colour covers the
            // directive alone.
            pieces << Writing::Piece(QStringLiteral("<%@ Import Namespace=\"") + name +
                                         QStringLiteral("\" %>"),
                                     mdlColor::kScriptColor)
                   << Writing::Piece(QStringLiteral("\r\n"), mdlColor::kBlack);
        } else if (language == QLatin1String("VB")) {
            pieces << Writing::Piece(QStringLiteral("Import ") + name + QStringLiteral("\r\n"));
        } else if (language == QLatin1String("C#")) {
            pieces << Writing::Piece(QStringLiteral("Using ") + name + QStringLiteral(";\r\n"));
        }
    }
    return pieces;
}

void frmNamespace::Form_Load() {
    for (const QString& name : Names())
        lstChoose->AddItem(name);
    CenterOnScreen();
}

void frmNamespace::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zero marks the key as handled, so that it goes no further once the form is closing.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmNamespace::Additem() {
    const int place = moveSelected(*lstChoose, *lstOutput);
    // Moves to the entry above the topmost one taken out, so that the list keeps its place. If
    // that was entry 3, the new index is 2; if it was entry 0, the index becomes -1.
    if (place >= 0) lstChoose->SetListIndex(place - 1);
    lstChoose->SetFocus();
    checkList();
}

void frmNamespace::RemoveItem() {
    moveSelected(*lstOutput, *lstChoose);
    lstOutput->SetFocus();
    checkList();
}

// Must run after every change to lstOutput: both buttons act on its content and make sense only
// while it holds something.
void frmNamespace::checkList() {
    const bool any = lstOutput->ListCount() > 0;
    cmdApply->SetEnabled(any);
    cmdRemove->SetEnabled(any);
}

void frmNamespace::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmNamespace"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            const QList<Writing::Piece> lines = Lines(allItems(*lstOutput), gCodeLanguage);
            // An unknown language yields no pieces; nothing is written then, but the dialog still
            // closes.
            if (!lines.isEmpty()) step.WriteBlock(lines);
            vb::Unload(this);
        });
}

void frmNamespace::cmdCancel_Click() {
    vb::Unload(this);
}
