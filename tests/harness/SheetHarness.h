#pragma once
// The harness over every registered sheet: a customer file made as File New makes it (the
// dialog's country, model, version and passcode), cards typed into the slots of the card
// configuration sheet and saved, the ports numbered in 724, and every other table filled,
// either with plausible values (keys the sheets list, small codes, numbered ports, short
// texts) or with awkward ones a sheet must keep as they are (unset markers, codes without
// item text, negative numbers, the limits of each column type, texts at full length, rows
// of keys no sheet lists, a duplicate key). The rows of every table are kept, to be
// compared after a save and put back when a save changed them.
//
// The sheets are walked as a technician walks them: opened from the tree, each tenant and
// group entry chosen in the selectors, the Save command of the sheet window.

#include "app/MmcTree.h"
#include "app/frmNewPW.h"
#include "app/frmUpgrade.h"
#include "app/mdiOmbri.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "support/AppFixture.h"
#include "support/FullConfiguration.h"
#include "support/GuiHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace tlm::test {

// One file of the harness: system kind, data version, whether its tables hold awkward
// values, whether it is left as File New makes it (cards set, nothing else), and whether
// its cards are the other kinds: the cards some sheets list and the first set leaves out
// for lack of slots (LAN, VoIP, SLX16, GRUMT2, GRUMT3, DLI8, wireless).
struct HarnessFile {
    const char* name;
    int kind;
    int version;
    bool awkward;
    bool fresh = false;
    bool otherCards = false;
};

// The sheets whose rows the other cards give (a LAN, VoIP, SLX16, GRUMT, DLI8 or wireless
// card, or the handsets of a wireless card): the only ones the walks open on a file of other
// cards, the rest being walked on the files of the first set.
inline bool ListsOtherCards(int mmc)
{
    static const std::set<int> sheets{218, 324, 429, 431, 751, 803, 808, 821, 831, 836, 8311, 8480};
    return sheets.count(mmc) > 0;
}

inline const HarnessFile kHarnessFiles[] = {
    {"P30", 30, 305, false},
    {"A30", 30, 305, true},
    {"P34", 34, 305, false},
    {"A34", 34, 305, true},
    {"A30v208", 30, 208, true},
    {"N30", 30, 305, false, true},
    {"C30", 30, 305, false, false, true},
    {"C34", 34, 305, false, false, true},
};

// One test of the harness: a file (index into kHarnessFiles) and the range of the sheets it
// walks.
struct HarnessParam {
    int file;
    int range;
};

// Every range with every file that `take` accepts.
inline std::vector<HarnessParam> HarnessParams(const std::function<bool(const HarnessFile&)>& take)
{
    std::vector<HarnessParam> params;
    for (int f = 0; f < int(std::size(kHarnessFiles)); ++f) {
        if (!take(kHarnessFiles[f]))
            continue;
        for (std::int16_t range : SheetRanges())
            params.push_back({f, range});
    }
    return params;
}

inline std::string HarnessParamName(const ::testing::TestParamInfo<HarnessParam>& info)
{
    return std::string(kHarnessFiles[info.param.file].name) + "_" + std::to_string(info.param.range);
}

// The rows of one table in table order, with their rowids.
struct TableDump {
    QVector<qint64> rowids;
    QVector<QVector<QVariant>> rows;
};

// A value as the table holds it, for comparing: numbers by value, texts quoted, Null apart.
inline QString HarnessValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QStringLiteral("x'") + QString::fromLatin1(value.toByteArray().toHex()) + QLatin1Char('\'');
    default:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    }
}

inline QString HarnessRowText(const QVector<QVariant>& row)
{
    QStringList values;
    for (const QVariant& v : row)
        values << HarnessValueText(v);
    return values.join(QStringLiteral(", "));
}

// The name under which a made file of the harness is kept: every value of its definition.
inline QString HarnessFileKey(const HarnessFile& file)
{
    return QStringLiteral("%1-%2-%3-%4%5")
        .arg(QLatin1String(file.name))
        .arg(file.kind)
        .arg(file.version)
        .arg(QLatin1Char(file.awkward ? 'a' : 'p'))
        .arg(QLatin1Char(file.fresh ? 'n' : 'f'));
}

// Where a made file of the harness is kept for the tests that take it (see
// SheetHarness::TakeHarnessFile): the folder $TLM_HARNESS_FILES names, else one of this
// program's own.
inline QString KeptHarnessFilePath(const HarnessFile& file)
{
    static QTemporaryDir ownFolder;
    const QString shared = qEnvironmentVariable("TLM_HARNESS_FILES");
    const QString folder = shared.isEmpty() ? ownFolder.path() : shared;
    return QDir(folder).filePath(HarnessFileKey(file) + QStringLiteral(".tlm"));
}

