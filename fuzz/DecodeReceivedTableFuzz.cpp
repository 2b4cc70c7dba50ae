// fuzz-links: app
//
// Replies of random content and length handed to the table decoder, over every record map
// of the installed dictionary (at a data version and system kind each map holds for), and
// over the fixed record layouts with record maps of random counts and lengths. The decoder
// must stay inside the reply, never crash, and either replace the table or leave it as it
// was.
//
// Input: byte 0 chooses the road (even: a dictionary row; odd: a fixed layout), the next
// bytes choose the row or layout, the version and the counts; the rest is the reply.

#include "app/Services.h"
#include "app/mduDefine.h"
#include "app/mduLogic.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace tlm;

struct MapEntry {
    int msgId;
    int lowest;
    int highest;
};

std::vector<MapEntry> gMaps;
QTemporaryDir* gFolder = nullptr;

// The fixed layouts, each a table of 256 untyped columns in the customer copy.
const int kLayoutTables[] = {304, 314, 433, 3041, 324, 862, 601, 603, 604, 724, 758, 805, 823, 837, 845,
                             8455, 8471, 850, 834, 840, 841, 899, 8301, 8351, 8361, 8362, 997, 990, 9901};
const int kVersions[] = {200, 202, 203, 205, 206, 299, 300, 303, 304, 305};

QString DataDir()
{
    if (const char* dir = std::getenv("TLM_DATA_DIR"))
        return QString::fromLocal8Bit(dir);
#ifdef TLM_DATA_DIR
    return QStringLiteral(TLM_DATA_DIR);
#else
    return QStringLiteral("build/bin/DB_K70P");
#endif
}

bool Prepare()
{
    gFolder = new QTemporaryDir;
    const QDir data(DataDir());
    const QString customer = gFolder->filePath(QStringLiteral("fuzz.tlm"));
    if (!gFolder->isValid() || !QFile::copy(data.filePath(QStringLiteral("TLMK70P.mdb")), customer))
        return false;
    QFile::setPermissions(customer, QFile::ReadOwner | QFile::WriteOwner);
    if (!gSheetInfoDb.Open(data.filePath(QStringLiteral("SheetInfo.mdb")), true) || !gCustomerDb.Open(customer))
        return false;
    gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    gCustomerDb.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    for (int table : kLayoutTables) {
        const QString name = QString::number(table);
        if (gCustomerDb.TableExists(name))
            gCustomerDb.DropTable(name);
        QStringList columns;
        for (int c = 0; c < 256; ++c)
            columns << QStringLiteral("c%1").arg(c);
        columns[0] = QStringLiteral("port_no");
        gCustomerDb.Execute(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name, columns.join(QLatin1Char(','))));
    }
    const QStringList names = gSheetInfoDb.ColumnNames(QStringLiteral("db_info"));
    const int version = int(names.indexOf(QStringLiteral("Version")));
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT * FROM db_info ORDER BY rowid"), {}, [version](const QueryRow& r) {
        const QString v = r.Text(version);
        gMaps.push_back({int(r.Integer(0)), v.left(5).toInt(), v.mid(5, 5).toInt()});
    });
    // Message boxes are answered at once.
    gMessageBoxHook = [](const MessageBoxRequest&) { return int(QMessageBox::Ok); };
    gServiceCallHook = nullptr;
    gCountryId = 1;
    return !gMaps.empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!Prepare())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    gSystemKind = std::uint8_t(30 + data[3] % 8);
    const QByteArray reply(reinterpret_cast<const char*>(data) + 6, int(size - 6));
    if (data[0] % 2 == 0) {
        const MapEntry& map = gMaps[data[1] % gMaps.size()];
        const int span = map.highest - map.lowest + 1;
        gDbVersion = std::int16_t(std::min(map.lowest + data[2] % std::max(span, 1), 32767));
        gRxBuffer = reply;
        // The count claimed may run past the bytes there are.
        const std::int32_t claimed = std::int32_t(data[4]) * 256 + data[5] - 1000;
        DecodeReceivedTable(std::uint8_t(map.msgId), claimed);
        return 0;
    }
    DictionaryRow row;
    row.msgId = 1;
    row.mmcNo = kLayoutTables[data[1] % std::size(kLayoutTables)];
    row.fieldsCount = data[2];
    row.recordLength = (data[4] * 256 + data[5]) % 700;
    for (int i = 0; i < row.fieldsCount; ++i)
        row.fieldSizes.append(1);
    if (!row.fieldSizes.isEmpty())
        row.fieldSizes.last() = std::clamp(row.recordLength - (row.fieldsCount - 1), 0, 255);
    const int version = kVersions[data[3] % std::size(kVersions)];
    DecodeRecords(gCustomerDb, gSheetInfoDb, row, reply, version);
    return 0;
}
