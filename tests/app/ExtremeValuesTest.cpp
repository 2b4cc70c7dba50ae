// A customer file whose every number column holds values no sheet ever stores: the largest
// and the smallest 64-bit numbers, a real beyond any integer, -1, a text and a blob, and the
// limits of the 8-, 16- and 32-bit columns. It
// opens through File Open, and every sheet a range has registered opens on it from the
// tree; a value out of its column's range shows as unset. Every print-file section and
// every report is made from it too. Run in the sanitizer build, any arithmetic on such a
// value ends the test. A range joins by registering its sheets and its writer.

#include "app/DatabaseFileDialog.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/EveryOutput.h"
#include "support/GuiHelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include <limits>
#include <utility>

namespace tlm::test {
namespace {

// The values every number column gets, one row each: beyond every column, and the limits of
// the 8-, 16- and 32-bit columns, where an item offset added to a stored code or a count
// taken from one overflows when it is not checked.
QVector<QVariant> Extremes()
{
    return {QVariant(std::numeric_limits<qint64>::max()), QVariant(std::numeric_limits<qint64>::min()),
            QVariant(1e300), QVariant(-1), QVariant(QStringLiteral("text")),
            QVariant(QByteArray("\x01\xFF", 2)), QVariant(127), QVariant(255), QVariant(32767), QVariant(-32768),
            QVariant(65535), QVariant(std::numeric_limits<qint32>::max()), QVariant(std::numeric_limits<qint32>::min())};
}

bool IsNumberType(const QString& type)
{
    return type.toUpper().contains(QLatin1String("INT"));
}

// True when a shown or printed text holds a value of the number columns that reads as no
// number: a 64-bit limit, a real beyond any integer (1e+300, or 9.22337e+18 when a limit
// went through a real), the text, or a byte of the blob.
bool ShowsUnreadableNumber(const QString& text, bool wholeCell)
{
    static const QRegularExpression kNumbers(QStringLiteral("922337203685477580[78]|[0-9]e[+][0-9]|[\\x{1}\\x{FFFD}]"));
    static const QRegularExpression kPrintedText(QStringLiteral(": *text\\b"));
    if (kNumbers.match(text).hasMatch())
        return true;
    return wholeCell ? text.trimmed() == QLatin1String("text") : kPrintedText.match(text).hasMatch();
}

// The cells of the sheet's grids that show such a value, as "grid (row, col): text".
QStringList UnreadableNumbersShown(const frmChild& sheet)
{
    QStringList shown;
    for (const auto& [name, grid] : {std::pair{"grdForm", sheet.grdForm}, std::pair{"grdToll", sheet.grdToll}}) {
        if (!grid)
            continue;
        for (int row = 0; row < grid->Rows(); ++row) {
            for (int col = 0; col < grid->Cols(); ++col) {
                const QString text = grid->TextMatrix(row, col);
                if (ShowsUnreadableNumber(text, true))
                    shown << QStringLiteral("%1 (%2, %3): %4").arg(QLatin1String(name)).arg(row).arg(col).arg(text);
            }
        }
    }
    return shown;
}

// The lines of the print file that print such a value, each after its section's title.
QStringList UnreadableNumbersPrinted(const QString& printFile)
{
    static const QRegularExpression kTitle(QStringLiteral("^\\[ [0-9]+ \\]$"));
    QStringList printed;
    QString section;
    for (const QString& line : printFile.split(QStringLiteral("\r\n"))) {
        if (kTitle.match(line).hasMatch())
            section = line;
        else if (ShowsUnreadableNumber(line, false))
            printed << section + QStringLiteral(" ") + line;
    }
    return printed;
}

class ExtremeValuesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gUserMode = SUPER;
        gMainState = 1;
        gTransferMode = 0;
        m_window = new mdiOmbri();
        m_window->show();
    }
    void TearDown() override
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        gFileDialogHook = nullptr;
        delete m_window;
        AppFixture::TearDown();
    }

    // The template with the extremes in every number column of every table but the header.
    QString ExtremeFile()
    {
        const QString path = QDir(UserDir()).filePath(QStringLiteral("extremes.tlm"));
        EXPECT_TRUE(CopyTemplateFile(TemplatePath(true), path));
        Database db;
        EXPECT_TRUE(db.Open(path));
        EXPECT_TRUE(db.BeginTransaction());
        for (const QString& table : db.TableNames()) {
            if (table == QLatin1String("db_info"))
                continue;
            QStringList names, marks;
            QVector<bool> number;
            db.ReadRows(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table},
                        [&](const QueryRow& r) {
                            names << Database::QuoteIdentifier(r.Text(0));
                            marks << QStringLiteral("?");
                            number << IsNumberType(r.Text(1));
                        });
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(Database::QuoteIdentifier(table), names.join(QLatin1Char(',')),
                                            marks.join(QLatin1Char(',')));
            for (const QVariant& extreme : Extremes()) {
                SqlParams values;
                for (bool n : number)
                    values << (n ? extreme : QVariant(QStringLiteral("x")));
                EXPECT_TRUE(db.Execute(insert, values)) << qPrintable(table) << qPrintable(db.LastError());
            }
        }
        // The LAN cards of 831 at places the sheet lists (cabinet 0, a slot each), each with
        // one of the extremes in every other column: a place that reads as no number lists
        // no card, so the rows above show none of them there.
        const QStringList cardColumns = db.ColumnNames(QStringLiteral("831"));
        EXPECT_GT(cardColumns.size(), 14);
        int slot = 20;
        for (const QVariant& extreme : Extremes()) {
            EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, ?, 31)"),
                                   {slot}))
                << qPrintable(db.LastError());
            SqlParams values{0, slot};
            QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
            for (int c = 2; c < cardColumns.size(); ++c) {
                values << extreme;
                marks << QStringLiteral("?");
            }
            EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"831\" VALUES (%1)").arg(marks.join(QLatin1Char(','))),
                                   values))
                << qPrintable(db.LastError());
            ++slot;
        }
        EXPECT_TRUE(db.Commit());
        return path;
    }

    // File Open of the file as a user does it, without a passcode.
    void OpenThroughFileOpen(const QString& path)
    {
        gFileDialogHook = [path] { return path; };
        ModalWatcher watcher([](QWidget* modal) {
            if (auto* dialog = qobject_cast<frmPW*>(modal)) {
                dialog->cmdOk_Click();
                if (dialog->isVisible())
                    dialog->cmdCancel_Click();
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                other->QDialog::done(QDialog::Rejected);
            }
        });
        SelectDatabaseFile(1);
        gFileDialogHook = nullptr;
    }

    frmChild* OpenFromTree(int index)
    {
        gCurItemIndex = QString::number(index);
        OpenMmcSheet();
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = m_window->MdiArea()->activeSubWindow();
        return sub ? qobject_cast<frmChild*>(sub->widget()) : nullptr;
    }

    mdiOmbri* m_window = nullptr;
};

