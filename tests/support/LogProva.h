#pragma once
// The fixture of the ADIF log tests: a logger's log and the callbook records it names.
#include <QByteArray>

namespace vel::test {

// Stations of the callbook the fixture log names (into the open archive), one of them
// without a street.
void CallbookDelLog();

// The log: a header, upper- and lower-case tags, application and user fields, values of several
// bytes per letter, CRLF and LF line ends, comments between fields; Italian, Sardinian, San
// Marino, portable, foreign and unknown callsigns, a record without CALL.
extern const QByteArray Fixture;

} // namespace vel::test
