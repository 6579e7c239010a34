// Reading back what a report wrote into a PDF, with poppler's tools, so a
// test sees the file as a user's PDF viewer would.
#pragma once

#include <QString>

namespace testkit {

// The text of the PDF, laid out as on the page (pdftotext -layout); pages
// are separated by form feeds. Fails the test when the tool fails.
QString pdfText(const QString& pdf);
// The page count pdfinfo reports; -1 when it cannot be read.
int pdfPages(const QString& pdf);

} // namespace testkit
