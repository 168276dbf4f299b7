// The Response assistant: one statement of the ASP Response object (one of thirteen members, with or
// without the script delimiters), or the output of one recordset field, written at the caret; a
// placeholder in it is selected for the user to type over.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <optional>

class frmResponse : public vb::Form, public vb::DefaultInstance<frmResponse> {
    Q_OBJECT
public:
    frmResponse();

    vb::Frame* fraChoices;
    vb::CheckBox* chkASPTags;   // "Include ASP Open && Close Tags?", ticked
    vb::CheckBox* chkRSInclude; // "Include RecordSet Name?"
    vb::Label* lblRSName;
    vb::TextBox* txtRSName; // R: the recordset variable
    vb::Label* lblFieldnames;
    vb::ComboBox* cboFieldnames; // N: the field name
    vb::CheckBox* chkLineBreak;  // "HTML Line Break At End?"
    vb::ComboBox* cboResponse;   // the member
    vb::CommandButton* cmdApply;

    // A member's statement: its text, the placeholder selected afterwards (empty: none) and whether it
    // goes at the top of the document instead of the caret.
    struct Statement {
        QString text;
        QString placeholder;
        bool atTop = false;
    };
    // The thirteen members of the list, in its order.
    static const QStringList& Members();
    // The statement of a member (compared exactly); none for a text that names no member.
    static std::optional<Statement> MemberStatement(const QString& member, bool aspTags, const QString& lb);
    // The output of a recordset field: inside the output delimiters or as a Response.write line.
    static QString FieldOutput(const QString& recordset, const QString& field, bool include,
                               const QString& lb);
    // Where "Buffer=True" goes in text: after a leading "<%@ ... %>" directive line (which must stay the
    // page's first), else at the very top. The second value is the line break written before it when the
    // directive ends the text without one.
    static std::pair<qsizetype, QString> BufferPosition(const QString& text);
    // The address written and selected by "Redirect".
    static const QString& RedirectAddress();

    void MakeStuffDisabled();
    void MakeStuffEnabled();
    void LineBreak();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cboResponse_Click();
    void chkRSInclude_Click();
    void chkASPTags_Click();

private:
    QString m_lineBreak; // LB
};
