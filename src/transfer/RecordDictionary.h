#pragma once
// The record dictionary (reference table db_info of SheetInfo.mdb): per message id, the
// customer table its records belong to, the number of fields, the record length on the
// wire and the wire size of each field, for a range of countries, system kinds and data
// versions. The first row of a message id in stored order that applies to the open data
// (gCountryId, gSystemKind, gDbVersion) is the message's record description.

#include <QString>
#include <QVector>

#include <cstdint>

namespace tlm {

class Database;

struct DictionaryRow {
    int msgId = 0;
    int mmcNo = 0;             // the customer table, named by this number
    int fieldsCount = 0;       // fields per record; field i is column i of the table
    int recordLength = 0;      // bytes per record on the wire
    QVector<int> fieldSizes;   // wire size of fields 0 .. fieldsCount - 1 (Null counts 1)

    // Sum of the field sizes.
    int SizesTotal() const;
    QString TableName() const { return QString::number(mmcNo); }
};

// The applicable row of msgId in the db_info table of sheetInfo; false when none applies
// (or the table can't be read).
bool LookupRecordDictionary(Database& sheetInfo, int msgId, DictionaryRow* row);

// Why a dictionary row can't be followed: "" when it is sound. A field count of 1-255, a
// record length of 1-32767, field sizes of 0-255 and sizes that add up to the record length.
QString DictionaryRowProblem(const DictionaryRow& row);

}  // namespace tlm
