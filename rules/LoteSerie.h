#pragma once

#include <QString>
#include <QStringView>

// What a lot or a serial number is, wherever one is written, keyed, compared
// or shown: its text without the blanks at either end, where a blank is an
// ASCII space and nothing else. A tab, a no-break space or any other
// character is part of the code, kept as typed. The balance triggers of the
// embedded file and the stock rows already stored trim only spaces, so every
// road must trim the same: a lot received as "\tL1" is issued as "\tL1",
// never as "L1", which would be another lot to every balance.

// The code without its blanks (a view of the text given).
QStringView RecortaLoteSerie(QStringView texto);
// The same as a text of its own; a text handed over is trimmed in place.
QString LoteSerie(QStringView texto);
QString LoteSerie(QString&& texto);
// Nothing but blanks, or nothing at all: no lot, no serial number.
bool LoteSerieVacio(QStringView texto);
// The code as the toolkit's stock rows store it: without its blanks and
// right-justified to 25, or empty for no code.
QString LoteSerieDeStock(QStringView texto);
// The key two codes meet on: without blanks, and the same whatever the
// letter case, as the database compares them.
QString ClaveLoteSerie(QStringView texto);
bool MismoLoteSerie(QStringView a, QStringView b);
