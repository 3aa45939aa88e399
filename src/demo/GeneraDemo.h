#pragma once
// Fictitious callbook records for a demo archive and for the tests and benchmarks.
#include <QString>
#include <memory>
#include <random>

namespace vel {

class Database;

// The records of the demo archive a new user is offered.
inline constexpr int RecordArchivioDemo = 3000;

// A new archive (see CreaArchivio) holding n demo records. A count above MassimoRecordDemo()
// is refused before anything is written.
void CreaArchivioDemo(const QString &percorso, const QString &chiave, int recordDemo);

// Deterministic, plainly fictitious callbook records (same seed, same rows). The new callsigns
// never clash with those already in the table; a count that cannot get a callsign each is
// refused (DbError) before any row is written.
void InserisciRecordDemo(Database &db, int quanti, unsigned seme = 20010501u);

// How many demo records an empty archive can take: each needs a callsign of its own.
qint64 MassimoRecordDemo();

// The callsigns of the demo records: distinct, at most six characters, in the call area of the
// record's town. An area draws from its usual prefixes first (I, IK, IZ, IW with its digit; IT9,
// IS0, IV3, T7), then, once those are used up, from the other prefixes of the same area (IU, IQ,
// IN3, IM0, two-letter suffixes...) and last from four-letter suffixes (I2ABCD). Every prefix is a
// shuffled sequence of its callsigns, so a draw never repeats and never has to retry.
class NominativiDemo {
public:
    explicit NominativiDemo(unsigned seme);
    ~NominativiDemo();
    NominativiDemo(const NominativiDemo &) = delete;
    NominativiDemo &operator=(const NominativiDemo &) = delete;

    // Callsigns all areas can still give, together.
    qint64 disponibili() const;
    // A callsign already taken (any case): it is never given out.
    void escludi(const QString &nominativo);
    // The area of a town's call prefix ("I0".."I8", "IT9", "IS0", "IV3", "T7"); -1 when unknown.
    int area(const char *prefissoCall) const;
    bool esaurita(int area) const;
    // The next callsign of the area; empty when the area has none left.
    QString nuovo(int area, std::mt19937 &gen);

private:
    struct Dati;
    std::unique_ptr<Dati> d;
};

} // namespace vel
