#include "print/PrintSection.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace tlm {

void PrintText(const QString& text)
{
    if (!PrintFileWrite(text))
        throw PrintStop{};
}

namespace {

// Writes the characters narrowed to bytes into to; false when one of them is not ASCII (what
// was written then is not to be used). The two ranges never overlap.
bool NarrowAscii(const char16_t* __restrict from, qsizetype size, char* __restrict to)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        seen |= from[i];
        to[i] = static_cast<char>(from[i]);
    }
    return seen < 0x80;
}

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
    static std::vector<char> bytes;
    if (bytes.size() < std::size_t(size) + 2)
        bytes.resize(std::size_t(size) + 2);
    char* to = bytes.data();
    if (!NarrowAscii(reinterpret_cast<const char16_t*>(text.constData()), size, to))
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
    // The tenant-1 number of each port as TenantOneNumber finds it in rows (the first row
    // of the port, in the rows' order), and that row; taken while the connection has
    // written nothing since (ownMark): a write through rows themselves would change them.
    struct Number {
        int row = 0;
        QString text;
    };
    QHash<qint64, Number> numbers;
    DataMark ownMark;
};

KeptPlan& Kept()
{
    static KeptPlan kept;
    return kept;
}

// The numbers of the rows just read, the rows left at their first row with no find made.
void IndexTenantOneNumbers(KeptPlan& kept)
{
    kept.numbers.clear();
    Recordset& rows = kept.rows;
    const int count = rows.RecordCount();
    if (count == 0)
        return;
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        const std::optional<qint64> port = FirstColumnNumber(rows);
        if (!port || kept.numbers.contains(*port))
            continue;
        kept.numbers.insert(*port, {i, rows.IsNull(2) ? QString() : TrimBlanks(rows.Text(2))});
    }
    rows.FindFirst([](const Recordset&) { return true; });
    kept.ownMark = gCustomerDb.OwnDataMark();
}

}  // namespace

// The section's table 724, at its first row with no find made. A file changed since the
// kept rows were read (through any connection), or a kept recordset a section took away,
// reads it again.
Recordset& KeptPrintPlan()
{
    KeptPlan& kept = Kept();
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
    kept.numbers.clear();
    kept.rows = PrintOpen(gCustomerDb, sql);
    kept.mark = mark;
    kept.writes = writes;
    IndexTenantOneNumbers(kept);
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
    KeptPlan& kept = Kept();
    if (&plan == &kept.rows && !kept.numbers.isEmpty() && gCustomerDb.OwnDataMark() == kept.ownMark) {
        // The kept plan, as it was read: the port's number known, its row moved to as the
        // find below moves it; a port without a row leaves the plan where it is.
        const auto known = kept.numbers.constFind(port);
        if (known == kept.numbers.cend())
            return {};
        plan.SetAbsolutePosition(known->row);
        return known->text;
    }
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
        // Emptied with its buffer kept for the next line.
        line.resize(0);
    }
    ++gPrintI;
}

QString StationTag(const QString& number)
{
    // "(" + AlignRight(number, 4) + ")", built in one piece (it leads most station lines).
    QString tag;
    AppendStationTag(tag, number);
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
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext())
        AddPortRow(ports, rows, i);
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
    // One line kept from pair to pair, its buffer reused.
    QString line;
    const int fields = rows.FieldCount();
    for (int k = 1; k < fields; ++k) {
        if (k >= heads.size() || heads.at(k).isEmpty())
            continue;
        if (k % 2 == 1) {
            // A pair whose partner has no label is written on its own.
            if (!line.isEmpty())
                PrintLine(line);
            StartLine(line, 7);
            line += heads.at(k);
            line += value(k);
            continue;
        }
        FillFrom(line, 0, 40);
        line += heads.at(k);
        line += value(k);
        PrintLine(line);
        line.resize(0);
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
