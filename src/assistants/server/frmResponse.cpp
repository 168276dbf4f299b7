/*
 * Composes one piece of ASP script from the dialog's boxes and puts it into the editor when Apply
 * is pressed. Composing and writing are kept apart: MemberStatement, FieldOutput and
 * BufferPosition touch no control, while cmdApply_Click reads the boxes, picks a composer and does
 * the writing. LineBreak has to run before either composer, since it refreshes the m_lineBreak
 * handed to them. The recordset name outlives the dialog in gCurrentRsName, which Form_Load reads
 * and cmdApply_Click stores.
 */
#include "assistants/server/frmResponse.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

frmResponse::frmResponse() : vb::Form(QStringLiteral("frmResponse")) {
    SetCaption(QStringLiteral("Response Object"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraChoices = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraChoices"), 120, 60, 4575, 2895);
    fraChoices->SetCaption(QStringLiteral("Choices"));
    cboResponse =
        vb::MakeControl<vb::ComboBox>(fraChoices, QStringLiteral("cboResponse"), 240, 300, 2535, 315);
    chkASPTags = vb::MakeControl<vb::CheckBox>(fraChoices, QStringLiteral("chkASPTags"), 240, 720, 4095, 255);
    // The doubled ampersand shows as a single one; a lone ampersand would mark an access key, as
    // in "&Apply".
    chkASPTags->SetCaption(QStringLiteral("Include ASP Open && Close Tags?"));
    chkASPTags->SetValue(vb::vbChecked);
    chkLineBreak =
        vb::MakeControl<vb::CheckBox>(fraChoices, QStringLiteral("chkLineBreak"), 240, 1020, 4095, 255);
    chkLineBreak->SetCaption(QStringLiteral("HTML Line Break At End?"));
    chkRSInclude =
        vb::MakeControl<vb::CheckBox>(fraChoices, QStringLiteral("chkRSInclude"), 240, 1320, 4095, 255);
    chkRSInclude->SetCaption(QStringLiteral("Include RecordSet Name?"));
    chkRSInclude->SetValue(vb::vbChecked);
    lblRSName = vb::MakeControl<vb::Label>(fraChoices, QStringLiteral("lblRSName"), 240, 1710, 1455, 255);
    lblRSName->SetCaption(QStringLiteral("RecordSet Name"));
    txtRSName = vb::MakeControl<vb::TextBox>(fraChoices, QStringLiteral("txtRSName"), 1800, 1680, 2535, 315);
    lblFieldnames =
        vb::MakeControl<vb::Label>(fraChoices, QStringLiteral("lblFieldnames"), 240, 2160, 1455, 255);
    lblFieldnames->SetCaption(QStringLiteral("Field Name"));
    cboFieldnames =
        vb::MakeControl<vb::ComboBox>(fraChoices, QStringLiteral("cboFieldnames"), 1800, 2130, 2535, 315);
    cboFieldnames->SetText(QStringLiteral("Put FieldName Here"));
    // These four controls are switched as a group. MakeStuffEnabled and MakeStuffDisabled list the
    // same four, so a control added to the group belongs in all three places.
    for (QWidget* w : std::initializer_list<QWidget*>{lblRSName, txtRSName, lblFieldnames, cboFieldnames})
        w->setEnabled(false);
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 3540, 3060, 1155, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);

    // The handlers are attached after the starting ticks are set, so those SetValue calls cannot
    // run them on a half-built form.
    cmdApply->Click = [this] { cmdApply_Click(); };
    cboResponse->Click = [this] { cboResponse_Click(); };
    chkRSInclude->Click = [this] { chkRSInclude_Click(); };
    chkASPTags->Click = [this] { chkASPTags_Click(); };
    // Lets the form see a key before the focused control does; Form_KeyPress relies on it to catch
    // Escape typed inside a box.
    SetKeyPreview(true);
    // Leaves a margin of 120 twips right of the frame (120 + 4575 + 120 = 4815) and below the
    // button (3060 + 375 + 120 = 3555).
    setFixedSize(vb::TwipsToPixels(4815), vb::TwipsToPixels(3555));
}

const QStringList& frmResponse::Members() {
    // The spellings must match the comparisons in MemberStatement exactly: an entry changed only
    // here would find no row there, and Apply would write nothing for it.
    static const QStringList members = {"Write",       "Redirect",        "Flush",
                                        "Clear",       "Buffer=True",     "End",
                                        "Expires",     "ExpiresAbsolute", "ExpiresAbsolute Now()-1",
                                        "ContentType", "Cookies",         "IsClientConnected",
                                        "PICS"};
    return members;
}

// Hands out a reference, so frmMain::kRedirectAddress has to stay a stored string and not become a
// value built on each use.
const QString& frmResponse::RedirectAddress() {
    return frmMain::kRedirectAddress;
}

// The rows are tried in turn and lb appears only where a row names it. With tags and lb "<br> ",
// Write gives <% Response.Write "PutDataHere" %><br> while Flush gives its statement and CR LF,
// whatever lb is.
std::optional<frmResponse::Statement> frmResponse::MemberStatement(const QString& member, bool aspTags,
                                                                   const QString& lb) {
    // Each row: without delimiters, with them, the placeholder. The irregular blanks, line breaks and
    // places of LB are the statements as the program has always written them.
    const QString a = RedirectAddress();
    // Chooses between the two spellings of a row and marks it for the caret, not the top. A
    // placeholder must occur in both spellings, because cmdApply_Click looks for it in whichever
    // one was written.
    auto pick = [&](const QString& plain, const QString& tagged, const QString& placeholder = QString()) {
        return Statement{aspTags ? tagged : plain, placeholder, false};
    };
    if (member == QLatin1String("Write"))
        return pick("Response.Write \"PutDataHere\"" + kCrLf, "<% Response.Write \"PutDataHere\" %>" + lb,
                    "PutDataHere");
    if (member == QLatin1String("Redirect"))
        return pick("Response.Redirect(\"" + a + "\")", "<% Response.Redirect(\"" + a + "\")%>" + lb, a);
    if (member == QLatin1String("Flush"))
        return pick("Response.Flush " + kCrLf, "<% Response.Flush %>" + kCrLf);
    if (member == QLatin1String("Clear"))
        return pick("Response.Clear " + kCrLf, "<% Response.Clear %>" + kCrLf);
    // This row bypasses pick: it goes to the top of the page, outside any script block, so it
    // carries its delimiters even when aspTags is false. ASP wants buffering set before any
    // output, hence atTop.
    if (member == QLatin1String("Buffer=True"))
        return Statement{"<% Response.Buffer= true%>" + lb + kCrLf, QString(), true};
    if (member == QLatin1String("End"))
        return pick("Response.End " + kCrLf + lb, "<% Response.End %>" + kCrLf + lb);
    if (member == QLatin1String("Expires"))
        return pick("Response.Expires = 0" + kCrLf, "<% Response.Expires = 0 %>" + kCrLf);
    if (member == QLatin1String("ExpiresAbsolute"))
        return pick("Response.Expires = #1/1/2000 00:00:00#",
                    "<% Response.Expires = #1/1/2000 00:00:00# %>" + lb, "1/1/2000 00:00:00");
    if (member == QLatin1String("ExpiresAbsolute Now()-1"))
        return pick("Response.Expires = Now()-1" + kCrLf, "<% Response.Expires = Now()-1 %>" + kCrLf + lb);
    if (member == QLatin1String("ContentType"))
        return pick("Response.ContentType = \"text/HTML\"" + kCrLf + lb,
                    "<% Response.ContentType = \"text/HTML\" %>" + kCrLf + lb, "text/HTML");
    if (member == QLatin1String("Cookies"))
        return pick("Response.Cookies(\"mycookie\")(\"type\") = value" + kCrLf + lb,
                    "<% Response.Cookies(\"mycookie\")(\"type\") = value %>" + kCrLf + lb);
    if (member == QLatin1String("IsClientConnected"))
        return pick("Response.IsClientConnected ( )" + kCrLf + lb,
                    "<% Response.IsClientConnected ( ) %>" + kCrLf + lb);
    if (member == QLatin1String("PICS"))
        return pick("Response.PICS (PICSLabel)" + kCrLf + lb, "<% Response.PICS (PICSLabel) %>" + kCrLf + lb,
                    "PICSLabel");
    return std::nullopt;
}

QString frmResponse::FieldOutput(const QString& recordset, const QString& field, bool include,
                                 const QString& lb) {
    // With recordset rs and field Name this gives <%=rs("Name")%> followed by lb. The other form
    // is a bare script line, for a place already inside delimiters, and leaves lb out.
    if (include) return "<%=" + recordset + "(\"" + field + "\")%>" + lb;
    return "Response.write " + recordset + "(\"" + field + "\")" + kCrLf;
}

// Finds the start of the line after the directive. For "<%@ X %>" CR LF "A", the closing mark is
// at 6, the scan stops on the CR at 8, steps to the LF at 9 and returns 10, the place of "A". For
// "<%@ X %>" alone it returns 8 with a line break to write first.
std::pair<qsizetype, QString> frmResponse::BufferPosition(const QString& text) {
    // Blanks and line breaks may stand before the directive (the VB Script Header command writes a blank
    // first at the very top).
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    // An empty text, or one of blanks only, also ends here, because mid past the end yields an
    // empty string. Leading blanks do not count then: the position is 0, not i.
    if (text.mid(i, 3) != QLatin1String("<%@")) return {0, QString()};
    const qsizetype close = text.indexOf(QLatin1String("%>"), i + 3);
    // A directive that is never closed has no end to write after, so the text is treated as having
    // none.
    if (close < 0) return {0, QString()};
    // After the directive line's break (CR LF, a lone CR or a lone LF); at the end of a text that ends
    // with the directive, after a new line break.
    qsizetype end = close + 2;
    // Skips whatever else shares the line with the directive, so the new statement does not split
    // that line.
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    if (end == text.size()) return {end, kCrLf};
    // Steps onto the LF of a CR LF pair; otherwise the statement would land between the two
    // characters.
    if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    return {end + 1, QString()};
}

// The tick box itself stays enabled, so ticking it again brings the fields back. The texts in the
// boxes are kept, and cmdApply_Click still reads them.
void frmResponse::MakeStuffDisabled() {
    chkRSInclude->SetValue(vb::vbUnchecked);
    for (QWidget* w : std::initializer_list<QWidget*>{lblRSName, txtRSName, cboFieldnames, lblFieldnames})
        w->setEnabled(false);
}

void frmResponse::MakeStuffEnabled() {
    chkRSInclude->SetEnabled(true);
    chkRSInclude->SetValue(vb::vbChecked);
    for (QWidget* w : std::initializer_list<QWidget*>{lblRSName, txtRSName, cboFieldnames, lblFieldnames})
        w->setEnabled(true);
}

void frmResponse::LineBreak() {
    // The string is replaced on each call, so an unticked box also clears a break left from an
    // earlier Apply.
    m_lineBreak = chkLineBreak->Value() == vb::vbChecked ? QStringLiteral("<br> ") : QString();
}

void frmResponse::Form_Load() {
    // Top right of the main frame's width, 4000 twips from the top of the screen.
    SetTop(4000);
    SetLeft(frmMain::instance().Width() - Width());
    // A failing step of the load is skipped and the load goes on.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) gSavedSelStart = static_cast<qint32>(txt->SelStart());
    if (!gCurrentRsName.isEmpty()) {
        txtRSName->SetText(gCurrentRsName);
        // Selecting the remembered name lets the user type over it at once.
        txtRSName->lineEdit()->selectAll();
    }
    for (const QString& m : Members())
        cboResponse->AddItem(m);
    // Index 0 is "Write", the one member for which cboResponse_Click enables the recordset fields.
    cboResponse->SetListIndex(0);
    if (QLineEdit* e = cboFieldnames->lineEdit()) e->selectAll();
}

void frmResponse::Form_Activate() {
    // A disabled control cannot take the focus, so the state is tested first.
    if (txtRSName->Enabled()) txtRSName->SetFocus();
}

void frmResponse::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zeroing the code uses up the key, so that the focused control does not handle it as well.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmResponse::cboResponse_Click() {
    if (cboResponse->Text() == QLatin1String("Write"))
        MakeStuffEnabled();
    else
        MakeStuffDisabled();
}

void frmResponse::chkRSInclude_Click() {
    if (chkRSInclude->Value() == vb::vbChecked)
        MakeStuffEnabled();
    else
        MakeStuffDisabled();
}

void frmResponse::chkASPTags_Click() {
    chkLineBreak->SetEnabled(chkASPTags->Value() == vb::vbChecked);
}

void frmResponse::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmResponse"), QStringLiteral("cmdApply_Click")), [this] {
            // Stored before anything is written, so the name is remembered even if the writing
            // fails. An empty box clears the remembered name.
            gCurrentRsName = txtRSName->Text();
            LineBreak();
            Writing::WriteStep step;
            // The recordset box decides: any text in it gives field output, and the member in
            // cboResponse is looked up only when the box is empty.
            if (!txtRSName->Text().isEmpty()) {
                step.Write(FieldOutput(txtRSName->Text(), cboFieldnames->Text(),
                                       chkRSInclude->Value() == vb::vbChecked, m_lineBreak));
            } else if (const auto s = MemberStatement(cboResponse->Text(),
                                                      chkASPTags->Value() == vb::vbChecked, m_lineBreak)) {
                if (s->atTop) {
                    // The position is worked out from the text before the write and the caret is
                    // moved there; the line break, if any, goes in front so that the statement
                    // starts on its own line.
                    const auto [at, lineBreak] = BufferPosition(step.Box().Text());
                    step.Box().SetSelStart(at);
                    step.Write(lineBreak + s->text);
                } else {
                    step.Write(s->text);
                }
                // The placeholder of the statement just written, never an earlier one in the page.
                if (!s->placeholder.isEmpty()) {
                    gSearchText = s->placeholder;
                    step.SelectInWrite(s->placeholder);
                }
            }
            // Reached also when the combo text names no member: nothing is written then, but the
            // dialog still closes.
            step.Focus();
            vb::Unload(this);
        });
}
