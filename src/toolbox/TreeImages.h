// The pictures of the toolbox trees, each under its key: the tag tree's 43 and the code library pane's
// five. The keys are what the trees' nodes name; the pictures themselves are the program's own.
#pragma once

#include <QStringList>

namespace vb {
class ImageList;
}

namespace TreeImages {

// The tag tree's picture keys in their stored order.
const QStringList& TagImageKeys();
// Fills list with the tag tree's pictures, in TagImageKeys order.
void FillTagImages(vb::ImageList& list);
// Fills list with the code library pane's pictures: "closed", "cylinder", "leaf", "open", "smlBook".
void FillCodeImages(vb::ImageList& list);

} // namespace TreeImages
