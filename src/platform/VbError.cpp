/*
 * Turns a numbered run-time error into a C++ exception and, where it is caught, into one pending
 * record. Raise throws a VbError, CatchToErr runs a callback and copies what it threw into the
 * record that Err returns, and ResumeNext builds on CatchToErr but wipes the record after a
 * failure. The record is shared by the whole process and stays until it is overwritten or cleared,
 * so an old error can outlive later successes.
 */
#include "platform/VbError.h"

#include <QHash>

namespace vb {

// Only a null description is replaced by the standard text here; an empty but non-null one is
// kept. Raise tests for empty instead, so through it both get the standard text.
VbError::VbError(int number, QString description, QString source)
    : m_number(number),
      m_description(description.isNull() ? StandardDescription(number) : std::move(description)),
      m_source(std::move(source)) {
    // what() hands out a pointer into these bytes, so they are built once and kept in the object;
    // number 13 alone gives "13: Type mismatch".
    m_what = (QString::number(m_number) + QStringLiteral(": ") + m_description).toUtf8();
}

QString StandardDescription(int number) {
    static const QHash<int, QString> texts = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {67, QStringLiteral("Too many files")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {94, QStringLiteral("Invalid use of Null")},
        {380, QStringLiteral("Invalid property value")},
        {340, QStringLiteral("Control array element doesn't exist")},
        {360, QStringLiteral("Object already loaded")},
        {381, QStringLiteral("Invalid property array index")},
        {424, QStringLiteral("Object required")},
        {438, QStringLiteral("Object doesn't support this property or method")},
        {481, QStringLiteral("Invalid picture")},
        {32755, QStringLiteral("Cancel was selected.")},
        {35600, QStringLiteral("Index out of bounds")},
        {35601, QStringLiteral("Element not found")},
        {35602, QStringLiteral("Key is not unique in collection")},
        {35605, QStringLiteral("Control has been deleted")},
    };
    auto it = texts.find(number);
    if (it != texts.end()) return *it;
    return QStringLiteral("Application-defined or object-defined error");
}

void Raise(int number, const QString& description, const QString& source) {
    throw VbError(number, description.isEmpty() ? StandardDescription(number) : description, source);
}

void ErrObject::Clear() {
    Number = 0;
    Description.clear();
    Source.clear();
}

void ErrObject::Set(const VbError& e) {
    Number = e.Number();
    Description = e.Description();
    Source = e.Source();
}

ErrObject& Err() {
    static ErrObject err;
    return err;
}

// Success leaves Err untouched, so callers must go by the result and not by Err().Number.
bool CatchToErr(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const VbError& e) {
        // This handler has to stand first: VbError is itself a std::exception, and the next one
        // would turn its number into 5.
        Err().Set(e);
    } catch (const std::exception& e) {
        Err().Set(VbError(errInvalidCall, QString::fromLocal8Bit(e.what())));
    }
    return false;
}

bool ResumeNext(const std::function<void()>& fn) {
    if (CatchToErr(fn)) return true;
    // Also drops an error that was pending before fn ran, as Set has already overwritten it.
    Err().Clear();
    return false;
}

} // namespace vb
