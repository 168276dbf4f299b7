// The SELECT builder as its tests open it: from the command bar's Select tool, a file chosen in its
// open dialog, an entry picked in one of its lists.
#pragma once

#include <QString>
#include <QStringList>

class frmSQL;
class CurrentConnection;
namespace vb {
class ComboBox;
}

namespace testenv {

// The builder opened stand-alone (the command bar's "miSelect").
frmSQL& OpenSqlBuilder();
// The builder opened from the ADO assistant's Select button, the assistant holding the server
// connection set (as the connection dialog leaves it) and the program logged in as loginUser.
frmSQL& OpenSqlBuilderOnServer(const CurrentConnection& set, const QString& loginUser,
                               const QString& loginPassword);
// Choose with the open dialog answering path.
void ChooseDatabaseFile(frmSQL& builder, const QString& path);
// Selects the entry reading text (its Click runs); a test failure when there is none.
void Pick(vb::ComboBox& list, const QString& text);
// The statement built as a user does on the table the builder shows (plain field names): each field
// picked and added, From, Enter; then Finalize SQL with controlId typed into the binding dialog.
void FinalizeFields(frmSQL& builder, const QStringList& fields, const QString& controlId);

} // namespace testenv
