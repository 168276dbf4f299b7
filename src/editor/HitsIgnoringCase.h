// Every place a text stands in a longer one, the letter case ignored: what Replace All writes over.
#pragma once

#include "platform/RichTextBox.h"

#include <QStringView>
#include <vector>

// The stretches of text that are find with their letters folded (each Unicode letter to its simple case
// fold, as the search of a single hit does), from the start on; a hit begins after the one before it
// ends. None for an empty find.
std::vector<vb::RichTextBox::Stretch> HitsIgnoringCase(QStringView text, QStringView find);
