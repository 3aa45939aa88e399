/*
 * Fills the open archive's callbook with the stations the fixture log names, and holds the log
 * itself as raw ADIF bytes. Each row goes through InserisciRiga with the previous callsign,
 * telephone and BBS left empty, so those columns are stored as Null.
 */
#include "support/LogProva.h"

#include "support/Callbook.h"

namespace vel::test {

void CallbookDelLog()
{
    // Takes only the nine columns the tests use; an empty e-mail, as in most rows below, is stored
    // as Null.
    const auto riga = [](const char *n, const char *cognome, const char *nome, const char *via, const char *cap,
                         const char *citta, const char *pr, const char *qra, const char *email) {
        test::InserisciRiga({QString::fromUtf8(n), QString::fromUtf8(cognome), QString::fromUtf8(nome),
                             QString::fromUtf8(via), QString::fromUtf8(cap), QString::fromUtf8(citta), QString::fromUtf8(pr),
                             QString(), QString(), QString::fromUtf8(qra), QString(), QString::fromUtf8(email)});
    };
    riga("I0AAA", "D'ANGELO", "NICOLÒ", "VIA ROMA 1", "00100", "ROMA", "RM", "JN61FV", "i0aaa@esempio.it");
    riga("IS0BBB", "SANNA", "MARIA", "VIA DANTE 2", "09100", "CAGLIARI", "CA", "JM49OF", "");
    riga("T70CCC", "GATTI", "LUCA", "VIA VOLTA 3", "47890", "SAN MARINO", "SM", "JN63GW", "");
    riga("IK3HQD", "BIANCHI", "PAOLO", "PIAZZA BRÀ 4", "37121", "VERONA", "VR", "JN55VK", "ik3hqd@esempio.it");
    riga("IZ5DDD", "NERI", "ANNA", "CORSO MAZZINI 5", "47121", "FORLÌ", "FO", "JN64CF", "");
    riga("IS0FFF", "PIRAS", "EFISIO", "VIA MANNO 6", "09013", "CARBONIA", "SU", "JM49KE", "");
    riga("IW1NOA", "ROSSI", "MARCO", "", "10100", "TORINO", "TO", "JN35TB", "");   // no street: no label
}

// Each ADIF field is written as <name:length>value with the length counted in bytes, so every
// escaped byte counts: the NOTES value is 8 + 2 + 4 = 14 bytes and takes in the text <x>. The
// literal is split right after an escape so that the letter A after it is not read as one more hex
// digit of that escape.
const QByteArray Fixture =
    "Log di prova, esportato a mano\r\n"
    "<adif_ver:5>3.1.4\r\n"
    "<programid:7>LOGGER1 <USERDEF1:3:N>EPC<eoh>\r\n"
    "\r\n"
    "<CALL:5>I0AAA <QSO_DATE:8>20240301 <TIME_ON:6>143000 <BAND:3>20m <MODE:3>SSB <RST_SENT:2>59 "
    "<APP_LOGGER1_ID:4>0001 <EOR>\r\n"
    "<call:6>is0bbb <qso_date:8>20240302 <time_on:4>0915 <band:3>40m <mode:2>CW <rst_sent:3>599 <name:6>MAR\xc3\x8c" "A <eor>\n"
    "<CALL:6>T70CCC <QSO_DATE:8>20240303 <TIME_ON:4>1000 <EOR>\n"
    "<CALL:8>IK3HQD/P <QSO_DATE:8>20240304 <TIME_ON:4>1100 <NOTES:14>nota: gi\xc3\xa0 <x> <EPC:5>12345 <EOR>\r\n"
    "<CALL:9>9A/IK3HQD <QSO_DATE:8>20240305 <TIME_ON:4>1200 <EOR>\n"
    "<CALL:6>DL1ABC <QSO_DATE:8>20240306 <EOR>\n"
    "a comment < between records\n"
    "<CALL:6>IK0ZZZ <QSO_DATE:8>20240307 <EOR>\n"
    "<CALL:6>IZ5DDD <QTH:0> <QSO_DATE:8>20240308 <EOR>\n"
    "<CALL:6>IS0FFF\n<QSO_DATE:8>20240309\n<EOR>\n"
    "<CALL:6>IK0ZZZ <QSO_DATE:8>20240310 <EOR>\n"
    "<QSO_DATE:8>20240311 <EOR>\n";

} // namespace vel::test
