// The Data Server's read-only viewer, shown modally for the selected node in one of three modes: the
// column grid of a server table, the rows of a table, or the text of a stored procedure. It takes the
// connection from the node above the selected one (the connection the pane keeps there), reads the
// catalogue off the user-interface thread and writes nothing into any document.
//
// The rows are fetched as the list needs them: a first screenful when the query opens, more as the
// list is scrolled towards its end, so a large table opens at once.
#pragma once

#include "database/DataServerKeys.h"
#include "platform/AdoConnection.h"
#include "platform/AdoRecordset.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/RichTextBox.h"
#include "platform/ServerCatalogue.h"

class frmViewer : public vb::Form, public vb::DefaultInstance<frmViewer> {
    Q_OBJECT
public:
    frmViewer();

    vb::FlexGrid* msfTabCols;
    vb::ListView* ListView1;
    vb::RichTextBox* rtbSPView;

    // How many rows the list takes at a time.
    static constexpr int kRowsAtATime = 200;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

    // Runs the row query into ListView1; raises what fails (the caller reports it).
    void TestSQL();
    void doResize();
    void FillColumnGrid(const QList<vb::dmo::Column>& columns);
    void ShowProcedureText(const QString& text);
    // Whether the load got through (a failed one was reported and left the window in its design state).
    bool Loaded() const { return m_loaded; }
    // Whether rows of the query are still to be fetched.
    bool MoreRows() const { return m_more; }
    // Adds up to count further rows to the list.
    void FetchRows(int count);

protected:
    // Escape closes the window while the window itself has the keyboard (its views pass it up).
    void keyPressEvent(QKeyEvent* e) override;

private:
    vb::dmo::SQLServer login() const;
    DataServerKeys::Connection m_conn;
    QString m_owner;
    bool m_loaded = false;
    bool m_more = false;
    vb::ado::Connection m_rowConnection;
    vb::ado::Recordset m_rows;
    int m_fieldCount = 0;
};
