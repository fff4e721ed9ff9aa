/*
 * Implements the lot and serial rule: every function trims through RecortaLoteSerie, which hands
 * the text to lang::trimBlanks.
 */
#include "rules/LoteSerie.h"

#include "platform/Value.h"

#include <algorithm>
#include <utility>

namespace {

constexpr qsizetype kAnchoDeStock = 25;

}  // namespace

QStringView RecortaLoteSerie(QStringView texto)
{
    return lang::trimBlanks(texto);
}

QString LoteSerie(QStringView texto)
{
    return RecortaLoteSerie(texto).toString();
}

QString LoteSerie(QString&& texto)
{
    const QStringView codigo = RecortaLoteSerie(texto);
    if (codigo.isEmpty())
        return {};
    // The view points into the buffer of texto, so its offset is the count of leading blanks.
    // Truncating before removing keeps that offset valid: for "  L1 ", inicio is 2 and largo is 2,
    // truncating to 4 gives "  L1", and removing 2 gives "L1".
    const qsizetype inicio = codigo.data() - texto.constData();
    const qsizetype largo = codigo.size();
    texto.truncate(inicio + largo);
    texto.remove(0, inicio);
    return std::move(texto);
}

bool LoteSerieVacio(QStringView texto)
{
    return RecortaLoteSerie(texto).isEmpty();
}

QString LoteSerieDeStock(QStringView texto)
{
    const QStringView codigo = RecortaLoteSerie(texto);
    if (codigo.isEmpty())
        return {};
    // A longer code is stored whole, as it always was.
    QString guardado(std::max<qsizetype>(kAnchoDeStock - codigo.size(), 0), u' ');
    guardado += codigo;
    return guardado;
}

QString ClaveLoteSerie(QStringView texto)
{
    return RecortaLoteSerie(texto).toString().toCaseFolded();
}

bool MismoLoteSerie(QStringView a, QStringView b)
{
    return lang::sameText(RecortaLoteSerie(a), RecortaLoteSerie(b));
}
