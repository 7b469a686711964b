#pragma once

#include <QString>

namespace dorvalex {

// A PGN date "yyyy.mm.dd" shown as "dd/mm/yyyy"; the question marks of an unknown part stay
// in their places ("2005.??.??" gives "??/??/2005"). Text of any other form is returned as
// it stands.
QString DateAffichee(const QString& datePgn);

// The start-date label "dd/mm/yyyy" as a PGN date "yyyy.mm.dd"; "????.??.??" (an unknown
// date) when the label has another form.
QString DatePgnDepuisLibelle(const QString& libelle);

// A thinking time as the clocks show it: hours, minutes and seconds with two digits each,
// "00:12:05" (hours go past 23 rather than wrap round).
QString TexteDuree(qint64 millisecondes);

// Reads a thinking time written by TexteDuree; false (and 0) for any other text.
bool LireDuree(const QString& texte, qint64& millisecondes);

// The hint count of a "NbConseils" tag: its decimal value, or 0 when empty or not a
// non-negative integer.
int LireNbConseils(const QString& texte);

} // namespace dorvalex