// Holds the painting of a window while it lives: a walk that tries, types, saves and shows a
// view again step by step would have the whole window painted at each step. The window is
// painted once the hold ends, in the state the view was left in.
class PaintHold : public QObject {
public:
    explicit PaintHold(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~PaintHold() override
    {
        if (!m_window)
            return;
        m_window->removeEventFilter(this);
        if (m_held)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::UpdateRequest)
            return false;
        m_held = true;
        return true;
    }

private:
    QPointer<QWidget> m_window;
    bool m_held = false;
};

class SheetHarness : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gUserMode = SUPER;
        gTransferMode = 0;
        m_window = new mdiOmbri();
        m_window->show();
        QApplication::setActiveWindow(m_window);
        // Any dialog of our own that a sheet raises is closed, and named in the report.
        m_watcher = std::make_unique<ModalWatcher>([this](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                m_dialogs << QString::fromLatin1(modal->metaObject()->className());
                dialog->QDialog::done(QDialog::Rejected);
            }
        });
    }
    void TearDown() override
    {
        CloseSheets();
        m_watcher.reset();
        gSheetModified = false;
        gOption5 = false;
        AppFixture::TearDown();
    }

    // ---- The file ------------------------------------------------------------------------

    // Makes the file through the File New dialog, puts cards in slots through the card
    // sheet, numbers the ports and fills the tables. The file is open afterwards, with the
    // tree of its data, and every table's rows are kept (Baseline).
    void MakeFile(const HarnessFile& file)
    {
        m_file = file;
        ASSERT_NO_FATAL_FAILURE(FileNew(QStringLiteral("USA"), QStringLiteral("harness.tlm"), file.kind == 34 ? 1 : 0,
                                        file.version == 305 ? QStringLiteral("CPU1.53") : QStringLiteral("CPU1.38")));
        ASSERT_EQ(gDbVersion, file.version);
        ASSERT_EQ(gSystemKind, file.kind);
        ASSERT_EQ(gMainState, 2);
        PlaceCards(file.otherCards);
        if (HasFatalFailure())
            return;
        if (!file.fresh) {
            MakeIpKeysets();
            NumberPorts();
            FillTables();
            if (HasFatalFailure())
                return;
        }
        // The system option that opens the sheets of the optional group, as the file's own
        // option row gives it when the file is opened.
        if (gCustomerDb.ColumnNames(QStringLiteral("860")).contains(QStringLiteral("option_5"))) {
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"860\" SET option_5 = 1")));
            gOption5 = true;
        }
        Baseline();
    }

    // File New as a technician uses it: the country and the system (the entry of the dialog's
    // list) chosen, password 1234, and a data version of our choice, the firmware `rwq` named
    // in the upgrade dialog. The new file, `name` in the user folder, is open afterwards.
    void FileNew(const QString& country, const QString& name, int system = 0,
                 const QString& rwq = QStringLiteral("CPU1.53"))
    {
        gDbPath = QDir(UserDir()).filePath(name);
        {
            frmNewPW dialog;
            const int entry = dialog.cboCountry->findText(country);
            ASSERT_GE(entry, 0) << qPrintable(country);
            dialog.cboCountry->setCurrentIndex(entry);
            dialog.cboSystem->setCurrentIndex(system);
            dialog.txtPassword->setText(QStringLiteral("1234"));
            dialog.txtConfirm->setText(QStringLiteral("1234"));
            AnswerBoxes({QMessageBox::No});  // a version of our choice
            QTimer::singleShot(0, [rwq] {
                if (auto* upgrade = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget())) {
                    upgrade->cboVersion->setEditText(rwq);
                    upgrade->cmdButtons_Click(0);
                }
            });
            dialog.cmdOk_Click();
        }
        ASSERT_TRUE(gCustomerDb.IsOpen()) << "File New made no file";
    }

    // The harness's files are made once a run: the first test that needs one makes it
    // (MakeFile) and keeps it, in the folder $TLM_HARNESS_FILES names when the test programs
    // of a run share one (CTest's HarnessFiles makes every file there first), else in a
    // folder of this program's own. Every test works on a copy of the kept file, opened as
    // File New leaves a new file open.
    void TakeHarnessFile(const HarnessFile& file)
    {
        const QString kept = KeptHarnessFilePath(file);
        if (!QFileInfo::exists(kept))
            ASSERT_NO_FATAL_FAILURE(MakeAndKeepFile(file, kept));
        ASSERT_NO_FATAL_FAILURE(OpenKeptFile(file, kept));
    }

    // Makes the file and keeps a copy of it at `kept`; the copy appears whole or not at all.
    void MakeAndKeepFile(const HarnessFile& file, const QString& kept)
    {
        ASSERT_NO_FATAL_FAILURE(MakeFile(file));
        const QString made = gCustomerDb.Path();
        gCustomerDb.Close();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).absolutePath())) << qPrintable(kept);
        const QString part = kept + QStringLiteral(".part");
        QFile::remove(part);
        ASSERT_TRUE(QFile::copy(made, part)) << qPrintable(made) << " -> " << qPrintable(part);
        QFile::remove(kept);
        ASSERT_TRUE(QFile::rename(part, kept)) << qPrintable(kept);
    }

    // A copy of the kept file open, with the program's state as File New and MakeFile leave
    // it (frmNewPW::cmdOk_Click), its rows kept (Baseline).
    void OpenKeptFile(const HarnessFile& file, const QString& kept)
    {
        m_file = file;
        gCustomerDb.Close();
        gDbPath = QDir(UserDir()).filePath(QStringLiteral("harness.tlm"));
        QFile::remove(gDbPath);
        ASSERT_TRUE(QFile::copy(kept, gDbPath)) << qPrintable(kept);
        ASSERT_TRUE(QFile::setPermissions(gDbPath, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(gCustomerDb.Open(gDbPath)) << qPrintable(gCustomerDb.LastError());
        const QVariant country = gCustomerDb.Scalar(QStringLiteral("SELECT country_id FROM db_info"));
        ASSERT_TRUE(country.isValid()) << "the kept file has no header";
        gCountryId = static_cast<std::uint8_t>(country.toInt());
        gUpgradeGoOn = true;
        gOption33 = true;
        gWbsType = gCountryId == 0 ? 1 : 0;
        gDbVersion = static_cast<std::int16_t>(file.version);
        gSystemKind = static_cast<std::uint8_t>(file.kind);
        gOption5 = gCustomerDb.ColumnNames(QStringLiteral("860")).contains(QStringLiteral("option_5"));
        MakeTreeItemList(1, gTreeItems);
        RefreshMmcTree();
        SetMainState(2);
        ASSERT_EQ(gMainState, 2);
        m_ports.clear();
        m_unlistedPort = 199;
        if (!file.fresh)
            ReadPorts();
        Baseline();
    }

    // Cards of several kinds in the first slots of cabinet 0, chosen in the slot grid of the
    // card sheet as a technician does, and saved.
    void PlaceCards(bool otherCards = false)
    {
        frmChild* sheet = OpenMmc(999);
        ASSERT_TRUE(sheet) << "the card sheet did not open";
        FlexGrid& cardGrid = *sheet->grdForm;
        // The cards only the first slots take first: the digital trunk cards (devices 24,
        // 30, 32), the VoIP and GRUMT cards.
        const QStringList wanted =
            otherCards ? QStringList{QStringLiteral("VOIP8E"), QStringLiteral("GRUMT2"), QStringLiteral("GRUMT3"),
                                     QStringLiteral("SLX16"),  QStringLiteral("DLI8"),   QStringLiteral("WLI8"),
                                     QStringLiteral("LAN3"),   QStringLiteral("DLI16"),  QStringLiteral("TRK8")}
                       : QStringList{QStringLiteral("DTI24"), QStringLiteral("DTI30"), QStringLiteral("DTI24B"),
                                     QStringLiteral("DLI16"), QStringLiteral("SLI16"), QStringLiteral("TRK8"),
                                     QStringLiteral("BRI4"),  QStringLiteral("DLIP16")};
        QStringList left = wanted;
        const int placed = PlaceInFirstSlots(cardGrid, left);
        ASSERT_GT(placed, 2) << "too few cards were taken: " << qPrintable(cardGrid.ComboList());
        EXPECT_TRUE(left.isEmpty()) << "no slot took " << qPrintable(left.join(QLatin1Char(','))) << " of kind " << int(gSystemKind);
        sheet->ExcutetbrChildFunction(1);
        ASSERT_FALSE(gSheetModified) << "the card sheet was not saved";
        CloseSheets();
    }

    // Opens the list of the slot in the card grid's row as a technician does: a click on its
    // card cell, then a double click.
    static void OpenSlotList(FlexGrid& cardGrid, int row)
    {
        cardGrid.UserMoveTo(row, 1);
        cardGrid.UserClick();
        cardGrid.UserDblClick();
    }

    // Each slot of the card grid, from the first, takes the first card of `left` that its list
    // offers (the large cards go only in the slots that offer them); the cards placed leave
    // `left`. Returns how many were placed.
    static int PlaceInFirstSlots(FlexGrid& cardGrid, QStringList& left)
    {
        int placed = 0;
        for (int row = cardGrid.FixedRows(); row < cardGrid.Rows() && !left.isEmpty(); ++row) {
            OpenSlotList(cardGrid, row);
            if (!cardGrid.IsEditing())
                continue;
            const QStringList offered = FlexGrid::ComboEntries(cardGrid.ComboList());
            const auto card = std::find_if(left.begin(), left.end(), [&](const QString& c) { return offered.contains(c); });
            if (card == left.end()) {
                cardGrid.CancelEdit();
                continue;
            }
            cardGrid.SetEditText(*card);
            cardGrid.CommitEdit();
            left.erase(card);
            ++placed;
        }
        return placed;
    }

    // A few keyset ports of the last card become IP, wireless and SIP keysets (devices 39, 49,
    // 50), as a technician sets a port's device type: the IP phone sheets list only those.
    void MakeIpKeysets()
    {
        QList<qint64> keysets;
        gCustomerDb.ReadRows(QStringLiteral("SELECT port_no FROM \"724\" WHERE device = 25 ORDER BY port_no DESC LIMIT 6"),
                             {}, [&keysets](const QueryRow& r) { keysets << r.Integer(0); });
        ASSERT_EQ(keysets.size(), 6) << "too few keyset ports";
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        for (int i = 0; i < keysets.size(); ++i) {
            const int device = i < 2 ? 39 : i < 4 ? 49 : 50;
            for (const char* table : {"724", "9991"}) {
                ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(table)),
                                                {device, keysets.at(i)}))
                    << qPrintable(gCustomerDb.LastError());
            }
        }
        ASSERT_TRUE(gCustomerDb.Commit());
    }

    // The ports that have a device get station numbers: 1000 up in tenant 1, 5000 up in
    // tenant 2 (on the awkward files every seventh port has none in tenant 2).
    void NumberPorts()
    {
        m_ports.clear();
        gCustomerDb.ReadRows(QStringLiteral("SELECT port_no FROM \"724\" WHERE device <> 255 ORDER BY rowid"), {},
                             [this](const QueryRow& r) { m_ports << r.Integer(0); });
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        for (int i = 0; i < m_ports.size(); ++i) {
            const QVariant second = m_file.awkward && i % 7 == 6 ? QVariant(QString()) : QVariant(QString::number(5000 + i));
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = ?, tenant2_no = ? WHERE port_no = ?"),
                                            {QString::number(1000 + i), second, m_ports.at(i)}))
                << qPrintable(gCustomerDb.LastError());
        }
        ASSERT_TRUE(gCustomerDb.Commit());
        ReadPorts();
    }

    // The numbered ports, and a port without a device or a number: rows of it are rows no
    // sheet lists.
    void ReadPorts()
    {
        m_ports.clear();
        gCustomerDb.ReadRows(QStringLiteral("SELECT port_no FROM \"724\" WHERE device <> 255 ORDER BY rowid"), {},
                             [this](const QueryRow& r) { m_ports << r.Integer(0); });
        m_unlistedPort = 199;
        gCustomerDb.ReadRows(QStringLiteral("SELECT max(port_no) FROM \"724\" WHERE device = 255"), {},
                             [this](const QueryRow& r) {
                                 if (r.IsInteger(0))
                                     m_unlistedPort = r.Integer(0);
                             });
    }

    enum class KeyKind { None, Port, Tenant, Slot, Entry };

    static KeyKind KeyOf(const QString& column)
    {
        const QString name = column.toLower();
        if (name.contains(QLatin1String("port")) || name.startsWith(QLatin1String("stn"))
            || name.contains(QLatin1String("station")))
            return KeyKind::Port;
        if (name.startsWith(QLatin1String("tenant")))
            return KeyKind::Tenant;
        if (name.startsWith(QLatin1String("cabinet")))
            return KeyKind::Slot;
        if (name.endsWith(QLatin1String("_no")) || name.endsWith(QLatin1String("index")) || name == QLatin1String("no")
            || name.endsWith(QLatin1String("_id")))
            return KeyKind::Entry;
        return KeyKind::None;
    }

    static bool IsSecondKey(const QString& column)
    {
        const QString name = column.toLower();
        return name.endsWith(QLatin1String("_no")) || name.endsWith(QLatin1String("index")) || name == QLatin1String("no")
               || name == QLatin1String("slot");
    }

    struct ColumnInfo {
        QString name;
        QString type;
        int width = 0;  // characters of a text column
        bool text = false;
        int bits = 16;  // of a number column: 8, 16 or 32
    };

    static std::vector<ColumnInfo> Columns(const QString& table)
    {
        std::vector<ColumnInfo> columns;
        gCustomerDb.ReadRows(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table},
                             [&columns](const QueryRow& r) {
                                 ColumnInfo c;
                                 c.name = r.Text(0);
                                 c.type = r.Text(1).toUpper();
                                 c.text = c.type.contains(QLatin1String("CHAR")) || c.type.contains(QLatin1String("TEXT"))
                                          || c.type.contains(QLatin1String("MEMO"));
                                 const int open = int(c.type.indexOf(QLatin1Char('(')));
                                 c.width = open > 0 ? c.type.mid(open + 1).chopped(1).toInt() : 16;
                                 if (c.width <= 0)
                                     c.width = 16;
                                 if (c.type.contains(QLatin1String("TINY")) || c.type.contains(QLatin1String("BYTE"))
                                     || c.type.contains(QLatin1String("BIT")))
                                     c.bits = 8;
                                 else if (c.type.contains(QLatin1String("SMALL")))
                                     c.bits = 16;
                                 else if (c.type.contains(QLatin1String("INT")) || c.type.contains(QLatin1String("LONG")))
                                     c.bits = 32;
                                 columns.push_back(c);
                             });
        return columns;
    }

    QVariant PlausibleValue(const ColumnInfo& c, int row, int col) const
    {
        if (c.text)
            return QString::number(1000 + (row + col) % 50).left(std::min(c.width, 4));
        const QString name = c.name.toLower();
        if (c.bits >= 16 && (name.contains(QLatin1String("port")) || name.contains(QLatin1String("dest")))
            && !m_ports.isEmpty())
            return m_ports.at((row + col) % m_ports.size());
        return (row + col) % 2;
    }

    QVariant AwkwardValue(const ColumnInfo& c, int row, int col) const
    {
        const int k = row * 7 + col * 3;
        if (c.text) {
            const QVariant texts[] = {QVariant(), QString(), ConfigText(row, col, c.width), QStringLiteral("A"),
                                      QStringLiteral("1234").left(c.width), QStringLiteral(" ")};
            return texts[k % 6];
        }
        if (c.bits == 8) {
            const QVariant bytes[] = {255, QVariant(), -1, -128, 127, 254, 77, 200, 0, 1, 2};
            return bytes[k % 11];
        }
        const QVariant port = m_ports.isEmpty() ? QVariant(3) : QVariant(m_ports.at(row % m_ports.size()));
        if (c.bits == 16) {
            const QVariant words[] = {-32768, QVariant(), 32767, 65535, -5, -32767, 2147483647, port, 200, 0, 1};
            return words[k % 11];
        }
        const QVariant longs[] = {2147483647, qint64(std::numeric_limits<qint32>::min()), QVariant(), -1, 0, 65535, port};
        return longs[k % 7];
    }

    // The tables FillTables fills: all but the header, the system information, the numbering
    // plan and the card tables.
    static bool IsFilledTable(const QString& table)
    {
        static const QStringList kSkipped{QStringLiteral("db_info"), QStringLiteral("20000"), QStringLiteral("724"),
                                          QStringLiteral("999"), QStringLiteral("9991")};
        return !kSkipped.contains(table) && !table.startsWith(QLatin1String("sqlite_"));
    }

    // How many of a table's first columns are the keys of its rows (0, 1 or 2).
    static int KeyColumnCount(const std::vector<ColumnInfo>& columns)
    {
        if (columns.empty())
            return 0;
        const KeyKind first = KeyOf(columns.front().name);
        if (first == KeyKind::Slot)
            return 2;
        if (first == KeyKind::None)
            return 0;
        return columns.size() > 1 && IsSecondKey(columns.at(1).name) ? 2 : 1;
    }

    // Every table but the header, the system information, the numbering plan and the card
    // tables: its template rows kept with their keys (their other values made awkward on an
    // awkward file), or, when it has none, rows for the keys its first columns name.
    void FillTables()
    {
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        for (const QString& table : gCustomerDb.TableNames()) {
            if (!IsFilledTable(table))
                continue;
            const std::vector<ColumnInfo> columns = Columns(table);
            if (columns.empty())
                continue;
            const KeyKind first = KeyOf(columns.front().name);
            const int keys = KeyColumnCount(columns);
            const QString name = Database::QuoteIdentifier(table);
            const int existing = gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM ") + name).toInt();
            if (existing > 0) {
                if (m_file.awkward) {
                    ASSERT_NO_FATAL_FAILURE(MakeStoredRowsAwkward(table, columns, keys));
                }
                continue;
            }
            std::vector<QVector<QVariant>> keyRows = KeyRows(first, keys);
            if (keyRows.empty())
                continue;
            QStringList quoted, marks;
            for (const ColumnInfo& c : columns) {
                quoted << Database::QuoteIdentifier(c.name);
                marks << QStringLiteral("?");
            }
            // A key a table's unique index refuses twice (the duplicate) is left out there.
            const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                       .arg(name, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            for (int r = 0; r < int(keyRows.size()); ++r) {
                SqlParams values;
                for (int col = 0; col < int(columns.size()); ++col) {
                    if (col < keyRows[r].size())
                        values << keyRows[r].at(col);
                    else
                        values << (m_file.awkward ? AwkwardValue(columns[col], r, col) : PlausibleValue(columns[col], r, col));
                }
                ASSERT_TRUE(gCustomerDb.Execute(insert, values)) << qPrintable(table) << qPrintable(gCustomerDb.LastError());
            }
        }
        ASSERT_TRUE(gCustomerDb.Commit());
    }

    // The key values of the rows of a table without rows of its own.
    std::vector<QVector<QVariant>> KeyRows(KeyKind first, int keys) const
    {
        std::vector<QVector<QVariant>> rows;
        QVector<QVariant> firstKeys;
        switch (first) {
        case KeyKind::Port:
            for (qint64 port : m_ports)
                firstKeys << port;
            if (m_file.awkward)
                firstKeys << m_unlistedPort;
            break;
        case KeyKind::Tenant:
            firstKeys << 0 << 1;
            if (m_file.awkward)
                firstKeys << 5;
            break;
        case KeyKind::Slot:
            for (int cabinet = 0; cabinet < (m_file.kind == 34 ? 3 : 1); ++cabinet)
                for (int slot = 0; slot < 12; ++slot)
                    rows.push_back({cabinet, slot});
            if (m_file.awkward)
                rows.push_back({0, 0});  // a second row of a slot
            return rows;
        case KeyKind::Entry:
            for (int entry = 0; entry < 16; ++entry)
                firstKeys << entry;
            if (m_file.awkward)
                firstKeys << 250;
            break;
        case KeyKind::None:
            rows.push_back({});
            return rows;
        }
        const int per = keys == 2 ? 4 : 1;
        for (const QVariant& key : firstKeys) {
            for (int second = 0; second < per; ++second)
                rows.push_back(keys == 2 ? QVector<QVariant>{key, second} : QVector<QVariant>{key});
        }
        if (m_file.awkward && !rows.empty())
            rows.push_back(rows.front());  // a duplicate key
        return rows;
    }

    // Template rows keep their keys; every other value becomes an awkward one.
    void MakeStoredRowsAwkward(const QString& table, const std::vector<ColumnInfo>& columns, int keys)
    {
        const QString name = Database::QuoteIdentifier(table);
        QVector<qint64> rowids;
        gCustomerDb.ReadRows(QStringLiteral("SELECT rowid FROM ") + name + QStringLiteral(" ORDER BY rowid"), {},
                             [&rowids](const QueryRow& r) { rowids << r.Integer(0); });
        for (int r = 0; r < rowids.size(); ++r) {
            QStringList sets;
            SqlParams values;
            for (int col = keys; col < int(columns.size()); ++col) {
                sets << Database::QuoteIdentifier(columns[col].name) + QStringLiteral(" = ?");
                values << AwkwardValue(columns[col], r, col);
            }
            if (sets.isEmpty())
                continue;
            values << rowids.at(r);
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(name, sets.join(QLatin1Char(','))),
                                            values))
                << qPrintable(table) << qPrintable(gCustomerDb.LastError());
        }
    }

    // ---- Rows kept and compared ----------------------------------------------------------

    static TableDump Dump(const QString& table)
    {
        TableDump dump;
        gCustomerDb.ReadRows(QStringLiteral("SELECT rowid, * FROM ") + Database::QuoteIdentifier(table)
                                 + QStringLiteral(" ORDER BY rowid"),
                             {}, [&dump](const QueryRow& r) {
                                 dump.rowids << r.Integer(0);
                                 QVector<QVariant> row(r.FieldCount() - 1);
                                 for (int i = 1; i < r.FieldCount(); ++i)
                                     row[i - 1] = r.Value(i);
                                 dump.rows << row;
                             });
        return dump;
    }

    void Baseline()
    {
        m_baseline.clear();
        for (const QString& table : gCustomerDb.TableNames()) {
            if (!table.startsWith(QLatin1String("sqlite_")))
                m_baseline.insert(table, Dump(table));
        }
        m_writes = Writes();
    }

    // Every table written since the writes were last counted whose rows are no longer the
    // kept ones: what changed in it (UnchangedSave's report), after which its kept rows are
    // put back. The writes are counted again afterwards.
    QList<QPair<QString, QString>> PutBackWritten()
    {
        QList<QPair<QString, QString>> changed;
        for (auto it = m_writes.cbegin(); it != m_writes.cend(); ++it) {
            if (gCustomerDb.TableWrites(it.key()) == it.value())
                continue;
            const QString difference = Difference(it.key());
            if (difference.isEmpty())
                continue;
            changed << qMakePair(it.key(), difference);
            Restore(it.key());
        }
        m_writes = Writes();
        return changed;
    }

    QHash<QString, quint64> Writes() const
    {
        QHash<QString, quint64> writes;
        for (auto it = m_baseline.cbegin(); it != m_baseline.cend(); ++it)
            writes.insert(it.key(), gCustomerDb.TableWrites(it.key()));
        return writes;
    }

    // What changed in the table against its kept rows: "" when nothing did.
    QString Difference(const QString& table) const
    {
        const TableDump& before = m_baseline[table];
        const TableDump after = Dump(table);
        QStringList b, a;
        for (const auto& row : before.rows)
            b << HarnessRowText(row);
        for (const auto& row : after.rows)
            a << HarnessRowText(row);
        if (a == b)
            return {};
        QStringList sortedB = b, sortedA = a;
        sortedB.sort();
        sortedA.sort();
        if (sortedA == sortedB)
            return QStringLiteral("rows in another order");
        // Rows that went and rows that came, as multisets.
        QHash<QString, int> count;
        for (const QString& row : b)
            ++count[row];
        for (const QString& row : a)
            --count[row];
        QStringList gone, came;
        for (auto it = count.cbegin(); it != count.cend(); ++it) {
            for (int i = 0; i < it.value(); ++i)
                gone << it.key();
            for (int i = 0; i < -it.value(); ++i)
                came << it.key();
        }
        gone.sort();
        came.sort();
        QString text = QStringLiteral("%1 rows -> %2 rows; %3 gone, %4 came").arg(b.size()).arg(a.size()).arg(gone.size()).arg(came.size());
        // The changed columns of the first rows that differ, where the rows pair up in place.
        if (before.rows.size() == after.rows.size()) {
            const std::vector<ColumnInfo> columns = Columns(table);
            QMap<QString, QStringList> byColumn;
            for (int r = 0; r < before.rows.size(); ++r) {
                for (int c = 0; c < before.rows[r].size() && c < after.rows[r].size(); ++c) {
                    const QString x = HarnessValueText(before.rows[r][c]);
                    const QString y = HarnessValueText(after.rows[r][c]);
                    if (x != y) {
                        const QString column = c < int(columns.size()) ? columns[c].name : QString::number(c);
                        if (byColumn[column].size() < 3)
                            byColumn[column] << x + QStringLiteral("->") + y;
                    }
                }
            }
            int shown = 0;
            for (auto it = byColumn.cbegin(); it != byColumn.cend() && shown < 6; ++it, ++shown)
                text += QStringLiteral("\n        %1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
            if (byColumn.size() > 6)
                text += QStringLiteral("\n        ... %1 more columns").arg(byColumn.size() - 6);
        } else {
            for (int i = 0; i < gone.size() && i < 3; ++i)
                text += QStringLiteral("\n        gone: ") + gone.at(i).left(160);
            for (int i = 0; i < came.size() && i < 3; ++i)
                text += QStringLiteral("\n        came: ") + came.at(i).left(160);
        }
        return text;
    }

    // Puts the kept rows of the table back, with their rowids.
    void Restore(const QString& table)
    {
        const TableDump& before = m_baseline[table];
        const QString name = Database::QuoteIdentifier(table);
        const std::vector<ColumnInfo> columns = Columns(table);
        QStringList quoted{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
        for (const ColumnInfo& c : columns) {
            quoted << Database::QuoteIdentifier(c.name);
            marks << QStringLiteral("?");
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(name, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM ") + name));
        for (int r = 0; r < before.rows.size(); ++r) {
            SqlParams values{before.rowids.at(r)};
            for (const QVariant& v : before.rows.at(r))
                values << v;
            ASSERT_TRUE(gCustomerDb.ExecuteKept(insert, values)) << qPrintable(gCustomerDb.LastError());
        }
        ASSERT_TRUE(gCustomerDb.Commit());
    }

    // ---- The road through the sheets -----------------------------------------------------

    frmChild* OpenFromTree(int index)
    {
        gCurItemIndex = QString::number(index);
        OpenMmcSheet();
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = m_window->MdiArea()->activeSubWindow();
        return sub ? qobject_cast<frmChild*>(sub->widget()) : nullptr;
    }

    frmChild* OpenMmc(int mmc)
    {
        for (int i = 0; i < gTreeItems.size(); ++i) {
            if (gTreeItems.at(i).mmc_no == mmc)
                return OpenFromTree(i);
        }
        return nullptr;
    }

    static void CloseSheets()
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
    }

    // The entries of a selector a walk takes: every one of a short list, else the first,
    // second, middle, last but one and last.
    static QVector<int> Sample(int count)
    {
        if (count <= 6) {
            QVector<int> all;
            for (int i = 0; i < count; ++i)
                all << i;
            return all;
        }
        QVector<int> some{0, 1, count / 2, count - 2, count - 1};
        return some;
    }

    static void ChooseTenant(frmChild& sheet, int index)
    {
        {
            const QSignalBlocker block(sheet.cboTenant);
            sheet.cboTenant->setCurrentIndex(index);
        }
        sheet.cboTenant_Click();
        QCoreApplication::processEvents();
    }

    static void ChooseGroup(frmChild& sheet, int index)
    {
        {
            const QSignalBlocker block(sheet.cboGroup);
            sheet.cboGroup->setCurrentIndex(index);
            if (sheet.cboGroup->isEditable())
                sheet.cboGroup->setEditText(sheet.cboGroup->itemText(index));
        }
        sheet.cboGroup_Click();
        QCoreApplication::processEvents();
    }

    // The sheet read again from the file at the tenant and group it shows, as choosing its
    // group entry again reads it (nothing unsaved is asked about).
    static void Reshow(frmChild& sheet)
    {
        gSheetModified = false;
        if (!GroupIsAValue(sheet.Mmc()) && sheet.cboGroup->count() > 0 && sheet.cboGroup->currentIndex() >= 0) {
            ChooseGroup(sheet, sheet.cboGroup->currentIndex());
            return;
        }
        std::int16_t mmc = sheet.Mmc();
        std::int16_t tenant = sheet.TenantIndex();
        std::int16_t group = sheet.GroupIndex();
        LoadSheetData(mmc, tenant, group);
        QCoreApplication::processEvents();
    }

    // The group selector of these sheets picks a value of the sheet, not a part of it.
    static bool GroupIsAValue(int mmc) { return mmc == 512 || mmc == 606 || mmc == 816 || mmc == 849; }

    // Walks every selector value of the sheet in front; `at` runs at each, named "t<n> g<n>
    // (<the group entry's text>)".
    void WalkSelectors(frmChild& sheet, const std::function<void(frmChild&, const QString&)>& at)
    {
        const int mmc = sheet.Mmc();
        // A selector the sheet does not let the user change is not walked.
        const int tenants = sheet.cboTenant->isEnabled() ? std::max(1, sheet.cboTenant->count()) : 1;
        for (int t = 0; t < tenants; ++t) {
            if (t > 0) {
                ChooseTenant(sheet, t);
                if (ActiveSheet() != &sheet)
                    return;
            }
            const int groups = GroupIsAValue(mmc) || !sheet.cboGroup->isEnabled() ? 1 : std::max(1, sheet.cboGroup->count());
            for (int g : Sample(groups)) {
                if (g > 0) {
                    ChooseGroup(sheet, g);
                    if (ActiveSheet() != &sheet)
                        return;
                }
                at(sheet, QStringLiteral("t%1 g%2 (%3)").arg(t).arg(g).arg(sheet.cboGroup->currentText().trimmed()));
                if (ActiveSheet() != &sheet)
                    return;
            }
            if (groups > 1 && tenants > 1)
                ChooseGroup(sheet, 0);
        }
    }

    // Opens every sheet of the range from the tree in turn and hands it to `at`; `failed`
    // gets the MMC of a sheet that did not open. The number of sheets opened.
    int ForEachSheetOfRange(int range, const std::function<void(frmChild&)>& at,
                            const std::function<void(int mmc)>& failed = {})
    {
        int sheets = 0;
        for (int i = 0; i < gTreeItems.size(); ++i) {
            const std::int16_t mmc = gTreeItems[i].mmc_no;
            if (!FindSheetLoader(mmc) || LoaderRangeOfMmc(mmc) != range)
                continue;
            if (m_file.otherCards && !ListsOtherCards(mmc))
                continue;
            frmChild* sheet = OpenFromTree(i);
            if (!sheet || sheet->Mmc() != mmc) {
                if (failed)
                    failed(mmc);
            } else {
                ++sheets;
                at(*sheet);
            }
            CloseSheets();
        }
        return sheets;
    }

    QString TreeText(int mmc) const
    {
        for (const TreeItem& item : gTreeItems)
            if (item.mmc_no == mmc)
                return item.text;
        return {};
    }

    mdiOmbri* m_window = nullptr;
    std::unique_ptr<ModalWatcher> m_watcher;
    QStringList m_dialogs;
    HarnessFile m_file{};
    QVector<qint64> m_ports;
    qint64 m_unlistedPort = 199;
    QHash<QString, TableDump> m_baseline;
    QHash<QString, quint64> m_writes;  // the writes of each table when last counted
};

}  // namespace tlm::test
