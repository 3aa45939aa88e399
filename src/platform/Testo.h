#pragma once
// Letter case of the archive's texts. The engine compares ASCII letters without regard to
// case but leaves every other letter as it is, so the archive keeps its accented letters in
// upper case and every text compared with them is folded the same way first.
#include <QString>

namespace vel {

// Letters outside ASCII in upper case (one character for one: "forlì" -> "forlÌ").
QString piegaTesto(const QString &testo);

// Every letter in upper case, one character for one ("ß" stays as it is): "Forlì" -> "FORLÌ".
QString maiuscolo(const QString &testo);

// Every letter in lower case, one character for one: "FORLÌ" -> "forlì".
QString minuscolo(const QString &testo);

} // namespace vel
