/*
 * Passes the shared AspNetTagDialog its caption, the two selection modes and the function that
 * builds the tag.
 */
#include "assistants/aspnet/frmListBox.h"

#include "assistants/aspnet/AspNetControlTags.h"

frmListBox::frmListBox()
    : AspNetTagDialog(QStringLiteral("frmListBox"), QStringLiteral("ASP.Net ListBox"),
                      QStringLiteral("Selection Mode"),
                      {QStringLiteral("Single"), QStringLiteral("Multiple")}, AspNetControlTags::ListBoxTag) {
}
