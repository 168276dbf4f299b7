// The tags of the ASP.NET text-box, list-box and repeater dialogs, composed from the dialogs' values.
#pragma once

#include "writing/Block.h"

#include <QString>
#include <optional>

namespace AspNetControlTags {

// The asp:TextBox tag for a text mode "Single Line", "MultiLine" or "Password" (exact text); none for any
// other mode.
std::optional<QString> TextBoxTag(const QString& id, const QString& mode);
// The asp:ListBox tag for a selection mode "Single" or "Multiple" (exact text); none for any other.
std::optional<QString> ListBoxTag(const QString& id, const QString& mode);

struct Templates {
    bool header = false;
    bool alternatingItem = false;
    bool separator = false;
    bool footer = false;
};
// The asp:Repeater block with its item template and the templates asked for, each indented by a tab
// with an empty line inside, in the tag and item colours, ending in black after "</asp:Repeater>".
Writing::Block RepeaterBlock(const QString& id, const Templates& t);

} // namespace AspNetControlTags
