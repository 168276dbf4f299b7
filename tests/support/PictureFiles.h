// Picture files for tests that load real pictures.
#pragma once

#include <QByteArray>

namespace testenv {

// The bytes of a 5 by 3 GIF with four colours: red, green, blue, white / green, blue, white, red, green /
// all white.
const QByteArray& SmallGif();

} // namespace testenv
