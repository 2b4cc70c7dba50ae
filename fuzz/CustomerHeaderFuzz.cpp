// fuzz-links: app
//
// File Open of a customer file up to its passcode: the passcode dialog's preparation reads
// the file (a sound database? its header db_info, or the older file_info, and the stored
// passcode or hash), then OK checks the passcode typed against what the file stores. A
// passcode that matches takes the rest of the road (the header conversion, the re-hash,
// the file taken as the customer database, the tree). The dialog either refuses the file
// or reads a header; the program never crashes and never runs away.
//
// Input: byte 0 bit 0 chooses how the file is made:
// - raw (odd): the rest of the input is the file, byte for byte;
// - built (even): a small SQLite file made from the input's fields: byte 1 which header
//   tables (db_info, file_info, both, none), whether columns are typed, whether the tables
//   the option flags read (860, 8455, 802, 201) are there; then each header value as a
//   type byte and its value (Null, integers of 1-8 bytes, a real, text, a blob, digits
//   with a sign, a passcode hash record with its iteration count, salt and key).
// In both, the typed passcode comes first: a length byte (% 6) and its characters.

#include "FuzzSupport.h"
#include "app/frmPW.h"
#include "core/DbInfo.h"

#include <QLineEdit>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tlm;

namespace {

QString gFilePath;

// One value of the input, bound to a statement.
class Value {
public:
    void Read(fuzz::InputReader& in)
    {
        m_kind = in.Byte() % 10;
        switch (m_kind) {
        case 1: m_int = std::int8_t(in.Byte()); break;
        case 2: m_int = std::int16_t(in.Word()); break;
        case 3: m_int = std::int32_t(std::uint32_t(in.Word()) << 16 | in.Word()); break;
        case 4: {
            std::uint64_t v = 0;
            for (int i = 0; i < 8; ++i)
                v = v << 8 | in.Byte();
            m_int = std::int64_t(v);
            break;
        }
        case 5: {
            std::uint64_t v = 0;
            for (int i = 0; i < 8; ++i)
                v = v << 8 | in.Byte();
            std::memcpy(&m_real, &v, sizeof m_real);
            break;
        }
        case 6:
        case 7:
            m_bytes = in.Bytes(in.Byte() % 40);
            break;
        case 8: {
            // Digits with a sign, blanks and a tail: what a text field of a number may hold.
            const std::uint8_t shape = in.Byte();
            QByteArray text;
            if (shape & 1)
                text += ' ';
            if (shape & 2)
                text += (shape & 4) ? '-' : '+';
            text += QByteArray::number(std::uint32_t(in.Word()) * ((shape & 8) ? 100000u : 1u));
            if (shape & 16)
                text += '.' + QByteArray::number(in.Byte());
            if (shape & 32)
                text += in.Bytes(in.Byte() % 4);
            m_bytes = text;
            break;
        }
        case 9: {
            // A passcode hash record: scheme, iteration count, salt and key in Base64.
            const std::uint8_t shape = in.Byte();
            QByteArray text = (shape & 1) ? QByteArray("pbkdf2-sha256$") : in.Bytes(in.Byte() % 16) + '$';
            // A count the program takes costs a key derivation of that many rounds at OK;
            // counts up to a few thousand show every branch as well as large ones would, and
            // keep the inputs fast. Counts of a million and more (and text) are tried as
            // they come: those must be refused before any derivation.
            std::uint32_t iterations = (shape & 2) ? std::uint32_t(in.Word()) << 16 | in.Word() : in.Byte();
            if (iterations < 1'000'000)
                iterations %= 4096;
            text += (shape & 4) ? in.Bytes(in.Byte() % 12) : QByteArray::number(iterations);
            text += '$' + in.Bytes(in.Byte() % 24).toBase64() + '$';
            text += (shape & 8) ? in.Bytes(in.Byte() % 48).toBase64() : in.Bytes(32).toBase64();
            if (shape & 16)
                text += '$' + in.Bytes(in.Byte() % 8);
            m_bytes = text;
            break;
        }
        default: break;  // Null
        }
    }

