// How a page window's choice list looks: its kind icons, one headerless column, its font, row height and
// colours. Shared by the windows and by the list drawn ahead while the frame is idle.
#pragma once

namespace vb {
class ImageList;
class ListView;
} // namespace vb

// Gives list its look, its icons taken into icons (the list keeps a pointer to them); the list is hidden.
void DressChoiceList(vb::ListView& list, vb::ImageList& icons);
