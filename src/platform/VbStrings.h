// Text functions with the runtime's 1-based positions and conversions, so that code written from
// positions such as "InStr gives p, SelStart p - 1" reads the same here.
#pragma once

#include <QString>
#include <QStringList>

namespace vb {

inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbCr = QStringLiteral("\r");
inline const QString vbLf = QStringLiteral("\n");
inline const QString vbTab = QStringLiteral("\t");

enum CompareMode { vbBinaryCompare = 0, vbTextCompare = 1 };

// 1-based position of find in text from 1-based start; 0 when absent. An empty find gives start
// (when start lies within text + 1). start below 1 raises error 5.
qsizetype InStr(qsizetype start, const QString& text, const QString& find,
                CompareMode mode = vbBinaryCompare);
inline qsizetype InStr(const QString& text, const QString& find, CompareMode mode = vbBinaryCompare) {
    return InStr(1, text, find, mode);
}
// Last occurrence at or before start (-1: the end); 1-based; 0 when absent.
qsizetype InStrRev(const QString& text, const QString& find, qsizetype start = -1,
                   CompareMode mode = vbBinaryCompare);

QString Mid(const QString& text, qsizetype start, qsizetype length = -1);
QString Left(const QString& text, qsizetype length);
QString Right(const QString& text, qsizetype length);
QString Trim(const QString& text); // blanks only, as the runtime's Trim
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString UCase(const QString& text);
QString LCase(const QString& text);
QString Replace(const QString& text, const QString& find, const QString& with, qsizetype start = 1,
                qsizetype count = -1, CompareMode mode = vbBinaryCompare);
QString Chr(int code);
int Asc(const QString& text); // error 5 on an empty text
QString Space(qsizetype n);
QString String(qsizetype n, QChar c);

// Numbers: the runtime's rules. Val reads the leading number and never fails ("&H1F" is hex).
double Val(const QString& text);
bool IsNumeric(const QString& text);
// Conversions of a text; error 13 (type mismatch) when it is not a number or, for CBool, "True"/"False".
bool CBool(const QString& text);
qint16 CInt(const QString& text); // error 6 beyond 16 bits
qint32 CLng(const QString& text); // error 6 beyond 32 bits
float CSng(const QString& text);
double CDbl(const QString& text);
qint32 CLng(double value); // banker's rounding, error 6 beyond 32 bits
qint16 CInt(double value);
QString CStr(bool value);   // "True" / "False"
QString CStr(double value); // shortest decimal form ("1000", "0.5")
QString Hex(qint64 value);  // upper-case, no leading zeros; negative values as 32-bit

} // namespace vb
