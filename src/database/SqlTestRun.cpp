#include "database/SqlTestRun.h"

#include "base/HTMLModule.h"
#include "database/CatalogueWork.h"
#include "database/mdlConnection.h"
#include "platform/AdoConnection.h"
#include "platform/AdoRecordset.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "platform/OdbcLink.h"
#include "platform/VbStrings.h"
#include "writing/ScriptStrings.h"

#include <QDateTime>
#include <QRegularExpression>

namespace SqlTestRun {

QString ConnectionString(const Inputs& in) {
    if (in.kind == QLatin1String("odbc"))
        return QStringLiteral("PROVIDER=MSDASQL;") +
               QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb)}; ") + QStringLiteral("DBQ=") +
               mdlConnection::ConnectionValue(in.database, true) + u';';
    if (in.kind == QLatin1String("ole"))
        return QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") +
               mdlConnection::ConnectionValue(in.database, false) + u';';
    if (in.kind == QLatin1String("sql")) {
        // A value with a ";" (a password) is enclosed, so that it cannot end early or add keywords.
        const auto value = [](const QString& v) { return mdlConnection::ConnectionValue(v, false); };
        const QString start = QStringLiteral("PROVIDER=SQLOLEDB;") + QStringLiteral("DATA SOURCE=") +
                              value(in.server) + QStringLiteral(";DATABASE=") + value(in.database) + u';';
        if (in.trusted) return start + QStringLiteral("Trusted_Connection=yes;");
        return start + QStringLiteral("USER ID=") + value(in.user) + u';' + QStringLiteral("Password=") +
               value(in.password) + u';';
    }
    return QString();
}

QString SelectOfDelete(const QString& statement) {
    static const QRegularExpression deleteHead(QStringLiteral(R"(^(\s*)delete\s+(?:\*\s*)?(?:from\b\s*)?)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = deleteHead.match(statement);
    if (!m.hasMatch()) return statement;
    return m.captured(1) + QStringLiteral("Select * from ") + statement.mid(m.capturedEnd());
}

QString BracketsToQuotes(const QString& statement) {
    QString out;
    out.reserve(statement.size() + 8);
    QChar quote; // the quote of the quoted text we are in, or null outside
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar(); // a doubled quote closes and reopens: same result
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == u'[') {
            const qsizetype close = statement.indexOf(u']', i + 1);
            if (close > i) {
                QString name = statement.mid(i + 1, close - i - 1);
                name.replace(u'"', QStringLiteral("\"\""));
                out += u'"' + name + u'"';
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

namespace {

QString CellText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral(" ");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return vb::CStr(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(value.toDouble());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

// Rolls the transaction back on every path, an error included; a failing rollback after an error
// leaves the first error to be reported.
class RollbackOnExit {
public:
    explicit RollbackOnExit(vb::ado::Connection& c) : m_c(c) {}
    ~RollbackOnExit() {
        try {
            if (m_c.InTransaction()) m_c.RollbackTrans();
        } catch (...) {
        }
    }
    void Now() { m_c.RollbackTrans(); }

private:
    vb::ado::Connection& m_c;
};

} // namespace

Result Run(const Inputs& in) {
    vb::ado::Connection conn;
    conn.SetCursorLocation(vb::ado::adUseClient);
    conn.SetConnectionTimeout(60);
    conn.SetBaseFolder(in.baseFolder);
    conn.Open(ConnectionString(in), QString(), QString());
    Result result;
    {
        // Files the layer opens read-only need no transaction (and their driver has none).
        if (!conn.ReadOnly()) conn.BeginTrans();
        RollbackOnExit rollback(conn);
        // The statement box holds the inside of the page's literal: run what the page would send.
        QString sql = SelectOfDelete(ScriptStrings::LiteralText(in.statement));
        auto link = conn.Link();
        if (link && link->IsPostgres()) sql = BracketsToQuotes(sql);
        vb::ado::Recordset rs;
        rs.Open(sql, conn);
        if (rs.State() == vb::ado::adStateOpen) {
            const int count = rs.Fields().Count();
            for (int i = 0; i < count; ++i)
                result.names << rs.Fields(i).Name();
            while (!rs.Eof()) {
                QStringList row;
                row.reserve(count);
                for (int i = 0; i < count; ++i)
                    row << CellText(rs.Fields(i).Value());
                result.rows << row;
                rs.MoveNext();
            }
            rs.Close();
        }
        if (conn.InTransaction()) rollback.Now();
    }
    conn.Close();
    return result;
}

int TestInto(vb::ListView& list, const Inputs& in, QWidget* window) {
    int columns = 0;
    list.Clear();
    list.ClearColumnHeaders();
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmSQL"), QStringLiteral("TestSQL")), [&] {
        const std::optional<Result> result = CatalogueWork::Fetch<Result>(
            QStringLiteral("Running the statement on \"%1\"...").arg(in.database), [in] { return Run(in); },
            window);
        if (!result) return;
        columns = static_cast<int>(result->names.size());
        const int width = list.Width();
        for (int i = 0; i < columns; ++i) {
            const double share = i == 0 ? 0.1 : (i == columns - 1 ? 0.82 : 0.04);
            list.AddColumnHeader(QString(), result->names.at(i), static_cast<int>(width * share));
        }
        if (result->rows.isEmpty()) {
            vb::MsgBox(QStringLiteral("Sorry - no records in database"), vb::vbOKOnly);
            return;
        }
        list.AddRows(result->rows);
        for (int i = 0; i < columns; ++i)
            list.SetColumnWidth(i, width / columns);
    });
    return columns;
}

} // namespace SqlTestRun
