#include "print/PrintSection.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"

namespace tlm {

void PrintText(const QString& text)
{
    if (!PrintFileWrite(text))
        throw PrintStop{};
}

void PrintLine(const QString& text)
{
    if (!PrintFileWriteLine(text))
        throw PrintStop{};
}

Recordset PrintOpen(Database& db, const QString& sql, const SqlParams& params)
{
    gSql = sql;
    Recordset rs = db.OpenQuery(sql, params);
    if (!rs.IsOpen())
        throw PrintStop{};
    return rs;
}

QString PrintTable(int mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

PrintTexts OpenPrintTexts(int mmc)
{
    PrintTexts texts;
    texts.items = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(gItemTable)
                                              + QStringLiteral(" WHERE mmc_no = ?"),
                            {mmc});
    texts.captions = PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?"), {mmc});
    return texts;
}

void RunPrintSection(Recordset& rows, int mmc, const PrintSectionBody& body)
{
    try {
        PrintTexts texts = OpenPrintTexts(mmc);
        Recordset plan = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(724));
        rows.MoveLast();
        rows.MoveFirst();
        gPrintI = 1;
        body(texts, plan);
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

// ---- Station labels -----------------------------------------------------------------

QString TenantOneNumber(Recordset& plan, qint64 port)
{
    plan.FindFirstKey(FirstColumnNumber, port);
    if (plan.NoMatch())
        return {};
    return plan.IsNull(2) ? QString() : TrimBlanks(plan.Text(2));
}

void AddPrintEntry(QString& line, const QString& entry, int n)
{
    line += entry;
    if (gPrintI % n == 0) {
        PrintLine(line);
        line.clear();
    }
    ++gPrintI;
}

QString StationTag(const QString& number)
{
    return QStringLiteral("(") + AlignRight(number, 4) + QStringLiteral(")");
}

QString TenantTag(int tenantIndex)
{
    return QStringLiteral("(") + GetLangText(8000) + QString::number(tenantIndex + 1) + QStringLiteral(") ");
}

void ForEachPrintedPort(Recordset& plan, Recordset& rows, const std::function<void(const QString& number)>& print)
{
    const int count = rows.RecordCount();
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (!number.isEmpty())
            print(number);
    }
}

QVector<PortRows> RowsByPort(Recordset& rows)
{
    QVector<PortRows> ports;
    const int count = rows.RecordCount();
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        if (!port)
            continue;
        if (ports.isEmpty() || ports.back().port != *port)
            ports.push_back({*port, {}});
        if (SqlWholeNumber(rows.Value(0)) == port)
            ports.back().positions.push_back(i);
    }
    return ports;
}

QStringList LabelPairHeads(Recordset& captions, int fieldCount)
{
    QStringList heads;
    for (int k = 0; k < fieldCount; ++k) {
        const int label = 2 * k + 2;
        const QString first = k == 0 ? QString() : GetTextById(captions, label);
        heads.push_back(first.isEmpty() ? QString()
                                        : FillTo(first + QStringLiteral("_") + GetTextById(captions, label + 1), 20)
                                              + QStringLiteral(" : "));
    }
    return heads;
}

void PrintLabelPairs(const QStringList& heads, Recordset& rows, const std::function<QString(int k)>& value)
{
    const QString indent(7, QLatin1Char(' '));
    QString line;
    for (int k = 1; k < rows.FieldCount(); ++k) {
        const QString head = k < heads.size() ? heads.at(k) : QString();
        if (head.isEmpty())
            continue;
        const QString item = head + value(k);
        if (k % 2 == 1) {
            // A pair whose partner has no label is written on its own.
            if (!line.isEmpty())
                PrintLine(line);
            line = indent + item;
            continue;
        }
        PrintLine(FillTo(line, 40) + item);
        line.clear();
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
