#pragma once

#include <QString>
#include <QStringView>

// What a code loses wherever the put-away program writes, keys, compares or
// shows an article, a unit, a depot, a position or a lot: its trailing
// blanks, and nothing else. The company's server compares codes with their
// trailing blanks aside, and the embedded file's triggers store them without;
// a leading blank, a tab, a no-break space or a byte-order mark counts there,
// so it is part of the code. A code read from a row is keyed as it stands:
// " L1" and "L1" are two lots, "P1\t" is not "P1", and an article stored
// bare is not the same article right-justified.

// The code without its trailing blanks (a view of the text given).
QStringView RecortaCodigo(QStringView texto);
// The same as a text: the one given when it has no blank to drop.
QString Codigo(const QString& texto);
// Nothing but blanks, or nothing at all: no code.
bool CodigoVacio(QStringView texto);
// The key two codes meet on: without trailing blanks, and the same whatever
// the letter case, as the server and the kept balances compare them.
QString ClaveCodigo(QStringView texto);
bool MismoCodigo(QStringView a, QStringView b);

// A code the operator types (or a lookup hands over) as the rows store it:
// without the blanks around it, right-justified to `ancho`; a longer code
// comes back whole. A tab or a no-break space typed with it stays.
QString CodigoAlineado(QStringView texto, int ancho);
