// The shape the ASP.NET text-box and list-box dialogs share: an ID box, a mode box (a list that also
// takes typed text), Cancel and Apply. Apply writes the tag for the mode's exact text in the insertion
// blue at the caret, or nothing for a mode outside the list, and closes the dialog.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QStringList>
#include <optional>

class AspNetTagDialog : public vb::Form {
    Q_OBJECT
public:
    using TagFor = std::optional<QString> (*)(const QString& id, const QString& mode);

    vb::Label* lblID;
    vb::TextBox* txtID;
    vb::Label* lblMode;
    vb::ComboBox* cboDotNetText;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button

    void Form_Load() override;
    void cmdApply_Click();
    void cmdCancel_Click();

protected:
    AspNetTagDialog(const QString& name, const QString& caption, const QString& modeLabel,
                    const QStringList& modes, TagFor tagFor);

private:
    TagFor m_tagFor;
};
