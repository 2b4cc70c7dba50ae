/*
 * Shows the ports whose numbers stand in a tenant's way and asks whether to overwrite them. A
 * caller first names the tenant with ResetConflicts, then adds one row per port with AddConflict,
 * and last calls AskOverWriteDuplicates, which runs the dialog modally and destroys it. The grid
 * itself holds the list: the accept handler reads the ports and the tenant back from its cells and
 * clears those numbers in gDialPlanPorts. The answer travels in the shared gCellValid, not in the
 * dialog's result code.
 */
#include "sheet/frmDuplicate.h"

#include "core/DialogSupport.h"
#include "core/MainFrame.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tlm {

namespace {

constexpr int kTextCaption = 230;
constexpr int kTextBelowDuplicated = 231;
constexpr int kTextAskOverWrite = 232;
constexpr int kTextOverWrite = 233;
constexpr int kTextCancel = 144;
constexpr int kTextPort = 8382;
constexpr int kTextTenant = 8000;
constexpr int kTextDevice = 9001;

// The reserved-port device: its name is an item of MMC 724 instead of a device name.
constexpr int kReservedPortDevice = 104;

// The name of the first row whose column `key` holds the number, trimmed; "" when no row
// has it (or the name is Null).
QString NameOf(Recordset& rs, const QString& key, qint64 number, const QString& nameColumn)
{
    if (!rs.IsOpen() || rs.IsEmpty())
        return {};
    rs.FindFirst([&](const Recordset& row) {
        // The Null test keeps a row without a key from matching -1, a number the caller passes
        // when a port lies one below the reserved offset.
        return !row.IsNull(key) && row.Int(key, -1) == number;
    });
    if (rs.NoMatch())
        return {};
    return TrimBlanks(rs.Text(nameColumn));
}

// The listed port of a grid row, or -1 when the row names no port of the copy.
int PortOfRow(const FlexGrid& grid, int row)
{
    bool ok = false;
    const int port = TrimBlanks(grid.TextMatrix(row, 0)).toInt(&ok);
    // The result indexes gDialPlanPorts directly, so text that is no number, a negative and a port
    // past the end all give -1.
    if (!ok || port < 0 || port >= gDialPlanPorts.size())
        return -1;
    return port;
}

}  // namespace

// A QPointer turns null by itself when the dialog is deleted elsewhere, by its parent or by
// exec(), so Instance and IsLoaded never see a dangling pointer.
QPointer<frmDuplicate> frmDuplicate::s_instance;

frmDuplicate* frmDuplicate::Instance()
{
    if (!s_instance)
        s_instance = new frmDuplicate(MainWindow());
    return s_instance;
}

bool frmDuplicate::IsLoaded()
{
    return !s_instance.isNull();
}

void frmDuplicate::Unload()
{
    delete s_instance.data();
    s_instance = nullptr;
}

frmDuplicate::frmDuplicate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDuplicate"));
    // No title bar; the buttons are the only way out (Escape is Cancel).
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // exec() honours this flag by deleting the dialog before it returns, so callers must not touch
    // their pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetLangText(kTextCaption));

    // The layout is in twips, 1440 to the inch: at 96 dpi the width of 4680 becomes 312 pixels.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    auto px = [dpi](int twips) { return FlexGridView::TwipsToPixels(twips, dpi); };
    auto place = [&px](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };
    setFixedSize(px(4680), px(3660));

    // The buttons and the grid are siblings created after this panel, so they stack above it; the
    // labels are its children.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette back = Picture1->palette();
    back.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Picture1->setPalette(back);
    place(Picture1, 30, 30, 4605, 3585);

    for (int index : {2, 3}) {
        lblInfo[index] = new QLabel(Picture1);
        lblInfo[index]->setObjectName(QStringLiteral("lblInfo_%1").arg(index));
        lblInfo[index]->setAttribute(Qt::WA_TranslucentBackground);
    }
    SetLangTag(lblInfo[2], kTextBelowDuplicated);
    place(lblInfo[2], 180, 240, 2895, 225);
    SetLangTag(lblInfo[3], kTextAskOverWrite);
    place(lblInfo[3], 180, 510, 2895, 225);

    cmdSave = new QPushButton(this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    SetLangTag(cmdSave, kTextOverWrite);
    place(cmdSave, 3360, 180, 975, 315);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    SetLangTag(cmdCancel, kTextCancel);
    place(cmdCancel, 3360, 540, 975, 315);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    grdDataView = new FlexGridView(this);
    grdDataView->setObjectName(QStringLiteral("grdData"));
    grdData = grdDataView->grid();
    place(grdDataView, 240, 900, 4125, 2475);
    grdData->SetCols(3);
    grdData->SetFixedCols(0);
    grdData->SetRows(1);
    grdData->SetFixedRows(1);
    grdData->SetEditable(FlexGrid::EditNone);
    const int widths[3] = {1000, 1800, 1000};
    for (int col = 0; col < 3; ++col) {
        grdData->SetColWidth(col, widths[col]);
        grdData->SetColAlignment(col, FlexGrid::AlignCenterCenter);
    }
    grdData->SetTextMatrix(0, 0, GetLangText(kTextPort));
    grdData->SetTextMatrix(0, 1, GetLangText(kTextDevice));

    LocalizeForm(this);
    CentreOnScreen(this);
}

