// The start routine: runs before any window.
#pragma once

class QApplication;

namespace mdlMain {

int Main(QApplication& app);

} // namespace mdlMain
