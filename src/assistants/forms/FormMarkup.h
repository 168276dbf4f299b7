// The form the form assistant writes around the selection, composed in memory: the opening tag, the
// selection, the buttons (or one ASP.NET button), the closing tag and, in table layout, the table pieces,
// with their colours and the place inside the form where rows and single fields go next.
#pragma once

#include "writing/Block.h"

#include <QString>

namespace FormMarkup {

struct Settings {
    QString action;          // "Action" box
    QString name;            // "Form Name:"
    QString target;          // "Target Name:"
    bool post = true;        // "Post", else "Get"
    bool aspNet = false;     // "ASP.Net"
    bool table = false;      // "Output in Table?"
    QString selection;       // the editor's selected text, moved inside the form
    bool hasForm = false;    // the document already holds "<form"
    bool hasFormEnd = false; // the document already holds "</form"
};

struct Result {
    Writing::Block block;
    // Where rows and fields go, counted from the block's start: always inside the new form.
    qsizetype caret = 0;
};

// The attribute pieces of the opening tag: ` Name="n"`, ` target="t"`, ` Runat="server"` (empty when not
// asked for).
QString NameAttr(const QString& name);
QString TargetAttr(const QString& target);
QString RunatAttr(bool aspNet);

Result Compose(const Settings& s);

} // namespace FormMarkup
