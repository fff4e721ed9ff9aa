#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace db {

// One value of a row's INSERT, as its literal stood in the text.
struct BoundValue {
    enum class Kind {
        Null,
        Integer,
        Text,
        // A number SQLite reads as a real (a decimal point, an exponent, an
        // integer too large for 64 bits): `text` holds its digits without
        // the sign, `negative` the sign. SQLite reads the digits and then
        // negates; the value is bound as the same double, to the last bit.
        Real,
    };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    QString text;
    bool negative = false;
};

// An INSERT of one row of literals, as a statement prepared once and the
// values bound to it.
struct BoundInsert {
    // The text up to VALUES as written, then a parameter for each value:
    // the same text for every row of the same columns.
    QString sql;
    std::vector<BoundValue> values;
};

// Reads "INSERT [OR ...] INTO t [(columns)] VALUES (literals)" (or REPLACE
// INTO), in SQLite's dialect, as its parameterised form: a text the same for
// every row of the table with the same columns, and the row's values. Each
// literal is a string, NULL, or a number with an optional sign. Anything
// else (an expression, a parameter, several rows, an upsert, more after the
// row) gives nothing, and the text runs as written: what the engine would
// make of it is not guessed at.
std::optional<BoundInsert> boundInsert(const QString& sqliteText);

}  // namespace db
