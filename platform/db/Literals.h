#pragma once

#include "Types.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// SQL literals and the one stored form of dates, shared by the data layer and
// by everything that writes SQL text.
namespace db {

// A text between apostrophes, an apostrophe inside doubled: "O'Brien" gives
// 'O''Brien', so an operator's text can neither end nor change a statement.
QString quoteText(const QString& text);
// The other way: the text of a '...' literal, its outer apostrophes dropped
// (a closing one only where there is one) and doubled ones undone.
QString unquoteText(QStringView quoted);

// The stored form of a date and time: "2024-12-10T14:05:00". SQL Server
// reads it the same under every language and date format; on SQLite it sorts
// and compares in time order.
QString dateTimeText(const QDateTime& value);
// The literal of a date and time in a statement for `dialect`: the stored
// form quoted ('2024-12-10T14:05:00') for SQL Server and SQLite. Oracle reads
// a text where a DATE is expected through the session's date format, which
// reads no such text by default, so there the text goes with its own mask:
// TO_DATE('2024-12-10 14:05:00','YYYY-MM-DD HH24:MI:SS'), read alike under
// any session's settings and a DATE, so a date column is compared as it is.
QString dateTimeLiteral(const QDateTime& value, Dialect dialect);

// Reads a date or date-time text: the stored forms ("2024-12-10T14:05:00",
// "2024-12-10 14:05", "2024-12-10") and the station's day-first forms
// ("10/12/2024", "10/12/24 14:05", "10-12-2024 14:05:30"). A two-digit year
// means 1930 to 2029. Nothing for any other text.
std::optional<QDateTime> parseDateTime(QStringView text);

}  // namespace db
