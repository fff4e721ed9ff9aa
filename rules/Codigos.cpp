/*
 * Implements the rule for codes: RecortaCodigo drops only trailing U+0020 spaces, and every other
 * function builds on that view of the text given.
 */
#include "rules/Codigos.h"

#include "platform/Value.h"
#include "platform/kumozen/KumozenUtilidades.h"

QStringView RecortaCodigo(QStringView texto)
{
    qsizetype largo = texto.size();
    while (largo > 0 && texto.at(largo - 1) == u' ')
        --largo;
    return texto.first(largo);
}

QString Codigo(const QString& texto)
{
    const QStringView codigo = RecortaCodigo(texto);
    // When nothing was dropped, the string given is returned itself and no new string is built;
    // "P1 " becomes "P1", and "P1" is returned as it came.
    return codigo.size() == texto.size() ? texto : codigo.toString();
}

bool CodigoVacio(QStringView texto)
{
    return RecortaCodigo(texto).isEmpty();
}

QString ClaveCodigo(QStringView texto)
{
    return RecortaCodigo(texto).toString().toCaseFolded();
}

bool MismoCodigo(QStringView a, QStringView b)
{
    return lang::sameText(RecortaCodigo(a), RecortaCodigo(b));
}

QString CodigoAlineado(QStringView texto, int ancho)
{
    return KumozenUtilidades().AlineaDerecha(lang::trimBlanks(texto).toString(), ancho);
}
