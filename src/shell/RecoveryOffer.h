// At a start, the recovery copies that a program which ended without a quit left behind
// (platform/RecoveryCopies.h): each is offered in turn, naming its page. Yes opens the kept text in a new
// window, unsaved, the page's file left as it is until the user saves; No discards the copy; Cancel keeps it
// for the next start.
#pragma once

#include "platform/RecoveryCopies.h"

#include <QString>

namespace RecoveryOffer {

// Once the frame shows; nothing when no copy was left.
void OfferLeftCopies();

// The question about one copy.
QString Question(const vb::Recovery::PageRecord& record);

} // namespace RecoveryOffer
