/*
 * Checks a dial number entered in the numbering plan sheet against those of the other ports and
 * stores it once accepted. The search runs over gDialPlanPorts instead of the grid rows, so a port
 * without a row counts too. Truncation comes first, then the group rule, then the conflict search,
 * and each refusal returns before the new number is stored.
 */
#include "rules/NumberRule.h"

#include "core/DialPlan.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "sheet/frmChild.h"
#include "sheet/frmDuplicate.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kColTenant1 = 5;
constexpr int kColTenant2 = 6;
constexpr int kMaxDigits = 4;
constexpr int kTextNone = 10000;

QString& TenantField(DialPlanPort& port, bool tenant1)
{
    // The result is a reference into the port, so clearing or assigning it changes the plan copy
    // itself.
    return tenant1 ? port.tenant1_no : port.tenant2_no;
}

// The port of a grid row (column 0), or -1 when it names no port of the copy.
int PortOfRow(const FlexGrid& grid, int row)
{
    bool ok = false;
    const int port = TrimBlanks(grid.TextMatrix(row, 0)).toInt(&ok);
    // Callers index gDialPlanPorts with the result, so an empty or non-numeric cell gives -1 just
    // like a number out of range.
    return ok && port >= 0 && port < gDialPlanPorts.size() ? port : -1;
}

bool IsCabinetGroup(const QString& group)
{
    return group == QLatin1String("CABINET-1") || group == QLatin1String("CABINET-2")
           || group == QLatin1String("CABINET-3");
}

}  // namespace

bool DialNumbersConflict(const QString& n, const QString& e)
{
    if (n.isEmpty() || e.isEmpty())
        return false;
    if (e.size() < n.size() && n.startsWith(e))
        return true;
    // A new "12" clashes with a held "12" or "1234", while a new "1234" clashes here only with its
    // equal.
    return n.size() < kMaxDigits ? e.startsWith(n) : e == n;
}

void CheckDialPlanNumber(int row, int col)
{
    if (col != kColTenant1 && col != kColTenant2)
        return;
    frmChild* sheet = ActiveSheet();
    if (!sheet)
        return;
    FlexGrid& grid = *sheet->grdForm;
    const bool tenant1 = col == kColTenant1;
    const int port = PortOfRow(grid, row);

    QString number = TrimBlanks(grid.TextMatrix(row, col));
    if (number.isEmpty() || number == GetLangText(kTextNone)) {
        // A cleared cell: the port has no number in this tenant any more.
        if (port >= 0)
            TenantField(gDialPlanPorts[port], tenant1).clear();
        return;
    }

    // Set before AskTruncation because the flag is read right after it, and a false left by an
    // earlier cell would end the check.
    gCellValid = true;
    AskTruncation(grid, row, col, kMaxDigits);
    if (!gCellValid)
        return;
    number = TrimBlanks(grid.TextMatrix(row, col));
    if (number.isEmpty()) {
        if (port >= 0)
            TenantField(gDialPlanPorts[port], tenant1).clear();
        return;
    }

    const QString group = TrimBlanks(sheet->cboGroup->currentText());
    if (group == QLatin1String("N-LCR") && number.startsWith(QLatin1Char('0'))) {
        ShowMessageBox(QMessageBox::Critical, QStringLiteral("Can't you use [0] as first digit"),
                       QString());
        RefuseCell(grid, row, col);
        return;
    }

    // Conflicts over the whole plan, in port order, the edited port left out.
    frmDuplicate* dialog = frmDuplicate::Instance();
    dialog->ResetConflicts(tenant1 ? 1 : 2);
    for (int q = 0; q < gDialPlanPorts.size(); ++q) {
        // With port -1 nothing is skipped and the whole plan is compared.
        if (q == port)
            continue;
        const QString existing = TrimBlanks(TenantField(gDialPlanPorts[q], tenant1));
        if (DialNumbersConflict(number, existing))
            dialog->AddConflict(q, existing);
    }
    if (dialog->ConflictCount() == 0) {
        frmDuplicate::Unload();
        if (port >= 0)
            TenantField(gDialPlanPorts[port], tenant1) = number;
    } else {
        if (!AskOverWriteDuplicates()) {
            RefuseCell(grid, row, col);
            return;
        }
        // Stored before the loop below, which refills the column from the copy and would otherwise
        // put the old number back into the edited cell.
        if (port >= 0)
            TenantField(gDialPlanPorts[port], tenant1) = number;
        // The cleared numbers leave the sheet as well.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const int shown = PortOfRow(grid, r);
            if (shown >= 0)
                grid.SetTextMatrix(r, col, TenantField(gDialPlanPorts[shown], tenant1));
        }
    }

    // Only an accepted number gets here; a cleared cell has returned earlier and leaves the other
    // tenant's number alone.
    if (gCellValid && IsCabinetGroup(group)) {
        // A cabinet port has a number in one tenant only.
        grid.SetTextMatrix(row, tenant1 ? kColTenant2 : kColTenant1, QString());
        if (port >= 0)
            TenantField(gDialPlanPorts[port], !tenant1).clear();
    }
}

}  // namespace tlm
