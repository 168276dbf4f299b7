// Run-time errors as the forms expect them: a number, a source and a description.
// A procedure of substance catches them at its own boundary (see HTMLModule::Trap); the
// pending error of the last trapped failure is kept in Err, as the reporter reads it from there.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace vb {

// Error numbers the layer raises itself.
enum ErrorNumber : int {
    errInvalidCall = 5,
    errOverflow = 6,
    errSubscript = 9,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errFileAlreadyOpen = 55,
    errDeviceUnavailable = 68,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,
    errNoSuchArrayElement = 340,
    errAlreadyLoaded = 360,
    errInvalidProperty = 380,
    errInvalidArrayIndex = 381,
    errInvalidPicture = 481,
    errCancel = 32755, // a common dialog cancelled with CancelError set
    errIndexOutOfBounds = 35600,
    errElementNotFound = 35601,
    errKeyNotUnique = 35602,
    errControlDeleted = 35605,
};

class VbError : public std::exception {
public:
    VbError(int number, QString description = {}, QString source = {});
    int Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// The standard description of a run-time error number ("Object variable or With block variable not set").
QString StandardDescription(int number);

[[noreturn]] void Raise(int number, const QString& description = {}, const QString& source = {});

// The pending error, as the error handlers read it.
struct ErrObject {
    int Number = 0;
    QString Description;
    QString Source;
    void Clear();
    void Set(const VbError& e);
};
ErrObject& Err();

// Runs fn; a VbError (or any std::exception, as error 5 with its message) it throws is stored in Err
// and the result is false. Nothing propagates.
bool CatchToErr(const std::function<void()>& fn);

// Runs fn and drops any error it raises (Err is left clear): the steps of procedures that carry on
// past a failure with their next step. True when fn completed.
bool ResumeNext(const std::function<void()>& fn);

} // namespace vb