    void Bind(sqlite3_stmt* statement, int index) const
    {
        switch (m_kind) {
        case 1:
        case 2:
        case 3:
        case 4: sqlite3_bind_int64(statement, index, m_int); break;
        case 5: sqlite3_bind_double(statement, index, m_real); break;
        case 7: sqlite3_bind_blob(statement, index, m_bytes.constData(), int(m_bytes.size()), SQLITE_TRANSIENT); break;
        case 6:
        case 8:
        case 9: sqlite3_bind_text(statement, index, m_bytes.constData(), int(m_bytes.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(statement, index); break;
        }
    }

private:
    int m_kind = 0;
    qint64 m_int = 0;
    double m_real = 0;
    QByteArray m_bytes;
};

void Exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Inserts rows of columns values each, read from the input.
void InsertRows(sqlite3* db, const char* table, int columns, int rows, fuzz::InputReader& in)
{
    QByteArray sql = QByteArray("INSERT INTO ") + table + " VALUES (";
    for (int c = 0; c < columns; ++c)
        sql += c ? ",?" : "?";
    sql += ')';
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Value value;
            value.Read(in);
            value.Bind(statement, c + 1);
        }
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void BuildFile(fuzz::InputReader& in)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(gFilePath.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    Exec(db, "PRAGMA journal_mode = OFF");
    Exec(db, "PRAGMA synchronous = OFF");
    Exec(db, "PRAGMA page_size = 512");
    const std::uint8_t shape = in.Byte();
    const bool typed = shape & 4;
    if (shape & 1) {
        Exec(db, typed ? "CREATE TABLE db_info (system_id TINYINT, country_id TINYINT, country TEXT(20), "
                         "major TINYINT, minor TINYINT, \"date\" TEXT(20), passcode TEXT(4))"
                       : "CREATE TABLE db_info (system_id, country_id, country, major, minor, \"date\", passcode)");
        InsertRows(db, "db_info", 7, (shape >> 5) % 3, in);
    }
    if (shape & 2) {
        Exec(db, typed ? "CREATE TABLE file_info (use BOOLEAN, major TEXT, minor TEXT, version_label TEXT, "
                         "country_id INTEGER, country TEXT, c6, c7, system_id INTEGER, passcode TEXT)"
                       : "CREATE TABLE file_info (use, major, minor, version_label, country_id, country, c6, c7, "
                         "system_id, passcode)");
        InsertRows(db, "file_info", 10, in.Byte() % 4, in);
    }
    if (shape & 8) {
        // The tables the option flags and the tree read, with a row of the input's values.
        Exec(db, "CREATE TABLE \"860\" (c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,"
                 "c19,c20,c21,c22,c23,c24,c25,c26,c27,c28,c29,c30,c31,c32,c33,c34)");
        InsertRows(db, "\"860\"", 35, in.Byte() % 2, in);
        Exec(db, "CREATE TABLE \"802\" (mmc_no, tenant1, tenant2)");
        InsertRows(db, "\"802\"", 3, in.Byte() % 3, in);
        Exec(db, "CREATE TABLE \"201\" (tenant_no, passcode)");
        InsertRows(db, "\"201\"", 2, in.Byte() % 2, in);
    }
    if (shape & 16) {
        QByteArray columns;
        for (int c = 0; c < 60; ++c)
            columns += (c ? ",c" : "c") + QByteArray::number(c);
        Exec(db, ("CREATE TABLE \"8455\" (" + columns + ")").constData());
        InsertRows(db, "\"8455\"", 60, in.Byte() % 2, in);
    }
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWorld(argc, argv);
    gFilePath = fuzz::WorldPath(QStringLiteral("customer.tlm"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader in(data, size);
    fuzz::ResetSharedState();
    // The file of the last input may be the open customer database.
    gCustomerDb.Close();
    QFile::remove(gFilePath);
    QFile::remove(gFilePath + QStringLiteral("-journal"));

    const std::uint8_t mode = in.Byte();
    const QString typed = QString::fromLatin1(in.Bytes(in.Byte() % 6));
    if (mode & 1) {
        QFile file(gFilePath);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(in.Rest());
        file.close();
    } else {
        BuildFile(in);
    }

    gDbPath = gFilePath;
    {
        frmPW dialog;
        if (dialog.PrepareOffLine()) {
            dialog.txtPassword->setText(typed);
            dialog.cmdOk_Click();
        }
    }
    gCustomerDb.Close();
    fuzz::DrainEvents();
    return 0;
}
