// Colour values as the forms use them: 32-bit numbers with red in the low byte (&H00BBGGRR);
// values &H800000nn name system colours.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace vb {

using OleColor = std::int32_t;

inline constexpr OleColor vbBlack = 0x000000;
inline constexpr OleColor vbWhite = 0xFFFFFF;
inline constexpr OleColor vbRed = 0x0000FF;
inline constexpr OleColor vbBlue = 0xFF0000;
inline constexpr OleColor vbMagenta = 0xFF00FF;
inline constexpr OleColor vbInfoBackground = static_cast<OleColor>(0x80000018u);
inline constexpr OleColor vbWindowBackground = static_cast<OleColor>(0x80000005u);
inline constexpr OleColor vbWindowText = static_cast<OleColor>(0x80000008u);
inline constexpr OleColor vbMenuBar = static_cast<OleColor>(0x80000004u);
inline constexpr OleColor vbButtonFace = static_cast<OleColor>(0x8000000Fu);
inline constexpr OleColor vbGrayText = static_cast<OleColor>(0x80000011u);

inline OleColor RGB(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

bool IsSystemColor(OleColor c);
// The displayed colour; system colours resolve to their fixed values.
QColor ToQColor(OleColor c);
OleColor FromQColor(const QColor& c);
// A colour given as text: decimal ("16777215", "-2147483624") or "&H" hexadecimal ("&H8F8950",
// "&H80000018"). Error 13 when the text is neither.
OleColor ParseColor(const QString& text);

} // namespace vb
