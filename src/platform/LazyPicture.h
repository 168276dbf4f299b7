// Pictures made at their first use (drawn, measured, or asked whether they are empty) rather than when
// they are listed: a list made ahead of pictures (a tree's image list, the pictures of every command of
// the menus) costs nothing for those it never shows.
#pragma once

#include <QIcon>
#include <QStyle>

#include <functional>

namespace vb {

QIcon LazyPicture(std::function<QIcon()> make);
// The style's standard picture (a folder, a file, a drive).
QIcon StandardPicture(QStyle::StandardPixmap which);
// The picture in a file (a resource's too).
QIcon FilePicture(const QString& path);
// The picture an SVG file draws, read from the file when it is first drawn or measured, once for all the
// sizes and states it shows in; an empty picture when the file is not there.
QIcon SvgPicture(const QString& path);

} // namespace vb
