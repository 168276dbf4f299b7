// Picture files for tests that load real pictures: a small GIF kept as bytes (Qt writes no GIF) and
// pictures written by Qt.
#pragma once

#include <QByteArray>
#include <QString>

namespace testenv {

// The bytes of a 5 by 3 GIF with four colours: red, green, blue, white / green, blue, white, red, green /
// all white.
const QByteArray& SmallGif();

// Writes a yellow picture of width by height pixels in format ("JPG", "PNG", "BMP") to path (creating
// folders) and returns path; fails the run when it cannot.
QString WritePicture(const QString& path, int width, int height, const char* format);

} // namespace testenv
