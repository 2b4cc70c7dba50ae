#include "print/PrintSection.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"

#include <algorithm>

namespace tlm {

void PrintText(const QString& text)
{
    if (!PrintFileWrite(text))
        throw PrintStop{};
}

namespace {

// PrintFileWriteLine(text) with its bytes gathered in a buffer kept from one line to the next
// (one thread writes the print file): an ASCII text, the most of them, is narrowed in place
// with the line end after it, in one write and no allocation. Any other text is written as
// PrintFileWriteLine writes it.
bool WriteLine(const QString& text)
{
    if (!gPrintFile || !gPrintFile->isWritable()) {
        gPrintFileFailed = true;
        return false;
    }
    const qsizetype size = text.size();
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    static QByteArray bytes;
    bytes.resize(size + 2);
    char* to = bytes.data();
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        seen |= from[i];
        to[i] = static_cast<char>(from[i]);
    }
    if (seen >= 0x80)
        return PrintFileWriteLine(text);
    to[size] = kPrintLineEnd[0];
    to[size + 1] = kPrintLineEnd[1];
    if (gPrintFile->write(to, size + 2) != size + 2) {
        gPrintFileFailed = true;
        return false;
    }
    return true;
}

}  // namespace

void PrintLine(const QString& text)
{
    if (!WriteLine(text))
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

namespace {

// Table 724 as the sections read it, kept from one section to the next while the file holds
// what it held when it was read: a print file reads it once, not once a section.
struct KeptPlan {
    Recordset rows;
    DataMark mark;
    quint64 writes = 0;
};

}  // namespace

// The section's table 724, at its first row with no find made. A file changed since the
// kept rows were read (through any connection), or a kept recordset a section took away,
// reads it again.
Recordset& KeptPrintPlan()
{
    static KeptPlan kept;
    const QString sql = QStringLiteral("SELECT * FROM ") + PrintTable(724);
    const QString table = QString::number(724);
    const DataMark mark = gCustomerDb.CurrentDataMark();
    const quint64 writes = gCustomerDb.TableWrites(table);
    if (kept.rows.IsOpen() && !kept.rows.IsEmpty() && !kept.rows.EditPending() && mark == kept.mark
        && writes == kept.writes) {
        gSql = sql;
        // Back to the first row, with the last find's "no match" cleared, as a fresh read.
        kept.rows.FindFirst([](const Recordset&) { return true; });
        return kept.rows;
    }
    kept.rows.Close();
    kept.rows = PrintOpen(gCustomerDb, sql);
    kept.mark = mark;
    kept.writes = writes;
    return kept.rows;
}

void RunPrintSection(Recordset& rows, int mmc, const PrintSectionBody& body)
{
    try {
        PrintTexts texts = OpenPrintTexts(mmc);
        Recordset& plan = KeptPrintPlan();
        // At the first record (what moving to the last and back to the first leaves), with
        // rows still to be read left so.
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
    // "(" + AlignRight(number, 4) + ")", built in one piece (it leads most station lines).
    const qsizetype blanks = std::max<qsizetype>(0, 4 - number.size());
    QString tag;
    tag.reserve(blanks + number.size() + 2);
    tag.append(QLatin1Char('('));
    tag.resize(1 + blanks, QLatin1Char(' '));
    tag.append(number);
    tag.append(QLatin1Char(')'));
    return tag;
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
        if (k >= heads.size() || heads.at(k).isEmpty())
            continue;
        if (k % 2 == 1) {
            // A pair whose partner has no label is written on its own.
            if (!line.isEmpty())
                PrintLine(line);
            line = indent;
            line += heads.at(k);
            line += value(k);
            continue;
        }
        FillFrom(line, 0, 40);
        line += heads.at(k);
        line += value(k);
        PrintLine(line);
        line.clear();
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
