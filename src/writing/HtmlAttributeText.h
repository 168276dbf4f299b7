// An attribute value of the page as the browser reads it (and posts it, for a field's name): its
// character references (&quot; &apos; &amp; &lt; &gt;, &#NN; and &#xHH;) made the characters; any
// other "&" stays as written.
#pragma once

#include <QString>

namespace Writing {

QString HtmlAttributeText(const QString& value);

} // namespace Writing