frmDuplicate::~frmDuplicate() = default;

void frmDuplicate::ResetConflicts(int tenant)
{
    grdData->SetRows(grdData->FixedRows());
    // This heading is also data: cmdSave_Click compares it with the same language text plus 1 or 2
    // to learn whose numbers to clear.
    grdData->SetTextMatrix(0, 2, GetLangText(kTextTenant) + QString::number(tenant));
}

void frmDuplicate::AddConflict(int port, const QString& number)
{
    // The old row count is the index of the new row: with only the heading present, the first
    // conflict lands in row 1. Column 1 stays blank until the dialog is shown.
    const int row = grdData->Rows();
    grdData->SetRows(row + 1);
    grdData->SetTextMatrix(row, 0, QString::number(port));
    grdData->SetTextMatrix(row, 2, number);
}

int frmDuplicate::ConflictCount() const
{
    return grdData->Rows() - grdData->FixedRows();
}

void frmDuplicate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore, and needs no new lookup.
    // Device names are filled in only here, so conflicts must be added before the dialog is shown.
    if (!event->spontaneous())
        Form_Activate();
}

void frmDuplicate::Form_Activate()
{
    Recordset devices = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM device_define"));
    Recordset reserved =
        gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724"));
    // A negative offset leaves reserved ports unnamed. Otherwise the item id counts from the
    // offset: with an offset of 8, port 10 would look up id 2.
    const int offset = DialPlanReservedOffset(gSystemKind);
    for (int row = grdData->FixedRows(); row < grdData->Rows(); ++row) {
        const int port = PortOfRow(*grdData, row);
        QString name;
        if (port >= 0) {
            const int device = gDialPlanPorts[port].device;
            if (device == kReservedPortDevice) {
                if (offset >= 0)
                    name = NameOf(reserved, QStringLiteral("id"), port - offset,
                                  QStringLiteral("name"));
            } else {
                name = NameOf(devices, QStringLiteral("device_id"), device,
                              QStringLiteral("device_name"));
            }
        }
        // Written even when no name was found, so the cell is then blank.
        grdData->SetTextMatrix(row, 1, name);
    }
}

void frmDuplicate::cmdSave_Click()
{
    const QString header = TrimBlanks(grdData->TextMatrix(0, 2));
    const QString tenant = GetLangText(kTextTenant);
    const bool tenant1 = header == tenant + QLatin1Char('1');
    const bool tenant2 = header == tenant + QLatin1Char('2');
    for (int row = grdData->FixedRows(); row < grdData->Rows(); ++row) {
        const int port = PortOfRow(*grdData, row);
        if (port < 0)
            continue;
        // Only the listed tenant's number is cleared; the port's number for the other tenant
        // stays. The new number is not stored here.
        if (tenant1)
            gDialPlanPorts[port].tenant1_no.clear();
        else if (tenant2)
            gDialPlanPorts[port].tenant2_no.clear();
    }
    done(QDialog::Accepted);
}

void frmDuplicate::cmdCancel_Click()
{
    // Set before the dialog ends, because AskOverWriteDuplicates returns this flag and ignores
    // what exec() gives.
    gCellValid = false;
    done(QDialog::Rejected);
}

void frmDuplicate::reject()
{
    // Escape arrives here without a button click; the base version would close the dialog with
    // gCellValid still true, which reads as consent.
    cmdCancel_Click();
}

bool AskOverWriteDuplicates()
{
    // Checked before Instance(), which would otherwise build a dialog just to find it empty. With
    // nothing to ask, gCellValid keeps the verdict it already had.
    if (!frmDuplicate::IsLoaded())
        return gCellValid;
    frmDuplicate* dialog = frmDuplicate::Instance();
    if (dialog->ConflictCount() <= 0) {
        frmDuplicate::Unload();
        return gCellValid;
    }
    // Consent is the starting value: cmdSave_Click leaves it alone, and only cancelling turns it
    // false.
    gCellValid = true;
    dialog->exec();
    // Harmless if exec() has already deleted the dialog, since the pointer is then null and
    // deleting null does nothing.
    frmDuplicate::Unload();
    return gCellValid;
}

}  // namespace tlm
