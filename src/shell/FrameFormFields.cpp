// The form-field scan: the names of the document's form fields, for the field lists of the request
// assistant, the focus dialog and the tab-order dialog.
#include "shell/FrameFormFields.h"

#include "assistants/forms/frmFieldTabs.h"
#include "assistants/forms/frmFocus.h"
#include "assistants/server/frmRequest.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/TagSpans.h"

#include <QSet>

namespace {

bool isButtonName(const QString& name) {
    const QString upper = name.toUpper();
    return upper == QLatin1String("SUBMIT") || upper == QLatin1String("RESET");
}

bool isFormFieldTag(QStringView span) {
    for (const char* prefix : {"<INPUT", "<TEXTAREA", "<SELECT", "<OPTION"})
        if (TagSpans::StartsWithUpper(span, prefix)) return true;
    return false;
}

// The Name values of one form-field tag added to the three lists. known holds the request list's names
// in upper case while a whole scan runs (so that a large page does not walk the list for every name);
// without it the list itself is walked.
void addFieldNames(const QString& tag, QSet<QString>* known) {
    vb::ComboBox& request = *frmRequest::instance().cboFormField;
    const QString nameIs = QStringLiteral("Name=\"");
    for (qsizetype p = 1; p < tag.size();) {
        const qsizetype a = vb::InStr(p, tag, nameIs, vb::vbTextCompare);
        if (a == 0) return;
        const qsizetype b = vb::InStr(a + 6, tag, QStringLiteral("\""));
        if (b == 0) return;
        const QString value = vb::Mid(tag, a + 6, b - a - 6);
        if (!isButtonName(value)) {
            if (!gFieldTabIndexMode) {
                // A name already listed ends the examination of this tag.
                const QString upper = value.toUpper();
                if (known) {
                    if (known->contains(upper)) return;
                } else {
                    for (int i = 0; i < request.ListCount(); ++i)
                        if (request.List(i).toUpper() == upper) return;
                }
            }
            frmFieldTabs::instance().lstFields->AddItem(value);
            request.AddItem(value);
            frmFocus::instance().cboFormFields->AddItem(value);
            if (known) known->insert(value.toUpper());
        }
        p = b + 1;
    }
}

// The values after search (which ends in a double quote) up to the next double quote, but the names of
// submit and reset buttons, appended to the request assistant's list; with noRepeats only those not in
// it yet (letter case counts).
void addValuesAfter(const QString& search, bool noRepeats) {
    vb::RichTextBox& txt = Writing::Editor();
    vb::ComboBox& request = *frmRequest::instance().cboFormField;
    const qsizetype caret = txt.SelStart();
    const QString& t = txt.Text();
    QSet<QString> listed;
    if (noRepeats)
        for (int i = 0; i < request.ListCount(); ++i)
            listed.insert(request.List(i));
    for (qsizetype p = 1; p < t.size();) {
        const qsizetype a = vb::InStr(p, t, search, vb::vbTextCompare);
        if (a == 0) break;
        const qsizetype s = a + search.size();
        const qsizetype b = vb::InStr(s, t, QStringLiteral("\""));
        if (b == 0) break;
        const QString value = vb::Mid(t, s, b - s);
        if (!isButtonName(value) && !(noRepeats && listed.contains(value))) {
            request.AddItem(value);
            if (noRepeats) listed.insert(value);
        }
        p = b + 1;
    }
    txt.SetSelStart(caret);
    txt.SetFocus();
}

} // namespace

void FrameFormFields::GetFormFields() {
    frmRequest::instance().cboFormField->Clear();
    frmFocus::instance().cboFormFields->Clear();
    frmFieldTabs::instance().lstFields->Clear();
    vb::RichTextBox& txt = Writing::Editor();
    const QString& t = txt.Text();
    vb::ScopedHourglass hourglass;
    vb::RichTextBox::FreezeScope freeze(txt);
    QSet<QString> known;
    TagSpans::ForEach(t, [&](qsizetype a, qsizetype b) {
        const QStringView span = QStringView(t).mid(a, b - a + 1);
        if (!isFormFieldTag(span)) return;
        gFieldTagText = span.toString();
        addFieldNames(gFieldTagText, &known);
    });
    txt.SetSelStart(1);
}

void FrameFormFields::IsFormField(const QString& span) {
    gFieldTagText = span;
    if (isFormFieldTag(span)) DoFields();
}

void FrameFormFields::DoFields() {
    addFieldNames(gFieldTagText, nullptr);
}

void FrameFormFields::GetVariablesMain() {
    addValuesAfter(QStringLiteral("Input Name=\""), true);
}

void FrameFormFields::GetVariablesMain2() {
    addValuesAfter(QStringLiteral("Select Name=\""), false);
}

void FrameFormFields::GetVariablesMain3() {
    addValuesAfter(QStringLiteral("TextArea Name=\""), false);
}

void FrameFormFields::GetVariablesMain4() {
    addValuesAfter(QStringLiteral("<Option>\""), false);
}

void FrameFormFields::GetVariablesMain5() {
    addValuesAfter(QStringLiteral("<OPTION SELECTED>\""), false);
}
