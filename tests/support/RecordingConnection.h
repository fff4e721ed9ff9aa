#pragma once

#include "core/DB_Dll.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionBackend.h"
#include "platform/db/RowSet.h"

#include <QStringList>
#include <functional>

// A connection that records what the program sends instead of sending it:
// install it with ObjDB().setConnection(...) to check SQL texts exactly.
// Open succeeds and keeps the string; Execute records the statement;
// a recordset opens on the rows `rowsFor` gives (by default one column,
// no row), after its source was recorded. Made `forwarding`, it records
// what the program sends and sends it on to the database it opens.
class RecordingConnection : public db::Connection {
public:
    RecordingConnection() = default;
    explicit RecordingConnection(bool forwarding) : m_forwarding(forwarding) {}

    // A fresh ObjDB() on a recording connection; the pointer stays valid
    // until ObjDB() is released.
    static RecordingConnection* installInObjDB(bool forwarding = false)
    {
        releaseObjDB();
        auto recording = std::make_unique<RecordingConnection>(forwarding);
        RecordingConnection* cn = recording.get();
        ObjDB().setConnection(std::move(recording));
        return cn;
    }

    QStringList opened;    // connection strings given to Open
    QStringList executed;  // statements given to Execute
    QStringList read;      // sources recordsets were opened on
    std::function<std::unique_ptr<db::RowSet>(const QString&)> rowsFor;

    void Open(const QString& connectionString, const QString& user = {}, const QString& password = {},
              int options = -1) override
    {
        opened << connectionString;
        if (m_forwarding)
            return db::Connection::Open(connectionString, user, password, options);
        setConnectionString(connectionString);
        m_open = true;
    }
    void Close() override
    {
        if (m_forwarding)
            db::Connection::Close();
        m_open = false;
    }
    int State() const override
    {
        if (m_forwarding)
            return db::Connection::State();
        return m_open ? db::state::Open : db::state::Closed;
    }
    void Execute(const QString& sql, long* recordsAffected = nullptr, int options = -1) override
    {
        executed << sql;
        if (m_forwarding)
            return db::Connection::Execute(sql, recordsAffected, options);
        if (recordsAffected)
            *recordsAffected = 0;
    }

protected:
    std::unique_ptr<db::RowCursor> openCursor(const QString& source) override
    {
        if (!m_forwarding)
            return db::Connection::openCursor(source);
        read << source;
        return db::Connection::openCursor(source);
    }
    std::unique_ptr<db::RowSet> openRows(const QString& source) override
    {
        read << source;
        if (m_forwarding)
            return db::Connection::openRows(source);
        if (rowsFor)
            return rowsFor(source);
        auto rows = std::make_unique<db::RowSet>();
        rows->columns.push_back({QStringLiteral("COLUMNA"), db::type::VarChar, 50, false});
        return rows;
    }

private:
    bool m_forwarding = false;
    bool m_open = false;
};
