#pragma once
// The selections of the search commands, "CAMPO VALORE" and a category list "N", read from the
// command line: shared by every command that works on the records a search finds.
#include <QString>
#include <optional>

#include "search/Ricerca.h"

namespace vel::tool {

// The search by field; nullopt with the reason (an unknown field, a value too long).
std::optional<Ricerca> RicercaDaCampo(const QString &campo, const QString &valore, QString &motivo);
// The search by category list; nullopt with the reason (not a list's number).
std::optional<Ricerca> RicercaDaCategoria(const QString &numero, QString &motivo);
// "CAMPO accetta al massimo N caratteri."
QString TroppoLungo(const QString &campo, int maxChar);

} // namespace vel::tool
