#pragma once
// Zip files made in memory for the tests (OpenDocument packages, damaged ones).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vel::test {

// A zip file holding the entries given, deflated, in that order.
QByteArray zipInMemoria(const QList<QPair<QString, QByteArray>> &voci);

// A content.xml of random bytes, as a package protected by a password holds.
QByteArray byteCasuali(int quanti, quint32 seme = 12345);

} // namespace vel::test
