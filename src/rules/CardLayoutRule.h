#pragma once
// The card layout of the MMC 999 sheet, beyond the card and port maps of
// sheet/SecondaryGrid.h: the ports whose station numbers table 724 is to lose when the
// sheet is saved.
//
// Putting a card with fewer ports than its slot into one of the slots 0-8 frees the
// remaining ports of the slot: their devices in gPortDevices become "none" at once, and
// the ports are recorded here. Their station numbers (tenant1_no, tenant2_no of table 724)
// are emptied only by ApplyFreedPorts, which the sheet's saver calls inside its own
// transaction; a sheet closed without saving leaves table 724 as it was. The sheet's load
// and close (and the saver after its commit) forget the record with ForgetFreedPorts.

#include <vector>

namespace tlm {

class Database;

// The recorded ports, in ascending order, each within 0-671 and named once.
std::vector<int> FreedPorts();

// Empties tenant1_no and tenant2_no (sets them Null) of the first row of table 724 of
// `customer` for each recorded port, where the value is not Null and not blank; a port
// without a row is passed over. Values are bound. Run inside the caller's open
// transaction, it leaves the commit or the rollback to the caller; outside a transaction
// it makes one of its own, so that either every row changes or none does. False when a
// step failed (inside the caller's transaction with the reason in customer.LastError(),
// for the caller to roll back). The record is kept either way.
bool ApplyFreedPorts(Database& customer);

// Drops the record.
void ForgetFreedPorts();

}  // namespace tlm
