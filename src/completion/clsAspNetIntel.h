// Completion for ASP.NET server controls and page directives (schema aspdotnet.xml): the controls after
// "<" and after "asp:", a control's attributes after a space, the directives after "<%@", a
// directive's attributes, and their values.
#pragma once

#include "completion/clsSchemaLoader.h"

class clsAspNetIntel {
public:
    clsAspNetIntel();

    // Context 8: the directives; context 7: the attributes of the directive keyWord; ":" the full
    // control list; "<" the short control list; otherwise the attributes of the control keyWord
    // without its "asp:" prefix.
    QString GetList(const QString& keyWord, const QString& attType, qint16 pressedKey, qint16 context,
                    const QString& statement);
    // In a control tag (5) space, ":" and ">"; after "<%@" (8) space; in a directive (7) space and "=".
    qint16 ChkKeyActual(qint16 KeyAscii, qint16 context);
    // The values of an attribute of the control or directive last looked up.
    QString GetParametersString(const QString& attributeName);
    bool IsAttributeType() const;
    bool isLoaded() const { return m_loaded; }
    bool CheckTagNoClosing(const QString& tagName);

private:
    // "!t,<name>," for every direlement, the comma after the last name kept.
    QString GetDirectiveList();
    // The attributes of the directive named keyWord (without regard to case), each as "!p", the comma
    // after the last name kept; the directive becomes the current element.
    QString GetDirectiveAttributes(const QString& keyWord);
    void BuildDirectiveXslTemplate();

    clsSchemaLoader m_loader;
    bool m_loaded = false;
    QString m_directiveTemplate;
};
