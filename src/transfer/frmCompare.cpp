/*
 * Compares the card and port tables (999 and 9991) of the work database, the system's side, with
 * those of the customer file, and lists the places that differ in two grids. The constructor does
 * all the work: it reads each table into a map by place, walks the keys of both sides and adds a
 * row per difference, or notes that data is missing. ShowCompareDialog then shows the window, or
 * goes straight to the item selection when nothing differs. The user's answer counts once: it
 * leads on to the selection, or drops the transfer and makes the work database the current one.
 */
#include "transfer/frmCompare.h"

#include "core/CustomerFiles.h"
#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <optional>
#include <utility>

namespace tlm {

namespace {

// Numbers of language texts, looked up through GetLangText. kTextNotListed stands for a side
// without a row, kTextNone for a row whose value is 255.
constexpr int kTextCaption = 200;
constexpr int kTextWarning = 201;
constexpr int kTextDiffer = 202;
constexpr int kTextGoOn = 203;
constexpr int kTextOtherwise = 204;
constexpr int kTextOk = 205;
constexpr int kTextClose = 206;
constexpr int kTextSystem = 352;
constexpr int kTextPort = 8382;
constexpr int kTextCabinetSlot = 8384;
constexpr int kTextCard = 9143;
constexpr int kTextFile = 9144;
constexpr int kTextDevice = 9145;
constexpr int kTextDataMissing = 9146;
constexpr int kTextAskUpload = 9147;
constexpr int kTextNotListed = 2483;
constexpr int kTextNone = 10000;

// The value that marks a place with nothing in it, for cards and devices alike.
constexpr int kEmpty = 255;
constexpr int kHeaderHeightTwips = 350;

const QString kCardQuery = QStringLiteral("SELECT * FROM \"999\" ORDER BY cabinet_no, slot_no");
const QString kPortQuery = QStringLiteral("SELECT * FROM \"9991\" ORDER BY port_no");

// Fixed at 15 twips to the pixel (96 dpi), whatever the screen. The division drops the remainder:
// 350 twips become 23 pixels.
int Px(int twips)
{
    return twips / 15;
}

// Covers both a QVariant without a value and one that has a type but holds Null.
bool IsNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// The whole number of a value; nothing for Null or a value that isn't one.
std::optional<qint64> WholeNumber(const QVariant& value)
{
    if (IsNull(value))
        return std::nullopt;
    bool ok = false;
    // Goes through the text, so the number 12 and the text " 12 " are the same, while "1.5" gives
    // nothing.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// The value of the column of every row of a table, by the row's key (the first row of a
// key wins; a row whose key is Null can't be placed and is left out). False when the
// query can't be read or gives no row.
template <typename Key, typename KeyOf>
bool ReadByKey(Database& db, const QString& query, const QString& valueColumn, KeyOf keyOf,
               std::map<Key, QVariant>* rows)
{
    // Each check returns before a row is stored, so a false result leaves the map as it was. A
    // closed database, a failed query, an empty table and a missing value column all count as no
    // data.
    if (!db.IsOpen())
        return false;
    Recordset rs = db.OpenQuery(query);
    if (!rs.IsOpen() || rs.IsEmpty())
        return false;
    const int column = rs.FieldIndex(valueColumn);
    if (column < 0)
        return false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const std::optional<Key> key = keyOf(rs);
        // emplace leaves an existing entry alone, which is what makes the first row of a key win.
        if (key)
            rows->emplace(*key, rs.Value(column));
    }
    return true;
}

using SlotKey = std::pair<qint64, qint64>;

// The pair sorts by cabinet and then by slot, and the card grid is listed in that order. A row
// lacking either number has no place.
std::optional<SlotKey> SlotOf(const Recordset& rs)
{
    const auto cabinet = WholeNumber(rs.Value(QStringLiteral("cabinet_no")));
    const auto slot = WholeNumber(rs.Value(QStringLiteral("slot_no")));
    if (!cabinet || !slot)
        return std::nullopt;
    return SlotKey{*cabinet, *slot};
}

std::optional<qint64> PortOf(const Recordset& rs)
{
    return WholeNumber(rs.Value(QStringLiteral("port_no")));
}

// A side holds something at a place when the value is neither Null nor empty (255).
bool Holds(const QVariant& value)
{
    const auto number = WholeNumber(value);
    return !IsNull(value) && (!number || *number != kEmpty);
}

// Whether the place is listed: a value on both sides that differs (Null never counts), or
// something on one side where the other has no row.
template <typename Key>
void WalkDifferences(const std::map<Key, QVariant>& system, const std::map<Key, QVariant>& file,
                     const std::function<void(const Key&, const QVariant*, const QVariant*)>& listed)
{
    // Collects the places of both sides with one bit per side: 1 for the system, 2 for the file, 3
    // for both. The map keeps them sorted, which gives the grid rows their order.
    std::map<Key, int> keys;
    for (const auto& [key, value] : system)
        keys[key] |= 1;
    for (const auto& [key, value] : file)
        keys[key] |= 2;
    for (const auto& [key, sides] : keys) {
        // A null pointer tells the callback that this side has no row. The others point into the
        // maps and are valid only as long as those stay unchanged.
        const QVariant* s = sides & 1 ? &system.at(key) : nullptr;
        const QVariant* f = sides & 2 ? &file.at(key) : nullptr;
        if (s && f) {
            if (IsNull(*s) || IsNull(*f))
                continue;
            const auto sn = WholeNumber(*s);
            const auto fn = WholeNumber(*f);
            // Compares as numbers when both sides are whole numbers and as texts otherwise. So 5
            // against "5" is equal, while 5 against 255 is listed, although one side is empty.
            if (sn && fn ? *sn == *fn : s->toString() == f->toString())
                continue;
        } else if (!Holds(s ? *s : *f)) {
            // The only side with a row holds nothing there, which amounts to having no row at all.
            continue;
        }
        listed(key, s, f);
    }
}

void OpenItemSelection(QWidget* parent)
{
    // A hook that is set takes the place of the item selection dialog.
    if (gCompareSelectItemHook)
        gCompareSelectItemHook(parent);
    else
        ShowSelectItemDialog(parent);
}

// Enabled alone, without the selectable and editable flags, makes the cell display only. The table
// that receives the item through setItem owns it.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

frmCompare::frmCompare(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCompare"));
    // close() deletes the window, so it has to be created with new and mustn't be used after it
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Pushed on Qt's cursor stack and taken off at the end of the constructor; an early return in
    // between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(GetLangText(kTextCaption));

    grdCard = new QTableWidget(this);
    grdCard->setObjectName(QStringLiteral("grdCard"));
    grdPort = new QTableWidget(this);
    grdPort->setObjectName(QStringLiteral("grdPort"));
    const QString labelStyle = QStringLiteral("QLabel { color: #FF0000; background: #FFFFC0; }");
    const std::array<int, 4> labelTexts{kTextWarning, kTextDiffer, kTextGoOn, kTextOtherwise};
    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(GetLangText(labelTexts[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setStyleSheet(labelStyle);
        Label1[i]->setWordWrap(true);
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    cmdButton[0] = new QPushButton(GetLangText(kTextOk), this);
    cmdButton[0]->setObjectName(QStringLiteral("cmdButton_0"));
    cmdButton[1] = new QPushButton(GetLangText(kTextClose), this);
    cmdButton[1]->setObjectName(QStringLiteral("cmdButton_1"));
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { cmdButton_Click(0); });
    connect(cmdButton[1], &QPushButton::clicked, this, [this] { cmdButton_Click(1); });

    auto* grids = new QHBoxLayout;
    grids->addWidget(grdCard);
    grids->addWidget(grdPort);
    auto* labels = new QVBoxLayout;
    for (QLabel* label : Label1)
        labels->addWidget(label);
    auto* warning = new QHBoxLayout;
    warning->addWidget(Image1, 0, Qt::AlignTop);
    warning->addLayout(labels, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdButton[0]);
    buttons->addWidget(cmdButton[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(warning);
    layout->addLayout(buttons);

    LayOutGrid(grdCard, kTextCabinetSlot, kTextCard, {1200, 1700, 1700});
    LayOutGrid(grdPort, kTextPort, kTextDevice, {900, 1700, 1700});
    grdCard->setRowCount(kFixedRows + 36);
    grdPort->setRowCount(kFixedRows + 600);

    // Both sides are opened read only: the window never writes.
    Database system;
    Database file;
    // The result of Open isn't looked at here: if a side can't be opened, ReadByKey finds it
    // closed and the window takes the path for missing data.
    system.Open(WorkDatabasePath(), true);
    file.Open(gDbPath, true);
    // Has to come before the grids are filled, because the rows are written with the names and not
    // updated later.
    LoadNames();

    std::map<SlotKey, QVariant> systemCards, fileCards;
    std::map<qint64, QVariant> systemPorts, filePorts;
    // The single & runs all four reads even after one has failed. One table without data on either
    // side is enough to skip the whole comparison.
    const bool haveData = ReadByKey(system, kCardQuery, QStringLiteral("card_id"), SlotOf, &systemCards) &
                          ReadByKey(file, kCardQuery, QStringLiteral("card_id"), SlotOf, &fileCards) &
                          ReadByKey(system, kPortQuery, QStringLiteral("device"), PortOf, &systemPorts) &
                          ReadByKey(file, kPortQuery, QStringLiteral("device"), PortOf, &filePorts);
    if (haveData) {
        // Back to the header rows alone: AddRow appends at the end, and HasDifferences takes any
        // row past the headers for a difference.
        grdCard->setRowCount(kFixedRows);
        WalkDifferences<SlotKey>(systemCards, fileCards,
                                 [this](const SlotKey& key, const QVariant* s, const QVariant* f) {
                                     AddRow(grdCard,
                                            QStringLiteral("C%1 - S%2").arg(key.first + 1).arg(key.second + 1),
                                            s ? CardName(*s) : GetLangText(kTextNotListed),
                                            f ? CardName(*f) : GetLangText(kTextNotListed));
                                 });
        grdPort->setRowCount(kFixedRows);
        WalkDifferences<qint64>(systemPorts, filePorts, [this](const qint64& key, const QVariant* s, const QVariant* f) {
            AddRow(grdPort, QString::number(key), s ? DeviceName(*s) : GetLangText(kTextNotListed),
                   f ? DeviceName(*f) : GetLangText(kTextNotListed));
        });
    } else {
        // Nothing to compare: the window says so and asks whether to upload anyway.
        m_dataMissing = true;
        // The first label keeps its warning; the other three lose the texts about differences, and
        // two of them get new ones.
        for (int i = 1; i < 4; ++i)
            Label1[i]->clear();
        Label1[1]->setText(GetLangText(kTextDataMissing));
        Label1[2]->setText(GetLangText(kTextAskUpload));
        Label1[3]->hide();
        grdCard->setRowCount(kFixedRows);
        grdPort->setRowCount(kFixedRows);
    }

    // The column widths of both grids side by side, 8900 twips or 593 pixels, plus 80 for the
    // frames and spacing.
    resize(Px(1200 + 1700 + 1700 + 900 + 1700 + 1700) + 80, Px(6500));
    CentreOnScreen(this);
    QApplication::restoreOverrideCursor();
    RegisterDialog(DialogSlot::frmCompare, this);
}

frmCompare::~frmCompare()
{
    UnregisterDialog(DialogSlot::frmCompare, this);
}

// Also false when data is missing, as the grids then hold just their headers; ask DataMissing()
// too before concluding that both sides agree.
bool frmCompare::HasDifferences() const
{
    return grdCard->rowCount() > kFixedRows || grdPort->rowCount() > kFixedRows;
}

// Builds a header of two rows inside the grid: the place heading spans both rows on the left, and
// the other heading spans two columns above the system and file columns.
void frmCompare::LayOutGrid(QTableWidget* grid, int headerId, int sidesId, const std::array<int, 3>& widthsTwips)
{
    grid->setColumnCount(3);
    grid->setRowCount(kFixedRows);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, Px(widthsTwips[c]));
    for (int r = 0; r < kFixedRows; ++r)
        grid->setRowHeight(r, Px(kHeaderHeightTwips));
    grid->setItem(0, 0, Cell(GetLangText(headerId)));
    grid->setSpan(0, 0, 2, 1);
    grid->setItem(0, 1, Cell(GetLangText(sidesId)));
    grid->setSpan(0, 1, 1, 2);
    grid->setItem(1, 1, Cell(GetLangText(kTextSystem)));
    grid->setItem(1, 2, Cell(GetLangText(kTextFile)));
    for (int r = 0; r < kFixedRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cells covered by a span, such as row 1 of column 0, have no item, hence the check.
            if (QTableWidgetItem* item = grid->item(r, c))
                item->setBackground(grid->palette().button());
        }
    }
}

void frmCompare::AddRow(QTableWidget* grid, const QString& place, const QString& system, const QString& file)
{
    const int row = grid->rowCount();
    grid->setRowCount(row + 1);
    grid->setItem(row, 0, Cell(place));
    grid->setItem(row, 1, Cell(system));
    grid->setItem(row, 2, Cell(file));
}

// Fills the lookup tables for CardName and DeviceName. If the database is closed or a table can't
// be read, they stay empty and the grids show plain numbers.
void frmCompare::LoadNames()
{
    if (!gSheetInfoDb.IsOpen())
        return;
    // The first row of an id names it.
    Recordset cards = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM card_define WHERE syskind = ?"),
                                             {CardFamilyOfSystemKind(gSystemKind)});
    if (cards.IsOpen()) {
        const int id = cards.FieldIndex(QStringLiteral("card_id"));
        // A missing id column gives -1, and the condition then ends the loop before its first
        // pass.
        for (cards.MoveFirst(); id >= 0 && !cards.Eof(); cards.MoveNext()) {
            if (const auto number = WholeNumber(cards.Value(id)); number && !m_cardNames.contains(*number))
                m_cardNames.insert(*number, cards.Text(1).trimmed());
        }
    }
    Recordset devices = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM device_define"));
    if (devices.IsOpen()) {
        const int id = devices.FieldIndex(QStringLiteral("device_id"));
        for (devices.MoveFirst(); id >= 0 && !devices.Eof(); devices.MoveNext()) {
            if (const auto number = WholeNumber(devices.Value(id)); number && !m_deviceNames.contains(*number))
                m_deviceNames.insert(*number, devices.Text(1).trimmed());
        }
    }
}

// A value that isn't a whole number is shown as its own text, and Null as "". 255 reads as the
// text for none, and an id such as 12 without a name reads "12".
QString frmCompare::CardName(const QVariant& cardId) const
{
    const auto number = WholeNumber(cardId);
    if (!number)
        return cardId.toString();
    if (*number == kEmpty)
        return GetLangText(kTextNone);
    // An id without a name is shown as its number.
    return m_cardNames.value(*number, QString::number(*number));
}

QString frmCompare::DeviceName(const QVariant& device) const
{
    const auto number = WholeNumber(device);
    if (!number)
        return device.toString();
    if (*number == kEmpty)
        return GetLangText(kTextNone);
    return m_deviceNames.value(*number, QString::number(*number));
}

// Escape before an answer counts as the second button. The close() in cmdButton_Click comes back
// here while the window is visible; m_answered is set by then, so the base class ends the dialog
// instead of answering again.
void frmCompare::reject()
{
    if (m_answered) {
        QDialog::reject();
        return;
    }
    cmdButton_Click(1);
}

void frmCompare::cmdButton_Click(int index)
{
    if (m_answered)
        return;
    // Must be set before close(), because reject() relies on it to tell an answered window from an
    // open one.
    m_answered = true;
    // Fetched before close(), as the window may not be used for long after it; the QPointer turns
    // null if the parent is destroyed meanwhile.
    QPointer<QWidget> owner = parentWidget();
    close();
    if (index == 0) {
        OpenItemSelection(owner.data());
        return;
    }
    // The second button gives up the transfer: the mode goes back to 0 and gCustomerDb changes
    // over to the work database. The first button has returned above with both untouched.
    gTransferMode = 0;
    gCustomerDb.Close();
    gCustomerDb.Open(WorkDatabasePath());
}

// Not modal: it returns once the window is up, and the user's answer is handled later in
// cmdButton_Click. The comparison itself is finished when the constructor returns.
void ShowCompareDialog(QWidget* parent)
{
    auto* window = new frmCompare(parent);
    if (!window->HasDifferences() && !window->DataMissing()) {
        // Nothing differs: straight on to the item selection.
        delete window;
        // Opened after the unused window is deleted, so its dialog registration is already gone.
        OpenItemSelection(parent);
        return;
    }
    window->show();
}

}  // namespace tlm