TEST_F(ExtremeValuesTest, EveryRegisteredSheetPrintFileAndReportOpensOnAFileOfExtremes)
{
    const QString path = ExtremeFile();
    OpenThroughFileOpen(path);
    ASSERT_EQ(gMainState, 2);
    ASSERT_FALSE(gTreeItems.isEmpty());

    int opened = 0;
    for (int i = 0; i < gTreeItems.size(); ++i) {
        const std::int16_t mmc = gTreeItems[i].mmc_no;
        if (!FindSheetLoader(mmc) || mmc == 9901)
            continue;
        SCOPED_TRACE(mmc);
        frmChild* sheet = OpenFromTree(i);
        if (sheet && sheet->Mmc() == mmc)
            ++opened;
        // A number beyond 32 bits, a real, a text or a blob shows as the cell unset.
        if (sheet) {
            const QStringList shown = UnreadableNumbersShown(*sheet);
            EXPECT_TRUE(shown.isEmpty()) << "MMC " << mmc << " shows " << qPrintable(shown.mid(0, 4).join(QStringLiteral("; ")));
        }
        if (mmc == 831 && sheet) {
            // The cards of cabinet 0, slots 21-33, are listed.
            EXPECT_GE(sheet->grdForm->Rows() - sheet->grdForm->FixedRows(), int(Extremes().size()));
        }
        if (mmc == 108 && sheet) {
            // Cabinet, slot, port and tenant: a value out of a byte's range (the 64-bit
            // extremes, -1, 255 and the 16- and 32-bit limits) shows as unset; 127 shows one
            // higher, as every stored place does.
            for (int row = sheet->grdForm->FixedRows(); row < sheet->grdForm->Rows(); ++row) {
                for (int col = 2; col <= 5; ++col) {
                    const QString text = sheet->grdForm->TextMatrix(row, col);
                    EXPECT_TRUE(text.isEmpty() || text == QLatin1String("128")) << row << "," << col << ": "
                                                                                 << qPrintable(text);
                }
            }
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        QCoreApplication::processEvents();
    }
    EXPECT_GT(opened, 50);

    int sections = 0;
    const QString printFile = EveryPrintFileSection(&sections);
    EXPECT_FALSE(printFile.isEmpty());
    EXPECT_GT(sections, 50);
    // ... and prints as nothing, or as the section prints an unset value.
    const QStringList printed = UnreadableNumbersPrinted(printFile);
    EXPECT_TRUE(printed.isEmpty()) << qPrintable(printed.join(QLatin1Char('\n')));
    EveryReport();
}

}  // namespace
}  // namespace tlm::test
