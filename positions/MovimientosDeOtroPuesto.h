#pragma once

#include "ComprobanteTransferencia.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

class DB_Dll;

// Another station's placements since a moment, told apart by the movement
// ids: the database numbers every movement in the order it is written, so
// the highest id at a moment marks what was written up to it.

// The highest movement id now (0 in an empty table); nullopt when it could
// not be read (the data layer has told the operator).
std::optional<std::int64_t> UltimoMovimiento(DB_Dll& db);

// The positions of the depot (each as ClaveCodigo keys it) whose room a line
// placed after `desde` took: a line of a transfer whose movement out of "no
// position" was written after `desde` too, leaving out the rows of `propio`
// (the voucher this station writes into, when it has one). A line of a
// reopened voucher saved again only moves stock it had placed before, which
// may free a position as well as fill it, and is not counted. nullopt when
// the movements could not be read.
std::optional<QSet<QString>> PosicionesOcupadasDesde(DB_Dll& db, std::int64_t desde, const QString& deposito,
                                                     const std::optional<ComprobanteTransferencia>& propio);
