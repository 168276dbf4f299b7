// The command of the data-access classes, shaped as ADO's: a statement with "?" markers, its
// parameters bound as values (text reaches the database verbatim: quotes and apostrophes need no
// doubling), run over an open connection.
#pragma once

#include "platform/AdoRecordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace vb::ado {

enum ParameterDirectionEnum : int { adParamInput = 1 };

struct ParameterImpl;
struct CommandImpl;

class Parameter {
public:
    Parameter(); // a new parameter: no name, adVarWChar, input, Null
    QString Name() const;
    void SetName(const QString& name);
    int Type() const; // DataTypeEnum: the type a Null is sent as
    void SetType(int type);
    int Direction() const;
    void SetDirection(int direction);
    qint64 Size() const;
    void SetSize(qint64 size);
    QVariant Value() const; // an invalid QVariant is Null
    void SetValue(const QVariant& value);

private:
    std::shared_ptr<ParameterImpl> d;
};

class ParameterCollection {
public:
    int Count() const;
    void Append(const Parameter& parameter);
    void Delete(int index);
    Parameter Item(int index) const;           // 0-based; error 3265 out of range
    Parameter Item(const QString& name) const; // error 3265 when missing
    void Clear();

private:
    friend class Command;
    explicit ParameterCollection(std::shared_ptr<CommandImpl> cmd) : m_cmd(std::move(cmd)) {}
    std::shared_ptr<CommandImpl> m_cmd;
};

class Command {
public:
    Command();

    Connection ActiveConnection() const;
    void SetActiveConnection(const Connection& connection);
    QString CommandText() const;
    void SetCommandText(const QString& text);
    int CommandType() const;
    void SetCommandType(int type);
    int CommandTimeout() const;
    void SetCommandTimeout(int seconds);

    Parameter CreateParameter(const QString& name = QString(), int type = adVarWChar,
                              int direction = adParamInput, qint64 size = 0,
                              const QVariant& value = QVariant()) const;
    ParameterCollection Parameters() const;

    // Runs the command with its parameters (or, when given, these values in marker order). Error 3709
    // without an open connection; a statement that returns rows gives an open recordset.
    Recordset Execute(long long* recordsAffected = nullptr, const QVariantList& parameters = QVariantList(),
                      int options = -1);

private:
    std::shared_ptr<CommandImpl> d;
};

} // namespace vb::ado
