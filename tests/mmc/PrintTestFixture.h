#pragma once
// What the print-file and preview tests of the MMC ranges share: reference rows of the
// test's own, the section the print file writes for an MMC, grid copies for a preview, and
// texts compared so that a failure shows them.

#include "support/AppFixture.h"

#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/SheetCells.h"

#include <QBuffer>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

#include <string>
#include <utility>

namespace tlm::test {

// Masks of a reference row that applies to every country and system, or to none, and to
// every data version.
inline const QString kAll = QString(60, QLatin1Char('1'));
inline const QString kNone = QString(60, QLatin1Char('0'));
inline const QString kVersions = QStringLiteral("0000099999");

// Texts compared as std::string, so that a failure shows them; lines joined by "|\n".
inline std::string Str(const QString& text)
{
    return text.toStdString();
}
inline std::string Str(const QStringList& lines)
{
    return lines.join(QStringLiteral("|\n")).toStdString();
}
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(::tlm::test::Str(actual), ::tlm::test::Str(expected))

inline QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A row of the table; columns: the column list, all of them in order when empty.
inline void Insert(Database& db, const QString& table, const QVariantList& values, const QString& columns = {})
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const QString list = columns.isEmpty() ? QString() : QStringLiteral("(") + columns + QStringLiteral(") ");
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 %2VALUES (%3)")
                               .arg(Database::QuoteIdentifier(table), list, marks.join(QLatin1Char(','))),
                           SqlParams(values.begin(), values.end())))
        << qPrintable(db.LastError());
}

// An mmc_text caption and an item_english text of the MMC, for every country, system and
// version (the reference database made writable first).
inline void Caption(int mmc, int textId, const QString& text)
{
    Insert(gSheetInfoDb, QStringLiteral("mmc_text"), {mmc, textId, text, QVariant(), kAll, kAll, kVersions},
           QStringLiteral("mmc_no, text_id, caption_text, caption_lang_id, country, \"System\", \"Version\""));
}
inline void Item(int mmc, int textId, const QString& text)
{
    Insert(gSheetInfoDb, QStringLiteral("item_english"), {mmc, textId, text, 0, kAll, kAll, kVersions});
}
inline void Captions(int mmc, const QList<std::pair<int, QString>>& captions)
{
    for (const auto& [textId, text] : captions)
        Caption(mmc, textId, text);
}
inline void Items(int mmc, const QList<std::pair<int, QString>>& items)
{
    for (const auto& [textId, text] : items)
        Item(mmc, textId, text);
}

// The section PrintFileData writes for the MMC, as lines (CR LF split off; the last
// element is what follows the last line end).
inline QStringList Section(int mmc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    gPrintFile = &buffer;
    std::int16_t number = std::int16_t(mmc);
    QString title = QStringLiteral("MMC %1").arg(mmc);
    EXPECT_TRUE(PrintFileData(number, title));
    gPrintFile = nullptr;
    const QString text = QString::fromLatin1(buffer.data());
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    return text.split(QStringLiteral("\r\n"));
}

// The lines of the MMC's section between its title and its closing line ends.
inline QStringList SectionBody(int mmc)
{
    const QStringList lines = Section(mmc);
    if (lines.size() < 4)
        return lines;
    return lines.mid(1, lines.size() - 4);
}

// A print file test: a customer file made from the template, the reference database
// writable for rows of the test's own, country 0 and data version 305.
class PrintFileFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/print.tlm"), true));
        gCountryId = 0;
        gDbVersion = 305;
    }

    void TearDown() override
    {
        gPrintFile = nullptr;
        AppFixture::TearDown();
    }

    // Reference rows of the test's own for the MMCs: their installed captions (mmc_text)
    // and item texts removed.
    static void ClearReferenceRows(const QList<int>& mmcs)
    {
        for (int mmc : mmcs) {
            for (const char* table : {"mmc_text", "item_english"})
                ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = ?").arg(QLatin1String(table)),
                                                 {mmc}))
                    << qPrintable(gSheetInfoDb.LastError());
        }
    }

    // A statement on the customer file.
    static void ExecCustomer(const QString& sql)
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql)) << qPrintable(gCustomerDb.LastError());
    }
    // The installed caption (mmc_text) and item text of the MMC with the id.
    static QString InstalledCaption(int mmc, int id)
    {
        Recordset captions = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?"), {mmc});
        return GetTextById(captions, id);
    }
    static QString InstalledItem(int mmc, int id)
    {
        Recordset items = OpenItemRows(std::int16_t(mmc));
        return GetTextById(items, id);
    }
};

// A preview test: the form whose grid copy the test fills, on kind 30, country 0 and data
// version 305.
class PreviewFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
    }

    // Grid copy from rows of "|"-separated cells; rows listed in `hidden` get height 0.
    void SetGrid(const QStringList& rows, int fixedRows, int fixedCols, const QList<int>& hidden = {})
    {
        FlexGrid& g = form.grdPrint;
        g.SetFixedRows(0);
        g.SetFixedCols(0);
        g.SetRows(int(rows.size()));
        g.SetCols(int(rows.front().split(QLatin1Char('|')).size()));
        g.SetFixedRows(fixedRows);
        g.SetFixedCols(fixedCols);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(QLatin1Char('|'));
            for (int c = 0; c < cells.size(); ++c)
                g.SetTextMatrix(r, c, cells[c]);
            g.SetRowHeight(r, hidden.contains(r) ? 0 : 300);
        }
    }

    QStringList Build(int mmc)
    {
        std::int16_t number = std::int16_t(mmc);
        form.PrintForEachMMC(number);
        return form.vpPrint.Lines();
    }

    PrintPreview form;
};

}  // namespace tlm::test
