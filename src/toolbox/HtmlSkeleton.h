// The page skeleton nodes of the tag tree's HTML root: each selects its tag when the page has it, or
// builds it around the skeleton the page has. The tags a node writes beside must be there: when one is
// missing (looked for before anything is written) a message names it and nothing is written.
#pragma once

namespace HtmlSkeleton {

void DoHtml();     // "<HTML> HTML Document"
void DoHead();     // "<HEAD> Document Head"
void DoBody();     // "<BODY> Document Body"
void DoTitle();    // "<TITLE> Document Title": "Put Title Here" selected
void DoBase();     // "<BASE> Document Base URL": the host name selected
void DoBaseFont(); // "<BASEFONT> Document Base Font"

} // namespace HtmlSkeleton
